#include "app/screens/stockdocs/count_import.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "app/kits/text_format.h"
#include "app/screens/stockdocs/typed_number.h"
#include "store/product_fields.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

constexpr std::size_t HEADER_ROWS = 30;
constexpr std::size_t NEW_NAME_CHARS = 120;

const std::vector<std::pair<std::string, Texts>>& KEYS() {
    static const std::vector<std::pair<std::string, Texts>> keys = {
        {"barcode", {"barkod", "ştrixkod", "strixkod", "штрихкод", "barcode", "kod"}},
        {"name",
         {"ad", "adı", "mal", "malın adı", "məhsul", "mehsul", "наименование", "номенклатура",
          "name", "товар"}},
        {"qty",
         {"sayılan", "sayilan", "faktiki", "fakt", "фактически", "факт", "say", "qalıq", "qaliq",
          "miqdar", "количество", "остаток", "stok", "count", "qty"}},
        {"price", {"satış qiyməti", "satış", "satis", "qiymət", "qiymet", "цена", "price"}},
        {"cost", {"alış qiyməti", "alış", "alis", "maya", "себестоимость", "закупка", "cost"}},
    };
    return keys;
}

bool is_number(const CellValue& c) {
    return c.kind == CellValue::Kind::Integer || c.kind == CellValue::Kind::Decimal;
}
double number_value(const CellValue& c) {
    return c.kind == CellValue::Kind::Integer ? static_cast<double>(c.integer) : c.number;
}

// The cell's text form: empty, blank text and zero give "".
std::string text_form(const CellValue* c) {
    if (!c || c->empty()) return "";
    if (is_number(*c) && number_value(*c) == 0) return "";
    return c->as_text();
}

std::string norm(const CellValue& c) {
    std::string t = pylower(trim(text_form(&c)));
    t.erase(std::remove(t.begin(), t.end(), ':'), t.end());
    return t;
}

std::string without(std::string t, const std::string& piece) {
    for (std::size_t at; (at = t.find(piece)) != std::string::npos;) t.erase(at, piece.size());
    return t;
}

std::optional<CountHeader> header_of(const SheetRow& row) {
    Texts cells;
    for (const CellValue& c : row) cells.push_back(norm(c));
    CountHeader h;
    for (const auto& [field, synonyms] : KEYS())
        for (const std::string& syn : synonyms) {
            const auto it = std::find(cells.begin(), cells.end(), syn);
            if (it != cells.end()) {
                h.cols[field] = static_cast<std::size_t>(it - cells.begin());
                break;
            }
        }
    if (h.cols.count("qty") && (h.cols.count("barcode") || h.cols.count("name"))) return h;
    return std::nullopt;
}

const CellValue* cell(const SheetRow& row, const CountHeader& h, const char* field) {
    const auto it = h.cols.find(field);
    return it != h.cols.end() && it->second < row.size() ? &row[it->second] : nullptr;
}

// A price cell: ordinary spaces dropped, read with 0 for empty or unreadable text.
double price_of(const CellValue* c) {
    return _sd_num(without(text_form(c), " "), 0.0).value_or(0.0);
}

// The count of a row: none for an unreadable one.
std::optional<double> count_of(const CellValue& c) {
    if (is_number(c)) return number_value(c);
    return _sd_num(without(without(c.as_text(), " "), "\u00A0"), std::nullopt);
}

struct Lookup {
    std::unordered_map<std::string, const Record*> by_code, by_name;
    std::unordered_map<std::string, std::size_t> lines;  // product id -> index in the lines
};

Lookup lookup_of(const Records& products, const Records& lines) {
    Lookup l;
    for (const Record& p : products)
        for (const std::string& code : alt_codes(p)) l.by_code[code] = &p;
    for (const Record& p : products)
        if (const std::string code = text_of(member(p, "barcode")); !code.empty())
            l.by_code[code] = &p;
    for (const Record& p : products) l.by_name[pylower(trim(text_of(member(p, "name"))))] = &p;
    for (std::size_t i = 0; i < lines.size(); ++i)
        l.lines[text_of(member(member(lines[i], "product"), "id"))] = i;
    return l;
}

// A later row naming a missing product already noted gives its count (and its prices)
// to that entry, so that one product is created for it.
void note_missing(std::vector<MissingEntry>& missing, MissingEntry e) {
    const auto same = [&e](const MissingEntry& m) {
        if (!e.code.empty() && !m.code.empty()) return m.code == e.code;
        return !e.name.empty() && sfold(m.name) == sfold(e.name);
    };
    const auto it = std::find_if(missing.begin(), missing.end(), same);
    if (it == missing.end()) {
        missing.push_back(std::move(e));
        return;
    }
    it->qty = e.qty;
    if (e.price) it->price = e.price;
    if (e.cost) it->cost = e.cost;
    if (it->code.empty()) it->code = e.code;
    if (it->name.empty()) it->name = e.name;
}

bool digits_only(const std::string& t) {
    return !t.empty() &&
           std::all_of(t.begin(), t.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<CountHeader> find_count_header(const std::vector<Sheet>& sheets) {
    for (std::size_t s = 0; s < sheets.size(); ++s)
        for (std::size_t r = 0; r < std::min(HEADER_ROWS, sheets[s].rows.size()); ++r)
            if (std::optional<CountHeader> h = header_of(sheets[s].rows[r])) {
                h->sheet = s;
                h->row = r;
                return h;
            }
    return std::nullopt;
}

CountApplied apply_count_rows(const Sheet& sheet, const CountHeader& h, const Records& products,
                              Records& lines) {
    Lookup l = lookup_of(products, lines);
    CountApplied out;
    for (std::size_t r = h.row + 1; r < sheet.rows.size(); ++r) {
        const SheetRow& row = sheet.rows[r];
        const std::string code = trim(text_form(cell(row, h, "barcode")));
        const std::string name = trim(text_form(cell(row, h, "name")));
        if (code.empty() && name.empty()) continue;
        const CellValue* qc = cell(row, h, "qty");
        if (!qc || qc->empty() || trim(qc->as_text()).empty()) continue;
        const std::optional<double> count = count_of(*qc);
        if (!count || *count < 0) {
            ++out.bad;
            continue;
        }
        const Record* product = nullptr;
        if (!code.empty())
            if (const auto it = l.by_code.find(code); it != l.by_code.end()) product = it->second;
        if (!product)
            if (const auto it = l.by_name.find(pylower(name)); it != l.by_name.end())
                product = it->second;
        if (!product) {
            note_missing(out.missing,
                         MissingEntry{name, code, *count, price_of(cell(row, h, "price")),
                                      price_of(cell(row, h, "cost"))});
            continue;
        }
        const std::string pid = text_of(member(*product, "id"));
        auto at = l.lines.find(pid);
        if (at == l.lines.end()) {
            lines.push_back(Record{{"product", *product},
                                   {"counted", ""},
                                   {"cost", fmt_cost(member(*product, "cost"))}});
            at = l.lines.emplace(pid, lines.size() - 1).first;
        }
        lines[at->second]["counted"] = fmt_qty(*count);
        ++out.ok;
    }
    return out;
}

std::string create_question(const std::vector<MissingEntry>& named) {
    std::string t = "Excel-də olan " + std::to_string(named.size()) + " mal proqramda yoxdur:\n";
    for (std::size_t i = 0; i < std::min<std::size_t>(10, named.size()); ++i)
        t += (i ? "\n• " : "• ") + named[i].name;
    if (named.size() > 10) t += "\n...";
    return t +
           "\n\nOnlar Məhsullar bölməsinə əlavə edilsin?\n(kateqoriya \"Sayımdan\"; stoku sənədi "
           "təsdiqləyəndə "
           "sayılan miqdar olacaq)";
}

std::string import_summary(int ok, int created, int bad, const std::vector<MissingEntry>& missing) {
    std::string t = "Yükləndi: " + std::to_string(ok) + " mal.";
    if (created > 0) t += "\nYeni mal kimi əlavə edildi: " + std::to_string(created) + ".";
    if (bad > 0) t += "\nSayı oxunmayan sətir: " + std::to_string(bad) + ".";
    if (!missing.empty()) {
        t += "\n\nProqramda tapılmayan: " + std::to_string(missing.size()) + "\n";
        for (std::size_t i = 0; i < std::min<std::size_t>(12, missing.size()); ++i)
            t +=
                (i ? "\n• " : "• ") + (missing[i].name.empty() ? missing[i].code : missing[i].name);
        if (missing.size() > 12) t += "\n...";
    }
    return t + "\n\nStok \"Sənədi təsdiqlə\" basılanda dəyişəcək.";
}

Record product_from_entry(const MissingEntry& e) {
    return Record{{"name", cut_chars(e.name, NEW_NAME_CHARS)},
                  {"barcode", digits_only(e.code) ? e.code : ""},
                  {"category", "Sayımdan"},
                  {"price", e.price},
                  {"cost", e.cost}};
}

}  // namespace varokan::app
