/// \file
/// Small utilities: letter case of key codes, the keyboard shift flags, copies of texts and the library's
/// clipboard.
#pragma once
#include <algorithm>
#include <cstdint>

namespace kavro {

/// 'a'..'z' become 'A'..'Z' (and back); every other key code is left alone.
///@{
void KeyToUpper(uint16_t& key);
void KeyToUpper(int16_t& key);
void KeyToLower(uint16_t& key);
void KeyToLower(int16_t& key);
///@}

/// The live keyboard flags (0 to 255) from the display device; 0 when none is open. The bits are the BIOS
/// flags kbRightShift ... kbInsState of core/event.h; kbInsState (0x80) is InsertMode.
uint16_t ShiftState();

/// A value computed in 32 bits, held to the 16-bit range of the fields it goes into.
inline int16_t Clamp16(int32_t value) { return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)); }

/// A copy of text in a new malloc block, the form the stream reader hands texts back in (free it with
/// FreeAndNull); null for a null text or when memory is short.
char* CopyText(const char* text);

/// One item of the library's clipboard (Clipboard): the base of its kinds of item.
///
/// Clipboard items: plain records told apart by their kind.
struct TClipItem {
    int16_t kind;  ///< 0: no content, 1: TClipText
    TClipItem() : kind(0) {}
};

/// A text on the library's clipboard.
struct TClipText : TClipItem {
    char* text;  ///< owned copy
    explicit TClipText(const char* text_);  ///< an item with a copy of the text
    ~TClipText();  ///< frees the copy of the text
    TClipText(const TClipText&) = delete;
    TClipText& operator=(const TClipText&) = delete;
};

/// Destroys an item according to its kind (a text item with its text).
void DestroyClipItem(TClipItem* item);

extern TClipItem* Clipboard;  ///< the item on the library's clipboard, or null; set it with SetClipboard

/// Destroys the current item, if any (unless it is item itself), and takes item over.
void SetClipboard(TClipItem* item);
TClipItem* GetClipboard();  ///< the item on the clipboard, or null
int16_t ClipboardEmpty();   ///< 1 when the clipboard holds no item
int16_t ClipboardKind();    ///< the kind of the item on the clipboard; 0 when it is empty
/// \cond internal
void InitClipboard();
void CloseClipboard();
/// \endcond

}  // namespace kavro
