// The label print screen's selection and rows, without a window: the products ticked for
// printing with their label counts, kept in the order they were ticked, and what one
// product's row shows and whether the search, category and filter show it.
//
// Window thread only (the selection lives in the window's screen memory).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::app {

// Product id → label count (at least 1), in the order products were first ticked. A count
// of 0 or less is never kept: the product leaves the selection instead.
class LabelSelection {
  public:
    std::optional<long long> count(const std::string& id) const;
    bool has(const std::string& id) const { return at_.count(id) > 0; }
    // Stores `n` for `id` (a new id goes to the end); n ≤ 0 removes it.
    void set(const std::string& id, long long n);
    void erase(const std::string& id);
    void clear();
    std::size_t size() const { return at_.size(); }
    long long total() const { return total_; }
    // (id, count) in selection order.
    std::vector<std::pair<std::string, long long>> ordered() const;

  private:
    struct Entry {
        std::uint64_t seq;
        long long n;
    };
    std::unordered_map<std::string, Entry> at_;
    std::map<std::uint64_t, std::string> order_;
    std::uint64_t next_ = 0;
    long long total_ = 0;
};

// The filter choices, in menu order.
extern const Texts LP_FILTERS;
extern const std::string LP_ALL_CATS;

// What a refresh reads from the screen: the search text (trimmed, lower-cased by the
// caller's rule), the category and the filter, and the ids received in the last 7 days
// (asked only under that filter).
struct LabelListQuery {
    std::string search;
    std::string category = LP_ALL_CATS;
    std::string filter = "Hamısı";
    std::set<std::string> recent;
};

// Whether the query shows product `p`. Codes are compared without regard to letter case, as
// the product and stock screens compare them.
bool lp_shows(const Record& p, const LabelListQuery& q, const LabelSelection& sel);

// The six values and the tags of a product's row (`odd` is the table's to add).
TableRow lp_row(const Record& p, const LabelSelection& sel);

// "12 mal  •  seçilib: 3 mal, 7 etiket".
std::string lp_info_text(std::size_t shown, const LabelSelection& sel);
// "🏷  Seçilənləri çap et (7)".
std::string lp_print_caption(const LabelSelection& sel);

// The categories of the products: "Bütün kateqoriyalar", then the distinct categories by
// plain code-point order.
Texts lp_categories(const Records& products);

// The count typed into a row's count cell: none when refused (not a number, below 0 or
// above 9999); else its whole part (0 removes the product). Empty text gives 0.
std::optional<long long> lp_typed_count(const std::string& text);

}  // namespace varokan::app
