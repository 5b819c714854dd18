// The desktop's clipboard as the program sees it: code page 437 on this side, UTF-8 on the device's. Whether
// another program has put something there since the program's own text is told by the content: the device
// is asked at each read, and a clipboard still holding what the program put there has nothing new.
#include "kit/kit_internal.h"
#include "platform/cp437.h"

namespace kavro {

void GrSetDesktopClipboard(const char* text) {
    KitState& k = Kit();
    k.clipboardPut = true;
    k.clipboardPutText = kavro::Cp437ToUtf8Text(text ? text : "");
    if (k.device) k.device->SetClipboardText(k.clipboardPutText);
}

const char* GrDesktopClipboardText() {
    KitState& k = Kit();
    std::string utf8;
    if (!k.device || !k.device->ClipboardText(&utf8) || utf8.empty()) return nullptr;
    if (k.clipboardPut && utf8 == k.clipboardPutText) return nullptr;
    k.clipboardTaken = kavro::Utf8ToCp437Replacing(utf8, '?');
    for (char& c : k.clipboardTaken)
        if (c == '\0') c = '?';  // a character 0 would end the text there
    return k.clipboardTaken.c_str();
}

}  // namespace kavro
