// The chooser "Hansı kassadan?" of the shift that pays a refund, on a real window: its
// buttons in the order of the open shifts, its height, and what each way of closing gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/screens/history/refund_shift.h"
#include "tests/app/dialog_window.h"
#include "ui/button.h"

namespace varokan::app {
namespace {

// Opens the chooser through ask_refund_shift on a real window and drives it while that call is
// still running. The window tests hand choose() the steps that end the dialog and compare what
// comes back: the id of the clicked shift, or nullopt when the window was dismissed. The widgets
// are reached through the one record that open_refund_shift_chooser() returns; its win is non-null
// while the window is up and has to be null again after every ending.
class RefundShiftChooserTest : public kit_testing::DialogKitTest {
  protected:
    RefundShiftChooser& parts() { return open_refund_shift_chooser(); }
    // The steps go to while_open before ask_refund_shift is called, because the return value of
    // that call is the answer and the steps must act while it runs.
    std::optional<Record> choose(std::function<void()> steps) {
        while_open(
            steps, [this] { return parts().win != nullptr; },
            [this] { parts().win->destroy(); }, 300);
        return ask_refund_shift(*window, look, shifts);
    }
    Records shifts = {
        Record{{"id", "s2"}, {"full_name", "Leyla Kassir"}, {"opened_at", "2025-03-05T09:07:31"}},
        Record{{"id", "s1"}, {"full_name", "Kassir Bir"}, {"opened_at", "2025-03-04T18:30:00"}},
    };
};

TEST_F(RefundShiftChooserTest, OneButtonPerShiftNewestFirstAndTheClickedShiftIsGiven) {
    std::vector<std::string> texts;
    int height = 0;
    const auto chosen = choose([&] {
        for (ui::Button* b : parts().shifts) texts.push_back(text_of(b->cget("text")));
        // Tk reports scaled pixels, so dividing by the window's scaling makes the height
        // comparable with 140 plus 48 for each of the two shifts, 236.
        height = static_cast<int>(std::lround(tk_int({"winfo", "height", parts().win->path()}) /
                                              parts().win->scaling_factor()));
        EXPECT_EQ(tk({"wm", "title", parts().win->path()}), "Hansı kassadan?");
        shoot(parts().win->path(), "refund_shift_chooser");
        parts().shifts[1]->invoke();
    });
    EXPECT_EQ(chosen, Record("s1"));
    EXPECT_EQ(texts, (std::vector<std::string>{"Leyla Kassir  ·  açılıb 05.03 09:07",
                                               "Kassir Bir  ·  açılıb 04.03 18:30"}));
    EXPECT_EQ(height, 140 + 2 * 48);
    EXPECT_EQ(parts().win, nullptr);
}

TEST_F(RefundShiftChooserTest, CancelEscapeAndTheCloseBoxGiveNothing) {
    const std::vector<std::function<void()>> endings = {
        [this] { parts().cancel->invoke(); },
        [this] { key(parts().win->path(), "Escape"); },
        [this] { close_box(parts().win->path()); },
    };
    for (const auto& end : endings) {
        EXPECT_EQ(choose(end), std::nullopt);
        EXPECT_EQ(parts().win, nullptr);
    }
}

TEST(RefundShiftText, TheOpeningIsShownAsDayMonthAndTime) {
    EXPECT_EQ(shift_opened_short("2025-03-05T09:07:31.125000"), "05.03 09:07");
    EXPECT_EQ(shift_opened_short("2025-12-31T23:59:00"), "31.12 23:59");
    // Text that is no timestamp comes back as it stands, and null becomes an empty text.
    EXPECT_EQ(shift_opened_short("dünən"), "dünən");
    EXPECT_EQ(shift_opened_short(nullptr), "");
}

}  // namespace
}  // namespace varokan::app
