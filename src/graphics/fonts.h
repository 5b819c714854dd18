/// \file
/// Fonts: one typeface of the kit in four styles, with the kit's text options, the mnemonic convention
/// ("&" marks the next letter, drawn underlined, the "&" not shown), the engraved look of disabled captions
/// and fitting texts into a width. Two fonts live for the whole run: the system font and the fixed font.
#pragma once
#include <cstdint>

#include "kit/kit.h"

namespace kavro {

/// Our own error: the system font cannot be loaded; the graphics start cannot go on without captions.
constexpr int16_t errNoSystemFont = 2001;

constexpr const char* SystemFontName = "HELV15";  ///< the font of captions, labels and menus
constexpr const char* FixedFontName = "COUR14";   ///< the fixed-width font of text views and the command window
/// Longest font name: the variant names (name + "I", "B", "BI") must stay short.
constexpr int FontNameMax = 7;

/// A typeface in its four styles, with the text settings the toolkit draws with.
class TFont {
public:
    GrFont* regular = nullptr;     ///< the typeface as named
    GrFont* bold = nullptr;        ///< the bold variant, or regular when it is missing
    GrFont* italic = nullptr;      ///< or regular
    GrFont* boldItalic = nullptr;  ///< or regular
    GrTextOption textOption;       ///< callers change xAlign and yAlign directly, in a saved drawing state
    GrColor underline = 0;         ///< 0 or GrUNDERLINE, added to the colour of the text drawn
    int16_t engraved = 0;          ///< nonzero: every text is drawn engraved, whatever its colour

    /// Loads name, then name + "I", "B" and "BI"; a missing variant is replaced by the regular font. A name
    /// longer than FontNameMax characters is cut to that length. When the regular font is missing all four
    /// pointers are empty: sizes are 0 and nothing is drawn.
    ///@{
    explicit TFont(const char* name);
    virtual ~TFont();  ///< unloads the four fonts
    ///@}

    void SetStyle(int16_t style);  ///< style & 3: 0 regular, 1 bold, 2 italic, 3 bold italic
    void SetUnderline(int16_t flag);     ///< nonzero: texts drawn from now on are underlined
    void SetBackground(GrColor colour);  ///< GrNOCOLOR: none
    void SetBackgroundIndex(int16_t i);  ///< library colour i (0..4); other indexes change nothing
    void SetEngraved(int16_t flag);      ///< nonzero: texts drawn from now on are engraved

    int16_t TextWidth(const char* text);  ///< the width of text in pixels in the current style; 0 for none
    int16_t CharWidth(char character);    ///< the width of one character
    /// The height of text; a null or empty text has the height of "W", so empty lines keep their height.
    int16_t TextHeight(const char* text);
    /// Width without the first "&" (later ones are ordinary characters).
    int16_t MnemonicTextWidth(const char* text);
    /// Copy source into destination (size bytes), then cut characters from the end while it is wider than width.
    void FitText(int16_t width, const char* source, char* destination, int size);
    /// The same by MnemonicTextWidth, never ending in a lone "&".
    void FitMnemonicText(int16_t width, const char* source, char* destination, int size);

    /// Draws text at (x, y) of the drawing target (the point the alignment names) in colour.
    void OutText(int16_t x, int16_t y, const char* text, GrColor colour);
    void OutChar(int16_t x, int16_t y, char character, GrColor colour);  ///< draws one character as OutText
    /// Draws text without its first "&", the letter after it underlined.
    void OutMnemonicText(int16_t x, int16_t y, const char* text, GrColor colour);

    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

private:
    void Draw(int16_t x, int16_t y, const char* text, int len, GrColor colour);
    void DrawOnce(int16_t x, int16_t y, const char* text, int len, GrColor colour);
    int16_t Width(const char* text, int len);
};

extern TFont* SystemFont;  ///< the system font (SystemFontName), from the graphics start to its close
extern TFont* FixedFont;   ///< the fixed font (FixedFontName), for as long

/// \cond internal
/// Builds SystemFont and FixedFont. A system font that cannot be loaded ends the process through the
/// fatal-error routine with errNoSystemFont; a missing fixed font is traced and leaves a font that draws nothing.
void InitFonts();
/// The same with other names (tests use it to see the failure).
void InitFontsNamed(const char* systemName, const char* fixedName);
void CloseFonts();
/// \endcond
/// The message of errNoSystemFont: names the font and the folders searched.
const char* MissingFontMessage();

}  // namespace kavro
