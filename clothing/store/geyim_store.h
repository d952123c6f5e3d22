// GeyimStore: the store of the clothing edition. Every variant of a model (model × colour ×
// size) is an ordinary product row with its own barcode, stock and cost, so the till, goods
// receiving, stock documents and reports work on clothing unchanged; beside them the store
// keeps which product is which model, colour and size, the size grids and their order,
// seasonal promotions and the record of exchanges.
//
// Open it with `open_geyim_store` (or `open_store("geyim")` once `register_geyim_store` ran)
// so that the audit wrappers are in place. Like DataStore it lives on the window thread that
// owns its one connection.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "clothing/store/geyim_interface.h"
#include "store/data_store.h"

namespace varokan::ops {
struct OpSpec;
}

namespace varokan::clothing {

// One size grid: its fixed code and title and its built-in sizes in order.
struct Grid {
    std::string code;
    std::string title;
    Texts sizes;
};
// The seven size grids, in their order.
extern const std::vector<Grid> GY_GRIDS;
// The grids switched on while the shop has made no choice of its own.
extern const Texts GY_DEFAULT_GRIDS;
// The only size of the one-size grid "tek"; a variant of this size has no size in its name.
extern const std::string GY_ONE;
// The colours, and the seasons, offered to the clothing screens.
extern const Texts GY_COLORS;
extern const Texts GY_SEASONS;
// The promotion scopes, code → label, in order.
extern const std::vector<std::pair<std::string, std::string>> GY_PROMO_SCOPES;
// Creates the clothing tables and their indexes, each only when missing.
extern const char* const GY_SCHEMA;

// The grid of that code, or null.
const Grid* grid_of(const std::string& code);

// A variant's product name: the model name, the colour (when not empty) and the size (when
// neither empty nor GY_ONE), each trimmed, joined by " · ".
std::string variant_name(const std::string& name, const std::string& color,
                         const std::string& size);
// A list given as text (items cut at "," and ";") or as a list: each item as trimmed text,
// empty items and exact repeats dropped, first-seen order kept.
Texts _split_list(const Record& v);
// A money amount given as a number or a text ("12,5"): rounded as money, refused with `what`
// + " rəqəmlə yazılmalıdır" when it is not a number and + " mənfi ola bilməz" below 0.
double _money(const Record& v, const std::string& what = "Qiymət");
// Every `from` in `text` replaced by `to`.
void replace_all(std::string& text, const std::string& from, const std::string& to);
// The products of a list by id (pointers into the list, which must outlive the index).
using ProductIndex = std::unordered_map<std::string, const Record*>;
ProductIndex index_products(const Records& products);
// The main barcode of every product, archived ones included.
std::set<std::string> barcodes_in_use(Database& db);
// A field of `data` as text: absent or null gives "".
std::string field_text(const Record& data, const char* key);
// Is a value given: neither absent, null nor the empty text?
bool field_given(const Record& v);
// Does the text read as one decimal number (blanks around allowed)? Gives it in `out`.
bool read_decimal(const std::string& text, double& out);

// Where a size stands in a grid's order: the grid's own sizes by position, then other
// numbers by value, then every other text by its code points.
struct SizeKey {
    int group = 2;
    double number = 0;
    std::string text;
    bool operator<(const SizeKey& o) const;
};
// The key of one grid, made once from its size order and used for a whole list.
class SizeOrder {
  public:
    explicit SizeOrder(const Texts& order);
    SizeKey operator()(const std::string& size) const;
    // `sizes` sorted stably by the key.
    Texts sorted(Texts sizes) const;

  private:
    std::unordered_map<std::string, int> position_;
};

// Does the promotion `pr` (a listed record, `vals` decoded) apply to `product`? `var` and
// `model` are its entries of the till's variant map, null for a product that is no variant.
bool promo_matches(const Record& pr, const Record& product, const Record& var, const Record& model);

// Sold quantity and turnover of one product in a period.
struct SoldFigures {
    double qty = 0;
    double revenue = 0;
};
using SoldMap = std::unordered_map<std::string, SoldFigures>;

class GeyimStore : public DataStore, public GeyimInterface {
  public:
    explicit GeyimStore(const std::string& mode = "geyim",
                        const std::optional<std::string>& db_path = std::nullopt);

    // The nine column titles of the model import workbook, in order.
    static const Texts GY_XLSX_COLS;

#define VR_GY_OP(ret, name, acc, ...) ret name(VR_PARAM_DECLS(__VA_ARGS__)) override;
#define VR_GY_SOP(ret, name, acc, ...) static ret name(VR_PARAM_DECLS(__VA_ARGS__));
    VAROKAN_CLOTHING_OPERATIONS(VR_GY_OP, VR_GY_SOP)
#undef VR_GY_OP
#undef VR_GY_SOP

    // Replaced common operations; each runs the retail one inside.
    void panel_apply_response(const Record& res) override;
    Record update_available() override;
    // Wiping products or sales also empties the clothing tables that point to them.
    Record wipe(const Record& target, const Record& restore_stock) override;

    const ops::OpSpec* edition_operation(const std::string& name) const override;

    // ---- internal operations: never reachable over the LAN ----
    // The gy_models row of `mid` with every column, archived or not; null when missing.
    Record _model_row(const std::string& mid);
    // Writes the variant products of every colour × size pair (colour outer) that the model
    // lacks among its active variants, each with a new in-store barcode; no transaction of
    // its own and no reload. Returns how many it wrote.
    int64_t _insert_variants(const std::string& mid, const std::string& name,
                             const std::string& cat, double price, double cost,
                             const Texts& colors, const Texts& sizes, double min_stock = 0);
    // The size key of a grid, from its size order as it stands now.
    SizeOrder _size_key(const std::string& grid);
    // The grid that suits a list of size labels (texts or numbers); reads no setting.
    static std::string _gy_guess_grid(const Record& sizes);
    // Per product, the quantity and turnover of completed sales with start ≤ time < end.
    SoldMap _gy_sold(const Record& start, const Record& end);

  private:
    // The stored sale id that `typed` names, letter case ignored; empty when none.
    std::string stored_sale_id(const std::string& typed);
    // The model row of `mid`, refused with "Model tapılmadı" when there is none.
    Record existing_model(const std::string& mid);
    // Active models other than `except` with exactly this code / this name in any case.
    bool code_taken(const std::string& code, const std::string& except = "");
    bool name_taken(const std::string& name, const std::string& except = "");
    // The barcodes in use, read once for a whole import while it runs; each model it writes
    // adds its own. Outside an import every call reads them afresh.
    std::optional<std::set<std::string>> import_barcodes_;
    friend class ImportBarcodes;
    // The active variants of a model, in stored order, as {color, size, product_id}.
    Records active_cells(const std::string& mid);
    // The model card of `mid` (null when there is none) from the products of `index`.
    Record model_card(const std::string& mid, const ProductIndex& index);
    // The model import once the file's rows are read.
    Record import_rows(const std::vector<SheetRow>& rows, const Record& user,
                       const Record& username, bool dry_run);
};

// Opens the clothing store of `mode` (normally "geyim") with the audit wrappers.
std::unique_ptr<DataStore> open_geyim_store(
    const std::string& mode = "geyim", const std::optional<std::string>& db_path = std::nullopt);
// From now on `open_store("geyim")` opens a GeyimStore.
void register_geyim_store();

// The LAN dispatch entries of the clothing store's own operations.
const std::vector<ops::OpSpec>& clothing_operation_table();

}  // namespace varokan::clothing
