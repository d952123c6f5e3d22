// Paying a bill: one core sale of the bill's chargeable lines under the front-office
// shift, with the acting staff member as its cashier, and the bill marked paid with the
// figures charged. The bill is read, the sale recorded and the bill updated in one
// transaction, so a failure leaves neither and of two terminals paying one bill at the
// same moment only one books the sale. A terminal's sale id makes a repeated call
// harmless; a payment a terminal took offline is recorded even when the bill was closed
// meanwhile, and such clashes are kept for the manager beside the audit log.
#include "restaurant/store/order_payment.h"

#include <algorithm>
#include <cmath>

#include "restaurant/store/bill_totals.h"
#include "restaurant/store/fo_shift.h"
#include "restaurant/store/order_rows.h"
#include "restaurant/store/percents.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_actions.h"
#include "restaurant/store/table_clashes.h"
#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/errors.h"
#include "store/json_text.h"
#include "store/money.h"
#include "store/payment_methods.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

const char* const NO_PAY_RIGHT = "Ödənişi qəbul etməyə icazəniz yoxdur";
const char* const NO_SHIFT = "Kassa növbəsi açılmayıb";
const char* const OFFLINE_WAITS =
    "Kassa növbəsi açılmayıb: oflayn ödəniş növbə açılandan sonra yazılacaq";
const char* const BAD_METHOD = "Ödəniş üsulu düzgün deyil";
const char* const EMPTY_BILL = "Hesab boşdur";
const char* const BAD_CHARGE = "Oflayn hesabın məlumatı düzgün deyil";
const char* const CARD_NOT_NUMBER = "Kart payı rəqəm olmalıdır";
const char* const CARD_OUT_OF_RANGE = "Qarışıq ödənişdə kart payı 0 ilə cəm arasında olmalıdır";
const char* const CLASHES_MANAGERS_ONLY = "Bu siyahını yalnız menecer görə bilər";
const char* const DOUBLE_PAYMENT = "Front office: ikiqat ödəniş?";
const char* const CHARGE_DIFFERS = "Front office: hesab fərqi";

// A terminal's total that differs from the server's by more than this is reported.
constexpr double CHARGE_TOLERANCE = 0.009;
// The sale's terminal text (hall · table) keeps this many characters.
constexpr size_t TERMINAL_CHARS = 60;

// An optional argument of a payment is given when it is present and not empty: nothing,
// an empty text, 0, false and an empty record or list count as not given.
bool present(const Record& v) {
    if (v.is_null()) return false;
    if (v.is_string()) return !v.get_ref<const std::string&>().empty();
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0.0;
    return !v.empty();
}

// The sale id a terminal gave, without blanks around it (as the sale store keeps it);
// empty when none was given.
std::string given_sale_id(const Record& sale_id) {
    return present(sale_id) ? trim(text_of(sale_id)) : std::string();
}

Record with_given(Record order, const Record& given) {
    if (order.is_null()) return Record{{"given", given}};
    order["given"] = given;
    return order;
}

std::string checked_method(const Record& method) {
    if (method.is_string() && std::count(RS_PAY_METHODS.begin(), RS_PAY_METHODS.end(),
                                         method.get_ref<const std::string&>()))
        return method.get<std::string>();
    throw ValidationError(BAD_METHOD);
}

// The card part as typed: std::nullopt when it does not read as a number.
std::optional<double> typed_card_part(const Record& card_part) {
    if (!present(card_part)) return 0.0;
    if (card_part.is_number()) {
        const double d = card_part.get<double>();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (card_part.is_string()) return decimal_number(card_part.get_ref<const std::string&>());
    return std::nullopt;
}

// What is charged: the terminal's own chargeable part when it sent one, else the bill's,
// computed now. Either must hold sale items.
Record chargeable_part(const Record& order, const Record& charged) {
    if (present(charged) && !charged.is_object()) throw ValidationError(BAD_CHARGE);
    Record charge = present(charged) ? charged : rs_charge(order);
    const Record& items = member(charge, "items");
    if (!items.is_null() && !items.is_array()) throw ValidationError(BAD_CHARGE);
    if (items.empty()) throw ValidationError(EMPTY_BILL);
    return charge;
}

// A figure of the chargeable part as it is stored: to the qəpik, within the store's bounds.
double charge_figure(const Record& charge, const char* key) {
    const Record& v = member(charge, key);
    if (!v.is_null() && !v.is_number()) throw ValidationError(BAD_CHARGE);
    return checked_amount(money(number_of(v)));
}

std::string bill_name(const Record& order) {
    return text_of(member(order, "table_name")) + " №" + text_of(member(order, "number"));
}

// Everything a payment decided before it writes.
struct PaymentPlan {
    Record order;       // the bill as read before the payment
    Record staff;       // the acting staff member {id, name, role}
    bool late = false;  // the bill was closed already: a late offline payment
    Record shift_id;    // the shift the takings go under
    std::string method;
    Record charge;       // the chargeable part
    double total = 0.0;  // its total, rounded
    PayParts parts;
    Record server_charge;  // with a terminal's charge: the server's own, when they differ
    std::string table_clash;  // another bill opened on the table meanwhile, for the manager
};

Record sale_extra(const PaymentPlan& p) {
    const double discount = charge_figure(p.charge, "discount");
    const std::string terminal =
        text_of(member(p.order, "hall_name")) + " · " + text_of(member(p.order, "table_name"));
    return {{"subtotal", charge_figure(p.charge, "subtotal")},
            {"line_discount", discount},
            {"discount", discount},
            {"seller", member(p.order, "waiter_name")},
            {"terminal", cut_chars(terminal, TERMINAL_CHARS)},
            {"cash_part", p.parts.cash},
            {"card_part", p.parts.card}};
}

// The bill's columns that a payment writes, as the bill record shows them.
Record paid_columns(const PaymentPlan& p, const Record& sale) {
    return {{"status", "paid"},
            {"closed_at", cut_chars(text_of(member(sale, "created_at")), 19)},
            {"closed_by", member(p.staff, "name")},
            {"subtotal", charge_figure(p.charge, "subtotal")},
            {"discount", charge_figure(p.charge, "discount")},
            {"service", charge_figure(p.charge, "service")},
            {"total", p.total},
            {"payment", p.method},
            {"cash_part", p.parts.cash},
            {"card_part", p.parts.card},
            {"sale_id", member(sale, "id")},
            {"shift_id", member(sale, "shift_id")}};
}

// Closes the bill, only while it is still open: a bill that another terminal closed
// meanwhile is refused, and the payment's transaction is undone with it.
void mark_paid(Database& db, const std::string& order_id, const Record& columns) {
    std::string sets;
    Params values;
    for (const auto& [column, value] : columns.items()) {
        sets += (sets.empty() ? "" : ", ") + column + " = ?";
        values.push_back(value);
    }
    values.push_back(order_id);
    if (db.run("UPDATE rs_orders SET " + sets + " WHERE id = ? AND status = 'open'", values) != 1)
        throw ValidationError(ORDER_CLOSED);
}

std::string double_payment_text(const PaymentPlan& p, const Record& sale) {
    return bill_name(p.order) + " artıq bağlanmışdı (" + text_of(member(p.order, "status")) +
           "); oflayn alınan " + plain_money(p.total) + " ₼ satış kimi yazıldı (çek " +
           text_of(member(sale, "id")) + ", " + text_of(member(p.staff, "name")) + ")";
}

std::string charge_difference_text(const PaymentPlan& p) {
    return bill_name(p.order) + ": oflayn alınan " + plain_money(p.total) +
           " ₼, serverdəki hesab " + plain_money(number_of(member(p.server_charge, "total"))) +
           " ₼ (o arada başqa kompüterdə dəyişib)";
}

// One clash of a terminal's payment with what the server holds, kept for the manager.
void record_clash(Database& db, const std::string& kind, const PaymentPlan& p, const Record& sale,
                  const std::string& details) {
    db.run(
        "INSERT INTO rs_pay_clashes (created_at, kind, order_id, sale_id, staff_name, details) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {iso_seconds(now()), kind, member(p.order, "id"), member(sale, "id"),
         member(p.staff, "name"), details});
}

Record pay_shift(RestoranStore& store, const Record& shift_id, bool offline) {
    // A terminal names the shift it took the money in; after a Z that shift is closed and
    // the takings go under the shift open now. Only front-office shifts hold restaurant
    // takings.
    Record shift;
    if (present(shift_id))
        shift = store.conn().scalar(
            "SELECT id FROM shifts WHERE id = ? AND status = 'open' AND username = ?",
            {text_of(shift_id), RS_FO_USER});
    if (shift.is_null()) shift = member(store.rs_fo_shift(), "id");
    // Money is never booked outside every shift: an offline payment waits in its
    // terminal's queue until a shift is open.
    if (shift.is_null()) throw ValidationError(offline ? OFFLINE_WAITS : NO_SHIFT);
    return shift;
}

// Steps that write, inside the payment's transaction: the sale and, for a bill still open,
// the bill marked paid; a late payment of a closed bill keeps its clash instead. `sale` is
// the recorded sale as soon as it is written.
void record_payment(RestoranStore& store, PaymentPlan& p, const std::string& sale_id,
                    const Record& at, bool offline, Record& sale) {
    sale = store.add_sale(member(p.charge, "items"), p.total, p.method, member(p.staff, "name"),
                          "rs:" + text_of(member(p.staff, "id")), p.shift_id, sale_extra(p),
                          sale_id.empty() ? Record() : Record(sale_id), at, offline);
    if (p.late)
        record_clash(store.conn(), DOUBLE_PAYMENT, p, sale, double_payment_text(p, sale));
    else if (!p.server_charge.is_null())
        record_clash(store.conn(), CHARGE_DIFFERS, p, sale, charge_difference_text(p));
    if (p.late) return;
    const Record columns = paid_columns(p, sale);
    mark_paid(store.conn(), text_of(member(p.order, "id")), columns);
    if (offline)
        p.table_clash =
            note_bill_opened_meanwhile(store, p.order, text_of(columns["closed_at"]), p.staff);
}

// What a payment answers once it is stored, with its audit rows.
Record payment_answer(RestoranStore& store, const PaymentPlan& p, const Record& sale,
                      const Record& given) {
    if (p.late) {
        store.audit(DOUBLE_PAYMENT, double_payment_text(p, sale));
        Record shown = p.order;
        const Record columns = paid_columns(p, sale);
        for (const auto& [column, value] : columns.items())
            if (column != "shift_id") shown[column] = value;
        return with_given(std::move(shown), given);
    }
    if (!p.server_charge.is_null()) store.audit(CHARGE_DIFFERS, charge_difference_text(p));
    if (!p.table_clash.empty()) store.audit(TABLE_CLASH, p.table_clash);
    return with_given(store.rs_order(text_of(member(p.order, "id"))), given);
}

}  // namespace

PayParts pay_parts(const std::string& method, double total, const Record& card_part) {
    const std::optional<PaymentMethod> paid_by = payment_method_of(method);
    if (paid_by == PaymentMethod::CashPlain) return {total, 0.0};
    if (paid_by == PaymentMethod::Card) return {0.0, total};
    const std::optional<double> typed = typed_card_part(card_part);
    if (!typed) throw ValidationError(CARD_NOT_NUMBER);
    const double card = money(*typed);
    if (!(card > 0.0 && card < total)) throw ValidationError(CARD_OUT_OF_RANGE);
    return {money(total - card), card};
}

Record RestoranStore::rs_pay(const std::string& oid, const Record& staff, const Record& method,
                             const Record& cash_part, const Record& card_part, const Record& given,
                             const Record& sale_id, const Record& at, const Record& shift_id,
                             bool offline, const Record& charged) {
    (void)cash_part;  // the cash part is always what the card part leaves
    PaymentPlan p;
    p.staff = _rs_acting_staff(staff);
    if (!rs_can(p.staff, staff_action_name(StaffAction::Pay), rs_fo_settings()))
        throw PermissionError(NO_PAY_RIGHT);
    const std::string sid = given_sale_id(sale_id);

    // The bill is read and paid under one write lock: of two terminals paying it at the
    // same moment the second finds it paid, or finds its own sale when it sent the same id.
    Record repeat, sale;
    try {
        conn().transaction([&] {
            // A call sent again with its sale id finds the sale recorded: nothing more is
            // written.
            if (!sid.empty() &&
                !conn().scalar("SELECT 1 FROM sales WHERE id = ?", {sid}).is_null()) {
                const Record paid =
                    conn().scalar("SELECT id FROM rs_orders WHERE sale_id = ?", {sid});
                repeat = with_given(rs_order(paid.is_null() ? oid : text_of(paid)), given);
                return;
            }
            p.order = rs_order(oid);
            if (p.order.is_null()) throw ValidationError(NO_ORDER);
            p.late = text_of(member(p.order, "status")) != "open";
            if (p.late && !offline) throw ValidationError(ORDER_CLOSED);
            // A payment at the till needs the bill's lock like every other write; one that a
            // terminal already took offline is money in the drawer and is never refused for it.
            if (!offline) _rs_lock_guard(text_of(p.order["id"]), staff);
            p.shift_id = pay_shift(*this, shift_id, offline);
            p.method = checked_method(method);
            p.charge = chargeable_part(p.order, charged);
            p.total = charge_figure(p.charge, "total");
            p.parts = pay_parts(p.method, p.total, card_part);
            if (present(charged) && !p.late) {
                const Record own = rs_charge(p.order);
                if (std::fabs(number_of(own["total"]) - p.total) > CHARGE_TOLERANCE)
                    p.server_charge = own;
            }
            record_payment(*this, p, sid, at, offline, sale);
        });
    } catch (...) {
        // The sale refreshed the product list from stock changes that are now undone.
        if (!sale.is_null()) reload_products();
        throw;
    }
    return repeat.is_null() ? payment_answer(*this, p, sale, given) : repeat;
}

Records RestoranStore::rs_pay_clashes(const Record& staff) {
    const Record who = _rs_acting_staff(staff);
    if (text_of(who["role"]) != "manager") throw PermissionError(CLASHES_MANAGERS_ONLY);
    return conn().query("SELECT * FROM rs_pay_clashes ORDER BY id DESC");
}

}  // namespace varokan::restaurant
