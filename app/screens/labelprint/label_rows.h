// The label print screen's rows without a window: what one product's row shows, whether
// the search, category and filter show it, the info line, the categories and the count typed
// into a row.
//
// Threads: any thread; pure functions.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "app/list_tables/table_kit.h"
#include "app/screens/labelprint/label_selection.h"
#include "store/product_folds.h"
#include "store/record.h"
#include "store/text_fold.h"

namespace varokan::app {

// The filter choices, in menu order.
extern const Texts LP_FILTERS;
extern const std::string LP_ALL_CATS;

// What a refresh reads from the screen: the search text (trimmed, lower-cased by the
// caller's rule), the category and the filter, and the ids received in the last 7 days
// (asked only under that filter).
struct LabelListQuery {
    std::string search;
    NameQuery name;  // the search prepared for names (set with `search`)
    std::string category = LP_ALL_CATS;
    std::string filter = "Hamısı";
    std::set<std::string> recent;
};

// Whether the query shows product `p`. Codes are compared without regard to letter case, as
// the product and stock screens compare them.
// `fold`, when given, is the product's folded name and codes (store/product_folds.h).
bool lp_shows(const Record& p, const LabelListQuery& q, const LabelSelection& sel,
              const ProductFold* fold = nullptr);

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
