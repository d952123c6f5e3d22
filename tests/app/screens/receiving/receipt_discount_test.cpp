// The supplier discount under a real window: the dialog's total, mode switch and hint,
// its answers, and the discount over the whole receipt or the selected lines with the
// totals exact to the qəpik, the note's tag and the notice on the message line.
#include "tests/app/screens/receiving/table_tools_fixture.h"

#include "app/screens/receiving/receipt_discount.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app::receiving_test {
namespace {

class RecvDiscount : public TableToolsTest {
  protected:
    ReceiptDiscount& discount() { return tools().discount; }
    ReceiptDiscount::Dialog& d() { return discount().dialog; }
    // Steps for the discount dialog the test opens next.
    void on_dialog(std::function<void()> steps) {
        when_open(std::move(steps), [this]() -> ui::Widget* { return d().win; });
    }
    // Steps for the choice between the selected lines and the whole receipt.
    void on_choice(std::function<void()> steps) {
        auto& c = window->kits().dialog_kit()._choice_dlg;
        when_open(std::move(steps), [&c]() -> ui::Widget* { return c.win; });
    }
    void click_mode(int segment) {
        ui::SegmentedButton* s = d().mode;
        const int x = s->segment_span(segment).first + 6;
        for (const char* ev : {"<ButtonPress-1>", "<ButtonRelease-1>"})
            ui::Tk::get().call({"event", "generate", s->path(), ev, "-x", x, "-y", 8});
        loop::settle();
    }
    void answer(const std::string& mode_segment_text, const std::string& text) {
        on_dialog([this, mode_segment_text, text] {
            if (mode_segment_text != "%") click_mode(1);
            d().entry->insert("0", text);
            d().ok->invoke();
        });
    }
};

TEST_F(RecvDiscount, TheDialogShowsTheTotalSwitchesItsHintAndAnswersTheTextAsTyped) {
    const std::string percent_hint = "Bütün sətirlərin alış qiyməti bu faizlə azalacaq (məs. 5 və ya 2,5).";
    const std::string amount_hint = "Bu məbləğ sətirlərə məbləğinə görə bölünəcək — qaimənin cəmi bu qədər azalacaq.";
    open_three();
    struct Case {
        std::string name;
        std::function<void()> steps;
        std::optional<DiscountAnswer> answer;
    };
    const std::vector<Case> cases = {
        {"Enter in percent mode",
         [&] {
             EXPECT_EQ(d().total->cget("text"), "Qaimənin cəmi: 27.59 ₼");
             EXPECT_EQ(d().hint->cget("text"), percent_hint);
             d().entry->insert("0", " 2,5 ");
             loop::give_focus(d().entry->entry_path());
             ui::Tk::get().call({"event", "generate", d().entry->entry_path(), "<Return>"});
         },
         DiscountAnswer{"%", " 2,5 "}},
        {"amount mode and back",
         [&] {
             click_mode(1);
             EXPECT_EQ(d().hint->cget("text"), amount_hint);
             loop::wait(200);
             loop::screenshot("receipt_discount_dialog", d().win->path());
             click_mode(0);
             EXPECT_EQ(d().hint->cget("text"), percent_hint);
             click_mode(1);
             d().entry->insert("0", "5");
             d().ok->invoke();
         },
         DiscountAnswer{"m", "5"}},
        {"an empty entry", [&] { d().ok->invoke(); }, DiscountAnswer{"%", ""}},
        {"Escape",
         [&] {
             d().entry->insert("0", "5");
             ui::Tk::get().call({"event", "generate", d().win->path(), "<Escape>"});
         },
         std::nullopt},
        {"Ləğv et", [&] { d().cancel->invoke(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        on_dialog(c.steps);
        EXPECT_EQ(discount()._ask_discount("Firma endirimi", 27.59), c.answer);
        EXPECT_EQ(d().win, nullptr);
    }
}

TEST_F(RecvDiscount, AnAmountOffTheWholeReceiptLowersTheTotalByExactlyThatAmount) {
    const Texts k = open_three();
    answer("m", "2.59");
    press("％ Endirim");
    EXPECT_DOUBLE_EQ(*screen()._recv_recalc(), 25.00);
    EXPECT_EQ(form().total_lbl->cget("text"), "Alış cəmi:  25.00 ₼");
    // Sale prices stay; each cost still gives its line's amount back.
    EXPECT_EQ(_recv_line(recv().recv_lines, k[0])->price, "1.9");
    EXPECT_EQ(form().note->get(), "Firma endirimi 2.59 ₼");
    EXPECT_EQ(message()->cget("text"), "✓ Endirim 2.59 ₼:  27.59 ₼ → 25.00 ₼");
    // The same discount again tags the note once; a negative one gives it back.
    answer("m", "-2.59");
    press("％ Endirim");
    EXPECT_EQ(form().note->get(), "Firma endirimi 2.59 ₼");
}

TEST_F(RecvDiscount, APercentOnTheSelectedLinesTouchesOnlyThemAndKeepsThemSelected) {
    const Texts k = open_three();
    select({k[0], k[2]});
    on_choice([this] {
        auto& c = window->kits().dialog_kit()._choice_dlg;
        ASSERT_EQ(c.options.size(), 2u);
        EXPECT_EQ(c.options[0]->cget("text"), "Seçilən 2 mal");
        EXPECT_EQ(c.options[1]->cget("text"), "Bütün qaimə (3 mal)");
        c.options[0]->invoke();
        // The discount dialog follows once the choice has closed.
        answer("%", "10");
    });
    press("％ Endirim");
    // 8.64 + 17.60 = 26.24 less a tenth is 23.616, so 23.62; bread's 1.35 stays.
    EXPECT_EQ(cost(k[1]), "0.45");
    EXPECT_DOUBLE_EQ(*screen()._recv_recalc(), 23.62 + 1.35);
    EXPECT_EQ(tree().selection(), (Texts{k[0], k[2]}));
    EXPECT_EQ(form().note->get(), "Firma endirimi 10% (2 mala)");
    EXPECT_EQ(message()->cget("text"), "✓ Endirim 10%:  26.24 ₼ → 23.62 ₼");
}

TEST_F(RecvDiscount, RefusalsAndAnEmptyReceiptChangeNothing) {
    open_with({});
    press("％ Endirim");
    EXPECT_EQ(message()->cget("text"), "Qaimə boşdur");
    const Texts k = open_three();
    const ReceivingLines before = recv().recv_lines;
    struct Case {
        std::string mode, text, warning;
    };
    const std::vector<Case> cases = {
        {"%", "", "warning|Firma endirimi|Faiz düzgün deyil (0 ilə 100 arasında)."},
        {"%", "100", "warning|Firma endirimi|Faiz düzgün deyil (0 ilə 100 arasında)."},
        {"m", "27.59", "warning|Firma endirimi|Məbləğ düzgün deyil (0 ilə 27.59 ₼ arasında)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs->messages.clear();
        answer(c.mode, c.text);
        press("％ Endirim");
        EXPECT_EQ(dialogs->messages, Texts{c.warning});
        for (std::size_t i = 0; i < k.size(); ++i) EXPECT_EQ(cost(k[i]), before[i].cost);
    }
    // A line that cannot be read stops it before any dialog.
    dialogs->messages.clear();
    _recv_line(recv().recv_lines, k[1])->qty = "iki";
    press("％ Endirim");
    EXPECT_EQ(dialogs->messages, Texts{"warning|Firma endirimi|Əvvəlcə say və alış qiymətlərini düzgün doldurun."});
    EXPECT_EQ(form().note->get(), "");
}

}  // namespace
}  // namespace varokan::app::receiving_test
