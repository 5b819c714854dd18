#include "tools/tools.h"

#include "core/atom.h"

void InitTools() { RegisterModuleClasses(rmTools); }

// The prototypes stay with the register, which frees them when it closes.
void CloseTools() {}
