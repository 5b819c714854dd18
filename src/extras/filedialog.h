/// \file
/// The file dialog: a modal choice of a file to open or to save to. It shows the current folder, a list of
/// its subfolders (".." first, but at the root) and a list of its files that match the pattern, and a name
/// line that has the focus when it opens. Enter or a double click on a folder goes into it; on a file, or
/// Enter in the name line, chooses it (a name of a folder goes into that folder). Saving asks before
/// replacing a file that exists, opening wants one that does; a folder that cannot be read is told of and
/// the dialog stays where it was; a path that does not fit the caller's buffer is refused, never cut.
/// Names are shown in the library's code page, with '?' for what it lacks, but chosen by their real bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/event.h"
#include "frames/dialog.h"

namespace kavro {

class TEditLine;
class TListBox;
class TStaticText;

/// What the file dialog chooses (its flags).
enum : uint16_t {
    fdOpen = 0x0000,  ///< a file that exists
    fdSave = 0x0001,  ///< a file to write: a new one, or one to replace once the user says so
};

/// Whether name matches one of the patterns in list, separated by ';' (spaces around each left out): '*' any
/// run of characters, '?' any one, letters of either case alike. An empty list matches every name.
bool FileNameMatches(const char* name, const char* list);

/// A modal dialog in which the user chooses a file to open or to save to.
///
/// The dialog itself, for a program that places or runs it on its own; FileDialog runs one.
class TFileDialog : public TDialog {
public:
    std::string folder;  ///< the folder shown, absolute, as the file system names it
    std::string pattern;  ///< the names of files shown, as FileNameMatches reads it
    uint16_t flags;       ///< fdOpen or fdSave
    char* path;    ///< where the choice goes, size bytes with the terminator
    int32_t size;  ///< bytes of path
    /// The real names behind the lists' items.
    ///@{
    std::vector<std::string> folderNames, fileNames;
    ///@}
    TStaticText* where;  ///< the line that shows the folder (a child)
    TEditLine* name;     ///< the name line (a child)
    TListBox* folders;   ///< the list of subfolders (a child)
    TListBox* files;     ///< the list of files that match (a child)

    /// The dialog titled title, over no folder yet (ShowFolder shows one), that puts the choice in path.
    TFileDialog(const char* title, const char* pattern, uint16_t flags, char* path, int32_t size);
    ~TFileDialog() override;  ///< destroys the object with its children and what it owns

    /// Reads the folder (relative to the current one unless absolute) and shows it; false, with nothing
    /// changed, when it cannot be read.
    bool ShowFolder(const std::string& folder, std::string* why);
    /// Works the name line's text as Enter does: goes into a folder, or checks the file and ends the run.
    void Accept();
    /// The lists' commands, the OK button, Enter that nothing took and Esc.
    int16_t HandleEvent(TEvent& event) override;

    /// The name as the lists and the name line show it: code page 437, '?' for what it lacks.
    static std::string Shown(const std::string& name);

    TFileDialog(const TFileDialog&) = delete;
    TFileDialog& operator=(const TFileDialog&) = delete;

private:
    /// A message box over the dialog, which has the focus back after it.
    ///@{
    int32_t Ask(const std::string& text, uint16_t buttons);
    void SetName(const std::string& shown);
    ///@}
    /// Goes into the folder, or tells why not; a name typed to go there is taken from the name line.
    ///@{
    void GoInto(const std::string& target, bool clearName);
    void Choose(const std::string& full, const std::string& shownName);
    ///@}
};

/// Runs the dialog on the desktop's shell over folder (null or empty: the current folder) and, on cmOK, puts
/// the chosen path in path (size bytes with the terminator); cmCancel leaves path as it was. A folder that
/// cannot be read is told of and the current folder shown instead. A null path or a size below 2 is refused
/// with a trace line, as is a run without a desktop: both give cmCancel.
int32_t FileDialog(const char* title, const char* folder, const char* pattern, char* path, int32_t size,
                   uint16_t flags);

}  // namespace kavro
