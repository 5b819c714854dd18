// A class of the application's own in the register: a note, an atom with a text and a priority, whose
// children are notes too. note.cpp gives it its id and name.
#pragma once
#include <kavro/kavro.h>

#include <cstdint>

class TNote : public TAtom {
public:
    KAVRO_CLASS_MEMBERS(TNote);  // the class's id and name in every new object

    char* text = nullptr;  // malloc block, owned (ReadString makes one)
    int16_t priority = 0;
    int32_t due = 0;  // a date as YYYYMMDD, 0 for none: wider than WriteInt holds

    TNote() = default;
    TNote(const char* words, int16_t level, int32_t date = 0) : text(CopyText(words)), priority(level), due(date) {}
    ~TNote() override;
    // The register builds a default object of the class and then Load fills it.
    TAtom* Build() override;
    // The base's part first (the class id and the children), then the note's own fields, read back in the
    // same order.
    void Store(TStream& stream) override;
    void Load(TStream& stream) override;
    TNote(const TNote&) = delete;
    TNote& operator=(const TNote&) = delete;
};
