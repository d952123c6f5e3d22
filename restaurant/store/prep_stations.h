// The preparation stations as they are stored: one JSON list under the meta key
// `rs_stations`, read with the built-in stations in place of a missing or unusable list.
#pragma once

#include "store/database.h"
#include "store/record.h"

namespace varokan::restaurant {

// The stations in their order, each exactly {id, name, printer}: the stored elements that
// have an id and a name, or, when none does, the built-in stations with the printers an
// earlier version kept under `rs_printer_<id>`. Never empty; never fails on stored text.
Records stations_in(Database& db);

}  // namespace varokan::restaurant
