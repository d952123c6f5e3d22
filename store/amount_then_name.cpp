#include "store/amount_then_name.h"

#include <algorithm>

#include "store/reading_order.h"

namespace varokan {

void sort_by_amount_then_name(Records& rows, const char* key) {
    std::stable_sort(rows.begin(), rows.end(), [key](const Record& a, const Record& b) {
        const double x = number_of(member(a, key));
        const double y = number_of(member(b, key));
        if (x != y) return x > y;
        return reading_less(text_of(member(a, "name")), text_of(member(b, "name")));
    });
}

}  // namespace varokan
