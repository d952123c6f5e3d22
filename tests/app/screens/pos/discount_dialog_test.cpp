// The discount dialog: reading the typed value, the preview and the limit line, presets,
// the apply step's refusal, removing, and the keys that close it.
#include "tests/app/screens/pos/discounts_fixture.h"
#include "ui/segmented_button.h"
#include "tests/app/event_loop.h"

namespace varokan::app::pos_test {
namespace {

// A null record stands for "no discount", both as the rule in force and as what the dialog hands
// on.
const Record NONE = nullptr;

Record rule(const char* type, double value) { return {{"type", type}, {"value", value}}; }

TEST(DiscountDialogParse, ReadsTheTypedValue) {
    struct Case {
        std::string text;
        bool percent;
        Record rule;
        std::string error;
    };
    // Blank text and any form of zero, "-0" included, give no rule and no error, so the error and
    // not the null rule tells a refusal from "no discount". A comma serves as the decimal sign, so
    // "1,234.5" has two and is refused. Only plain finite decimals pass: "nan", "inf" and "0x10"
    // are refused though C's number reading takes them, and so is "1e999", which overflows. The
    // limit of 100 holds for percents alone: 150 is fine as an amount.
    const Case cases[] = {
        {"", true, NONE, ""},
        {"   ", false, NONE, ""},
        {"0", true, NONE, ""},
        {"0,0", false, NONE, ""},
        {"-0", true, NONE, ""},
        {"12,5", true, rule("percent", 12.5), ""},
        {" 10 ", true, rule("percent", 10), ""},
        {"100", true, rule("percent", 100), ""},
        {"1e1", true, rule("percent", 10), ""},
        {".5", false, rule("amount", 0.5), ""},
        {"150", false, rule("amount", 150), ""},
        {"+2.5", false, rule("amount", 2.5), ""},
        {"150", true, NONE, "Faiz 100-dən çox ola bilməz"},
        {"100.01", true, NONE, "Faiz 100-dən çox ola bilməz"},
        {"-5", true, NONE, "Mənfi ola bilməz"},
        {"-5", false, NONE, "Mənfi ola bilməz"},
        {"-500", true, NONE, "Mənfi ola bilməz"},
        {"1,234.5", true, NONE, "Rəqəm daxil edin"},
        {"on", false, NONE, "Rəqəm daxil edin"},
        {"nan", true, NONE, "Rəqəm daxil edin"},
        {"inf", false, NONE, "Rəqəm daxil edin"},
        {"1e999", false, NONE, "Rəqəm daxil edin"},
        {"0x10", false, NONE, "Rəqəm daxil edin"},
        {"5%", true, NONE, "Rəqəm daxil edin"},
        {"1.2.3", true, NONE, "Rəqəm daxil edin"},
        {".", true, NONE, "Rəqəm daxil edin"},
        {"1e", true, NONE, "Rəqəm daxil edin"},
    };
    for (const Case& c : cases) {
        const TypedDiscount got = DiscountDialog::parse(c.text, c.percent);
        EXPECT_EQ(got.rule, c.rule) << "'" << c.text << "' " << c.percent;
        EXPECT_EQ(got.error, c.error) << "'" << c.text << "' " << c.percent;
    }
}

TEST(DiscountDialogTexts, LimitAndPreviewLines) {
    // A limit of 100 or more cannot hold back any percentage, so it reads as unlimited. Zero is a
    // real limit and is shown as 0%, and a fraction such as 12.5 keeps its decimal.
    EXPECT_EQ(DiscountDialog::info_text(80, 100),
              "Məbləğ: 80.00 ₼   •   Limitiniz: limitsiz");
    EXPECT_EQ(DiscountDialog::info_text(80, 150),
              "Məbləğ: 80.00 ₼   •   Limitiniz: limitsiz");
    EXPECT_EQ(DiscountDialog::info_text(1234.5, 15),
              "Məbləğ: 1,234.50 ₼   •   Limitiniz: 15%");
    EXPECT_EQ(DiscountDialog::info_text(80, 12.5), "Məbləğ: 80.00 ₼   •   Limitiniz: 12.5%");
    EXPECT_EQ(DiscountDialog::info_text(80, 0), "Məbləğ: 80.00 ₼   •   Limitiniz: 0%");

    struct Case {
        double base;
        Record rule;
        std::string text;
    };
    // The discount is capped at the base: 150 off 80 shows 80.00 and leaves 0.00, never a negative
    // rest. 10% of 1,234.50 is 123.45, which leaves 1,111.05. The sign before the amount is the
    // typographic minus, not a hyphen, and the comparison is exact.
    const Case cases[] = {
        {80, NONE, "Endirim: −0.00 ₼   →   80.00 ₼"},
        {80, rule("percent", 12.5), "Endirim: −10.00 ₼   →   70.00 ₼"},
        {1234.5, rule("percent", 10), "Endirim: −123.45 ₼   →   1,111.05 ₼"},
        {80, rule("amount", 150), "Endirim: −80.00 ₼   →   0.00 ₼"},
        {80, rule("percent", 100), "Endirim: −80.00 ₼   →   0.00 ₼"},
        {0, rule("percent", 50), "Endirim: −0.00 ₼   →   0.00 ₼"},
        {80, rule("amount", 2.5), "Endirim: −2.50 ₼   →   77.50 ₼"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiscountDialog::preview_text(c.base, c.rule), c.text) << c.rule.dump();
}

using DiscountDialogTest = DiscountTest;

TEST_F(DiscountDialogTest, OpensWithoutARuleOnAPercentAndCancels) {
    open_dialog(80);
    EXPECT_EQ(dd()->win->title(), "Endirim");
    EXPECT_EQ(text_of(dd()->heading), "Sınaq");
    EXPECT_EQ(text_of(dd()->info), "Məbləğ: 80.00 ₼   •   Limitiniz: limitsiz");
    EXPECT_EQ(mode(), "Faiz (%)");
    EXPECT_EQ(dd()->entry->get(), "");
    EXPECT_EQ(dd()->entry->placeholder(), "Dəyər");
    EXPECT_EQ(text_of(dd()->left), "Ləğv et");
    EXPECT_EQ(preview(), "Endirim: −0.00 ₼   →   80.00 ₼");
    EXPECT_EQ(error(), "");
    std::vector<std::string> presets;
    for (ui::Button* b : dd()->presets) presets.push_back(text_of(b));
    EXPECT_EQ(presets, (std::vector<std::string>{"5%", "10%", "15%", "20%"}));
    loop::wait(200);  // the grab after 100 ms, the entry's focus after 150 ms
    EXPECT_EQ(ui::grab_current(), dd()->win->path());
    EXPECT_EQ(tk({"focus"}), dd()->entry->entry_path());

    dd()->left->invoke();
    // The event loop gets a turn before dd() is asked whether the dialog is gone.
    loop::settle();
    EXPECT_EQ(dd(), nullptr);
    // Cancelling calls the apply step not at all, which differs from handing it a null rule.
    EXPECT_TRUE(handed.empty());
}

TEST_F(DiscountDialogTest, OpensOnTheRuleInForce) {
    open_dialog(80, rule("amount", 2.5));
    EXPECT_EQ(mode(), "Məbləğ (₼)");
    EXPECT_EQ(dd()->entry->get(), "2.5");
    // The left button has two roles: with a rule in force it removes the rule, without one it only
    // cancels.
    EXPECT_EQ(text_of(dd()->left), "Endirimi sil");
    EXPECT_EQ(dd()->left->cget("text_color"), Record(COLOR_RED));
    EXPECT_EQ(preview(), "Endirim: −2.50 ₼   →   77.50 ₼");

    open_dialog(80, rule("percent", 15));  // a second opening starts again from its own rule
    // The first dialog was never closed by the test, so a single window shows that the second
    // opening took its place.
    EXPECT_EQ(all<ui::Toplevel>(window.get()).size(), 1u);
    EXPECT_EQ(mode(), "Faiz (%)");
    EXPECT_EQ(dd()->entry->get(), "15");
    EXPECT_EQ(preview(), "Endirim: −12.00 ₼   →   68.00 ₼");
}

TEST_F(DiscountDialogTest, PreviewFollowsTypingAndTheKindSwitch) {
    open_dialog(80);
    key_in("12,5");
    EXPECT_EQ(preview(), "Endirim: −10.00 ₼   →   70.00 ₼");
    key_in("150");
    // A value that cannot be taken blanks the preview, so no figures of an earlier value stand
    // beside the error.
    EXPECT_EQ(preview(), "");
    EXPECT_EQ(error(), "Faiz 100-dən çox ola bilməz");
    EXPECT_EQ(error_color(), COLOR_RED);
    // The same 150 read as an amount takes the whole base, and is handed on as it stands.
    dd()->mode->set("Məbləğ (₼)");
    // The switch was set from code, so the preview is asked for by hand.
    dd()->preview();
    EXPECT_EQ(error(), "");
    EXPECT_EQ(preview(), "Endirim: −80.00 ₼   →   0.00 ₼");
    dd()->ok->invoke();
    loop::settle();
    ASSERT_EQ(handed.size(), 1u);
    // The cap shows in the preview only: the rule keeps 150, so whoever applies it has to cap it
    // against the base again.
    EXPECT_EQ(handed[0], rule("amount", 150));
    EXPECT_EQ(dd(), nullptr);
}

TEST_F(DiscountDialogTest, AValueThatCannotBeTakenKeepsTheDialogAndCallsNothing) {
    open_dialog(80);
    for (const std::string text : {"-5", "abc", "101"}) {
        type_value(text);
        // Return is pressed after each value, so the check made on applying is tested and not just
        // the preview.
        press_in_entry("Return");
        // A hard assertion, as the lines below would otherwise reach through a null dialog.
        ASSERT_NE(dd(), nullptr) << text;
        EXPECT_NE(error(), "") << text;
        EXPECT_EQ(dd()->entry->get(), text);
    }
    EXPECT_TRUE(handed.empty());
}

TEST_F(DiscountDialogTest, APresetMeansAPercentAndAppliesNothing) {
    open_dialog(80, rule("amount", 2.5));
    // The third preset, 15%. It has to switch the kind as well as the value, because the dialog
    // stands on an amount; otherwise it would mean 15 ₼.
    dd()->presets[2]->invoke();
    loop::settle();
    EXPECT_EQ(mode(), "Faiz (%)");
    EXPECT_EQ(dd()->entry->get(), "15");
    EXPECT_EQ(preview(), "Endirim: −12.00 ₼   →   68.00 ₼");
    EXPECT_TRUE(handed.empty());
    press_in_entry("Return");
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], rule("percent", 15));
}

TEST_F(DiscountDialogTest, ARefusalStaysInTheDialogUntilTheNextKey) {
    open_dialog(80);
    // What the fixture's apply step gives back: a text that is not empty refuses the rule, and the
    // dialog shows it word for word.
    answer =
        "Sizin endirim limitiniz ara cəmin 10%-dir.\nBu endirim 12.5% edir. Admindən kömək "
        "istəyin.";
    key_in("12.5");
    press_in_entry("Return");
    ASSERT_NE(dd(), nullptr);
    EXPECT_EQ(error(), *answer);
    EXPECT_EQ(dd()->entry->get(), "12.5");
    EXPECT_EQ(preview(), "Endirim: −10.00 ₼   →   70.00 ₼");  // still the refused discount
    // End changes no text, so the message goes at the next key of any sort, not only when the
    // value is edited.
    press_in_entry("End");
    EXPECT_EQ(error(), "");

    answer = "";  // an empty answer is no refusal
    press_in_entry("Return");
    EXPECT_EQ(dd(), nullptr);
    // The refused attempt counts too: the step was called both times.
    EXPECT_EQ(handed.size(), 2u);
}

TEST_F(DiscountDialogTest, EmptyOrZeroHandsNoRule) {
    // Over a rule in force an empty field or a zero is a request to take it off, so the step is
    // called once, with null.
    for (const std::string text : {"", "0"}) {
        handed.clear();
        open_dialog(80, rule("percent", 10));
        type_value(text);
        dd()->ok->invoke();
        loop::settle();
        ASSERT_EQ(handed.size(), 1u) << text;
        EXPECT_TRUE(handed[0].is_null()) << text;
        EXPECT_EQ(dd(), nullptr) << text;
    }
}

TEST_F(DiscountDialogTest, RemoveClosesWhateverTheStepAnswers) {
    open_dialog(80, rule("percent", 10));
    // The answer would keep the dialog open after applying, but removing closes it all the same.
    answer = "refused";
    dd()->left->invoke();
    loop::settle();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_TRUE(handed[0].is_null());
    EXPECT_EQ(dd(), nullptr);
}

TEST_F(DiscountDialogTest, EscapeAndTheCloseBoxCloseWithoutEffectAndTheSearchGetsTheFocus) {
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close box");
        // Drops what earlier steps scheduled, so the single "_refocus_pos" counted below belongs
        // to this closing.
        window->scheduled.clear();
        open_dialog(80, rule("percent", 10));
        // A valid new value is waiting in the field, so a close that applied it by mistake would
        // show in handed.
        type_value("20");
        if (escape) {
            press_in_entry("Escape");
        } else {
            // Asked without a command, wm protocol returns the script bound to the close box;
            // running that script does what a click on the box would.
            ui::Tk::get().eval_script(
                tk({"wm", "protocol", dd()->win->path(), "WM_DELETE_WINDOW"}));
        }
        loop::settle();
        EXPECT_EQ(dd(), nullptr);
        EXPECT_TRUE(handed.empty());
        EXPECT_EQ(window->times_scheduled("_refocus_pos"), 1);
        EXPECT_EQ(focus_settled(), page()->search_entry->entry_path());
    }
}

TEST_F(DiscountDialogTest, EnterAppliesOnlyFromTheEntry) {
    open_dialog(80);
    type_value("10");
    // Return goes to a preset button here. The dialog must not take it as "apply", so the key has
    // to be bound to the entry and not to the whole window.
    const std::string other = dd()->presets[0]->path();
    loop::give_focus(other);
    tk({"event", "generate", other, "<KeyPress>", "-keysym", "Return"});
    loop::settle();
    EXPECT_TRUE(handed.empty());
    ASSERT_NE(dd(), nullptr);
    press_in_entry("KP_Enter");
    EXPECT_EQ(handed.size(), 1u);
}

TEST_F(DiscountDialogTest, FitsItsContentAt380Wide) {
    open_dialog(80, rule("percent", 10));
    loop::settle();
    // Tk reports sizes in screen pixels while the 380 is in unscaled units, so both sizes are
    // divided by the scale: 570 pixels at 1.5 are 380. A factor of zero or less counts as 1, which
    // avoids dividing by it.
    const double scale = dd()->win->scaling_factor() > 0 ? dd()->win->scaling_factor() : 1.0;
    const int width =
        static_cast<int>(std::lround(std::stoi(tk({"winfo", "width", dd()->win->path()})) / scale));
    const int height = static_cast<int>(
        std::lround(std::stoi(tk({"winfo", "height", dd()->win->path()})) / scale));
    EXPECT_EQ(width, 380);
    EXPECT_LT(height, 440);
    EXPECT_GT(height, 300);
    // A refusal of two lines (three once wrapped) shows whole: the window grows to it.
    answer =
        "Sizin endirim limitiniz ara cəmin 10%-dir.\nBu endirim 12.5% edir. Admindən kömək "
        "istəyin.";
    dd()->ok->invoke();
    loop::settle();
    const int grown = std::stoi(tk({"winfo", "height", dd()->win->path()}));
    // Both sides are in unscaled units here: the window must have grown by more than 20 of them.
    EXPECT_GT(grown / scale, height + 20);
    // This one is in screen pixels, so the 28 units around the card are scaled up instead. One
    // pixel is allowed for rounding. If the card asked for more than the window has, the end of
    // the message would be cut off.
    EXPECT_LE(dd()->card->req_height() + 28 * scale, grown + 1);
}

}  // namespace
}  // namespace varokan::app::pos_test
