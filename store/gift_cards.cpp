// Gift cards: prepaid cards of a whole-manat face value. Cards are issued in batches as
// unsold ("new"), sold for cash or by bank card into an open shift's drawer, spent in
// sales, and an unspent sold card can be taken back, its money paid out of a drawer.
//
// The drawer sees a card's money only through its moves: a "sell" move of the face value
// by the sale's method into the selling shift, an "unsell" move of the face value by the
// pay-out method out of the paying shift (the shift summary sums them by kind and method).
// "redeem" and "back" moves are written by the sale and its refund.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>

#include "store/audit_rules.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/digest.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/gift_card_use.h"
#include "store/money.h"
#include "store/shift_rights.h"
#include "store/payment_methods.h"
#include "store/sale_discount_check.h"
#include "store/text_fold.h"
#include "store/note_text.h"

namespace varokan {

namespace {

constexpr double TOLERANCE = 0.004;
constexpr double NOMINAL_MAX = 99999;
constexpr double BATCH_MAX = 500;
constexpr uint32_t CODE_SPAN = 10000000;  // the 7 random digits of a code
constexpr int64_t DEFAULT_EXPIRY_MONTHS = 12;
constexpr double LIST_LIMIT = 2000;
const char* const GIFT_ADMIN_ONLY = "Kartı ləğv etmək və pulunu qaytarmaq yalnız administratora icazəlidir.";
const char* const CREATE_ADMIN_ONLY = "Hədiyyə kartı yaratmaq yalnız administratora icazəlidir.";
const char* const SELL_INTO_OTHER = "Kartı yalnız öz növbənizə sata bilərsiniz.";
const char* const PAY_FROM_OTHER = "Kartın pulu yalnız öz növbənizdən qaytarıla bilər.";

// A card code as stored: blanks cut at both ends, upper case, inner spaces removed.
std::string gift_code(const Record& code) {
    std::string out;
    for (char c : upper_ascii(trim(text_of(code))))
        if (c != ' ') out += c;
    return out;
}

// "YYYY-MM-DD" written as "DD.MM.YYYY", field by field (a short text gives short fields).
std::string day_first(const std::string& iso) {
    auto field = [&](size_t at, size_t n) { return at < iso.size() ? iso.substr(at, n) : ""; };
    return field(8, 2) + "." + field(5, 2) + "." + field(0, 4);
}

// A whole number in a text: optional sign and digits, blanks around allowed.
bool parse_whole(const std::string& text, int64_t& out) {
    const std::string s = trim(text);
    const size_t digits = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    if (s.size() == digits || s.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    out = std::strtoll(s.c_str(), nullptr, 10);  // saturates far beyond any sane count
    return true;
}

// A count as a caller gives it: a number loses its fraction, a text must be whole.
double read_whole(const Record& v) {
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_number()) {
        const double d = v.get<double>();
        if (std::isfinite(d)) return std::trunc(d);
    }
    int64_t n = 0;
    if (v.is_string() && parse_whole(v.get<std::string>(), n)) return static_cast<double>(n);
    throw ValidationError("Tam ədəd düzgün yazılmayıb: '" + text_of(v) + "'");
}

std::string draw_code(int64_t nominal) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "M%lld%07u", static_cast<long long>(nominal),
                  static_cast<unsigned>(random_below(CODE_SPAN)));
    return buf;
}

// The day `months` calendar months after `today`, as "YYYY-MM-DD", its day clamped to the
// length of the month reached: 2025-01-31 + 1 gives 2025-02-28. Past year 9999 the card
// simply never runs out within the calendar, so the last representable day is given.
std::string months_later(Day today, int64_t months) {
    const int y = static_cast<int>(today.year());
    const int m = static_cast<int>(static_cast<unsigned>(today.month()));
    const int d = static_cast<int>(static_cast<unsigned>(today.day()));
    if (months > int64_t{12} * (9999 - y) + 12) return "9999-12-31";
    const int64_t t = (m - 1) + months;
    const int year = static_cast<int>(y + t / 12);
    const int month = static_cast<int>(t % 12) + 1;
    if (year > 9999) return "9999-12-31";
    const int day = std::min(d, days_in_month(year, month));
    return iso_text(day_of_number(days_from_civil(year, month, day)));
}

// Voiding and refunding a card take it out of circulation: only an administrator acting on
// the store may; the program's own work (no actor) passes.
void refuse_unless_admin(DataStore& store, const char* refusal) {
    if (!trim(store.actor_username()).empty() && !actor_is_admin(store))
        throw PermissionError(refusal);
}

void insert_move(Database& db, const Record& code, const std::string& at, const char* kind,
                 const Record& amount, const std::string& method, const std::string& shift_id,
                 const std::string& user) {
    db.run(
        "INSERT INTO gift_card_moves(id, code, created_at, kind, amount, method, sale_id, "
        "shift_id, user) VALUES (?, ?, ?, ?, ?, ?, NULL, ?, ?)",
        {uid(), code, at, kind, amount, method, shift_id, user});
}

// The buyer as stored: typed name and phone trimmed, blanks filled from the chosen customer.
struct Buyer {
    std::string name, phone;
};

Buyer buyer_of(DataStore& store, const Record& name, const Record& phone, const Record& cid) {
    Buyer b{trim(text_of(name)), trim(text_of(phone))};
    if (text_of(cid).empty()) return b;
    const Record customer = store.get_customer(cid);
    if (!customer.is_object()) return b;
    if (b.name.empty()) b.name = trim(text_of(member(customer, "name")));
    if (b.phone.empty()) b.phone = trim(text_of(member(customer, "phone")));
    return b;
}

}  // namespace

Record DataStore::gift_norm(const Record& code) { return gift_code(code); }

Record DataStore::gift_looks(const Record& code) {
    const std::string s = upper_ascii(trim(text_of(code)));
    return s.size() >= 9 && s[0] == 'M' &&
           s.find_first_not_of("0123456789", 1) == std::string::npos;
}

Record DataStore::gift_get(const Record& code) {
    return conn().query_one("SELECT * FROM gift_cards WHERE code = ?", {gift_code(code)});
}

std::string gift_usable_error(const Record& g) {
    if (!g.is_object()) return "Hədiyyə kartı tapılmadı";
    const std::string status = text_of(member(g, "status"));
    if (status == "new") return "Bu kart hələ satılmayıb";
    if (status == "void") return "Bu kart ləğv edilib";
    if (number_of(member(g, "balance")) <= TOLERANCE) return "Kartın məbləği tam istifadə olunub";
    const std::string expires = text_of(member(g, "expires"));
    if (!expires.empty() && expires < iso_date(now()))
        return "Kartın müddəti bitib (" + day_first(expires) + ")";
    return "";
}

Record DataStore::gift_expiry_months() {
    const Record stored = get_meta("gift_expiry_months", "12");
    const std::string text = trim(text_of(stored));
    if (text.empty()) return 0;
    int64_t months = 0;
    if (!parse_whole(text, months)) return DEFAULT_EXPIRY_MONTHS;
    return std::max<int64_t>(months, 0);
}

Record DataStore::gift_create(const Record& nominal, const Record& count, const Record& user) {
    refuse_unless_admin(*this, CREATE_ADMIN_ONLY);
    const double face = money(read_amount(nominal));
    if (face <= 0 || face != std::trunc(face) || face > NOMINAL_MAX)
        throw ValidationError("Nominal tam ədəd olmalıdır (məs. 100)");
    const double n = read_whole(count);
    if (n < 1 || n > BATCH_MAX) throw ValidationError("Say 1 ilə 500 arasında olmalıdır");

    const std::string at = iso_micro(now());
    const std::string by = acting_name(user);
    const auto whole = static_cast<int64_t>(face);
    Record codes = Record::array();
    conn().transaction([&] {
        std::set<std::string> batch;
        while (batch.size() < static_cast<size_t>(n)) {
            const std::string code = draw_code(whole);
            if (batch.count(code) ||
                !conn().scalar("SELECT 1 FROM gift_cards WHERE code = ?", {code}).is_null())
                continue;
            conn().run(
                "INSERT INTO gift_cards(code, nominal, balance, status, created_at, created_by) "
                "VALUES (?, ?, 0, 'new', ?, ?)",
                {code, face, at, by});
            batch.insert(code);
            codes.push_back(code);
        }
    });
    audit("Hədiyyə kartı yaradıldı",
          std::to_string(static_cast<int64_t>(n)) + " ədəd × " + _fmt(face) + " ₼ — " + by);
    return codes;
}

Record DataStore::gift_sell(const Record& code, const Record& method, const Record& customer_name,
                            const Record& customer_phone, const Record& customer_id,
                            const Record& shift_id, const Record& user, const Record& note) {
    const std::string how = payment_method_text(card_or_cash(text_of(method)));
    const Buyer buyer = buyer_of(*this, customer_name, customer_phone, customer_id);
    const int64_t months = gift_expiry_months().get<int64_t>();
    const std::string expires = months > 0 ? months_later(local_today(), months) : "";
    const std::string at = iso_micro(now());
    const std::string seller = acting_name(user);
    Record card;

    // Every check is made on what the database holds inside the write, so that two tills
    // selling the same card, or a shift closed meanwhile, can never take its money twice
    // or into a drawer that is no longer counted.
    conn().transaction([&] {
        card = gift_get(code);
        if (!card.is_object()) throw ValidationError("Hədiyyə kartı tapılmadı");
        const std::string status = text_of(card["status"]);
        if (status == "sold" || status == "used") throw ValidationError("Bu kart artıq satılıb");
        if (status != "new") throw ValidationError("Bu kart ləğv edilib");
        check_own_open_shift(*this, text_of(shift_id),
                             "Növbə bağlıdır — kartı satmaq üçün növbə açın", SELL_INTO_OTHER);
        const int changed = conn().run(
            "UPDATE gift_cards SET status = 'sold', balance = nominal, sold_at = ?, "
            "sold_shift_id = ?, sold_method = ?, sold_by = ?, customer_id = ?, "
            "customer_name = ?, customer_phone = ?, expires = ?, note = ? "
            "WHERE code = ? AND status = 'new'",
            {at, text_of(shift_id), how, seller,
             customer_id.is_null() ? Record() : Record(text_of(customer_id)), buyer.name,
             buyer.phone, expires, trim(text_of(note)), card["code"]});
        if (changed != 1) throw ValidationError("Bu kart artıq satılıb");
        insert_move(conn(), card["code"], at, "sell", card["nominal"], how, text_of(shift_id),
                    seller);
    });
    audit("Hədiyyə kartı satıldı",
          text_of(card["code"]) + " • " + _fmt(number_of(card["nominal"])) + " ₼ • " + how +
              " • " + (buyer.name.empty() ? "—" : buyer.name) + " — " + seller);
    return gift_get(card["code"]);
}

Record DataStore::gift_unsell(const Record& code, const Record& shift_id, const Record& user,
                              const Record& method) {
    refuse_unless_admin(*this, GIFT_ADMIN_ONLY);
    const std::string at = iso_micro(now());
    const std::string who = acting_name(user);
    Record card;
    double nominal = 0;

    conn().transaction([&] {
        card = gift_get(code);
        if (!card.is_object() || text_of(card["status"]) != "sold")
            throw ValidationError("Yalnız satılmış kartın pulu qaytarıla bilər");
        nominal = number_of(card["nominal"]);
        if (std::fabs(number_of(card["balance"]) - nominal) > TOLERANCE)
            throw ValidationError("Kartdan istifadə olunub — pulu qaytarmaq olmaz");
        check_own_open_shift(*this, text_of(shift_id),
                             "Növbə bağlıdır — pulu qaytarmaq üçün növbə açın", PAY_FROM_OTHER);
        std::string how = text_of(method);
        if (how.empty()) how = text_of(card["sold_method"]);
        if (how.empty()) how = payment_method_text(PaymentMethod::Cash);
        // Only a card still sold is taken back, so its money can never be paid out twice.
        const int changed = conn().run(
            "UPDATE gift_cards SET status = 'void', balance = 0 WHERE code = ? AND status = 'sold'",
            {card["code"]});
        if (changed != 1) throw ValidationError("Yalnız satılmış kartın pulu qaytarıla bilər");
        insert_move(conn(), card["code"], at, "unsell", card["nominal"], how, text_of(shift_id),
                    who);
    });
    audit("Hədiyyə kartının pulu qaytarıldı",
          text_of(card["code"]) + " • " + _fmt(nominal) + " ₼ — " + who);
    return nullptr;
}

Record DataStore::gift_void(const Record& code, const Record& user) {
    refuse_unless_admin(*this, GIFT_ADMIN_ONLY);
    const char* const refusal = "Yalnız satılmamış kart ləğv edilir";
    Record card;
    conn().transaction([&] {
        card = gift_get(code);
        if (!card.is_object() || text_of(card["status"]) != "new") throw ValidationError(refusal);
        const int changed =
            conn().run("UPDATE gift_cards SET status = 'void' WHERE code = ? AND status = 'new'",
                       {card["code"]});
        if (changed != 1) throw ValidationError(refusal);
    });
    audit("Hədiyyə kartı ləğv edildi", text_of(card["code"]) + " — " + acting_name(user));
    return nullptr;
}

Record DataStore::gift_list(const Record& status, const Record& q, const Record& limit) {
    std::string where;
    Params params;
    auto add_condition = [&](const std::string& condition) {
        where += (where.empty() ? " WHERE " : " AND ") + condition;
    };
    if (const std::string state = text_of(status); !state.empty()) {
        add_condition("g.status = ?");
        params.push_back(state);
    }
    if (const std::string text = text_of(q); !text.empty()) {
        // The search is a plain LIKE pattern: "%" and "_" typed into it act as wildcards.
        const std::string pattern = "%" + pylower(trim(text)) + "%";
        add_condition(
            "(lower(g.code) LIKE ? OR lower(g.customer_name) LIKE ? OR g.customer_phone LIKE ?)");
        params.insert(params.end(), {pattern, pattern, pattern});
    }
    const double cap = limit.is_null() ? LIST_LIMIT : read_whole(limit);
    params.push_back(static_cast<int64_t>(std::clamp(cap, 0.0, 1e15)));
    return conn().query(
        "SELECT g.*, (SELECT MAX(m.created_at) FROM gift_card_moves m "
        "WHERE m.code = g.code AND m.kind = 'redeem') AS last_used FROM gift_cards g" +
            where +
            " ORDER BY COALESCE(NULLIF(g.sold_at, ''), g.created_at) DESC, g.rowid DESC LIMIT ?",
        params);
}

Record DataStore::gift_moves(const Record& code) {
    return conn().query("SELECT * FROM gift_card_moves WHERE code = ? ORDER BY created_at, rowid",
                        {gift_code(code)});
}

Record DataStore::gift_stats() {
    const Record row = conn().query_one(
        "SELECT COUNT(CASE WHEN status = 'new' THEN 1 END) AS unsold, "
        "COUNT(CASE WHEN status IN ('sold', 'used') THEN 1 END) AS sold, "
        "TOTAL(CASE WHEN status IN ('sold', 'used') THEN nominal END) AS sold_sum, "
        "TOTAL(CASE WHEN status = 'sold' THEN balance END) AS open_balance FROM gift_cards");
    const double sold_sum = number_of(row["sold_sum"]);
    const double open_balance = number_of(row["open_balance"]);
    return {{"unsold", row["unsold"]},
            {"sold", row["sold"]},
            {"sold_sum", money(sold_sum)},
            {"open_balance", money(open_balance)},
            {"used_sum", money(sold_sum - open_balance)}};
}

}  // namespace varokan
