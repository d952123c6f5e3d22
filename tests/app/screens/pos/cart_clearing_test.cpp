// Clearing the cart and removing one line: the focus goes back to the search whatever the
// answer, a refusal leaves the sale and the panel as they were, and the descriptions the
// cart-delete code prompt shows.
#include "tests/app/screens/pos/cart_fixture.h"

namespace varokan::app::pos_test {
namespace {

// Checks what the till does when a cart is cleared or a line removed, for an administrator and for
// a cashier who needs a code. The dialogs are scripted: a test sets the answers and codes
// beforehand, calls _clear_cart or _remove_from_cart, then counts the questions and prompts that
// were shown. The question comes first and the code prompt after it, so a No ends the matter
// before any code is asked for.
class CartClearing : public CartTest {
  protected:
    void SetUp() override {
        CartTest::SetUp();
        page()->product_area->focus();  // the focus elsewhere, so its return shows
    }
    // The path of the entry inside the search widget, since focus is compared by Tk path.
    std::string search_field() { return page()->search_entry->entry_path(); }
};

TEST_F(CartClearing, TheFocusGoesBackToTheSearchWhateverTheAnswer) {
    struct Case {
        const char* what;
        int lines;
        std::deque<bool> answers;
        bool cashier;
        std::optional<std::string> code;
        size_t left;
        size_t questions, prompts;
    };
    const Case cases[] = {
        {"an empty cart asks nothing", 0, {}, false, std::nullopt, 0, 0, 0},
        {"No keeps the cart", 2, {false}, false, std::nullopt, 2, 1, 0},
        {"an admin clears without a code", 2, {true}, false, std::nullopt, 0, 1, 0},
        {"a cancelled code prompt keeps the cart", 2, {true}, true, std::nullopt, 2, 1, 1},
        {"a wrong code keeps the cart", 2, {true}, true, "1111", 2, 1, 1},
        {"the right code clears", 2, {true}, true, "4321", 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left a cashier signed in, so each case starts again as an
        // administrator with an empty, redrawn cart.
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}, {"role_name", "Admin"}});
        window->cart.lines.clear();
        till()._refresh_cart();
        if (c.lines > 0) {
            ASSERT_TRUE(till()._add_to_cart(plov));
        }
        if (c.lines > 1) {
            ASSERT_TRUE(till()._add_to_cart(milk));
        }
        if (c.cashier) cashier_with_code();
        dialogs->questions.clear();
        dialogs->prompts.clear();
        dialogs->answers = c.answers;
        dialogs->values = {c.code};
        // The case before has moved the focus to the search, so it is taken away again; otherwise
        // the last check would pass without _clear_cart doing anything.
        page()->product_area->focus();
        till()._clear_cart();
        EXPECT_EQ(window->cart.size(), c.left);
        EXPECT_EQ(dialogs->questions.size(), c.questions);
        EXPECT_EQ(dialogs->prompts.size(), c.prompts);
        EXPECT_EQ(focus_asked(), search_field());
    }
}

TEST_F(CartClearing, ClearingDropsTheWholeSaleAndTheTabForgetsIt) {
    build("col");
    const std::string goods[] = {plov, milk, tea, good("Su", 0.6, 9), good("Duz", 0.4, 9)};
    // Five products with 2 of each: the prompt and the audit row below say 5, so they count lines
    // and not pieces.
    for (const std::string& g : goods) ASSERT_TRUE(till()._add_to_cart(g, 2));
    varokan::testing::insert_customer(db(), "c1", "Aysel Məmmədova", Record::object());
    till().cart_customer = store().get_customer("c1");
    window->cart.discount = discount_rule_of(Record{{"type", "percent"}, {"value", 5}, {"coupon", "AD123456"}});
    till().cart_bonus = 1.0;
    // The new tab puts this sale on hold, and switching back to tab 0 brings it into the cart
    // again, so it is a sale restored from its tab that gets cleared.
    till()._pos_new_tab();
    till().held_sales()._pos_switch_tab(0);
    cashier_with_code();
    dialogs->answer = true;
    dialogs->values = {"4321"};
    till()._clear_cart();
    EXPECT_EQ(dialogs->prompts.at(0),
              "Səbətdən silmə|Səbət təmizlənir (5 mal)\n\nAdmin kodunu yazın və ya Admin kartını oxudun:|");
    ASSERT_EQ(audit_rows("Səbətdən silmə (kodla)").size(), 1u);
    EXPECT_EQ(audit_rows("Səbətdən silmə (kodla)")[0]["details"], "Səbət təmizlənir (5 mal) • kassir1");
    EXPECT_TRUE(!window->cart.discount);
    EXPECT_TRUE(till().cart_customer.is_null());
    EXPECT_EQ(till().cart_bonus, 0.0);
    EXPECT_EQ(till().held_sales()._pos_tabs->size(), 2u) << "the tab stays";
    EXPECT_EQ(text_of(all<ui::Button>(page()->pos_tabs_frame)[0]), "Satış 1");
}

TEST_F(CartClearing, ARefusedRemovalLeavesTheLineAndThePanel) {
    ASSERT_TRUE(till()._add_to_cart(plov, 1.5));
    ASSERT_TRUE(till()._add_to_cart(milk));
    cashier_with_code();
    // A marker written past the till: a redraw of the row would replace it with the line's amount.
    ui::Tk::get().call({page()->_cart_rows.at(plov).sum->path(), "configure", "-text", "untouched"});
    // Adding the goods has scheduled work too, so the list is emptied to count just what the
    // removal schedules.
    window->scheduled.clear();
    dialogs->values = {std::nullopt};
    till()._remove_from_cart(plov);
    EXPECT_EQ(dialogs->prompts.at(0),
              "Səbətdən silmə|Sil: Çörək × 1.5\n\nAdmin kodunu yazın və ya Admin kartını oxudun:|");
    EXPECT_EQ(window->cart.size(), 2u);
    EXPECT_EQ(tk_text(page()->_cart_rows.at(plov).sum), "untouched");
    EXPECT_EQ(window->times_scheduled("_cart_scroll_fix"), 0) << "no redraw";
}

TEST_F(CartClearing, RemovingAProductNotInTheCartOnlyRedraws) {
    ASSERT_TRUE(till()._add_to_cart(plov));
    cashier_with_code();
    const SaleCart lines = window->cart;
    window->scheduled.clear();
    till()._remove_from_cart(tea);
    // With no such line there is nothing to permit, so even a cashier is asked for no code.
    EXPECT_TRUE(dialogs->prompts.empty());
    EXPECT_EQ(window->cart, lines);
    EXPECT_EQ(window->times_scheduled("_cart_scroll_fix"), 1);
}

}  // namespace
}  // namespace varokan::app::pos_test
