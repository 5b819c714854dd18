// kavro-setup: the set-up file kavro.cfg of a system folder in words, and its screen mode and font set.
//     kavro-setup [--system DIR] [--mode WIDTHxHEIGHTxCOLOURS] [--font NAME]
// The folder is DIR, else $KAVROPATH. Status 0, or 1 with one line on standard error naming what was refused;
// a refused change leaves the file as it was.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "mechanism/setup.h"
#include "platform/files.h"
#include "platform/scratch.h"

using namespace kavro;

namespace {

const char kUsage[] = "usage: kavro-setup [--system DIR] [--mode WIDTHxHEIGHTxCOLOURS] [--font NAME]";
// The name a fresh kavro.cfg holds: it is not in the shipped font map, but putting it back is no mistake.
const char kDefaultFont[] = "HELV14";

// Text from the command line or the file as shown on the terminal.
std::string Shown(const std::string& text) {
    std::vector<char> shown(text.size() * 4 + 1);
    ShownSetupText(text.c_str(), shown.data(), shown.size());
    return shown.data();
}

int Refuse(const std::string& line) {
    std::fprintf(stderr, "kavro-setup: %s\n", line.c_str());
    return 1;
}

std::string ModeName(const TSetup& setup) {
    char name[32];
    ScreenModeName(setup, name, sizeof name);
    return name;
}

enum class Stored { missing, cut, whole };

// What the file holds, read as a start reads it: its first 30 bytes, fewer making it one to rewrite.
struct StoredSetup {
    Stored kind = Stored::missing;
    size_t size = 0;  // bytes read, up to the record's
    TSetup setup{};
};

bool ReadStored(const std::string& path, StoredSetup* stored, std::string* why) {
    SetupDefaults(stored->setup);
    kavro::FileOpenResult result = kavro::FileOpenResult::failed;
    FILE* f = kavro::PlatformOpenRegularFile(path.c_str(), false, &result);
    if (!f) {
        if (result == kavro::FileOpenResult::notRegular) {
            *why = Shown(path) + " is not a regular file";
            return false;
        }
        if (errno == ENOENT) return true;
        *why = "cannot read " + Shown(path) + ": " + std::strerror(errno);
        return false;
    }
    uint8_t bytes[SetupFileSize];
    stored->size = std::fread(bytes, 1, sizeof bytes, f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        *why = "cannot read " + Shown(path);
        return false;
    }
    stored->kind = stored->size == sizeof bytes ? Stored::whole : Stored::cut;
    if (stored->kind == Stored::whole) DecodeSetup(bytes, stored->setup);
    return true;
}

void Report(const std::string& path, const StoredSetup& stored, const char* heading) {
    const TSetup& s = stored.setup;
    if (heading)
        std::printf("%s %s\n", Shown(path).c_str(), heading);
    else if (stored.kind == Stored::missing)
        std::printf("%s: none yet; a start writes these defaults\n", Shown(path).c_str());
    else if (stored.kind == Stored::cut)
        std::printf("%s: %zu bytes, not %d; a start writes these defaults over it\n", Shown(path).c_str(),
                    stored.size, SetupFileSize);
    else
        std::printf("%s:\n", Shown(path).c_str());
    std::printf("  system font    %s\n", Shown(s.systemFont).c_str());
    if (SetupModeIsSane(s)) {
        std::printf("  screen mode    %s (%d by %d pixels, %ld colours)\n", ModeName(s).c_str(), int(s.screenWidth),
                    int(s.screenHeight), long(s.colourCount));
    } else {
        TSetup fallback;
        SetupDefaults(fallback);
        std::printf("  screen mode    (%d,%d) %ld colours, not a mode a start takes: it starts in %s\n",
                    int(s.screenWidth), int(s.screenHeight), long(s.colourCount), ModeName(fallback).c_str());
    }
    std::string chosen;
    if (kavro::PlatformGetEnvironment("KAVRO_MODE", &chosen) && !chosen.empty()) {
        TSetup mode = s;
        if (ParseScreenMode(chosen.c_str(), mode))
            std::printf("  KAVRO_MODE     %s, taken over the file's mode by each start\n", ModeName(mode).c_str());
        else
            std::printf("  KAVRO_MODE     \"%s\" is not a screen mode: a start stops with status 1\n",
                        Shown(chosen).c_str());
    }
}

// The value of --name VALUE or --name=VALUE at argv[*i]; false when argv[*i] is not that option.
bool Option(const char* name, int argc, char** argv, int* i, const char** value, bool* missing) {
    const size_t n = std::strlen(name);
    const char* arg = argv[*i];
    if (std::strncmp(arg, name, n) != 0) return false;
    if (arg[n] == '=') {
        *value = arg + n + 1;
        return true;
    }
    if (arg[n] != '\0') return false;
    if (*i + 1 < argc)
        *value = argv[++*i];
    else
        *missing = true;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char* system = nullptr;
    const char* mode = nullptr;
    const char* font = nullptr;
    for (int i = 1; i < argc; ++i) {
        bool missing = false;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("%s\n", kUsage);
            std::printf("Shows kavro.cfg of DIR (else of $KAVROPATH) and sets its screen mode (%s) or font "
                        "(a name of fonts.map).\n",
                        ScreenModeChoices);
            return 0;
        }
        if (!Option("--system", argc, argv, &i, &system, &missing) &&
            !Option("--mode", argc, argv, &i, &mode, &missing) && !Option("--font", argc, argv, &i, &font, &missing))
            return Refuse("unknown argument \"" + Shown(argv[i]) + "\"; " + kUsage);
        if (missing) return Refuse(std::string(argv[i]) + " needs a value; " + kUsage);
    }

    std::string dir = system ? system : "";
    if (!system && (!kavro::PlatformGetEnvironment("KAVROPATH", &dir) || dir.empty()))
        return Refuse("KAVROPATH is not set; name the system folder with --system DIR");
    if (dir.empty()) return Refuse("--system names no folder");
    switch (kavro::PlatformPathKind(dir.c_str())) {
        case kavro::PathKind::missing: return Refuse(Shown(dir) + ": no such folder");
        case kavro::PathKind::other: return Refuse(Shown(dir) + " is not a folder");
        case kavro::PathKind::folder: break;
    }
    const std::string path = dir + (dir.back() == '/' ? "" : "/") + "kavro.cfg";

    StoredSetup stored;
    std::string why;
    if (!ReadStored(path, &stored, &why)) return Refuse(why);
    if (!mode && !font) {
        Report(path, stored, nullptr);
        return 0;
    }

    // Every change is checked before the file is touched.
    TSetup changed = stored.setup;
    if (stored.kind != Stored::whole) SetupDefaults(changed);
    if (mode && !ParseScreenMode(mode, changed))
        return Refuse("--mode \"" + Shown(mode) + "\" is not a screen mode; choose " + ScreenModeChoices);
    if (font) {
        if (!SetupFontFits(font))
            return Refuse("--font \"" + Shown(font) + "\" does not fit kavro.cfg: 1 to " +
                          std::to_string(SetupFontSize - 1) + " characters, no space or control byte");
        // The font map of this folder, as a start here reads it.
        kavro::PlatformSetEnvironment("KAVROPATH", dir.c_str());
        if (std::strcmp(font, kDefaultFont) != 0 && !GrFontNamed(font))
            return Refuse("--font \"" + Shown(font) + "\" is not a font of " + Shown(dir) + "/fonts.map (" +
                          GrFontMapNames() + ")");
        std::memset(changed.systemFont, 0, sizeof changed.systemFont);
        std::memcpy(changed.systemFont, font, std::strlen(font));
    }
    uint8_t bytes[SetupFileSize];
    EncodeSetup(changed, bytes);
    if (!kavro::PlatformReplaceFile(path.c_str(), bytes, sizeof bytes, &why))
        return Refuse("cannot write " + Shown(path) + ": " + why);
    stored.kind = Stored::whole;
    stored.size = sizeof bytes;
    stored.setup = changed;
    Report(path, stored, "now holds:");
    return 0;
}
