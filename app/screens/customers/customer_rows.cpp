/*
 * Turns customer records into table rows and the store's overview into one line of text. Both
 * treat amounts within 0.004 of zero as nothing, so rounding leftovers do not show up as debts.
 * customer_table_row takes its colour tag from customer_tag, and its cells follow the order of
 * customer_columns, so a change to the columns must be made in both.
 */
#include "app/screens/customers/customer_rows.h"

#include <cmath>

#include "store/clock.h"
#include "store/money.h"

namespace varokan::app {

namespace {

const char* const DASH = "—";
const char* const NOBODY = "Müştəri yoxdur — POS-da F7 və ya \"Yeni müştəri\" ilə əlavə edin";

}  // namespace

ColumnDefs customer_columns() {
    return {{"n", "Müştəri", 260, "w", true},    {"ws", "Növ", 80, "w", false},
            {"ph", "Telefon", 140, "w", false},  {"b", "Bonus balansı", 120, "e", false},
            {"d", "Borc (nisyə)", 150, "e", false}, {"lim", "Limit", 100, "e", false},
            {"c", "Qeydiyyat", 100, "w", false}};
}

std::string customer_tag(const Record& c) {
    // Debt is tested first: a customer with debt 5 and bonus 3 is tagged "debt". A negative debt
    // gets no debt tag.
    if (customer_amount(member(c, "debt")) > CUSTOMER_CENT_EPS) return "debt";
    if (customer_amount(member(c, "bonus")) > CUSTOMER_CENT_EPS) return "bonus";
    return "";
}

TableRow customer_table_row(const Record& c) {
    // The debt cell goes by the absolute value, so −2 is still shown as an amount although
    // customer_tag does not mark it as debt.
    const double debt = customer_amount(member(c, "debt"));
    const Record& limit = member(c, "credit_limit");
    const std::string phone = text_of(member(c, "phone"));
    TableRow row;
    row.iid = text_of(member(c, "id"));
    row.values = Record::array({
        text_of(member(c, "name")),
        truth_of(member(c, "wholesale")) ? "Topdan" : "",
        phone.empty() ? DASH : phone,
        fmt_money(customer_amount(member(c, "bonus"))),
        std::fabs(debt) > CUSTOMER_CENT_EPS ? fmt_money(debt) : DASH,
        limit.is_number() ? fmt_money(limit.get<double>()) : DASH,
        dmy_text(text_of(member(c, "created_at")), ""),
    });
    const std::string tag = customer_tag(c);
    if (!tag.empty()) row.tags.push_back(tag);
    return row;
}

std::string customers_totals_line(const Record& overview) {
    const int64_t count = member(overview, "count").is_number() ? overview["count"].get<int64_t>() : 0;
    // No customers, or a count that is not a number, gives the hint instead of zero totals.
    if (count <= 0) return NOBODY;
    std::string text = std::to_string(count) + " müştəri  •  ümumi bonus " +
                       fmt_money(customer_amount(member(overview, "bonus")));
    const double debt = customer_amount(member(overview, "debt"));
    if (std::fabs(debt) > CUSTOMER_CENT_EPS) text += "  •  ümumi borc " + fmt_money(debt);
    const Record& rows = member(overview, "rows");
    const size_t shown = rows.is_array() ? rows.size() : 0;
    // With a count of 250 and 100 rows the note says the first 100 are shown; the cast is sound
    // because the count is above 0 here.
    if (shown < static_cast<size_t>(count))
        text += "  •  cədvəldə ilk " + std::to_string(shown) + " göstərilir";
    return text;
}

}  // namespace varokan::app
