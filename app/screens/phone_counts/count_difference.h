// How the phone stock counts chosen in the counts window differ from the program's stock:
// one row per counted product still in the product list, by the product's name in reading
// order, with the stock the program holds, the counted quantity moved on to now (what an
// approval sets the stock to) and the difference between the two.
//
// Threads: any thread; pure functions.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "net/vrbridge.h"
#include "store/record.h"

namespace varokan::app {

struct CountDiffRow {
    std::string pid, name;
    double stock = 0;    // the program's stock, 0 when it has none
    double counted = 0;  // the merged count moved on by the stock moves since it
    double diff = 0;     // counted - stock, to 3 decimals
    // "minus" below zero, "plus" above, "" when the two agree.
    std::string tag() const;
};

struct CountDifference {
    std::vector<CountDiffRow> rows;
    size_t counted = 0;    // products counted, those no longer listed included
    size_t differing = 0;  // rows whose difference is more than half a thousandth
};

// The rows of the merged counts `products` against the product list `catalogue`.
CountDifference count_difference(const std::vector<net::vrbridge::CountedProduct>& products,
                                 const Records& catalogue);

// The rows of the window's difference table: name, stock, counted and difference as text,
// tagged "minus" or "plus"; ids "p0", "p1"... in order.
std::vector<TableRow> count_difference_rows(const CountDifference& d);

// A difference as the table writes it: "+2", "-0.5", "0"; never an exponent.
std::string signed_qty(double d);

}  // namespace varokan::app
