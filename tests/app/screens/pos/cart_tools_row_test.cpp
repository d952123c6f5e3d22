// The cart tools row of the classic cart: the seller card or its filler, the reservations
// button with the count of active reservations, the clear button.
#include <algorithm>

#include "tests/app/screens/pos/line_dialog_fixture.h"

namespace varokan::app::pos_test {
namespace {

class CartToolsRow : public LineDialogTest {
  protected:
    void build() {
        store().set_meta("pos_cart_tools", "1");
        window->_invalidate_views();
        set_layout("");
        open_pos();
        ASSERT_NE(page(), nullptr);
        loop::wait(120);  // the seller sync runs 50 ms after the build
    }
    // The row: the frame that holds the clear button.
    ui::Widget* row() {
        ui::Button* clear = button(page()->_pos_cart_frame, "🗑  Təmizlə");
        return clear ? clear->parent() : nullptr;
    }
    // The row's buttons as the cashier sees them, left to right.
    std::vector<std::string> button_texts() {
        std::vector<ui::Button*> buttons = all<ui::Button>(row());
        std::sort(buttons.begin(), buttons.end(),
                  [](ui::Button* a, ui::Button* b) { return a->root_x() < b->root_x(); });
        std::vector<std::string> out;
        for (ui::Button* b : buttons) out.push_back(text_of(b));
        return out;
    }
    // Whether every button of the row shows whole inside the row.
    bool buttons_inside() {
        for (ui::Button* b : all<ui::Button>(row()))
            if (b->root_x() + b->width() > row()->root_x() + row()->width() || b->width() < b->req_width())
                return false;
        return true;
    }
};

TEST_F(CartToolsRow, AShopWithoutSellersGetsAFillerAndTheTwoButtons) {
    build();
    ASSERT_NE(row(), nullptr);
    EXPECT_TRUE(page()->_pos_ct.empty());
    EXPECT_EQ(button_texts(), (std::vector<std::string>{"📌  Bron", "🗑  Təmizlə"}));
    EXPECT_TRUE(all<ui::Label>(row()).empty());
    EXPECT_TRUE(buttons_inside());
}

TEST_F(CartToolsRow, TheReservationsButtonCountsTheActiveOnesWhenBuilt) {
    const std::string until = "2099-12-31";
    for (int i = 0; i < 3; ++i) store().reserve_create(milk, 1, "Aynur " + std::to_string(i), "", 0.0, "Nəğd", until);
    const Record closed = store().reserve_create(tea, 1, "Kamran", "", 0.0, "Nəğd", until);
    store().reserve_close(closed, "sold");
    // Active but past its end: not counted.
    const Record old = store().reserve_create(plov, 1, "Samir", "", 0.0, "Nəğd", until);
    db().conn().run("UPDATE reservations SET until = '2020-01-01' WHERE id = ?", {old});
    build();
    EXPECT_EQ(button_texts().front(), "📌  Bron  (3)");
    store().reserve_create(plov, 1, "Sevda", "", 0.0, "Nəğd", until);
    loop::settle();
    EXPECT_EQ(button_texts().front(), "📌  Bron  (3)");  // read once, at the build
}

TEST_F(CartToolsRow, EveryPartOfTheSellerCardOpensTheMenuUnderIt) {
    store().save_sellers(Record::array({"Leyla Həsənova", "Murad"}));
    build();
    ASSERT_EQ(page()->_pos_ct.size(), 4u);
    EXPECT_EQ(button_texts(), (std::vector<std::string>{"📌  Bron", "🗑  Təmizlə"}));
    EXPECT_TRUE(buttons_inside());  // the card gives way to the buttons in a narrow cart
    ui::Widget* card = page()->_pos_ct["card"];
    std::vector<ui::Widget*> parts{card};
    for (ui::Widget* w : all<ui::Widget>(card)) parts.push_back(w);
    EXPECT_GE(parts.size(), 7u);  // card, avatar, text block, name, caption, arrow, bonus
    for (ui::Widget* w : parts) {
        SCOPED_TRACE(w->path());
        tk({"event", "generate", w->inner(), "<ButtonPress-1>", "-x", 2, "-y", 2});
        loop::wait(20);  // the menu stays: the press that opened it does not close it
        auto& popups = window->kits().popups();
        ui::Toplevel* menu = popups._popup_window();
        ASSERT_NE(menu, nullptr);
        // Under the card, 2 px below its bottom edge.
        EXPECT_EQ(std::stoi(tk({"winfo", "rooty", menu->path()})), card->root_y() + card->height() + 2);
        popups._popup_close(popups._popup);
        loop::settle();
    }
}

TEST_F(CartToolsRow, TheClearButtonAsksOnAFullCart) {
    build();
    ui::Button* clear = button(row(), "🗑  Təmizlə");
    clear->invoke();
    EXPECT_TRUE(dialogs->questions.empty());  // empty cart: nothing to ask
    put_line(milk, 1);
    dialogs->answers = {false};
    clear->invoke();
    EXPECT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(window->cart.size(), 1u);
    clear->invoke();
    EXPECT_TRUE(window->cart.empty());
}

}  // namespace
}  // namespace varokan::app::pos_test
