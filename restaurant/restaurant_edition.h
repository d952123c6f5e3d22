// The restaurant edition's value: its view titles, role table, locked views, stock
// document kinds, settings pages and screen table in place of the retail ones. The
// restaurant window (zidezizadev.h) is made with it.
#pragma once

#include "app/edition.h"

namespace varokan::restaurant {

// The restaurant edition. Its screens are not built yet: each view of its screen table
// opens the placeholder page until its screen comes, and then only its row here changes.
app::Edition restaurant_edition();

}  // namespace varokan::restaurant
