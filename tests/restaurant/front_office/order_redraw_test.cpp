// The order screen redrawn from the store: the totals block with its discount and service
// rows, the send key's states, the line selection across redraws, and what a redraw does
// when the bill was closed, deleted or merged away elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/restaurant/front_office/order_screen_fixture.h"
#include "ui/button.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

// Bills are written straight into the store, opened on the order screen, changed by SQL or a store
// call as another terminal would do it, and redrawn with _fo_refresh_order(). The tests then read
// the widgets (totals, send key, line list) and the shared state in fo(): the selected line, the
// view, the bill's id and the bill last read. The redraw returns the bill it shows, or null when
// that bill is no longer open, and with `true` it also selects the last live line. Selection
// changes need the event loop to settle before fo() is checked.
class OrderRedrawTest : public OrderScreenTest {
  protected:
    // Each label of the totals block as "row,column,sticky:text", in grid order.
    Texts totals() {
        Texts out;
        ui::Tk& tk = ui::Tk::get();
        for (const auto& child : screen()._fo_tot->children()) {
            const Texts info = ui::split_list(tk.call({"grid", "info", child->path()}));
            std::string row, column, sticky;
            // Tk's "grid info" answers with a flat list of option and value in turn, hence the
            // step of two. The bound keeps i + 1 inside the list.
            for (size_t i = 0; i + 1 < info.size(); i += 2) {
                if (info[i] == "-row") row = info[i + 1];
                if (info[i] == "-column") column = info[i + 1];
                if (info[i] == "-sticky") sticky = info[i + 1];
            }
            out.push_back(row + "," + column + "," + sticky + ":" +
                          text_of(child->cget("text")));
        }
        // Sorting the texts gives grid order whatever order the labels were made in. It holds for
        // single-digit rows and columns, since "10," would sort before "2,".
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string send_colour(const char* option) {
        return text_of(screen()._fo_send_btn->cget(option));
    }
    // Whether the line `iid` can be seen in the line list now.
    bool visible(const std::string& iid) {
        app::loop::settle();
        // A Tk tree view gives an empty box for a row that is scrolled out of sight. Settling
        // first lets a pending scroll or layout take effect.
        return !screen()._fo_tree->call("bbox", {iid}).empty();
    }
};

// ----- Totals -----

struct TotalsCase {
    const char* name;
    double discount_pct, service_pct;
    Texts labels;
};

class RedrawTotals : public OrderRedrawTest, public ::testing::WithParamInterface<TotalsCase> {};

TEST_P(RedrawTotals, ShowTheSubtotalTheChargesThatAreNotZeroAndTheTotal) {
    const TotalsCase& c = GetParam();
    // The subtotal is 12000 + 2 × 172.84 = 12,345.68. The void Dolma at 99 is on the bill but must
    // not be counted.
    const std::string oid = bill_with(
        tables[0], {{{"name", "Plov"}, {"price", 12000.0}, {"sent", 1}},
                    {{"name", "Çay"}, {"price", 172.84}, {"qty", 2}},
                    {{"name", "Dolma"}, {"price", 99.0}, {"void", 1}}});
    sql("UPDATE rs_orders SET discount_pct = ?, service_pct = ? WHERE id = ?",
        {c.discount_pct, c.service_pct, oid});
    open(oid);
    EXPECT_EQ(totals(), c.labels);
}

// Service is charged on what the discount leaves: 12.5 % of 12,345.68 is 1,543.21, 5 % of the
// remaining 10,802.47 is 540.12, and the total is 11,342.59. A charge of zero has no row, so the
// total moves up from row 3 to row 2 or 1.
INSTANTIATE_TEST_SUITE_P(
    Charges, RedrawTotals,
    ::testing::Values(
        TotalsCase{"none", 0, 0,
                   {"0,0,w:Ara cəm", "0,1,e:12,345.68 ₼", "1,0,sw:Cəmi", "1,1,e:12,345.68 ₼"}},
        TotalsCase{"whole_discount", 10, 0,
                   {"0,0,w:Ara cəm", "0,1,e:12,345.68 ₼", "1,0,w:Endirim 10%",
                    "1,1,e:−1,234.57 ₼", "2,0,sw:Cəmi", "2,1,e:11,111.11 ₼"}},
        TotalsCase{"half_percent_discount_and_service", 12.5, 5,
                   {"0,0,w:Ara cəm", "0,1,e:12,345.68 ₼", "1,0,w:Endirim 12.5%",
                    "1,1,e:−1,543.21 ₼", "2,0,w:Xidmət haqqı 5%", "2,1,e:540.12 ₼",
                    "3,0,sw:Cəmi", "3,1,e:11,342.59 ₼"}},
        TotalsCase{"service_only", 0, 7.5,
                   {"0,0,w:Ara cəm", "0,1,e:12,345.68 ₼", "1,0,w:Xidmət haqqı 7.5%",
                    "1,1,e:925.93 ₼", "2,0,sw:Cəmi", "2,1,e:13,271.61 ₼"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrderRedrawTest, AnEmptyBillShowsZeroTotalsAndNothingToSend) {
    open(bill_with(tables[0]));
    EXPECT_TRUE(screen()._fo_tree->items().empty());
    EXPECT_EQ(totals(), (Texts{"0,0,w:Ara cəm", "0,1,e:0.00 ₼", "1,0,sw:Cəmi", "1,1,e:0.00 ₼"}));
    // Nothing of it has gone to the kitchen: the quiet plain key, no "sent" mark.
    EXPECT_EQ(send_text(), "Mətbəxə göndər");
    EXPECT_EQ(send_colour("fg_color"), window->_raise());
    EXPECT_EQ(send_colour("text_color"), window->_muted());
}

TEST_F(OrderRedrawTest, TheSentMarkNeedsALiveLineAtTheKitchen) {
    struct Case {
        const char* name;
        Records lines;
        const char* send;
    };
    // A void line counts neither as waiting nor as sent, whatever its sent flag says, so the first
    // two bills look like ones that have sent nothing.
    const Case cases[] = {
        {"only a voided unsent line", {{{"name", "Çay"}, {"void", 1}}}, "Mətbəxə göndər"},
        {"only a voided sent line",
         {{{"name", "Çay"}, {"void", 1}, {"sent", 1}}},
         "Mətbəxə göndər"},
        {"a sent line beside a voided one",
         {{{"name", "Çay"}, {"void", 1}}, {{"name", "Plov"}, {"sent", 1}}},
         "Göndərilib  ✓"},
    };
    size_t table = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case takes a table of its own, since the bills of earlier cases stay open. at()
        // throws if the cases outgrow the tables.
        open(bill_with(tables.at(table++), c.lines));
        EXPECT_EQ(send_text(), c.send);
        EXPECT_EQ(send_colour("fg_color"), window->_raise());
    }
}

// ----- The send key -----

TEST_F(OrderRedrawTest, TheSendKeyCountsUnsentLinesOnTheAccentAndTurnsQuietWhenAllAreSent) {
    // Plov, Çay and Ayran wait to be sent, which makes the 3 on the key. The void Dolma and the
    // sent Kabab are left out.
    const std::string oid =
        bill_with(tables[0], {{{"name", "Plov"}},
                              {{"name", "Çay"}},
                              {{"name", "Ayran"}},
                              {{"name", "Dolma"}, {"void", 1}},
                              {{"name", "Kabab"}, {"sent", 1}}});
    open(oid);
    EXPECT_EQ(send_text(), "Mətbəxə göndər  (3)");
    EXPECT_EQ(send_colour("fg_color"), ACCENT);
    EXPECT_EQ(send_colour("text_color"), "#FFFFFF");
    sql("UPDATE rs_order_items SET sent = 1 WHERE order_id = ?", {oid});
    screen()._fo_refresh_order();
    EXPECT_EQ(send_text(), "Göndərilib  ✓");
    EXPECT_EQ(send_colour("fg_color"), window->_raise());
    EXPECT_EQ(send_colour("text_color"), window->_muted());
    // The key turns quiet by its colours alone. If it were disabled, the line added below could
    // not be sent.
    EXPECT_NE(send_colour("state"), "disabled");
    // The key still sends: a line added afterwards goes out with it.
    sql("INSERT INTO rs_order_items (uid, order_id, name, price) VALUES (?, ?, 'Su', 1)",
        {uid(), oid});
    // There is no redraw between the insert and this press, so the key still wears its sent mark
    // and has to work from the store's lines, not from what is shown.
    screen()._fo_send_btn->invoke();
    app::loop::settle();
    EXPECT_EQ(unsent_lines(), 0);
}

// ----- The selection -----

TEST_F(OrderRedrawTest, SelectLastPicksTheLastLiveLineAndScrollsItIntoView) {
    Records lines;
    // These are rows 0 to 19, and the void line after them is row 20. Simply taking the last row
    // would select the void one.
    for (int i = 0; i < 20; ++i) lines.push_back({{"name", "Çay " + std::to_string(i)}});
    lines.push_back({{"name", "Dolma"}, {"void", 1}});
    const std::string oid = bill_with(tables[0], lines);
    open(oid);
    const Texts rows = screen()._fo_tree->items();
    // Starting from the first row means that both the selection and the scroll position have to
    // move.
    screen().select_line(rows.front());
    app::loop::settle();
    screen()._fo_refresh_order(true);
    const std::string last_live = rows.at(19);
    EXPECT_EQ(screen()._fo_tree->selection(), (Texts{last_live}));
    EXPECT_EQ(fo()._fo_sel_item, last_live);
    EXPECT_TRUE(visible(last_live));
    // A plain redraw keeps that line selected.
    screen()._fo_refresh_order();
    EXPECT_EQ(screen()._fo_tree->selection(), (Texts{last_live}));
}

TEST_F(OrderRedrawTest, SelectLastAmongOnlyVoidLinesKeepsTheSelectionTheListHad) {
    const std::string oid =
        bill_with(tables[0], {{{"name", "Plov"}, {"void", 1}}, {{"name", "Çay"}, {"void", 1}}});
    open(oid);
    const Texts rows = screen()._fo_tree->items();
    // The first row is chosen on purpose: a jump to the last void line would show as a different
    // selection.
    screen().select_line(rows.at(0));
    app::loop::settle();
    EXPECT_EQ(fo()._fo_sel_item, rows.at(0));
    screen()._fo_refresh_order(true);
    EXPECT_EQ(screen()._fo_tree->selection(), (Texts{rows.at(0)}));
    EXPECT_EQ(fo()._fo_sel_item, rows.at(0));
}

TEST_F(OrderRedrawTest, ARemovedSelectedLineLeavesNoSelectionBehind) {
    const std::string oid = bill_with(tables[0], {{{"name", "Plov"}}, {{"name", "Çay"}}});
    open(oid);
    const Texts rows = screen()._fo_tree->items();
    screen().select_line(rows.at(1));
    app::loop::settle();
    sql("DELETE FROM rs_order_items WHERE order_id = ? AND name = 'Çay'", {oid});
    screen()._fo_refresh_order();
    // Lets pending selection events run, so that fo() has heard of the lost row before it is
    // checked.
    app::loop::settle();
    EXPECT_EQ(screen()._fo_tree->items(), (Texts{rows.at(0)}));
    EXPECT_TRUE(screen()._fo_tree->selection().empty());
    EXPECT_FALSE(fo()._fo_sel_item.has_value());
}

// ----- The bill gone, closed or merged away -----

struct GoneCase {
    const char* name;
    // The SQL that ends the bill; its one parameter is the bill's id.
    const char* statement;
};

class RedrawOfAGoneBill : public OrderRedrawTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(RedrawOfAGoneBill, ShowsTheFloorSilentlyAndKeepsTheLastBillRead) {
    const std::string oid = bill_with(tables[0], {{{"name", "Plov"}}});
    open(oid);
    // A copy taken before the redraw. Null is returned and the floor is shown, yet _fo_cur keeps
    // the old bill, so callers must go by the returned value or the view to know that it is gone.
    const Record before = fo()._fo_cur;
    sql(GetParam().statement, {oid});
    EXPECT_TRUE(screen()._fo_refresh_order().is_null());
    app::loop::settle();
    EXPECT_EQ(fo()._fo_view, "floor");
    EXPECT_EQ(fo()._fo_cur, before);
    EXPECT_TRUE(dialogs().messages.empty());
    EXPECT_FALSE(screen().shown());
}

// Paid and void bills still have a row in the store and the deleted one has none; the redraw must
// treat all three alike.
INSTANTIATE_TEST_SUITE_P(
    Elsewhere, RedrawOfAGoneBill,
    ::testing::Values(GoneCase{"paid", "UPDATE rs_orders SET status = 'paid' WHERE id = ?"},
                      GoneCase{"voided", "UPDATE rs_orders SET status = 'void' WHERE id = ?"},
                      GoneCase{"deleted", "DELETE FROM rs_orders WHERE id = ?"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrderRedrawTest, ABillMergedElsewhereShowsTheReceivingBill) {
    const std::string oid = bill_with(tables[0], {{{"name", "Plov"}}});
    const std::string other = bill_with(tables[1], {{{"name", "Çay"}, {"sent", 1}}});
    open(oid);
    // The merge goes straight to the store, so the screen still holds the old id until the next
    // redraw follows it to the receiving bill.
    rs().rs_merge_into(oid, other, false, fo()._fo_actor());
    const Record shown = screen()._fo_refresh_order();
    EXPECT_EQ(text_of(shown["id"]), other);
    EXPECT_EQ(fo()._fo_oid, other) << "the screen works on the receiving bill from now on";
    EXPECT_EQ(fo()._fo_view, "order");
    EXPECT_EQ(text_of(screen()._fo_title->cget("text")), "Masa 2   ·   Zal");
    // The moved Plov is still unsent and so carries the dot and the "new" tag; the sent Çay has
    // neither.
    EXPECT_EQ(row_texts(), (Texts{"●  Plov|1|5.00 ₼|new", "Çay|1|5.00 ₼|"}));
    // The renewal takes the receiving bill's lock, so no other terminal opens it as free.
    fo()._fo_heartbeat();
    // The lock is read from the receiving bill's row and must name this terminal. The view is
    // checked afterwards because a renewal that found the lock lost would have left the order
    // screen.
    EXPECT_EQ(text_of(scalar("SELECT lock_term FROM rs_orders WHERE id = ?", {other})),
              fo()._fo_term_id());
    EXPECT_EQ(fo()._fo_view, "order");
}

}  // namespace
}  // namespace varokan::restaurant
