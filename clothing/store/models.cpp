// Creating a model with all its variants, the variant products themselves, and finding a
// model by name or article code.
#include <set>

#include "clothing/store/geyim_store.h"
#include "store/barcode_rules.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/product_fields.h"
#include "store/text_fold.h"

namespace varokan::clothing {

namespace {

const char* const NO_NAME = "Modelin adını yazın";
const char* const NO_PRICE = "Satış qiymətini yazın";

}  // namespace

// Codes of archived products are included, since the query leaves out only empty ones; a new
// barcode therefore cannot repeat that of an archived product.
std::set<std::string> barcodes_in_use(Database& db) {
    std::set<std::string> codes;
    db.each_row("SELECT barcode FROM products WHERE barcode <> ''", {}, [&](sqlite3_stmt* st) {
        codes.insert(text_of(Database::value_at(st, 0)));
    });
    return codes;
}

// Archived models are found as well. An id without a row must come back as a null record, because
// existing_model tests for that.
Record GeyimStore::_model_row(const std::string& mid) {
    return conn().query_one("SELECT * FROM gy_models WHERE id = ?", {mid});
}

// For callers that cannot go on without the model: an unknown id becomes a ValidationError instead
// of a null row. An archived model still passes.
Record GeyimStore::existing_model(const std::string& mid) {
    Record row = _model_row(mid);
    if (row.is_null()) throw ValidationError("Model tapılmadı");
    return row;
}

// The code is compared exactly, and archived models give theirs free for reuse. `except` is a
// model id left out of the search, so that a model can be checked against the others without
// meeting itself.
bool GeyimStore::code_taken(const std::string& code, const std::string& except) {
    return !conn()
                .scalar("SELECT 1 FROM gy_models WHERE code = ? AND archived = 0 AND id <> ?",
                        {code, except})
                .is_null();
}

// Both sides are folded to lower case, so "Köynək" and "köynək" count as the same name. `pylower`
// is not built into SQLite: the connection must have it registered, and it must fold as the C++
// function does.
bool GeyimStore::name_taken(const std::string& name, const std::string& except) {
    return !conn()
                .scalar("SELECT 1 FROM gy_models WHERE pylower(name) = ? AND archived = 0 "
                        "AND id <> ?",
                        {pylower(name), except})
                .is_null();
}

// Every check stands before the transaction, so refused input writes nothing. Returns the id of
// the new model.
std::string GeyimStore::gy_create_model(const Record& data) {
    const std::string name = trim(field_text(data, "name"));
    if (char_count(name) < 2) throw ValidationError(NO_NAME);
    const std::string grid = field_given(member(data, "grid")) ? text_of(member(data, "grid")) : "geyim";
    if (!grid_of(grid)) throw ValidationError("Ölçü cədvəlini seçin");
    Texts sizes = _split_list(member(data, "sizes"));
    Texts colors = _split_list(member(data, "colors"));
    // Sizes given for this grid are replaced by the single GY_ONE. This has to precede the empty
    // check, so that the grid can be used without naming a size.
    if (grid == "tek") sizes = {GY_ONE};
    if (sizes.empty()) throw ValidationError("Ən azı bir ölçü seçin");
    // One empty colour stands for "no colours"; with an empty list the colour loop in
    // _insert_variants would create nothing. Three sizes without a colour thus give 1 × 3 = 3
    // variants.
    if (colors.empty()) colors = {""};
    const double price = _money(member(data, "price"), "Satış qiyməti");
    const Record& cost_given = member(data, "cost");
    // A missing cost counts as 0, while the price goes to _money as given and must then be above
    // zero.
    const double cost = _money(field_given(cost_given) ? cost_given : Record(0), "Alış qiyməti");
    if (price <= 0) throw ValidationError(NO_PRICE);
    const std::string code = trim(field_text(data, "code"));
    // An empty code is not checked, so any number of models may go without one.
    if (!code.empty() && code_taken(code)) throw ValidationError("Artikul " + code + " artıq var");
    if (name_taken(name)) throw ValidationError("\"" + name + "\" adlı model artıq var");

    const std::string mid = uid();
    std::string category = trim(field_text(data, "category"));
    if (category.empty()) category = "Digər";
    const std::string season =
        field_given(member(data, "season")) ? text_of(member(data, "season")) : GY_SEASONS.front();
    const Record& min_given = member(data, "min_stock");
    const double min_stock = field_given(min_given) ? number_of(min_given) : 0.0;
    // The model row and its variants share one transaction, so that they stand or fall together.
    // _insert_variants opens none of its own and relies on this one.
    conn().transaction([&] {
        conn().run("INSERT INTO gy_models(id, code, name, category, brand, grid, season, price, "
                   "cost, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {mid, code, name, category, trim(field_text(data, "brand")), grid, season,
                    price, cost, iso_seconds(now())});
        _insert_variants(mid, name, category, price, cost, colors, sizes, min_stock);
    });
    // Done after the transaction, so that the reload sees the finished rows.
    reload_products();
    std::string details = name;
    if (!code.empty()) details += " · " + code;
    details += " — " + std::to_string(colors.size()) + " rəng × " + std::to_string(sizes.size()) +
               " ölçü";
    audit("Model yaradıldı", details);
    return mid;
}

// Creates a product and a variant row for each pair of colour and size the model does not have
// yet, and returns how many were made.
int64_t GeyimStore::_insert_variants(const std::string& mid, const std::string& name,
                                     const std::string& cat, double price, double cost,
                                     const Texts& colors, const Texts& sizes, double min_stock) {
    std::set<std::string> own;
    // While `import_barcodes_` is set, its set is used and keeps growing from model to model,
    // which spares reading all barcodes again for each. Otherwise the local set is filled from the
    // database.
    std::set<std::string>& barcodes = import_barcodes_ ? *import_barcodes_ : own;
    if (!import_barcodes_) own = barcodes_in_use(conn());
    std::set<std::pair<std::string, std::string>> have;
    for (const Record& row :
         conn().query("SELECT v.color, v.size FROM gy_variants v JOIN products p ON p.id = "
                      "v.product_id WHERE v.model_id = ? AND p.archived = 0",
                      {mid}))
        have.emplace(text_of(row["color"]), text_of(row["size"]));
    int64_t made = 0;
    for (const std::string& color : colors)
        for (const std::string& size : sizes) {
            // `have` holds only pairs whose product is not archived, so a pair with an archived
            // product gets a new one.
            if (have.count({color, size})) continue;
            const std::string barcode = generate_internal_barcode(barcodes);
            // Entered at once, so that the next pass sees this code as taken.
            barcodes.insert(barcode);
            const std::string pid = uid();
            // A new variant starts with zero stock. The product row comes first because the
            // variant row refers to its id.
            write_product_row(conn(), {{"id", pid},
                                       {"name", variant_name(name, color, size)},
                                       {"category", cat},
                                       {"price", price},
                                       {"cost", cost},
                                       {"stock", 0},
                                       {"min_stock", min_stock},
                                       {"unit", "ədəd"},
                                       {"type", product_type()},
                                       {"barcode", barcode},
                                       {"discount_eligible", 1}});
            conn().run("INSERT INTO gy_variants(product_id, model_id, color, size) "
                       "VALUES (?, ?, ?, ?)",
                       {pid, mid, color, size});
            ++made;
        }
    return made;
}

// Returns the model's id, or null when none fits. The name is compared in lower case but the code
// exactly: "k-101" does not find the code "K-101". Archived models are ignored.
Record GeyimStore::gy_find_model(const Record& name) {
    const std::string text = text_of(name);
    // An empty text names no model (it would match every model without an article code).
    if (text.empty()) return nullptr;
    return conn().scalar("SELECT id FROM gy_models WHERE archived = 0 AND (pylower(name) = ? "
                         "OR code = ?) LIMIT 1",
                         {pylower(text), text});
}

}  // namespace varokan::clothing
