// Text tables: the code page, the delimiter and the cells; and the choice of a workbook's
// sheet.
#include "store/table_file.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

#include "store/errors.h"
#include "store/file_bytes.h"
#include "store/text_fold.h"
#include "store/zip_archive.h"

namespace varokan {
namespace {

const char* const UNKNOWN_CODE_PAGE =
    "Faylın kodlaşdırması tanınmadı (UTF-8, Windows-1251 və ya Windows-1254 olmalıdır)";
const char* const NO_DELIMITER =
    "Faylda sütun ayırıcısı tapılmadı (\";\", \",\" və ya TAB olmalıdır)";
constexpr size_t SNIFF_CHARS = 4000;
const std::string BOM = "\xEF\xBB\xBF";
constexpr std::array<char, 3> DELIMITERS = {';', ',', '\t'};

// `bytes` turned from `code_page` into UTF-8; nothing when a byte has no meaning there.
std::optional<std::string> convert(const std::string& bytes, const char* code_page) {
    iconv_t cd = ::iconv_open("UTF-8", code_page);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(bytes.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t in_left = bytes.size();
    char* to = out.data();
    size_t to_left = out.size();
    const size_t r = ::iconv(cd, &in, &in_left, &to, &to_left);
    ::iconv_close(cd);
    if (r == static_cast<size_t>(-1) || in_left != 0) return std::nullopt;
    out.resize(out.size() - to_left);
    return out;
}

enum class Script { None, Ascii, Latin, Cyrillic };

// The script of one code point: ASCII letters, other Latin letters, Cyrillic, or none.
Script script_of(char32_t cp) {
    if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z')) return Script::Ascii;
    if (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7) return Script::Latin;
    if (cp >= 0x400 && cp <= 0x4FF) return Script::Cyrillic;
    return Script::None;
}

// The code points of a UTF-8 text (it is well formed: iconv wrote it).
template <typename Fn>
void each_code_point(const std::string& s, Fn fn) {
    for (size_t i = 0; i < s.size();) fn(next_code_point(s, i));
}

// Words no language writes: letters of Latin and Cyrillic mixed in one word, or a Latin
// word of two letters or more without one plain letter a-z (Russian read as Turkish gives
// "Ìîëîêî"; Turkish read as Russian gives "Sьt").
size_t odd_words(const std::string& text) {
    size_t odd = 0, letters = 0;
    bool ascii = false, latin = false, cyrillic = false;
    const auto end_word = [&] {
        if ((cyrillic && (ascii || latin)) || (latin && !ascii && letters >= 2)) ++odd;
        letters = 0;
        ascii = latin = cyrillic = false;
    };
    each_code_point(text, [&](char32_t cp) {
        switch (script_of(cp)) {
            case Script::None: end_word(); return;
            case Script::Ascii: ascii = true; break;
            case Script::Latin: latin = true; break;
            case Script::Cyrillic: cyrillic = true; break;
        }
        ++letters;
    });
    end_word();
    return odd;
}

// Counts `delim` on each line of `sample` outside quotes; lines without text are left out.
std::vector<size_t> counts_per_line(const std::string& sample, char delim) {
    std::vector<size_t> counts;
    size_t n = 0;
    bool quoted = false, text = false;
    for (char ch : sample) {
        if (ch == '"') quoted = !quoted;
        if (!quoted && (ch == '\n' || ch == '\r')) {
            if (text) counts.push_back(n);
            n = 0;
            text = false;
            continue;
        }
        text = true;
        if (!quoted && ch == delim) ++n;
    }
    if (text) counts.push_back(n);
    return counts;
}

struct DelimiterScore {
    size_t lines = 0;  // lines that split into the most common number of cells
    size_t cells = 0;  // that number of delimiters
    bool operator>(const DelimiterScore& o) const {
        return lines != o.lines ? lines > o.lines : cells > o.cells;
    }
};

DelimiterScore score(const std::vector<size_t>& counts) {
    std::vector<std::pair<size_t, size_t>> seen;  // count, lines
    for (size_t c : counts) {
        if (c == 0) continue;
        auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& p) { return p.first == c; });
        if (it == seen.end()) seen.push_back({c, 1});
        else ++it->second;
    }
    DelimiterScore best;
    for (const auto& [c, lines] : seen)
        if (DelimiterScore{lines, c} > best) best = {lines, c};
    return best;
}

// The first SNIFF_CHARS characters of `text`, without a last line that the cut shortened.
std::string sniff_sample(const std::string& text) {
    const std::string cut = cut_chars(text, SNIFF_CHARS);
    if (cut.size() == text.size()) return cut;
    const size_t last_break = cut.find_last_of("\r\n");
    return last_break == std::string::npos ? cut : cut.substr(0, last_break);
}

char find_delimiter(const std::string& text) {
    const std::string sample = sniff_sample(text);
    std::optional<char> best;
    DelimiterScore best_score;
    for (char d : DELIMITERS) {
        const DelimiterScore s = score(counts_per_line(sample, d));
        if (s.lines > 0 && s > best_score) {
            best = d;
            best_score = s;
        }
    }
    if (!best) throw ValidationError(NO_DELIMITER);
    return *best;
}

CellValue text_cell(std::string text) {
    if (text.empty()) return {};
    return CellValue{CellValue::Kind::Text, std::move(text)};
}

// Splits the text into rows of cells, quotes as the usual CSV writers put them.
class CsvSplitter {
  public:
    CsvSplitter(const std::string& text, char delim) : s_(text), delim_(delim) {}

    std::vector<SheetRow> rows() {
        std::vector<SheetRow> out;
        while (at_ < s_.size()) out.push_back(row());
        return out;
    }

  private:
    SheetRow row() {
        SheetRow r;
        if (end_line()) return r;
        for (;;) {
            r.push_back(text_cell(cell()));
            if (at_ < s_.size() && s_[at_] == delim_) {
                ++at_;
                continue;
            }
            end_line();
            return r;
        }
    }

    // Steps over a line break at the reading place; true when there was one.
    bool end_line() {
        if (at_ >= s_.size()) return false;
        if (s_[at_] == '\r') {
            ++at_;
            if (at_ < s_.size() && s_[at_] == '\n') ++at_;
            return true;
        }
        if (s_[at_] == '\n') {
            ++at_;
            return true;
        }
        return false;
    }

    std::string cell() {
        std::string out;
        if (at_ < s_.size() && s_[at_] == '"') {
            ++at_;
            while (at_ < s_.size()) {
                const char ch = s_[at_++];
                if (ch != '"') {
                    out += ch;
                } else if (at_ < s_.size() && s_[at_] == '"') {
                    out += '"';
                    ++at_;
                } else {
                    break;
                }
            }
        }
        // Unquoted text, or what follows a closing quote before the next delimiter.
        while (at_ < s_.size() && s_[at_] != delim_ && s_[at_] != '\n' && s_[at_] != '\r')
            out += s_[at_++];
        return out;
    }

    const std::string& s_;
    const char delim_;
    size_t at_ = 0;
};

bool has_value(const SheetRow& row) {
    for (const CellValue& c : row)
        if (!c.empty() && !(c.kind == CellValue::Kind::Text && c.text.empty())) return true;
    return false;
}

bool is_text_table(const std::string& path) {
    const std::string lower = pylower(path);
    return lower.ends_with(".csv") || lower.ends_with(".txt");
}

}  // namespace

std::string table_text_utf8(const std::string& bytes) {
    if (std::optional<std::string> utf8 = convert(bytes, "UTF-8"))
        return utf8->starts_with(BOM) ? utf8->substr(BOM.size()) : *utf8;
    const std::optional<std::string> cyrillic = convert(bytes, "CP1251");
    const std::optional<std::string> turkish = convert(bytes, "CP1254");
    if (cyrillic && turkish) return odd_words(*turkish) < odd_words(*cyrillic) ? *turkish : *cyrillic;
    if (cyrillic || turkish) return cyrillic ? *cyrillic : *turkish;
    throw ValidationError(UNKNOWN_CODE_PAGE);
}

std::vector<SheetRow> split_table_text(const std::string& text) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    return CsvSplitter(text, find_delimiter(text)).rows();
}

std::vector<SheetRow> fullest_sheet(std::vector<Sheet> sheets) {
    Sheet* best = nullptr;
    size_t best_rows = 0;
    for (Sheet& s : sheets) {
        const size_t n = static_cast<size_t>(std::count_if(s.rows.begin(), s.rows.end(), has_value));
        if (!best || n > best_rows) {
            best = &s;
            best_rows = n;
        }
    }
    return best ? std::move(best->rows) : std::vector<SheetRow>{};
}

std::vector<SheetRow> read_table_file(const std::string& path) {
    if (!is_text_table(path)) return fullest_sheet(_read_sheets(path));
    std::string bytes;
    try {
        bytes = read_file_bytes(path);
    } catch (const std::exception&) {
        throw ValidationError("Fayl oxunmadı: " + file_label(path));
    }
    return split_table_text(table_text_utf8(bytes));
}

}  // namespace varokan
