// The quantity dialog of a cart line, driven as the cashier does: typing, Enter, Escape,
// fractions for weighed goods, the stock check and the cart-delete permission.
#include "tests/app/screens/pos/line_dialog_fixture.h"

namespace varokan::app::pos_test {
namespace {

// Adds two goods to the usual ones: cheese sold by weight with a fractional stock, and water sold
// by the box. The dialog treats both differently from plain piece goods.
class QtyDialog : public LineDialogTest {
  protected:
    void add_goods() override {
        // The base goods come first, since the tests use milk, tea and plov as well.
        PosTest::add_goods();
        using varokan::testing::add_product_with;
        cheese = add_product_with(db(), Record{{"name", "Pendir"}, {"price", 12.4}, {"unit", "kq"}},
                                  Record{{"stock", 7.5}});
        // The box quantity of 12 is what sends a line of this product to the box dialog.
        box = add_product_with(db(), Record{{"name", "Su 0.5 L"}, {"price", 0.6}, {"box_qty", 12}},
                               Record{{"stock", 100}});
    }
    std::string cheese, box;
};

TEST_F(QtyDialog, OpensFilledWithTheLineAndItsStock) {
    put_line(milk, 2);
    put_line(cheese, 1.25);
    // The argument is the position of the line in the cart, counted from 0.
    till()._qty_dialog(0);
    ASSERT_TRUE(open());
    EXPECT_EQ(dlg().win->title(), "Say");
    EXPECT_EQ(text_of(dlg().name), "Süd 1 L");
    EXPECT_EQ(text_of(dlg().info), "2.35 ₼ / ədəd  •  stokda: 20");
    EXPECT_EQ(dlg().entry->get(), "2");
    EXPECT_EQ(tk({"selection", "get"}), "2");  // the whole text is selected: typing replaces it
    EXPECT_EQ(hint(), "ədəd");

    till()._qty_dialog(1);  // a second dialog takes the place of the first
    EXPECT_EQ(dlg().entry->get(), "1.25");
    EXPECT_EQ(hint(), "kq  •  kəsr: 1.345");
    // A single toplevel is left, so the first dialog was really closed and not just covered.
    EXPECT_EQ(all<ui::Toplevel>(window.get()).size(), 1u);
    loop::wait(150);  // the grab comes 100 ms after opening
    EXPECT_EQ(ui::grab_current(), dlg().win->path());
}

TEST_F(QtyDialog, TypedQuantitiesAreCheckedBeforeTheLineChanges) {
    struct Case {
        std::string pid_name, typed;
        std::optional<double> qty;  // none: refused with `hint`
        std::string hint;
    };
    // A comma works as the decimal point and outer blanks are ignored. Quantities are rounded to
    // three places, 1.3456 to 1.346, and this comes before the whole-number check: 2.0004 becomes
    // 2 and passes for milk, while 2.5 is refused. The stock limits are 20 for milk and 7.5 for
    // cheese.
    const Case cases[] = {
        {"cheese", "1,5", 1.5, ""},
        {"cheese", " 2.5 ", 2.5, ""},
        {"cheese", "1.3456", 1.346, ""},
        {"milk", "2.0004", 2.0, ""},
        {"milk", "5", 5.0, ""},
        {"milk", "2.5", std::nullopt, "Bu mal ədədlə satılır"},
        {"milk", "-1", std::nullopt, "Mənfi ola bilməz"},
        {"cheese", "-0.5", std::nullopt, "Mənfi ola bilməz"},
        {"milk", "", std::nullopt, "Rəqəm yazın"},
        {"milk", "beş", std::nullopt, "Rəqəm yazın"},
        {"milk", "21", std::nullopt, "Stokda cəmi 20 var"},
        {"cheese", "7.6", std::nullopt, "Stokda cəmi 7.5 var"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pid_name + " '" + c.typed + "'");
        window->cart.lines.clear();
        put_line(c.pid_name == "milk" ? milk : cheese, 1);
        till()._qty_dialog(0);
        enter(c.typed);
        if (c.qty) {
            EXPECT_FALSE(open());
            EXPECT_DOUBLE_EQ(qty(), *c.qty);
        } else {
            ASSERT_TRUE(open());
            EXPECT_EQ(hint(), c.hint);
            EXPECT_EQ(hint_color(), COLOR_RED);
            EXPECT_EQ(dlg().entry->get(), c.typed);  // left as typed
            EXPECT_DOUBLE_EQ(qty(), 1.0);
            // A refused entry leaves the dialog open, so it is closed here before the next case.
            till()._line_dialog_close();
        }
    }
}

TEST_F(QtyDialog, KeypadEnterAndTheButtonConfirmToo) {
    put_line(milk, 1);
    till()._qty_dialog(0);
    type("3");
    // The keypad Enter has a key name of its own in Tk, so a binding for Return alone would not
    // catch it.
    press("KP_Enter");
    EXPECT_DOUBLE_EQ(qty(), 3.0);
    till()._qty_dialog(0);
    type("4");
    dlg().ok->invoke();
    EXPECT_FALSE(open());
    EXPECT_DOUBLE_EQ(qty(), 4.0);
}

TEST_F(QtyDialog, EscapeAndTheCloseBoxChangeNothingAndGiveTheFocusBack) {
    for (const char* how : {"Escape", "close box"}) {
        SCOPED_TRACE(how);
        window->cart.lines.clear();
        put_line(milk, 2);
        till()._qty_dialog(0);
        // A new quantity is typed but not confirmed, so keeping 2.0 shows that closing drops it.
        type("9");
        // The count is taken before closing, so the check below proves that exactly one return of
        // the focus was scheduled.
        const int before = window->times_scheduled("_refocus_pos");
        if (std::string(how) == "Escape") {
            press("Escape");
        } else {
            // "wm protocol" without a command returns the script registered for the close box.
            // Running that script does what a click on the box would do.
            ui::Tk::get().eval_script(tk({"wm", "protocol", dlg().win->path(), "WM_DELETE_WINDOW"}));
            loop::settle();
        }
        EXPECT_FALSE(open());
        EXPECT_DOUBLE_EQ(qty(), 2.0);
        EXPECT_EQ(window->times_scheduled("_refocus_pos"), before + 1);
        // The focus comes back through a scheduled call, so the loop has to run before it is
        // checked.
        loop::wait(150);
        EXPECT_EQ(tk({"focus"}), page()->search_entry->entry_path());
    }
}

TEST_F(QtyDialog, TheStockCheckTakesTheWholeQuantityAndTheCatalogueRecord) {
    // The shop has 3 left, the line holds 5 (the stock fell since): lowering to 4 is refused
    // before any permission is asked, lowering to 3 goes.
    put_line(tea, 5);
    // The stock changes after the line was put in the cart, and the reload brings it into the
    // catalogue. The limit of 3 in the hint therefore comes from the catalogue and not from the
    // time of the sale.
    db().conn().run("UPDATE products SET stock = 3 WHERE id = ?", {tea});
    db().reload_products();
    sign_in_cashier();
    store().set_meta("cartdel_qty", "0");  // lowering needs no code
    till()._qty_dialog(0);
    // The whole new quantity is compared with the stock: 4 is more than 3 and is refused although
    // it lowers the line from 5.
    enter("4");
    EXPECT_EQ(hint(), "Stokda cəmi 3 var");
    EXPECT_TRUE(dialogs->prompts.empty());
    enter("3");
    EXPECT_FALSE(open());
    EXPECT_DOUBLE_EQ(qty(), 3.0);

    // With negative stock allowed the limit is gone, and 40 passes with 3 on the shelf.
    store().set_meta("allow_negative_stock", "1");
    till()._qty_dialog(0);
    enter("40");
    EXPECT_DOUBLE_EQ(qty(), 40.0);
}

TEST_F(QtyDialog, LoweringAsksThePermissionAndZeroAsksItAsADeletion) {
    sign_in_cashier();
    put_line(milk, 5);
    // The second line is there to show at the end that a deletion takes only the line the dialog
    // was opened for.
    put_line(plov, 1);

    till()._qty_dialog(0);
    enter("8");  // raising asks nothing
    EXPECT_TRUE(dialogs->prompts.empty());
    EXPECT_DOUBLE_EQ(qty(), 8.0);

    till()._qty_dialog(0);
    // The next answers for the prompts are queued before the quantity is entered, because the
    // prompt comes up while Enter is being handled.
    dialogs->values = {std::nullopt};  // the code prompt cancelled
    enter("3");
    ASSERT_EQ(dialogs->prompts.size(), 1u);
    // Only the start of the prompt is compared: the title, the product, and the old and new
    // quantity.
    EXPECT_EQ(dialogs->prompts[0].rfind("Səbətdən silmə|Azalt: Süd 1 L  8 → 3\n", 0), 0u) << dialogs->prompts[0];
    EXPECT_FALSE(open());  // refused: the dialog closes, the line keeps its quantity
    EXPECT_DOUBLE_EQ(qty(), 8.0);

    till()._qty_dialog(0);
    dialogs->values = {std::string("4321")};
    enter("3");
    EXPECT_DOUBLE_EQ(qty(), 3.0);

    // With lowering free of the code, 0 still asks it: it is a deletion.
    store().set_meta("cartdel_qty", "0");
    // Earlier prompts are cleared so that the counts below cover only what follows.
    dialogs->prompts.clear();
    till()._qty_dialog(0);
    enter("2");
    EXPECT_TRUE(dialogs->prompts.empty());
    EXPECT_DOUBLE_EQ(qty(), 2.0);
    till()._qty_dialog(0);
    dialogs->values = {std::string("4321")};
    // Zero counts as deleting the line, so the code is asked although the setting has just let 8
    // be lowered to 2 freely in one step less, from 3 to 2.
    enter("0");
    ASSERT_EQ(dialogs->prompts.size(), 1u);
    EXPECT_EQ(dialogs->prompts[0].rfind("Səbətdən silmə|Azalt: Süd 1 L  2 → 0\n", 0), 0u);
    ASSERT_EQ(window->cart.size(), 1u);  // the line left the cart, the other stays
    EXPECT_EQ(varokan::text_of(window->cart.lines[0].product.record["id"]), plov);
}

TEST_F(QtyDialog, TheSameQuantityAsksNothingAndIsKept) {
    sign_in_cashier();
    put_line(milk, 2);
    till()._qty_dialog(0);
    // Enter on the prefilled text. Even a cashier who needs the code to lower a line is not asked
    // when the quantity stays the same.
    press("Return");
    EXPECT_FALSE(open());
    EXPECT_TRUE(dialogs->prompts.empty());
    EXPECT_DOUBLE_EQ(qty(), 2.0);
}

TEST_F(QtyDialog, ALineSoldByTheBoxOpensTheBoxDialog) {
    // The same call as for other goods. The product's box quantity decides which dialog opens.
    put_line(box, 3);
    till()._qty_dialog(0);
    ASSERT_TRUE(open());
    EXPECT_EQ(dlg().kind, "box");
    EXPECT_NE(dlg().unit, nullptr);
}

TEST_F(QtyDialog, NothingOpensForALineThatIsNotThere) {
    put_line(milk, 1);
    // With one line in the cart, only index 0 exists: -1 lies before it, 1 is just past the end
    // and 5 is far beyond.
    for (int idx : {-1, 1, 5}) {
        till()._qty_dialog(idx);
        EXPECT_FALSE(open()) << idx;
    }
}

TEST_F(QtyDialog, ALineGoneWhileTheDialogWasOpenIsNotWrittenBack) {
    put_line(milk, 2);
    till()._qty_dialog(0);
    // Another product now stands at the same position 0. The dialog must not write to a line
    // merely because the index fits, so plov keeps its 1.
    window->cart.lines.clear();
    put_line(plov, 1);
    enter("5");
    EXPECT_FALSE(open());
    ASSERT_EQ(window->cart.size(), 1u);
    EXPECT_DOUBLE_EQ(qty(), 1.0);
}

}  // namespace
}  // namespace varokan::app::pos_test
