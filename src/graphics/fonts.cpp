/*
 * Loads the two shared fonts, and measures, fits and draws text with them. All drawing ends in
 * DrawOnce, which hands the font's textOption to the kit; measuring uses the same options, so a
 * width holds only for the style set at that moment. InitFontsNamed builds the system font first
 * and treats its absence as fatal, while a missing fixed font is only traced. Each TFont built
 * overwrites unusableRegularFile, so it must be read before the next one is built.
 */
#include "graphics/fonts.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/basic.h"
#include "core/errors.h"
#include "core/trace.h"
#include "graphics/colors.h"

namespace kavro {

TFont* SystemFont = nullptr;
TFont* FixedFont = nullptr;

namespace {

char missingFontMessage[ErrorMessageSize] = "";
// The file found for the regular font of the last TFont built that could not be used (empty: none found).
std::string unusableRegularFile;

// The result points into path, so it is valid only while that string lives unchanged.
// "/usr/share/fonts/a.ttf" gives "a.ttf"; a path without a slash is returned whole.
const char* BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

GrFont* LoadVariant(const char* name, const char* suffix) {
    char variant[FontNameMax + 3 + 1];
    // The precision cuts the name, not the suffix, so a long name still gives distinct variants:
    // "ABCDEFGHIJ" with "BI" becomes "ABCDEFGBI".
    std::snprintf(variant, sizeof variant, "%.*s%s", FontNameMax, name, suffix);
    return GrLoadFont(variant);
}

}  // namespace

TFont::TFont(const char* name) {
    if (!name) name = "";
    regular = LoadVariant(name, "");
    // Asked before the variants are loaded, so that the answer concerns the regular font.
    unusableRegularFile = regular ? "" : GrUnusableFontFile();
    italic = LoadVariant(name, "I");
    bold = LoadVariant(name, "B");
    boldItalic = LoadVariant(name, "BI");
    if (!italic) italic = regular;
    if (!bold) bold = regular;
    if (!boldItalic) boldItalic = regular;
    textOption.xMag = 1;
    textOption.yMag = 1;
    textOption.direction = GrTEXT_RIGHT;
    textOption.xAlign = GrALIGN_LEFT;
    textOption.yAlign = GrALIGN_TOP;
    textOption.charType = GrBYTE_TEXT;
    // Comes after the fallbacks above, because SetStyle copies one of the four pointers into
    // textOption.
    SetStyle(0);
    SetUnderline(0);
    SetBackground(GrNOCOLOR);
    SetEngraved(0);
}

TFont::~TFont() {
    // Variants that fell back to the regular font are the same handle: unload each handle once.
    if (boldItalic && boldItalic != regular) GrUnloadFont(boldItalic);
    if (italic && italic != regular) GrUnloadFont(italic);
    if (bold && bold != regular) GrUnloadFont(bold);
    if (regular) GrUnloadFont(regular);
    regular = bold = italic = boldItalic = nullptr;
}

void TFont::SetStyle(int16_t style) {
    // Bit 0 is bold and bit 1 italic; higher bits are ignored, so 5 selects bold just as 1 does.
    switch (style & 3) {
        case 0: textOption.font = regular; break;
        case 1: textOption.font = bold; break;
        case 2: textOption.font = italic; break;
        default: textOption.font = boldItalic; break;
    }
}

// Kept as a bit of the colour value, ready for DrawOnce to combine with the text colour.
void TFont::SetUnderline(int16_t flag) { underline = flag ? GrUNDERLINE : 0; }

void TFont::SetBackground(GrColor colour) { textOption.bgColor = colour; }

void TFont::SetBackgroundIndex(int16_t i) {
    if (i >= 0 && i < LibraryColorCount) SetBackground(LibraryColors[i]);
}

void TFont::SetEngraved(int16_t flag) { engraved = flag; }

// Measures len bytes and needs no terminator, which lets the mnemonic methods measure a piece in
// the middle of a text.
int16_t TFont::Width(const char* text, int len) {
    if (!text || len <= 0) return 0;
    return static_cast<int16_t>(GrStringWidth(text, len, &textOption));
}

int16_t TFont::TextWidth(const char* text) { return text ? Width(text, static_cast<int>(std::strlen(text))) : 0; }

int16_t TFont::CharWidth(char character) {
    // Where char is signed, a character above 127 would otherwise reach the kit as a negative
    // number: 0xE9 as -23 and not 233.
    return static_cast<int16_t>(GrCharWidth(static_cast<unsigned char>(character), &textOption));
}

int16_t TFont::TextHeight(const char* text) {
    if (!text || !*text) text = "W";
    return static_cast<int16_t>(GrStringHeight(text, static_cast<int>(std::strlen(text)), &textOption));
}

int16_t TFont::MnemonicTextWidth(const char* text) {
    if (!text || !*text) return 0;
    const char* amp = std::strchr(text, '&');
    if (!amp) return TextWidth(text);
    // "Sa&ve" is measured as "Sa" plus "ve"; with the "&" in front the first part has no length
    // and counts 0.
    return static_cast<int16_t>(Width(text, static_cast<int>(amp - text)) + TextWidth(amp + 1));
}

namespace {

// Copies source into destination (size bytes, cut to fit) and returns its length.
size_t CopyInto(const char* source, char* destination, int size) {
    // Returning 0 keeps the callers' cutting loops from touching a missing buffer.
    if (!destination || size <= 0) return 0;
    if (!source) source = "";
    std::snprintf(destination, static_cast<size_t>(size), "%s", source);
    // The return value of snprintf would be the uncut length of source, which can lie beyond the
    // end of destination.
    return std::strlen(destination);
}

}  // namespace

void TFont::FitText(int16_t width, const char* source, char* destination, int size) {
    size_t len = CopyInto(source, destination, size);
    while (len > 0 && TextWidth(destination) > width) destination[--len] = '\0';
}

void TFont::FitMnemonicText(int16_t width, const char* source, char* destination, int size) {
    size_t len = CopyInto(source, destination, size);
    while (len > 0 && MnemonicTextWidth(destination) > width) {
        destination[--len] = '\0';
        // A mark whose letter has just been cut goes with it: "Sa&ve" shrinks to "Sa&v" and then
        // straight to "Sa".
        if (len > 0 && destination[len - 1] == '&') destination[--len] = '\0';
    }
    // A lone "&" at the end marks nothing; it must not be left behind by a cut ("a&&b" cut to "a&").
    while (len > 0 && destination[len - 1] == '&') destination[--len] = '\0';
}

void TFont::DrawOnce(int16_t x, int16_t y, const char* text, int len, GrColor colour) {
    // Both passes of the engraved look come through here, so an engraved text can be underlined
    // too.
    textOption.fgColor = colour | underline;
    GrDrawString(text, len, x, y, &textOption);
}

void TFont::Draw(int16_t x, int16_t y, const char* text, int len, GrColor colour) {
    if (!text || len <= 0) return;
    if (engraved) {
        // The light copy, one pixel right and down, goes first so that the dark text lies on top
        // of it. The caller's colour is not used.
        DrawOnce(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1), text, len, LibraryColors[lcLightGrey]);
        DrawOnce(x, y, text, len, LibraryColors[lcDarkGrey]);
    } else {
        DrawOnce(x, y, text, len, colour);
    }
}

void TFont::OutText(int16_t x, int16_t y, const char* text, GrColor colour) {
    if (text) Draw(x, y, text, static_cast<int>(std::strlen(text)), colour);
}

void TFont::OutChar(int16_t x, int16_t y, char character, GrColor colour) {
    const char text[2] = {character, '\0'};
    OutText(x, y, text, colour);
}

void TFont::OutMnemonicText(int16_t x, int16_t y, const char* text, GrColor colour) {
    if (!text) return;
    const char* amp = std::strchr(text, '&');
    if (!amp) {
        OutText(x, y, text, colour);
        return;
    }
    const int before = static_cast<int>(amp - text);
    Draw(x, y, text, before, colour);
    // Each piece starts where the one before it ends: at x 10, with "Sa" 16 wide and "v" 7 wide,
    // "Sa&ve" puts "v" at 26 and "e" at 33.
    x = static_cast<int16_t>(x + Width(text, before));
    const char* letter = amp + 1;
    if (*letter == '\0') return;  // a text ending in "&": nothing marked, nothing after it
    SetUnderline(1);
    Draw(x, y, letter, 1, colour);
    x = static_cast<int16_t>(x + Width(letter, 1));
    SetUnderline(0);
    OutText(x, y, letter + 1, colour);
}

const char* MissingFontMessage() { return missingFontMessage; }

void InitFontsNamed(const char* systemName, const char* fixedName) {
    SystemFont = new TFont(systemName);
    // Only the regular face decides; missing variants have already fallen back to it.
    if (!SystemFont->regular) {
        if (unusableRegularFile.empty()) {
            std::snprintf(missingFontMessage, sizeof missingFontMessage, "Font %s not found in %s/fonts nor /usr/share/fonts",
                          systemName ? systemName : "", KavroPath ? KavroPath : ".");
        } else {
            // Named by its last part first, so that a long folder cut from the message leaves the name.
            std::snprintf(missingFontMessage, sizeof missingFontMessage, "Font %s not found: %s is not a usable font (%s)",
                          systemName ? systemName : "", BaseName(unusableRegularFile), unusableRegularFile.c_str());
        }
        Trace("FONTS...      %s\n", missingFontMessage);
        // The message and the code are both set before the hook runs, since GraphicsErrorMessages
        // picks its text by ErrorCode and fetches it through MissingFontMessage. If the hook
        // returns, FixedFont is not built.
        ErrorCode = errNoSystemFont;
        FatalErrorHook();
        return;
    }
    FixedFont = new TFont(fixedName);
    // By now unusableRegularFile speaks of the fixed font, whose constructor has overwritten it.
    if (!FixedFont->regular && !unusableRegularFile.empty())
        Trace("FONTS...      Font %s not found: %s is not a usable font; fixed-pitch texts are not drawn\n", fixedName,
              unusableRegularFile.c_str());
    else if (!FixedFont->regular)
        Trace("FONTS...      Font %s not found: fixed-pitch texts are not drawn\n", fixedName);
}

void InitFonts() { InitFontsNamed(SystemFontName, FixedFontName); }

// The pointers are cleared as well as deleted, so the text methods of TZone, which test the font
// they are given, draw nothing if passed one of them afterwards.
void CloseFonts() {
    delete FixedFont;
    FixedFont = nullptr;
    delete SystemFont;
    SystemFont = nullptr;
}

}  // namespace kavro
