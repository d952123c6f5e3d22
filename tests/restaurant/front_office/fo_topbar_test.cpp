// The top bar of the floor and the order screen: what its right side shows for each role
// and shift state, the offline note, the staff box, the lock key; and pictures of it.
#include <gtest/gtest.h>

#include "tests/restaurant/front_office/fo_fixture.h"
#include "tests/restaurant/looks.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"

namespace varokan::restaurant {
namespace {

class FoTopbar : public FoTest {
  protected:
    // A bare layer with the bar, titled by the hall's name, for the staff of `pin`.
    ui::Widget* bar_for(const std::string& pin) {
        // Each call enters and signs in again, so one test can compare bars for several people or
        // states. A bar fetched earlier should not be used after the next call.
        enter();
        login(pin);
        // Clearing removes what entering has shown, so the bar built next is the layer's first
        // child, which is what this method returns.
        fo()._fo_clear();
        fo()._fo_view = "floor";
        // The screen gives the layer its columns, as the floor does.
        fo().layer()->columnconfigure(0, Record{{"weight", 1}});
        // The bar hands its left and middle areas to this callback for the screen to fill. `built`
        // records that the callback ran.
        fo()._fo_topbar([this](ui::Widget* left, ui::Widget* mid) {
            left->make<ui::Label>(Record{{"text", "Çinar"}, {"font", S(22)}})
                ->pack(Record{{"side", "left"}});
            mid->make<ui::Label>(Record{{"text", "Zal"}})->pack(Record{{"side", "left"}});
            built = true;
        });
        app::loop::settle();
        EXPECT_TRUE(built);
        return fo().layer()->children().front().get();
    }
    // The bar's right area: its last area in grid column 2.
    ui::Widget* right(ui::Widget* bar) {
        // Areas are told apart by their grid position, read from Tk. The space in "-column 2"
        // keeps "-columnspan" from matching.
        for (const auto& child : bar->children())
            if (tk({"grid", "info", child->path()}).find("-column 2") != std::string::npos)
                return child.get();
        return nullptr;
    }
    std::string colour_of(ui::Widget* bar, const std::string& text) {
        // A button is looked for before a label with the same text. If neither exists the result
        // is empty, which equals none of the expected colours.
        ui::Widget* w = find(*bar, "Button", text);
        if (!w) w = find(*bar, "Label", text);
        return w ? text_of(w->cget("text_color")) : "";
    }
    // Opens the shift at 09:05 today.
    void shift_at_0905() {
        open_shift(CASHIER_PIN, 20);
        // open_shift takes no time, so the row is changed afterwards; the bar can then be compared
        // with the fixed text "Növbə açıq · 09:05".
        sql("UPDATE shifts SET opened_at = '2025-03-01T09:05:00' WHERE status = 'open'");
    }
    bool built = false;
};

TEST_F(FoTopbar, TheRightSideFollowsTheRoleAndTheShift) {
    const struct {
        const char* name;
        const char* pin;
        bool shift_open;
        Texts buttons;
        std::string shift_colour;
    } cases[] = {
        {"waiter, shift open", WAITER_PIN, true, {"Kilidlə"}, ""},
        {"waiter, no shift", WAITER_PIN, false, {"Növbə bağlıdır — aç", "Kilidlə"}, OCHRE},
        {"cashier, no shift", CASHIER_PIN, false, {"Növbə bağlıdır", "Hesablar", "Kilidlə"}, OCHRE},
        {"manager, shift open",
         MANAGER_PIN,
         true,
         {"Növbə açıq · 09:05", "Hesablar", "Ziddiyyətlər", "Kilidlə"},
         SAGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database. The first opens a shift, the second deletes it, the third
        // finds none and the fourth opens one again, so each case sets the state it needs whatever
        // came before.
        if (c.shift_open && rs().rs_fo_shift().is_null()) shift_at_0905();
        if (!c.shift_open) sql("DELETE FROM shifts");
        ui::Widget* bar = bar_for(c.pin);
        ui::Widget* side = right(bar);
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(button_texts(*side), c.buttons);
        // An empty colour marks the case without a shift button: a waiter sees nothing about the
        // shift while it is open. In the other cases the shift button comes first.
        if (!c.shift_colour.empty()) {
            EXPECT_EQ(colour_of(side, c.buttons.front()), c.shift_colour);
        }
        EXPECT_EQ(text_of(bar->cget("height")), "66");
    }
}

TEST_F(FoTopbar, TheStaffBoxShowsNameAndRoleTitle) {
    const std::string odd = add_staff("Samir Bağırov", "barmen", "5555");
    ui::Widget* side = right(bar_for(MANAGER_PIN));
    EXPECT_TRUE(app::contains(label_texts(*side), "Kamran Quliyev"));
    EXPECT_TRUE(app::contains(label_texts(*side), "Menecer"));
    side = right(bar_for("5555"));
    const Texts labels = label_texts(*side);
    ASSERT_GE(labels.size(), 2u);
    // The name and the title are the last two labels, so they are checked by position; an empty
    // text found just anywhere would not show that it is the title.
    EXPECT_EQ(labels[labels.size() - 2], "Samir Bağırov");
    EXPECT_EQ(labels.back(), "") << "a role the front office does not know has no title";
    (void)odd;
}

TEST_F(FoTopbar, TheOfflineNoteShowsWhatWaits) {
    window->offline = true;
    ui::Widget* side = right(bar_for(WAITER_PIN));
    EXPECT_EQ(label_texts(*side).front(), "📴 Oflayn");
    EXPECT_EQ(colour_of(side, "📴 Oflayn"), OCHRE);
    // The note shows the first of the two numbers, 3; the second does not appear in the text.
    window->pending = {3, 1};
    side = right(bar_for(WAITER_PIN));
    EXPECT_EQ(label_texts(*side).front(), "📴 Oflayn · 3 gözləyir");
    // The numbers stay at {3, 1}, so it is the offline flag alone that removes the note, and the
    // staff name becomes the first label.
    window->offline = false;
    side = right(bar_for(WAITER_PIN));
    EXPECT_EQ(label_texts(*side).front(), "Nigar Əliyeva");
}

TEST_F(FoTopbar, TheLockKeyReturnsToThePinScreen) {
    ui::Widget* bar = bar_for(WAITER_PIN);
    press(*bar, "Kilidlə");
    EXPECT_EQ(fo()._fo_view, "pin");
}

TEST_F(FoTopbar, AWaiterOpensTheShiftWithACashiersPinAndTheCountedCash) {
    ui::Widget* bar = bar_for(WAITER_PIN);
    // Armed before the key is pressed, since both questions open during that press: first the
    // cashier's PIN, then the counted cash, which ends up as an opening cash of 50.0.
    answer_questions({CASHIER_PIN, "50"});
    press(*bar, "Növbə bağlıdır — aç");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(app::contains(asked[0].labels,
                              "Bu əməliyyat üçün kassirin və ya menecerin PIN kodu lazımdır"));
    EXPECT_EQ(asked[0].title, "Kassa növbəsi");
    const Record shift = rs().rs_fo_shift();
    ASSERT_TRUE(shift.is_object());
    EXPECT_DOUBLE_EQ(shift["opening_cash"].get<double>(), 50.0);
    EXPECT_EQ(text_of(fo()._fo_staff["id"]), waiter) << "the waiter stays at the terminal";
    EXPECT_EQ(fo()._fo_view, "floor") << "the floor again after the shift opened";
}

// ----- Pictures -----

class FoTopbarPictures : public FoTopbar, public ::testing::WithParamInterface<Shot> {};

TEST_P(FoTopbarPictures, BarOnABareLayer) {
    // Mode and scaling are set before the bar is built, so that its widgets are made with them.
    ui::set_appearance_mode(GetParam().mode);
    window->set_scaling(GetParam().scaling);
    // The geometry is in logical units: the same size at each scaling, within the screen.
    window->geometry("1180x400+0+0");
    // The offline note, an open shift and a manager together give the fullest right side of these
    // tests: the note, four buttons and the staff box.
    window->offline = true;
    window->pending = {2, 0};
    shift_at_0905();
    ui::Widget* bar = bar_for(MANAGER_PIN);
    // Gives the window time to be drawn before the picture is taken.
    app::loop::wait(150);
    app::loop::screenshot("fo_topbar" + GetParam().tail());
    ui::Widget* side = right(bar);
    ASSERT_NE(side, nullptr);
    // The right area must end no further right than the window does, or its last keys would be cut
    // off.
    EXPECT_LE(side->root_x() + side->width(), window->root_x() + window->width());
}

// Every shot becomes a test of its own, and its tail in the picture's name tells the pictures
// apart.
INSTANTIATE_TEST_SUITE_P(Looks, FoTopbarPictures, ::testing::ValuesIn(shots()), shot_name);

}  // namespace
}  // namespace varokan::restaurant
