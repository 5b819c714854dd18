#include "gadgets/gadgets.h"

#include "core/atom.h"
#include "core/trace.h"
#include "gadgets/button.h"
#include "gadgets/menu.h"
#include "windows/stdwindow.h"
#include "windows/titlebar.h"

// One prototype of each class, in this order: the order gives the class ids that stored trees carry.
// The preset buttons and the title-box variants are stored as their base classes and are not here.
void GadgetsStart() {
    RegisterClass(new TWindowFrameCorner(), TWindowFrameCorner::ClassId);
    // TWindowIFrame
    RegisterClass(new TStdWindow(), TStdWindow::ClassId);
    // TDialog
    RegisterClass(new TTitleBar(), TTitleBar::ClassId);
    RegisterClass(new TButton(), TButton::ClassId);
    RegisterClass(new TStdButton(), TStdButton::ClassId);
    // TStaticText
    // TGroupBox
    // TItemBox
    // TCheckBox
    // TRadioBox
    RegisterClass(new TMenuChoice(), TMenuChoice::ClassId);
    RegisterClass(new TMenu(), TMenu::ClassId);
    // TGauge
    // TLiftButton
    // TLift
    // TScroller
    // TTextScroller
    // TEditLine
    // TEditReal
    // TEditInteger
    RegisterClass(new TTitleBox(), TTitleBox::ClassId);
    // TIntegerLift
    // TPerfViewer
    Trace("  GADGETS...   Initialized.\n");
}

// The prototypes stay with the register, which frees them when it closes.
void GadgetsClose() { Trace("  GADGETS...   Closed.\n"); }
