// The restaurant edition's value: what the restaurant edition changes of the values,
// tables and screen table the main window runs with.
#pragma once

#include "app/edition.h"

namespace varokan::restaurant {

// The restaurant edition. Its own screens are not built yet, so it runs with the retail
// menus, role table and screen table and the retail values (its first-run form and its
// palette are chosen by the window's mode); each restaurant screen, as it comes, puts its
// rows into these tables here.
app::Edition restaurant_edition();

}  // namespace varokan::restaurant
