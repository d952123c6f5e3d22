// Customers: the register (add, edit, deactivate, list, find), the two forms of a phone
// number, the wholesale price a customer pays, debts with credit limits and opening debts,
// and bonus balances with the list of bonus holders.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include "store/amount_then_name.h"
#include "store/clock.h"
#include "store/customer_opening_debt.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/note_text.h"
#include "store/roles.h"
#include "store/sender_marks.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

const char* const NAME_MISSING = "Müştərinin adını yazın";
const char* const PHONE_SHORT = "Telefon nömrəsini tam yazın";
const char* const PHONE_OPTIONAL = " (topdan müştəridə telefon vacib deyil)";
constexpr size_t REGISTER_PHONE_MIN_DIGITS = 7;
constexpr double ZERO_TOLERANCE = 0.004;
constexpr int64_t LIST_LIMIT = 1000;

// A floating number read from a value: a number as it is, a text when all of it (blanks
// around it aside) is a decimal number. Anything else, and infinities or NaN, which no
// amount may hold, are refused.
double read_float(const Record& v) {
    if (v.is_number()) {
        const double d = v.get<double>();
        if (std::isfinite(d)) return d;
    } else if (v.is_boolean()) {
        return v.get<bool>() ? 1.0 : 0.0;
    } else if (v.is_string()) {
        const std::string s = trim(v.get_ref<const std::string&>());
        const bool plain =
            !s.empty() && s.find_first_not_of("0123456789+-.eE") == std::string::npos;
        char* end = nullptr;
        const double d = plain ? std::strtod(s.c_str(), &end) : 0.0;
        if (plain && *end == '\0' && std::isfinite(d)) return d;
    }
    throw ValidationError("Rəqəm düzgün yazılmayıb: '" + text_of(v) + "'");
}

// A typed amount in which a decimal comma stands for the point.
double read_float_comma(const Record& v) {
    std::string s = text_of(v);
    std::replace(s.begin(), s.end(), ',', '.');
    return read_float(s);
}

// A price field of a product: missing, null, empty or 0 counts as 0.
double price_field(const Record& product, const char* key) {
    const Record& v = member(product, key);
    return truth_of(v) ? read_float(v) : 0.0;
}

int64_t row_limit(const Record& limit, int64_t fallback) {
    return static_cast<int64_t>(number_of(limit, static_cast<double>(fallback)));
}

// Refuses a phone that is too short: a customer who is not wholesale needs one of at
// least 7 digits; a wholesale customer needs none, or one of at least 7 digits.
void check_phone_length(const std::string& phone, bool wholesale) {
    if (phone.empty() && wholesale) return;
    if (phone.size() >= REGISTER_PHONE_MIN_DIGITS) return;
    throw ValidationError(std::string(PHONE_SHORT) + (wholesale ? "" : PHONE_OPTIONAL));
}

// Refuses a phone that another customer, active or deactivated, already has.
void check_phone_free(Database& db, const std::string& phone, const Record& own_id) {
    if (phone.empty()) return;
    const Record owner = db.query_one(
        "SELECT name FROM customers WHERE phone = ? AND (? IS NULL OR id <> ?) LIMIT 1",
        {phone, own_id, own_id});
    if (owner.is_null()) return;
    throw ValidationError("Bu nömrə artıq \"" + text_of(owner["name"]) + "\" adına qeydiyyatdadır");
}

// The customer's opening-debt rows as [amount, note, user, username].
Records opening_rows(Database& db, const Record& cid) {
    Records out;
    for (const Record& r : db.query("SELECT amount, note, user, username FROM customer_payments "
                                    "WHERE customer_id = ? AND method = ?",
                                    {cid, DataStore::OPENING_METHOD}))
        out.push_back({r["amount"], r["note"], r["user"], r["username"]});
    return out;
}

void require_name(const std::string& name) {
    if (name.empty()) throw ValidationError(NAME_MISSING);
}

// The rows moved into one array record: a list of many thousand records is not copied.
Record rows_as_list(Records rows) {
    Record out = Record::array();
    out.get_ref<Record::array_t&>() = std::move(rows);
    return out;
}

}  // namespace

std::string DataStore::_norm_phone(const Record& phone) {
    std::string digits;
    for (char ch : text_of(phone))
        if (ch >= '0' && ch <= '9') digits += ch;
    return digits;
}

Record DataStore::local_phone(const Record& phone) {
    const std::string d = _norm_phone(phone);
    if (d.size() == 12 && d.rfind("994", 0) == 0) return "0" + d.substr(3);
    if (d.size() == 9 && d[0] != '0') return "0" + d;
    return d;
}

Record DataStore::add_customer(const Record& name, const Record& phone, const Record& birthday,
                               const Record& wholesale) {
    const std::string clean_name = trim(text_of(name));
    const std::string digits = _norm_phone(phone);
    const Record bday = text_of(parse_birthday(birthday));  // its refusal comes first
    require_name(clean_name);
    const bool ws = truth_of(wholesale);
    check_phone_length(digits, ws);
    check_phone_free(conn(), digits, nullptr);
    const std::string id = uid();
    conn().transaction([&] {
        conn().run(
            "INSERT INTO customers(id, name, phone, bonus, created_at, birthday, wholesale) "
            "VALUES (?, ?, ?, 0, ?, ?, ?)",
            {id, clean_name, digits, iso_micro(now()), bday, ws ? 1 : 0});
    });
    return id;
}

Record DataStore::update_customer(const Record& cid, const Record& name, const Record& phone,
                                  const Record& birthday, const Record& wholesale) {
    const std::string clean_name = trim(text_of(name));
    const std::string digits = _norm_phone(phone);
    // A birthday of none keeps the stored one; its refusal comes before the name check.
    const Record bday = birthday.is_null() ? Record() : Record(text_of(parse_birthday(birthday)));
    require_name(clean_name);
    const bool ws =
        wholesale.is_null()
            ? truth_of(conn().scalar("SELECT wholesale FROM customers WHERE id = ?", {cid}))
            : truth_of(wholesale);
    check_phone_length(digits, ws);
    check_phone_free(conn(), digits, cid.is_null() ? Record("") : cid);
    conn().transaction([&] {
        conn().run("UPDATE customers SET name = ?, phone = ? WHERE id = ?",
                   {clean_name, digits, cid});
        if (!bday.is_null())
            conn().run("UPDATE customers SET birthday = ? WHERE id = ?", {bday, cid});
        if (!wholesale.is_null())
            conn().run("UPDATE customers SET wholesale = ? WHERE id = ?",
                       {truth_of(wholesale) ? 1 : 0, cid});
    });
    return nullptr;
}

Record DataStore::deactivate_customer(const Record& cid) {
    conn().transaction([&] { conn().run("UPDATE customers SET active = 0 WHERE id = ?", {cid}); });
    return nullptr;
}

Record DataStore::list_customers(const Record& q) {
    if (!text_of(q).empty()) return find_customers(q, LIST_LIMIT);
    return rows_as_list(conn().query(
        "SELECT c.*, " + CDEBT + " FROM customers c WHERE c.active = 1 ORDER BY c.name COLLATE reading LIMIT ?",
        {LIST_LIMIT}));
}

Record DataStore::find_customers(const Record& q, const Record& limit) {
    const std::string text = trim(text_of(q));
    const std::string digits = _norm_phone(text);
    const int64_t n = row_limit(limit, 30);
    const std::string head = "SELECT c.*, " + CDEBT + " FROM customers c ";
    if (text.empty())
        return rows_as_list(
            conn().query(head + "WHERE c.active = 1 ORDER BY c.created_at DESC LIMIT ?", {n}));
    // The search text goes into LIKE as typed: "%" and "_" in it act as wildcards.
    return rows_as_list(conn().query(head + "WHERE c.active = 1 AND (pylower(c.name) LIKE ? OR "
                                       "(? <> '' AND c.phone LIKE ?)) ORDER BY c.name COLLATE reading LIMIT ?",
                                {"%" + pylower(text) + "%", digits, "%" + digits + "%", n}));
}

Record DataStore::wholesale_price_for(const Record& product, const Record& last) {
    const std::string pid = text_of(member(product, "id"));
    if (last.is_object() && last.contains(pid) && text_of(get_meta("ws_last_price", "1")) == "1")
        return Record::array({last[pid], "son"});
    const double wholesale = price_field(product, "wholesale_price");
    if (wholesale > 0) return Record::array({wholesale, "topdan"});
    return Record::array({price_field(product, "price"), ""});
}

Record DataStore::customer_last_prices(const Record& cid) {
    const Records lines = conn().query(
        "SELECT i.sale_id, i.product_id, i.price, i.quantity, i.discount, i.net, "
        "COALESCE(s.bonus_used, 0) AS bonus_used FROM sale_items i "
        "JOIN sales s ON s.id = i.sale_id WHERE s.customer_id = ? AND s.status = 'completed' "
        "AND i.product_id IS NOT NULL AND i.quantity > 0 ORDER BY s.created_at, i.id",
        {cid});
    // The bonus is a way of paying, not a lower price: each line's share of the sale's
    // bonus payment is added back to its net. The shares follow the nets; a sale the bonus
    // paid wholly has nets of 0, and its shares follow the lines' amounts after their own
    // discounts instead.
    const auto own_amount = [](const Record& l) {
        return std::max(number_of(l["price"]) * number_of(l["quantity"]) - number_of(l["discount"], 0.0), 0.0);
    };
    std::unordered_map<std::string, double> sale_net, sale_own;
    for (const Record& l : lines) {
        sale_net[text_of(l["sale_id"])] += number_of(l["net"], 0.0);
        sale_own[text_of(l["sale_id"])] += own_amount(l);
    }

    Record prices = Record::object();
    for (const Record& l : lines) {
        const double qty = number_of(l["quantity"]);
        double paid = 0.0;
        if (l["net"].is_null()) {
            paid = number_of(l["price"]) * qty - number_of(l["discount"], 0.0);
        } else {
            const double net = number_of(l["net"]);
            const double bonus = number_of(l["bonus_used"]);
            const double total = sale_net[text_of(l["sale_id"])];
            const double own = sale_own[text_of(l["sale_id"])];
            if (total > 0) {
                paid = net + bonus * net / total;
            } else if (own > 0) {
                paid = net + bonus * own_amount(l) / own;
            } else {
                paid = net;
            }
        }
        prices[text_of(l["product_id"])] = money(std::max(paid / qty, 0.0));
    }
    return prices;
}

Record DataStore::debtors() {
    return rows_as_list(conn().query("SELECT * FROM (SELECT c.*, " + CDEBT +
                                    " FROM customers c) WHERE ABS(debt) > ? ORDER BY debt DESC",
                                {ZERO_TOLERANCE}));
}

Record DataStore::set_customer_credit_limit(const Record& cid, const Record& limit) {
    check_admin_actor(*this);
    Record value;  // null: credit without a limit
    if (!limit.is_null() && !trim(text_of(limit)).empty()) {
        const double v = checked_amount(money(read_float_comma(limit)));
        if (v < 0) throw ValidationError("Limit mənfi ola bilməz");
        value = v;
    }
    conn().transaction([&] {
        conn().run("UPDATE customers SET credit_limit = ? WHERE id = ?", {value, cid});
    });
    const Record c = get_customer(cid);
    const std::string who = c.is_null() ? text_of(cid) : text_of(c["name"]);
    audit("Borc limiti",
          who + ": " + (value.is_null() ? "limitsiz" : plain_money(value.get<double>()) + " ₼"));
    return nullptr;
}

void write_customer_opening_debt(DataStore& store, const Record& cid, double debt,
                                 const std::string& note, const std::string& user,
                                 const std::string& username) {
    Database& db = store.conn();
    // A debt row of no customer would be owed by nobody and shown nowhere.
    if (db.scalar("SELECT 1 FROM customers WHERE id = ?", {cid}).is_null())
        throw ValidationError("Müştəri tapılmadı");
    const bool wanted = std::fabs(debt) > ZERO_TOLERANCE;
    const Record row = {-debt, note, user, username};
    // A repeated import of the same opening debt keeps the stored row as it is, so its
    // time, and with it the customer's statement, does not move.
    if (wanted && opening_rows(db, cid) == Records{row}) return;
    db.transaction([&] {
        db.run("DELETE FROM customer_payments WHERE customer_id = ? AND method = ?",
               {cid, DataStore::OPENING_METHOD});
        if (!wanted) return;
        db.run(
            "INSERT INTO customer_payments(id, customer_id, created_at, amount, method, note, "
            "user, username, shift_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULL)",
            {uid(), cid, iso_micro(now()), row[0], DataStore::OPENING_METHOD, row[1], row[2],
             row[3]});
    });
}

double customer_opening_debt(DataStore& store, const Record& cid) {
    const Record sum = store.conn().scalar(
        "SELECT SUM(amount) FROM customer_payments WHERE customer_id = ? AND method = ?",
        {cid, DataStore::OPENING_METHOD});
    return sum.is_null() ? 0.0 : money(-number_of(sum));
}

// An administrator's change of the opening debt; the audit row says what it was and what
// it is now, and who changed it is the user acting on the store.
Record DataStore::set_customer_opening_debt(const Record& cid, const Record& amount,
                                            const Record& note, const Record& user,
                                            const Record& username) {
    check_admin_actor(*this);
    const double debt = checked_amount(money(read_float(amount)));
    const double before = customer_opening_debt(*this, cid);
    const auto [who, login] = acting_user(user, username);
    write_customer_opening_debt(*this, cid, debt, text_of(note), who, login);
    const Record c = get_customer(cid);
    audit("İlkin borc", text_of(c.is_null() ? cid : c["name"]) + ": " + plain_money(before) +
                            " ₼ → " + plain_money(debt) + " ₼");
    return nullptr;
}

Record DataStore::set_customer_bonus(const Record& cid, const Record& value) {
    check_admin_actor(*this);
    const double bonus = checked_amount(money(read_float_comma(value)));
    if (bonus < 0) throw ValidationError("Balans mənfi ola bilməz");
    conn().transaction([&] {
        conn().run("UPDATE customers SET bonus = ? WHERE id = ?", {bonus, cid});
    });
    return nullptr;
}

Record DataStore::bonus_holders(const Record& min_bonus) {
    const double threshold = read_float(min_bonus) - 0.001;
    const auto sent = marks_by_customer(winback_sent_map("bonus"));
    Records rows;
    for (Record& row : _visit_rows()) {
        const double bonus = number_of(row["bonus"], 0.0);
        if (!(bonus >= threshold)) continue;
        row["bonus"] = money(bonus);
        const auto mark = sent.find(text_of(row["id"]));
        row["sent"] = mark == sent.end() ? "" : mark->second;
        rows.push_back(std::move(row));
    }
    sort_by_amount_then_name(rows, "bonus");
    return rows_as_list(std::move(rows));
}

}  // namespace varokan
