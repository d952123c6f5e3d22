// Reservations: goods held for a named customer until an end day, usually against a
// deposit taken into an open shift's drawer. Closing one as sold (the sale took the
// goods and may hand back what the deposit had beyond it), refunded (the deposit goes
// back from the closing shift's drawer) or kept (the deposit stays) is final.
//
// The shift summary reads the money of these rows: `deposit` by `deposit_method` into the
// shift `shift_id`; for "refunded" the deposit out of `close_shift_id`; for "sold" the cash
// `returned` out of `close_shift_id`.
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "store/audit_rules.h"
#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/payment_methods.h"
#include "store/sale_discount_check.h"
#include "store/shift_rights.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

const char* const ACTIVE = "active";
const char* const REFUND_CLOSED = "Behi qaytarmaq üçün növbə açıq olmalıdır";
const char* const REFUND_OTHER = "Behi yalnız öz növbənizdən qaytara bilərsiniz.";
constexpr int LIST_LIMIT = 1000;

// The closing actions with the words of their audit rows.
const std::map<std::string, std::string> CLOSE_TEXTS = {{"sold", "satıldı"},
                                                        {"refunded", "ləğv edildi, beh qaytarıldı"},
                                                        {"kept", "beh mağazada qaldı"}};

// A quantity or amount as typed: nothing or blank counts as 0; anything else must hold a
// finite number.
double typed_number(const Record& v, const char* refusal) {
    if (v.is_null() || (v.is_string() && trim(v.get<std::string>()).empty())) return 0.0;
    const double d = number_of(v, NAN);
    if (!std::isfinite(d)) throw ValidationError(refusal);
    return d;
}

double typed_amount(const Record& v) {
    return checked_amount(money(typed_number(v, "Məbləğ rəqəmlə yazılmalıdır")));
}

// Exactly "YYYY-MM-DD" of a day that exists, so that end days compare correctly as text.
bool is_iso_date(const std::string& text) { return iso_day(text).has_value(); }

// The cash handed back at closing: only a sale hands any back, and never more than the
// deposit, since the drawer took no more than that in. It needs an open shift to pay it.
double closing_return(DataStore& store, const Record& returned, const std::string& action,
                      double deposit, const Record& shift_id) {
    const double back = typed_amount(returned);
    const double limit = action == "sold" ? deposit : 0.0;
    if (back < 0 || back > limit + MONEY_TOLERANCE)
        throw ValidationError("Qaytarılan məbləğ səhvdir");
    if (back > 0) check_own_open_shift(store, text_of(shift_id), REFUND_CLOSED, REFUND_OTHER);
    return back;
}

Record with_expired_flag(Record row, const std::string& today) {
    row["expired"] = text_of(row["status"]) == ACTIVE && text_of(row["until"]) < today;
    return row;
}

}  // namespace

Record DataStore::reserve_create(const Record& product_id, const Record& qty,
                                 const Record& customer_name, const Record& phone,
                                 const Record& deposit, const Record& method, const Record& until,
                                 const Record& note, const Record& customer_id,
                                 const Record& shift_id, const Record& user,
                                 const Record& username) {
    const Record* product = product_by_id(text_of(product_id));
    if (!product) throw ValidationError("Mal tapılmadı");
    const double quantity =
        checked_quantity(py_round(typed_number(qty, "Say rəqəmlə yazılmalıdır"), 3));
    if (quantity <= 0) throw ValidationError("Say 0-dan böyük olmalıdır");
    const std::string customer = collapse_spaces(text_of(customer_name));
    if (customer.empty()) throw ValidationError("Müştərinin adını yazın");
    const double paid = typed_amount(deposit);
    if (paid < 0) throw ValidationError("Beh mənfi ola bilməz");
    if (paid > 0)
        check_own_open_shift(*this, text_of(shift_id), "Beh almaq üçün növbə açıq olmalıdır",
                             "Behi yalnız öz növbənizə ala bilərsiniz.");
    const std::string last_day = text_of(until);
    if (!is_iso_date(last_day)) throw ValidationError("Bronun bitmə tarixi səhvdir");

    const std::string id = uid();
    const std::string product_name = text_of(member(*product, "name"));
    conn().transaction([&] {
        conn().run(
            "INSERT INTO reservations(id, created_at, product_id, product_name, qty, "
            "customer_id, customer_name, phone, deposit, deposit_method, shift_id, until, "
            "note, user, username) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, iso_seconds(now()), text_of(product_id), product_name, quantity,
             optional_text(customer_id), customer, trim(text_of(phone)), paid,
             payment_method_text(card_or_cash(text_of(method))), paid > 0 ? Record(text_of(shift_id)) : Record(),
             last_day, trim(text_of(note)), acting_name(user), text_of(username)});
    });
    audit("Bron", product_name + " × " + _fmt(quantity) + " • " + customer + " • beh " +
                      plain_money(paid) + " ₼ • " + last_day + "-ə qədər");
    return id;
}

Record DataStore::reserve_close(const Record& rid, const Record& action, const Record& shift_id,
                                const Record& sale_id, const Record& user, const Record& username,
                                const Record& returned) {
    (void)username;  // the closing user's login is not stored
    const Record row = conn().query_one("SELECT * FROM reservations WHERE id = ?", {text_of(rid)});
    if (row.is_null()) throw ValidationError("Bron tapılmadı");
    if (text_of(row["status"]) != ACTIVE) throw ValidationError("Bu bron artıq bağlanıb");
    const std::string how = text_of(action);
    const auto word = CLOSE_TEXTS.find(how);
    if (word == CLOSE_TEXTS.end()) throw ValidationError("Səhv əməliyyat");
    // Leaving the deposit with the shop is an administrator's decision; the program's own
    // work (nobody acting) passes.
    if (how == "kept" && !trim(actor_username()).empty() && !actor_is_admin(*this))
        throw PermissionError("Behi mağazada saxlamaq qərarını Admin verir.");
    const double deposit = number_of(row["deposit"]);
    if (how == "refunded" && deposit > 0)
        check_own_open_shift(*this, text_of(shift_id), REFUND_CLOSED, REFUND_OTHER);
    const double back = closing_return(*this, returned, how, deposit, shift_id);

    conn().transaction([&] {
        // Only an active row closes, so a repeated close can never move the money twice.
        const int changed = conn().run(
            "UPDATE reservations SET status = ?, closed_at = ?, closed_by = ?, "
            "close_shift_id = ?, sale_id = ?, returned = ? WHERE id = ? AND status = ?",
            {how, iso_seconds(now()), acting_name(user), optional_text(shift_id),
             optional_text(sale_id), back, row["id"], ACTIVE});
        if (changed != 1) throw ValidationError("Bu bron artıq bağlanıb");
    });
    audit("Bron bağlandı", text_of(row["product_name"]) + " • " + text_of(row["customer_name"]) +
                               " • " + word->second + " • beh " + plain_money(deposit) + " ₼");
    return true;
}

Record DataStore::reservations(const Record& status, const Record& product_id) {
    const std::string today = iso_date(now());
    const std::string state = text_of(status);
    const std::string product = text_of(product_id);
    std::string where;
    Params params;
    auto add_condition = [&](const std::string& condition) {
        where += (where.empty() ? " WHERE " : " AND ") + condition;
    };
    if (!product.empty()) {
        add_condition("product_id = ?");
        params.push_back(product);
    }
    if (state == "active" || state == "expired") add_condition("status = 'active'");
    if (state == "closed") add_condition("status <> 'active'");
    params.push_back(LIST_LIMIT);

    Record out = Record::array();
    for (Record& row : conn().query(
             "SELECT * FROM reservations" + where + " ORDER BY created_at DESC, rowid DESC LIMIT ?",
             params)) {
        Record item = with_expired_flag(std::move(row), today);
        const bool expired = item["expired"].get<bool>();
        if ((state == "active" && expired) || (state == "expired" && !expired)) continue;
        out.push_back(std::move(item));
    }
    return out;
}

Record DataStore::reserved_map() {
    // Grouped first by an index, since every look-up of a key in the ordered map walks its
    // keys: the till reads the whole map again and again.
    std::vector<std::pair<std::string, Record>> groups;
    std::unordered_map<std::string, size_t> at;
    for (Record& row :
         conn().query("SELECT * FROM reservations WHERE status = 'active' AND until >= ? "
                      "ORDER BY created_at, rowid",
                      {iso_date(now())})) {
        std::string pid = text_of(row["product_id"]);
        auto [it, added] = at.try_emplace(pid, groups.size());
        if (added) groups.emplace_back(std::move(pid), Record::array());
        groups[it->second].second.push_back(std::move(row));
    }
    Record map = Record::object();
    for (auto& [pid, rows] : groups) map.emplace(std::move(pid), std::move(rows));
    return map;
}

}  // namespace varokan
