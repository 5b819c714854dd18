// The dialog's values, as its record and as an object of the gallery's own class: the one class the gallery
// adds to the class register, after the toolkit's table, so that its values can be stored and loaded back.
#pragma once
#include <cstdint>

#include "core/atom.h"

using namespace kavro;

// What the dialog shows and gives back: its data record, the groups' values in child order.
struct TChoices {
    uint16_t style;  // bits of the check boxes
    uint16_t size;   // number of the chosen radio box
};

class TGalleryChoices : public TAtom {
public:
    KAVRO_CLASS_MEMBERS(TGalleryChoices);

    TChoices values{0, 0};

    TAtom* Build() override;
    // After the atom's part: the style, then the size, each as a stored integer.
    void Store(TStream& stream) override;
    void Load(TStream& stream) override;
};

// Registers the gallery's class; after the application's Init, which opens the register.
void RegisterGalleryClasses();
