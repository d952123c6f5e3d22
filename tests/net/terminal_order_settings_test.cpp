// Guests, note, discount and the bill-printed mark, closing an empty order, locks and joining
// a table's orders on a terminal against a real server: online they are the server's; without
// it the settings and the closing follow the server's rules on the local copy and are queued
// (a refused change leaves the copy as it was and queues nothing), a lock is answered from
// the copy and a join names this terminal's own order; the queued writes reach the server
// once it is back.
#include <gtest/gtest.h>

#include "store/errors.h"
#include "tests/net/terminal_orders_fixture.h"

namespace varokan::testing {
namespace {

// Runs the order-setting, closing, lock and join calls of a terminal with and without its server,
// and checks what they leave in the local copy, in the queue and in the server's database. SetUp
// prepares `oid` while the server is up, so a test can call stop_server at once and still find a
// copy that counts as this terminal's own. The offline tests then read the copy through held and
// the outbox through queued; the replay and join tests start the server again and look at its
// rows.
class OrderSettings : public TerminalOrdersTest {
  protected:
    void SetUp() override {
        TerminalOrdersTest::SetUp();
        manager = manager_staff();
        oid = own_order(table);
    }
    Record manager;
    std::string oid;
};

// The number 3.7 is cut to 3, while the text "2.5" is refused as not whole. The text "1e9" does
// read as a whole number, so it gets the range message and not the one for text such as "üç".
TEST_F(OrderSettings, OfflineGuestsFollowTheServersRule) {
    stop_server();
    const struct {
        Record given;
        Record stored;  // null: refused with `refusal`
        const char* refusal;
    } cases[] = {
        {0, nullptr, "Qonaq sayı düzgün deyil"},   {501, nullptr, "Qonaq sayı düzgün deyil"},
        {1, 1, ""},                                {500, 500, ""},
        {3.7, 3, ""},                              {"4", 4, ""},
        {"üç", nullptr, "Qonaq sayı tam ədəd olmalıdır"},
        {"2.5", nullptr, "Qonaq sayı tam ədəd olmalıdır"},
        {true, nullptr, "Qonaq sayı tam ədəd olmalıdır"},
        {"1e9", nullptr, "Qonaq sayı düzgün deyil"},
    };
    size_t queued_rows = 0;
    for (const auto& c : cases) {
        // Taken anew in every round, because accepted cases change the copy: "üç" is compared with
        // the 4 guests that "4" left behind.
        const Record before = held(oid);
        const std::string got = refusal_text([&] { terminal->rs_set_order(oid, c.given, nullptr,
                                                                     nullptr, nullptr, nullptr,
                                                                     staff()); });
        if (c.stored.is_null()) {
            EXPECT_EQ(got, c.refusal) << c.given;
            EXPECT_EQ(held(oid), before) << c.given;
        } else {
            EXPECT_EQ(got, "(no refusal)") << c.given;
            EXPECT_EQ(held(oid)["guests"], c.stored) << c.given;
            // Grows with accepted cases, so the count ends at 4 (for 1, 500, 3.7 and "4"), and a
            // refusal that queued a row would show in its own round.
            ++queued_rows;
        }
        EXPECT_EQ(queued("rs_set_order").size(), queued_rows) << "a refusal queues nothing";
    }
}

// A decimal comma is accepted and an empty text means no discount. The two values just above 100
// pin the order of rounding and range check: 100.004 becomes 100.00 and passes, 100.006 becomes
// 100.01 and is refused.
TEST_F(OrderSettings, OfflineDiscountsAreTheManagersAndFollowTheServersRule) {
    stop_server();
    const struct {
        Record given;
        Record stored;
        const char* refusal;
    } cases[] = {
        {"12,5", 12.5, ""},
        {"", 0.0, ""},
        {100.004, 100.0, ""},
        {"on faiz", nullptr, "Endirim rəqəm olmalıdır"},
        {100.006, nullptr, "Endirim 0 ilə 100% arasında olmalıdır"},
        {-1, nullptr, "Endirim 0 ilə 100% arasında olmalıdır"},
    };
    for (const auto& c : cases) {
        const std::string got = refusal_text([&] {
            terminal->rs_set_order(oid, nullptr, nullptr, c.given, nullptr, nullptr, manager);
        });
        if (c.stored.is_null()) {
            EXPECT_EQ(got, c.refusal) << c.given;
        } else {
            EXPECT_EQ(got, "(no refusal)") << c.given;
            EXPECT_DOUBLE_EQ(number_of(held(oid)["discount_pct"]), c.stored.get<double>()) << c.given;
        }
    }
    EXPECT_EQ(queued("rs_set_order").size(), 3u);
    // A waiter has no right to a discount, offline as online.
    EXPECT_THROW(terminal->rs_set_order(oid, nullptr, nullptr, 5, nullptr, nullptr, staff()),
                 PermissionError);
    // Still the value of the third case, the last one accepted; neither the later refusals nor the
    // waiter's 5 touched it.
    EXPECT_DOUBLE_EQ(number_of(held(oid)["discount_pct"]), 100.0);
}

TEST_F(OrderSettings, OfflineAChangeNamesEveryFieldAndARefusedOneChangesNothing) {
    stop_server();
    const std::string long_note(250, 'n');
    terminal->rs_set_order(oid, nullptr, "  " + long_note + "  ", nullptr, nullptr, nullptr,
                           staff());
    // Trimming has to come before the cut at 200: cutting first would keep the two leading spaces
    // and leave 198 letters.
    EXPECT_EQ(held(oid)["note"], long_note.substr(0, 200));
    terminal->rs_set_order(oid, nullptr, nullptr, nullptr, true, nullptr, staff());
    const Record copy = held(oid);
    EXPECT_EQ(copy["bill_printed"], 1);
    EXPECT_EQ(copy["guests"], 1) << "fields not given stay as they were";
    EXPECT_EQ(copy["note"], long_note.substr(0, 200));

    const auto rows = queued("rs_set_order");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].payload["kwargs"]["note"], "  " + long_note + "  ")
        << "the server gets the text as given";
    const Record& printed = rows[1].payload["kwargs"];
    // The queue keeps the `true` that was passed in, while the copy holds it as 1.
    EXPECT_EQ(printed["bill_printed"], true);
    for (const char* absent : {"guests", "note", "discount_pct"}) {
        // Presence is checked apart from the value, since a field sent as null differs from one
        // left out of the call.
        ASSERT_TRUE(printed.contains(absent)) << absent;
        EXPECT_TRUE(printed[absent].is_null()) << absent;
    }
    // The caller gave no time, yet the queued call carries one; 19 characters is the length of
    // YYYY-MM-DD HH:MM:SS.
    EXPECT_EQ(text_of(printed["at"]).size(), 19u);
    EXPECT_EQ(rows[1].payload["args"], Record::array({oid}));

    // Guests that would do, with a discount that would not: neither is stored.
    EXPECT_EQ(refusal_text([&] {
                  // The manager makes this call so that the discount's text is what gets refused,
                  // not the right to give one.
                  terminal->rs_set_order(oid, 6, "yeni", "çox", false, nullptr, manager);
              }),
              "Endirim rəqəm olmalıdır");
    EXPECT_EQ(held(oid), copy);
    EXPECT_EQ(queued("rs_set_order").size(), 2u);
}

// Three orders cover the outcomes: `voided` has one line, taken back; `live` has a line that still
// counts; `oid` never had any.
TEST_F(OrderSettings, OfflineOnlyAnOrderWithoutLiveLinesCloses) {
    const std::string voided = own_order(table2);
    const std::string item = line_on_server(voided);
    const std::string live = own_order(terrace_table);
    line_on_server(live);
    on_server([&](restaurant::RestoranStore& rs) {
        Record s = rs.rs_staff_login(TERMINAL_WAITER_PIN);
        s["term"] = terminal->rs_term();
        Record boss = rs.rs_staff_login(ORDERS_MANAGER_PIN);
        boss["term"] = terminal->rs_term();
        return Record(rs.rs_void_item(item, 1, "səhv", boss));
    });
    (void)terminal->rs_order(voided);
    (void)terminal->rs_order(live);
    // Both orders were read again just before this. Their copies dated from before the lines were
    // added on the server, so without that `live` would look empty here and could be closed.
    stop_server();

    EXPECT_EQ(refusal_text([&] { terminal->rs_close_empty(live, staff()); }), "Hesabda məhsul var");
    EXPECT_EQ(held(live)["status"], "open");
    // An order whose lines are all voided stays in the copy with status "void", the closer's name
    // and the time, unlike `oid` below, which disappears.
    terminal->rs_close_empty(voided, staff());
    EXPECT_EQ(held(voided)["status"], "void");
    EXPECT_EQ(held(voided)["closed_by"], TERMINAL_WAITER);
    EXPECT_EQ(text_of(held(voided)["closed_at"]).size(), 19u);
    EXPECT_EQ(refusal_text([&] { terminal->rs_set_order(voided, 2, nullptr, nullptr, nullptr,
                                                   nullptr, staff()); }),
              "Bu hesab artıq bağlanıb");
    terminal->rs_close_empty(oid, staff());
    EXPECT_TRUE(held(oid).is_null()) << "an order that never had a line goes";
    // The closings of `voided` and `oid`; the refused one of `live` adds no row.
    EXPECT_EQ(queued("rs_close_empty").size(), 2u);
}

TEST_F(OrderSettings, OfflineALockIsAnsweredFromTheCopy) {
    const std::string other = own_order(table2);
    // The lock moves on the server, and the read that follows brings the other terminal's name
    // into the local copy.
    locked_elsewhere(other, "Bar terminalı");
    (void)terminal->rs_order(other);
    const std::string waiters = terminal->rs_open_order(terrace_table, staff());
    (void)terminal->rs_order(waiters);  // nobody's lock: the waiter's name stands for it
    stop_server();

    // Null means the lock is granted; a busy order gives a record with the holder's name instead.
    EXPECT_TRUE(terminal->rs_lock_order(oid, terminal->rs_term(), "Aysel", false, staff()).is_null());
    // Offline, neither `force` nor the manager's session takes over a lock held elsewhere.
    for (bool force : {false, true}) {
        const Record busy = terminal->rs_lock_order(other, terminal->rs_term(), "Aysel", force, manager);
        EXPECT_EQ(busy, (Record{{"name", "Bar terminalı (oflayn — yalnız baxış)"}, {"seconds", 0}}));
    }
    EXPECT_EQ(terminal->rs_lock_order(waiters, terminal->rs_term(), "Aysel")["name"],
              std::string(TERMINAL_WAITER) + " (oflayn — yalnız baxış)");
    EXPECT_EQ(refusal_text([&] { terminal->rs_lock_order("unknown", terminal->rs_term(), "Aysel"); }),
              "Oflayn rejim: bu hesabın məlumatı bu kompüterdə yoxdur — serverlə əlaqə lazımdır");
    EXPECT_NO_THROW(terminal->rs_unlock_order(oid, terminal->rs_term()));
    EXPECT_TRUE(terminal->box().pending().empty()) << "locks queue nothing";
}

TEST_F(OrderSettings, JoiningATableOnlineIsTheServersAndOfflineNamesTheOwnOrder) {
    // A second open order of the same table, as another terminal's replay leaves it.
    const std::string second = text_of(on_server([&](restaurant::RestoranStore& rs) {
        Record s = rs.rs_staff_login(TERMINAL_WAITER_PIN);
        return Record(rs.rs_open_order(table, s, 1, "abcdefabcdef"));
    }));
    // With the second order locked and read too, the terminal holds two orders of one table, so
    // the offline join has to choose between them.
    EXPECT_TRUE(terminal->rs_lock_order(second, terminal->rs_term(), "Aysel", false, staff()).is_null());
    (void)terminal->rs_order(second);
    stop_server();
    const Record before = terminal->_rs;
    EXPECT_EQ(terminal->rs_merge_table(table, staff()), oid);
    EXPECT_TRUE(terminal->rs_merge_table(table2, staff()).is_null());
    // The offline join is a pure lookup: the whole local state stays equal and nothing is queued
    // for later.
    EXPECT_EQ(terminal->_rs, before);
    EXPECT_TRUE(terminal->box().pending().empty());

    start_server();
    EXPECT_EQ(terminal->rs_merge_table(table, staff()), oid);
    // Two orders were open on this table before the online join.
    EXPECT_EQ(on_server_count("rs_orders WHERE table_id = '" + table + "' AND status = 'open'"), 1);
}

TEST_F(OrderSettings, OnlineTheServersAnswerStandsAndTheCopyFollowsIt) {
    terminal->rs_set_order(oid, 4, "ad günü", 10, nullptr, nullptr, manager);
    // The test doesn't read the order again itself; the online call has to bring the copy up to
    // date.
    EXPECT_EQ(held(oid)["guests"], 4) << "refreshed from the server";
    EXPECT_EQ(held(oid)["note"], "ad günü");
    EXPECT_THROW(terminal->rs_set_order(oid, nullptr, nullptr, 10, nullptr, nullptr, staff()),
                 PermissionError)
        << "the server's refusal reaches the caller";
    EXPECT_TRUE(terminal->box().pending().empty());
    terminal->rs_close_empty(oid, staff());
    EXPECT_TRUE(held(oid).is_null());
    EXPECT_EQ(on_server_count("rs_orders WHERE id = '" + oid + "'"), 0);
}

TEST_F(OrderSettings, QueuedSettingsAndClosingsReachTheServerOnceItIsBack) {
    const std::string empty = own_order(table2);
    stop_server();
    terminal->rs_set_order(oid, 3, "pəncərə", nullptr, nullptr, nullptr, staff());
    // Guests and note are null here, so the replay of this second call must leave the 3 and
    // "pəncərə" of the first in place.
    terminal->rs_set_order(oid, nullptr, nullptr, 15, true, nullptr, manager);
    terminal->rs_close_empty(empty, staff());
    start_server();
    // Sending starts without a flush from the test, so it waits for the queue to empty before
    // reading the server's rows.
    ASSERT_TRUE(eventually([&] { return terminal->box().pending().empty(); }))
        << terminal->box().failed().size() << " failed: "
        << (terminal->box().failed().empty() ? "" : terminal->box().failed()[0].error);
    const Record row = on_server([&](restaurant::RestoranStore& rs) {
        return rs.conn().query_one(
            "SELECT guests, note, discount_pct, bill_printed FROM rs_orders WHERE id = ?", {oid});
    });
    EXPECT_EQ(row["guests"], 3);
    EXPECT_EQ(row["note"], "pəncərə");
    EXPECT_DOUBLE_EQ(number_of(row["discount_pct"]), 15.0);
    EXPECT_EQ(row["bill_printed"], 1);
    EXPECT_EQ(on_server_count("rs_orders WHERE id = '" + empty + "'"), 0);
}

}  // namespace
}  // namespace varokan::testing
