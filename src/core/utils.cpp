#include "core/utils.h"

#include <cstdlib>
#include <cstring>

#include "core/basic.h"
#include "core/event.h"
#include "platform/hooks.h"

namespace kavro {

namespace {
template <typename K>
void Upper(K& key) {
    if (key >= 'a' && key <= 'z') key = static_cast<K>(key - 0x20);
}
template <typename K>
void Lower(K& key) {
    if (key >= 'A' && key <= 'Z') key = static_cast<K>(key + 0x20);
}
}  // namespace

void KeyToUpper(uint16_t& key) { Upper(key); }
void KeyToUpper(int16_t& key) { Upper(key); }
void KeyToLower(uint16_t& key) { Lower(key); }
void KeyToLower(int16_t& key) { Lower(key); }

// The Insert toggle is the library's own InsertMode, flipped by the shell on the Insert key; the device's
// flags give the rest of the byte.
uint16_t ShiftState() {
    const uint16_t live = kavro::PlatformShiftState() & 0xFF & ~kbInsState;
    return uint16_t(live | (InsertMode ? kbInsState : 0));
}

char* CopyText(const char* text) {
    if (!text) return nullptr;
    const size_t n = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (copy) std::memcpy(copy, text, n + 1);
    return copy;
}

TClipText::TClipText(const char* text_) {
    kind = 1;
    const char* source = text_ ? text_ : "";
    const size_t n = std::strlen(source);
    text = new char[n + 1];
    std::memcpy(text, source, n + 1);
}

TClipText::~TClipText() { delete[] text; }

// The records have no virtual destructor, so the kind decides how an item is destroyed.
void DestroyClipItem(TClipItem* item) {
    if (!item) return;
    if (item->kind == 1)
        delete static_cast<TClipText*>(item);
    else
        delete item;
}

TClipItem* Clipboard = nullptr;

void SetClipboard(TClipItem* item) {
    if (Clipboard == item) return;  // handing in the current item must not free it
    DestroyClipItem(Clipboard);
    Clipboard = item;
}

TClipItem* GetClipboard() { return Clipboard; }
int16_t ClipboardEmpty() { return Clipboard ? 0 : 1; }
int16_t ClipboardKind() { return Clipboard ? Clipboard->kind : 0; }
void InitClipboard() { Clipboard = nullptr; }

void CloseClipboard() {
    DestroyClipItem(Clipboard);
    Clipboard = nullptr;
}

}  // namespace kavro
