#include "pdf/order_table.h"

#include <algorithm>
#include <limits>
#include <set>

#include "pdf/order_numbers.h"
#include "pdf/size_labels.h"
#include "pdf/text_units.h"

namespace varokan::pdf {

namespace {

// A word this close to a header phrase (a share of the line's height) belongs to it:
// "Price USD", "Qty (pcs)". Columns stand much further apart.
constexpr double PHRASE_GAP = 0.7;
// Words of one cell of a goods line stand closer than this share of the line's height.
constexpr double PIECE_GAP = 0.5;

struct Token {
    std::string word;
    size_t owner;  // index of the line's word
};

struct HeaderCell {
    ColumnRole role;
    size_t first, last;  // words of the line
    std::string size;
};

// The word without the punctuation around it ("XL:" → "XL", "(S)" → "S").
std::string trimmed(const std::string& text) {
    const std::u32string p = utf8_points(text);
    size_t a = 0, b = p.size();
    auto edge = [](char32_t c) { return !is_letter(c) && !is_digit(c); };
    while (a < b && edge(p[a])) ++a;
    while (b > a && edge(p[b - 1])) --b;
    return utf8_of(p.substr(a, b - a));
}

// The phrase whose words start at token `pos`, its words standing as close as one heading's:
// "Total" over one column and "Qty" over the next are two headings, not "Total qty".
std::optional<size_t> phrase_at(const Line& line, const std::vector<Token>& tokens, size_t pos, ColumnRole& role) {
    const double gap = PHRASE_GAP * line.box.height();
    auto close = [&](size_t a, size_t b) {
        return a == b || line.words[b].box.x0 - line.words[a].box.x1 < gap;
    };
    for (const HeaderPhrase& ph : header_phrases()) {
        if (pos + ph.words.size() > tokens.size()) continue;
        bool same = true;
        for (size_t k = 0; k < ph.words.size() && same; ++k)
            same = tokens[pos + k].word == ph.words[k] && (k == 0 || close(tokens[pos + k - 1].owner, tokens[pos + k].owner));
        if (same) {
            role = ph.role;
            return ph.words.size();
        }
    }
    return std::nullopt;
}

// Known phrases and size labels, each a cell of its own.
std::vector<HeaderCell> known_cells(const Line& line, std::vector<bool>& covered) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < line.words.size(); ++i)
        for (std::string& w : folded_words(line.words[i].text)) tokens.push_back({std::move(w), i});
    std::vector<HeaderCell> cells;
    for (size_t pos = 0; pos < tokens.size();) {
        const size_t owner = tokens[pos].owner;
        const std::string bare = trimmed(line.words[owner].text);
        if (!covered[owner] && is_size_label(bare)) {
            cells.push_back({ColumnRole::Size, owner, owner, size_key(bare)});
            covered[owner] = true;
            while (pos < tokens.size() && tokens[pos].owner == owner) ++pos;
            continue;
        }
        ColumnRole role;
        if (auto n = phrase_at(line, tokens, pos, role)) {
            const size_t last = tokens[pos + *n - 1].owner;
            cells.push_back({role, owner, last, {}});
            for (size_t w = owner; w <= last; ++w) covered[w] = true;
            pos += *n;
            while (pos < tokens.size() && tokens[pos].owner == last) ++pos;
            continue;
        }
        ++pos;
    }
    return cells;
}

// Words no phrase took join the cell just before them when they stand as close as words of
// one phrase; the others form columns of unknown content.
void add_unknown_words(const Line& line, const std::vector<bool>& covered, std::vector<HeaderCell>& cells) {
    const double h = line.box.height();
    for (size_t i = 0; i < line.words.size(); ++i) {
        if (covered[i]) continue;
        HeaderCell* before = nullptr;
        for (HeaderCell& c : cells)
            if (c.last + 1 == i) before = &c;
        const bool close = before && line.words[i].box.x0 - line.words[before->last].box.x1 < PHRASE_GAP * h;
        if (close && before->role != ColumnRole::Size) {
            before->last = i;
        } else {
            cells.push_back({ColumnRole::Other, i, i, {}});
        }
    }
}

// Sizes printed on the line under a "Size" heading.
std::vector<Column> size_row(const Line& line, const Line* next) {
    std::vector<Column> out;
    if (!next || next->words.size() < 2 || next->box.y0 - line.box.y1 > 2 * line.box.height()) return out;
    for (const Word& w : next->words) {
        const std::string bare = trimmed(w.text);
        if (!is_size_label(bare)) return {};
        out.push_back({ColumnRole::Size, size_key(bare), w.text, w.box.x0, w.box.x1, 0, 0});
    }
    return out;
}

bool acceptable(const std::vector<Column>& cols, size_t known_words, size_t all_words) {
    std::set<ColumnRole> roles;
    size_t sizes = 0;
    for (const Column& c : cols) {
        if (c.role != ColumnRole::Other) roles.insert(c.role);
        if (c.role == ColumnRole::Size) ++sizes;
    }
    const bool names_goods = roles.count(ColumnRole::Model) || roles.count(ColumnRole::Description);
    const bool counts = roles.count(ColumnRole::Quantity) || sizes >= 2;
    const bool enough = roles.size() >= 3 || (roles.size() >= 2 && sizes >= 2);
    return names_goods && counts && enough && known_words * 2 >= all_words;
}

void set_ranges(std::vector<Column>& cols) {
    std::sort(cols.begin(), cols.end(), [](const Column& a, const Column& b) { return a.x0 < b.x0; });
    const double inf = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < cols.size(); ++i) {
        cols[i].left = i == 0 ? -inf : (cols[i - 1].x1 + cols[i].x0) / 2;
        cols[i].right = i + 1 == cols.size() ? inf : (cols[i].x1 + cols[i + 1].x0) / 2;
    }
}

void append_text(std::string& to, const std::string& text) {
    if (!to.empty()) to += ' ';
    to += text;
}

// A run of a line's words that stand as close as the words of one phrase, and the column
// it falls in.
struct Piece {
    std::string text;
    double x0, x1;
    bool number;
    size_t column;
};

size_t column_at(const TableHeader& header, double x) {
    for (size_t c = 0; c < header.columns.size(); ++c)
        if (x >= header.columns[c].left && x < header.columns[c].right) return c;
    return header.columns.size() - 1;
}

// The column holding most of [x0, x1]. Headings are often centred over their cells while
// the cells' text starts at the left, so a description may begin left of the middle between
// two headings; most of the phrase still lies under its own.
size_t column_over(const TableHeader& header, double x0, double x1) {
    size_t best = column_at(header, (x0 + x1) / 2);
    double most = 0;
    for (size_t c = 0; c < header.columns.size(); ++c) {
        const double o = std::min(x1, header.columns[c].right) - std::max(x0, header.columns[c].left);
        if (o > most) {
            most = o;
            best = c;
        }
    }
    return best;
}

// Words join a phrase across a column's edge only when neither is a number: a colour
// printed close to the first size column keeps its quantity out of the colour.
std::vector<Piece> line_pieces(const TableHeader& header, const Line& line) {
    std::vector<Piece> pieces;
    const double gap = PIECE_GAP * line.box.height();
    for (const Word& w : line.words) {
        const bool number = cell_number(w.text).has_value();
        const size_t col = column_at(header, (w.box.x0 + w.box.x1) / 2);
        if (!pieces.empty()) {
            Piece& p = pieces.back();
            const bool across = p.column != col && (number || p.number);
            if (w.box.x0 - p.x1 < gap && !across) {
                p.text += ' ' + w.text;
                p.x1 = w.box.x1;
                p.number = p.number && number;
                continue;
            }
        }
        pieces.push_back({w.text, w.box.x0, w.box.x1, number, col});
    }
    for (Piece& p : pieces) p.column = column_over(header, p.x0, p.x1);
    return pieces;
}

// The column a heading names, read from all its words: "Unit Price" is a price even where
// "Unit" alone is no column of ours.
ColumnRole heading_role(const std::string& heading, ColumnRole before) {
    const std::vector<std::string> tokens = folded_words(heading);
    for (const HeaderPhrase& ph : header_phrases())
        if (tokens.size() >= ph.words.size() && std::equal(ph.words.begin(), ph.words.end(), tokens.begin()))
            return ph.role;
    return before;
}

// Headings printed on two lines: the line right under the header, without a digit, whose
// words continue the headings above them and name at least one known column. Their words
// join the heading they stand under, which is then read again.
bool stacked_headings(TableHeader& header, const Line& line, const Line* next) {
    if (!next || next->box.y0 - line.box.y1 > line.box.height()) return false;
    bool names_column = false;
    for (const Word& w : next->words) {
        if (std::any_of(w.text.begin(), w.text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
        for (const HeaderPhrase& ph : header_phrases())
            if (ph.words.size() == 1 && folded_words(w.text) == ph.words) names_column = true;
    }
    if (!names_column) return false;
    for (const Word& w : next->words) {
        const double mid = (w.box.x0 + w.box.x1) / 2;
        for (Column& c : header.columns) {
            if (mid < c.left || mid >= c.right || c.role == ColumnRole::Size) continue;
            append_text(c.heading, w.text);
            c.role = heading_role(c.heading, c.role);
        }
    }
    return true;
}

}  // namespace

bool TableHeader::has(ColumnRole role) const {
    return std::any_of(columns.begin(), columns.end(), [&](const Column& c) { return c.role == role; });
}

std::optional<TableHeader> read_header(const Line& line, const Line* next) {
    if (line.words.size() < 2) return std::nullopt;
    std::vector<bool> covered(line.words.size(), false);
    std::vector<HeaderCell> cells = known_cells(line, covered);
    const auto known_words = static_cast<size_t>(std::count(covered.begin(), covered.end(), true));
    add_unknown_words(line, covered, cells);
    TableHeader header;
    for (const HeaderCell& c : cells) {
        std::string heading;
        for (size_t w = c.first; w <= c.last; ++w) append_text(heading, line.words[w].text);
        header.columns.push_back(
            {c.role, c.size, heading, line.words[c.first].box.x0, line.words[c.last].box.x1, 0, 0});
    }
    if (header.has(ColumnRole::SizeGroup)) {
        std::vector<Column> sizes = size_row(line, next);
        if (!sizes.empty()) {
            std::erase_if(header.columns, [](const Column& c) { return c.role == ColumnRole::SizeGroup; });
            header.columns.insert(header.columns.end(), sizes.begin(), sizes.end());
            header.lines = 2;
        }
    }
    set_ranges(header.columns);
    if (header.lines == 1 && stacked_headings(header, line, next)) header.lines = 2;
    if (!acceptable(header.columns, known_words, line.words.size())) return std::nullopt;
    return header;
}

TableLine read_table_line(const TableHeader& header, const Line& line, size_t page) {
    TableLine out;
    out.page = page;
    out.box = line.box;
    std::vector<std::string> cells(header.columns.size());
    for (const Piece& p : line_pieces(header, line)) append_text(cells[p.column], p.text);
    for (const Word& w : line.words)
        for (std::string& f : folded_words(w.text)) out.words.push_back(std::move(f));
    std::string one_size;
    for (size_t c = 0; c < cells.size(); ++c) {
        const Column& col = header.columns[c];
        const std::string& text = cells[c];
        if (text.empty()) continue;
        const std::optional<double> n = cell_number(text);
        switch (col.role) {
            case ColumnRole::Model: if (out.model.empty()) out.model = text; break;
            case ColumnRole::Description: append_text(out.description, text); break;
            case ColumnRole::Color: append_text(out.color, text); break;
            case ColumnRole::SizeGroup: one_size = trimmed(text); break;
            case ColumnRole::Size:
                if (n && *n > 0) out.sizes[col.size] += *n;
                break;
            case ColumnRole::Quantity: if (n) out.qty = n; break;
            case ColumnRole::Price: if (n) out.price = n; break;
            case ColumnRole::Amount: if (n) out.amount = n; break;
            case ColumnRole::Other: break;
        }
        const bool numeric = col.role == ColumnRole::Size || col.role == ColumnRole::Quantity ||
                             col.role == ColumnRole::Price || col.role == ColumnRole::Amount;
        if (numeric && n) out.has_number = true;
    }
    // A single "Size" column names the one size the line's whole quantity is of.
    if (out.sizes.empty() && out.qty && *out.qty > 0 && is_size_label(one_size)) out.sizes[size_key(one_size)] = *out.qty;
    return out;
}

}  // namespace varokan::pdf
