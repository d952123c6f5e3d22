// The figures a restaurant terminal builds from its own payments while its server is away:
// the journal entry of a paid bill, the front-office fields of the preliminary shift report
// and today's paid bills with this terminal's own added.
#include "net/terminal/terminal_shift_figures.h"

#include <gtest/gtest.h>

namespace varokan::testing::terminal_figures {
namespace {

using net::merged_today_paid;
using net::preliminary_report;
using net::rs_journal_entry;

// Exercises three functions with fixed records: one turns a paid bill into a journal entry, one
// builds a report from a summary, payments, local order copies and a shift, and one merges two
// lists of paid bills. Small builders make the input and leave out a key where a test needs it
// missing. The tests share no changing state, so they can run in any order. Times are plain texts,
// and the journal tests pass this constant as the current time, so their expected values do not
// depend on the clock.
const char* const NOW = "2026-03-05T12:00:00";

// A bill with a different value in nearly every field, so that a journal key filled from the wrong
// field shows up. The journal entry leaves out number, items and given, and takes id from sale_id
// rather than from the bill's own id.
Record paid_bill() {
    return {{"id", "o1"},
            {"number", 12},
            {"sale_id", "s1"},
            {"shift_id", "sh1"},
            {"closed_at", "2026-03-05T11:30:15"},
            {"total", 18.9},
            {"payment", "Qarışıq"},
            {"cash_part", 8.9},
            {"card_part", 10.0},
            {"discount", 2.0},
            {"subtotal", 20.0},
            {"service", 0.9},
            {"guests", 3},
            {"waiter_name", "Elçin"},
            {"table_name", "Masa 4"},
            {"items", Record::array()},
            {"given", 20}};
}

TEST(TerminalJournalEntry, APaidBillGivesTheSharedJournalFieldsInOrder) {
    const Record entry = rs_journal_entry(paid_bill(), NOW);
    const Record want = {{"id", "s1"},
                         {"shift_id", "sh1"},
                         {"created_at", "2026-03-05T11:30:15"},
                         {"status", "completed"},
                         {"total", 18.9},
                         {"payment_method", "Qarışıq"},
                         {"cash_part", 8.9},
                         {"card_part", 10.0},
                         {"discount", 2.0},
                         {"subtotal", 20.0},
                         {"service", 0.9},
                         {"guests", 3},
                         {"seller", "Elçin"},
                         {"table", "Masa 4"}};
    // Comparing the dumped text makes the order of the keys count as well as their values, and a
    // field carried over by mistake fails the test too.
    EXPECT_EQ(entry.dump(), want.dump()) << "the same keys, in the same order, values as given";
}

TEST(TerminalJournalEntry, MissingOrEmptyValuesFallBack) {
    // Each of these keys missing, and given as null or empty text, falls back alike.
    struct Case {
        const char* key;
        const char* entry_key;
        // Not always an empty value: a bill without sale_id takes its own id "o1", one without
        // closed_at takes NOW, and one without payment gives null, while amounts give 0 and names
        // give empty text.
        Record fallback;
    };
    const Case cases[] = {
        {"sale_id", "id", "o1"},
        {"shift_id", "shift_id", ""},
        {"closed_at", "created_at", NOW},
        {"total", "total", 0},
        {"payment", "payment_method", nullptr},
        {"cash_part", "cash_part", 0},
        {"card_part", "card_part", 0},
        {"discount", "discount", 0},
        {"subtotal", "subtotal", 0},
        {"service", "service", 0},
        {"guests", "guests", 0},
        {"waiter_name", "seller", ""},
        {"table_name", "table", ""},
    };
    for (const Case& c : cases) {
        // "absent" is a marker of this test and never reaches the bill: it means the key is
        // erased. With 13 cases and three kinds of blank, the loop makes 39 checks, each on a
        // fresh bill so that one blank cannot affect the next.
        for (const Record& blank : {Record("absent"), Record(nullptr), Record("")}) {
            Record bill = paid_bill();
            if (blank == "absent")
                bill.erase(c.key);
            else
                bill[c.key] = blank;
            EXPECT_EQ(rs_journal_entry(bill, NOW)[c.entry_key], c.fallback)
                << c.key << " given as " << blank.dump();
        }
    }
    // A zero is a value, not a blank: it is kept as it is.
    Record bill = paid_bill();
    bill["guests"] = 0;
    bill["total"] = 0.0;
    EXPECT_EQ(rs_journal_entry(bill, NOW)["guests"], 0);
    // The fallback for total is the integer 0, which compares equal to 0.0, so the number's type
    // is what tells a kept value from a fallback.
    EXPECT_TRUE(rs_journal_entry(bill, NOW)["total"].is_number_float());
}

// The id is made of seller and total, so Elçin's two payments of 10.005 share one id and must
// still count as two. Service 0.5 and discount 0.25 are the same on each payment, which makes
// their sums a count of the payments included: five give 2.5 and 1.25.
Record payment(const std::string& seller, double total, int guests = 1,
               const std::string& status = "completed") {
    return {{"id", seller + std::to_string(total)},
            {"status", status},
            {"total", total},
            {"service", 0.5},
            {"discount", 0.25},
            {"subtotal", total},
            {"guests", guests},
            {"seller", seller}};
}

// The void flag is stored as 1 or 0, not as a boolean. A null void_at leaves the key out
// altogether, giving a voided line with no time.
Record line(const std::string& name, double qty, double price, bool voided,
            const Record& void_at = nullptr) {
    Record l{
        {"id", name}, {"name", name}, {"qty", qty}, {"price", price}, {"void", voided ? 1 : 0}};
    if (!void_at.is_null()) l["void_at"] = void_at;
    return l;
}

// The default opening time carries half a second, so tests using it also cover a time with a
// fraction. Passing null leaves opened_at out.
Record shift(const Record& opened_at = "2026-03-05T09:59:59.5") {
    Record s{{"id", "sh1"}, {"full_name", "Aygün Kassir"}, {"opening_cash", 50}};
    if (!opened_at.is_null()) s["opened_at"] = opened_at;
    return s;
}

// The total is set apart from the payment rows, so a test can tell a figure taken from the summary
// from one added up from the rows.
Record summary_with_total(double total) {
    return {{"sales_count", 0}, {"total", total}, {"cash", total}, {"offline", 1}};
}

TEST(TerminalPreliminaryReport, WithoutPaymentsTheFiguresAreZeroAndTheShiftIsStillOpen) {
    const Record report = preliminary_report(summary_with_total(0), {}, Record::object(), shift());
    EXPECT_EQ(report["orders"], 0);
    EXPECT_EQ(report["guests"], 0);
    // With no orders there is nothing to divide by, and the average must come out as zero.
    EXPECT_EQ(report["avg_check"], 0.0);
    for (const char* money_key : {"service", "rs_discount", "gross", "void_total"})
        EXPECT_EQ(report[money_key], 0.0) << money_key;
    EXPECT_EQ(report["waiters"], Record::array());
    EXPECT_EQ(report["voids"], Record::array());
    EXPECT_EQ(report["open_orders"], 0);
    EXPECT_EQ(report["opened_by"], "Aygün Kassir");
    EXPECT_EQ(report["opened_at"], "2026-03-05T09:59:59.5") << "as stored";
    EXPECT_EQ(report["closed_at"], "");
    EXPECT_EQ(report["z_no"], "");
    EXPECT_EQ(report["offline"], 1);
    EXPECT_EQ(report["cash"], 0) << "the summary's own fields stay";
}

TEST(TerminalPreliminaryReport, WaitersAddUpPaymentByPaymentLargestFirst) {
    const Records rows = {
        payment("Elçin", 10.005, 2),
        payment("", 7.0, 1),
        payment("Nərmin", 20.01, 4),
        payment("Elçin", 10.005, 1),
        payment("Kamran", 7.0, 5),
        payment("Nərmin", 99.0, 9, "refunded"),  // not a completed payment: counts nowhere
    };
    const Record report =
        preliminary_report(summary_with_total(54.02), rows, Record::object(), shift());
    // The refunded row is left out of each figure: counting it would give 6 orders and 22 guests.
    EXPECT_EQ(report["orders"], 5);
    EXPECT_EQ(report["guests"], 13);
    EXPECT_DOUBLE_EQ(report["service"].get<double>(), 2.5);
    EXPECT_DOUBLE_EQ(report["rs_discount"].get<double>(), 1.25);
    // The running sum goes 10.01, 17.01, 37.02, then 47.025 rounded to 47.03, then 54.03. Rounding
    // once at the end would give 54.02.
    EXPECT_DOUBLE_EQ(report["gross"].get<double>(), 54.03) << "rounded after every payment";
    // 54.02 / 5 = 10.804, which rounds to 10.8. Dividing the gross of 54.03 instead would give
    // 10.806 and so 10.81, which is how this check tells the two sources apart.
    EXPECT_DOUBLE_EQ(report["avg_check"].get<double>(), 10.8) << "the summary's total by orders";
    // Elçin's two payments of 10.005 are rounded one by one (10.01 + 10.01), not summed first;
    // the nameless payment is "—"; equal totals keep the order of their first payment.
    const Record& w = report["waiters"];
    // The size has to be right before the loop below indexes the list, so a mismatch stops the
    // test here.
    ASSERT_EQ(w.size(), 4u) << w.dump();
    const std::vector<std::tuple<std::string, int, double, int>> want = {
        {"Elçin", 2, 20.02, 3}, {"Nərmin", 1, 20.01, 4}, {"—", 1, 7.0, 1}, {"Kamran", 1, 7.0, 5}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(w[i]["name"], std::get<0>(want[i])) << i;
        EXPECT_EQ(w[i]["orders"], std::get<1>(want[i])) << i;
        EXPECT_DOUBLE_EQ(w[i]["total"].get<double>(), std::get<2>(want[i])) << i;
        EXPECT_EQ(w[i]["guests"], std::get<3>(want[i])) << i;
    }
}

// In the first case the void at 09:59:59 belongs to a shift opened at 09:59:59.5. Compared as
// plain text the shorter time sorts first, so without cutting the fraction the void would be lost.
// A void in the same second as the opening counts, and one a second earlier does not. When the
// shift has no opening time there is no lower bound, and even the previous day's void counts.
TEST(TerminalPreliminaryReport, VoidedLinesCountFromTheShiftsOpeningToTheSecond) {
    // Lines voided at these times, against shifts opened at these times.
    struct Case {
        Record opened_at;
        Record void_at;
        bool counts;
    };
    const Case cases[] = {
        {"2026-03-05T09:59:59.5", "2026-03-05T09:59:59", true},  // the opening cut to the second
        {"2026-03-05T10:00:00", "2026-03-05T09:59:59", false},
        {"2026-03-05T10:00:00", "2026-03-05T10:00:00", true},
        {"2026-03-05T10:00:00", nullptr, false},  // a void without a time: only for a shift
        {nullptr, nullptr, true},                 // without an opening time
        {nullptr, "2026-03-04T23:00:00", true},
    };
    for (const Case& c : cases) {
        Record order{{"id", "o1"},
                     {"items", Record::array({line("Dolma", 2, 4.5, true, c.void_at)})}};
        // The local orders are passed as one object keyed by bill id, not as a list.
        const Record report = preliminary_report(summary_with_total(0), {}, Record{{"o1", order}},
                                                 shift(c.opened_at));
        EXPECT_EQ(report["voids"].size(), c.counts ? 1u : 0u)
            << "opened " << c.opened_at.dump() << ", voided " << c.void_at.dump();
    }
}

TEST(TerminalPreliminaryReport, VoidsOfEveryLocalCopyByDishInTheOrderMet) {
    const std::string at = "2026-03-05T11:00:00";
    // Another terminal's view-only copy and a paid copy count too; live lines do not.
    const Record orders = {
        {"o1",
         {{"id", "o1"},
          {"status", "paid"},
          {"mine", true},
          {"items", Record::array({line("Plov", 1, 3.335, true, at), line("Çay", 3, 1, false)})}}},
        {"o2",
         {{"id", "o2"},
          {"mine", false},
          {"items",
           Record::array({line("Dolma", 0.5, 9, true, at), line("Plov", 1, 3.335, true, at)})}}},
    };
    // No payments are passed, yet voids are reported: they come from the lines of the local copies
    // alone.
    const Record report = preliminary_report(summary_with_total(0), {}, orders, shift());
    const Record& v = report["voids"];
    ASSERT_EQ(v.size(), 2u) << v.dump();
    // Plov is met first in o1 and keeps that place, although o2 lists Dolma before its own Plov.
    // The two Plov lines merge into one entry with quantity 2.
    EXPECT_EQ(v[0]["name"], "Plov");
    EXPECT_DOUBLE_EQ(v[0]["qty"].get<double>(), 2.0);
    // The first line gives 3.335, rounded to 3.34; adding the second gives 6.675, rounded to 6.68.
    // One rounding of the plain sum would give 6.67.
    EXPECT_DOUBLE_EQ(v[0]["sum"].get<double>(), 6.68) << "3.34 twice: rounded after each line";
    EXPECT_EQ(v[1]["name"], "Dolma");
    EXPECT_DOUBLE_EQ(v[1]["sum"].get<double>(), 4.5);
    // 6.68 for Plov plus 0.5 × 9 = 4.50 for Dolma.
    EXPECT_DOUBLE_EQ(report["void_total"].get<double>(), 11.18);
}

TEST(TerminalPreliminaryReport, OpenOrdersAreThisTerminalsOwnWithALiveLine) {
    auto order = [](const Record& status, bool mine, Records lines) {
        // The explicit conversion keeps items an array even when the list of lines is empty, as
        // case "e" needs.
        Record o{{"mine", mine}, {"items", Record(lines)}};
        if (!status.is_null()) o["status"] = status;
        return o;
    };
    const Record live = line("Çay", 1, 1, false);
    const Record voided = line("Çay", 1, 1, true, "2026-03-05T11:00:00");
    // Orders "c" to "f" each miss one condition: owned by this terminal, having a line that is not
    // voided, or still being open. A single voided line does not exclude an order, as "b" shows.
    const Record orders = {
        {"a", order(nullptr, true, {live})},         // no status: open, counts
        {"b", order("open", true, {voided, live})},  // counts
        {"c", order("open", false, {live})},         // another terminal's: view only
        {"d", order("open", true, {voided})},        // every line voided
        {"e", order("open", true, {})},              // no lines
        {"f", order("paid", true, {live})},          // closed
    };
    EXPECT_EQ(preliminary_report(summary_with_total(0), {}, orders, shift())["open_orders"], 2);
}

TEST(TerminalTodayPaid, TheServersListWithThisTerminalsOwnNewestFirst) {
    auto bill = [](const std::string& id, const Record& closed_at) {
        Record b{{"id", id}};
        if (!closed_at.is_null()) b["closed_at"] = closed_at;
        return b;
    };
    // The server's list is deliberately out of time order: "both" at 10:00 follows "s1" at 09:00,
    // so the merge has to sort the server's bills too and not just insert the local ones.
    const Records server = {bill("s2", "2026-03-05T11:00:00"), bill("s1", "2026-03-05T09:00:00"),
                            bill("both", "2026-03-05T10:00:00")};
    Record own_copy = bill("both", "2026-03-05T10:00:00");
    // This mark sits on the local copy alone, so its absence from the merged bill proves that the
    // server's copy was kept.
    own_copy["offline"] = 1;
    const Records local = {bill("l1", "2026-03-05T10:30:00"), own_copy, bill("l0", nullptr),
                           bill("l2", "2026-03-05T10:00:00")};
    const Records merged = merged_today_paid(server, local);
    Texts ids;
    for (const Record& b : merged) ids.push_back(text_of(b["id"]));
    // The bill both know is listed once, as the server gave it; equal times keep list order;
    // a bill without a closing time comes last.
    EXPECT_EQ(ids, (Texts{"s2", "l1", "both", "l2", "s1", "l0"}));
    EXPECT_FALSE(merged[2].contains("offline"));
    EXPECT_TRUE(merged_today_paid({}, {}).empty());
}

}  // namespace
}  // namespace varokan::testing::terminal_figures
