// A till's own shift while its server is away: opened and closed here with ids and times made
// here and queued in order, the open shift seen by the rest of the program, and the X/Z
// figures counted from the till's journal with the till's money rounding.
#include <regex>

#include "net/client_store.h"
#include "net/offline_shift.h"
#include "store/errors.h"
#include "tests/net/offline_side_fake.h"

namespace varokan::testing {
namespace {

// Runs the offline forms of the shift operations directly, without a server, through a fake side
// that holds a real box. `offline` does what a till does alone: it changes the kept shift and
// queues a row. `answered` feeds in a server's reply, which changes only what is kept. The figures
// come from local_summary, which reads the sales that `journal` wrote for the shift's id. A test
// that closes a shift must therefore open it, or feed in a server's shift, before it journals and
// closes.
class OfflineShiftTest : public OfflineSideTest {
  protected:
    void SetUp() override {
        OfflineSideTest::SetUp();
        // A fixed clock lets the tests compare opening times exactly. The base class makes `side`
        // first, and its TearDown gives the clock back.
        set_fake_now(local_time(2026, 3, 5, 9, 15, 0));
        side->log_in("aynur");
    }

    Record open_here(const Record& cash = 20) {
        return side->offline("open_shift", Record::array({"aynur", "Aynur Əliyeva", cash}));
    }
    // Fills the journal directly and queues nothing. Ids and minutes are numbered from 1 at each
    // call (s1 at 10:01, s2 at 10:02), so one call can take at most nine sales before the time
    // text stops being valid. A sale without a status counts as completed.
    void journal(const std::string& shift_id, Records sales) {
        int n = 0;
        for (Record& s : sales) {
            s["id"] = "s" + std::to_string(++n);
            s["shift_id"] = shift_id;
            s["created_at"] = "2026-03-05T10:0" + std::to_string(n) + ":00";
            if (!s.contains("status")) s["status"] = "completed";
            side->box().j_put(s);
        }
    }
    // What the rest of the program would see as the user's open shift; null when there is none.
    Record open_shift_for(const std::string& user) {
        return side->offline("open_shift_for", Record::array({user}));
    }
};

TEST_F(OfflineShiftTest, AnOfflineOpeningMakesTheShiftHereAndQueuesItWithItsIdAndTime) {
    const Record shift = open_here("50");
    EXPECT_TRUE(std::regex_match(shift["id"].get<std::string>(), std::regex("[0-9a-f]{12}")));
    EXPECT_EQ(shift["opened_at"], "2026-03-05T09:15:00");
    EXPECT_EQ(shift["opening_cash"], 50.0);
    EXPECT_EQ(shift["status"], "open");
    EXPECT_EQ(shift["offline"], 1);

    auto rows = side->box().pending();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "open_shift");
    // The queued amount is the number 50.0, not the text "50" that was passed in, so the server
    // gets the value the till worked with.
    EXPECT_EQ(rows[0].payload["args"], Record::array({"aynur", "Aynur Əliyeva", 50.0}));
    EXPECT_EQ(rows[0].payload["kwargs"],
              Record({{"shift_id", shift["id"]}, {"opened_at", "2026-03-05T09:15:00"}}));
    EXPECT_EQ(open_shift_for("aynur"), shift);

    // Opening again gives the open shift back and queues nothing more, as the server does.
    EXPECT_EQ(open_here(99), shift);
    EXPECT_EQ(side->box().pending().size(), 1u);
}

TEST_F(OfflineShiftTest, TheCallersIdTimeAndRightsAreKept) {
    const Record shift = side->offline(
        "open_shift", Record::array({"aynur", "Aynur", 10.555}),
        {{"shift_id", "till-shift-1"}, {"opened_at", "2026-03-05T08:00:00.250000"}});
    EXPECT_EQ(shift["id"], "till-shift-1");
    EXPECT_EQ(shift["opened_at"], "2026-03-05T08:00:00.250000");
    EXPECT_EQ(shift["opening_cash"], 10.56);  // the till's money rounding, half up

    // A cashier cannot open another user's shift, and a word is not an amount.
    EXPECT_THROW(side->offline("open_shift", Record::array({"rauf", "Rauf", 10})), PermissionError);
    // Logged in as rauf so that the rights check passes and the amount "on" is what gets refused.
    side->log_in("rauf");
    EXPECT_THROW(side->offline("open_shift", Record::array({"rauf", "Rauf", "on"})),
                 ValidationError);
    EXPECT_EQ(side->box().pending().size(), 1u);
}

TEST_F(OfflineShiftTest, TheFiguresComeFromTheJournal) {
    // Cash is 10 + 3 + 6 = 19, card 5 + 2 + 2 = 9 and credit 12, which make the total of 40. The
    // fifth sale is named a cash sale, but its parts say card, and the parts win. The refunded 4
    // stays out of these sums and out of the six sales, and is shown only in the refund figures.
    journal("sh", {{{"payment_method", "Nəğd"}, {"total", 10}},
                   {{"payment_method", "Kart"}, {"total", 5}},
                   {{"payment_method", "Qarışıq"}, {"total", 5}, {"cash_part", 3}, {"card_part", 2}},
                   {{"payment_method", "Nəğd"}, {"total", 4}, {"status", "refunded"}},
                   {{"payment_method", "Nəğd"}, {"total", 2}, {"cash_part", 0}, {"card_part", 2}},
                   {{"payment_method", "Nisyə"}, {"total", 12}, {"credit_part", 12}},
                   {{"payment_method", "Nəğd"}, {"total", 6}, {"discount", 1.5}, {"bonus_earned", 0.3}}});
    // The opening cash may be text: "20" plus the 19 taken in cash gives the expected 39.
    const Record s = net::local_summary(side->box(), {{"id", "sh"}, {"opening_cash", "20"}});
    const std::map<std::string, Record> expected = {
        {"sales_count", 6},  {"cash", 19.0},         {"card", 9.0},        {"credit", 12.0},
        {"total", 40.0},     {"cash_count", 3},      {"card_count", 3},    {"refund_count", 1},
        {"refund_total", 4.0}, {"expected_cash", 39.0}, {"opening_cash", 20.0}, {"discount", 1.5},
        {"bonus_earned", 0.3}, {"bonus_used", 0.0}, {"paid_out", 0},      {"offline", 1},
        {"seller_bonus", Record::array()}};
    for (const auto& [field, value] : expected) EXPECT_EQ(s[field], value) << field;
    // The exact size guards the shape of the summary: a field added or dropped fails here even if
    // it is not in the list above.
    EXPECT_EQ(s.size(), 23u);
    EXPECT_FALSE(s.contains("cash_in"));
    // A shift with no sales and no opening cash still gets a full zero figure, not a missing
    // field.
    EXPECT_EQ(net::local_summary(side->box(), {{"id", "empty"}})["total"], 0.0);
}

TEST_F(OfflineShiftTest, CashFiguresTakeTheTillsOneMoneyRounding) {
    // 1.005 is held just below itself; the till's rounding still gives 1.01 (half up on the
    // decimal), and so does every figure built from it.
    journal("sh", {{{"payment_method", "Nəğd"}, {"total", 1.005}}});
    const Record s = net::local_summary(side->box(), {{"id", "sh"}, {"opening_cash", 0}});
    EXPECT_EQ(s["cash"], 1.01);
    EXPECT_EQ(s["total"], 1.01);
    EXPECT_EQ(s["expected_cash"], 1.01);
}

TEST_F(OfflineShiftTest, AnOfflineCloseQueuesBehindTheSalesAndLeavesNoOpenShift) {
    const Record shift = open_here(20);
    // The third sale names no payment method; its parts alone put 3 into cash and 2 into card.
    journal(shift["id"], {{{"payment_method", "Nəğd"}, {"total", 10}},
                          {{"payment_method", "Kart"}, {"total", 5}},
                          {{"cash_part", 3}, {"card_part", 2}, {"total", 5}},
                          {{"payment_method", "Nəğd"}, {"total", 4}, {"status", "refunded"}}});
    // Moved after the opening, so a closing time copied from the opening or from a sale would
    // show.
    set_fake_now(local_time(2026, 3, 5, 18, 0, 0));
    const Record closed = side->offline("close_shift", Record::array({shift["id"], "30"}));
    EXPECT_EQ(closed["status"], "closed");
    EXPECT_EQ(closed["closed_at"], "2026-03-05T18:00:00");
    EXPECT_EQ(closed["counted_cash"], 30.0);
    // 20 at the opening + 10 + 3 in cash = 33. The refunded 4 does not count. The drawer held 30,
    // so the difference is 30 - 33 = -3: a negative figure means money is short.
    EXPECT_EQ(closed["summary"]["expected_cash"], 33.0);
    EXPECT_EQ(closed["summary"]["difference"], -3.0);
    EXPECT_EQ(closed["offline"], 1);
    EXPECT_EQ(closed["id"], shift["id"]);

    // The opening must come first, since the server has to know the shift before it can close it.
    // The sales are absent because `journal` does not queue.
    EXPECT_EQ(queued_names(), Texts({"open_shift", "close_shift"}));
    const auto rows = side->box().pending();
    EXPECT_EQ(rows[1].payload["args"], Record::array({shift["id"], 30.0}));
    EXPECT_EQ(rows[1].payload["kwargs"], Record({{"closed_at", "2026-03-05T18:00:00"}}));
    EXPECT_TRUE(open_shift_for("aynur").is_null());
}

TEST_F(OfflineShiftTest, AShiftTheTillDoesNotHoldIsNotClosedOffline) {
    const Record shift = open_here(20);
    side->offline("close_shift", Record::array({shift["id"], 20}));
    // A shift already closed here and one never seen here get the same answer: the till holds no
    // open shift under either id.
    for (const Record& id : {shift["id"], Record("opened-elsewhere")}) {
        try {
            side->offline("close_shift", Record::array({id, 20}));
            ADD_FAILURE() << "closed " << id;
        } catch (const net::ServerUnavailable& e) {
            EXPECT_STREQ(e.what(), net::SHIFT_NOT_HERE);
        }
    }
    // Neither refused attempt left a row behind.
    EXPECT_EQ(queued_names(), Texts({"open_shift", "close_shift"}));
}

TEST_F(OfflineShiftTest, AnotherCashiersShiftIsClosedOnlyByAnAdministrator) {
    // log_in on the fake side sets only a name, so the role has to be found in the box, under the
    // record kept for that user.
    side->box().kv_set("auth:admin", {{"user", {{"username", "admin"}, {"role", "Admin"}}}});
    const Record shift = open_here(20);
    side->log_in("rauf");
    EXPECT_THROW(side->offline("close_shift", Record::array({shift["id"], 20})), PermissionError);
    // The refusal comes before anything is changed: the shift is still open, and the administrator
    // can close it next.
    EXPECT_EQ(open_shift_for("aynur"), shift);
    side->log_in("admin");
    EXPECT_EQ(side->offline("close_shift", Record::array({shift["id"], 20}))["status"], "closed");
}

TEST_F(OfflineShiftTest, TheServersShiftAnswersAreKeptForLaterOfflineUse) {
    const Record server_shift{{"id", "srv1"}, {"username", "aynur"}, {"opening_cash", 15},
                              {"status", "open"}};
    // Plays the server's reply to an online opening; from here on the shift can be found and
    // closed offline like one opened on the till.
    side->answered("open_shift", Record::array({"aynur", "Aynur", 15}), server_shift);
    EXPECT_EQ(open_shift_for("aynur"), server_shift);

    // A close that gave nothing back leaves the shift open; a closed record ends it.
    side->answered("close_shift", Record::array({"srv1", 15}), nullptr);
    EXPECT_EQ(open_shift_for("aynur"), server_shift);
    const Record closed = side->offline("close_shift", Record::array({"srv1", 15}));
    // The server's opening cash of 15 and no sales in the journal: 15 + 0.
    EXPECT_EQ(closed["summary"]["expected_cash"], 15.0);
    side->answered("close_shift", Record::array({"srv1", 15}), Record{{"id", "srv1"}, {"username", "aynur"}});
    EXPECT_TRUE(open_shift_for("aynur").is_null());

    // A shift read from the server is kept too; a user never read falls back on the read cache.
    side->answered("open_shift_for", Record::array({"rauf"}), Record{{"id", "srv2"}, {"username", "rauf"}});
    EXPECT_EQ(open_shift_for("rauf")["id"], "srv2");
    // Puts the answer only into the read cache, not into the box. The name, arguments and empty
    // kwargs must match the later call exactly, as together they form the cache key.
    side->remember("open_shift_for", Record::array({"leyla"}), Record::object(), Record{{"id", "srv3"}});
    EXPECT_EQ(open_shift_for("leyla")["id"], "srv3");
}

}  // namespace
}  // namespace varokan::testing
