// The scale item list, the direct-upload records and the scale export files.
#include "store/scale_items.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "store/barcode_rules.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/file_bytes.h"
#include "store/money.h"
#include "store/private_folder.h"
#include "store/scale_barcodes.h"
#include "store/text_fold.h"
#include "store/xlsx_writer.h"

namespace varokan {

namespace {

constexpr size_t SCALE_NAME_CHARS = 28;
constexpr size_t RONGTA_NAME_CHARS = 36;
constexpr const char* CRLF = "\r\n";

constexpr std::array<std::pair<std::string_view, std::string_view>, 14> SCALE_LETTERS = {{
    {"ə", "e"}, {"Ə", "E"}, {"ı", "i"}, {"İ", "I"}, {"ö", "o"}, {"Ö", "O"}, {"ü", "u"},
    {"Ü", "U"}, {"ç", "c"}, {"Ç", "C"}, {"ş", "s"}, {"Ş", "S"}, {"ğ", "g"}, {"Ğ", "G"},
}};

// A text of digits as a whole number (up to 18 digits), else the text as it is.
Record number_if_digits(const std::string& text) {
    if (all_digits(text) && text.size() <= 18) return std::stoll(text);
    return text;
}

// The first prefix of the scale format, at least two digits ("2" is "02").
std::string scale_flag() {
    std::string p = current_scale_format().first_prefix();
    if (p.size() < 2) p.insert(0, 2 - p.size(), '0');
    return p;
}

long long qepik_of(const Record& unit_price) { return std::llround(number_of(unit_price) * 100.0); }

// The shortest decimal text that reads back as `v`, with at least one digit after the point.
std::string decimal_text(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string s(buf, r.ptr);
    if (s.find('.') == std::string::npos) s += ".0";
    return s;
}

// A cell of the CSV file: whole numbers plainly, the price as `decimal_text`, texts as they
// stand, quoted only when they hold ";", a quote, CR or LF.
std::string csv_field(const Record& v) {
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number_float()) return decimal_text(v.get<double>());
    const std::string s = text_of(v);
    if (s.find_first_of(";\"\r\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// ASCII only: every code point above 127 becomes one "?".
std::string ascii_or_question(const std::string& text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const char32_t cp = next_code_point(text, at);
        out += cp < 128 ? static_cast<char>(cp) : '?';
    }
    return out;
}

// The Rongta name: no character outside ASCII, no ",", ";" or quote; trimmed; 36 at most.
std::string rongta_name(const std::string& name) {
    std::string out;
    for (size_t at = 0; at < name.size();) {
        const char32_t cp = next_code_point(name, at);
        if (cp < 128 && cp != ',' && cp != ';' && cp != '"') out += static_cast<char>(cp);
    }
    return trim(out).substr(0, RONGTA_NAME_CHARS);
}

std::string rongta_line(const Record& item) {
    std::string tail(RONGTA_TAIL);
    tail.replace(0, 5, "4," + scale_flag() + ",");
    const std::string plu = text_of(item["PLU No"]);
    return ascii_or_question(plu + "," + rongta_name(text_of(item["Name"])) + "," + plu + "," +
                             text_of(item["Item Code"]) + ",07," + std::to_string(qepik_of(item["Unit Price"])) +
                             "," + tail) +
           CRLF;
}

// A scale item of one weighed product with a PLU.
Record scale_item_of(const Record& p) {
    const std::string plu = trim(text_of(member(p, "plu")));
    const std::string name = text_of(member(p, "name"));
    const std::string code = scale_code_of(p);
    Record item = Record::object();
    item["PLU No"] = number_if_digits(plu);
    item["Item Code"] = number_if_digits(code);
    item["Name"] = cut_chars(scale_latin(name), SCALE_NAME_CHARS);
    item["Unit Price"] = money(member(p, "price"));
    item["Unit"] = "Weight";
    item["Department"] = 1;
    item["Barcode"] = make_weight_barcode(code);
    item["Ad (orijinal)"] = name;
    return item;
}

bool ends_with_csv(const std::string& path) {
    const size_t n = path.size();
    if (n < 4) return false;
    std::string end = path.substr(n - 4);
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
    return end == ".csv";
}

}  // namespace

std::string scale_brand_key(const Record& stored) {
    const std::string key = text_of(stored);
    for (const auto& [k, shown] : SCALE_BRANDS)
        if (k == key) return key;
    return "rongta";
}

std::string scale_latin(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        bool replaced = false;
        for (const auto& [from, to] : SCALE_LETTERS)
            if (text.substr(at, from.size()) == from) {
                out += to;
                at += from.size();
                replaced = true;
                break;
            }
        if (!replaced) out += text[at++];
    }
    return out;
}

Records scale_item_list(const Records& products) {
    // Only weighed goods with a PLU become items; ordering them after the filter keeps the
    // same order as ordering the whole list first (the sort is stable).
    std::vector<std::pair<std::string, const Record*>> chosen;
    for (const Record& p : products) {
        if (!truth_of(member(p, "weighed"))) continue;
        std::string plu = text_of(member(p, "plu"));
        if (!trim(plu).empty()) chosen.emplace_back(std::move(plu), &p);
    }
    std::stable_sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Records items;
    items.reserve(chosen.size());
    for (const auto& [plu, p] : chosen) items.push_back(scale_item_of(*p));
    return items;
}

Record scale_plu_of(const Record& item) {
    const Record& plu_no = item["PLU No"];
    long long plu = 0;
    if (plu_no.is_number_integer()) {
        plu = plu_no.get<long long>();
    } else {
        const std::string t = trim(text_of(plu_no));
        if (!all_digits(t) || t.size() > 18) throw ValidationError("PLU tam ədəd deyil: " + text_of(plu_no));
        plu = std::stoll(t);
    }
    return Record{{"plu", plu},
                  {"code", text_of(item["Item Code"])},
                  {"name", item["Name"]},
                  {"flag", scale_flag()},
                  {"price_qepik", qepik_of(item["Unit Price"])}};
}

std::string rongta_text(const Records& items) {
    std::string out;
    for (const Record& item : items) out += rongta_line(item);
    return out;
}

std::string scale_csv_text(const Records& items) {
    std::string out = "\xEF\xBB\xBF";
    const auto row = [&out](const auto& cells) {
        bool first = true;
        for (const auto& cell : cells) {
            if (!first) out += ';';
            out += cell;
            first = false;
        }
        out += CRLF;
    };
    std::vector<std::string> header(SCALE_COLS.begin(), SCALE_COLS.end());
    row(header);
    for (const Record& item : items) {
        std::vector<std::string> cells;
        for (std::string_view col : SCALE_COLS) cells.push_back(csv_field(item[std::string(col)]));
        row(cells);
    }
    return out;
}

void write_scale_xlsx(const std::string& path, const Records& items) {
    static constexpr double WIDTHS[] = {8, 10, 30, 11, 9, 11, 16, 30};
    const PrivateFolder work("vr_scale_");
    const std::string draft = (work.path() / "PLU.xlsx").string();
    {
        XlsxBook book(draft);
        XlsxSheet sheet = book.add_sheet("PLU");
        CellLook bold;
        bold.bold = true;
        CellLook price;
        price.num_format = "0.00";
        for (int c = 1; c <= static_cast<int>(SCALE_COLS.size()); ++c) {
            sheet.set_column_width(c, WIDTHS[c - 1]);
            sheet.write(1, c, std::string(SCALE_COLS[c - 1]), bold);
        }
        int r = 2;
        for (const Record& item : items) {
            for (int c = 1; c <= static_cast<int>(SCALE_COLS.size()); ++c)
                sheet.write(r, c, item[std::string(SCALE_COLS[c - 1])], c == 4 ? price : CellLook{});
            ++r;
        }
        book.close();
    }
    write_file_atomic(path, read_file_bytes(draft));
}

int64_t write_scale_file(const std::string& path, const std::string& brand, const Records& items) {
    if (items.empty()) throw ValidationError(NO_SCALE_GOODS);
    if (brand == "rongta")
        write_file_atomic(path, rongta_text(items));
    else if (ends_with_csv(path))
        write_file_atomic(path, scale_csv_text(items));
    else
        write_scale_xlsx(path, items);
    return static_cast<int64_t>(items.size());
}

std::string DataStore::scale_brand() { return scale_brand_key(get_meta("scale_brand", "rongta")); }

Records DataStore::scale_items() {
    const ProductList list = products();
    return list ? scale_item_list(*list) : Records{};
}

Records DataStore::scale_direct_items() {
    Records out;
    for (const Record& item : scale_items()) out.push_back(scale_plu_of(item));
    return out;
}

int64_t DataStore::export_scale_file(const std::string& path, const std::string& brand) {
    return write_scale_file(path, brand.empty() ? scale_brand() : brand, scale_items());
}

}  // namespace varokan
