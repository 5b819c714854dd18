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
}

void TNote::Load(TStream& stream) {
    TAtom::Load(stream);
    std::free(text);
    ReadString(stream, text);
    ReadInt(stream, priority);
}
