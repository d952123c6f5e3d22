// Product snapshots, and finding or making the local product of one.
#include "store/product_match.h"

#include <algorithm>
#include <cmath>

#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/scale_barcodes.h"
#include "store/text_fold.h"

namespace varokan {

const Texts SNAP_FIELDS = {"name",     "barcode",           "alt_barcodes",   "plu",
                           "category", "wholesale_price",   "unit",           "price",
                           "cost",     "weighed",           "min_stock",      "discount_eligible",
                           "bonus_eligible", "quick",       "vat_eligible"};

namespace {

const Texts MONEY_FIELDS = {"wholesale_price", "price", "cost"};
const Texts FLAG_FIELDS = {"weighed", "discount_eligible", "bonus_eligible", "quick",
                           "vat_eligible"};

// A made product's placeholder starts with a byte no product id holds.
constexpr char NEW_MARK = '\x01';

bool listed(const Texts& list, const std::string& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

std::string barcode_key(const Record& snap) { return trim(text_of(member(snap, "barcode"))); }

std::string match_name_key(const std::string& trimmed_name) { return pylower(trimmed_name); }

// A snapshot value as the catalogue keeps it: money to 4 decimals, the minimum stock to 3,
// the switches as 0 or 1, the texts as texts. What is none of these is refused: another
// computer's line must not put words into a price or a list into a name.
Record product_value(const std::string& field, const Record& v, const std::string& name) {
    const bool money_field = listed(MONEY_FIELDS, field);
    if (money_field || field == "min_stock") {
        const double d = v.is_number() || v.is_string() ? number_of(v, NAN) : NAN;
        if (!std::isfinite(d))
            throw ValidationError(name + ": «" + field + "» rəqəmlə yazılmalıdır");
        return money_field ? checked_amount(py_round(d, 4)) : checked_quantity(py_round(d, 3));
    }
    if (listed(FLAG_FIELDS, field)) return number_of(v, 0) != 0 ? 1 : 0;
    if (!v.is_string() && !v.is_number())
        throw ValidationError(name + ": «" + field + "» mətn olmalıdır");
    return text_of(v);
}

}  // namespace

BulkProducts::BulkProducts(DataStore& store) : store_(store), was_(store._bulk) {
    store_._bulk = true;
}

BulkProducts::~BulkProducts() { store_._bulk = was_; }

ProductMatcher::ProductMatcher(ProductList active)
    : active_(active ? std::move(active) : std::make_shared<const Records>()) {
    for (const Record& p : *active_) {
        if (const std::string code = barcode_key(p); !code.empty())
            by_barcode_.emplace(code, text_of(member(p, "id")));
        const Record& plu = member(p, "plu");
        if (!plu.is_null() && !trim(text_of(plu)).empty()) plus_.insert(plu_key(plu));
    }
}

// Lower-casing every name costs more than all the rest, and lines found by their barcode
// never need it.
const std::unordered_map<std::string, std::string>& ProductMatcher::names() {
    if (names_built_) return by_name_;
    names_built_ = true;
    // Built before the first product to be made is noted, so the active ones come first.
    for (const Record& p : *active_)
        by_name_.emplace(match_name_key(trim(text_of(member(p, "name")))), text_of(member(p, "id")));
    return by_name_;
}

std::string ProductMatcher::find(const Record& snap) {
    const std::string code = barcode_key(snap);
    if (!code.empty())
        if (const auto it = by_barcode_.find(code); it != by_barcode_.end()) return it->second;
    const std::string name = trim(text_of(member(snap, "name")));
    const auto& by_name = names();
    if (const auto it = by_name.find(match_name_key(name)); it != by_name.end()) return it->second;
    if (name.empty()) throw ValidationError("Malın adı yoxdur");
    return pending(snap, name);
}

std::string ProductMatcher::pending(const Record& snap, const std::string& name) {
    // Only the snapshot's own fields: nothing else a line carries (its quantity, a stock, a
    // supplier) reaches the new product.
    Record fields = Record::object();
    for (const std::string& f : SNAP_FIELDS)
        if (const Record& v = member(snap, f); !v.is_null()) fields[f] = product_value(f, v, name);
    fields["name"] = name;
    fields["stock"] = 0;
    // A PLU another active product holds would make a scale sell the wrong goods.
    const std::string plu = trim(text_of(member(fields, "plu")));
    if (!plu.empty() && !plus_.insert(plu_key(plu)).second) fields["plu"] = "";

    std::string placeholder(1, NEW_MARK);
    placeholder += std::to_string(to_make_.size());
    to_make_.push_back(std::move(fields));
    if (const std::string code = barcode_key(snap); !code.empty())
        by_barcode_.emplace(code, placeholder);
    by_name_.emplace(match_name_key(name), placeholder);
    return placeholder;
}

bool ProductMatcher::is_new(const std::string& found) const {
    return !found.empty() && found[0] == NEW_MARK;
}

const Record& ProductMatcher::product(const DataStore& store, const std::string& found) const {
    if (is_new(found)) return to_make_.at(std::stoul(found.substr(1)));
    return *store.product_by_id(found);
}

size_t ProductMatcher::create(DataStore& store) {
    active_ = std::make_shared<const Records>();
    names_built_ = true;
    BulkProducts bulk(store);
    const size_t first = made_.size();
    for (size_t i = first; i < to_make_.size(); ++i)
        made_.emplace(std::string(1, NEW_MARK) + std::to_string(i), store.add_product(to_make_[i]));
    return to_make_.size() - first;
}

const std::string& ProductMatcher::id_of(const std::string& found) const {
    if (!is_new(found)) return found;
    return made_.at(found);
}

// ---- the store's side ----

Record DataStore::product_snapshot(const Record& p) {
    Record out = Record::object();
    for (const std::string& f : SNAP_FIELDS) out[f] = member(p, f);
    return out;
}

std::string DataStore::_match_product(const Record& snap) {
    ProductMatcher matcher(products());
    const std::string found = matcher.find(snap);
    if (matcher.create(*this) > 0) reload_products();
    return matcher.id_of(found);
}

}  // namespace varokan
