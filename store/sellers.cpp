// Sellers: the names the cashier picks at the till, the seller bonus their sales earn,
// and the journal of bonus payouts. Earned bonus is summed from the sales on every call
// and paid bonus from the payouts; nothing else is stored per seller.
#include <algorithm>

#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/money.h"
#include "store/reading_order.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

constexpr size_t SELLER_MAX_CHARS = 40;
constexpr size_t JOURNAL_KEEP = 2000;
const char* const JOURNAL_KEY = "seller_bonus_payouts";
// Per seller, the sum of the payouts that have fallen out of the journal, so that a bonus
// once paid never comes back as unpaid.
const char* const CARRIED_KEY = "seller_bonus_paid_before";

Record stored_map(const Record& meta_value) {
    Record parsed = json_or(text_of(meta_value), Record::object());
    return parsed.is_object() ? parsed : Record::object();
}

// A seller's sales figures, summed over the sales whose trimmed `seller` is the name.
struct SellerSales {
    double earned = 0;
    int64_t count = 0;
    double month_sales = 0;
};

std::map<std::string, SellerSales> sales_by_seller(Database& db, const std::string& month_start) {
    // Grouped by the stored name; names that differ only in end blanks are merged here.
    const Records groups = db.query(
        "SELECT seller, SUM(cashier_bonus) AS earned, "
        "SUM(CASE WHEN created_at >= ? AND total > 0 THEN 1 ELSE 0 END) AS n, "
        "SUM(CASE WHEN created_at >= ? AND total > 0 THEN total ELSE 0 END) AS month_sales "
        "FROM sales WHERE status = 'completed' GROUP BY seller",
        {month_start, month_start});
    std::map<std::string, SellerSales> out;
    for (const Record& g : groups) {
        SellerSales& s = out[trim(text_of(g["seller"]))];
        s.earned += number_of(g["earned"]);
        s.count += static_cast<int64_t>(number_of(g["n"]));
        s.month_sales += number_of(g["month_sales"]);
    }
    return out;
}

std::string month_start_text() { return iso_date(now()).substr(0, 8) + "01"; }

}  // namespace

Record DataStore::sellers() {
    Record out = Record::array();
    for (const Record& name : stored_list(get_meta("sellers", "")))
        if (name.is_string() && !trim(name.get<std::string>()).empty()) out.push_back(name);
    return out;
}

Record DataStore::save_sellers(const Record& names) {
    Record kept = Record::array();
    Texts keys;
    for (const Record& entry : names.is_array() ? names : Record::array()) {
        // Cut first and trim again, so that a stored name never ends in a blank (sales
        // keep their seller trimmed) and two names equal after the cut are one seller.
        const std::string name = trim(cut_chars(trim(text_of(entry)), SELLER_MAX_CHARS));
        if (name.empty()) continue;
        const std::string key = pylower(name);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(key);
        kept.push_back(name);
    }
    set_meta("sellers", json_line(kept));
    return kept;
}

Record DataStore::_seller_paid_map() {
    Record paid = stored_map(get_meta(CARRIED_KEY, ""));
    for (const Record& payout : stored_list(get_meta(JOURNAL_KEY, ""))) {
        const std::string seller = text_of(member(payout, "seller"));
        paid[seller] = number_of(member(paid, seller)) + number_of(member(payout, "amount"));
    }
    return paid;
}

Record DataStore::seller_bonus_unpaid() {
    const Record paid_map = _seller_paid_map();
    const auto sales = sales_by_seller(conn(), month_start_text());
    struct Entry {
        std::string name;
        Record status;
    };
    std::vector<Entry> entries;
    for (const Record& n : sellers()) {
        const std::string name = n.get<std::string>();
        const auto it = sales.find(name);
        const SellerSales s = it == sales.end() ? SellerSales{} : it->second;
        const double paid = money(number_of(member(paid_map, name)));
        entries.push_back({name,
                           {{"bonus", money(s.earned - paid)},
                            {"earned", money(s.earned)},
                            {"paid", paid},
                            {"count", s.count},
                            {"sales", money(s.month_sales)}}});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const double sa = a.status["sales"], sb = b.status["sales"];
        if (sa != sb) return sa > sb;
        const double ba = a.status["bonus"], bb = b.status["bonus"];
        if (ba != bb) return ba > bb;
        return reading_less(a.name, b.name);
    });
    Record out = Record::object();
    for (Entry& e : entries) out[e.name] = std::move(e.status);
    return out;
}

Record DataStore::seller_bonus_pay(const Record& name, const Record& user, const Record& amount) {
    const std::string seller = text_of(name);
    // The payout is recorded under the session's user; the name passed counts only where
    // the store has no session (a tool working on the file).
    const std::string payer = acting_user(user, "").first;
    const bool whole = amount.is_null();
    const double asked = whole ? 0.0 : read_amount(amount);
    double pay = 0.0, rest = 0.0;
    // The unpaid bonus is read inside the write's transaction, so that two tills paying
    // one seller at once see each other's payout and the bonus is never paid twice.
    conn().transaction([&] {
        const double unpaid = number_of(member(member(seller_bonus_unpaid(), seller), "bonus"));
        pay = whole ? money(unpaid) : money(std::min(std::max(asked, 0.0), unpaid));
        if (pay <= 0) return;
        rest = unpaid - pay;
        Record journal = stored_list(get_meta(JOURNAL_KEY, ""));
        journal.insert(journal.begin(), Record{{"seller", seller},
                                               {"amount", pay},
                                               {"left", money(rest)},
                                               {"at", iso_seconds(now())},
                                               {"user", payer}});
        Record carried = stored_map(get_meta(CARRIED_KEY, ""));
        while (journal.size() > JOURNAL_KEEP) {
            const Record& old = journal.back();
            const std::string who = text_of(member(old, "seller"));
            carried[who] = number_of(member(carried, who)) + number_of(member(old, "amount"));
            journal.erase(journal.size() - 1);
        }
        set_meta(JOURNAL_KEY, json_line(journal));
        set_meta(CARRIED_KEY, json_line(carried));
    });
    if (pay <= 0) return 0.0;
    std::string details = seller + ": " + plain_money(pay) + " ₼";
    if (rest > MONEY_TOLERANCE) details += " (qalan " + plain_money(rest) + " ₼)";
    audit("Satıcı bonusu ödənildi", details);
    return pay;
}

Record DataStore::seller_bonus_payouts(const Record& limit) {
    const Record journal = stored_list(get_meta(JOURNAL_KEY, ""));
    const auto n =
        static_cast<size_t>(std::max<int64_t>(static_cast<int64_t>(number_of(limit, 50)), 0));
    Record out = Record::array();
    for (size_t i = 0; i < journal.size() && i < n; ++i) out.push_back(journal[i]);
    return out;
}

}  // namespace varokan
