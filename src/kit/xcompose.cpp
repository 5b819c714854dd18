// The compose table cut to code page 437: the locale's table found as libX11 finds it (locale.alias, then
// compose.dir), read with its includes, and each sequence kept only when its last definition types one
// character of the code page.
#include "kit/xcompose.h"

#include <cctype>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/text_map.h"

namespace kavro {

namespace {

constexpr int kMaxIncludeDepth = 8;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Looks a name up in a libX11 name file ("alias name" lines in locale.alias, "path: name" in compose.dir,
// comments after "#"): the first field of the first line whose second is key (byFirst false), or the second
// of the first line whose first is key (byFirst true); empty when none.
std::string LookUp(std::string_view text, std::string_view key, bool byFirst) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view fields[2];
        int n = 0;
        size_t i = at;
        while (i < end && n < 2) {
            while (i < end && IsSpace(text[i])) ++i;
            if (i >= end || text[i] == '#') break;
            const size_t start = i;
            while (i < end && !IsSpace(text[i])) ++i;
            fields[n++] = text.substr(start, i - start);
        }
        at = end + 1;
        if (n < 2) continue;
        if (!fields[0].empty() && fields[0].back() == ':') fields[0].remove_suffix(1);
        if (fields[byFirst ? 0 : 1] == key) return std::string(fields[byFirst ? 1 : 0]);
    }
    return "";
}

// The codeset of an X locale name ("en_US.UTF-8@euro" gives "UTF-8").
std::string Codeset(const std::string& name) {
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return "";
    const size_t at = name.find('@', dot);
    return name.substr(dot + 1, at == std::string::npos ? std::string::npos : at - dot - 1);
}

// Whether a result string is one character of the code page (UTF-8, as in the tables of UTF-8 locales).
bool OneCp437Character(const std::string& s) {
    int lost = 0;
    return KitUtf8ToCp437(s, &lost).size() == 1 && lost == 0;
}

struct Reader {
    const KitComposeSystem& system;
    std::string defaultTable;  // "%L"
    std::deque<std::string> texts;                        // the tables read, which the lines below point into
    std::vector<std::string_view> lines;                  // each sequence's defining line (empty once redefined)
    std::unordered_map<uint64_t, uint32_t> where;         // a sequence's events (hashed) to its line
    std::string why;

    // Finds the colon that ends the events of a production (the first outside <...>), hashing the events as
    // it goes, spaces left out; false when the line is no production.
    static bool SplitProduction(std::string_view line, uint64_t* events, size_t* rhs) {
        uint64_t h = 1469598103934665603ull;  // FNV-1a
        bool inside = false, any = false;
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (!inside && c == ':') {
                *events = h;
                *rhs = i + 1;
                return any;
            }
            if (!inside && c == '#') return false;
            if (c == '<') inside = any = true;
            else if (c == '>') inside = false;
            if (!inside && IsSpace(c)) continue;  // a modifier ("Shift", "!", "~", "None") counts, spaces not
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        return false;
    }

    // The result string of a production (its escapes read as libX11 reads them); false when it has none or
    // one this does not read.
    static bool ResultString(std::string_view line, size_t at, std::string* out) {
        while (at < line.size() && IsSpace(line[at])) ++at;
        if (at >= line.size() || line[at] != '"') return false;
        for (size_t i = at + 1; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '"') return true;
            if (c != '\\') {
                *out += c;
                if (out->size() > 4) return false;  // longer than any one character
                continue;
            }
            if (++i >= line.size()) return false;
            const char e = line[i];
            if (e == '\\' || e == '"') {
                *out += e;
            } else if (e == 'x' || e == 'X') {
                int value = 0, digits = 0;
                while (digits < 2 && i + 1 < line.size() && std::isxdigit(static_cast<unsigned char>(line[i + 1]))) {
                    const char h = line[++i];
                    value = value * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (h | 0x20) - 'a' + 10);
                    ++digits;
                }
                if (digits == 0) return false;
                *out += static_cast<char>(value);
            } else if (e >= '0' && e <= '7') {
                int value = e - '0', digits = 1;
                while (digits < 3 && i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '7') {
                    value = value * 8 + (line[++i] - '0');
                    ++digits;
                }
                *out += static_cast<char>(value & 0xFF);
            } else {
                return false;
            }
        }
        return false;  // no closing quote
    }

    // An include line's file, its %-names replaced; false when the line is no include.
    bool IncludeName(std::string_view line, std::string* file) const {
        if (line.substr(0, 7) != "include" || (line.size() > 7 && !IsSpace(line[7]) && line[7] != '"'))
            return false;
        const size_t open = line.find('"', 7);
        const size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
        if (close == std::string_view::npos) return true;  // and no file
        for (size_t i = open + 1; i < close; ++i) {
            if (line[i] != '%' || i + 1 >= close) {
                *file += line[i];
                continue;
            }
            const char k = line[++i];
            if (k == 'L') *file += defaultTable;
            else if (k == 'S') *file += system.localeDir;
            else if (k == 'H') *file += system.home;
            else if (k == '%') *file += '%';
            else *file += std::string("%") + k;
        }
        return true;
    }

    bool Read(const std::string& path, int depth) {
        if (depth > kMaxIncludeDepth) {
            why = "compose table includes nested deeper than " + std::to_string(kMaxIncludeDepth);
            return false;
        }
        std::string text;
        if (!system.read || !system.read(path, &text)) {
            why = "cannot read the compose table " + path;
            return false;
        }
        texts.push_back(std::move(text));
        const std::string_view all = texts.back();  // stays where it is: a deque never moves what it holds
        std::string result;
        size_t at = 0;
        while (at < all.size()) {
            size_t end = all.find('\n', at);
            if (end == std::string_view::npos) end = all.size();
            size_t first = at;
            while (first < end && IsSpace(all[first])) ++first;
            const std::string_view line = all.substr(first, end - first);
            at = end + 1;
            if (line.empty() || line[0] == '#') continue;
            std::string file;
            if (IncludeName(line, &file)) {
                if (file.empty()) {
                    why = "an include line of " + path + " names no file";
                    return false;
                }
                if (!Read(file, depth + 1)) return false;
                continue;
            }
            uint64_t events = 0;
            size_t rhs = 0;
            if (!SplitProduction(line, &events, &rhs)) continue;
            result.clear();
            const bool kept = ResultString(line, rhs, &result) && OneCp437Character(result);
            auto found = where.find(events);
            if (found != where.end()) {
                lines[found->second] = std::string_view();  // redefined: the last definition holds
                found->second = static_cast<uint32_t>(lines.size());
            } else {
                where.emplace(events, static_cast<uint32_t>(lines.size()));
            }
            lines.push_back(kept ? line : std::string_view());
        }
        return true;
    }
};

}  // namespace

bool KitCutComposeTable(const KitComposeSystem& system, std::string* table, int* sequences, std::string* why) {
    table->clear();
    *sequences = 0;
    std::string text;
    const std::string& dir = system.localeDir;
    // The locale's X name: its alias when locale.alias has one.
    std::string name = system.localeName.empty() ? "C" : system.localeName;
    if (system.read && system.read(dir + "/locale.alias", &text)) {
        const std::string alias = LookUp(text, name, true);
        if (!alias.empty()) name = alias;
    }
    if (Codeset(name) != "UTF-8") {
        *why = "the locale " + name + " is not UTF-8";
        return false;
    }
    std::string relative;
    text.clear();
    if (system.read && system.read(dir + "/compose.dir", &text)) relative = LookUp(text, name, false);
    if (relative.empty()) {
        *why = "no compose table for the locale " + name;
        return false;
    }
    Reader reader{system, dir + "/" + relative, {}, {}, {}, {}};
    reader.lines.reserve(8192);
    reader.where.reserve(8192);
    if (!reader.Read(reader.defaultTable, 0)) {
        *why = reader.why;
        return false;
    }
    *sequences = static_cast<int>(reader.where.size());
    *table = "# " + reader.defaultTable + ", cut to the sequences that type a character of code page 437\n";
    for (const std::string_view line : reader.lines)
        if (!line.empty()) {
            table->append(line.data(), line.size());
            *table += '\n';
        }
    return true;
}

namespace {
constexpr char kKeptHeader[] = "# KAVRO compose table, cut: 1\n";
constexpr char kKeptEnd[] = "# sources end\n";
}  // namespace

std::string KitComposeKeptText(const std::vector<KitComposeSource>& sources, const std::string& table) {
    std::string text = kKeptHeader;
    for (const KitComposeSource& s : sources)
        text += "# source " + std::to_string(s.size) + " " + std::to_string(s.modifiedNs) + " " + s.path + "\n";
    return text + kKeptEnd + table;
}

bool KitComposeKeptSources(const std::string& text, std::vector<KitComposeSource>* sources) {
    sources->clear();
    if (text.compare(0, sizeof kKeptHeader - 1, kKeptHeader) != 0) return false;
    size_t at = sizeof kKeptHeader - 1;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) return false;
        const std::string line = text.substr(at, end + 1 - at);
        at = end + 1;
        if (line == kKeptEnd) return true;
        long long size = 0, modified = 0;
        int used = 0;
        if (std::sscanf(line.c_str(), "# source %lld %lld %n", &size, &modified, &used) != 2 || used <= 0 ||
            line.size() <= size_t(used) + 1)
            return false;
        sources->push_back(KitComposeSource{line.substr(size_t(used), line.size() - size_t(used) - 1), size, modified});
    }
    return false;
}

}  // namespace kavro
