// Column layout rules, column fitting and type-ahead matching of the list tables.
#include "app/list_tables/table_kit.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "store/json_text.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace fs = std::filesystem;

// ---- column layout store ----

Texts column_ids(const ColumnDefs& columns) {
    Texts ids;
    ids.reserve(columns.size());
    for (const auto& c : columns) ids.push_back(c.id);
    return ids;
}

// The ids are part of the key, so a table whose columns are added, removed or redefined in another
// order starts with a fresh layout. Mode "market" with columns "n" and "name" gives
// "market:n,name".
std::string column_key(const std::string& mode, const ColumnDefs& columns) {
    std::string key = mode + ":";
    for (size_t i = 0; i < columns.size(); ++i) key += (i ? "," : "") + columns[i].id;
    return key;
}

std::string order_key(const std::string& table_key) { return table_key + "|order"; }

// Reads a stored entry that may hold anything and keeps only what the table can use; a column
// missing from the result falls back to its defined width.
std::map<std::string, int> usable_widths(const Record& entry, const ColumnDefs& columns) {
    std::map<std::string, int> out;
    if (!entry.is_object()) return out;
    const Texts ids = column_ids(columns);
    const std::set<std::string> known(ids.begin(), ids.end());
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const Record& v = it.value();
        if (!known.count(it.key()) || !v.is_number()) continue;
        const double w = v.get<double>();
        // The range is tested before the cut, so 19.9 is refused while 20.9 is kept as 20. It also
        // keeps the cast to int within bounds.
        if (w < 20 || w > 2000) continue;
        out[it.key()] = static_cast<int>(std::trunc(w));
    }
    return out;
}

Texts order_from_entry(const Record& entry, const ColumnDefs& columns) {
    const Texts ids = column_ids(columns);
    if (!entry.is_array()) return ids;
    const std::set<std::string> known(ids.begin(), ids.end());
    Texts order;
    std::set<std::string> seen;
    for (const auto& item : entry) {
        if (!item.is_string()) continue;
        const std::string id = item.get<std::string>();
        // A repeated id would show one column twice: the first place counts.
        if (known.count(id) && seen.insert(id).second) order.push_back(id);
    }
    // Walking the definition from the left lets each insertion count on the earlier ids being
    // placed. With columns a, b, c, d and a stored order of d, b, a goes in at 0 (a, d, b) and c
    // at 2, giving a, d, c, b.
    for (size_t i = 0; i < ids.size(); ++i) {
        if (seen.count(ids[i])) continue;
        order.insert(order.begin() + static_cast<long>(std::min(i, order.size())), ids[i]);
        seen.insert(ids[i]);
    }
    return order;
}

// With order c, a, b and show a, c, x the result is c, a, x: b is not shown, and x, unknown to the
// order, goes last.
Texts display_columns(const Texts& order, const Texts& show) {
    if (order.empty()) return show;
    const std::set<std::string> wanted(show.begin(), show.end());
    const std::set<std::string> placed(order.begin(), order.end());
    Texts out;
    for (const auto& id : order)
        if (wanted.count(id)) out.push_back(id);
    for (const auto& id : show)
        if (!placed.count(id)) out.push_back(id);
    return out;
}

int remembered_width(int screen_px, double scale) {
    // Written as a negation so that NaN, as well as zero and negative scales, falls back to 1.
    if (!(scale > 0)) scale = 1.0;
    // At scale 1.25 a column dragged to 150 pixels is remembered as 120; at scale 2, 125 pixels
    // give 62.5 and so 62.
    return static_cast<int>(std::nearbyint(screen_px / scale));  // ties to even
}

// The source is taken out first and the target looked up in what remains. In a, b, c, d, moving a
// onto c gives b, c, a, d and moving d onto b gives a, d, b, c, so the column lands where the
// target stood.
std::optional<Texts> moved_order(const Texts& order, const Texts& shown, const std::string& src,
                                 const std::string& tgt) {
    // Positions are looked up in the displayed columns, so a hidden or unknown id on either side
    // means no move. Hidden columns keep their relative order in the result.
    auto at = [&](const std::string& id) { return std::find(shown.begin(), shown.end(), id); };
    if (src == tgt || at(src) == shown.end() || at(tgt) == shown.end()) return std::nullopt;
    Texts out;
    for (const auto& id : order)
        if (id != src) out.push_back(id);
    size_t i = static_cast<size_t>(std::find(out.begin(), out.end(), tgt) - out.begin());
    if (at(src) < at(tgt)) i = std::min(i + 1, out.size());
    out.insert(out.begin() + static_cast<long>(i), src);
    return out;
}

std::string cell_anchor(const ColumnDef& column) {
    if (column.anchor == "w" && (column.stretch || column.id == "n" || column.id == "#"))
        return "w";
    return "center";
}

// Callers get an object in every case and can look up keys without testing the type first; a
// damaged file costs only the remembered layouts.
Record read_layout_file(const std::string& path) {
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return Record::object();
        std::stringstream text;
        text << in.rdbuf();
        if (in.bad()) return Record::object();
        const std::string s = text.str();
        // The file is written without a byte-order mark; one in front means it was not
        // written by us, and it is not read (the JSON reader would skip it silently).
        if (s.rfind("\xEF\xBB\xBF", 0) == 0) return Record::object();
        Record parsed = json_or(s, Record::object());  // refuses bytes that are not UTF-8
        return parsed.is_object() ? parsed : Record::object();
    } catch (...) {
        return Record::object();
    }
}

bool write_layout_file(const std::string& path, const Record& map) {
    const fs::path target(path);
    const fs::path temp = target.string() + ".tmp";
    std::error_code ec;
    try {
        const std::string text = json_line(map);
        {
            // The stream's scope ends before the rename, so the file is closed by the time it
            // takes the target's name.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            if (!out) return false;
            out << text;
            // Buffered bytes may fail only when they are flushed, for example on a full disk.
            // Checking afterwards keeps a truncated file from replacing the good one.
            out.flush();
            if (!out) {
                out.close();
                fs::remove(temp, ec);
                return false;
            }
        }
        fs::rename(temp, target, ec);
        if (ec) {
            fs::remove(temp, ec);
            return false;
        }
        return true;
    } catch (...) {
        fs::remove(temp, ec);
        return false;
    }
}

// ---- fitting ----

std::optional<std::vector<ColumnFit>> fit_columns(const ColumnDefs& columns, int table_width,
                                                  double s) {
    if (!(s > 0)) s = 1.0;
    const int W = table_width - 4;
    if (W < 200) return std::nullopt;
    std::vector<const ColumnDef*> flex, fixed;
    for (const auto& c : columns) (c.stretch ? flex : fixed).push_back(&c);
    double F = 0;
    for (const auto* c : fixed) F += c->width;
    F *= s;
    // Counting at least one stretching column avoids a division by zero below.
    const double nflex = static_cast<double>(std::max<size_t>(1, flex.size()));
    const double M = 150 * s * nflex;
    // Without fixed columns there is nothing to shrink: k only scales fixed widths.
    const double k = (F + M <= W || F <= 0) ? 1.0 : std::max(0.62, (W - M) / F);

    std::vector<ColumnFit> out;
    int used = 0;
    const int min36 = static_cast<int>(36 * s);
    for (const auto* c : fixed) {
        const int w = static_cast<int>(c->width * s * k);
        used += w;
        // The minimum is lowered along with a column narrower than 36 × s, so it never exceeds the
        // width given here. Fixed columns come first in the plan, not in definition order, so
        // entries are matched by id.
        out.push_back({c->id, w, std::min(w, min36)});
    }
    // In a very narrow table the lower limits win and the columns together may be wider than the
    // table.
    const int fw = std::max(static_cast<int>(110 * s), static_cast<int>((W - used) / nflex));
    for (const auto* c : flex) out.push_back({c->id, fw, std::nullopt});
    return out;
}

// ---- type-ahead ----

bool bare_number(const std::string& text) {
    // Separators go before the blanks are trimmed, so "1.250,00" and " 12 " are numbers. "12 kg",
    // "-5" and "12 000" are not, and a text of separators alone is left empty and refused.
    std::string t;
    for (char ch : text)
        if (ch != '.' && ch != ',') t += ch;
    const auto first = t.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return false;
    const auto last = t.find_last_not_of(" \t\r\n\f\v");
    t = t.substr(first, last - first + 1);
    return std::all_of(t.begin(), t.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

bool row_matches(const Texts& values, const std::string& word) {
    // Rows with fewer than four values are searched as far as they go.
    const size_t n = std::min<size_t>(4, values.size());
    for (size_t i = 0; i < n; ++i)
        if (!bare_number(values[i]) && nmatch(word, values[i])) return true;
    return false;
}

// Bytes from 0x80 up pass the first loop, so UTF-8 letters such as "ə" count as printable. One
// control character anywhere refuses the whole text, and so does an empty text.
bool printable_text(const std::string& ch) {
    if (ch.empty()) return false;
    for (unsigned char b : ch)
        if (b < 0x20 || b == 0x7f) return false;
    // C1 controls (U+0080..U+009F) are two bytes: C2 80..C2 9F.
    for (size_t i = 0; i + 1 < ch.size(); ++i)
        if (static_cast<unsigned char>(ch[i]) == 0xC2 &&
            static_cast<unsigned char>(ch[i + 1]) < 0xA0)
            return false;
    return true;
}

}  // namespace varokan::app
