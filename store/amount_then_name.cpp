#include "store/amount_then_name.h"

#include <algorithm>
#include <tuple>

#include "store/reading_order.h"

namespace varokan {

void sort_by_amount_then_name(Records& rows, const char* key) {
    // Each row's amount and reading key made once: a sort compares every row many times.
    struct Keyed {
        double amount;
        std::string name;
        size_t at;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        keyed.push_back({number_of(member(rows[i], key)), reading_key(text_of(member(rows[i], "name"))), i});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.amount != b.amount) return a.amount > b.amount;
        return a.name < b.name;
    });
    Records sorted;
    sorted.reserve(rows.size());
    for (const Keyed& k : keyed) sorted.push_back(std::move(rows[k.at]));
    rows = std::move(sorted);
}

}  // namespace varokan
