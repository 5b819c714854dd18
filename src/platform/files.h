// Opening the library's own files (set-up, register log, palettes, font map, fonts) so that nothing in
// the system folder can block the start or be written through: a FIFO or a device where a file should
// be is refused, never opened in the blocking way.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace kavro {

enum class FileOpenResult {
    ok,
    failed,      // missing, or cannot be opened or created (errno tells)
    notRegular,  // a FIFO, a directory, a device...: refused
    busy,        // held by another run (PlatformHoldFile)
    replaced,    // no longer the file held (PlatformReopenHeldFile)
};

// What a path names: nothing, a folder, or something else (a file, a device, a FIFO). Links are followed.
enum class PathKind { missing, folder, other };
PathKind PlatformPathKind(const char* path);

// An entry of a folder: its name as the file system has it (bytes, not necessarily UTF-8) and whether it is
// a folder (a link counts as what it names; a broken one as a file).
struct FolderEntry {
    std::string name;
    bool folder;
};
// The entries of folder, "." and ".." left out, sorted by name: ASCII letters of either case alike, then
// byte by byte. False, with *entries empty and
// *why (when given) saying why, when the folder cannot be read.
bool PlatformReadFolder(const char* folder, std::vector<FolderEntry>* entries, std::string* why);

// Whether creating a file in folder is refused for want of permission or on a read-only file system (the
// folder of a program installed where its user may not write). Asked by creating a file of a name of its
// own there and removing it again, so that the answer is the system's own, whoever runs the program; a
// folder that is missing, or cannot be used for another reason, is not refused in this sense.
bool PlatformFolderRefusesWrites(const char* folder);

// Writes out what file holds buffered and cuts the file to size bytes; false when either fails.
bool PlatformCutFile(FILE* file, long size);

// Opens path for reading ("rb"), or for writing ("wb": created when missing, emptied only once it is known
// to be a regular file). Null on failure; *result (when given) says why.
FILE* PlatformOpenRegularFile(const char* path, bool forWriting, FileOpenResult* result);

// A regular file's bytes mapped read-only into memory: the system reads in only the pages that are used and
// shares them with its file cache, where a copy would hold all of them privately. Opened like
// PlatformOpenRegularFile (never blocking; what is not a regular file is refused). An empty file maps to no
// bytes. Released by PlatformUnmapFile.
struct MappedFile {
    const unsigned char* bytes = nullptr;
    size_t size = 0;
};
bool PlatformMapRegularFile(const char* path, MappedFile* file, FileOpenResult* result);
void PlatformUnmapFile(MappedFile* file);

// A file held by one run for as long as it writes to it (the message log): opened without ever blocking,
// refused when it is not a regular file, and locked, exclusively and without waiting, so that a second run
// (another process, or another hold in this one) is told it is busy and never touches it. The lock is
// flock's, which belongs to this open file and lasts until PlatformReleaseFile: a POSIX record lock
// (fcntl) would be dropped by the close of any other descriptor of the file in the process, and the log is
// opened and closed around every access. A file system without locks holds the file unlocked. `create`:
// made when missing; `empty`: cut to 0 bytes once locked, never before. A handle >= 0, or -1 with *result
// saying why (failed: errno tells).
int PlatformHoldFile(const char* path, bool create, bool empty, FileOpenResult* result);
void PlatformReleaseFile(int handle);

// Opens the held file's path once more, for reading ("rb") or for update ("r+b"), without ever blocking:
// refused when it is not a regular file, or when it is no longer the file held (removed or replaced since,
// perhaps by another run's), so that nothing is written into a file at offsets that are not its own.
FILE* PlatformReopenHeldFile(const char* path, bool update, int handle, FileOpenResult* result);

// Puts size bytes in the file at path: they go into a new file beside it, which takes path's name only once
// it is whole, so a failed write leaves what had the name as it was. Something at path that is not a regular
// file (a folder, a device, a FIFO, a link) is refused. False on failure, *why (when given) saying why.
bool PlatformReplaceFile(const char* path, const void* bytes, size_t size, std::string* why);

}  // namespace kavro
