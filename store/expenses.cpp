// Expenses: money the shop pays out for anything but goods, paid from a shift's drawer,
// by card or transfer, or from the safe. An expense paid from the safe owns one safe move
// of kind "expense" through `ref`; the two are written, changed and deleted together.
#include <algorithm>

#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/list_query.h"
#include "store/money.h"
#include "store/payment_methods.h"
#include "store/safe_book.h"
#include "store/shift_rights.h"
#include "store/stock_rights.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

const char* const NOT_FOUND = "Xərc tapılmadı";
const char* const PAYOUT_NEEDS_OPEN_SHIFT = "Növbə bağlıdır — kassadan ödəniş üçün növbə açın";
const char* const PAYOUT_OTHER = "İcazə yoxdur: kassadan ödəniş yalnız öz açıq növbənizdən edilir";
const char* const EXPENSES_VIEW = "expenses";
constexpr size_t CATEGORY_MAX_CHARS = 40;

// The amount of an expense: read as a number, rounded as money, above 0 and no larger than
// a payment may be (a barcode read into the amount field is refused, not booked).
double expense_amount(const Record& amount) {
    const double amt = read_money(amount);
    if (amt <= 0) throw ValidationError("Məbləğ 0-dan böyük olmalıdır");
    if (amt > DataStore::MAX_PAY) throw ValidationError(text_of(DataStore::check_pay_amount(amt)));
    return amt;
}

std::string expense_category(const Record& category) {
    std::string cat = trim(text_of(category));
    if (cat.empty()) throw ValidationError("Kateqoriya seçilməyib");
    return cat;
}

std::string method_or_cash(const Record& method) {
    const std::string m = text_of(method);
    return m.empty() ? payment_method_text(PaymentMethod::Cash) : m;
}

// The note of the safe move that pays an expense.
std::string safe_move_note(const std::string& category, const std::string& party,
                           const std::string& note) {
    std::string text = "Xərc: " + category;
    if (!party.empty()) text += " • " + party;
    if (!note.empty()) text += " • " + note;
    return text;
}

// Names of `list` that are texts and not empty.
Texts names_in(const Record& list) {
    Texts names;
    for (const Record& v : list)
        if (v.is_string() && !v.get_ref<const std::string&>().empty())
            names.push_back(v.get<std::string>());
    return names;
}

// The WHERE part of the expense list and its sums, and its parameters: each filter only
// when given and not empty. Bounds are ISO texts compared as text, the end exclusive; the
// search is a literal piece of the lower-cased note, category or party.
struct ExpenseFilter {
    std::string where;
    Params params;

    ExpenseFilter(const Record& start, const Record& end, const Record& category,
                  const Record& q) {
        if (given(start)) add("created_at >= ?", {stored_time(start)});
        if (given(end)) add("created_at < ?", {stored_time(end)});
        if (given(category)) add("category = ?", {text_of(category)});
        if (given(q)) {
            const std::string pattern = contains_pattern(pylower(text_of(q)));
            add("(pylower(note) LIKE ? ESCAPE '\\' OR pylower(category) LIKE ? ESCAPE '\\' "
                "OR pylower(party) LIKE ? ESCAPE '\\')",
                {pattern, pattern, pattern});
        }
    }
    // The filter with one more condition.
    std::string and_also(const std::string& condition) const {
        return where + (where.empty() ? " WHERE " : " AND ") + condition;
    }

  private:
    void add(const std::string& condition, const Params& values) {
        where = and_also(condition);
        params.insert(params.end(), values.begin(), values.end());
    }
};

// The sums of `group` (columns) under `filter`, largest first; of equal sums (to the cent)
// the group with the newest expense first.
Record group_sums(Database& db, const ExpenseFilter& filter, const std::string& group,
                  const std::string& extra = "") {
    const std::string where = extra.empty() ? filter.where : filter.and_also(extra);
    Record out = Record::array();
    for (Record& row : db.query("SELECT " + group + ", SUM(amount) AS sum FROM expenses" + where +
                                    " GROUP BY " + group +
                                    " ORDER BY ROUND(SUM(amount), 2) DESC, MAX(created_at) DESC, "
                                    "MAX(rowid) DESC",
                                filter.params)) {
        row["sum"] = money(number_of(row["sum"]));
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace

Record DataStore::add_expense(const Record& category, const Record& amount, const Record& method,
                              const Record& note, const Record& user, const Record& username,
                              const Record& created_at, const Record& party, const Record& shift_id,
                              bool from_safe, const Record& cid) {
    const double amt = expense_amount(amount);
    const std::string cat = expense_category(category);
    std::string how = method_or_cash(method);
    Record shift = optional_text(shift_id);
    // An expense outside a till's shift is the expenses section's work.
    if (!from_safe && shift.is_null()) check_view_actor(*this, EXPENSES_VIEW);
    const std::string id = given(cid) ? text_of(cid) : uid();
    // A dialog's write repeated with its id (a second press, a retry after a LAN time-out)
    // is answered with the expense booked the first time.
    if (!conn().scalar("SELECT 1 FROM expenses WHERE id = ?", {id}).is_null()) return id;
    if (from_safe) {
        // Money from the safe is for the users of the safe, whichever screen pays it.
        check_view_actor(*this, SAFE_VIEW);
        how = payment_method_text(PaymentMethod::Cash);
        shift = nullptr;
    } else if (!shift.is_null()) {
        // A payout from a drawer comes out of the acting user's own open shift.
        check_own_open_shift(*this, text_of(shift), PAYOUT_NEEDS_OPEN_SHIFT, PAYOUT_OTHER);
    }
    const std::string at = time_or_now(created_at);
    const std::string what = trim(text_of(note));
    const std::string whom = trim(text_of(party));
    // The row keeps the user acting on the store, not the names the caller passed.
    const auto [who, login] = acting_user(user, username);
    conn().transaction([&] {
        conn().run(
            "INSERT INTO expenses(id, created_at, category, amount, method, note, user, "
            "username, party, shift_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, at, cat, amt, how, what, who, login, whom, shift});
        if (from_safe) {
            // The safe's book names whoever acts on the store, as every safe move does.
            SafeMove move("expense", amt, safe_move_note(cat, whom, what), who, login);
            move.ref = id;
            move.created_at = at;
            SafeBook(conn()).take_out(move);
        }
    });
    return id;
}

Record DataStore::get_expense(const Record& eid) {
    Record row = conn().query_one("SELECT * FROM expenses WHERE id = ?", {text_of(eid)});
    if (row.is_null()) return nullptr;
    row["from_safe"] = !conn()
                            .scalar(
                                "SELECT 1 FROM safe_moves WHERE kind = 'expense' AND ref = ? "
                                "LIMIT 1",
                                {row["id"]})
                            .is_null();
    return row;
}

Record DataStore::update_expense(const Record& eid, const Record& category, const Record& amount,
                                 const Record& method, const Record& note, const Record& party,
                                 const Record& by_user) {
    check_view_actor(*this, EXPENSES_VIEW);
    const Record old = get_expense(eid);
    if (old.is_null()) throw ValidationError(NOT_FOUND);
    const double amt = expense_amount(amount);
    const std::string cat = expense_category(category);
    const bool from_safe = old["from_safe"].get<bool>();
    const double old_amount = number_of(old["amount"]);
    std::string how = method_or_cash(method);
    if (from_safe) how = payment_method_text(PaymentMethod::Cash);
    conn().transaction([&] {
        // Only the increase leaves the safe; the amount paid earlier is already out. The
        // balance is read inside the write, so two computers cannot both spend its last cash.
        if (from_safe && amt > old_amount) SafeBook(conn()).check_out(money(amt - old_amount));
        conn().run(
            "UPDATE expenses SET category = ?, amount = ?, method = ?, note = ?, party = ? "
            "WHERE id = ?",
            {cat, amt, how, trim(text_of(note)), trim(text_of(party)), old["id"]});
        if (from_safe)
            conn().run("UPDATE safe_moves SET amount = ? WHERE kind = 'expense' AND ref = ?",
                       {amt, old["id"]});
    });
    audit("Xərc düzəldildi", text_of(old["category"]) + " " + plain_money(old_amount) +
                                 " ₼ → " + cat + " " + plain_money(amt) + " ₼ — " +
                                 acting_name(by_user));
    return nullptr;
}

// For the users whose screens include the expenses, checked for the user acting on the store.
Record DataStore::delete_expense(const Record& eid) {
    check_view_actor(*this, EXPENSES_VIEW);
    bool deleted = false;
    conn().transaction([&] {
        deleted = conn().run("DELETE FROM expenses WHERE id = ?", {text_of(eid)}) > 0;
        // Only the expense's own move goes, and only together with the expense.
        if (deleted)
            conn().run("DELETE FROM safe_moves WHERE kind = 'expense' AND ref = ?", {text_of(eid)});
    });
    return deleted ? Record() : Record(NOT_FOUND);
}

Records DataStore::list_expenses(const Record& start, const Record& end, const Record& category,
                                 const Record& q, const Record& limit) {
    ExpenseFilter filter(start, end, category, q);
    filter.params.push_back(list_limit(limit.is_null() ? Record(500) : limit));
    return conn().query("SELECT * FROM expenses" + filter.where +
                            " ORDER BY created_at DESC, rowid DESC LIMIT ?",
                        filter.params);
}

Record DataStore::expense_totals(const Record& start, const Record& end, const Record& category,
                                 const Record& q) {
    const ExpenseFilter filter(start, end, category, q);
    Params params = filter.params;
    params.insert(params.begin(), payment_method_text(PaymentMethod::Cash));
    const Record head = conn().query_one(
        "SELECT COUNT(*) AS n, SUM(amount) AS total, "
        "SUM(CASE WHEN method = ? THEN amount ELSE 0 END) AS cash FROM expenses" +
            filter.where,
        params);
    return Record{{"count", static_cast<int64_t>(number_of(head["n"], 0))},
                  {"total", money(number_of(head["total"], 0))},
                  {"cash", money(number_of(head["cash"], 0))},
                  {"categories", group_sums(conn(), filter, "category")},
                  {"parties", group_sums(conn(), filter, "category, party",
                                         "party IS NOT NULL AND party != ''")}};
}

Record DataStore::expense_summary(const Record& start, const Record& end) {
    const Records rows = list_expenses(start, end, nullptr, nullptr, 100000);
    std::vector<std::pair<std::string, double>> totals;  // in the order first met
    for (const Record& row : rows) {
        const std::string cat = text_of(row["category"]);
        auto it = std::find_if(totals.begin(), totals.end(),
                               [&](const auto& entry) { return entry.first == cat; });
        if (it == totals.end()) it = totals.insert(totals.end(), {cat, 0.0});
        it->second = money(it->second + number_of(row["amount"]));
    }
    double total = 0;
    for (const auto& entry : totals) total += entry.second;
    std::stable_sort(totals.begin(), totals.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    Record by_category = Record::object();
    for (const auto& [cat, sum] : totals) by_category[cat] = sum;
    return Record{{"total", money(total)},
                  {"count", static_cast<int64_t>(rows.size())},
                  {"by_category", by_category}};
}

Record DataStore::expense_categories() {
    Texts names = names_in(stored_list(get_meta("expense_categories", "")));
    if (names.empty()) names = EXPENSE_CATEGORIES;
    for (const Record& used : conn().column("SELECT DISTINCT category FROM expenses"))
        if (used.is_string()) names.push_back(used.get<std::string>());
    Record out = Record::array();
    Texts seen;
    for (const std::string& name : names) {
        if (name.empty() || std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
        seen.push_back(name);
        out.push_back(name);
    }
    return out;
}

Record DataStore::add_expense_category(const Record& name) {
    const std::string wanted = trim(text_of(name));
    if (wanted.empty()) throw ValidationError("Kateqoriyanın adını yazın");
    if (char_count(wanted) > CATEGORY_MAX_CHARS)
        throw ValidationError("Ad ən çox 40 simvol ola bilər");
    Record list = expense_categories();
    const std::string key = pylower(wanted);
    for (const Record& existing : list)
        if (pylower(text_of(existing)) == key) throw ValidationError("Bu kateqoriya artıq var");
    list.push_back(wanted);
    set_meta("expense_categories", json_line(list));
    return wanted;
}

Record DataStore::expense_parties(const Record& category) {
    std::string sql = "SELECT DISTINCT party FROM expenses WHERE party IS NOT NULL AND party != ''";
    Params params;
    if (!text_of(category).empty()) {
        sql += " AND category = ?";
        params.push_back(text_of(category));
    }
    Record out = Record::array();
    for (Record& party : conn().column(sql + " ORDER BY party COLLATE reading", params))
        out.push_back(std::move(party));
    return out;
}

}  // namespace varokan
