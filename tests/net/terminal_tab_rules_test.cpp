// The order store's rules as a terminal applies them to its own copy of a bill: offline
// numbers per day, quantities, notes, voids, sending with station tickets, and which line
// an addition raises.
#include <gtest/gtest.h>

#include "net/terminal/terminal_line_rules.h"
#include "store/errors.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {
namespace {

using namespace varokan::net;

// Makes a line that is neither sent nor voided: 3.0 of one dish at 8.5 for the kitchen. The tests
// below depend on these defaults, for instance the quantity 3.0 that voids are measured against,
// so changing one here shifts their expected numbers.
Record line(const std::string& id, Record extra = Record::object()) {
    Record l{{"id", id},     {"product_id", "plov"}, {"name", "Plov"}, {"price", 8.5},
             {"qty", 3.0},   {"station", "kitchen"}, {"note", ""},     {"sent", 0},
             {"sent_at", nullptr}, {"void", 0},      {"added_by", "Aysel"},
             {"created_at", "2025-03-01T12:00:00"}};
    // A key already in the line is overwritten and a new one, such as "row", is added, so a test
    // names only what differs from the default.
    for (auto& [k, v] : extra.items()) l[k] = v;
    return l;
}

// The lines are taken by value, so moving them out leaves the caller's list intact. Their order
// becomes their index in "items", which is how the rules below address a line.
Record bill(Records lines) {
    Record items = Record::array();
    for (Record& l : lines) items.push_back(std::move(l));
    return Record{{"id", "b1"}, {"status", "open"}, {"items", items}};
}


// The counter record is changed in place by each call and remembers a single day with its last
// number. Any other day, later or earlier, starts it again.
TEST(TerminalLineRules, OfflineNumbersStartAt901EachDayAndAfterTheClockGoesBack) {
    Record num = Record::object();
    // The order of the rows matters, since each continues from the counter the row before left:
    // the last row gives 901, not 903, because 2025-03-02 has replaced the earlier day.
    const std::vector<std::pair<std::string, int64_t>> days = {
        {"2025-03-01", 901}, {"2025-03-01", 902}, {"2025-03-02", 901},
        {"2025-03-02", 902}, {"2025-03-01", 901},  // the clock set back a day
    };
    for (const auto& [day, expected] : days) EXPECT_EQ(rs_next_offline_number(num, day), expected) << day;
    EXPECT_EQ(num, (Record{{"day", "2025-03-01"}, {"n", 901}}));
    // A counter that ended at 935 yesterday starts again at 901.
    Record yesterday{{"day", "2025-02-28"}, {"n", 935}};
    EXPECT_EQ(rs_next_offline_number(yesterday, "2025-03-01"), 901);
}

TEST(TerminalLineRules, ABillOpenedOfflineHasItsNineteenFieldsAndWholeGuests) {
    OfflineOpening o{"a1b2c3d4e5f6", "2025-03-01T12:30:00", "term0000aaaa", 901, 10.0};
    const Record tile{{"id", "t1"}, {"name", "Stol 1"}, {"hall_name", "Zal"}};
    const Record staff{{"id", "s1"}, {"name", "Aysel"}, {"role", "waiter"}, {"token", "x"}};
    const Record opened = rs_offline_order(o, "t1", tile, staff, 4);
    // The checks after this name only some of the fields, so the count is what notices one added
    // or lost.
    EXPECT_EQ(opened.size(), 19u);
    EXPECT_EQ(opened["number"], 901);
    EXPECT_EQ(opened["table_name"], "Stol 1");
    EXPECT_EQ(opened["hall_name"], "Zal");
    EXPECT_EQ(opened["waiter_name"], "Aysel");
    EXPECT_EQ(opened["lock_name"], "Aysel");
    EXPECT_EQ(opened["lock_term"], "term0000aaaa");
    EXPECT_EQ(opened["service_pct"], 10.0);
    EXPECT_EQ(opened["mine"], true);
    EXPECT_TRUE(opened["items"].is_array() && opened["items"].empty());
    // A tile without a hall name gives empty text.
    EXPECT_EQ(rs_offline_order(o, "t1", Record{{"name", "Kabin"}}, staff, 1)["hall_name"], "");
    // A guest count is never refused: what cannot be read, or is below 1, becomes 1. Fractions are
    // cut, not rounded, so 2.7 gives 2, and a number given as text is read.
    const std::vector<std::pair<Record, int64_t>> guests = {
        {nullptr, 1}, {0, 1}, {-3, 1}, {2.7, 2}, {"3", 3}, {"çox", 1}, {7, 7}};
    for (const auto& [given, expected] : guests)
        EXPECT_EQ(rs_offline_order(o, "t1", tile, staff, given)["guests"], expected) << given;
}

TEST(TerminalLineRules, QuantitiesAreRoundedAndZeroOrLessRemovesOnlyThatLine) {
    struct Case {
        Record qty;
        size_t lines_left;
        double first_qty;
    };
    // Rounding to three decimals comes before the test for zero, so 0.0004 becomes 0 and removes
    // the line, while 1.23456 stays as 1.235. In the removing cases the 3.0 is the untouched
    // quantity of L2.
    const std::vector<Case> cases = {
        {1.23456, 2, 1.235}, {"2.5", 2, 2.5}, {0, 1, 3.0}, {-1, 1, 3.0}, {0.0004, 1, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qty.dump());
        Record b = bill({line("L1"), line("L2")});
        rs_local_set_qty(b, 0, rs_line_qty(c.qty));
        ASSERT_EQ(b["items"].size(), c.lines_left);
        // The other line of the same dish stays when the first goes.
        EXPECT_EQ(b["items"][0]["id"], c.lines_left == 2 ? "L1" : "L2");
        EXPECT_DOUBLE_EQ(number_of(b["items"][0]["qty"]), c.first_qty);
    }
    // Text must be a number with a decimal point, so "1,5" is refused, and true is not taken as 1.
    for (const Record& bad : {Record("bir"), Record(nullptr), Record(true), Record("1,5")})
        EXPECT_EQ(refusal_or([&] { rs_line_qty(bad); }), RS_BAD_LINE_QTY) << bad;
    // An addition is stricter than a change of quantity: 0 and less are refused here, where
    // rs_line_qty lets them through because they mean removal.
    for (const Record& bad : {Record(0), Record(-2), Record("x")})
        EXPECT_EQ(refusal_or([&] { rs_added_qty(bad); }), RS_BAD_LINE_QTY) << bad;
    Record sent = bill({line("L1", {{"sent", 1}})});
    EXPECT_EQ(refusal_or([&] { rs_local_set_qty(sent, 0, 5); }), RS_LINE_SENT_QTY);
    // The refusal comes before anything is written, so a sent line keeps its quantity.
    EXPECT_EQ(sent["items"][0]["qty"], 3.0);
}

TEST(TerminalLineRules, NotesAreTrimmedAndCutAndSentLinesKeepTheirs) {
    Record l = line("L1");
    rs_local_set_note(l, "  " + std::string(100, 'a') + "  ");
    // Trimming comes before cutting: cutting the padded text first would keep its two leading
    // spaces and leave only 78 letters.
    EXPECT_EQ(l["note"], std::string(80, 'a'));
    // Azerbaijani letters are cut as letters, not bytes.
    rs_local_set_note(l, std::string(90, 'x').replace(0, 0, "ş"));
    // The letter was inserted in front of the 90, replacing none, and takes two bytes in UTF-8, so
    // both are compared.
    EXPECT_EQ(text_of(l["note"]).substr(0, 2), "ş");
    // Null clears the note to empty text; the field does not become null.
    rs_local_set_note(l, nullptr);
    EXPECT_EQ(l["note"], "");
    Record sent = line("L2", {{"sent", 1}, {"note", "az duz"}});
    EXPECT_EQ(refusal_or([&] { rs_local_set_note(sent, "çox duz"); }), RS_LINE_SENT_NOTE);
    EXPECT_EQ(sent["note"], "az duz");
}

TEST(TerminalLineRules, VoidsCheckTheReasonFirstThenTheQuantity) {
    const Record three = line("L1", {{"sent", 1}});
    struct Case {
        Record qty, reason;
        std::string refusal;
    };
    // An empty refusal means the void is let through. The pair of 0 and a blank reason is wrong
    // twice and shows the order: the reason is reported. The upper limit is the line's own 3.0
    // with a small tolerance, so 3.0000000001 passes and 3.01 does not.
    const std::vector<Case> cases = {
        {0, "səhv", RS_VOID_BAD_QTY},    {-1, "səhv", RS_VOID_BAD_QTY},
        {3.01, "səhv", RS_VOID_BAD_QTY}, {"bir", "səhv", RS_VOID_BAD_QTY},
        {0, "   ", RS_VOID_NO_REASON},   {1, nullptr, RS_VOID_NO_REASON},
        {1, "səhv", ""},                 {3.0000000001, "səhv", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal_or([&] { rs_checked_void(three, c.qty, c.reason); }), c.refusal)
            << c.qty << " " << c.reason;
    EXPECT_EQ(rs_checked_void(three, 1, "  soyuq  ").reason, "soyuq");
    EXPECT_EQ(rs_checked_void(three, 1, std::string(150, 'r')).reason.size(), 100u);
}

TEST(TerminalLineRules, AWholeVoidKeepsOneLineAndAPartialVoidSplitsOffASentVoidLine) {
    // 2.9999 would leave only 0.0001 of the 3.0, so it counts as the whole line. No second line is
    // split off, and the voided line keeps its full 3.0.
    for (const Record& qty : {Record(3), Record(2.9999)}) {
        Record b = bill({line("L1", {{"sent", 1}, {"sent_at", "2025-03-01T12:05:00"}})});
        // The check supplies the quantity and the trimmed reason; who, when and the id for a
        // split-off line are filled in by the caller before the void is applied.
        LocalVoid v = rs_checked_void(b["items"][0], qty, "soyuq");
        v.by = "Kamran";
        v.at = "2025-03-01T12:10:00";
        v.void_id = "V1";
        rs_local_void(b, 0, v);
        ASSERT_EQ(b["items"].size(), 1u) << qty;
        EXPECT_EQ(b["items"][0]["void"], 1);
        EXPECT_EQ(b["items"][0]["qty"], 3.0);
        EXPECT_EQ(b["items"][0]["void_by"], "Kamran");
    }
    // This line is not sent yet and carries "row" and "uid", to show what the split-off part
    // copies and what it gets anew.
    Record b = bill({line("L1", {{"note", "acı"}, {"row", 7}, {"uid", "L1"}}), line("L2")});
    LocalVoid v = rs_checked_void(b["items"][0], 1, "soyuq");
    v.by = "Kamran";
    v.at = "2025-03-01T12:10:00";
    v.void_id = "V1";
    rs_local_void(b, 0, v);
    ASSERT_EQ(b["items"].size(), 3u);
    EXPECT_EQ(b["items"][0]["qty"], 2.0);
    EXPECT_EQ(b["items"][0]["void"], 0);
    // A reference into the bill's own list: adding or removing a line after this would leave it
    // dangling.
    const Record& part = b["items"][2];  // appended at the end, after L2
    EXPECT_EQ(part["id"], "V1");
    EXPECT_EQ(part["uid"], "V1");
    // The part is a new line, so it takes the void's id as its "id" and "uid" and does not inherit
    // the "row" of the line it came from.
    EXPECT_FALSE(part.contains("row"));
    EXPECT_EQ(part["qty"], 1.0);
    // Marked as sent although the line it was split from is not.
    EXPECT_EQ(part["sent"], 1);
    EXPECT_EQ(part["void"], 1);
    EXPECT_EQ(part["void_reason"], "soyuq");
    for (const char* same : {"product_id", "name", "price", "station", "note", "added_by", "created_at"})
        EXPECT_EQ(part[same], b["items"][0][same]) << same;
}

TEST(TerminalLineRules, SendingMarksOnlyNewLinesAndGroupsThemByStation) {
    Record b = bill({line("K1"), line("S1", {{"sent", 1}, {"sent_at", "2025-03-01T11:00:00"}}),
                     line("B1", {{"station", "bar"}}), line("V1", {{"void", 1}}), line("K2"),
                     line("G1", {{"station", "grill"}})});
    // Of the six lines, S1 is already sent and V1 is voided, which leaves K1, B1, K2 and G1.
    const Records sent = rs_local_send(b, "2025-03-01T12:00:00");
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(b["items"][1]["sent_at"], "2025-03-01T11:00:00");
    EXPECT_EQ(b["items"][3]["sent"], 0);
    // The keys of the second argument are the stations known now; a line whose station is not
    // among them goes to the kitchen's ticket. Lines keep their order from the bill within a
    // ticket.
    const Record tickets = rs_station_tickets(sent, Record{{"kitchen", "Mətbəx"}, {"bar", "Bar"}});
    ASSERT_EQ(tickets.size(), 2u);
    ASSERT_EQ(tickets["kitchen"].size(), 3u);  // K1, K2 and the grill line no station names now
    EXPECT_EQ(tickets["kitchen"][0]["id"], "K1");
    EXPECT_EQ(tickets["kitchen"][2]["id"], "G1");
    // The lines returned by the send already carry its time, so a ticket shows when it was sent.
    EXPECT_EQ(tickets["bar"][0]["sent_at"], "2025-03-01T12:00:00");
    // The tickets are copies: marking them changes nothing of the bill.
    EXPECT_EQ(rs_station_tickets(sent, Record::object()).begin().key(), "kitchen");
    // Sending again finds nothing new and leaves the first time in place, so repeating it makes no
    // second ticket.
    EXPECT_TRUE(rs_local_send(b, "2025-03-01T12:01:00").empty());
    EXPECT_EQ(b["items"][0]["sent_at"], "2025-03-01T12:00:00");
}

TEST(TerminalLineRules, AnAdditionRaisesOnlyAnUnsentLiveLineWithoutANote) {
    struct Case {
        Records lines;
        int expected;
    };
    // The result is an index into "items", or -1 when no line fits, so it must be tested before it
    // is used. In the last case the sent line and the noted one are passed over, which gives 2. A
    // null note counts as none.
    const std::vector<Case> cases = {
        {{line("L1")}, 0},
        {{line("L1", {{"note", "acı"}})}, -1},
        {{line("L1", {{"sent", 1}})}, -1},
        {{line("L1", {{"void", 1}})}, -1},
        {{line("L1", {{"product_id", "çay"}})}, -1},
        {{line("L1", {{"note", nullptr}})}, 0},
        {{line("L1", {{"sent", 1}}), line("L2", {{"note", "x"}}), line("L3")}, 2},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(rs_mergeable_line(bill(cases[i].lines), "plov"), cases[i].expected) << i;
    Record no_product = bill({line("L1")});
    // A line lacking the field altogether must count as no match and not raise an error.
    no_product["items"][0].erase("product_id");
    EXPECT_EQ(rs_mergeable_line(no_product, "plov"), -1);
}

TEST(TerminalLineRules, ANewLineTakesThePriceNameAndStationOfItsProduct) {
    struct Case {
        Record product;
        double price;
        std::string station;
    };
    // A missing or empty price gives 0.0 and a price given as text is read as a number. A station
    // that is missing, empty or null falls back to the kitchen.
    const std::vector<Case> cases = {
        {{{"name", "Plov"}, {"price", 8.5}, {"rs_station", "bar"}}, 8.5, "bar"},
        {{{"name", "Plov"}}, 0.0, "kitchen"},
        {{{"name", "Plov"}, {"price", ""}, {"rs_station", ""}}, 0.0, "kitchen"},
        {{{"name", "Plov"}, {"price", "4.20"}, {"rs_station", nullptr}}, 4.2, "kitchen"},
    };
    for (const Case& c : cases) {
        const AddedLine a = rs_added_line(c.product, "abc123abc123", "2025-03-01T12:00:00");
        EXPECT_DOUBLE_EQ(a.price, c.price) << c.product;
        EXPECT_EQ(a.station, c.station) << c.product;
        EXPECT_EQ(a.name, "Plov");
    }
    const AddedLine a = rs_added_line(cases[0].product, "abc123abc123", "2025-03-01T12:00:00");
    // The product's values come from the addition made above; the product id, the quantity and the
    // staff member's name are joined to them here.
    const Record l = rs_local_line(a, "plov", 2, Record{{"name", "Aysel"}});
    EXPECT_EQ(l.size(), 15u);
    // Fields keep the order they were put in; sorted by name, "added_by" would come before "id".
    EXPECT_EQ(l.begin().key(), "id");
    EXPECT_EQ(l["id"], "abc123abc123");
    EXPECT_EQ(l["added_by"], "Aysel");
    EXPECT_EQ(l["created_at"], "2025-03-01T12:00:00");
    EXPECT_EQ(l["sent"], 0);
    // The field is there from the start, holding null until a void.
    EXPECT_TRUE(l["void_at"].is_null());
}

}  // namespace
}  // namespace varokan::testing
