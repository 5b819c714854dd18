/// \file
/// The library's file class. It reports through ErrorCode, and while an error is pending every operation
/// but Open and Tell does nothing, so a caller can run a sequence and test ErrorCode once at the end.
#pragma once
#include <cstdint>
#include <cstdio>

namespace kavro {

/// How Open opens a file: smWrite or smRead, with smText or-ed in for text mode.
enum : uint16_t {
    smWrite = 1,  ///< create or truncate for writing
    smRead = 2,   ///< open an existing file for reading
    smText = 4,   ///< text mode; binary without it
};

/// A file opened for reading or writing bytes: what objects are stored into and loaded from.
class TStream {
public:
    FILE* file;          ///< null while no file is open
    uint16_t lastCount;  ///< bytes obtained by the last Read
    /// The last Open found a FIFO, a directory or a device where the file should be, and refused it: those
    /// would block the open or swallow the bytes.
    bool notRegularFile;

    TStream();  ///< a stream with no file open
    TStream(const char* name, uint16_t mode);  ///< a stream with Open(name, mode) done
    /// Closes the stream; the file handle is released even while an error is pending.
    virtual ~TStream();
    /// Does nothing while an error is pending (returns 0); a failed close sets 114.
    virtual int16_t Close();
    /// Opens the full path of name, a regular file only; a mode without exactly one of smWrite and smRead, or a
    /// failed open, sets 110.
    virtual void Open(const char* name, uint16_t mode);
    /// After an Open, why it holds no file, for a message: "not a regular file" or the failed open's message;
    /// null when the file is open.
    const char* OpenProblem() const;
    /// Reads up to size bytes; nothing read sets 112, a short read 116.
    virtual void Read(void* buffer, uint16_t size);
    /// A short write sets 113.
    virtual void Write(const void* buffer, uint16_t size);
    /// origin 0 start, 1 current, 2 end. Returns offset, or 0 on failure (115) or with an error pending.
    virtual int32_t Seek(int32_t offset, uint8_t origin);
    /// Current position, -1 without a file.
    virtual int32_t Tell();

    /// One line of at most size - 1 characters, the line feed removed; a longer line comes in pieces.
    /// End of file sets 116.
    void ReadLine(char* buffer, uint16_t size);
    /// The text and a line feed.
    void WriteLine(const char* text);

    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
};

}  // namespace kavro
