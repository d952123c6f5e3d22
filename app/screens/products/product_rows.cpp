/*
 * Turns the store's product records into finished table rows and into the texts shown around the
 * table. kept_products comes first: it narrows the list to pointers, and every view is then built
 * from those pointers, either straight through list_rows and desc_rows or by way of plu_products
 * and product_folders. The pointers lead into the caller's list, so that list must stay alive and
 * unchanged until the rows are built. Flat rows and the rows inside folders both get their cells
 * from product_cells and their colour from red_tag, so a product looks the same in each view.
 * Nothing is remembered between calls; the stripe counter of the folder view belongs to the
 * caller.
 */
#include "app/screens/products/product_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "app/kits/folder_rows.h"
#include "app/kits/text_format.h"
#include "store/editions.h"
#include "store/product_fields.h"
#include "store/reading_order.h"
#include "store/store_interface.h"
#include "store/scale_barcodes.h"
#include "store/text_fold.h"
#include "store/warehouse_stock.h"

namespace varokan::app {

// The first entry is the same text kept_products compares with to switch the category filter off,
// so a chosen value can go into the filter unchanged.
Texts category_choices(StoreInterface& store) {
    Texts values{PR_ALL_CATEGORIES};
    for (const std::string& c : store.product_categories()) values.push_back(c);
    return values;
}

namespace {

// A PLU that is not a number sorts after every numbered one.
constexpr int64_t PLU_NOT_A_NUMBER = 1000000000;
// Slack for binary rounding: a cost of 0.1 + 0.2 is stored slightly above 0.3 and must not turn a
// price of 0.3 red, while a real difference of 0.01 still does.
constexpr double RED_MARGIN = 0.000000001;

// Whether the lower-case query `q` occurs in `codes` in any letter case; codes are mostly
// digits, which need no lower-casing.
bool codes_hold(const std::string& codes, const std::string& q) {
    // Bytes from 0x80 up belong to UTF-8 letters that only pylower can fold. The parameter must be
    // unsigned char: as a signed char such a byte is negative and the test would miss it.
    const bool plain = std::none_of(codes.begin(), codes.end(), [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || c >= 0x80;
    });
    return (plain ? codes : pylower(codes)).find(q) != std::string::npos;
}

// The PLU text without its leading zeros ("000" gives "").
std::string plu_unpadded(const Record& plu) {
    // " 007 " gives "7". Null and the empty text leave early, and kept_products relies on the ""
    // result never matching, since it compares only with a query that is not empty.
    if (plu.is_null() || (plu.is_string() && plu.get_ref<const std::string&>().empty())) return "";
    const std::string s = trim(text_of(plu));
    const size_t first = s.find_first_not_of('0');
    return first == std::string::npos ? "" : s.substr(first);
}

// At most nine digits are read, so the largest result is 999999999, one below the marker, and
// stoll cannot overflow. Ten digits or more sort with the PLUs that are not numbers.
int64_t plu_sort_number(const Record& p) {
    const std::string k = plu_key(member(p, "plu"));
    if (!all_digits(k) || k.size() > 9) return PLU_NOT_A_NUMBER;
    return std::stoll(k);
}

// A PLU of blanks counts as none. A PLU of letters passes, so the PLU view can hold rows whose PLU
// cell shows a dash.
bool weighed_with_plu(const Record& p) {
    return truth_of(member(p, "weighed")) && !trim(text_of(member(p, "plu"))).empty();
}

// An id missing from the index and an id with an empty name both give "", which supplier_kept
// treats as having no supplier.
std::string supplier_of(const SupplierIndex& suppliers, const Record& p) {
    if (suppliers.empty()) return "";
    const auto it = suppliers.find(text_of(member(p, "id")));
    return it == suppliers.end() ? "" : it->second;
}

bool supplier_kept(const std::string& chosen, const SupplierIndex& suppliers, const Record& p) {
    if (chosen.empty() || chosen == PR_ALL_SUPPLIERS) return true;
    const std::string entry = supplier_of(suppliers, p);
    return chosen == PR_NO_SUPPLIER ? entry.empty() : entry == chosen;
}

// Percentages of a category rule: the shortest general form, six significant digits.
std::string rule_pct(double v) {
    // 10.0 gives "10", 7.5 gives "7.5" and 12.34567 gives "12.3457". The longest result, with sign
    // and exponent, stays far below 32 bytes.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// The optional is always filled: the margin function gets 0 for a missing price or cost, not an
// empty value.
std::optional<double> number_or_zero(const Record& v) { return number_of(v, 0.0); }

TableRow product_row(const ProductCellTexts& t, const Record& n, const Record& p) {
    return TableRow{text_of(member(p, "id")), product_cells(t, n, p), red_tag(p)};
}

}  // namespace

// Anything but an object gives an empty index, with which supplier_of answers "" at once for every
// product.
SupplierIndex supplier_index(const Record& map) {
    SupplierIndex out;
    if (!map.is_object()) return out;
    out.reserve(map.size());
    for (const auto& [id, name] : map.items()) out.emplace(id, text_of(name));
    return out;
}

std::vector<const Record*> kept_products(const Records& list, const ProductFilter& filter,
                                         const SupplierIndex& suppliers, const ProductFolds* folds) {
    // Trimming comes before the test for an empty query, so a search of blanks filters nothing.
    // The lower-case form is what codes_hold expects of its query.
    const std::string q = pylower(trim(filter.q));
    const NameQuery query(q);
    const bool all_cats = filter.category == PR_ALL_CATEGORIES;
    // Folded names and codes are read by the product's position in `list`, so they serve only if
    // they fit this list. Otherwise each name and code is folded on the spot.
    const bool folded = folds && folds->fit(list);
    std::vector<const Record*> out;
    for (size_t i = 0; i < list.size(); ++i) {
        const Record& p = list[i];
        if (!all_cats && text_of(member(p, "category")) != filter.category) continue;
        if (!supplier_kept(filter.supplier, suppliers, p)) continue;
        // One hit among name, codes and PLU is enough. The PLU must match as a whole: "12" finds
        // PLU "0012" but not "123", and a typed "0012" does not match by PLU because the query
        // keeps its zeros.
        if (!q.empty()) {
            const bool name_found =
                folded ? query.finds(folds->folds[i].name) : query.finds(fold_name(member(p, "name")));
            // Codes are compared in lower case on both sides: a scanned "ABC12" and a
            // stored "abc12" are one code.
            const bool found = name_found || codes_hold(folded ? folds->folds[i].codes : bc_text(p), q) ||
                               plu_unpadded(member(p, "plu")) == q;
            if (!found) continue;
        }
        out.push_back(&p);
    }
    return out;
}

// A stock of exactly 0 and a cost equal to the price are not red.
Texts red_tag(const Record& p) {
    const double stock = number_of(member(p, "stock"), 0.0);
    const double cost = number_of(member(p, "cost"), 0.0);
    const double price = number_of(member(p, "price"), 0.0);
    if (stock < 0 || cost > price + RED_MARGIN) return {"red"};
    return {};
}

std::string stock_text(const Record& p, bool wh) {
    std::string txt = fmt_qty(member(p, "stock")) + " " + text_of(member(p, "unit"));
    const double w = wh ? wh_qty(p) : 0.0;
    if (w > 0) txt += "  (mağaza " + fmt_qty(store_qty(p)) + " · anbar " + fmt_qty(w) + ")";
    return txt;
}

// A PLU made of zeros unpads to "", which is shown as "0" so that it differs from the dash of a
// product without a usable PLU.
std::string plu_cell(const Record& p) {
    if (!truth_of(member(p, "weighed"))) return "—";
    const std::string plu = trim(text_of(member(p, "plu")));
    if (!all_digits(plu)) return "—";
    const std::string n = plu_unpadded(plu);
    return n.empty() ? "0" : n;
}

// The order of the cells is the order of the table's columns, and folder_row builds its own array
// of eleven to the same order, so a column added here must be added there too. A missing VAT flag
// counts as with VAT. `pct` is tested first because calling an empty std::function throws.
Record product_cells(const ProductCellTexts& t, const Record& n, const Record& p,
                     const std::string& indent) {
    const std::string barcode = text_of(member(p, "barcode"));
    const Record& vat = member(p, "vat_eligible");
    const std::string sup = t.suppliers ? supplier_of(*t.suppliers, p) : "";
    const Record& cost = member(p, "cost");
    const Record& price = member(p, "price");
    return Record::array({n,
                          indent + text_of(member(p, "name")),
                          text_of(member(p, "category")),
                          barcode.empty() ? "—" : barcode,
                          fmt_money(number_of(cost, 0.0)),
                          t.pct ? t.pct(number_or_zero(cost), number_or_zero(price)) : "",
                          fmt_money(number_of(price, 0.0)),
                          vat.is_null() || truth_of(vat) ? t.vat_label : "ƏDV-siz",
                          stock_text(p, t.wh),
                          plu_cell(p),
                          sup.empty() ? "—" : sup});
}

// Names are read in the Azerbaijani alphabet, whatever their letter case.
void sort_by_name(std::vector<const Record*>& products) {
    sort_for_reading(products, [](const Record* p) { return text_of(member(*p, "name")); });
}

// `kept` is taken by value, so sorting it leaves the caller's order alone.
std::vector<TableRow> list_rows(std::vector<const Record*> kept, const ProductCellTexts& t) {
    sort_by_name(kept);
    std::vector<TableRow> rows;
    rows.reserve(kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        rows.push_back(product_row(t, static_cast<int64_t>(i + 1), *kept[i]));
    return rows;
}

// Relies on `kept` having the newest product last. Three products give rows numbered 3, 2, 1, each
// number being the product's place in `kept`.
std::vector<TableRow> desc_rows(const std::vector<const Record*>& kept, const ProductCellTexts& t) {
    std::vector<TableRow> rows;
    rows.reserve(kept.size());
    // The test comes before the decrement, so an unsigned k of 0 ends the loop and an empty list
    // never enters it.
    for (size_t k = kept.size(); k-- > 0;)
        rows.push_back(product_row(t, static_cast<int64_t>(k + 1), *kept[k]));
    return rows;
}

// Sorts by PLU number, then by the reading key of the name, which is computed once per product
// instead of at each comparison.
std::vector<const Record*> plu_products(const std::vector<const Record*>& kept) {
    std::vector<std::pair<std::pair<int64_t, std::string>, const Record*>> keyed;
    for (const Record* p : kept)
        if (weighed_with_plu(*p))
            keyed.push_back({{plu_sort_number(*p), reading_key(text_of(member(*p, "name")))}, p});
    // Only the keys are compared. Comparing whole entries would bring in the pointers and make the
    // order of equal products depend on memory addresses.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const Record*> out;
    for (const auto& k : keyed) out.push_back(k.second);
    return out;
}

std::vector<TableRow> plu_rows(const std::vector<const Record*>& listed, const ProductCellTexts& t) {
    std::vector<TableRow> rows;
    rows.reserve(listed.size());
    for (size_t i = 0; i < listed.size(); ++i)
        rows.push_back(product_row(t, static_cast<int64_t>(i + 1), *listed[i]));
    return rows;
}

// Products sharing a PLU count once among the numbers but separately in the opening count. PLUs 1,
// 2, 5, 5 give 4 products, largest 5, and 2 free numbers, the smallest being 3.
std::string plu_info(const std::vector<const Record*>& listed) {
    std::set<int64_t> used;
    for (const Record* p : listed)
        if (const int64_t n = plu_sort_number(*p); n < PLU_NOT_A_NUMBER) used.insert(n);
    const int64_t largest = used.empty() ? 0 : *used.rbegin();
    int64_t free_count = 0, smallest_free = 0;
    for (int64_t n = 1; n <= largest; ++n) {
        if (used.count(n)) continue;
        // n rises, so the first gap met is the smallest one; a count still at 0 marks it.
        if (!free_count) smallest_free = n;
        ++free_count;
    }
    std::string s = "⚖ " + std::to_string(listed.size()) + " çəki malı — PLU-ya görə";
    if (!used.empty()) s += "  •  ən böyük PLU " + std::to_string(largest);
    if (free_count)
        s += "  •  boş nömrə: " + std::to_string(free_count) + " (yeni mala ən kiçiyi verilir: " +
             std::to_string(smallest_free) + ")";
    return s + "  •  \"PLU\" başlığına bir də vurun — adi siyahı";
}

// Sorting by name before the split puts each folder's products in name order without a sort per
// folder. Products without a category share a folder with those whose category is literally
// PR_OTHER_CATEGORY.
std::vector<ProductFolder> product_folders(std::vector<const Record*> kept) {
    sort_by_name(kept);
    std::vector<ProductFolder> folders;
    std::map<std::string, size_t> at;
    for (const Record* p : kept) {
        std::string cat = text_of(member(*p, "category"));
        if (cat.empty()) cat = PR_OTHER_CATEGORY;
        // The map holds positions, not pointers, because push_back may move the folders. emplace
        // leaves an existing entry alone, so `it` leads to the right folder in both cases.
        auto [it, added] = at.emplace(cat, folders.size());
        if (added) folders.push_back({cat, {}});
        folders[it->second].products.push_back(p);
    }
    // Must come last: it moves the folders, after which the positions in `at` no longer hold.
    sort_for_reading(folders, [](const ProductFolder& f) -> const std::string& { return f.name; });
    return folders;
}

FolderRow folder_row(const ProductFolder& folder, int number, bool open, const Record& rule,
                     const ProductCellTexts& t, int& row_counter) {
    // Stock below zero counts as 0 and cannot lower the folder's value: cost 2 with stock 5 and
    // cost 3 with stock -4 give 10, not -2.
    double value = 0;
    for (const Record* p : folder.products)
        value += number_of(member(*p, "cost"), 0.0) * std::max(0.0, number_of(member(*p, "stock"), 0.0));
    std::string name = std::string(open ? "📂 " : "📁 ") + folder.name + "   (" +
                       std::to_string(folder.products.size()) + " mal)";
    if (const double disc = number_of(member(rule, "disc"), 0.0); disc != 0)
        name += "   · endirim " + rule_pct(disc) + "%";
    if (const double bonus = number_of(member(rule, "bonus"), 0.0); bonus != 0)
        name += "   · bonus " + rule_pct(bonus) + "%";
    FolderRow out;
    out.row = TableRow{folder_row_id(folder.name),
                       Record::array({number, name, folder.name, "", "", "", "", "",
                                      "alış " + fmt_money(value), "", ""}),
                       {FOLDER_ROW_TAG}};
    // The folder row counts before the early return, so closed folders shift the stripes as well.
    // Starting from 0, an open folder of two products leaves the counter at 1, its first child is
    // "odd", its second is not, and the counter ends at 3.
    ++row_counter;
    if (!open) return out;
    for (size_t i = 0; i < folder.products.size(); ++i) {
        const Record& p = *folder.products[i];
        // A text, not a number: as a number, "3.10" would be the same as "3.1".
        const std::string n = std::to_string(number) + "." + std::to_string(i + 1);
        TableRow child{text_of(member(p, "id")), product_cells(t, n, p, "      "), red_tag(p)};
        if (row_counter % 2 == 1) child.tags.push_back("odd");
        ++row_counter;
        out.children.push_back(std::move(child));
    }
    return out;
}

std::string cats_info(size_t folders, size_t products) {
    return std::to_string(folders) + " kateqoriya  •  " + std::to_string(products) +
           " mal  •  2 klik — qovluğu aç / bağla  •  sağ klik / F2 — adını dəyiş  •  "
           "\"Kateqoriya\" başlığına bir də vurun — adi siyahı";
}

// A single selected row still shows the hints; the selection count appears from two rows on.
std::string selection_info(size_t shown, size_t selected) {
    if (selected > 1)
        return std::to_string(shown) + " mal  •  seçilib: " + std::to_string(selected);
    return std::to_string(shown) + " mal  •  Ctrl+A — hamısını seç  •  sağ klik — əməliyyatlar";
}

// The two fixed entries are the texts supplier_kept tests for, so they must stay the same
// constants.
Texts supplier_values(const Records& suppliers) {
    Texts out{PR_ALL_SUPPLIERS, PR_NO_SUPPLIER};
    for (const Record& s : suppliers) out.push_back(text_of(member(s, "name")));
    return out;
}

std::string delete_question(size_t count) {
    return std::to_string(count) +
           " mal seçilib.\n\nHərəkəti olmayan mallar silinəcək (satılan, qəbul edilən mallara "
           "toxunulmur — onları arxivə köçürün).\nSilinmə «Hərəkət jurnalı»nda görünəcək.\n\n"
           "Davam edilsin?";
}

std::string delete_report(const Texts& deleted, const Texts& kept) {
    constexpr size_t LISTED = 12;
    std::string s = "Silindi: " + std::to_string(deleted.size()) + " mal.";
    if (kept.empty()) return s;
    s += "\n\nSilinmədi (" + std::to_string(kept.size()) + ") — hərəkəti var:\n";
    // The first name gets no line break because the heading already ends with one. With 13 names,
    // 12 are listed and followed by the ellipsis, while the heading still says 13.
    for (size_t i = 0; i < kept.size() && i < LISTED; ++i) s += (i ? "\n• " : "• ") + kept[i];
    if (kept.size() > LISTED) s += "\n…";
    return s + "\n\nBunları sağ klik → «Arxivə köçür» ilə gizlədə bilərsiniz.";
}

}  // namespace varokan::app
