// The lines of the dashboard's computers panel, worked out from today's counts, the LAN
// server's till records (made by the server's own registry from hellos on a pinned clock)
// and the paired phones: their order, state marks, values and which of them open a till's
// failed operations.
#include <gtest/gtest.h>

#include <chrono>

#include "app/screens/dashboard/computers_panel.h"
#include "net/lan_dispatch.h"
#include "store/clock.h"

namespace varokan::app {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The pinned instant ends in :00 seconds, so an hour and minute shown on a line can be worked out
// by hand: a hello 30 s earlier falls at 09:40:30 and reads as 09:40.
const TimePoint LINES_T0 = local_time(2026, 3, 14, 9, 41, 0);

class ComputersLines : public ::testing::Test {
  protected:
    // The fake clock outlives the fixture object, so it is given back here; otherwise the pinned
    // time would carry over into later tests of the same process.
    void TearDown() override { set_fake_now(std::nullopt); }
    // A hello of the till on computer `machine` arriving at `at`.
    void hello(const std::string& machine, TimePoint at, const Record& info) {
        // The clock has to be pinned before the hello is handed over: the message carries no time
        // of its own, so the till's last-heard time comes from the clock. The clock stays at `at`
        // afterwards, which does no harm because a pass gets its time through CompInputs.
        set_fake_now(at);
        registry.hello(Record{{"kind", "hello"}, {"machine", machine}, {"_ip", "10.0.0.7"},
                              {"info", info}});
    }
    // The lines of a server pass at `at`.
    std::vector<CompLine> server_pass(TimePoint at, const TillCounts& sales = {}) {
        // The third field decides which kind of computer is described: a map, even an empty one,
        // means this computer is the server, while nullopt means it is not. Phones are nullopt
        // here, so a server pass lists tills alone.
        CompInputs in{"Kassa 1", sales, registry.snapshot(), std::nullopt, at};
        return comp_lines(in);
    }
    // Joins icon, name and value into one string, so that a single comparison checks the order of
    // the lines and their contents together.
    static std::vector<std::string> shown(const std::vector<CompLine>& lines) {
        std::vector<std::string> out;
        for (const CompLine& l : lines) out.push_back(l.icon + "  " + l.name + " | " + l.value);
        return out;
    }
    net::TerminalRegistry registry;
};

TEST_F(ComputersLines, TodaysEntriesCountPerTillAndAnEmptyTillIsKassaOne) {
    // Kassa 1 reaches 3 through the empty name, the entry with no terminal field and its own
    // refund; a refund counts like any other entry. Kassa 3 has its two plain entries.
    const Record today = Record::array({Record{{"terminal", "Kassa 3"}}, Record{{"terminal", ""}},
                                        Record::object(), Record{{"terminal", "Kassa 3"}},
                                        Record{{"terminal", "Kassa 1"}, {"refund", true}}});
    EXPECT_EQ(comp_today_counts(today), (TillCounts{{"Kassa 1", 3}, {"Kassa 3", 2}}));
    // Null stands for entries that were not read and yields an empty map, the same result as a day
    // without entries. The difference has to travel separately, in CompInputs::counted.
    EXPECT_TRUE(comp_today_counts(nullptr).empty());
}

TEST_F(ComputersLines, ThisComputerFirstWithoutEntries) {
    CompInputs alone{"Kassa 1", {}, std::nullopt, std::nullopt, LINES_T0};
    EXPECT_EQ(shown(comp_lines(alone)), (Texts{"●  Kassa 1 (bu kompüter) | 0 çek"}));
    // An empty map of tills still makes this the server. Its own line then reads "bu kompüter"
    // while it has no entries, where a computer without the server role shows "0 çek".
    CompInputs server{"Kassa 1", {}, std::map<std::string, Record>{}, std::nullopt, LINES_T0};
    EXPECT_EQ(shown(comp_lines(server)), (Texts{"●  Kassa 1 (server) | bu kompüter"}));
    server.sales = {{"Kassa 1", 12}};
    EXPECT_EQ(shown(comp_lines(server)), (Texts{"●  Kassa 1 (server) | 12 çek"}));
}

TEST_F(ComputersLines, NetworkTillsByNameWithStateAndValue) {
    // The same failed operation serves two tills, one online and one offline, so any difference
    // between their lines comes from the state and not from the list.
    const Record failed_op{{"at", "2026-03-14T09:10:00"}, {"kind", "sale"}, {"total", 12.5},
                           {"tries", 3}, {"reason", "Mal tapılmadı"}};
    // Heard 29 s before the pass: online, with failed and queued operations.
    hello("pc-b", LINES_T0 - seconds(29),
          Record{{"name", "Kassa 2"}, {"user", "Nigar Məmmədova"}, {"pending", 4}, {"failed", 2},
                 {"errors", Record::array({failed_op})}});
    // Heard exactly 30 s before: offline, failed operations told by its offline time.
    hello("pc-c", LINES_T0 - seconds(30),
          Record{{"name", "Kassa 3"}, {"failed", 1}, {"errors", Record::array({failed_op})}});
    // A user name of nothing but spaces is dropped, so the expected line is "Kassa 4" with no " ·
    // " after it.
    hello("pc-d", LINES_T0 - seconds(5), Record{{"name", "Kassa 4"}, {"user", "   "}, {"pending", 3}});
    hello("pc-a", LINES_T0 - seconds(12), Record{{"name", "Anbar"}, {"user", "Rəşad"}});
    // This till reports a failure count but sends no error list. Its line still shows the warning
    // text, yet there is nothing to open, which the last row of the case table checks.
    hello("pc-e", LINES_T0 - seconds(2), Record{{"name", "Kassa 5"}, {"failed", 1}});

    // The expected values show which fact wins. Kassa 2 has 4 queued and 2 failed operations and
    // shows the failed ones; Kassa 3 has a failure but shows its offline time; Anbar has neither
    // and falls through to its 7 receipts. The tills come out by name, although Kassa 2 was the
    // first to say hello.
    const auto lines = server_pass(LINES_T0, {{"Anbar", 7}, {"Kassa 1", 3}});
    EXPECT_EQ(shown(lines), (Texts{"●  Kassa 1 (server) | 3 çek",
                                   "●  Anbar · Rəşad | 7 çek",
                                   "●  Kassa 2 · Nigar | ⚠ 2 xəta",
                                   "○  Kassa 3 | 09:40-dən oflayn",
                                   "●  Kassa 4 | ⏳ 3 göndərilir",
                                   "●  Kassa 5 | ⚠ 1 xəta"}));
    struct Case {
        size_t line;
        bool opens, red;
    } cases[] = {{0, false, false}, {1, false, false}, {2, true, true},
                 {3, true, true},   {4, false, false}, {5, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(!lines[c.line].error_till.is_null(), c.opens);
        EXPECT_EQ(comp_value_red(lines[c.line]), c.red);
    }
    // The line holds the till's record as it was read, errors included.
    EXPECT_EQ(lines[2].error_till["errors"][0]["reason"], "Mal tapılmadı");
    EXPECT_EQ(lines[2].error_till["name"], "Kassa 2");
}

TEST_F(ComputersLines, ATillTurnsOfflineThirtySecondsAfterItsLastHello) {
    hello("pc-b", LINES_T0, Record{{"name", "Kassa 2"}});
    // The 29.9 s case guards against rounding the age up to 30 before comparing. The one-hour case
    // shows that the offline text keeps the time of the last hello, 09:41, and does not move with
    // the time of the pass.
    struct Case {
        TimePoint at;
        std::string line;
    } cases[] = {
        {LINES_T0 + seconds(29), "●  Kassa 2 | 0 çek"},
        {LINES_T0 + milliseconds(29900), "●  Kassa 2 | 0 çek"},
        {LINES_T0 + seconds(30), "○  Kassa 2 | 09:41-dən oflayn"},
        {LINES_T0 + seconds(3600), "○  Kassa 2 | 09:41-dən oflayn"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(server_pass(c.at)).at(1), c.line);
    // A new hello brings it back.
    hello("pc-b", LINES_T0 + seconds(40), Record{{"name", "Kassa 2"}});
    // The pass runs 41 s after the first hello but 1 s after the second, so the till is online by
    // its latest hello.
    EXPECT_EQ(shown(server_pass(LINES_T0 + seconds(41))).at(1), "●  Kassa 2 | 0 çek");
}

TEST_F(ComputersLines, ARecordWhoseTimeCannotBeReadIsOfflineAndTheRestGoOn) {
    // The map is written by hand because the registry stamps a readable time itself. An unreadable
    // "last" leaves the till offline with no time in its text, and an unreadable "failed" counts
    // as no failures, so Kassa 2 falls through to "0 çek". The keys x and y run against the names,
    // which shows that the names decide the order.
    std::map<std::string, Record> tills{
        {"x", Record{{"name", "Kassa 9"}, {"last", "dünən"}}},
        {"y", Record{{"name", "Kassa 2"}, {"last", iso_seconds(LINES_T0)}, {"failed", "iki"}}}};
    CompInputs in{"Kassa 1", {}, tills, std::nullopt, LINES_T0};
    EXPECT_EQ(shown(comp_lines(in)), (Texts{"●  Kassa 1 (server) | bu kompüter",
                                            "●  Kassa 2 | 0 çek", "○  Kassa 9 | oflayn"}));
}

TEST_F(ComputersLines, CountsNotReadShowADashNeverZero) {
    hello("pc-b", LINES_T0 - seconds(2), Record{{"name", "Kassa 2"}});
    CompInputs in{"Kassa 1", {}, registry.snapshot(), std::nullopt, LINES_T0};
    // The sales map is empty in both situations, so this flag is what separates "no receipts" from
    // "receipts not read".
    in.counted = false;
    // The server's own line keeps "bu kompüter", which claims no number, while the other till's
    // count turns into a dash.
    EXPECT_EQ(shown(comp_lines(in)),
              (Texts{"●  Kassa 1 (server) | bu kompüter", "●  Kassa 2 | —"}));
    PhoneView phones;
    phones.devices = Record::array({Record{{"id", "p1"}, {"name", "Telefon 1"}}});
    CompInputs alone{"Kassa 1", {}, std::nullopt, phones, LINES_T0};
    alone.counted = false;
    // A phone that is not live and has no receipts would normally read "istifadə olunmur". With
    // the counts unread that would claim it sold nothing, so it gets the dash as well.
    EXPECT_EQ(shown(comp_lines(alone)),
              (Texts{"●  Kassa 1 (bu kompüter) | —", "○  📱 Telefon 1 | —"}));
}

TEST_F(ComputersLines, PhonesAndOtherTillsWithoutTheServer) {
    PhoneView phones;
    // `live` holds device ids, not names, so p1 is the one phone here drawn with the filled mark.
    phones.live = {"p1"};
    phones.devices = Record::array({
        Record{{"id", "p1"}, {"name", "Telefon 1"}, {"user", "Aygün Əliyeva"}},
        Record{{"id", "p2"}, {"name", "Telefon 2"}},
        Record{{"id", "p3"}, {"name", "Kassa 3"}},
        Record{{"id", "p4"}, {"name", "Telefon 4"}, {"user", ""}},
    });
    // Sales are keyed by name. The phone named "Kassa 3" therefore takes that name's receipt, and
    // Kassa 2, which matches no phone, is left over as another till.
    const TillCounts sales{{"Kassa 1", 2}, {"Kassa 2", 5}, {"Kassa 3", 1}, {"Telefon 2", 4}};
    CompInputs in{"Kassa 1", sales, std::nullopt, phones, LINES_T0};
    const auto lines = comp_lines(in);
    // Telefon 1 and Telefon 4 both have no receipts: the live one shows "0 çek", the other
    // "istifadə olunmur". The leftover till follows the phones and carries the filled mark, though
    // nothing in the input tells its state.
    EXPECT_EQ(shown(lines), (Texts{"●  Kassa 1 (bu kompüter) | 2 çek",
                                   "●  📱 Telefon 1 · Aygün | 0 çek",
                                   "○  📱 Telefon 2 | 4 çek",
                                   "○  📱 Kassa 3 | 1 çek",
                                   "○  📱 Telefon 4 | istifadə olunmur",
                                   "●  Kassa 2 | 5 çek"}));
    EXPECT_FALSE(comp_value_red(lines[4]));

    // Without the phone service the till named like a phone is a till of its own.
    in.phones.reset();
    // The tills here come from today's entries alone, so the phones without receipts, Telefon 1
    // and Telefon 4, vanish from the list.
    EXPECT_EQ(shown(comp_lines(in)),
              (Texts{"●  Kassa 1 (bu kompüter) | 2 çek", "●  Kassa 2 | 5 çek",
                     "●  Kassa 3 | 1 çek", "●  Telefon 2 | 4 çek"}));

    // On the server the phones follow the network's tills, and today's other tills are
    // not listed from the entries.
    in.phones = phones;
    in.terminals = std::map<std::string, Record>{};
    // Five lines are this computer and the four phones. Kassa 2 has 5 receipts in the sales map
    // but adds no line, since on a server the tills come from the network's records.
    EXPECT_EQ(shown(comp_lines(in)).size(), 5u);
}

TEST_F(ComputersLines, AnUnreadablePhoneRecordEndsThePhonesButKeepsThoseBefore) {
    PhoneView phones;
    // The broken record stands in the middle to show both sides of it: Telefon 1 stays, Telefon 3
    // is lost although it is readable, and the other tills are still added after the phones.
    phones.devices = Record::array({Record{{"id", "p1"}, {"name", "Telefon 1"}},
                                    Record{{"name", "Telefon 2"}},  // no id
                                    Record{{"id", "p3"}, {"name", "Telefon 3"}}});
    CompInputs in{"Kassa 1", {{"Kassa 2", 1}}, std::nullopt, phones, LINES_T0};
    EXPECT_EQ(shown(comp_lines(in)),
              (Texts{"●  Kassa 1 (bu kompüter) | 0 çek", "○  📱 Telefon 1 | istifadə olunmur",
                     "●  Kassa 2 | 1 çek"}));
}

TEST_F(ComputersLines, TheSignatureLooksAtTheErrorFlagNotTheErrorList) {
    const Record one = Record::array({Record{{"reason", "a"}}});
    const Record two = Record::array({Record{{"reason", "a"}}, Record{{"reason", "b"}}});
    // The three lines share icon, name and value, so the comparisons below turn on the record
    // behind them. Whether a record with errors is there counts, because it decides if the value
    // can be clicked; what the list contains does not.
    const CompLine a{"●", "Kassa 2", "⚠ 1 xəta", Record{{"errors", one}}};
    const CompLine b{"●", "Kassa 2", "⚠ 1 xəta", Record{{"errors", two}}};
    const CompLine none{"●", "Kassa 2", "⚠ 1 xəta", nullptr};
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a == none);
    // The icon is part of the comparison, so a till going from online to offline differs even if
    // its texts were to stay the same.
    EXPECT_FALSE(a == (CompLine{"○", "Kassa 2", "⚠ 1 xəta", Record{{"errors", one}}}));
}

}  // namespace
}  // namespace varokan::app
