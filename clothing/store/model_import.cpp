// Models from a spreadsheet: one row per model × colour × size with an optional quantity.
// New models are made with a grid guessed from their sizes, known ones get the colours and
// sizes they lack, and the quantities become opening stock on one goods receipt. A dry run
// reads and checks the file and counts, writing nothing.
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "clothing/store/geyim_store.h"
#include "store/audit_rules.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/opening_stock.h"
#include "store/sheet_reader.h"
#include "store/supplier_debt_import.h"
#include "store/text_fold.h"

namespace varokan::clothing {

namespace {

namespace fs = std::filesystem;

const char* const NO_HEADER =
    "Başlıq tapılmadı: «Model», «Rəng», «Ölçü», «Say», «Satış qiyməti» sütunları lazımdır "
    "(Modellər → «Excel nümunə» faylına baxın).";
// The header may stand below title lines, but only within the first 15 rows.
constexpr size_t HEADER_ROWS = 15;

// The values index both ALIASES and Columns, so a new field needs its aliases at the same position
// and must stay before FIELD_COUNT.
enum Field { MODEL, CATEGORY, CODE, BRAND, COLOR, SIZE, QTY, COST, PRICE, FIELD_COUNT };
// Entries must already be in the form header_norm gives: lower case, no colon, single spaces. They
// match a whole cell, so "qiymət" does not catch "alış qiyməti". Within a field the earlier alias
// is preferred.
const std::vector<Texts> ALIASES = {
    {"model", "modelin adı", "ad", "mal", "malın adı"},
    {"kateqoriya", "növ", "qrup"},
    {"artikul", "kod"},
    {"brend", "marka"},
    {"rəng", "reng"},
    {"ölçü", "olcu", "razmer"},
    {"say", "miqdar", "stok", "qalıq"},
    {"alış qiyməti", "alış", "maya"},
    {"satış qiyməti", "satış", "qiymət"},
};

using Columns = std::array<int, FIELD_COUNT>;  // -1: the field has no column

// A decimal's shortest text that reads back to it, a whole one keeping its ".0".
std::string decimal_text(double v) {
    // A whole number such as 12 comes out without a point and gets ".0"; text that has a point or
    // an exponent is left alone, and so are infinities and NaN.
    std::string t = text_of(Record(v));
    if (std::isfinite(v) && t.find_first_of(".eE") == std::string::npos) t += ".0";
    return t;
}

// A cell as text: empty, zero and false give "".
std::string cell_text(const CellValue& c) {
    switch (c.kind) {
        case CellValue::Kind::Empty: return "";
        case CellValue::Kind::Integer: return c.integer == 0 ? "" : std::to_string(c.integer);
        case CellValue::Kind::Decimal: return c.number == 0 ? "" : decimal_text(c.number);
        case CellValue::Kind::Truth: return c.integer ? "True" : "";
        default: return c.as_text();
    }
}

// Makes headings comparable with ALIASES: "Satış  Qiyməti:" becomes "satış qiyməti".
std::string header_norm(const CellValue& c) {
    std::string t = pylower(trim(cell_text(c)));
    replace_all(t, ":", "");
    return collapse_spaces(t);
}

// The field → column map of a row, when it is a header row (a model column and a colour or
// size column).
std::optional<Columns> header_columns(const SheetRow& row) {
    Texts cells;
    for (const CellValue& c : row) cells.push_back(header_norm(c));
    Columns cols;
    cols.fill(-1);
    // A column serves one field only, so a heading already claimed is passed over and the next
    // alias is tried.
    std::vector<bool> used(cells.size(), false);
    // Fields claim columns in enum order. With both "Model" and "Ad" present, MODEL takes the
    // first through its first alias and "Ad" stays unused.
    for (int f = 0; f < FIELD_COUNT; ++f)
        for (const std::string& alias : ALIASES[f]) {
            // Of two columns with the same heading, the left one is found and the right one is
            // ignored.
            auto it = std::find(cells.begin(), cells.end(), alias);
            if (it == cells.end() || used[it - cells.begin()]) continue;
            cols[f] = static_cast<int>(it - cells.begin());
            used[cols[f]] = true;
            break;
        }
    // A model heading alone is not enough, so a title row holding just "Mal" is not taken for the
    // header.
    if (cols[MODEL] < 0 || (cols[COLOR] < 0 && cols[SIZE] < 0)) return std::nullopt;
    return cols;
}

const CellValue& cell_at(const SheetRow& row, int col) {
    // Static because a reference to it is returned. Rows may be shorter than the header, and their
    // missing cells read as empty, as do fields with no column.
    static const CellValue empty;
    return col < 0 || static_cast<size_t>(col) >= row.size() ? empty : row[col];
}

// Carries no data: it only tells read_groups that a row holds an unreadable number, and is caught
// there for that row.
struct BadNumber {};

// A number cell: "-", "—" and empty read 0; texts may carry "₼", "AZN", a decimal comma and
// sums written with "+".
double cell_number(const CellValue& c) {
    switch (c.kind) {
        case CellValue::Kind::Empty: return 0;
        case CellValue::Kind::Integer:
        case CellValue::Kind::Truth: return static_cast<double>(c.integer);
        case CellValue::Kind::Decimal: return c.number;
        case CellValue::Kind::Text: break;
        default: throw BadNumber{};
    }
    // Tested before any trimming or replacing, so these forms must be the entire cell.
    if (c.text.empty() || c.text == "-" || c.text == "—") return 0;
    std::string t = c.text;
    // After this a decimal comma reads as a point: "12,5+3₼" becomes "12.5+3", whose parts add up
    // to 15.5.
    replace_all(t, ",", ".");
    replace_all(t, "₼", "");
    replace_all(t, "AZN", "");
    t = trim(t);
    double sum = 0;
    size_t from = 0;
    const bool parts = t.find('+') != std::string::npos;
    for (;;) {
        const size_t plus = parts ? t.find('+', from) : std::string::npos;
        const std::string part = t.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        double v = 0;
        // Empty pieces are accepted only in a sum, where they count 0, so "5+" reads 5. Any other
        // piece that is not a number rejects the whole cell.
        if (!(parts && trim(part).empty()) && !read_decimal(part, v)) throw BadNumber{};
        sum += v;
        if (plus == std::string::npos) return sum;
        from = plus + 1;
    }
}

std::string size_text(const CellValue& c) {
    std::string s = (c.kind == CellValue::Kind::Decimal && c.number != 0 && std::trunc(c.number) == c.number &&
                     std::fabs(c.number) < 1e15)
                        ? std::to_string(static_cast<long long>(c.number))
                        : trim(cell_text(c));
    const std::string upper = pyupper(s);
    if (upper == "XXXL") return "3XL";
    if (upper == "XXXXL") return "4XL";
    return s;
}

// What the rows say of one model.
struct ModelGroup {
    // The name keeps the spelling of the model's first row; the other three take the first
    // non-blank value found.
    std::string name, category, code, brand;
    // Zero means not given yet; the first positive number in the rows is kept.
    double price = 0, cost = 0;
    Texts colors, sizes;
    // Keyed by (colour, size), with GY_ONE for a blank size. Repeated rows of one cell add up.
    std::map<std::pair<std::string, std::string>, double> qty;
};

// Blanks are dropped and the first appearance sets the order. The comparison is exact, so "Qara"
// and "qara" are two colours.
void add_once(Texts& list, const std::string& item) {
    if (!item.empty() && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

void take_first(std::string& slot, const std::string& value) {
    if (slot.empty()) slot = value;
}

// The row pass: the groups in the order of their first rows, and the rows' errors.
std::vector<ModelGroup> read_groups(const std::vector<SheetRow>& rows, size_t first,
                                    const Columns& cols, Texts& errors) {
    std::vector<ModelGroup> groups;
    // Maps the lower-cased name to a position in groups. Positions stay right while the vector
    // grows; pointers to its elements would not.
    std::map<std::string, size_t> at;
    for (size_t r = first; r < rows.size(); ++r) {
        const SheetRow& row = rows[r];
        auto text = [&](Field f) { return trim(cell_text(cell_at(row, cols[f]))); };
        const std::string name = text(MODEL);
        // The name is not carried down from the row above, so a row with a blank model cell is
        // skipped entirely.
        if (name.empty()) continue;
        // The size before adding is the index the new group is about to get; for a known name the
        // stored index is returned unchanged.
        auto [it, fresh] = at.try_emplace(pylower(name), groups.size());
        if (fresh) {
            groups.emplace_back();
            groups.back().name = name;
        }
        ModelGroup& g = groups[it->second];
        take_first(g.category, text(CATEGORY));
        take_first(g.code, text(CODE));
        take_first(g.brand, text(BRAND));
        // The order decides what a bad row leaves behind. An unreadable price or cost drops the
        // row's colour, size and quantity, while an unreadable quantity comes last and loses only
        // itself. The group exists in both cases.
        try {
            const double price = cell_number(cell_at(row, cols[PRICE]));
            const double cost = cell_number(cell_at(row, cols[COST]));
            if (price > 0 && g.price == 0) g.price = price;
            if (cost > 0 && g.cost == 0) g.cost = cost;
            const std::string color = text(COLOR);
            const std::string size = size_text(cell_at(row, cols[SIZE]));
            add_once(g.colors, color);
            add_once(g.sizes, size);
            const double q = cell_number(cell_at(row, cols[QTY]));
            // Rows with 3 and 2 of the same cell give 5, and a negative quantity subtracts.
            if (q != 0) g.qty[{color, size.empty() ? GY_ONE : size}] += q;
        } catch (const BadNumber&) {
            // The index starts at 0 and the sheet's rows at 1.
            errors.push_back(std::to_string(r + 1) + "-ci sətir: rəqəm səhvdir");
        }
    }
    return groups;
}

// Holds the product list's reloads while the models are written, and reloads it once.
class HeldReloads {
  public:
    explicit HeldReloads(DataStore& store) : store_(store) { store_._bulk = true; }
    ~HeldReloads() { release(); }
    // May run twice: import_rows calls it as soon as the models are written, and the destructor
    // then finds the flag down and does nothing. When an exception leaves the block, the
    // destructor does the work. The flag is cleared before the reload, which would otherwise be
    // held too.
    void release() {
        if (!store_._bulk) return;
        store_._bulk = false;
        store_.reload_products();
    }

  private:
    DataStore& store_;
};

}  // namespace

// The barcodes in use read once for the whole import, and forgotten after it.
class ImportBarcodes {
  public:
    explicit ImportBarcodes(GeyimStore& store) : store_(store) {
        store_.import_barcodes_ = barcodes_in_use(store_.conn());
    }
    // Runs on exceptions as well, so a later call outside the import does not meet an outdated
    // set.
    ~ImportBarcodes() { store_.import_barcodes_.reset(); }
    // A copy's destructor would drop the set while the import still uses it.
    ImportBarcodes(const ImportBarcodes&) = delete;
    ImportBarcodes& operator=(const ImportBarcodes&) = delete;

  private:
    GeyimStore& store_;
};

namespace {

// The bytes a LAN client sent, in a private temporary file while they are read.
std::vector<SheetRow> sent_rows(const Bytes& data, const std::string& filename) {
    // Emptiness, size and file type are checked before a file is created.
    if (data.empty()) throw ValidationError("Fayl göndərilməyib");
    if (data.data.size() > IMPORT_FILE_MAX_BYTES)
        throw ValidationError("Fayl çox böyükdür (ən çoxu " +
                              std::to_string(IMPORT_FILE_MAX_BYTES / (1024 * 1024)) + " MB)");
    const std::string lower = pylower(trim(filename));
    auto ends = [&](const std::string& e) {
        // The strict comparison refuses a name that is nothing but the extension.
        return lower.size() > e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0;
    };
    if (!ends(".xlsx") && !ends(".xls")) throw ValidationError("Yalnız Excel faylı (.xlsx və ya .xls) yüklənə bilər");
    // The uid in the name keeps simultaneous imports apart. A name ending in ".xlsx" does not end
    // in ".xls", so the test picks the right extension.
    const fs::path path = fs::temp_directory_path() / ("varokan_gy_" + uid() + (ends(".xls") ? ".xls" : ".xlsx"));
    // Deletes the file on return and also when reading throws. The error code form keeps a failed
    // removal from throwing out of a destructor.
    struct Remove {
        fs::path p;
        ~Remove() { std::error_code ec; fs::remove(p, ec); }
    } remove{path};
    {
        // The inner block closes the stream, so the bytes are flushed before the reader opens the
        // file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        out.write(data.data.data(), static_cast<std::streamsize>(data.data.size()));
    }
    std::vector<Sheet> sheets = _read_sheets(path.string());
    // Only the first sheet is used; a workbook without sheets gives no rows, which import_rows
    // then refuses for want of a header.
    return sheets.empty() ? std::vector<SheetRow>{} : std::move(sheets.front().rows);
}

}  // namespace

Record GeyimStore::gy_import_xlsx(const std::string& path, const Record& user,
                                  const Record& username, bool dry_run, const Bytes& data,
                                  const std::string& filename) {
    // With a path the sent bytes and file name are ignored; they count only when the path is
    // empty.
    if (path.empty()) return import_rows(sent_rows(data, filename), user, username, dry_run);
    std::vector<Sheet> sheets = _read_sheets(path);
    return import_rows(sheets.empty() ? std::vector<SheetRow>{} : std::move(sheets.front().rows),
                       user, username, dry_run);
}

// Runs in three steps: the rows become groups, the groups become models and variants, and then the
// quantities are matched to the finished variants for one receipt. Only a missing header stops it
// with an error here; bad rows, refused models and missing prices are collected and returned.
Record GeyimStore::import_rows(const std::vector<SheetRow>& rows, const Record& user,
                               const Record& username, bool dry_run) {
    std::optional<Columns> cols;
    size_t header = 0;
    // The increment still runs after a match, so header ends one past the header row: found at
    // index 2, it leaves 3, the first data row.
    for (; header < std::min(rows.size(), HEADER_ROWS) && !cols; ++header) cols = header_columns(rows[header]);
    if (!cols) throw ValidationError(NO_HEADER);
    Texts errors, no_price;
    const std::vector<ModelGroup> groups = read_groups(rows, header, *cols, errors);

    int64_t models_new = 0, models_upd = 0, variants = 0;
    // Points into groups, which is const and so keeps its elements in place until the receipt
    // lines are built.
    std::vector<std::pair<const ModelGroup*, std::string>> written;
    {
        HeldReloads held(*this);
        const ImportBarcodes barcodes(*this);
        for (const ModelGroup& g : groups) {
            const std::string grid = _gy_guess_grid(Record(g.sizes));
            // Both sides are lower-cased the same way. Archived models do not match, so their
            // names lead to a new model.
            const Record found = conn().scalar(
                "SELECT id FROM gy_models WHERE pylower(name) = ? AND archived = 0", {pylower(g.name)});
            // Only a new model needs a price; a known one keeps its own, and a price in the sheet
            // does not change it. The check stands before the dry run's exit so that a preview
            // lists these names too.
            if (found.is_null() && g.price <= 0) {
                no_price.push_back(g.name);
                continue;
            }
            // A dry run stops here, so its variant and stock counts stay 0 and refusals from the
            // writing calls do not show up in it.
            if (dry_run) {
                ++(found.is_null() ? models_new : models_upd);
                continue;
            }
            // A refused model is noted and the loop goes on. No transaction spans the loop here,
            // so models written earlier stay; an exception of another type ends the import.
            try {
                if (!found.is_null()) {
                    // When the guess is the one-size grid no sizes are passed, so a known S–XL
                    // model keeps its sizes and does not gain "Tək ölçü".
                    variants += gy_add_variants(text_of(found), Record(g.colors),
                                                grid == "tek" ? Record::array() : Record(g.sizes));
                    ++models_upd;
                    written.emplace_back(&g, text_of(found));
                    continue;
                }
                const Texts sizes = g.sizes.empty() ? Texts{GY_ONE} : g.sizes;
                const std::string mid = gy_create_model({{"name", g.name}, {"code", g.code},
                                                         {"category", g.category}, {"brand", g.brand},
                                                         {"grid", grid}, {"price", g.price},
                                                         {"cost", g.cost}, {"colors", g.colors},
                                                         {"sizes", sizes}});
                ++models_new;
                // Counts the cross product, not the cells listed in the sheet: 2 colours × 3 sizes
                // give 6, a missing list counts as 1, and a one-size model has one per colour.
                variants += static_cast<int64_t>(std::max<size_t>(1, g.colors.size()) *
                                                 (grid == "tek" ? 1 : std::max<size_t>(1, g.sizes.size())));
                written.emplace_back(&g, mid);
            } catch (const ValidationError& refused) {
                errors.push_back(g.name + ": " + refused.what());
            }
        }
        // Must come before products() is read below, or the variants just made would be missing
        // from the index.
        held.release();
    }

    Record lines = Record::array();
    double stock_qty = 0;
    const ProductList products = this->products();
    const ProductIndex index = index_products(*products);
    for (const auto& [g, mid] : written) {
        const Record card = model_card(mid, index);
        for (const Record& v : card["variants"]) {
            const std::string color = text_of(v["color"]);
            auto total = g->qty.find({color, text_of(v["size"])});
            // On the "tek" grid a variant may carry a size text that differs from the sheet's; it
            // then takes the quantity its colour has under GY_ONE.
            if ((total == g->qty.end() || total->second == 0) && card["grid"] == "tek")
                total = g->qty.find({color, GY_ONE});
            // Cells the sheet does not mention, and totals of zero or less, get no receipt line.
            if (total == g->qty.end() || total->second <= 0) continue;
            // The sheet's cost goes before the cost the product already has.
            const double cost = g->cost > 0 ? g->cost : number_of(v["cost"]);
            lines.push_back({{"product_id", v["product_id"]}, {"quantity", total->second}, {"cost", cost}});
            stock_qty += total->second;
        }
    }
    const std::string who = acting_user(user, username).first;
    // One receipt covers the whole import. After a dry run nothing was collected, so none is made.
    if (!lines.empty())
        add_receipt(lines, "", OPENING_STOCK_INVOICE, "Excel idxalı (modellər) — ilkin qalıq", user, username,
                    nullptr, 0, "", false);
    stock_qty = lines.empty() ? 0 : py_round(stock_qty, 3);
    // Written after each real run that gets this far, even one that added nothing.
    if (!dry_run)
        audit("Modellər Excel-dən idxal", "yeni " + std::to_string(models_new) + ", yenilənən " +
                                               std::to_string(models_upd) + ", ilkin qalıq " +
                                               _fmt(stock_qty) + " ədəd — " + who);
    return {{"models_new", models_new},
            {"models_upd", models_upd},
            {"variants", variants},
            {"stock_lines", static_cast<int64_t>(lines.size())},
            {"stock_qty", stock_qty},
            {"errors", errors},
            {"no_price", no_price}};
}

}  // namespace varokan::clothing
