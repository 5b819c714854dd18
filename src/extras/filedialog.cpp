/*
 * Lets the user pick a path by walking through folders in a modal box. ShowFolder reads a folder
 * and fills two name vectors and the two list boxes in the same order, so an index in a list finds
 * the real name behind the text shown. HandleEvent passes the lists' commands, OK and Enter to
 * GoInto, Choose or Accept, and Choose alone writes the caller's buffer, just before it sets
 * endState to cmOK. A new dialog has no folder until ShowFolder succeeds, so that comes before the
 * run.
 */
#include "extras/filedialog.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/basic.h"
#include "core/trace.h"
#include "extras/listbox.h"
#include "extras/messagebox.h"
#include "gadgets/button.h"
#include "gadgets/editline.h"
#include "gadgets/statictext.h"
#include "graphics/bitmaps.h"
#include "graphics/fonts.h"
#include "kit/kit.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/os.h"
#include "tools/tools.h"
#include "windows/desktop.h"

namespace kavro {

namespace {

// The two lists, the gap and both margins fill it exactly: 17 + 208 + 10 + 208 + 17 = 460, so a
// change to one needs a change to another.
constexpr int16_t DialogWidth = 460;
constexpr int16_t Left = 17;          // the frame's edge and the margin
constexpr int16_t Top = 36;           // below the title bar
constexpr int16_t ListWidth = 208;
constexpr int16_t ListHeight = 170;
constexpr int16_t ListGap = 10;
constexpr int16_t LabelHeight = 18;
constexpr int16_t NameLength = 127;   // the most a name line holds

// The pattern stops at end, not at a zero byte, as it is a slice of a longer list. For "*.b" and
// "a.b.b" the first ".b" matches but leaves ".b" of the name over, so the search goes back, lets
// the star take one character more each time, and ends with it standing for "a.b".
bool Matches(const char* name, const char* pattern, const char* end) {
    // Backtracking over the last '*' only: enough, as each '*' may take any run.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (pattern < end && *pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (pattern < end && (*pattern == '?' || std::tolower((unsigned char)*pattern) ==
                                                              std::tolower((unsigned char)*name))) {
            ++pattern, ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (pattern < end && *pattern == '*') ++pattern;
    return pattern == end;
}

std::string CurrentFolder() {
    char buf[4096];
    return PlatformCurrentDirectory(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

// An absolute path without "." or ".." parts, doubled or trailing '/'; a relative one is taken from base.
std::string Normalised(const std::string& path, const std::string& base) {
    return ResolvedPath(!path.empty() && path[0] == '/' ? path : base + "/" + path);
}

// The folder's path as the line above the lists shows it: its end, when the whole does not fit.
std::string FittedFolder(const std::string& shown, int16_t width) {
    if (!SystemFont || SystemFont->TextWidth(shown.c_str()) <= width) return shown;
    // Drops one character more from the front each time: "/usr/share/doc" may end as
    // ".../share/doc". The text is in the code page, one byte a character, so no cut splits one.
    // When not even the last character fits after the dots, the whole is returned.
    for (size_t cut = 1; cut < shown.size(); ++cut) {
        const std::string tail = "..." + shown.substr(cut);
        if (SystemFont->TextWidth(tail.c_str()) <= width) return tail;
    }
    return shown;
}

// Follows the constructor's running y and must change with it: 36 + 52 + 22 + 170 + 12 = 292 is
// where the buttons start, and 17 is the margin below them.
int16_t DialogHeight() { return int16_t(Top + 2 * (LabelHeight + 8) + 22 + ListHeight + 12 + PresetButtonHeight + 17); }

TRect Centred() {
    const int screenW = GrSizeX() > 0 ? GrSizeX() : 640;
    const int screenH = GrSizeY() > 0 ? GrSizeY() : 480;
    // A screen smaller than the dialog pins it to 0; one 640 wide puts it at 90 to 549, last pixel
    // included.
    const int x = std::max(0, (screenW - DialogWidth) / 2);
    const int y = std::max(0, (screenH - DialogHeight()) / 2);
    return TRect(int16_t(x), int16_t(y), int16_t(x + DialogWidth - 1), int16_t(y + DialogHeight() - 1));
}

}  // namespace

bool FileNameMatches(const char* name, const char* list) {
    if (!name) return false;
    if (!list) return true;
    bool any = false;
    for (const char* p = list;;) {
        const char* end = std::strchr(p, ';');
        if (!end) end = p + std::strlen(p);
        const char* a = p;
        const char* b = end;
        while (a < b && *a == ' ') ++a;
        while (b > a && b[-1] == ' ') --b;
        if (a < b) {
            // Notes that a real pattern was seen: a list such as " ; " holds none and so counts as
            // empty, matching every name.
            any = true;
            if (Matches(name, a, b)) return true;
        }
        if (!*end) break;
        p = end + 1;
    }
    return !any;
}

TFileDialog::TFileDialog(const char* title, const char* pattern_, uint16_t flags_, char* path_, int32_t size_)
    : TDialog(Centred(), title ? title : (flags_ & fdSave) ? "Save as" : "Open"), pattern(pattern_ ? pattern_ : ""),
      flags(flags_), path(path_), size(size_), where(nullptr), name(nullptr), folders(nullptr), files(nullptr) {
    const int16_t inner = int16_t(DialogWidth - 2 * Left);
    int16_t y = Top;
    where = new TStaticText(Left, y, inner, LabelHeight, "");
    Add(where);
    y = int16_t(y + LabelHeight + 8);
    Add(new TStaticText(Left, int16_t(y + 2), 48, LabelHeight, "Name:"));
    name = new TEditLine(int16_t(Left + 52), y, int16_t(inner - 52), NameLength, 5, 1);
    Add(name);
    y = int16_t(y + 22 + 8);
    const int16_t right = int16_t(Left + ListWidth + ListGap);
    Add(new TStaticText(Left, y, ListWidth, LabelHeight, "Folders"));
    Add(new TStaticText(right, y, ListWidth, LabelHeight, "Files"));
    y = int16_t(y + LabelHeight);
    folders = new TListBox(Left, y, ListWidth, ListHeight);
    files = new TListBox(right, y, ListWidth, ListHeight);
    Add(folders);
    Add(files);
    y = int16_t(y + ListHeight + 12);
    const int16_t buttonsX = int16_t(DialogWidth - Left - 2 * PresetButtonWidth - ListGap);
    Add(new TStdButton(buttonsX, y, PresetButtonWidth, PresetButtonHeight, cmOK, 0, 0, "OK",
                       CreateReturnArrowIcon()));
    Add(new TStdButton(int16_t(buttonsX + PresetButtonWidth + ListGap), y, PresetButtonWidth, PresetButtonHeight,
                       cmCancel, 0, 0, "Cancel", CreateCrossIcon()));
    name->Select();
}

TFileDialog::~TFileDialog() {}

std::string TFileDialog::Shown(const std::string& real) { return Utf8ToCp437Replacing(real, '?'); }

// target may be an element of folderNames, as when a list item is chosen. So the full path is
// worked out first, and target is not read again once the vectors are cleared.
bool TFileDialog::ShowFolder(const std::string& target, std::string* why) {
    const std::string full = Normalised(target, folder.empty() ? CurrentFolder() : folder);
    std::vector<FolderEntry> entries;
    // Reads into a local vector before touching a member, which is what keeps the old folder on
    // show after a failure.
    if (!PlatformReadFolder(full.c_str(), &entries, why)) return false;
    folder = full;
    folderNames.clear();
    fileNames.clear();
    if (folder != "/") folderNames.push_back("..");
    for (const FolderEntry& entry : entries) {
        if (entry.folder)
            folderNames.push_back(entry.name);
        else if (FileNameMatches(entry.name.c_str(), pattern.c_str()))
            fileNames.push_back(entry.name);
    }
    // Clearing a list that has a selection posts cmListSelected; nothing is selected by then, so
    // HandleEvent's range check leaves the name line alone.
    folders->Clear();
    files->Clear();
    for (const std::string& n : folderNames) folders->AddItem(Shown(n).c_str());
    for (const std::string& n : fileNames) files->AddItem(Shown(n).c_str());
    where->SetText(FittedFolder(Shown(folder), int16_t(RectWidth(where->bounds) - 2)).c_str());
    return true;
}

int32_t TFileDialog::Ask(const std::string& text, uint16_t buttons) {
    const int32_t answer = MessageBox(text.c_str(), buttons);
    // The box took the focus from the dialog, which has it back; what was refused is selected in the name
    // line, to be typed over.
    Select();
    name->SelectAll();
    return answer;
}

// The record is maxLength bytes and a zero, 128 in this dialog; a longer name is cut, which Accept
// allows for when it compares.
void TFileDialog::SetName(const std::string& shown) {
    std::vector<char> record(size_t(name->maxLength) + 1, '\0');
    std::memcpy(record.data(), shown.data(), std::min(shown.size(), size_t(name->maxLength)));
    name->SetData(record.data());
}

void TFileDialog::GoInto(const std::string& target, bool clearName) {
    std::string why;
    if (ShowFolder(target, &why)) {
        if (clearName) SetName("");
        return;
    }
    const std::string full = Normalised(target, folder);
    Ask("The folder " + Shown(full) + " cannot be read: " + why + ".", mbOK | mbError);
}

void TFileDialog::Choose(const std::string& full, const std::string& shownName) {
    // The terminator counts: with size 16 a path of 15 characters fits and one of 16 is refused.
    // Each refusal in this method returns without touching endState, so the dialog stays open for
    // another try.
    if (int64_t(full.size()) + 1 > int64_t(size)) {
        Ask("The path of " + shownName + " is " + std::to_string(full.size()) + " characters long, more than the " +
                std::to_string(size - 1) + " this program takes.",
            mbOK | mbError);
        return;
    }
    const PathKind kind = PlatformPathKind(full.c_str());
    if (!(flags & fdSave) && kind == PathKind::missing) {
        Ask("There is no file " + shownName + ".", mbOK | mbError);
        return;
    }
    // The order of the tests matters: the question is put only when saving over something that
    // exists, and an answer other than cmYes chooses nothing.
    if ((flags & fdSave) && kind != PathKind::missing &&
        Ask(shownName + " exists already. Replace it?", mbYesNo | mbWarning) != cmYes)
        return;
    std::memcpy(path, full.c_str(), full.size() + 1);
    endState = cmOK;
}

// SetName cuts a long name to the line's length, so the comparison cuts the shown name likewise: a
// selected file with a name of 200 characters is known by its first 127 and still chosen by its
// full real name. An empty line does nothing.
void TFileDialog::Accept() {
    const std::string typed = name->text ? name->text : "";
    if (typed.empty()) return;
    // The selected file's name as shown stands for its real bytes; anything else is typed in the code page.
    const int32_t at = files->Selected();
    std::string real;
    if (at >= 0 && at < int32_t(fileNames.size()) &&
        Shown(fileNames[size_t(at)]).substr(0, size_t(name->maxLength)) == typed)
        real = fileNames[size_t(at)];
    else
        real = Cp437ToUtf8Text(typed);
    const std::string full = Normalised(real, folder);
    // Tested before Choose, so a typed ".." or folder name moves the dialog instead of being taken
    // as the choice.
    if (PlatformPathKind(full.c_str()) == PathKind::folder) {
        GoInto(full, true);
        return;
    }
    Choose(full, Shown(real.substr(real.rfind('/') == std::string::npos ? 0 : real.rfind('/') + 1)));
}

int16_t TFileDialog::HandleEvent(TEvent& event) {
    if (event.type == evCommand) {
        if (event.command == cmOK) {
            Accept();
            return 1;
        }
        if (event.command == cmListChosen && event.object == folders) {
            const int32_t at = folders->Selected();
            // The command was posted, and the list may have changed before it is handled, so the
            // index is checked against the vector.
            if (at >= 0 && at < int32_t(folderNames.size())) GoInto(folderNames[size_t(at)], false);
            return 1;
        }
        if (event.command == cmListChosen && event.object == files) {
            const int32_t at = files->Selected();
            if (at >= 0 && at < int32_t(fileNames.size())) {
                SetName(Shown(fileNames[size_t(at)]));
                // Goes by the vector's real name and not by the name line, which may hold a cut or
                // replaced form of it.
                Choose(Normalised(fileNames[size_t(at)], folder), Shown(fileNames[size_t(at)]));
            }
            return 1;
        }
        if (event.command == cmListSelected && event.object == files) {
            const int32_t at = files->Selected();
            if (at >= 0 && at < int32_t(fileNames.size())) SetName(Shown(fileNames[size_t(at)]));
            return 1;
        }
        if (event.command == cmListSelected && event.object == folders) return 1;
    }
    // The base class has first go at keys, so a list with a selected item can answer Enter with
    // cmListChosen; Accept below gets the Enter that nothing took.
    if (TDialog::HandleEvent(event)) return 1;
    if (event.type != evKeyDown) return 0;
    if (event.key == kbEnter) {
        Accept();
        return 1;
    }
    if (event.key == kbEsc) {
        endState = cmCancel;
        return 1;
    }
    return 0;
}

int32_t FileDialog(const char* title, const char* folder, const char* pattern, char* path, int32_t size,
                   uint16_t flags) {
    // Two bytes are the least that hold a path: "/" and its terminator.
    if (!path || size < 2) {
        Trace("FileDialog refused: no room for a path (%d bytes)\n", int(size));
        return cmCancel;
    }
    if (!Desktop) {
        Trace("FileDialog refused: no desktop to show it on\n");
        return cmCancel;
    }
    auto* dialog = new TFileDialog(title, pattern, flags, path, size);
    std::string why;
    // The new dialog has no folder yet, so "." resolves against the current one.
    const std::string start = folder && *folder ? folder : ".";
    if (!dialog->ShowFolder(start, &why)) {
        MessageBox(("The folder " + TFileDialog::Shown(start) + " cannot be read: " + why + ".").c_str(),
                   mbOK | mbError);
        dialog->ShowFolder(CurrentFolder(), nullptr);
    }
    const int32_t answer = RunToolDialog(dialog, nullptr);
    return answer == cmOK ? cmOK : cmCancel;
}

}  // namespace kavro
