// The tools module: registers the tool windows' classes and the application's, so that stored trees of
// them can be loaded.
#pragma once

void InitTools();
void CloseTools();
