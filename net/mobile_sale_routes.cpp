// The phone till's sale, print and reprint routes. The sale is worked out and recorded on the
// window thread for the phone session's user, who is the store's acting user for that step;
// the phone's own sale id makes a resend after a lost reply return the sale already booked.
#include <cmath>

#include "net/mobile_server.h"
#include "store/actor_scope.h"
#include "store/errors.h"
#include "store/phone_sale.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::net {

namespace {

constexpr double PHONE_SALE_WAIT_S = 60;
constexpr const char* PHONE_NO_RECEIPT = "Çek tapılmadı";

Record phone_or_nothing(const Record& v) { return !phone_given(v) ? Record() : v; }

PhoneSaleRequest phone_sale_request(const MobileSession& s, const Record& req) {
    PhoneSaleRequest sale;
    sale.user = s.user;
    sale.terminal = s.dev_name;
    sale.lines = !phone_given(member(req, "lines")) ? Record::array() : member(req, "lines");
    sale.method = text_of(member(req, "method"));
    sale.customer_id = phone_or_nothing(member(req, "customer_id"));
    sale.cart_pct = !phone_given(member(req, "pct")) ? Record(0) : member(req, "pct");
    sale.credit_code = text_of(member(req, "code"));
    sale.sale_id = MobileServer::clean_sale_id(member(req, "sale_id"));
    sale.given = phone_or_nothing(member(req, "given"));
    sale.offline_at = phone_or_nothing(member(req, "offline_at"));
    return sale;
}

Record phone_sale_reply(const Record& sale) {
    const std::string id = field(sale, "id");
    return Record{{"id", id},
                  {"no", pyupper(id)},
                  {"total", member(sale, "total")},
                  {"method", member(sale, "payment_method")},
                  {"given", member(sale, "given")},
                  {"change", member(sale, "change")},
                  {"customer", field(sale, "customer_name")}};
}

}  // namespace

std::string MobileServer::clean_sale_id(const Record& given) {
    return cut_chars(letters_and_numbers(text_of(given)), 12);
}

Record MobileServer::receipt_payload(const Record& sale, const Record& cols) {
    if (!hooks_.receipt_payload) return Record::object();
    try {
        const Record built = hooks_.receipt_payload(sale, text_of(cols) == "48" ? 48 : 32);
        return built.is_object() ? built : Record::object();
    } catch (const std::exception&) {
        return Record::object();  // the receipt is a courtesy: the sale stands without it
    }
}

void MobileServer::_after_sale() {
    if (!hooks_.after_sale) return;
    try {
        hooks_.after_sale();
    } catch (...) {
        // the phone's reply never depends on the window's refresh
    }
}

Record MobileServer::api_sale(const Record& req, const std::string&) {
    const MobileSession session = _session(req);
    const PhoneSaleRequest sale = phone_sale_request(session, req);
    const Record cols = member(req, "cols");
    Record out = call(
        [&]() -> Record {
            Record stored;
            {
                ActorScope acting(store_, field(session.user, "username"), field(session.user, "full_name"));
                stored = mobile_sale(store_, sale);
            }
            Record reply = receipt_payload(stored, cols);
            reply["sale"] = phone_sale_reply(stored);
            return reply;
        },
        PHONE_SALE_WAIT_S);
    _after_sale();
    // The sale first, then the receipt parts, as the phone reads them.
    Record ordered{{"sale", out["sale"]}};
    for (auto& [k, v] : out.items())
        if (k != "sale") ordered[k] = v;
    return ordered;
}

Record MobileServer::api_print(const Record& req, const std::string&) {
    _session(req);
    const std::string sale_id = text_of(member(req, "sale_id"));
    const Record given = member(req, "given");
    call([&]() -> Record {
        const Record sale = store_.get_sale(sale_id);
        if (!sale.is_object()) throw ValidationError(PHONE_NO_RECEIPT);
        if (!hooks_.print_receipt) throw ValidationError("Bu kompüterdə çek printeri qurulmayıb");
        try {
            hooks_.print_receipt(sale, given);
        } catch (const ValidationError&) {
            throw;
        } catch (const std::exception& e) {
            throw ValidationError(e.what());  // the printer's own message, for the phone
        }
        return Record();
    });
    return Record{{"ok", true}};
}

Record MobileServer::api_reprint(const Record& req, const std::string&) {
    _session(req);
    const std::string sale_id = text_of(member(req, "sale_id"));
    const Record cols = member(req, "cols");
    return call([&]() -> Record {
        const Record sale = store_.get_sale(sale_id);
        if (!sale.is_object()) throw ValidationError(PHONE_NO_RECEIPT);
        return receipt_payload(sale, cols);
    });
}

}  // namespace varokan::net
