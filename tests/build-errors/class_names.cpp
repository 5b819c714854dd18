// Compiled alone by the suite with CASE 0, 1 or 2: 0 builds, 1 and 2 must stop with the register's message.
#define KAVRO_LAYER gadgets
#include "core/atom.h"

using namespace kavro;

class TUnknownGadget : public TAtom {
public:
    KAVRO_CLASS_MEMBERS(TUnknownGadget);
};
class TButton : public TAtom {
public:
    KAVRO_CLASS_MEMBERS(TButton);
};

#if CASE == 1
KAVRO_CLASS(TUnknownGadget);  // a class of an application's own, declared as the toolkit's
#elif CASE == 2
KAVRO_OWN_CLASS(TButton);  // a toolkit class's name taken by an application's class
#else
KAVRO_OWN_CLASS(TUnknownGadget);
KAVRO_CLASS(TButton);
#endif
