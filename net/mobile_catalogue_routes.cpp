// The phone till's catalogue, scan and customer routes: read-only, each checking the session
// first and reading the store on the window thread. The catalogue is keyed by the product
// list's version and whether the user may receive goods, so an unchanged list costs a
// two-field reply.
#include "net/mobile_rows.h"
#include "net/mobile_server.h"
#include "store/phone_devices.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "store/warehouse_stock.h"

namespace varokan::net {

namespace {

// Time limit for the window-thread step that builds the full list; the scan and customer steps
// keep the default limit of call().
constexpr double PHONE_LIST_WAIT_S = 60;
constexpr size_t PHONE_MOST_CUSTOMERS = 20;

int phone_flag(const Record& v) { return truth_of(v) ? 1 : 0; }

Record phone_customer_row(const Record& c) {
    return Record{{"id", member(c, "id")},
                  {"name", field(c, "name")},
                  {"phone", field(c, "phone")},
                  {"bonus", number_of(member(c, "bonus"))},
                  {"debt", number_of(member(c, "debt"))}};
}

}  // namespace

// Without the receiving right, "k" and "t" are left out of the row altogether, not sent as 0, so
// the phone can tell "not shown" from a real zero cost.
Record phone_product_row(const Record& p, bool floor_stock, bool receives) {
    Record row{{"id", field(p, "id")},
               {"n", field(p, "name")},
               {"p", number_of(member(p, "price"))},
               {"b", field(p, "barcode")},
               {"c", field(p, "category")},
               {"u", field(p, "unit")},
               {"s", floor_stock ? store_qty(p) : number_of(member(p, "stock"))},
               {"q", phone_flag(member(p, "quick"))},
               {"w", phone_flag(member(p, "weighed"))}};
    if (receives) {
        row["k"] = number_of(member(p, "cost"));
        row["t"] = number_of(member(p, "stock"));
    }
    return row;
}

Record phone_catalogue(StoreInterface& store, bool receives) {
    const bool floor_stock = warehouse_on(store);
    Record rows = Record::array();
    for (const Record& p : *store.products()) rows.push_back(phone_product_row(p, floor_stock, receives));
    double promo = 0;
    // The percent is sent only when the feature is on and the promotion is active; otherwise promo
    // stays 0.
    if (store.feature("promo_discount")) {
        const Record s = store.promo_settings();
        if (truth_of(member(s, "active"))) promo = number_of(member(s, "pct"));
    }
    return Record{{"products", std::move(rows)}, {"neg", store.allow_negative_stock()}, {"promo", promo}};
}

Record MobileServer::api_products(const Record& req, const std::string&) {
    const std::string username = field(_session(req).user, "username");
    // The right is asked of the store on each request, not taken from the session, so granting or
    // withdrawing it takes effect without a new login.
    const bool receives = truth_of(call([&] { return Record(mobile_can_receive(store_, username)); }));
    // At list version 57 the key is "57r" for a user who may receive goods and "57" for others. A
    // change of right therefore changes the key and brings a full list, with or without the cost
    // fields.
    const std::string key = std::to_string(store_.products_ver()) + (receives ? "r" : "");
    const Record& held = member(req, "ver");
    if (!held.is_null() && text_of(held) == key) return Record{{"ver", key}, {"same", true}};
    return call(
        [&] {
            // The reply carries the key worked out before this step. If the list changes in
            // between, newer rows go out under the older key, and the phone's next request fetches
            // the list again.
            Record out{{"ver", key}};
            Record catalogue = phone_catalogue(store_, receives);
            for (auto& [k, v] : catalogue.items()) out[k] = std::move(v);
            return out;
        },
        PHONE_LIST_WAIT_S);
}

Record MobileServer::api_scan(const Record& req, const std::string&) {
    _session(req);
    const std::string code = cut_chars(trim(text_of(member(req, "code"))), 64);
    return call([&] {
        const Record found = store_.resolve_barcode(code);
        // The conditional makes a temporary copy, which the const reference keeps alive to the end
        // of the lambda. An empty or non-array answer gives a null product and falls through to
        // the error reply.
        const Record& product = found.is_array() && !found.empty() ? found[0] : Record();
        // The quantity is the second element of the answer and is read only once the first has
        // proved to be a product.
        if (product.is_object()) return Record{{"id", field(product, "id")}, {"qty", found[1]}};
        return Record{{"error", "Barkod tapılmadı: " + code}};
    });
}

Record MobileServer::api_customers(const Record& req, const std::string&) {
    _session(req);
    const std::string q = cut_chars(text_of(member(req, "q")), 40);
    return call([&] {
        Record rows = Record::array();
        // The limit is handed to the search itself, so no further cut is made here.
        for (const Record& c : store_.find_customers(q, static_cast<int>(PHONE_MOST_CUSTOMERS))) rows.push_back(phone_customer_row(c));
        return rows;
    });
}

}  // namespace varokan::net
