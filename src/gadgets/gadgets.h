// The gadgets module: registers the window and gadget classes with the class register, so that stored
// trees of them can be loaded, and writes its trace lines.
#pragma once

void GadgetsStart();
void GadgetsClose();
