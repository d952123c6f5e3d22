// The sale a code typed or scanned into the till's entry names by its receipt number: the
// sale's whole id, or its number as the screens show it. Asks only the store, so it may run
// off the window thread (a LAN client asks its server so).
#pragma once

#include <cstddef>
#include <string>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}  // namespace varokan

namespace varokan::app {

struct SaleLookup {
    Record sale;            // the one sale the code names; null when it names none or several
    std::size_t named = 0;  // how many sales it names
};

// Whether `code` is a whole sale id: 12 characters of 0-9, a-f and A-F.
bool is_sale_id(const std::string& code);

// A whole id names its sale; a shown number (sale_number, with or without "№") names every
// sale whose id begins with it. Any other code names none.
SaleLookup sale_of_receipt_number(StoreInterface& store, const std::string& code);

}  // namespace varokan::app
