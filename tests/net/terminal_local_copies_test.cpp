// A terminal's local copies of orders: the order view shown from a copy, the copy kept of a
// server order, lines found by id, the copies brought into line with an online floor and the
// floor laid over with this terminal's own orders; then, against a real server, taking copies
// in, reading orders online and without the server, the lookups of offline writes with their
// refusals, and the copies kept over a restart of the terminal.
#include <gtest/gtest.h>

#include "net/terminal/local_copies.h"
#include "store/errors.h"
#include "tests/net/terminal_orders_fixture.h"

namespace varokan::testing {
namespace {

// The refusals are compared as whole texts, so a change of wording in the store has to be made
// here as well.
const char* const NOT_HELD =
    "Oflayn rejim: bu hesabın məlumatı bu kompüterdə yoxdur — serverlə əlaqə lazımdır";
const char* const CLOSED = "Bu hesab artıq bağlanıb";
const char* const FOREIGN = "🔒 Oflayn — bu stol başqa kompüterdə açılıb, yalnız baxmaq olar";
const char* const LINE_NOT_HELD = "Oflayn rejim: sətir bu kompüterdə tapılmadı";

// By default a line is live and not yet sent; `sent` and `voided` are 0 or 1, as numbers and not
// booleans.
Record line(const std::string& id, double price, double qty, int sent = 0, int voided = 0) {
    return Record{{"id", id}, {"price", price}, {"qty", qty}, {"sent", sent}, {"void", voided}};
}

// An open order of this terminal without discount or service, so a test sets just the fields it is
// about.
Record order(const std::string& id, const std::string& table_id, Record items = Record::array()) {
    return Record{{"id", id},       {"table_id", table_id}, {"status", "open"},
                  {"mine", true},   {"discount_pct", 0.0},  {"service_pct", 0.0},
                  {"items", items}};
}

// ----- The order view -----

TEST(LocalOrderView, TotalsComeFromTheLiveLinesAndClosedOrdersKeepTheirs) {
    struct Case {
        const char* what;
        Record order;
        double subtotal, discount, service, total;
        int64_t unsent;
    };
    // The live lines give 12 + 4 * 2 = 20, the voided 50 being skipped. 10 % off is 2, the 5 %
    // service is taken from the remaining 18 and gives 0.9, so the total is 18.9. One live line is
    // unsent.
    Record discounted = order("a", "t", Record::array({line("1", 12, 1), line("2", 4, 2, 1),
                                                       line("3", 50, 1, 1, 1)}));
    discounted["discount_pct"] = 10;
    discounted["service_pct"] = 5;
    // The lines would still add up to 20, so the stored 99, 9, 4.5 and 94.5 show that a closed
    // order is not calculated again. Its unsent count still comes from the lines.
    Record paid = discounted;
    paid["status"] = "paid";
    paid["subtotal"] = 99.0, paid["discount"] = 9.0, paid["service"] = 4.5, paid["total"] = 94.5;
    Record no_status = order("b", "t", Record::array({line("1", 2.5, 2)}));
    no_status.erase("status");
    const Case cases[] = {
        {"an open order without lines", order("e", "t"), 0, 0, 0, 0, 0},
        {"10 % off, 5 % service, voided line left out, sent line counted", discounted, 20, 2,
         0.9, 18.9, 1},
        {"a paid order keeps what it was paid with", paid, 99, 9, 4.5, 94.5, 1},
        {"no status counts as open", no_status, 5, 0, 0, 5, 1},
    };
    for (const Case& c : cases) {
        const Record v = net::lo_view(c.order);
        EXPECT_DOUBLE_EQ(number_of(v["subtotal"]), c.subtotal) << c.what;
        EXPECT_DOUBLE_EQ(number_of(v["discount"]), c.discount) << c.what;
        EXPECT_DOUBLE_EQ(number_of(v["service"]), c.service) << c.what;
        EXPECT_DOUBLE_EQ(number_of(v["total"]), c.total) << c.what;
        EXPECT_EQ(v["unsent"], c.unsent) << c.what;
        EXPECT_EQ(v["offline"], 1) << c.what;
        // Voided lines count for nothing in the totals but stay in the view's list.
        EXPECT_EQ(v["items"].size(), c.order["items"].size()) << c.what;
    }
}

TEST(LocalOrderView, TheViewSharesNothingWithTheCopy) {
    const Record copy = order("a", "t", Record::array({line("1", 3, 1)}));
    Record v = net::lo_view(copy);
    // Changes a nested line as well as the top level: a shallow copy would pass the second change
    // and fail on the first.
    v["items"][0]["qty"] = 9;
    v["guests"] = 4;
    EXPECT_EQ(copy["items"][0]["qty"], 1);
    EXPECT_FALSE(copy.contains("guests"));
    EXPECT_FALSE(copy.contains("offline"));
}

// ----- The copy of a server order, and its lines -----

TEST(LocalOrderCopy, MineOnlyWhenThisTerminalHoldsTheLock) {
    const struct {
        Record lock_term;
        bool mine;
    } cases[] = {{"aaaaaaaaaaaa", true}, {"bbbbbbbbbbbb", false}, {"", false}, {nullptr, false}};
    // The server's record has no "mine"; lo_kept works it out by comparing the lock with the
    // terminal id it is given. An empty or null lock belongs to nobody, so it does not make the
    // order this terminal's.
    for (const auto& c : cases) {
        Record server{{"id", "o1"}, {"status", "open"}, {"lock_term", c.lock_term},
                      {"items", Record::array({line("1", 2, 1)})}};
        const Record kept = net::lo_kept(server, "aaaaaaaaaaaa");
        EXPECT_EQ(kept["mine"], c.mine) << c.lock_term;
        EXPECT_EQ(kept["items"], server["items"]);
        EXPECT_EQ(kept["lock_term"], c.lock_term);
    }
}

TEST(LocalOrderCopy, ALineIsFoundByItsIdAsText) {
    Record orders = Record::object();
    orders["o1"] = order("o1", "t", Record::array({line("7", 1, 1)}));
    orders["o2"] = order("o2", "t", Record::array({line("42", 1, 1)}));
    // This id is a number where the other lines have text, and the lookup by "43" must still reach
    // it.
    orders["o2"]["items"].push_back(Record{{"id", 43}, {"price", 1}, {"qty", 1}});
    EXPECT_EQ(net::lo_order_of_line(orders, "42"), "o2");
    EXPECT_EQ(net::lo_order_of_line(orders, "43"), "o2") << "a numeric id matches its text";
    EXPECT_EQ(net::lo_order_of_line(orders, "7"), "o1");
    EXPECT_EQ(net::lo_order_of_line(orders, "8"), std::nullopt);
}

// ----- The copies against an online floor -----

TEST(LocalCopiesAndTheFloor, TheFloorRemovesWhatItNoLongerShowsAndTakesLocksAway) {
    const std::string term = "aaaaaaaaaaaa";
    Record orders = Record::object();
    orders["gone"] = order("gone", "t1");                 // mine, not on the floor any more
    orders["taken"] = order("taken", "t2");               // mine, another terminal locked it
    orders["free"] = order("free", "t3");                 // mine, nobody's lock on the floor
    orders["own"] = order("own", "t4");                   // mine, our own lock on the floor
    orders["viewed"] = order("viewed", "t5");             // not mine: stays not mine
    orders["viewed"]["mine"] = false;
    orders["terrace"] = order("terrace", "other-hall");   // a table this floor does not hold
    orders["second"] = order("second", "t3");             // mine, the table's second bill
    const auto row = [](const std::string& table, Record o) {
        return Record{{"id", table}, {"order", std::move(o)}};
    };
    // Each row carries its table's order, and further bills of the same table stand in that
    // order's "others". A sync that looked at the first order alone would drop "second" from the
    // copies.
    const Records floor = {
        row("t1", nullptr),
        row("t2", Record{{"id", "taken"}, {"lock_term", "bbbbbbbbbbbb"}}),
        row("t3", Record{{"id", "free"},
                         {"lock_term", ""},
                         {"others", Record::array({Record{{"id", "second"}, {"lock_term", ""}}})}}),
        row("t4", Record{{"id", "own"}, {"lock_term", term}}),
        row("t5", Record{{"id", "viewed"}, {"lock_term", term}}),
    };
    // The result says whether a copy was changed: here "gone" is removed and "taken" stops being
    // mine.
    EXPECT_TRUE(net::lo_sync_floor(orders, floor, term));
    EXPECT_FALSE(orders.contains("gone")) << "removed even though it was mine";
    EXPECT_EQ(orders["taken"]["mine"], false);
    EXPECT_EQ(orders["free"]["mine"], true);
    EXPECT_EQ(orders["own"]["mine"], true);
    EXPECT_EQ(orders["viewed"]["mine"], false) << "the floor never makes an order mine";
    EXPECT_TRUE(orders.contains("terrace"));
    EXPECT_EQ(orders["second"]["mine"], true) << "another open bill of its table stays";

    // A second pass over the same floor must find the copies already in line and report no change.
    const Record before = orders;
    EXPECT_FALSE(net::lo_sync_floor(orders, floor, term)) << "nothing left to change";
    EXPECT_EQ(orders, before);
}

TEST(LocalCopiesAndTheFloor, TheOverlayShowsOwnOrdersHidesClosedOnesAndMarksTheRest) {
    Record orders = Record::object();
    // The live line gives 0.333 * 3 = 0.999 and the voided 5 is skipped. With 10 % service that is
    // 1.0989, which the view's total shows as 1.1, while the row's "sum" keeps 0.999.
    orders["own"] = order("own", "t1", Record::array({line("1", 0.333, 3), line("2", 5, 1, 1, 1)}));
    orders["own"]["service_pct"] = 10;
    orders["paid"] = order("paid", "t2");
    orders["paid"]["status"] = "paid";
    orders["seen"] = order("seen", "t3");
    orders["seen"]["mine"] = false;
    // Nothing but the order of insertion tells these two apart, as neither holds a time. By name
    // "later" would come before "older", so a container sorting its keys would show the wrong one.
    orders["older"] = order("older", "t5");
    orders["later"] = order("later", "t5");
    // No row exists for this table, and the overlay must not add one: the result keeps the size of
    // the floor.
    orders["away"] = order("away", "not-on-this-floor");
    const auto row = [](const std::string& table, Record o) {
        return Record{{"id", table}, {"name", table}, {"order", std::move(o)}};
    };
    const Records floor = {
        row("t1", Record{{"id", "own"}, {"sum", 100}}),
        row("t2", Record{{"id", "paid"}, {"sum", 7}}),
        row("t3", Record{{"id", "seen"}}),
        row("t4", Record{{"id", "elsewhere"}}),
        row("t5", nullptr),
        row("t6", nullptr),
    };
    const Records shown = net::lo_overlay(floor, orders);
    ASSERT_EQ(shown.size(), floor.size());
    const Record& own = shown[0]["order"];
    EXPECT_EQ(own["offline"], 1);
    EXPECT_DOUBLE_EQ(number_of(own["sum"]), 0.333 * 3) << "unrounded, voided line left out";
    EXPECT_DOUBLE_EQ(number_of(own["total"]), 1.1) << "the view's own totals";
    EXPECT_FALSE(own.contains("ro"));
    EXPECT_TRUE(shown[1]["order"].is_null()) << "paid here: the table shows free";
    // "seen" has a copy that is not mine and "elsewhere" has no copy at all; both are marked for
    // looking only.
    EXPECT_EQ(shown[2]["order"]["ro"], true);
    EXPECT_EQ(shown[3]["order"]["ro"], true);
    EXPECT_EQ(shown[4]["order"]["id"], "later") << "of two own orders on a table the later shows";
    EXPECT_TRUE(shown[5]["order"].is_null());
    EXPECT_EQ(shown[5]["name"], "t6");
    EXPECT_EQ(floor[0]["order"]["sum"], 100) << "the given rows stay as they were";
}

// ----- Against a real server -----

using LocalCopies = TerminalOrdersTest;

// Opening an order online does not lock it, so its copy starts as not mine until the lock is
// granted. The fields "mine" and "offline" belong to the terminal and must not appear in the
// record an online read returns.
TEST_F(LocalCopies, AReadOrderIsHeldAndTheServersRecordComesBackAsItIs) {
    const std::string oid = terminal->rs_open_order(table, staff());
    const Record read = terminal->rs_order(oid);
    EXPECT_EQ(read["id"], oid);
    EXPECT_FALSE(read.contains("offline"));
    EXPECT_FALSE(read.contains("mine"));
    EXPECT_EQ(held(oid)["mine"], false) << "nobody holds its lock yet";
    EXPECT_EQ(saved()["orders"][oid]["id"], oid) << "saved in the box";

    // A lock granted online makes it this terminal's own.
    EXPECT_TRUE(terminal->rs_lock_order(oid, terminal->rs_term(), TERMINAL_WAITER, false, staff())
                    .is_null());
    EXPECT_EQ(held(oid)["mine"], true);
    EXPECT_EQ(held(oid)["lock_term"], terminal->rs_term());

    // A copy of it that is no longer open removes it, and is handed back unchanged.
    const Record paid{{"id", oid}, {"status", "paid"}, {"total", 8.5}};
    // _rs_keep hands back what it was given, so a caller can pass a server reply through it. The
    // closed status takes the order out of the memory and out of the saved copies alike.
    EXPECT_EQ(terminal->_rs_keep(paid), paid);
    EXPECT_TRUE(held(oid).is_null());
    EXPECT_FALSE(saved()["orders"].contains(oid));
    EXPECT_TRUE(terminal->_rs_keep(nullptr).is_null());
}

TEST_F(LocalCopies, AMergedOrderIsHeldUnderTheOrderItWentInto) {
    const std::string first = own_order(table);
    const std::string second = own_order(table2);
    // The merge is made directly on the server, so the terminal's copies know nothing of it until
    // the next read. The session is given this terminal's id because it does not come through the
    // terminal.
    on_server([&](restaurant::RestoranStore& rs) {
        Record s = rs.rs_staff_login(TERMINAL_WAITER_PIN);
        s["term"] = terminal->rs_term();
        return Record(rs.rs_merge_into(second, first, false, s));
    });
    // Asking for the merged order returns the one that took it in, and the copy is filed under the
    // id in the reply, not the id asked for. The old copy stays until a floor without it is read.
    EXPECT_EQ(terminal->rs_order(second)["id"], first);
    EXPECT_EQ(held(first)["id"], first);
    EXPECT_FALSE(held(second).is_null()) << "the floor removes it, not the read";
    (void)terminal->rs_floor(hall);
    EXPECT_TRUE(held(second).is_null());
}

TEST_F(LocalCopies, WithoutTheServerOrdersAreReadFromTheirCopies) {
    const std::string oid = own_order(table);
    // A portion costs 8.5, so two make the 17.0 expected below. The line is written on the server,
    // and the read that follows brings it into the copy before the server stops.
    const std::string item = line_on_server(oid, 2);
    (void)terminal->rs_order(oid);
    stop_server();
    const Record v = terminal->rs_order(oid);
    EXPECT_EQ(v["offline"], 1);
    EXPECT_EQ(v["unsent"], 1);
    EXPECT_DOUBLE_EQ(number_of(v["total"]), 17.0);
    EXPECT_EQ(v["items"][0]["id"], item);
    EXPECT_TRUE(terminal->rs_order("no-such-order").is_null());
}

TEST_F(LocalCopies, ARefreshReplacesTheCopyAndAFailedOneLeavesIt) {
    const std::string oid = own_order(table);
    line_on_server(oid);
    // The line was added behind the terminal's back, so the held copy gets it from this refresh.
    terminal->_rs_refresh(oid);
    EXPECT_EQ(held(oid)["items"].size(), 1u);
    terminal->_rs_refresh("never-read");  // not held: nothing asked, nothing held
    EXPECT_TRUE(held("never-read").is_null());

    stop_server();
    const Record before = held(oid);
    // A refresh without the server is no error for its caller, and the last known copy must
    // survive it whole.
    EXPECT_NO_THROW(terminal->_rs_refresh(oid));
    EXPECT_EQ(held(oid), before);
}

TEST_F(LocalCopies, OfflineWritesReachOnlyOpenOrdersOfThisTerminal) {
    const std::string own = own_order(table);
    const std::string own_item = line_on_server(own);
    // Opened but never locked by this terminal, so its copy is held as foreign, unlike the one
    // from own_order.
    const std::string viewed = terminal->rs_open_order(table2, staff());
    const std::string viewed_item = line_on_server(viewed);
    (void)terminal->rs_order(own);
    (void)terminal->rs_order(viewed);
    {
        // Closed here while offline (a payment), and closed on a foreign order too.
        std::lock_guard hold(terminal->_rs_lock);
        // Made from a copy of the own order, then given its own id and no lines. Left in, the
        // lines would put `own_item` in several orders, and the lookup by line id below could find
        // the wrong one.
        terminal->_rs["orders"]["closed"] = terminal->_rs["orders"][own];
        terminal->_rs["orders"]["closed"]["id"] = "closed";
        terminal->_rs["orders"]["closed"]["items"] = Record::array();
        terminal->_rs["orders"]["closed"]["status"] = "paid";
        // Closed and foreign at once, to fix the order of the checks: the refusal must say that
        // the bill is closed, not that it belongs to another computer.
        terminal->_rs["orders"]["both"] = terminal->_rs["orders"]["closed"];
        terminal->_rs["orders"]["both"]["id"] = "both";
        terminal->_rs["orders"]["both"]["mine"] = false;
    }
    stop_server();
    // Held to the end of the test, because _lo and _lo_item give access to the held records
    // themselves, which another thread could otherwise change or remove. The mutex is recursive,
    // so this thread may take it again.
    std::lock_guard hold(terminal->_rs_lock);
    const struct {
        const char* oid;
        const char* write_refusal;
    } cases[] = {{"unknown", NOT_HELD}, {"closed", CLOSED}, {"both", CLOSED}};
    for (const auto& c : cases) {
        EXPECT_EQ(refusal_text([&] { terminal->_lo(c.oid); }), c.write_refusal) << c.oid;
    }
    EXPECT_EQ(refusal_text([&] { terminal->_lo(viewed); }), FOREIGN);
    // With false as second argument the checks for writing are skipped, so closed and foreign
    // orders can be read. An order without a copy is still refused, as there is nothing to return.
    EXPECT_EQ(text_of(terminal->_lo("both", false)["id"]), "both") << "reading needs no lock";
    EXPECT_EQ(text_of(terminal->_lo(viewed, false)["id"]), viewed);
    EXPECT_EQ(refusal_text([&] { terminal->_lo("unknown", false); }), NOT_HELD);

    Record& mine = terminal->_lo(own);
    mine["note"] = "pəncərə yanı";
    EXPECT_EQ(held(own)["note"], "pəncərə yanı") << "the held record itself, not a copy";

    const net::RsLocalLine found = terminal->_lo_item(own_item);
    EXPECT_EQ(found.order["id"], own);
    EXPECT_EQ(found.line["id"], own_item);
    EXPECT_EQ(refusal_text([&] { terminal->_lo_item(viewed_item); }), FOREIGN)
        << "a line of a foreign order is refused for the order, not as missing";
    EXPECT_EQ(refusal_text([&] { terminal->_lo_item("no-line"); }), LINE_NOT_HELD);
    // Finding the order of a line refuses nothing: a foreign order is named as well, and an
    // unknown line gives an empty result instead of an error.
    EXPECT_EQ(terminal->_rs_oid_of_item(viewed_item), viewed);
    EXPECT_EQ(terminal->_rs_oid_of_item("no-line"), std::nullopt);
}

TEST_F(LocalCopies, CopiesAndTheOfflineCounterOutliveARestart) {
    const std::string oid = own_order(table);
    line_on_server(oid, 3);
    (void)terminal->rs_order(oid);
    const std::string term = terminal->rs_term();
    {
        std::lock_guard hold(terminal->_rs_lock);
        // Changed directly in memory, so the counter reaches the next terminal only through the
        // _rs_save below.
        terminal->_rs["num"] = Record{{"day", "2026-12-29"}, {"n", 904}};
    }
    terminal->_rs_save();
    stop_server();
    // The old store is gone before the next one opens, so what the new one holds must come from
    // what was saved.
    terminal.reset();

    // The server is still stopped, so the opening has to be allowed offline; no cashier is logged
    // in then, and no server read can fill the copies.
    terminal = open_terminal(true);
    ASSERT_TRUE(terminal->offline());
    // The id must stay the same over a restart, since the server's locks are compared with it to
    // tell whose an order is.
    EXPECT_EQ(terminal->rs_term(), term);
    EXPECT_EQ(held(oid)["mine"], true);
    EXPECT_EQ(held(oid)["items"][0]["qty"], 3);
    EXPECT_EQ(terminal->_rs["num"]["n"], 904);
    // Three portions at 8.5 make 25.5, calculated from the restored lines.
    EXPECT_DOUBLE_EQ(number_of(terminal->rs_order(oid)["total"]), 25.5);
}

}  // namespace
}  // namespace varokan::testing
