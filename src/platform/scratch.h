// What a test run of an application needs of the system so that it leaves the user's files, settings and
// terminal alone: scratch folders, copies of folders, the environment, and standard input.
#pragma once
#include <string>

namespace kavro {

// A new empty folder of its own under $TMPDIR (or /tmp), named kavro-TAG-XXXXXX; empty when none can be made.
std::string PlatformMakeScratchFolder(const char* tag);
// Removes path with everything under it; false when some of it stayed.
bool PlatformRemoveTree(const std::string& path);

enum class CopyResult {
    copied,
    missing,  // nothing at from
    failed,   // *why says what went wrong
};
// Copies the file or the folder at from (with everything in it, links as links) to the path to, replacing
// files of the same names.
CopyResult PlatformCopyTree(const std::string& from, const std::string& to, std::string* why);

// The value of the environment variable; false when it is not set.
bool PlatformGetEnvironment(const char* name, std::string* value);
// Sets the variable to value, or removes it when value is null.
void PlatformSetEnvironment(const char* name, const char* value);

// From now on standard input reads as at its end, so that nothing waits for a key from the terminal.
bool PlatformEndStandardInput();

}  // namespace kavro
