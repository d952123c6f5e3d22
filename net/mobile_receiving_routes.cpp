// The phone till's receiving routes: the goods receipt, the supplier list with the product
// categories, the new product and the IMEI units of a model. The receipt and the new product
// are the phone session user's, who is the store's acting user for them.
#include <algorithm>

#include "net/mobile_rows.h"
#include "net/mobile_server.h"
#include "store/actor_scope.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/phone_devices.h"
#include "store/phone_receipt.h"
#include "store/phone_sale.h"
#include "store/text_fold.h"

namespace varokan::net {

namespace {

constexpr double PHONE_RECEIPT_WAIT_S = 60;
constexpr size_t PHONE_MOST_SUPPLIERS = 100;

// The note of an invoice the phone entered offline carries the time it was entered.
std::string phone_offline_note(const Record& req) {
    // The phone's entry time is appended as day, month, hour and minute. A time that cannot be
    // read is replaced by the present one, and trim drops the leading space left when the note is
    // empty.
    std::string note = text_of(member(req, "note"));
    const Record& at = member(req, "offline_at");
    if (!phone_given(at)) return note;
    const TimePoint when = phone_offline_time(at).value_or(now());
    return trim(note + " (oflayn " + format_local(when, "%d.%m %H:%M") + ")");
}

Record phone_supplier_row(const Record& s) {
    return Record{{"id", member(s, "id")},
                  {"name", field(s, "name")},
                  {"phone", field(s, "phone")},
                  {"debt", py_round(number_of(member(s, "debt")), 2)}};
}

// Expects q already lower-cased, as api_suppliers passes it, because only the name is lowered
// here. An empty q matches every supplier.
bool phone_supplier_matches(const Record& s, const std::string& q) {
    return q.empty() || pylower(field(s, "name")).find(q) != std::string::npos ||
           field(s, "phone").find(q) != std::string::npos;
}

}  // namespace

Record MobileServer::api_receipt(const Record& req, const std::string&) {
    const MobileSession session = _session(req);
    Record reply = call(
        [&]() -> Record {
            // mobile_receipt works on a DataStore, so any other implementation of the store
            // interface is refused before the request is assembled.
            auto* own = dynamic_cast<DataStore*>(&store_);
            if (!own) throw ValidationError("Mal qəbulu yalnız server kompüterində edilir");
            PhoneReceiptRequest r;
            r.user = session.user;
            r.terminal = session.dev_name;
            // Missing lines become an empty array, and a missing paid amount becomes 0 below, so
            // mobile_receipt gets a value of the expected kind for both.
            r.lines = !phone_given(member(req, "lines")) ? Record::array() : member(req, "lines");
            r.supplier_id = member(req, "supplier_id");
            r.paid = !phone_given(member(req, "paid")) ? Record(0) : member(req, "paid");
            r.note = phone_offline_note(req);
            r.client_id = member(req, "rid");
            r.location = member(req, "loc");
            const Record stored = mobile_receipt(*own, r);
            const Record& items = member(stored, "items");
            return Record{{"id", member(stored, "id")},
                          {"no", field(stored, "invoice_no")},
                          {"total", member(stored, "total")},
                          {"lines", items.is_array() ? items.size() : 0},
                          {"supplier", field(stored, "supplier")}};
        },
        PHONE_RECEIPT_WAIT_S);
    // Reached only when the receipt was booked, since a failure in call() throws past it. The
    // hook's own failure is swallowed, so the booked receipt is still reported.
    _after_sale();
    return reply;
}

Record MobileServer::api_suppliers(const Record& req, const std::string&) {
    const std::string username = field(_session(req).user, "username");
    const std::string q = cut_chars(pylower(trim(text_of(member(req, "q")))), 40);
    return call([&]() -> Record {
        // Checked inside the window-thread step because the right is read from the store; nothing
        // is listed before it passes.
        if (!mobile_can_receive(store_, username)) throw PermissionError("Mal qəbulu hüququnuz yoxdur");
        Records all = store_.list_suppliers(true);
        // Both names are lowered for the comparison, which then goes byte by byte, so names
        // starting with a letter outside ASCII come after "z". The stable sort keeps the store's
        // order for equal names.
        std::stable_sort(all.begin(), all.end(), [](const Record& a, const Record& b) {
            return pylower(field(a, "name")) < pylower(field(b, "name"));
        });
        Record rows = Record::array();
        // The limit counts matching rows, not suppliers looked at. As the list is already sorted,
        // a search with 130 matches returns the first 100 by name.
        for (const Record& s : all)
            if (rows.size() < PHONE_MOST_SUPPLIERS && phone_supplier_matches(s, q)) rows.push_back(phone_supplier_row(s));
        return Record{{"suppliers", std::move(rows)}, {"cats", store_.product_categories()}};
    });
}

Record MobileServer::api_product_new(const Record& req, const std::string&) {
    const MobileSession session = _session(req);
    return call([&]() -> Record {
        const Record& card = member(req, "product");
        std::string id;
        {
            // The inner block ends the acting user's scope as soon as the product is added; the
            // search below runs outside it.
            ActorScope acting(store_, field(session.user, "username"), field(session.user, "full_name"));
            // A card that is missing or not an object is passed on as an empty object, so
            // mobile_add_product always gets an object to read.
            id = mobile_add_product(store_, session.user, card.is_object() ? card : Record::object());
        }
        // The product is looked up again in the store's list, so the phone gets the row as stored
        // and not as typed. With floor_stock false, "s" and "t" both carry the whole stock.
        for (const Record& p : *store_.products())
            if (field(p, "id") == id) return Record{{"product", phone_product_row(p, false, true)}};
        throw ValidationError("Mal tapılmadı");
    });
}

// No store of these editions tracks units by IMEI: the list is always empty.
Record MobileServer::api_units(const Record& req, const std::string&) {
    // The session is checked even though the answer is fixed, so a phone whose session has ended
    // is told to log in here too.
    _session(req);
    return Record{{"units", Record::array()}};
}

}  // namespace varokan::net
