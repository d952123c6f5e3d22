/*
 * Turns the cells of a spreadsheet's rows into comparable titles and works out which column holds
 * which product field. Cells pass through `cell_blank` and `cell_text` into `norm`, and
 * `find_header` compares the results with `ALIASES`, row by row, until one row yields a name
 * column. `lat` folds further, for the looser tests: category fragments and default sheet titles.
 * The tables are constants filled at start-up, and the functions keep no state between calls.
 */
#include "store/product_sheet.h"

#include <charconv>
#include <cmath>

#include "store/text_fold.h"

namespace varokan {

// Each title, once normalised, is also an alias in `ALIASES`, which lets `find_header` recognise a
// sheet with these headings; a renamed title needs its alias there too.
const std::vector<std::string> PRODUCT_XLSX_COLS = {"Barkod",        "Ad",
                                                    "Kateqoriya",    "Vahid",
                                                    "Alış qiyməti",  "Satış qiyməti",
                                                    "Min. stok",     "Çəki malı",
                                                    "Tez seçim",     "Endirimdə",
                                                    "Bonusda",       "Stok",
                                                    "PLU",           "Əlavə barkodlar",
                                                    "Topdan qiymət", "ƏDV"};

// Aliases are compared by plain equality with `norm` output, so one written with a capital or a
// colon would never match.
const std::vector<std::pair<std::string, std::vector<std::string>>> ALIASES = {
    {"barcode",
     {"barkod", "barcode", "ştrix kod", "ştrixkod", "strixkod", "strix kod", "штрихкод",
      "штрих-код", "штрих код", "barkodlar", "barcodes", "штрихкоды", "штрих-коды"}},
    {"alt", {"əlavə barkodlar", "elave barkodlar", "əlavə barkod", "дополнительные штрихкоды"}},
    {"name",
     {"ad", "məhsul", "mal", "name", "malın adı", "məhsulun adı", "наименование", "номенклатура",
      "товар", "название"}},
    {"category", {"kateqoriya", "qrup", "группа", "категория", "вид номенклатуры"}},
    {"unit",
     {"vahid", "ölçü vahidi", "ед. изм.", "ед.изм.", "единица", "ед. изм", "единица измерения"}},
    {"cost",
     {"alış qiyməti", "alış", "alis", "alis qiymeti", "maya", "maya dəyəri", "цена закупки",
      "закупочная цена", "себестоимость", "цена поступления", "цена закупочная"}},
    {"price",
     {"satış qiyməti", "satış", "satis", "satis qiymeti", "qiymət", "qiymet", "цена продажи",
      "розничная цена", "цена розничная", "цена"}},
    {"min_stock", {"min. stok", "min stok", "минимальный остаток"}},
    {"wholesale_price",
     {"topdan satis qiymət", "topdan satış qiyməti", "topdan satış qiymət", "topdan satis qiymeti",
      "topdan qiymət", "topdan qiyməti", "topdan qiymeti", "topdan", "оптовая цена", "цена оптовая",
      "оптовая"}},
    {"weighed",
     {"çəki malı", "çəki", "весовой", "весовой товар", "весовой (да/нет)", "весовой товар (да/нет)",
      "весовая"}},
    {"quick", {"tez seçim"}},
    {"discount_eligible", {"endirimdə"}},
    {"bonus_eligible", {"bonusda"}},
    {"vat_eligible", {"ədv", "edv", "ndc", "ндс", "ставка ндс", "ədv dərəcəsi", "ədv %", "vat"}},
    {"stock",
     {"stok", "qalıq", "qaliq", "miqdar", "say", "остаток", "количество", "кол-во",
      "конечный остаток"}},
    {"plu",
     {"plu", "плу", "plu kodu", "plu kod", "tərəzi kodu", "код весов", "код плу", "plu код",
      "код для весов", "код весового товара", "код товара на весах", "код на весах", "номер plu",
      "plu номер", "номер на весах", "весовой код", "код товара весов", "plu-код", "код plu"}},
    {"supplier", {"firma", "təchizatçı", "поставщик", "контрагент"}},
};

// Built from `ALIASES`, so it must stay below it: constants in one source file are initialised
// from top to bottom.
const std::vector<std::string> KEYS = [] {
    std::vector<std::string> keys;
    for (const auto& [key, aliases] : ALIASES) keys.push_back(key);
    return keys;
}();

// Written as `lat` leaves text: "bolme" is what finds a title such as "Bölmə".
const std::vector<std::string> CAT_PARTS = {"kateq", "kateg", "categor", "категор", "qrup",
                                            "grup",  "group", "групп",   "bolme",   "rubrik"};

const std::vector<std::string> GENERIC = {"sheet", "лист", "vereq", "vərəq", "sayfa", "list"};

namespace {

std::string shortest_decimal(double x) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x);
    std::string s(buf, res.ptr);
    // "inf" and "nan" have no point or "e" either and would otherwise gain ".0".
    if (!std::isfinite(x)) return s;
    // `to_chars` writes 2.0 as "2"; the added ".0" keeps it distinct from the integer 2.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

void replace_all(std::string& s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement is not scanned again. `from`
    // must not be empty, or the loop would not end.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

constexpr const char* COMBINING_DOT = "\xCC\x87";  // U+0307

}  // namespace

std::string cell_text(const CellValue& v) {
    switch (v.kind) {
        case CellValue::Kind::Empty:
            return "";
        case CellValue::Kind::Text:
            return v.text;
        case CellValue::Kind::Integer:
            return std::to_string(v.integer);
        case CellValue::Kind::Decimal:
            return shortest_decimal(v.number);
        case CellValue::Kind::Truth:
            return v.integer ? "True" : "False";
        case CellValue::Kind::DateTime: {
            std::string s = v.text;
            // The date takes indexes 0 to 9, so the separator is at 10; a text holding just the
            // date is left alone.
            if (s.size() > 10 && s[10] == 'T') s[10] = ' ';
            return s;
        }
        default:
            return v.as_text();
    }
}

// Numeric zero is blank but the text "0" is not. A text of spaces is not blank here either, though
// `norm` trims it to "".
bool cell_blank(const CellValue& v) {
    switch (v.kind) {
        case CellValue::Kind::Empty:
            return true;
        case CellValue::Kind::Text:
            return v.text.empty();
        case CellValue::Kind::Integer:
        case CellValue::Kind::Truth:
            return v.integer == 0;
        case CellValue::Kind::Decimal:
            return v.number == 0;
        default:
            return false;
    }
}

std::string norm(const std::string& text) {
    std::string s = pylower(trim(text));
    // "İ" lower-cases to "i" and a combining dot; titles typed with it must still match.
    replace_all(s, std::string("i") + COMBINING_DOT, "i");
    replace_all(s, ":", "");
    // Runs last because dropping a colon can bring two spaces together: "Min : stok" becomes "min
    // stok", then "min stok".
    return collapse_spaces(s);
}

std::string norm(const CellValue& v) { return cell_blank(v) ? std::string() : norm(cell_text(v)); }

std::string lat(const std::string& text) {
    static const std::pair<const char*, const char*> LETTERS[] = {
        {"ə", "e"}, {"ö", "o"}, {"ü", "u"}, {"ğ", "g"}, {"ı", "i"}, {"ş", "s"}, {"ç", "c"}};
    // Lower-casing comes first, which is why the table needs small letters only.
    std::string s = norm(text);
    for (const auto& [from, to] : LETTERS) replace_all(s, from, to);
    return s;
}

std::string lat(const CellValue& v) { return cell_blank(v) ? std::string() : lat(cell_text(v)); }

namespace {

std::optional<size_t> leftmost(const std::vector<std::string>& titles, const std::string& alias) {
    for (size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == alias) return i;
    return std::nullopt;
}

bool taken(const ColumnMap& map, size_t col) {
    for (const auto& [key, c] : map)
        if (c == col) return true;
    return false;
}

// The key's alias order outranks column order: with "Qiymət" in column 0 and "Satış qiyməti" in
// column 1, price gets column 1, because "satış qiyməti" is listed earlier.
ColumnMap exact_columns(const std::vector<std::string>& titles) {
    ColumnMap map;
    for (const auto& [key, aliases] : ALIASES)
        for (const std::string& alias : aliases) {
            const auto col = leftmost(titles, alias);
            // A column serves one key; if two keys shared an alias, the earlier key would keep the
            // column.
            if (col && !taken(map, *col)) {
                map[key] = *col;
                break;
            }
        }
    return map;
}

// Expects the exact matches to be in `map` already, so that a fragment cannot claim a column
// another field holds. The leftmost free title wins: "Mal qrupu" is no alias but contains "qrup".
void category_by_fragment(const std::vector<std::string>& titles, ColumnMap& map) {
    for (size_t i = 0; i < titles.size(); ++i) {
        if (titles[i].empty() || taken(map, i)) continue;
        const std::string l = lat(titles[i]);
        for (const std::string& part : CAT_PARTS)
            if (l.find(part) != std::string::npos) {
                map["category"] = i;
                return;
            }
    }
}

}  // namespace

HeaderResult find_header(const std::vector<SheetRow>& rows) {
    const size_t n = std::min<size_t>(rows.size(), 20);
    for (size_t r = 0; r < n; ++r) {
        std::vector<std::string> titles;
        // Blank cells still add a "" title, which keeps title indexes equal to column indexes.
        for (const CellValue& c : rows[r]) titles.push_back(norm(c));
        ColumnMap map = exact_columns(titles);
        if (map.count("name") && !map.count("category")) category_by_fragment(titles, map);
        // The name alone decides: a row with barcode and price titles but no name is passed over,
        // and its map is discarded.
        if (map.count("name")) return {r, map};
    }
    return {};
}

bool generic_title(const std::string& title) {
    const std::string l = lat(title);
    for (const std::string& prefix : GENERIC)
        if (l.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace varokan
