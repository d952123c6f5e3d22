// The clothing store's opening: its four tables, created at every opening when missing, and
// the fixed tables of grids, colours, seasons and promotion scopes.
#include <algorithm>

#include "clothing/store/geyim_store.h"
#include "store/audited.h"
#include "store/dispatch.h"

namespace varokan::clothing {

// The code is what gy_models.grid holds and what grid_of looks up, so renaming a code here would
// leave stored models without a grid. Sizes run from small to large within a grid. "tek" is the
// one-size grid, and its only size must stay the same text as GY_ONE, since sizes are matched by
// text.
const std::vector<Grid> GY_GRIDS = {
    {"geyim", "Ravaz (hərflə)", {"XS", "S", "M", "L", "XL", "XXL", "3XL", "4XL"}},
    {"kisi", "Kişi geyimi (rəqəmlə)", {"44", "46", "48", "50", "52", "54", "56", "58", "60"}},
    {"qadin", "Qadın geyimi (rəqəmlə)", {"36", "38", "40", "42", "44", "46", "48", "50", "52"}},
    {"cins",
     "Cins şalvar (W)",
     {"26", "27", "28", "29", "30", "31", "32", "33", "34", "36", "38", "40"}},
    {"ayaqqabi",
     "Ayaqqabı",
     {"35", "36", "37", "38", "39", "40", "41", "42", "43", "44", "45", "46"}},
    {"usaq",
     "Uşaq geyimi (boy, sm)",
     {"56", "62", "68", "74", "80", "86", "92", "98", "104", "110", "116", "122", "128", "134",
      "140", "146", "152", "158", "164"}},
    {"tek", "Tək ölçü (aksesuar, çanta)", {"Tək ölçü"}},
};

// These are grid codes, not labels, and must match entries of GY_GRIDS.
const Texts GY_DEFAULT_GRIDS = {"geyim", "ayaqqabi", "tek"};
// Stands in for a missing size: gy_add_variants uses it for a model on the "tek" grid, and the
// spreadsheet import files quantities from rows with no size under it.
const std::string GY_ONE = "Tək ölçü";
const Texts GY_COLORS = {"Ağ",     "Qara",   "Boz",   "Göy",   "Lacivərd", "Mavi",
                         "Qırmızı", "Bordo",  "Bej",   "Qəhvəyi", "Yaşıl", "Xaki",
                         "Çəhrayı", "Sarı",   "Narıncı", "Bənövşəyi", "Krem", "Çoxrəngli"};
// The first entry is the fallback of gy_update_model when no season is given and equals the column
// default in gy_models, so the order matters.
const Texts GY_SEASONS = {"Bütün il", "Yaz-Yay", "Payız-Qış"};
const std::vector<std::pair<std::string, std::string>> GY_PROMO_SCOPES = {
    {"all", "Bütün mallar"}, {"cat", "Kateqoriyalar"}, {"season", "Mövsüm"},
    {"brand", "Brendlər"},   {"model", "Modellər"}};

// Lower-cased, these headings are among the import's ALIASES, so a sheet that carries them is
// recognised.
const Texts GeyimStore::GY_XLSX_COLS = {"Model", "Kateqoriya", "Artikul",      "Brend",
                                        "Rəng",  "Ölçü",       "Say",          "Alış qiyməti",
                                        "Satış qiyməti"};

// Because of IF NOT EXISTS, a later opening leaves existing tables alone, which also means that a
// column added to this text does not reach a table already created. The product id is the key of
// gy_variants, so one product is a variant of at most one model. Names and codes have no unique
// index: gy_update_model checks them in code instead.
const char* const GY_SCHEMA = R"SQL(
CREATE TABLE IF NOT EXISTS gy_models (
    id TEXT PRIMARY KEY,
    code TEXT NOT NULL DEFAULT '',
    name TEXT NOT NULL,
    category TEXT NOT NULL DEFAULT 'Digər',
    brand TEXT NOT NULL DEFAULT '',
    grid TEXT NOT NULL DEFAULT 'geyim',
    season TEXT NOT NULL DEFAULT 'Bütün il',
    price REAL NOT NULL DEFAULT 0,
    cost REAL NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    archived INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS gy_variants (
    product_id TEXT PRIMARY KEY,
    model_id TEXT NOT NULL,
    color TEXT NOT NULL DEFAULT '',
    size TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS idx_gy_variants_model ON gy_variants(model_id);
CREATE TABLE IF NOT EXISTS gy_promos (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    pct REAL NOT NULL,
    start_day TEXT NOT NULL,
    end_day TEXT NOT NULL,
    scope TEXT NOT NULL DEFAULT 'all',
    vals TEXT NOT NULL DEFAULT '[]',
    active INTEGER NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS gy_exchanges (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sale_id TEXT NOT NULL,
    orig_sale TEXT NOT NULL DEFAULT '',
    product_id TEXT NOT NULL,
    quantity REAL NOT NULL,
    amount REAL NOT NULL,
    created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_gy_exch_orig ON gy_exchanges(orig_sale);
)SQL";

// Gives a pointer into GY_GRIDS that the caller must not free, or null for an unknown code, so the
// result needs a check before use.
const Grid* grid_of(const std::string& code) {
    auto it = std::find_if(GY_GRIDS.begin(), GY_GRIDS.end(),
                           [&](const Grid& g) { return g.code == code; });
    return it == GY_GRIDS.end() ? nullptr : &*it;
}

GeyimStore::GeyimStore(const std::string& mode, const std::optional<std::string>& db_path)
    : DataStore(mode, db_path) {
    // The base class is constructed first, so the connection can be used here.
    conn().exec(GY_SCHEMA);
}

// Finds an operation of the clothing table by its exact name; a name the table lacks gives null.
const ops::OpSpec* GeyimStore::edition_operation(const std::string& name) const {
    const auto& table = clothing_operation_table();
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const ops::OpSpec& op) { return op.name == name; });
    return it == table.end() ? nullptr : &*it;
}

std::unique_ptr<DataStore> open_geyim_store(const std::string& mode,
                                            const std::optional<std::string>& db_path) {
    return std::make_unique<Audited<GeyimStore>>(mode, db_path);
}

// The opener is known under "geyim" only once this has run, so it has to come before a clothing
// store is opened by that key.
void register_geyim_store() { set_store_opener("geyim", open_geyim_store); }

}  // namespace varokan::clothing
