// What a sale settles beside its lines, payment parts, stock, gift card and bonus, inside
// the sale's own write transaction, so that a refusal leaves nothing half-written:
// - the manual discount the acting user's role may give (refused before any write);
// - the coupon whose discount the sale carries (used once, by this sale);
// - the reservations whose deposit pays part of the sale (closed with it).
// `s` is the sale record about to be written, `extra` what the caller passed with it.
//
// Threads: window thread only: it runs inside the store's write transaction on its connection.
#pragma once

#include "store/record.h"

namespace varokan {

class DataStore;

void check_sale_discount(DataStore& store, const Record& s, const Record& extra);
void use_sale_coupon(DataStore& store, const Record& s, const Record& extra);
void close_sale_reservations(DataStore& store, const Record& s, const Record& extra);

}  // namespace varokan
