/*
 * Writes a person's record to a stream field by field and reads it back in the same order, so
 * Store and Load must change together.
 */
#include "addressbook.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

KAVRO_OWN_CLASS(TPerson);

TAtom* TPerson::Build() { return new (std::nothrow) TPerson; }

// Four bytes, low byte first.
static void Put4(TStream& s, uint32_t v) {
    uint8_t b[4];
    // 0x01020304 goes out as 4, 3, 2, 1.
    for (int i = 0; i < 4; ++i) b[i] = uint8_t(v >> (8 * i));
    s.Write(b, 4);
}
static uint32_t Get4(TStream& s) {
    // Bytes that the read does not fill count as zero.
    uint8_t b[4] = {0, 0, 0, 0};
    s.Read(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void TPerson::Store(TStream& stream) {
    TAtom::Store(stream);
    WriteInt(stream, record.groups);
    WriteInt(stream, record.contact);
    WriteString(stream, record.name);
    uint32_t bits;  // the float's four bytes
    // Copies the bit pattern; a cast would turn 4.5 into 4.
    std::memcpy(&bits, &record.stars, 4);
    Put4(stream, bits);
    Put4(stream, uint32_t(record.birthYear));
}

void TPerson::Load(TStream& stream) {
    TAtom::Load(stream);
    ReadInt(stream, record.groups);
    ReadInt(stream, record.contact);
    char* text = nullptr;  // a new malloc block, or null
    ReadString(stream, text);
    // A longer text is cut to fit the array, and null becomes an empty name.
    std::snprintf(record.name, sizeof record.name, "%s", text ? text : "");
    std::free(text);
    const uint32_t bits = Get4(stream);
    std::memcpy(&record.stars, &bits, 4);
    record.birthYear = int32_t(Get4(stream));
}
