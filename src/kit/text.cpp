// Fonts and text: named fonts found through fonts.map, rendered by FreeType as monochrome, hinted glyphs for
// the 256 bytes of code page 437, each when it is first measured or drawn and kept from then on, drawn with
// the kit's primitives.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kit/kit_internal.h"
#include "kit/text_map.h"
#include "platform/files.h"

namespace kavro {

namespace {

struct Glyph {
    int advance = 0;       // pixels the pen moves
    int left = 0, top = 0; // bitmap offset from the pen: left, and rows above the baseline
    int w = 0, h = 0;
    std::vector<uint8_t> bits;  // w * h, 1 = ink
    bool inked = false;         // some ink in the rows that lie inside the line
};

FT_Library Library() {
    static FT_Library lib = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    }
    return lib;
}

const std::vector<FontMapEntry>& BuiltInMap() {
    static const std::vector<FontMapEntry> map = {
        {"HELV15", "LiberationSans-Regular.ttf", 15},    {"HELV15B", "LiberationSans-Bold.ttf", 15},
        {"HELV15I", "LiberationSans-Italic.ttf", 15},    {"HELV15BI", "LiberationSans-BoldItalic.ttf", 15},
        {"COUR14", "LiberationMono-Regular.ttf", 14},    {"COUR14B", "LiberationMono-Bold.ttf", 14},
        {"COUR14I", "LiberationMono-Italic.ttf", 14},    {"COUR14BI", "LiberationMono-BoldItalic.ttf", 14},
    };
    return map;
}

// The whole of a file that is a regular file (never blocking on a FIFO); false otherwise, *why telling why.
bool ReadRegularFile(const std::string& path, std::string* bytes, kavro::FileOpenResult* why) {
    FILE* f = kavro::PlatformOpenRegularFile(path.c_str(), false, why);
    if (!f) return false;
    bytes->clear();
    // Read straight into the string, sized to the file (a font is some hundred kilobytes); the file may
    // still turn out longer or shorter than it said.
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::rewind(f);
    size_t have = 0;
    bytes->resize(size > 0 ? static_cast<size_t>(size) + 1 : 65536);
    for (size_t n; (n = std::fread(&(*bytes)[have], 1, bytes->size() - have, f)) > 0;) {
        have += n;
        if (have == bytes->size()) bytes->resize(bytes->size() * 2);
    }
    bytes->resize(have);
    const bool good = !std::ferror(f);
    std::fclose(f);
    if (!good) *why = kavro::FileOpenResult::failed;
    return good;
}

// The map in force: $KAVROPATH/fonts.map when it can be read, else the built-in table. Read again when
// KAVROPATH changes.
const std::vector<FontMapEntry>& CurrentMap() {
    static std::string loadedFor = "\x01";
    static std::vector<FontMapEntry> map;
    const char* kp = std::getenv("KAVROPATH");
    const std::string key = kp ? kp : "";
    if (key == loadedFor) return map;
    loadedFor = key;
    map.clear();
    if (!key.empty()) {
        const std::string path = key + "/fonts.map";
        std::string text;
        kavro::FileOpenResult why = kavro::FileOpenResult::failed;
        if (ReadRegularFile(path, &text, &why)) {
            std::vector<std::string> problems;
            map = KitParseFontMap(text, &problems);
            // The first few tell what is wrong; a map of thousands of bad lines must not flood the terminal.
            const size_t shown = 5;
            for (size_t i = 0; i < problems.size() && i < shown; ++i)
                std::fprintf(stderr, "kavro: %s: %s\n", path.c_str(), problems[i].c_str());
            if (problems.size() > shown)
                std::fprintf(stderr, "kavro: %s: %zu bad lines in all; only the first %zu are shown\n", path.c_str(),
                             problems.size(), shown);
        } else if (why == kavro::FileOpenResult::notRegular) {
            std::fprintf(stderr, "kavro: %s is not a regular file; using the built-in font table\n", path.c_str());
        } else {
            std::fprintf(stderr, "kavro: %s not found; using the built-in font table\n", path.c_str());
        }
    }
    if (map.empty()) map = BuiltInMap();
    return map;
}

// Where a font file of the map may be, in the order they are tried.
std::vector<std::string> FontFileCandidates(const std::string& file) {
    if (file.empty()) return {};
    if (file[0] == '/') return {file};
    std::vector<std::string> dirs;
    if (const char* kp = std::getenv("KAVROPATH"); kp && *kp) dirs.push_back(std::string(kp) + "/fonts");
    for (const char* d : {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation",
                          "/usr/share/fonts/truetype", "/usr/share/fonts"})
        dirs.emplace_back(d);
    std::vector<std::string> out;
    for (const std::string& d : dirs) out.push_back(d + "/" + file);
    return out;
}

bool SameName(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

struct GrFont {
    std::string name;
    int height = 0;   // the height the name gives: every line of text is this tall
    int baseline = 0; // rows from the top of the line to the baseline
    // Rendered when first asked for: a program's start draws a few dozen characters of its fonts, and the
    // rest of the 256 of each font cost most of the start. The face is open (on the file's mapped bytes) only
    // once a glyph of it is wanted: of the fonts a program loads most are never drawn with, and each open
    // face holds some hundred kilobytes of its file and of FreeType's.
    kavro::MappedFile file;
    FT_Face face = nullptr;
    std::string path;    // the file the face was loaded from
    int pixelSize = 0;   // the face's size
    bool lost = false;   // the file could not be opened again: the glyphs not rendered yet stay empty
    bool rendered[256] = {};
    Glyph glyphs[256];

    GrFont() = default;
    GrFont(const GrFont&) = delete;
    GrFont& operator=(const GrFont&) = delete;
    ~GrFont() {
        Shut();
    }
    void Shut() {
        if (face) FT_Done_Face(face);
        face = nullptr;
        kavro::PlatformUnmapFile(&file);
    }
};

// ------------------------------------------------------------------------------------------------ font map

std::vector<FontMapEntry> KitParseFontMap(const std::string& text, std::vector<std::string>* problems) {
    std::vector<FontMapEntry> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        std::string name, file, height, extra;
        if (!(ls >> name)) continue;  // blank or comment
        auto complain = [&](const char* what) {
            if (problems) problems->push_back("line " + std::to_string(number) + ": " + what + ", line ignored");
        };
        if (!(ls >> file >> height) || (ls >> extra)) {
            complain("expected a name, a font file and a pixel height");
            continue;
        }
        char* end = nullptr;
        const long h = std::strtol(height.c_str(), &end, 10);
        if (*end != '\0' || h < 1 || h > 256) {
            complain("height must be a whole number from 1 to 256");
            continue;
        }
        if (name.size() > 31) {
            complain("name longer than 31 characters");
            continue;
        }
        out.push_back(FontMapEntry{name, file, static_cast<int>(h)});
    }
    return out;
}

// ------------------------------------------------------------------------------------------------ fonts

namespace {

std::string unusableFontFile;

// Opens the face of the font again from its file, at its size; false when it cannot be (said once).
bool Reopen(GrFont& font) {
    if (font.face) return true;
    if (font.lost) return false;
    kavro::FileOpenResult why = kavro::FileOpenResult::failed;
    FT_Library lib = Library();
    if (lib && kavro::PlatformMapRegularFile(font.path.c_str(), &font.file, &why) &&
        FT_New_Memory_Face(lib, font.file.bytes, static_cast<FT_Long>(font.file.size), 0, &font.face) == 0 &&
        FT_Set_Pixel_Sizes(font.face, 0, static_cast<FT_UInt>(font.pixelSize)) == 0)
        return true;
    font.Shut();
    font.lost = true;
    std::fprintf(stderr, "kavro: %s can no longer be read (font %s); its characters not drawn yet stay blank\n",
                 font.path.c_str(), font.name.c_str());
    return false;
}

// Renders glyph c of the font, at the size chosen for it (the face's size is never changed after).
void Render(GrFont& font, int c) {
    font.rendered[c] = true;
    Glyph& g = font.glyphs[c];
    if (!Reopen(font)) return;
    FT_Face face = font.face;
    const FT_UInt index = FT_Get_Char_Index(face, KitCp437ToUnicode(static_cast<unsigned char>(c)));
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return;
    const FT_GlyphSlot slot = face->glyph;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO || bm.width == 0 || bm.rows == 0) return;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.w = static_cast<int>(bm.width);
    g.h = static_cast<int>(bm.rows);
    g.bits.assign(static_cast<size_t>(g.w) * g.h, 0);
    for (int y = 0; y < g.h; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < g.w; ++x) g.bits[static_cast<size_t>(y) * g.w + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
        const int lineRow = font.baseline - g.top + y;
        if (lineRow >= 0 && lineRow < font.height)
            for (int x = 0; x < g.w; ++x) g.inked = g.inked || g.bits[static_cast<size_t>(y) * g.w + x];
    }
}

const Glyph& GlyphOf(GrFont& font, unsigned char c) {
    if (!font.rendered[c]) Render(font, c);
    return font.glyphs[c];
}

// The entry's font from the face (which it keeps): the largest size whose ascent and descent fit the line
// height of the name.
GrFont* BuildFont(FT_Face face, const FontMapEntry& entry) {
    const int n = entry.height;
    int asc = 0, desc = 0, size = n;
    for (int s = n; s >= 1; --s) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(s)) != 0) continue;
        size = s;
        asc = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
        desc = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
        if (asc + desc <= n) break;
    }
    auto* font = new GrFont;
    font->name = entry.name;
    font->height = n;
    font->baseline = std::clamp(asc + (n - asc - desc) / 2, 0, n);
    font->face = face;
    font->pixelSize = size;
    return font;
}

}  // namespace

KitGlyphView KitFontGlyph(GrFont* font, int c) {
    if (!font) return {};
    const Glyph& g = GlyphOf(*font, static_cast<unsigned char>(c));
    return KitGlyphView{g.advance, g.left, g.top, g.w, g.h, g.bits.empty() ? nullptr : g.bits.data(), g.inked};
}

GrFont* GrLoadFont(const char* name) {
    unusableFontFile.clear();
    if (!name || !*name) return nullptr;
    const FontMapEntry* entry = nullptr;
    for (const FontMapEntry& e : CurrentMap())
        if (SameName(e.name, name)) {
            entry = &e;
            break;
        }
    if (!entry) return nullptr;
    FT_Library lib = Library();
    if (!lib) return nullptr;
    // The file is mapped here, as a regular file, and FreeType given its bytes: it would open a FIFO itself
    // and wait on it. What is not a regular file, what FreeType cannot load and a font that draws no 'W'
    // (truncated, or no font at all: every text would be blank) are passed over like a missing file.
    for (const std::string& path : FontFileCandidates(entry->file)) {
        kavro::FileOpenResult why = kavro::FileOpenResult::failed;
        kavro::MappedFile file;
        if (!kavro::PlatformMapRegularFile(path.c_str(), &file, &why)) {
            if (why == kavro::FileOpenResult::notRegular)
                std::fprintf(stderr, "kavro: %s is not a regular file; passed over\n", path.c_str());
            continue;
        }
        FT_Face face = nullptr;
        GrFont* font = nullptr;
        // The face reads the bytes for as long as it is open: the mapping goes into the font with it.
        if (FT_New_Memory_Face(lib, file.bytes, static_cast<FT_Long>(file.size), 0, &face) == 0) {
            font = BuildFont(face, *entry);
            font->file = file;
            font->path = path;
            if (!GlyphOf(*font, static_cast<unsigned char>('W')).inked) {
                delete font;
                font = nullptr;
            } else {
                font->Shut();  // until a glyph of it is wanted
            }
        } else {
            kavro::PlatformUnmapFile(&file);
        }
        if (font) {
            unusableFontFile.clear();
            return font;
        }
        std::fprintf(stderr, "kavro: %s is not a font that can be drawn (font %s); passed over\n", path.c_str(),
                     entry->name.c_str());
        if (unusableFontFile.empty()) unusableFontFile = path;
    }
    return nullptr;
}

const char* GrUnusableFontFile() { return unusableFontFile.c_str(); }

int GrFontNamed(const char* name) {
    if (!name) return 0;
    for (const FontMapEntry& e : CurrentMap())
        if (SameName(e.name, name)) return 1;
    return 0;
}

const char* GrFontMapNames() {
    static std::string names;
    names.clear();
    for (const FontMapEntry& e : CurrentMap()) names += (names.empty() ? "" : ", ") + e.name;
    return names.c_str();
}

void GrUnloadFont(GrFont* font) { delete font; }

int GrFontHeight(const GrFont* font) { return font ? font->height : 0; }

// ------------------------------------------------------------------------------------------------ text

namespace {

int Mag(int m) { return m < 1 ? 1 : (m > 32 ? 32 : m); }

int Width(const unsigned char* s, int len, const GrTextOption* opt) {
    if (!opt || !opt->font || !s || len <= 0) return 0;
    int w = 0;
    for (int i = 0; i < len; ++i) w += GlyphOf(*opt->font, s[i]).advance;
    return w * Mag(opt->xMag);
}

}  // namespace

int GrStringWidth(const void* text, int len, const GrTextOption* opt) {
    return Width(static_cast<const unsigned char*>(text), len, opt);
}

int GrStringHeight(const void* /*text*/, int /*len*/, const GrTextOption* opt) {
    return (opt && opt->font) ? opt->font->height * Mag(opt->yMag) : 0;
}

int GrCharWidth(int chr, const GrTextOption* opt) {
    if (!opt || !opt->font) return 0;
    return GlyphOf(*opt->font, static_cast<unsigned char>(chr & 0xFF)).advance * Mag(opt->xMag);
}

int GrCharHeight(int /*chr*/, const GrTextOption* opt) { return GrStringHeight(nullptr, 0, opt); }

void GrDrawString(const void* text, int len, int x, int y, const GrTextOption* opt) {
    const auto* s = static_cast<const unsigned char*>(text);
    if (!opt || !opt->font || !s || len <= 0) return;
    GrFont& f = *opt->font;
    const int mx = Mag(opt->xMag), my = Mag(opt->yMag);
    const int w = Width(s, len, opt), h = f.height * my;
    switch (opt->xAlign) {
        case GrALIGN_CENTER: x -= w / 2; break;
        case GrALIGN_RIGHT: x -= w - 1; break;
        default: break;
    }
    switch (opt->yAlign) {
        case GrALIGN_MIDDLE: y -= h / 2; break;
        case GrALIGN_BOTTOM: y -= h - 1; break;
        case GrALIGN_BASELINE: y -= f.baseline * my; break;
        default: break;
    }
    if (opt->bgColor != GrNOCOLOR) GrFilledBox(x, y, x + w - 1, y + h - 1, opt->bgColor & ~GrUNDERLINE);
    const GrColor fg = opt->fgColor & ~GrUNDERLINE;
    // A glyph wholly outside the clip box would draw nothing; it is passed over. Drawing it would still
    // have counted as drawing on the screen (every primitive does, clipped or not), changing no pixel: that
    // is done once at the end.
    const GrContext* target = GrCurrentContext();
    const int cx1 = target ? target->cx1 : 0, cx2 = target ? target->cx2 : -1;
    const int cy1 = target ? target->cy1 : 0, cy2 = target ? target->cy2 : -1;
    const bool lineOut = cx1 <= cx2 && cy1 <= cy2 && (y + h - 1 < cy1 || y > cy2);
    bool passedInk = false;
    // The runs of a glyph row are drawn uncounted and their box counted once at the end: one change per
    // string instead of one per run keeps the list of changed boxes short and cheap to keep.
    GrContext* const into = const_cast<GrContext*>(target);
    int inkX1 = INT_MAX, inkY1 = INT_MAX, inkX2 = INT_MIN, inkY2 = INT_MIN;
    int pen = x;
    for (int i = 0; i < len; ++i) {
        const Glyph& g = GlyphOf(f, s[i]);
        const int gx1 = pen + g.left * mx, gx2 = pen + (g.left + g.w) * mx - 1;
        if (lineOut || (cx1 <= cx2 && (gx2 < cx1 || gx1 > cx2))) {
            passedInk = passedInk || g.inked;
            pen += g.advance * mx;
            continue;
        }
        for (int r = 0; r < g.h; ++r) {
            const int row = f.baseline - g.top + r;
            if (row < 0 || row >= f.height) continue;  // text stays inside its line
            // Each run of set bits in the row is drawn at once: the same pixels, each once, as plotting
            // them one by one (one colour and write mode, so the order does not matter).
            const uint8_t* bits = g.bits.data() + static_cast<size_t>(r) * g.w;
            for (int c = 0; c < g.w;) {
                if (!bits[c]) {
                    ++c;
                    continue;
                }
                int end = c + 1;
                while (end < g.w && bits[end]) ++end;
                const int px = pen + (g.left + c) * mx, py = y + row * my;
                const int last = pen + (g.left + end - 1) * mx + mx - 1;
                if (my == 1 && into) {
                    KitSpan(into, px, last, py, fg);
                    inkX1 = std::min(inkX1, px);
                    inkX2 = std::max(inkX2, last);
                    inkY1 = std::min(inkY1, py);
                    inkY2 = std::max(inkY2, py);
                } else {
                    GrFilledBox(px, py, last, py + my - 1, fg);
                }
                c = end;
            }
        }
        pen += g.advance * mx;
    }
    if (inkX1 <= inkX2 && into->isScreen)
        KitMarkScreenBox(std::max(inkX1, into->cx1), std::max(inkY1, into->cy1), std::min(inkX2, into->cx2),
                         std::min(inkY2, into->cy2));
    if (passedInk && target && target->isScreen) KitMarkChanged();
    if (opt->fgColor & GrUNDERLINE) {
        const int row = std::min(f.baseline + 1, f.height - 1);
        GrFilledBox(x, y + row * my, x + w - 1, y + row * my + my - 1, fg);
    }
}

}  // namespace kavro
