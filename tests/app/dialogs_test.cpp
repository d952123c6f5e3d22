// Dialog centring and fitting at the display scalings of the shops' screens, and the
// choice dialog of big buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/dialog_window.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using kit_testing::DialogKitTest;

// The test screen of the virtual display, in screen pixels.
constexpr int SCREEN_W = 1600;
// The expected places are worked out from this size and not asked of Tk, so the tests hold only on
// a display of exactly 1600 by 1000.
constexpr int SCREEN_H = 1000;

// Opens plain top-level windows for the kit to place at a chosen scaling. The kit is given logical
// units, while Tk reports screen pixels, so the checks convert by the factor before they compare.
class DialogPlace : public DialogKitTest {
  protected:
    // A dialog holding a card that asks for `card_h` logical pixels.
    ui::Toplevel* dialog(double factor, int card_h = 100) {
        // Set before the dialog is made, so that the card and its padding are laid out at this
        // scaling: a card of 100 units asks for 150 pixels at 1.5.
        window->set_scaling(factor);
        auto* win = window->make<ui::Toplevel>();
        card = win->make<ui::Frame>(
            Record{{"fg_color", look._card()}, {"width", 300}, {"height", card_h}});
        // The padding adds 28 units of height that the card's own request does not include. Tk
        // computes requested sizes in idle work, so the settling that follows has to come before a
        // test reads req_height().
        card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
        settle();
        return win;
    }
    // Belongs to the dialog made last. Each call of dialog() replaces it, so a test measures one
    // dialog before it opens the next.
    ui::Frame* card = nullptr;
};

// One dialog serves all the cases, so each placement must also replace the size and place left by
// the one before.
TEST_F(DialogPlace, AtFactorOneTheDialogStandsInTheMiddleTwentyAboveIt) {
    struct Case {
        int width, height;
        std::string geometry;
    };
    // The left edge is half the spare width, the top edge half the spare height less 20. For
    // 380x200 that is (1600 - 380) / 2 = 610 and (1000 - 200) / 2 - 20 = 380. At the greatest
    // height, 910, the top is still 45 - 20 = 25.
    const std::vector<Case> cases = {
        {380, 200, "380x200+610+380"},  {580, 900, "580x900+510+30"},
        {580, 1200, "580x910+510+25"},   // taller than the screen allows: its height less 90
        {2000, 700, "1560x700+20+130"},  // wider: the screen less 40
        {2000, 2000, "1560x910+20+25"},
    };
    ui::Toplevel* win = dialog(1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        kit->_center_dialog(win, c.width, c.height);
        settle();
        EXPECT_EQ(wm_geometry(win->path()), c.geometry);
    }
}

// At 1.5 the screen measures 1066 by 666 units, so a dialog 2000 units high is cut to 576, which
// is 864 pixels. Of the 136 pixels left, about 38 lie above it and 98 below.
TEST_F(DialogPlace, AtEveryScalingTheDialogIsCentredAndStaysOnTheScreen) {
    for (double f : {1.0, 1.25, 1.5}) {
        for (auto [width, height] :
             {std::pair{380, 200}, std::pair{580, 2000}, std::pair{3000, 300}}) {
            SCOPED_TRACE(std::to_string(f) + " " + std::to_string(width) + "x" +
                         std::to_string(height));
            ui::Toplevel* win = dialog(f);
            kit->_center_dialog(win, width, height);
            const Rect r = screen_rect(win->path());
            const int sw = static_cast<int>(SCREEN_W / f), sh = static_cast<int>(SCREEN_H / f);
            // The size is logical: the window takes it times the factor.
            EXPECT_EQ(r.w, std::lround(std::min(width, sw - 40) * f));
            // The limit applies in logical units and is scaled afterwards. At 1.25 it is 800 - 90
            // = 710 units, or 887.5 pixels, which lround takes up to 888.
            EXPECT_EQ(r.h, std::lround(std::min(height, sh - 90) * f));
            // As much room on the left as on the right; 20 logical more below than above.
            EXPECT_LE(std::abs(r.x - (SCREEN_W - r.x - r.w)), 1);
            // Moving the window up by 20 units shrinks the gap above and widens the one below, so
            // the gaps differ by twice that: 50 pixels at 1.25. The tolerance of 2 absorbs the
            // rounding of place and size.
            EXPECT_LE(std::abs((SCREEN_H - r.y - r.h) - r.y - 2 * std::lround(20 * f)), 2);
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.w, SCREEN_W);
            EXPECT_LE(r.y + r.h, SCREEN_H);
            win->destroy();
        }
    }
}

TEST_F(DialogPlace, FittingGivesTheCardsHeightPlusThirtyFourAtEveryScaling) {
    struct Case {
        double factor;
        int card_h;  // logical
    };
    // The height 137 makes the conversions lossy: 205.5 pixels are cut to 205, which is 136 whole
    // units again, and with 34 added the window gets 170 units, 255 pixels.
    for (const Case& c : {Case{1.0, 300}, Case{1.25, 300}, Case{1.5, 400}, Case{1.5, 137}}) {
        SCOPED_TRACE(c.factor);
        ui::Toplevel* win = dialog(c.factor, c.card_h);
        const int req = card->req_height();  // screen pixels
        EXPECT_EQ(req, static_cast<int>(c.card_h * c.factor));
        kit->_fit_dialog(win, card, 580);
        const Rect r = screen_rect(win->path());
        // The 34 covers the card's padding of 14 above and 14 below and leaves 6 units to spare,
        // which keeps the card whole when the division drops a fraction.
        const int logical_h = static_cast<int>(req / c.factor) + 34;
        EXPECT_EQ(r.w, std::lround(580 * c.factor));
        EXPECT_EQ(r.h, std::lround(logical_h * c.factor));
        // Nothing of the card is cut off: it has its 14 above and below.
        EXPECT_GE(r.h, req + static_cast<int>(2 * 14 * c.factor));
        EXPECT_LE(std::abs(r.x - (SCREEN_W - r.x - r.w)), 1);
        win->destroy();
    }
    // At 150 % a card asking for 600 pixels gives 434 units, 651 pixels.
    ui::Toplevel* win = dialog(1.5, 400);
    kit->_fit_dialog(win, card, 580);
    EXPECT_EQ(screen_rect(win->path()).h, 651);
}

// The card would need 1400 + 34 = 1434 units, so the fitted height has to pass through the same
// limit as a centred one and ends at 910.
TEST_F(DialogPlace, ACardTallerThanTheScreenGetsTheScreenLessNinety) {
    ui::Toplevel* win = dialog(1.0, 1400);
    kit->_fit_dialog(win, card, 580);
    settle();
    EXPECT_EQ(wm_geometry(win->path()), "580x910+510+25");
}

// Tk's own destroy command removes the windows while the C++ widgets stay, first the card and then
// the dialog. With the card gone the dialog keeps its geometry; with both gone neither call may
// throw.
TEST_F(DialogPlace, AWindowThatIsGoneIsLeftAloneWithoutAnError) {
    ui::Toplevel* win = dialog(1.0);
    kit->_center_dialog(win, 400, 300);
    const std::string before = wm_geometry(win->path());
    // Its Tk window is destroyed behind the widget's back.
    tk({"destroy", card->path()});
    kit->_fit_dialog(win, card, 500);  // the card cannot be measured
    EXPECT_EQ(wm_geometry(win->path()), before);
    tk({"destroy", win->path()});
    EXPECT_NO_THROW(kit->_center_dialog(win, 400, 300));
    EXPECT_NO_THROW(kit->_fit_dialog(win, card, 500));
}

// ---- the choice dialog ----

const std::vector<DialogKit::ChoiceOption> PAY = {
    {"Nağd", "💵  Nağd", "Kassadan nağd pul ilə ödənildi", COLOR_EMERALD, COLOR_EMERALD_HOVER},
    {"Kart", "💳  Kart", "Bank kartı ilə POS terminaldan ödənildi", "#6366f1", "#4f46e5"},
    {"Köçürmə", "🏦  Köçürmə", "Bank hesabına köçürmə ilə ödənildi; qəbz sonra əlavə olunacaq",
     "#0ea5e9", "#0284c7"},
};

// The dialog call blocks until it has an answer, so everything a test does to the dialog runs from
// a timer inside that wait.
class ChoiceDialog : public DialogKitTest {
  protected:
    // Opens the dialog with `options` and runs `steps` while it waits; its answer.
    std::optional<Record> ask(const std::vector<DialogKit::ChoiceOption>& options,
                              std::function<void()> steps, int width = 580) {
        // Must be scheduled before the dialog opens, because _choice_dialog returns only once the
        // dialog has ended. The null check tells whether it is still up.
        while_open(
            steps, [this] { return kit->_choice_dlg.win != nullptr; },
            [this] { kit->_choice_dlg.win->destroy(); });
        return kit->_choice_dialog("Ödəniş", "Borc necə ödənildi?", options, width);
    }
    // The kit's live record of the open dialog. Its win is null again once the dialog has ended,
    // so the widgets are reached only from within the steps.
    DialogKit::ChoiceDialog& d() { return kit->_choice_dlg; }
};

// An ASSERT that fails inside the steps leaves only the lambda. The dialog is then still up, and
// while_open closes it after its three seconds.
TEST_F(ChoiceDialog, EachButtonGivesItsOwnOptionsValue) {
    for (size_t i = 0; i < PAY.size(); ++i) {
        SCOPED_TRACE(i);
        const auto answer = ask(PAY, [this, i] {
            ASSERT_EQ(d().options.size(), PAY.size());
            d().options[i]->invoke();
        });
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, PAY[i].val);
        EXPECT_EQ(d().win, nullptr);
    }
}

// The answer is an optional, so has_value() alone separates a choice from a cancel. Testing the
// value itself would take 0, an empty text, false or null for no answer.
TEST_F(ChoiceDialog, ValuesThatLookLikeNothingAreStillAnswers) {
    for (const Record& val : {Record(0), Record(""), Record(false), Record(nullptr)}) {
        SCOPED_TRACE(val.dump());
        const std::vector<DialogKit::ChoiceOption> options = {
            {val, "1  Birinci", "", "#6366f1", "#4f46e5"},
            {"x", "2  İkinci", "", "#6366f1", "#4f46e5"}};
        const auto answer = ask(options, [this] { d().options[0]->invoke(); });
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, val);
    }
}

TEST_F(ChoiceDialog, CancelEscapeAndTheCloseBoxGiveNoAnswer) {
    const std::vector<std::pair<std::string, std::function<void(DialogKit::ChoiceDialog&)>>> ways =
        {
            {"İmtina", [](DialogKit::ChoiceDialog& dlg) { dlg.cancel->invoke(); }},
            {"Escape on a button",
             [](DialogKit::ChoiceDialog& dlg) { key(dlg.options[1]->path(), "Escape"); }},
            {"close box", [](DialogKit::ChoiceDialog& dlg) { close_box(dlg.win->path()); }},
        };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        // The init-capture gives the lambda its own copy of the function, since a structured
        // binding could not be captured by name before C++20.
        const auto answer = ask(PAY, [this, way = way] { way(d()); });
        EXPECT_FALSE(answer.has_value());
        EXPECT_EQ(d().win, nullptr);
    }
}

TEST_F(ChoiceDialog, TheDialogIsModalAndLaidOutAsACardOfRows) {
    ask(PAY, [this] {
        EXPECT_EQ(ui::grab_current(), d().win->path());
        EXPECT_EQ(tk({"wm", "title", d().win->path()}), "Ödəniş");
        EXPECT_EQ(tk({"wm", "transient", d().win->path()}), ".");
        // Asserted, not merely expected, because the next line takes the first child. With three
        // options the count is 1 + 3 + 1 = 5.
        ASSERT_EQ(d().card->children().size(), 1 + PAY.size() + 1);  // heading, rows, cancel
        auto* heading = dynamic_cast<ui::Label*>(d().card->children().front().get());
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->cget("text"), "Borc necə ödənildi?");
        EXPECT_EQ(heading->cget("font"), (Record{{"size", 17}, {"weight", "bold"}}));
        ui::Button* b = d().options[1];
        EXPECT_EQ(b->cget("text"), "💳  Kart");
        EXPECT_EQ(b->cget("fg_color"), "#6366f1");
        EXPECT_EQ(b->cget("hover_color"), "#4f46e5");
        EXPECT_EQ(b->cget("anchor"), "w");
        EXPECT_EQ(b->cget("height"), 42);
        EXPECT_EQ(b->parent()->cget("fg_color"), look._bg());
        // Button and description share a row frame, with the description as its last child, so it
        // is reached through the button's parent.
        auto* desc = dynamic_cast<ui::Label*>(b->parent()->children().back().get());
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(desc->cget("text"), PAY[1].desc);
        EXPECT_EQ(desc->cget("wraplength"), 500);  // the width less 80
        EXPECT_EQ(desc->cget("text_color"), look._muted());
        EXPECT_EQ(d().cancel->cget("text"), "İmtina");
        // The window is as tall as its card plus 34 and stands in the middle of the screen.
        const Rect r = screen_rect(d().win->path());
        EXPECT_EQ(r.w, 580);
        // No scaling is set in this test, so the card's pixels and the logical 34 are added
        // without conversion.
        EXPECT_EQ(r.h, d().card->req_height() + 34);
        EXPECT_LE(std::abs(r.x - (SCREEN_W - r.x - r.w)), 1);
        shoot(d().win->path(), "choice_dialog");
        // Comes last, since it ends the dialog and the checks above need its widgets.
        d().cancel->invoke();
    });
}

TEST_F(ChoiceDialog, FitsItsContentAtEveryScaling) {
    for (double f : {1.25, 1.5}) {
        SCOPED_TRACE(f);
        window->set_scaling(f);
        ask(PAY, [this, f] {
            const Rect r = screen_rect(d().win->path());
            const int req = d().card->req_height();
            EXPECT_EQ(r.w, std::lround(580 * f));
            // The pixels are turned into whole units before the 34 is added. A card of 500 pixels
            // at 1.25 gives 400 + 34 = 434 units, 542.5 pixels, rounded to 543.
            EXPECT_EQ(r.h, std::lround((static_cast<int>(req / f) + 34) * f));
            // The cancel button, the card's last element, lies wholly inside the window.
            const Rect cancel = screen_rect(d().cancel->path());
            EXPECT_LE(cancel.y + cancel.h, r.y + r.h);
            if (f == 1.5) shoot(d().win->path(), "choice_dialog_150");
            d().options[2]->invoke();
        });
    }
}

TEST_F(ChoiceDialog, WithoutOptionsOnlyTheHeadingAndCancelShow) {
    const auto answer = ask({}, [this] {
        EXPECT_EQ(d().card->children().size(), 2u);
        EXPECT_TRUE(d().options.empty());
        // With no option buttons to take the key, Escape is pressed on the cancel button.
        key(d().cancel->path(), "Escape");
    });
    EXPECT_FALSE(answer.has_value());
}

TEST_F(ChoiceDialog, SoManyOptionsThatTheCardIsTooTallGetTheScreenLessNinety) {
    std::vector<DialogKit::ChoiceOption> many;
    for (int i = 0; i < 14; ++i)
        many.push_back(
            {i, std::to_string(i + 1) + "  Seçim", "Uzun izah sətri", "#6366f1", "#4f46e5"});
    ask(many, [this] {
        // Shows that the content really exceeds the screen, so the 910 below comes from the limit
        // and not from the card's own height.
        EXPECT_GT(d().card->req_height(), SCREEN_H);
        EXPECT_EQ(wm_geometry(d().win->path()), "580x910+510+25");
        d().cancel->invoke();
    });
}

}  // namespace
}  // namespace varokan::app
