/*
 * Lets the gallery's values pass through a stream as a registered class: Load mirrors Store field
 * by field, so a change to one needs the same change in the other.
 */
#include "choices.h"

#include <new>

using namespace kavro;

KAVRO_OWN_CLASS(TGalleryChoices);

TAtom* TGalleryChoices::Build() { return new (std::nothrow) TGalleryChoices; }

void TGalleryChoices::Store(TStream& stream) {
    TAtom::Store(stream);
    WriteInt(stream, values.style);
    WriteInt(stream, values.size);
}

void TGalleryChoices::Load(TStream& stream) {
    TAtom::Load(stream);
    ReadInt(stream, values.style);
    ReadInt(stream, values.size);
}

void RegisterGalleryClasses() { RegisterClass(new TGalleryChoices, TGalleryChoices::ClassId); }
