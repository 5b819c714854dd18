#include "core/stream.h"

#include "core/basic.h"
#include "core/errors.h"
#include "platform/files.h"

namespace kavro {

TStream::TStream() : file(nullptr), lastCount(0), notRegularFile(false) {}

TStream::TStream(const char* name, uint16_t mode) : file(nullptr), lastCount(0), notRegularFile(false) {
    Open(name, mode);
}

const char* TStream::OpenProblem() const {
    return notRegularFile ? "not a regular file" : file ? nullptr : "Impossible to open a disk file";
}

TStream::~TStream() {
    Close();
    // With an error pending Close leaves the file alone; the handle is released here all the same, so a
    // failed read sequence does not keep files open until the process ends.
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
}

int16_t TStream::Close() {
    if (ErrorCode) return 0;
    if (!file) return 0;
    const int result = std::fclose(file);
    file = nullptr;
    if (result != 0) ErrorCode = errFileClose;
    return static_cast<int16_t>(result);
}

void TStream::Open(const char* name, uint16_t mode) {
    // Reopening replaces the file held so far.
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    lastCount = 0;
    notRegularFile = false;
    char full[PathSize];
    MakeFullPath(full, name, sizeof full);
    const uint16_t direction = mode & 3;
    if (direction != smWrite && direction != smRead) {
        ErrorCode = errFileOpen;
        return;
    }
    // Text and binary files are the same on this system: line ends stay line feeds. A FIFO or a device
    // where a file should be would block the open or take the bytes: only regular files are opened.
    kavro::FileOpenResult why = kavro::FileOpenResult::failed;
    file = full[0] ? kavro::PlatformOpenRegularFile(full, direction == smWrite, &why) : nullptr;
    notRegularFile = why == kavro::FileOpenResult::notRegular;
    if (!file) ErrorCode = errFileOpen;
}

void TStream::Read(void* buffer, uint16_t size) {
    if (ErrorCode) return;
    if (!file) {
        lastCount = 0;
        if (size) ErrorCode = errFileRead;
        return;
    }
    lastCount = static_cast<uint16_t>(std::fread(buffer, 1, size, file));
    if (lastCount != size) ErrorCode = lastCount == 0 ? errFileRead : errUnexpectedEof;
}

void TStream::Write(const void* buffer, uint16_t size) {
    if (ErrorCode) return;
    const size_t written = file ? std::fwrite(buffer, 1, size, file) : 0;
    if (written != size) ErrorCode = errFileWrite;
}

int32_t TStream::Seek(int32_t offset, uint8_t origin) {
    if (ErrorCode) return 0;
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
    if (!file || whence < 0 || std::fseek(file, offset, whence) != 0) {
        ErrorCode = errFileSeek;
        return 0;
    }
    return offset;
}

int32_t TStream::Tell() { return file ? static_cast<int32_t>(std::ftell(file)) : -1; }

void TStream::ReadLine(char* buffer, uint16_t size) {
    if (ErrorCode || !buffer || size == 0) return;
    if (!file || size < 2 || !std::fgets(buffer, size, file)) {
        buffer[0] = '\0';
        ErrorCode = errUnexpectedEof;
        return;
    }
    for (char* p = buffer; *p; ++p) {
        if (*p == '\n') {
            *p = '\0';
            break;
        }
    }
}

void TStream::WriteLine(const char* text) {
    if (ErrorCode || !file) return;
    std::fprintf(file, "%s\n", text ? text : "");
}

}  // namespace kavro
