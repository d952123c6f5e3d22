/*
 * Sorts products into kinds and answers catalogue questions by kind: filtering, counting and
 * listing categories. Every read goes through rs_kind_of, which maps a missing or foreign kind to
 * "dish", so each product falls under exactly one known key. The free functions work on whatever
 * list they are handed, and the store's methods at the end pass them its current product list.
 */
#include "restaurant/store/product_kinds.h"

#include <algorithm>
#include <set>

#include "restaurant/store/restoran_store.h"
#include "store/reading_order.h"

namespace varokan::restaurant {

// The keys here define what a valid kind is: is_rs_kind, the labels and the counts all read this
// table, and a product with a key absent from it is treated as a dish.
const KindLabels RS_KINDS = {
    {"dish", "Menyu yeməyi"}, {"goods", "Hazır mal"}, {"raw", "Xammal"}, {"semi", "Yarımfabrikat"}};
const KindLabels RS_KIND_PLURAL = {
    {"dish", "Menyu"}, {"goods", "Hazır mal"}, {"raw", "Xammal"}, {"semi", "Yarımfabrikat"}};
const Texts RS_SELLABLE = {"dish", "goods"};
const Texts RS_STOCKED = {"goods", "raw", "semi"};
const Texts RS_RECIPE_OWNERS = {"dish", "semi"};
const std::vector<std::pair<std::string, Texts>> RS_UNITS = {
    {"dish", {"ədəd", "porsiya", "stəkan", "fincan"}},
    {"goods", {"ədəd", "şüşə", "qutu", "paket", "kq", "l"}},
    {"raw", {"ədəd", "kq", "l", "paket"}},
    {"semi", {"ədəd", "kq", "l", "porsiya"}},
};

bool is_rs_kind(const std::string& key) {
    return std::any_of(RS_KINDS.begin(), RS_KINDS.end(),
                       [&](const auto& kind) { return kind.first == key; });
}

bool is_recipe_owner_kind(const std::string& key) {
    return std::find(RS_RECIPE_OWNERS.begin(), RS_RECIPE_OWNERS.end(), key) !=
           RS_RECIPE_OWNERS.end();
}

std::string rs_kind_label(const std::string& key) {
    for (const auto& [k, label] : RS_KINDS)
        if (k == key) return label;
    return "";
}

std::string rs_kind_of(const Record& p) {
    const Record& kind = member(p, "rs_kind");
    if (!kind.is_string()) return "dish";
    const std::string& key = kind.get_ref<const std::string&>();
    return is_rs_kind(key) ? key : "dish";
}

namespace {

// The wanted kind keys of a `kind` argument: one text, or the texts of a list.
std::set<std::string> wanted_kinds(const Record& kind) {
    // An empty list, or one without any text in it, gives an empty set and so matches no product,
    // unlike a null kind, which the callers treat as no filter.
    std::set<std::string> wanted;
    if (kind.is_array()) {
        for (const Record& k : kind)
            if (k.is_string()) wanted.insert(k.get<std::string>());
    } else {
        wanted.insert(text_of(kind));
    }
    return wanted;
}

}  // namespace

Records rs_products_in(const Records& list, const Record& kind) {
    if (kind.is_null()) return list;
    const std::set<std::string> wanted = wanted_kinds(kind);
    Records out;
    for (const Record& p : list)
        if (wanted.count(rs_kind_of(p))) out.push_back(p);
    return out;
}

Record rs_kind_counts_in(const Records& list) {
    Record counts = Record::object();
    // Seeding each key with zero keeps kinds without products in the answer and gives the
    // increment below a number to read, since rs_kind_of returns only these keys.
    for (const auto& [key, label] : RS_KINDS) counts[key] = 0;
    for (const Record& p : list) counts[rs_kind_of(p)] = counts[rs_kind_of(p)].get<int64_t>() + 1;
    return counts;
}

Texts rs_categories_in(const Records& list, const Record& kind) {
    // Read in place: copying the kind's records only to read one field of each would cost
    // more than the whole answer in a large catalogue.
    const std::set<std::string> wanted = kind.is_null() ? std::set<std::string>{} : wanted_kinds(kind);
    std::set<std::string> seen;
    Texts out;
    for (const Record& p : list) {
        // The null test has to come first, because `wanted` is also empty when no filter was given
        // and would otherwise drop every product.
        if (!kind.is_null() && !wanted.count(rs_kind_of(p))) continue;
        std::string category = text_of(member(p, "category"));
        // The set takes its own copy before the text is moved into the result, and the move
        // happens only for a category not met before.
        if (!category.empty() && seen.insert(category).second) out.push_back(std::move(category));
    }
    sort_for_reading(out);
    return out;
}

}  // namespace varokan::restaurant

// ---- the store's reads, over its own product list ----

namespace varokan::restaurant {

// The qualified name is needed: inside the class a plain rs_kind_of would find this method and
// call itself without end.
std::string RestoranStore::rs_kind_of(const Record& p) { return restaurant::rs_kind_of(p); }

Records RestoranStore::rs_products(const Record& kind) { return rs_products_in(*products(), kind); }

Record RestoranStore::rs_kind_counts() { return rs_kind_counts_in(*products()); }

Texts RestoranStore::rs_categories(const Record& kind) {
    return rs_categories_in(*products(), kind);
}

Records RestoranStore::rs_recipe_owners() {
    // The key list becomes an array record, so products of either owner kind pass, including those
    // without a stored kind, which count as dishes.
    return rs_products_in(*products(), Record(RS_RECIPE_OWNERS));
}

}  // namespace varokan::restaurant
