/*
 * Checks which shifts the cash report returns for a period and what each entry holds. Rows go
 * straight into the store through the helpers, so the tests choose each shift's opening and
 * closing time, its stored summary and the orders paid in it. rs_report_cash then reads them back.
 * One test reduces the result to shift ids with ids() to check selection and order; the other
 * reads whole entries, where figures stored at the close stand next to figures worked out from
 * orders and voided lines.
 */
#include <gtest/gtest.h>

#include "tests/restaurant/store/restoran_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Front-office shifts of February 2025 and a till's shift closed among them.
class CashReport : public RestoranTest {
  protected:
    // The stored summary is the same for every shift made here: 120.00, of which 80.00 cash and
    // 40.00 card. The orders in the tests do not add up to it, so a stored figure can be told from
    // a computed one.
    void closed(const std::string& id, const std::string& opened, const std::string& closed_at,
                const std::string& user = "rs_frontoffice") {
        insert_shift(*store, id,
                     {{"username", user},
                      {"full_name", "Ön kassa"},
                      {"opened_at", opened},
                      {"closed_at", closed_at},
                      {"status", "closed"},
                      {"summary", R"({"total": 120.0, "cash": 80.0, "card": 40.0})"}});
    }
    // Gives neither a status nor a closing time; the report is expected to show this shift as open
    // with a null closed_at.
    void open_front_office() {
        insert_shift(*store, "x",
                     {{"username", "rs_frontoffice"},
                      {"full_name", "Ön kassa"},
                      {"opened_at", "2025-03-01T09:00:00"}});
    }
    // Each order carries service 1 and discount 0.5, so n orders sum to n and n/2. The opening
    // time is fixed, which leaves shift_id to tie the order to its shift.
    void paid_order(const std::string& id, const std::string& shift, const std::string& waiter,
                    int guests, double total) {
        insert_row(*store, "rs_orders",
                   {{"id", id},
                    {"opened_at", "2025-02-10T12:00:00"},
                    {"status", "paid"},
                    {"shift_id", shift},
                    {"waiter_name", waiter},
                    {"guests", guests},
                    {"total", total},
                    {"subtotal", total},
                    {"service", 1},
                    {"discount", 0.5}});
    }
    Texts ids(const Record& start, const Record& end) {
        Texts out;
        for (const Record& e : rs().rs_report_cash(start, end))
            out.push_back(text_of(e["shift"]["id"]));
        return out;
    }
};

TEST_F(CashReport, WhichShiftsAreListed) {
    EXPECT_TRUE(rs().rs_report_cash("2025-02-01T00:00:00", "2025-03-01T00:00:00").empty());
    closed("z1", "2025-01-31T10:00:00", "2025-02-01T00:00:00");
    closed("z2", "2025-02-10T09:00:00", "2025-02-10T15:00:00");
    closed("z3", "2025-02-10T15:30:00", "2025-02-10T23:00:00");
    closed("z4", "2025-02-28T10:00:00", "2025-03-01T00:00:00");
    // Closed inside February but under another user, so it must be missing from each list below.
    closed("till", "2025-02-10T08:00:00", "2025-02-10T20:00:00", "kassir1");
    struct Case {
        const char* what;
        Record start, end;
        Texts ids;
    };
    // The start is inclusive and the end exclusive, both compared with closed_at: z3 closes at
    // 23:00:00 and drops out of the case that ends there. The newest close comes first, and a null
    // bound leaves that side unlimited.
    const Case cases[] = {
        {"February: closed at 00:00 of the first day in, of the day after out",
         "2025-02-01T00:00:00",
         "2025-03-01T00:00:00",
         {"z3", "z2", "z1"}},
        {"no start", nullptr, "2025-02-10T23:00:00", {"z2", "z1"}},
        {"no bound", nullptr, nullptr, {"z4", "z3", "z2", "z1"}},
        {"nothing closed", "2025-02-11T00:00:00", "2025-02-12T00:00:00", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ids(c.start, c.end), c.ids);
    }
    // The open shift comes first, whatever the period.
    open_front_office();
    // x was opened on 1 March, after this period's end, and is listed all the same.
    EXPECT_EQ(ids("2025-02-11T00:00:00", "2025-02-12T00:00:00"), Texts{"x"});
    EXPECT_EQ(ids("2025-02-01T00:00:00", "2025-03-01T00:00:00"), (Texts{"x", "z3", "z2", "z1"}));
}

TEST_F(CashReport, EntriesCarryTheShiftAndItsReport) {
    closed("z1", "2025-02-10T09:00:00", "2025-02-10T23:00:00");
    closed("z2", "2025-02-11T09:00:00", "2025-02-11T23:00:00");
    // The helper opens these orders on 10 February, during z1, yet they count for z2 because that
    // is the shift they name.
    paid_order("o1", "z2", "Aysel", 2, 30);
    paid_order("o2", "z2", "Rauf", 4, 50);
    paid_order("o3", "z2", "Aysel", 1, 10);
    // Lines voided while z2 was open count in its voids, by name; others do not.
    for (const auto& [name, at] : {std::pair{"Plov", "2025-02-11T12:00:00.500000"},
                                   {"Plov", "2025-02-11T13:00:00"},
                                   {"Çay", "2025-02-11T14:00:00"},
                                   {"Plov", "2025-02-12T12:00:00"}})
        insert_row(*store, "rs_order_items",
                   {{"order_id", "o1"},
                    {"name", name},
                    {"price", 6},
                    {"qty", 1},
                    {"void", 1},
                    {"void_at", at}});
    open_front_office();
    // z1 closed the day before this period, so only x and z2 come back.
    const Records entries = rs().rs_report_cash("2025-02-11T00:00:00", "2025-02-12T00:00:00");
    ASSERT_EQ(entries.size(), 2u);

    const Record& x = entries[0];
    EXPECT_EQ(x["shift"], (Record{{"id", "x"},
                                  {"opened_at", "2025-03-01T09:00:00"},
                                  {"closed_at", nullptr},
                                  {"full_name", "Ön kassa"},
                                  {"status", "open"}}));
    EXPECT_EQ(x["summary"]["orders"], 0);
    // z1 and z2 are closed, so the open shift shows the next number. z1 counts here although it
    // lies outside the period.
    EXPECT_EQ(x["summary"]["z_no"], 3);
    EXPECT_TRUE(x["summary"].contains("sales_count"));  // the live figures of the shift

    const Record& z = entries[1];
    EXPECT_EQ(z["shift"]["status"], "closed");
    EXPECT_EQ(z["shift"]["closed_at"], "2025-02-11T23:00:00");
    const Record& s = z["summary"];
    EXPECT_DOUBLE_EQ(s["total"].get<double>(), 120);  // as stored at the close
    // Sums over the three orders: guests 2 + 4 + 1 = 7, service 3 x 1 = 3, discount 3 x 0.5 = 1.5,
    // gross 30 + 50 + 10 = 90.
    EXPECT_EQ(s["orders"], 3);
    EXPECT_EQ(s["guests"], 7);
    EXPECT_DOUBLE_EQ(s["service"].get<double>(), 3);
    EXPECT_DOUBLE_EQ(s["rs_discount"].get<double>(), 1.5);
    EXPECT_DOUBLE_EQ(s["gross"].get<double>(), 90);
    // The stored total over the counted orders, 120 / 3 = 40; the orders' own sum would give 90 /
    // 3 = 30.
    EXPECT_DOUBLE_EQ(s["avg_check"].get<double>(), 40);
    // One entry per waiter, the largest total first: Rauf's 50 ahead of Aysel's 30 + 10 = 40.
    EXPECT_EQ(
        s["waiters"],
        (Record::array({{{"name", "Rauf"}, {"orders", 1}, {"total", 50.0}, {"guests", 4}},
                        {{"name", "Aysel"}, {"orders", 2}, {"total", 40.0}, {"guests", 3}}})));
    // The Plov voided on 12 February falls after z2's close and stays out, although its bill was
    // paid in z2. That leaves 2 x 6 = 12 for Plov and 6 for Çay, 18 in all.
    EXPECT_EQ(s["voids"], (Record::array({{{"name", "Plov"}, {"qty", 2.0}, {"sum", 12.0}},
                                          {{"name", "Çay"}, {"qty", 1.0}, {"sum", 6.0}}})));
    EXPECT_DOUBLE_EQ(s["void_total"].get<double>(), 18);
    EXPECT_EQ(s["opened_by"], "Ön kassa");
    EXPECT_EQ(s["z_no"], 2);
}

}  // namespace
