// Goods received on a phone, and a new product typed on one. The phone names products,
// quantities and (where the user may) prices; the receipt is posted through `add_receipt` for
// the phone user, and the phone's client id is kept with the receipt in the receipt's own
// transaction, so a resend, however late, returns the receipt instead of posting the goods
// twice. A new product is checked and created with stock 0.
//
// Run only where the phone till server runs, for the user of a phone session: no LAN caller
// reaches them.
//
// Threads: window thread (they use the store).
#pragma once

#include <string>

#include "store/record.h"

namespace varokan {

class DataStore;
class StoreInterface;

// What the phone sent with one invoice; the user is the phone session's.
struct PhoneReceiptRequest {
    Record user;           // {"username", "full_name", ...}
    std::string terminal;  // the phone's name, appended to the note
    Record lines;          // [{"id", "qty", "cost", "price", "imeis"}...]
    Record supplier_id;
    Record paid = 0;
    Record note = "";
    Record client_id;      // the phone's own id of the invoice
    Record location;       // "store" for the shop floor, else the warehouse (warehouse mode)
};

// The stored receipt (`get_receipt`), the earlier one for a client id already posted.
// Refusals are PermissionError / ValidationError with the phone's message; nothing is written.
Record mobile_receipt(DataStore& store, const PhoneReceiptRequest& receipt);

// The client id as kept: its letters and digits, at most 16; empty for none.
std::string phone_client_id(const Record& given);

// The units a phone may give a new product, in the order the phone shows them.
extern const Texts MOBILE_UNITS;

// Creates the product of a phone's card ("name", "barcode", "category", "unit", "price",
// "cost") with stock 0 for `user`; the new id. Audited under the store's acting user.
std::string mobile_add_product(StoreInterface& store, const Record& user, const Record& data);

}  // namespace varokan
