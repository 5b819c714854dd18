// AsObject and AsZone answer what dynamic_cast answers, for atoms of every level and for null.
#include <gtest/gtest.h>

#include "core/atom.h"
#include "core/object.h"
#include "mechanism/screenzone.h"
#include "graphics/zone.h"

using namespace kavro;

namespace {

class TDerivedZone : public TZone {};
class TDerivedObject : public TObject {};

void ExpectLikeDynamicCast(TAtom* atom) {
    EXPECT_EQ(AsObject(atom), dynamic_cast<TObject*>(atom));
    EXPECT_EQ(AsZone(atom), dynamic_cast<TZone*>(atom));
}

TEST(ZoneCast, AsObjectAndAsZoneGiveWhatDynamicCastGives) {
    ExpectLikeDynamicCast(nullptr);
    TAtom atom;
    TScreenZone region;
    TObject object;
    TDerivedObject derivedObject;
    TZone zone;
    TDerivedZone derivedZone;
    // Twice: the first asking of a class fills the kept answers, the second reads them.
    for (int round = 0; round < 2; ++round)
        for (TAtom* a : {&atom, static_cast<TAtom*>(&region), static_cast<TAtom*>(&object),
                         static_cast<TAtom*>(&derivedObject), static_cast<TAtom*>(&zone),
                         static_cast<TAtom*>(&derivedZone)})
            ExpectLikeDynamicCast(a);
    EXPECT_EQ(AsZone(&derivedZone), static_cast<TZone*>(&derivedZone));
    EXPECT_EQ(AsObject(&object), &object);
    EXPECT_EQ(AsZone(&object), nullptr);
    EXPECT_EQ(AsObject(&region), nullptr);
}

}  // namespace
