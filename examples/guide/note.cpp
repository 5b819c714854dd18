#include "note.h"

#include <cstdlib>
#include <new>

KAVRO_OWN_CLASS(TNote);  // once in the program, in the class's own file

TNote::~TNote() { std::free(text); }

TAtom* TNote::Build() { return new (std::nothrow) TNote; }

void TNote::Store(TStream& stream) {
    TAtom::Store(stream);
    WriteString(stream, text);
    WriteInt(stream, priority);
    // Four bytes, low byte first, whatever the machine.
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(uint32_t(due) >> (8 * i));
    stream.Write(bytes, 4);
}

void TNote::Load(TStream& stream) {
    TAtom::Load(stream);
    std::free(text);
    ReadString(stream, text);
    ReadInt(stream, priority);
    uint8_t bytes[4] = {0, 0, 0, 0};
    stream.Read(bytes, 4);  // a short read sets ErrorCode, which LoadObject reports
    due = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}
