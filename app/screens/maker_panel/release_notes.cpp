/*
 * Finds the stored notes that belong to the running version and cuts them into clean lines for
 * display. Two stored records are tried in turn; the first whose version matches and whose text
 * leaves at least one line wins. The text is walked by code point, because some line breaks and
 * bullets take several bytes in UTF-8.
 */
#include "app/screens/maker_panel/release_notes.h"

#include "store/json_text.h"
#include "store/text_fold.h"
#include "store/version_order.h"

namespace varokan::app {

namespace {

// The code point at `i` of valid UTF-8 and its length; a stray byte counts as itself.
std::pair<uint32_t, int> code_at(const std::string& s, std::size_t i) {
    // The first byte gives the length, and its marker bits are masked off before six bits are
    // added from each following byte. E2 80 A2 has length 3: 2, then 0x80, then 0x2022, the
    // bullet. A sequence cut off by the end of the text counts as a single byte, so nothing is
    // read past it.
    const auto b = static_cast<unsigned char>(s[i]);
    const int n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (n == 1 || i + n > s.size()) return {b, 1};
    uint32_t cp = b & (0xFF >> (n + 1));
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return {cp, n};
}

bool line_break(uint32_t cp) {
    return cp == '\n' || cp == '\r' || cp == 0x0B || cp == 0x0C || (cp >= 0x1C && cp <= 0x1E) ||
           cp == 0x85 || cp == 0x2028 || cp == 0x2029;
}

bool bullet(uint32_t cp) { return cp == 0x2022 || cp == '*' || cp == '-' || cp == 0x2013 || cp == 0xB7; }

// Removes a whole run of leading bullets but stops at a space, so "-- Text" becomes " Text" and
// the caller trims again.
std::string strip_bullets(const std::string& line) {
    std::size_t i = 0;
    while (i < line.size()) {
        const auto [cp, n] = code_at(line, i);
        if (!bullet(cp)) break;
        i += static_cast<std::size_t>(n);
    }
    return line.substr(i);
}

// A missing key, null and false all read as empty; other values that are not strings come back as
// their JSON text, so the number 7 gives "7".
std::string value_text(const Record& r, const char* key) {
    if (!r.is_object() || !r.contains(key)) return "";
    const Record& v = r[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null() || (v.is_boolean() && !v.get<bool>())) return "";
    return v.dump();
}

}  // namespace

Texts note_lines(const std::string& text) {
    Texts lines;
    std::string line;
    const auto take = [&] {
        const std::string t = trim(line);
        line.clear();
        if (t.empty()) return;
        const std::string entry = trim(strip_bullets(t));
        const std::string lower = pylower(entry);
        // Drops a heading line, recognised after its bullets are gone and in lower case: "Varokan
        // 2.1 yenilik" goes, while a line that merely mentions the name further on stays.
        if (lower.rfind("varokan", 0) == 0 && lower.find("yenilik") != std::string::npos) return;
        lines.push_back(entry);
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto [cp, n] = code_at(text, i);
        if (line_break(cp)) {
            take();
            // CR LF is one break.
            if (cp == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line.append(text, i, static_cast<std::size_t>(n));
        }
        i += static_cast<std::size_t>(n);
    }
    // The last line may have no break after it, so it is taken here.
    take();
    return lines;
}

Record current_notes(const std::string& running,
                     const std::function<Record(const std::string& key, const Record& fallback)>& get_meta) {
    const std::pair<const char*, const char*> sources[] = {{"update_release", "notes"},
                                                           {"update_info", "message"}};
    for (const auto& [key, field] : sources) {
        Record rec;
        try {
            const Record stored = get_meta(key, "");
            rec = json_or(stored.is_string() ? stored.get<std::string>() : std::string(), Record::object());
        } catch (const std::exception&) {
            // A record that cannot be read does not end the search; the next source is still
            // tried.
            continue;
        }
        const std::string version = value_text(rec, "version");
        // Versions are compared by their ver_tuple values, not as text, and the result carries the
        // running version's own spelling.
        if (version.empty() || ver_tuple(version) != ver_tuple(running)) continue;
        const Texts lines = note_lines(value_text(rec, field));
        if (lines.empty()) continue;
        return Record{{"version", running}, {"date", value_text(rec, "date")}, {"lines", lines}};
    }
    return nullptr;
}

}  // namespace varokan::app
