// The centre's goods cards and prices reaching the branches. The publishing store compares
// its products with the snapshot it last published and hands on the changed ones, each
// tagged under the network key; a receiving store applies only changes whose tag holds
// (the relay cannot set a branch's prices), matching by barcode, then by name or previous
// name, and creates what it lacks with stock 0.
//
// Threads: the window thread (the store's products and connection).
#pragma once

#include <string>
#include <utility>

#include "store/record.h"

namespace varokan {
class StoreInterface;
class DataStore;
}  // namespace varokan

namespace varokan::filial {

// "b:" and the trimmed barcode, else "n:" and the trimmed name in lower case.
std::string _pkey(const Record& p);
// Name, price (4 decimals, shortest form, 12 as "12.0", none or zero as "0"), unit and
// category joined by "|".
std::string _psig(const Record& p);
// The price as the signature writes it.
std::string price_text(const Record& price);

// The changes since the published snapshot, each with its tag, and the snapshot after them
// as its JSON text (what `br_cat_snap` stores).
std::pair<Records, Record> cat_changes(StoreInterface& st);
// Turns the sending of goods cards on from now: the published snapshot becomes the current
// catalogue, so the first publication carries only what changes after this, never the
// whole list over the other stores' names and prices.
void cat_send_from_now(StoreInterface& st);
// Switches the sending on in the branch settings, from now (cat_send_from_now); nothing
// happens when sending is on already.
void start_sending_catalogue(StoreInterface& st);
// What one application did: products changed, products made, records dropped for a tag
// that did not hold.
struct CatApplied {
    long long updated = 0, created = 0, dropped = 0;
};
// Applies pulled change records ({p: change}) in one transaction, against lookups that
// follow the records already applied, with one reload of the product list at the end.
// A record that is not an object, or whose `p` is neither empty nor an object, throws.
CatApplied cat_apply(DataStore& st, const Records& items, const std::string& network_key);

// The tag of one change under the network key, over its fields in a fixed order.
std::string change_tag(const std::string& network_key, const Record& change);

}  // namespace varokan::filial
