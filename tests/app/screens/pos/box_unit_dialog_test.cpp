// The box-unit dialog: pieces or boxes and how many, what the choice comes to while it is
// typed, F1 and F2, the count handed to selling by the box, and Ctrl+U.
#include "tests/app/screens/pos/line_dialog_fixture.h"
#include "tests/app/event_loop.h"

namespace varokan::app::pos_test {
namespace {

class BoxUnitDialog : public LineDialogTest {
  protected:
    // The base goods stay, since the Ctrl+U test needs milk as a product without a box. A box
    // costs 30 while 12 single pieces cost 33, so a total shows which price was used.
    void add_goods() override {
        PosTest::add_goods();
        using varokan::testing::add_product_with;
        juice = add_product_with(db(), Record{{"name", "Şirə"}, {"price", 2.75}, {"box_qty", 12}, {"box_price", 30}},
                                 Record{{"stock", 30}});
    }
    std::string live() { return hint(); }
    std::string juice;
};

TEST_F(BoxUnitDialog, APieceLineOpensOnPiecesAndABoxLineOnBoxes) {
    put_line(juice, 3);
    till()._box_unit_dialog(0);
    ASSERT_TRUE(open());
    EXPECT_EQ(dlg().win->title(), "Say");
    EXPECT_EQ(text_of(dlg().name), "Şirə");
    // The stock is split by the box: 30 = 2 x 12 + 6, hence 2 boxes and 6 pieces.
    EXPECT_EQ(text_of(dlg().info), "qutuda 12 əd  •  stokda: 30 əd (2 qt 6 əd)");
    EXPECT_EQ(dlg().unit->get(), "Ədəd");
    EXPECT_EQ(dlg().entry->get(), "3");
    // The count is selected, so typing replaces it.
    EXPECT_EQ(tk({"selection", "get"}), "3");
    EXPECT_EQ(live(), "ədəd: 2.75 ₼   ·   cəmi 8.25 ₼");

    window->cart.lines.clear();
    // A box line made by hand: its quantity stays in pieces (24), mk_box holds the 2 boxes, and
    // its price is 30 / 12 = 2.5 a piece. The plain name and price are kept in mk_name and
    // mk_price.
    CartLine& l = put_line(juice, 24);
    l.rest["mk_box"] = 2;
    l.rest["mk_price"] = 2.75;
    l.rest["mk_name"] = "Şirə";
    l.fiscal = Record{{"qty", 2}, {"price", 30.0}};
    l.product.name = "Şirə (2 qutu)";
    l.product.price = 2.5;
    till()._box_unit_dialog(0);
    EXPECT_EQ(text_of(dlg().name), "Şirə");  // the plain name, not the box line's
    EXPECT_EQ(dlg().unit->get(), "Qutu");
    EXPECT_EQ(dlg().entry->get(), "2");
    EXPECT_EQ(live(), "qutu: 30.00 ₼   ·   cəmi 60.00 ₼   ·   24 əd");
}

// The typed 2 stays while its meaning changes: 2 x 30.00 = 60.00 as boxes, 2 x 2.75 = 5.50 as
// pieces.
TEST_F(BoxUnitDialog, F1AndF2SwitchTheUnitAndTheSameCountIsReadAgain) {
    put_line(juice, 1);
    till()._box_unit_dialog(0);
    type("2");
    press("F2");
    EXPECT_EQ(dlg().unit->get(), "Qutu");
    EXPECT_EQ(live(), "qutu: 30.00 ₼   ·   cəmi 60.00 ₼   ·   24 əd");
    press("F1");
    EXPECT_EQ(dlg().unit->get(), "Ədəd");
    EXPECT_EQ(live(), "ədəd: 2.75 ₼   ·   cəmi 5.50 ₼");
    EXPECT_EQ(dlg().entry->get(), "2");
    // F2 with the focus on the unit choice works too.
    loop::give_focus(dlg().unit->path());
    tk({"event", "generate", dlg().unit->path(), "<KeyPress>", "-keysym", "F2"});
    loop::settle();
    EXPECT_EQ(dlg().unit->get(), "Qutu");
}

TEST_F(BoxUnitDialog, TheLiveLineFollowsTheTypedCount) {
    // A fraction is cut towards zero: "2,7" counts as 2 and gives 5.50, and "-0,5" counts as 0 and
    // is not an error. "-1" stays below zero and is refused like text.
    const std::pair<std::string, std::string> cases[] = {
        {"4", "ədəd: 2.75 ₼   ·   cəmi 11.00 ₼"},
        {"2,7", "ədəd: 2.75 ₼   ·   cəmi 5.50 ₼"},
        {"-0,5", "ədəd: 2.75 ₼   ·   cəmi 0.00 ₼"},
        {"0", "ədəd: 2.75 ₼   ·   cəmi 0.00 ₼"},
        {"", "Tam ədəd yazın"},
        {"iki", "Tam ədəd yazın"},
        {"-1", "Tam ədəd yazın"},
    };
    put_line(juice, 1);
    till()._box_unit_dialog(0);
    for (const auto& [typed, want] : cases) {
        SCOPED_TRACE("'" + typed + "'");
        type(typed);
        press("End");  // any key released in the entry recomputes the line
        EXPECT_EQ(live(), want);
        EXPECT_EQ(hint_color(), want == "Tam ədəd yazın" ? COLOR_RED : window->look()._muted());
    }
}

TEST_F(BoxUnitDialog, AnUnreadableCountKeepsTheDialogAndTheLine) {
    put_line(juice, 1);
    till()._box_unit_dialog(0);
    for (const char* bad : {"", "x", "-2"}) {
        enter(bad);
        EXPECT_TRUE(open()) << bad;
        EXPECT_EQ(live(), "Tam ədəd yazın");
    }
    EXPECT_DOUBLE_EQ(qty(), 1.0);
    // A line sold by pieces has no mk_box key at all, so its absence shows that the line was not
    // turned into a box line.
    EXPECT_FALSE(to_record(window->cart.lines[0]).contains("mk_box"));
}

TEST_F(BoxUnitDialog, OkHandsTheChoiceToSellingByTheBox) {
    put_line(juice, 1);
    till()._box_unit_dialog(0);
    type("2");
    press("F2");
    press("Return");
    EXPECT_FALSE(open());
    // Two boxes of 12 become 24 pieces, and mk_box keeps the 2.
    EXPECT_DOUBLE_EQ(qty(), 24.0);
    EXPECT_EQ(to_record(window->cart.lines[0])["mk_box"], 2);

    till()._box_unit_dialog(0);  // back to pieces
    type("5");
    // The dialog now opens on boxes because the line is a box line, so F1 is needed to make the 5
    // mean pieces.
    press("F1");
    dlg().ok->invoke();
    EXPECT_DOUBLE_EQ(qty(), 5.0);
    EXPECT_FALSE(to_record(window->cart.lines[0]).contains("mk_box"));
}

TEST_F(BoxUnitDialog, ARefusedChoiceKeepsTheDialogOpenWithItsText) {
    put_line(juice, 1);
    till()._box_unit_dialog(0);
    type("3");  // 36 pieces, 30 in stock
    press("F2");
    press("Return");
    ASSERT_TRUE(open());
    EXPECT_EQ(dlg().entry->get(), "3");
    EXPECT_DOUBLE_EQ(qty(), 1.0);
    loop::wait(50);
    EXPECT_EQ(ui::grab_current(), dlg().win->path());  // modal again
}

TEST_F(BoxUnitDialog, EscapeLeavesTheLine) {
    put_line(juice, 4);
    till()._box_unit_dialog(0);
    type("1");
    press("F2");
    press("Escape");
    EXPECT_FALSE(open());
    EXPECT_DOUBLE_EQ(qty(), 4.0);
    // The focus is looked at after a pause, so its return to the search box has time to happen.
    loop::wait(150);
    EXPECT_EQ(tk({"focus"}), page()->search_entry->entry_path());
}

TEST_F(BoxUnitDialog, CtrlUOpensTheLastLineOrSaysThereIsNoBox) {
    // No value means the key was not used here; Break stops Tk from passing it on to further
    // bindings.
    EXPECT_EQ(till()._mk_unit_last(), std::nullopt);  // an empty cart: nothing
    put_line(juice, 2);
    put_line(milk, 1);
    EXPECT_EQ(till()._mk_unit_last(), ui::Flow::Break);  // the last line has no box
    EXPECT_FALSE(open());
    EXPECT_EQ(text_of(page()->scan_msg), "Bu malın qutusu yoxdur (mal kartında «Qutuda ədəd» yazılmayıb)");

    // The product added last wins over the order of the list: juice is the first line, yet the
    // dialog opens on it.
    till()._cart_last_pid = juice;  // the line added last
    EXPECT_EQ(till()._mk_unit_last(), ui::Flow::Break);
    ASSERT_TRUE(open());
    EXPECT_EQ(dlg().pid, juice);
    // Closed here, or the check at the end would find this dialog still open.
    till()._line_dialog_close();

    window->_navigate("dashboard");
    loop::settle();
    EXPECT_EQ(till()._mk_unit_last(), std::nullopt);  // another screen: nothing
    EXPECT_FALSE(open());
}

}  // namespace
}  // namespace varokan::app::pos_test
