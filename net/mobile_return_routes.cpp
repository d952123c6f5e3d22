// The phone till's returns: finding a receipt (or today's last ones) and taking chosen
// quantities of its lines back as a partial return. The phone user is the store's acting
// user for the whole return step, so the return code's grant, the refund right and every
// audit row are the phone user's; the return goes into the phone user's own shift.
#include <cmath>

#include "net/mobile_server.h"
#include "store/actor_scope.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/phone_sale.h"
#include "store/text_fold.h"

namespace varokan::net {

namespace {

constexpr double PHONE_RETURN_WAIT_S = 60;
constexpr size_t PHONE_MOST_RECENT = 20;

std::string phone_return_code(const Record& v) { return cut_chars(letters_and_numbers(text_of(v)), 24); }

// The role's base is compared, not the role name itself, so a role that the store bases on Admin
// or Super counts as an admin here.
bool phone_user_is_admin(StoreInterface& store, const Record& user) {
    const std::string base = text_of(store.role_base(member(user, "role")));
    return base == "Admin" || base == "Super";
}

// A stored net amount wins even when it is 0; only a null one is worked out. A line at 2.35 with
// quantity 3 and no net gives 7.05.
double phone_line_net(const Record& line) {
    const Record& net = member(line, "net");
    if (!net.is_null()) return py_round(number_of(net), 2);
    return py_round(number_of(member(line, "price")) * number_of(member(line, "quantity")), 2);
}

// The first 16 characters of an ISO time reach to the minute; the "T" between date and time
// becomes a space.
std::string phone_sale_time(const Record& sale) {
    std::string at = cut_chars(field(sale, "created_at"), 16);
    for (char& c : at)
        if (c == 'T') c = ' ';
    return at;
}

Record phone_sale_summary(const Record& sale) {
    Record items = Record::array();
    const Record& lines = member(sale, "items");
    // "i" is the line's position in the stored items. The phone sends it back as the key of a
    // chosen quantity, so the order must not be changed here. If items is not an array, the loop
    // ends before anything is indexed.
    for (size_t i = 0; lines.is_array() && i < lines.size(); ++i)
        items.push_back(Record{{"i", i},
                               {"n", field(lines[i], "name")},
                               {"q", member(lines[i], "quantity")},
                               {"u", field(lines[i], "unit")},
                               {"net", phone_line_net(lines[i])}});
    return Record{{"id", member(sale, "id")},
                  {"no", pyupper(field(sale, "id"))},
                  {"at", phone_sale_time(sale)},
                  {"cashier", field(sale, "cashier")},
                  {"total", member(sale, "total")},
                  {"method", field(sale, "payment_method")},
                  {"status", member(sale, "status")},
                  {"credit", py_round(number_of(member(sale, "credit_part")), 2)},
                  {"items", std::move(items)}};
}

Record phone_recent_row(const Record& sale) {
    const std::string at = field(sale, "created_at");
    const Record& lines = member(sale, "items");
    // In an ISO time the hour and minute are the five characters from position 11. The length test
    // keeps substr from throwing on an empty or short time.
    return Record{{"id", member(sale, "id")},
                  {"no", pyupper(field(sale, "id"))},
                  {"at", at.size() > 11 ? at.substr(11, 5) : ""},
                  {"total", member(sale, "total")},
                  {"cashier", field(sale, "cashier")},
                  {"n", lines.is_array() ? lines.size() : 0},
                  {"term", field(sale, "terminal")}};
}

// Line index → quantity of the lines chosen; refuses a bad quantity or line.
Record phone_chosen_quantities(const Record& qty) {
    // Keys are rewritten as plain numbers and unchosen lines dropped: {" 02": 1.5, "3": 0} becomes
    // {"2": 1.5}.
    Record out = Record::object();
    if (!qty.is_object()) {
        // A missing or empty qty gives an empty result without an error, and partial_return then
        // decides. An object in which no quantity is above zero is refused at the end instead.
        if (qty.is_null() || (qty.is_string() && qty.get_ref<const std::string&>().empty())) return out;
        throw ValidationError("Say düzgün deyil");
    }
    for (const auto& [key, value] : qty.items()) {
        const bool empty = value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty());
        // An empty value counts as 0 and is skipped below. NAN is the fallback for unreadable
        // input, so the finite test refuses both that and infinity.
        const double q = empty ? 0.0 : phone_number(value, NAN);
        if (!std::isfinite(q)) throw ValidationError("Say düzgün deyil");
        // Zero and negative quantities are passed over before the key is looked at, so the key of
        // an unchosen line is not checked.
        if (!(q > 0)) continue;
        const std::string k = trim(key);
        if (!all_digits(k)) throw ValidationError("Say düzgün deyil");
        // Twelve digits fit a long long, so the conversion cannot overflow. If two keys come to
        // the same number, the later quantity replaces the earlier.
        out[std::to_string(std::stoll(k.substr(0, 12)))] = q;
    }
    if (out.empty()) throw ValidationError("Qaytarılacaq malı və sayını seçin");
    return out;
}

}  // namespace

// With no fiscal hook set, returns are allowed. Otherwise the hook is asked on the window thread,
// in a step of its own before the return step; both return routes call this right after the
// session check.
void MobileServer::_ret_allowed() {
    if (!hooks_.fiscal_on) return;
    const bool on = truth_of(call([&] { return Record(hooks_.fiscal_on()); }));
    if (on) throw PermissionError("Vergi kassası (NKA) qoşulub — qaytarmanı kassa kompüterində edin");
}

Record MobileServer::api_ret_find(const Record& req, const std::string&) {
    const MobileSession session = _session(req);
    _ret_allowed();
    const std::string code = pylower(phone_return_code(member(req, "code")));
    return call([&]() -> Record {
        // An admin needs neither the enabled return code nor the code itself. The flag also goes
        // back to the phone with either kind of reply.
        const bool need_code = !phone_user_is_admin(store_, session.user);
        if (need_code && !store_.return_enabled())
            throw PermissionError("Çekdən qaytarma bağlıdır — Admin: Parametrlər → Kodlar və icazələr → qaytarma kodu");
        if (!code.empty()) {
            const Record sale = store_.get_sale(code);
            if (!sale.is_object()) throw ValidationError("Çek tapılmadı: " + pyupper(code));
            // Only a receipt with the status "refunded" is turned away here; one with any other
            // status goes on to the total check.
            if (field(sale, "status") == "refunded")
                throw ValidationError("Çek " + pyupper(field(sale, "id")) + " artıq qaytarılıb");
            // A total below zero marks a receipt that is itself a return, which cannot be returned
            // again.
            if (number_of(member(sale, "total")) < 0) throw ValidationError("Bu qaytarma çekidir");
            return Record{{"sale", phone_sale_summary(sale)}, {"need_code", need_code}};
        }
        // The list of recent receipts needs the SQL connection, which is reached through
        // DataStore. With another store the phone gets an empty list, not an error, and can still
        // search by code.
        auto* own = dynamic_cast<DataStore*>(&store_);
        Record recent = Record::array();
        if (own) {
            // Today's completed receipts with a total above zero, newest first. The start of the
            // day is a bound parameter; the limit is a constant of this file, so it may be joined
            // to the text.
            const Records ids = own->conn().query(
                "SELECT id FROM sales WHERE status = 'completed' AND total > 0 AND created_at >= ? "
                "ORDER BY created_at DESC LIMIT " + std::to_string(PHONE_MOST_RECENT),
                {day_start_iso(local_today())});
            // The query gives ids alone, and each receipt is then read through get_sale so that
            // its lines can be counted. One that is not found is skipped.
            for (const Record& row : ids)
                if (const Record sale = store_.get_sale(member(row, "id")); sale.is_object())
                    recent.push_back(phone_recent_row(sale));
        }
        return Record{{"recent", std::move(recent)}, {"need_code", need_code}};
    });
}

Record MobileServer::api_ret_do(const Record& req, const std::string&) {
    const MobileSession session = _session(req);
    _ret_allowed();
    const std::string id = phone_return_code(member(req, "id"));
    // Quantities are checked before the window-thread step, so a badly formed request ends here
    // and does not use up an attempt at the return code.
    const Record qty = phone_chosen_quantities(member(req, "qty"));
    const std::string reason = cut_chars(trim(text_of(member(req, "reason"))), 120);
    const std::string code = text_of(member(req, "code"));
    const std::string username = field(session.user, "username"), full_name = field(session.user, "full_name");
    Record reply = call(
        [&]() -> Record {
            // The phone user acts from the code check on: the code's grant is theirs, and so
            // are the refund and every audit row of the step.
            ActorScope acting(store_, username, full_name);
            if (!phone_user_is_admin(store_, session.user)) {
                if (!store_.return_enabled()) throw PermissionError("Çekdən qaytarma bağlıdır");
                // The answer is a pair: whether the code was accepted, and the text for the user
                // if it was not.
                const Record attempt = store_.check_return_attempt(code);
                if (!truth_of(attempt[0])) {
                    // Written before the throw and outside phone_store_step, so the refusal does
                    // not take the audit row with it.
                    store_.audit("Qaytarma kodu səhv (mobil)", "Çek " + pyupper(id) + " • " + full_name);
                    throw PermissionError(text_of(attempt[1]));
                }
            }
            // The receipt is read before the return because its credit part is needed below as the
            // old figure.
            const Record sale = store_.get_sale(id);
            if (!sale.is_object()) throw ValidationError("Çek tapılmadı");
            Record result;
            // Finding or opening the shift and booking the return form one step: a throw inside it
            // undoes both.
            phone_store_step(store_, [&] {
                const Record shift = phone_user_shift(store_, session.user);
                // partial_return answers a refusal with a string. On success it gives an array:
                // the receipt that remains, then the amount returned.
                result = store_.partial_return(id, qty, full_name, trim(reason + " [" + session.dev_name + "]"),
                                               full_name, username, member(shift, "id"));
                // A refused return undoes the shift it opened.
                if (result.is_string()) throw ValidationError(text_of(result));
            });
            const Record& kept = result[0];
            const double returned = number_of(result[1]);
            const double old_credit = py_round(number_of(member(sale, "credit_part")), 2);
            // The debt falls by the difference between the old and the remaining credit part. If
            // 30 of the sale was on credit, 18 remains and 20 worth of goods came back, debt_off
            // is 12 and cash 8. A sale without credit skips this, so the whole amount is cash.
            const double debt_off =
                old_credit > AMOUNT_TOLERANCE ? py_round(old_credit - number_of(member(kept, "credit_part")), 2) : 0.0;
            store_.audit("Mobil qaytarma", "Çek " + pyupper(id) + " • " + plain_money(returned) + " ₼ • " +
                                               full_name + " • " + session.dev_name);
            // "new" is empty when no receipt remains after the return.
            return Record{{"returned", py_round(returned, 2)},
                          {"debt_off", debt_off},
                          {"cash", py_round(returned - debt_off, 2)},
                          {"new", kept.is_object() ? pyupper(field(kept, "id")) : ""}};
        },
        PHONE_RETURN_WAIT_S);
    // Runs after the window-thread step has returned, so a refused return does not trigger the
    // refresh.
    _after_sale();
    return reply;
}

}  // namespace varokan::net
