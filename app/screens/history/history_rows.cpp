// The sales history's filters, rows and texts, without widgets.
#include "app/screens/history/history_rows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "app/fixed_tables/tables.h"
#include "app/kits/text_format.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/partial_returns.h"
#include "store/payment_methods.h"
#include "store/receiptless_return.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

// Turns the filter controls into the conditions of a store query, and the sales that come back
// into table rows. history_rows makes a row for each sale and, for a refunded one with a refund
// time, a second through return_row, which asks returned_part what went back; the rows are then
// sorted together. A return row's id is the sale id behind this prefix, so the screen's actions
// can tell the two kinds apart and still reach the sale.
const std::string RETURN_PREFIX = "ret::";
constexpr size_t PRODUCTS_CHARS = 120;
constexpr size_t RECEIPT_CHARS = 8;
constexpr double LEFT_OVER = 1e-9;  // a returned quantity at or below this went back whole

bool ascii_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A stored local time ("YYYY-MM-DD", then "T" or a blank and "HH:MM", seconds and their
// fraction optional) as "dd.mm HH:MM"; std::invalid_argument for anything else.
std::string short_time(const std::string& iso) {
    const std::optional<WallTime> t = read_wall_time(iso);
    if (!t) throw std::invalid_argument("Tarix oxunmur: " + iso);
    return dm_hm_text(*t);
}

// Cut first, then put in capitals: "ab12cd34ef" shows as "AB12CD34".
std::string receipt_number(const std::string& id) { return pyupper(cut_chars(id, RECEIPT_CHARS)); }

// A line's quantity, which a return row must be able to count with.
double quantity_of(const Record& item) {
    const Record& q = member(item, "quantity");
    // A quantity stored as text is refused too. Under history_rows this throw costs just the
    // return row.
    if (!q.is_number()) throw std::invalid_argument("Sətrin miqdarı oxunmur");
    return q.get<double>();
}

// The phone's terminal name of a sale taken on a paired phone, else "".
std::string phone_of(const Record& sale) {
    const std::string t = trim(field(sale, "terminal"));
    // rfind from position 0 tests the start alone, so the sign further on in a terminal name does
    // not count.
    return t.rfind("📱", 0) == 0 ? t : "";
}

// Status text and tag are chosen in one order: refunded, then return, then phone. A refunded phone
// sale therefore gets the "ref" tag and shows its phone by the sign in the status alone.
TableRow sale_row(const Record& sale, bool refunded) {
    const std::string created = field(sale, "created_at");
    std::string when;
    try {
        when = short_time(created);
    } catch (const std::invalid_argument&) {
        when = created;  // one damaged time must not keep the rest of the list from showing
    }
    const std::string phone = phone_of(sale);
    // A return without a receipt stands as a return: marked and red like a refund's row.
    const bool returned = !refunded && is_return_record(sale);
    std::string status;
    if (refunded)
        status = phone.empty() ? "↩ Qaytarılıb" : "↩ Qaytarılıb · 📱";
    else if (returned)
        status = "↩ Qaytarma";
    else
        status = phone.empty() ? "✓ Tamamlanıb" : "✓ " + phone;
    TableRow row;
    row.iid = field(sale, "id");
    // The values stand in the order of history_columns in the screen; a column moved there must be
    // moved here and in return_row.
    row.values = Record::array(
        {when, (returned ? "↩ " : "") + receipt_number(row.iid),
         cut_chars(products_text(member(sale, "items")), PRODUCTS_CHARS), field(sale, "cashier"),
         pay_lbl(field(sale, "payment_method")), fmt_money(member(sale, "total")), status});
    if (refunded)
        row.tags = {"ref"};
    else if (returned)
        row.tags = {"retrow"};
    else if (!phone.empty())
        row.tags = {"mob"};
    return row;
}

TableRow return_row(const Record& sale,
                    const std::function<Record(const std::string&)>& find_sale) {
    // Not caught here, unlike in sale_row: the throw reaches history_rows, which leaves this row
    // out.
    const std::string when = short_time(field(sale, "refunded_at"));
    const ReturnedPart back = returned_part(sale, find_sale);
    TableRow row;
    const std::string id = field(sale, "id");
    row.iid = return_row_id(id);
    // Negating an amount of 0 gives -0.0; adding 0.0 makes it plain 0, so no stray minus can reach
    // the money text.
    row.values = Record::array(
        {when, "↩ " + receipt_number(id), cut_chars(products_text(back.items), PRODUCTS_CHARS),
         field(sale, "refunded_by"), pay_lbl(field(sale, "payment_method")),
         fmt_money(-back.amount + 0.0), "↩ Qaytarma"});
    row.tags = {"retrow"};
    return row;
}

}  // namespace

// history_filters compares these texts letter by letter, so a preset renamed here must be renamed
// there. The first value is the one the menu starts with.
const Texts& HIST_PERIODS() {
    static const Texts v{std::string(HIST_TODAY), "Dünən", "Son 7 gün", "Son 30 gün",
                         std::string(HIST_ALL_TIME)};
    return v;
}

const Texts& HIST_PAYMENTS() {
    static const Texts v{std::string(HIST_ALL_PAYMENTS), payment_method_text(PaymentMethod::Cash),
                         payment_method_text(PaymentMethod::Card),
                         payment_method_text(PaymentMethod::Mixed),
                         payment_method_text(PaymentMethod::Credit)};
    return v;
}

const Texts& HIST_STATUSES() {
    static const Texts v{std::string(HIST_ALL_STATUSES), "Tamamlanıb", "Qaytarılıb"};
    return v;
}

Record history_filters(const HistoryControls& c, const std::string& role,
                       const std::string& username, Day today) {
    Record start, end;
    const std::string& p = c.period;
    if (p == HIST_TODAY) {
        start = day_start_iso(today);
    } else if (p == "Dünən") {
        // Needs an end as well, or today's sales would be counted in.
        start = day_start_iso(add_days(today, -1));
        end = day_start_iso(today);
    } else if (p == "Son 7 gün") {
        // Today is one of the seven days: on the 15th the start is the 9th at midnight. The end
        // stays open.
        start = day_start_iso(add_days(today, -6));
    } else if (p == "Son 30 gün") {
        start = day_start_iso(add_days(today, -29));
    } else if (p != HIST_ALL_TIME && c.range) {
        // The period text is no preset, so it is the label of a picked range. The screen keeps the
        // range after a preset is chosen, hence the presets are tested first. The 3rd to the 5th
        // gives an end of the 6th, which is excluded, so the whole last day counts.
        start = day_start_iso(c.range->first);
        end = day_start_iso(add_days(c.range->second, 1));
    }
    Record payment;
    // The menu's own text is the condition here, while the status below is turned into the stored
    // word.
    if (c.payment != HIST_ALL_PAYMENTS) payment = c.payment;
    Record status;
    if (c.status == "Tamamlanıb")
        status = "completed";
    else if (c.status == "Qaytarılıb")
        status = "refunded";
    Record user;
    if (!sees_all(role)) user = username;
    Record q;
    // A search of blanks alone stays null, which also keeps the screen from starting a background
    // read for it.
    if (const std::string text = trim(c.search); !text.empty()) q = text;
    return Record{{"start", start}, {"end", end},       {"payment", payment},
                  {"status", status}, {"username", user}, {"q", q}};
}

std::string return_row_id(const std::string& sale_id) { return RETURN_PREFIX + sale_id; }

bool is_return_row(const std::string& row_id) { return row_id.rfind(RETURN_PREFIX, 0) == 0; }

std::string row_sale_id(const std::string& row_id) {
    return is_return_row(row_id) ? row_id.substr(RETURN_PREFIX.size()) : row_id;
}

std::string products_text(const Record& items) {
    std::string out;
    if (!items.is_array()) return out;
    for (const Record& it : items) {
        if (!out.empty()) out += ", ";
        out += field(it, "name") + "×" + fmt_qty(member(it, "quantity"));
    }
    return out;
}

ReturnedPart returned_part(const Record& sale,
                           const std::function<Record(const std::string&)>& find_sale) {
    ReturnedPart back;
    const Record& items = member(sale, "items");
    if (items.is_array()) back.items = items;
    back.amount = number_of(member(sale, "total"));
    const std::string new_id = kept_sale_named(field(sale, "refund_reason"));
    if (new_id.empty()) return back;
    // The id is looked up in small letters, whatever case the refund reason has it in. If no
    // object comes back, the refund counts as whole.
    const Record kept_sale = find_sale(pylower(new_id));
    if (!kept_sale.is_object()) return back;

    // A sale of 50 whose new receipt comes to 30 gives 20 back.
    back.amount = money(back.amount - number_of(member(kept_sale, "total")));
    // Summed by name, since the new receipt may hold one name on several lines.
    std::map<std::string, double> kept;
    const Record& kept_items = member(kept_sale, "items");
    if (kept_items.is_array())
        for (const Record& it : kept_items) kept[field(it, "name")] += quantity_of(it);
    Record returned = Record::array();
    for (const Record& it : back.items) {
        double q = quantity_of(it);
        // The first line of a name takes off all that was kept, and the name is then erased so
        // that later lines are not reduced again. Lines of 3 and 2 with 1 kept give back 2 and 2.
        if (auto found = kept.find(field(it, "name")); found != kept.end()) {
            // Rounding clears the binary remainder: 0.3 less 0.1 is 0.19999999999999998 and
            // becomes 0.2.
            q = py_round(q - found->second, 3);
            kept.erase(found);
        }
        // A line kept in full comes to 0 and is left out.
        if (q > LEFT_OVER) {
            Record copy = it;
            copy["quantity"] = q;
            returned.push_back(std::move(copy));
        }
    }
    back.items = std::move(returned);
    return back;
}

HistoryRows history_rows(const Records& sales,
                         const std::function<Record(const std::string&)>& find_sale) {
    HistoryRows out;
    std::vector<std::pair<std::string, TableRow>> keyed;
    keyed.reserve(sales.size() + sales.size() / 8);
    for (const Record& s : sales) {
        const bool refunded = field(s, "status") == "refunded";
        if (refunded) out.refunded.insert(field(s, "id"));
        keyed.emplace_back(field(s, "created_at"), sale_row(s, refunded));
        const std::string refunded_at = field(s, "refunded_at");
        if (!refunded || refunded_at.empty()) continue;
        try {
            // return_row runs before emplace_back is entered, so a throw leaves `keyed` as it was.
            keyed.emplace_back(refunded_at, return_row(s, find_sale));
        } catch (const std::exception&) {
            // Only this return row is lost; its sale row and the rest of the list stand.
        }
    }
    // The times are compared as text, which orders ISO times correctly while they share one form.
    // The stable sort keeps equal times in the order they were added, so a refund at its sale's
    // own time stands below the sale.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    out.rows.reserve(keyed.size());
    for (auto& k : keyed) out.rows.push_back(std::move(k.second));
    return out;
}

std::string history_info(int64_t listed, int64_t matching) {
    if (listed == 0) return "Bu filtrlərə uyğun satış tapılmadı";
    // With 500 listed out of 1200 the text names both numbers and asks for a narrower filter.
    if (matching != listed)
        return "Son " + std::to_string(listed) + " sətir göstərilir (ümumi " +
               std::to_string(matching) + ") — filtri daraldın";
    return std::to_string(listed) + " sətir";
}

std::string range_label(Day first, Day last) {
    if (first == last) return day_text(first);
    // The first five characters are "dd.mm"; the year is shown with the last day alone.
    return day_text(first).substr(0, 5) + " – " + day_text(last);
}

}  // namespace varokan::app
