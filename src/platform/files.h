// Opening the library's own files (set-up, register log, palettes, font map, fonts) so that nothing in
// the system folder can block the start or be written through: a FIFO or a device where a file should
// be is refused, never opened in the blocking way.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace kavro {

enum class FileOpenResult {
    ok,
    failed,      // missing, or cannot be opened or created (errno tells)
    notRegular,  // a FIFO, a directory, a device...: refused
};

// What a path names: nothing, a folder, or something else (a file, a device, a FIFO). Links are followed.
enum class PathKind { missing, folder, other };
PathKind PlatformPathKind(const char* path);

// Writes out what file holds buffered and cuts the file to size bytes; false when either fails.
bool PlatformCutFile(FILE* file, long size);

// Opens path for reading ("rb"), or for writing ("wb": created when missing, emptied only once it is known
// to be a regular file). Null on failure; *result (when given) says why.
FILE* PlatformOpenRegularFile(const char* path, bool forWriting, FileOpenResult* result);

// Puts size bytes in the file at path: they go into a new file beside it, which takes path's name only once
// it is whole, so a failed write leaves what had the name as it was. Something at path that is not a regular
// file (a folder, a device, a FIFO, a link) is refused. False on failure, *why (when given) saying why.
bool PlatformReplaceFile(const char* path, const void* bytes, size_t size, std::string* why);

}  // namespace kavro
