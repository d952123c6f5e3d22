// What quick search finds for a typed text: the search key of the words, the cached index
// of the products and the grouped result rows (products, suppliers, customers, receipts and
// the screens of the menu), each group only for a user who may open its screens.
//
// Window thread only: the index is read and rebuilt there.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/shell/menu_model.h"
#include "store/product_cache.h"
#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

// Below this an amount owed counts as nothing (half a cent): debts and advances of hits.
inline constexpr double QS_CENT = 0.004;

// The search key every comparison of quick search is made between.
std::string _qs_norm(const std::string& text);

// The words of a query's key; none for a key without letters or digits.
std::vector<std::string> qs_words(const std::string& key);

// Does `text` (a search key) hold every word as a contiguous piece?
bool qs_has_words(const std::string& text, const std::vector<std::string>& words);

struct QsEntry {
    std::string full;  // key of name, barcode and category, joined by spaces
    std::string nm;    // key of the name
    const Record* product = nullptr;  // inside the indexed list
};

// The search keys of one product list, made once per list and kept while that list is the
// store's current one and its length stays.
class QsIndex {
  public:
    const std::vector<QsEntry>& get(const StoreInterface& store);
    size_t builds() const { return builds_; }
    // The product of that id in the list indexed last (the first of the id), else null.
    const Record* by_id(const std::string& id) const;

  private:
    ProductList list_;  // held, so no later list can reuse its address
    uint64_t store_gen_ = 0;
    size_t len_ = 0;
    std::vector<QsEntry> idx_;
    std::unordered_map<std::string, const Record*> ids_;
    size_t builds_ = 0;
};

// The product hits in display order: the barcode hit first, then names that begin with the
// query key, then the rest, by name key; equal keys keep the list's order.
std::vector<const Record*> qs_product_hits(const std::vector<QsEntry>& index, const Record* bc,
                                           const std::string& nq,
                                           const std::vector<std::string>& words);

// Is the trimmed text a code to look up as a barcode (digits and spaces, at least 6 long)?
bool qs_barcode_query(const std::string& trimmed);

struct QsRow {
    std::string grp, iid, title, info, tag;
    std::string kind;  // product, supplier, customer, receipt, view, new
    Record obj;
};

// Where the search reads what lies beyond the product index; a missing piece gives nothing.
struct QsSources {
    std::function<bool(const std::string& view)> may_open;
    std::function<bool(const std::string& right)> perm;
    std::function<Record(const std::string& code)> by_barcode;  // product or null
    std::function<Records()> suppliers;                         // with balances
    std::function<Records(const std::string& q, int limit)> customers;
    std::function<Records(const std::string& q, int limit)> receipts;
    std::function<std::vector<MenuSection>()> menu;
};

// What survives searches: the product index (one per window) and the supplier list with
// balances (one per search widget; reset to load it again at the next search).
struct QsCache {
    QsIndex& index;
    std::optional<Records>& sups;
};

std::vector<QsRow> _qs_results(const std::string& q, const StoreInterface* store,
                               const QsSources& src, QsCache cache);

}  // namespace varokan::app
