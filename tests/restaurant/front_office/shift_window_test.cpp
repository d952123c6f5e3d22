// The front office's shift window on an evening of the restaurant: who may open it, the
// opening of a shift when none is open, the figures shown, the X printed as the shift stands
// at the press, the Z refused while bills are open and the Z that closes the shift and
// prints its report, and the counted cash as it is typed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "restaurant/front_office/shift_window.h"
#include "restaurant/restaurant_look.h"
#include "tests/restaurant/front_office/fo_fixture.h"
#include "tests/restaurant/looks.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/window.h"
#include "tests/app/event_loop.h"

namespace varokan::restaurant {
namespace {

// The dialog window open over the main window, or null.
ui::Toplevel* open_dialog(ZidezizaDev& w) {
    // Children of other kinds fail the cast and are passed over. `exists()` is asked as well, so
    // that a window object whose widget is gone does not count as open.
    for (const auto& child : w.children())
        if (auto* top = dynamic_cast<ui::Toplevel*>(child.get()); top && top->exists()) return top;
    return nullptr;
}

// Looks for a whole text, not a part: a label with anything more in it does not count.
bool shift_has(const Texts& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The texts of the printed lines.
Texts texts_of(const std::vector<devices::EscposLine>& lines) {
    Texts out;
    for (const auto& l : lines) out.push_back(l.text);
    return out;
}
// The printed line that starts with `label`, or "".
std::string printed(const std::vector<devices::EscposLine>& lines, const std::string& label) {
    // An absent line gives an empty text and no failure, so a test can also use this to check that
    // a row was not printed.
    for (const auto& l : lines)
        if (l.text.rfind(label, 0) == 0) return l.text;
    return "";
}
// Callers pass the value with a blank in front, as in " 30.60", so that 130.60 would not pass for
// it.
bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class FoShiftDialog : public FoTest {
  protected:
    void SetUp() override {
        FoTest::SetUp();
        // Keeps the print jobs in `window->prints`, where the tests read their names and lines.
        // Set after the base SetUp, which has to provide `window` first.
        window->catch_prints = true;
    }

    // The evening: the cashier opens the shift with 50.00; the waiter's bill on Masa 1
    // (2 guests, 2 Plov and a tea, 10 % off: 17.10) paid in cash; the cashier's bill on
    // Masa 2 (3 guests, 2 kebabs, one voided by the manager: 12.00) paid by card; a bill
    // with an ayran left open on Masa 3. The cashier is at the terminal.
    void evening() {
        // The order of the steps matters: the shift must be open before the payments that are to
        // count in it, and each login decides whose name the following steps get through
        // `_fo_actor()`.
        enter_as(CASHIER_PIN);
        open_shift(CASHIER_PIN, 50);
        login(WAITER_PIN);
        const std::string first = open_bill(tables[0], 2);
        hold_order(first);
        add_line(first, plov, 2);
        add_line(first, cay, 1);
        login(CASHIER_PIN);
        // The waiter's bill passes to the cashier, who holds it anew before giving the discount
        // and taking the payment.
        hold_order(first);
        // The dishes come to 19.00; 10 % off takes 1.90 and leaves the 17.10 paid in cash. Both
        // numbers are expected in the window.
        rs().rs_set_order(first, nullptr, nullptr, 10, nullptr, nullptr, fo()._fo_actor());
        rs().rs_pay(first, fo()._fo_actor(), "Nağd");
        const std::string second = open_bill(tables[1], 3);
        hold_order(second);
        const std::string kebab = add_line(second, kabab, 2);
        // Both kebabs are sent, then one is voided in the manager's name. That leaves 12.00 to pay
        // by card and puts another 12.00 into the void figure.
        rs().rs_send(second, fo()._fo_actor());
        login(MANAGER_PIN);
        rs().rs_void_item(kebab, 1, "Səhv vurulub", fo()._fo_actor());
        login(CASHIER_PIN);
        rs().rs_pay(second, fo()._fo_actor(), "Kart");
        left_open = open_bill(tables[2]);
        hold_order(left_open);
        add_line(left_open, ayran, 1);
        // Back to the floor with no bill in hand, so that the shift window is opened from there
        // and not from the bill on Masa 3.
        fo()._fo_view = "floor";
        fo()._fo_oid.clear();
    }
    // Pays the bill left open, in cash.
    void pay_left_open() {
        // Adds 1.50 for the ayran: the takings go from 29.10 to 30.60, the cash from 17.10 to
        // 18.60 and the paid bills from 2 to 3.
        hold_order(left_open);
        rs().rs_pay(left_open, fo()._fo_actor(), "Nağd");
        fo()._fo_view = "floor";
        fo()._fo_oid.clear();
    }
    // Opens the shift window as the person at the terminal.
    ui::Toplevel* open_window() {
        // Gives null when the key led to no window, as when it opened a shift instead or was
        // refused. The questions on the way need their answers laid out beforehand.
        fo()._fo_shift_dialog();
        app::loop::settle();
        return open_dialog(*window);
    }
    // Valid only once `open_window()` has brought up a window, as the pointer is followed without
    // a check.
    fo::ShiftWindow& sw() { return *fo().shift_window(); }
    // Types `text` into the counted-cash entry in place of what it holds.
    void count(const std::string& text) {
        sw().counted->erase("0");
        sw().counted->insert("0", text);
    }
    std::string error_text() { return text_of(sw().err->cget("text")); }
    // Takes the Z closed last, because a test may close several shifts in the same database.
    double counted_cash_of_last_z() {
        return scalar("SELECT counted_cash FROM shifts WHERE status = 'closed' "
                      "ORDER BY closed_at DESC LIMIT 1")
            .get<double>();
    }
    // The labels of `text` under `w`, in tree order.
    static std::vector<ui::Label*> labels_of(ui::Widget& w, const std::string& text) {
        // Each child is looked at before its own children, and the lists are joined in that order.
        // Tests rely on it to tell apart labels with the same text. `w` itself is not examined.
        std::vector<ui::Label*> out;
        for (const auto& c : w.children()) {
            if (c->kind() == "Label" && text_of(c->cget("text")) == text)
                out.push_back(dynamic_cast<ui::Label*>(c.get()));
            for (ui::Label* l : labels_of(*c, text)) out.push_back(l);
        }
        return out;
    }

    // The id of the bill on Masa 3, set by `evening()`; `pay_left_open()` needs it.
    std::string left_open;
};

TEST_F(FoShiftDialog, TheWindowShowsTheShiftsFigures) {
    evening();
    const std::string opened_at = text_of(rs().rs_fo_shift()["opened_at"]);
    ui::Toplevel* dlg = open_window();
    ASSERT_NE(dlg, nullptr);
    const Texts labels = label_texts(*dlg);
    // Date and time up to the minute, without the "T" between them: "2024-05-01T09:30:15" would
    // give "2024-05-01 09:30".
    const std::string when = opened_at.substr(0, 10) + " " + opened_at.substr(11, 5);
    // Only paid bills count: 17.10 + 12.00 = 29.10 from 2 bills with 2 + 3 = 5 guests. The drawer
    // should hold 50.00 + 17.10 = 67.10, as card money does not go into it. The bill on Masa 3
    // appears only in the warning.
    const Texts want = {
        "Növbə", "Açıb: Rəşad Həsənov  ·  " + when,
        // the figures, each over its caption, row by row
        "29.10 ₼", "satış", "17.10 ₼", "nağd", "12.00 ₼", "kart", "2", "hesab", "5", "qonaq",
        "1.90 ₼", "endirim", "0.00 ₼", "xidmət haqqı", "12.00 ₼", "ləğv",
        "Kassada olmalıdır: 67.10 ₼   (açılış 50.00 ₼ + nağd 17.10 ₼)",
        "Ofisiantlar: Nigar Əliyeva 17.10 ₼,  Rəşad Həsənov 12.00 ₼",
        "⚠ 1 stolda açıq hesab var — Z-dən əvvəl bağlanmalıdır", "KASSADA SAYILAN PUL", ""};
    EXPECT_EQ(labels, want);
    // The entry gets the bare number without the currency sign, ready to be typed over or sent as
    // it is.
    EXPECT_EQ(sw().counted->get(), "67.10");
    EXPECT_EQ(button_texts(*dlg), (Texts{"Z — növbəni bağla", "X çap", "Bağla"}));
    EXPECT_TRUE(window->prints.empty());
}

TEST_F(FoShiftDialog, TheVoidFigureIsBrickOnlyWhenSomethingWasVoided) {
    evening();
    ui::Toplevel* dlg = open_window();
    ASSERT_NE(dlg, nullptr);
    // Of the two 12.00 labels the first is the card takings, the second the void cell.
    const std::vector<ui::Label*> twelve = labels_of(*dlg, "12.00 ₼");
    // Fatal, since the next lines take both by index. The order comes from `labels_of`.
    ASSERT_EQ(twelve.size(), 2u);
    EXPECT_EQ(text_of(twelve[0]->cget("text_color")), window->_text());
    EXPECT_EQ(text_of(twelve[1]->cget("text_color")), BRICK);
    press(*dlg, "Bağla");
}

TEST_F(FoShiftDialog, AQuietShiftShowsOnlyWhatItHas) {
    enter_as(MANAGER_PIN);
    open_shift(CASHIER_PIN, 12345.67);
    ui::Toplevel* dlg = open_window();
    ASSERT_NE(dlg, nullptr);
    const Texts labels = label_texts(*dlg);
    for (const std::string& t : labels) {
        EXPECT_NE(t.rfind("Ofisiantlar", 0), 0u) << t;
        EXPECT_EQ(t.find("⚠"), std::string::npos) << t;
    }
    EXPECT_TRUE(shift_has(labels, "Kassada olmalıdır: 12,345.67 ₼   (açılış 12,345.67 ₼ + nağd 0.00 ₼)"))
        << "nothing paid out: no part for it in the bracket";
    const std::vector<ui::Label*> zeros = labels_of(*dlg, "0.00 ₼");
    // The six money figures: sales, cash, card, discount, service and void. Bills and guests are
    // counts, and the line with the bracket is a longer text, so neither matches "0.00 ₼".
    EXPECT_EQ(zeros.size(), 6u);
    for (ui::Label* z : zeros) EXPECT_EQ(text_of(z->cget("text_color")), window->_text());
    // The label groups thousands as 12,345.67 but the entry does not, because a comma typed there
    // is taken as the decimal sign: "150,5" is 150.5.
    EXPECT_EQ(sw().counted->get(), "12345.67") << "the count starts from the expected cash";
}

TEST_F(FoShiftDialog, CashPaidOutOfTheDrawerIsNamedInTheBracket) {
    evening();
    // Written before the window opens and tied to the shift by its id, so the window's figures
    // already include it: 50.00 + 17.10 - 20.00 = 47.10.
    sql("INSERT INTO expenses (id, created_at, category, amount, method, shift_id) "
        "VALUES ('e1', ?, 'Təsərrüfat', 20, 'Nəğd', ?)",
        {text_of(rs().rs_fo_shift()["opened_at"]), text_of(rs().rs_fo_shift()["id"])});
    ui::Toplevel* dlg = open_window();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(shift_has(label_texts(*dlg), "Kassada olmalıdır: 47.10 ₼   (açılış 50.00 ₼ + nağd "
                                       "17.10 ₼ − ödənişlər 20.00 ₼)"));
    EXPECT_EQ(sw().counted->get(), "47.10");
    press(*dlg, "X çap");
    ASSERT_EQ(window->prints.size(), 1u);
    EXPECT_TRUE(ends_with(printed(window->prints[0].lines, "Kassadan ödəniş"), " -20.00"));
}

TEST_F(FoShiftDialog, XPrintsTheShiftAsItStandsAtThePress) {
    evening();
    ui::Toplevel* dlg = open_window();
    ASSERT_NE(dlg, nullptr);
    // The window still shows the old figures, so 30.60 on paper proves that the report was read
    // again at the press.
    pay_left_open();  // a payment after the window opened
    press(*dlg, "X çap");
    ASSERT_EQ(window->prints.size(), 1u);
    const auto& job = window->prints[0];
    EXPECT_EQ(job.name, "x_hesabat");
    EXPECT_EQ(job.printer, "");
    EXPECT_TRUE(shift_has(texts_of(job.lines), "X HESABATI"));
    EXPECT_TRUE(ends_with(printed(job.lines, "CƏMİ"), " 30.60")) << printed(job.lines, "CƏMİ");
    EXPECT_TRUE(ends_with(printed(job.lines, "Nağd"), " 18.60"));
    EXPECT_TRUE(ends_with(printed(job.lines, "Hesab sayı"), " 3"));
    // An X has no counted cash, although the window holds a pre-filled count at that moment.
    EXPECT_EQ(printed(job.lines, "Sayılıb"), "");
    EXPECT_NE(open_dialog(*window), nullptr) << "the window stays open";
    EXPECT_TRUE(rs().rs_fo_shift().is_object());

    // A second press prints again, as the shift stands then.
    press(*dlg, "X çap");
    EXPECT_EQ(window->prints.size(), 2u);
}

TEST_F(FoShiftDialog, TheZIsRefusedWhileABillIsOpen) {
    evening();
    ui::Toplevel* dlg = open_window();
    ASSERT_NE(dlg, nullptr);
    count("70");
    // The first press is answered no and the second yes. Only the second reaches the store, whose
    // refusal then shows in the window's own error label.
    dialogs().answers = {false};
    press(*dlg, "Z — növbəni bağla");
    EXPECT_EQ(error_text(), "") << "answered no: nothing asked of the store";
    dialogs().answers = {true};
    press(*dlg, "Z — növbəni bağla");
    EXPECT_EQ(error_text(), "1 stolda açıq hesab var — Z-dən əvvəl bağlayın");
    EXPECT_EQ(text_of(sw().err->cget("text_color")), BRICK);
    EXPECT_NE(open_dialog(*window), nullptr);
    // After a refusal the cashier can have the bill paid and press again without counting the
    // drawer anew.
    EXPECT_EQ(sw().counted->get(), "70") << "the typed count stays";
    EXPECT_TRUE(rs().rs_fo_shift().is_object());
    EXPECT_TRUE(window->prints.empty());
    EXPECT_TRUE(dialogs().messages.empty()) << "the refusal is in the window, not in a box";
}

TEST_F(FoShiftDialog, TheZClosesTheShiftAndPrintsTheClosedShiftsReport) {
    evening();
    ui::Toplevel* dlg = open_window();
    ASSERT_NE(dlg, nullptr);
    pay_left_open();  // paid elsewhere after the window opened: it is in the Z
    // Typed with a decimal comma. The drawer should hold 50.00 + 18.60 = 68.60, so the difference
    // printed is 150.50 - 68.60 = +81.90.
    count("150,5");
    press(*dlg, "Z — növbəni bağla");
    EXPECT_EQ(open_dialog(*window), nullptr);
    EXPECT_TRUE(rs().rs_fo_shift().is_null());
    EXPECT_DOUBLE_EQ(counted_cash_of_last_z(), 150.5);
    ASSERT_EQ(window->prints.size(), 1u);
    const auto& job = window->prints[0];
    // The job is named after the number of the Z, and this is the first one in the test's
    // database.
    EXPECT_EQ(job.name, "z_1");
    const Texts lines = texts_of(job.lines);
    EXPECT_TRUE(shift_has(lines, "Z HESABATI №1"));
    EXPECT_TRUE(ends_with(printed(job.lines, "CƏMİ"), " 30.60"));
    EXPECT_TRUE(ends_with(printed(job.lines, "Kassada olmalı"), " 68.60"));
    EXPECT_TRUE(ends_with(printed(job.lines, "Sayılıb"), " 150.50"));
    EXPECT_TRUE(ends_with(printed(job.lines, "Fərq"), " +81.90"));
    EXPECT_TRUE(ends_with(printed(job.lines, "Kassir"), " Rəşad Həsənov"));
    // The time of printing belongs to an X; a closed shift has its closing time instead.
    EXPECT_EQ(printed(job.lines, "İndi"), "");
    EXPECT_EQ(fo()._fo_view, "floor");
    EXPECT_TRUE(shift_has(label_texts(*fo().layer()), "✓ Z №1 — növbə bağlandı"));
}

TEST_F(FoShiftDialog, TheCountedCashGoesToTheStoreAsTyped) {
    enter_as(CASHIER_PIN);
    struct Case {
        double opening;
        std::optional<std::string> typed;  // none: the pre-filled text unchanged
        std::optional<double> counted;     // none: refused
    };
    // A comma or a point may separate the decimals, blanks around the number are dropped and an
    // empty entry counts as 0. The amounts left as pre-filled must come back unchanged, 12345.67
    // included. Letters and a second comma are refused.
    const std::vector<Case> cases = {{20, "150,5", 150.5},
                                     {20, "", 0.0},
                                     {20, " 42.25 ", 42.25},
                                     {12345.67, std::nullopt, 12345.67},
                                     {99.9, std::nullopt, 99.9},
                                     {20, "abc", std::nullopt},
                                     {20, "12,34,5", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.value_or("(pre-filled)"));
        // Emptied in each round, so that the single print expected below is the one of this round.
        window->prints.clear();
        // Each case needs a shift with its own opening cash, which works only if the round before
        // has closed its shift.
        if (rs().rs_fo_shift().is_null()) open_shift(CASHIER_PIN, c.opening);
        ui::Toplevel* dlg = open_window();
        ASSERT_NE(dlg, nullptr);
        if (c.typed) count(*c.typed);
        press(*dlg, "Z — növbəni bağla");
        if (!c.counted) {
            EXPECT_EQ(error_text(), "Sayılan pul rəqəm olmalıdır");
            EXPECT_TRUE(rs().rs_fo_shift().is_object());
            EXPECT_TRUE(window->prints.empty());
            // Closes the shift that the refused text left open; otherwise the next case would run
            // on it with the wrong opening cash. It also shows that the same window accepts a
            // corrected count.
            count("0");  // a number: the Z goes through
            press(*dlg, "Z — növbəni bağla");
            EXPECT_TRUE(rs().rs_fo_shift().is_null());
            continue;
        }
        EXPECT_TRUE(rs().rs_fo_shift().is_null());
        EXPECT_DOUBLE_EQ(counted_cash_of_last_z(), *c.counted);
        ASSERT_EQ(window->prints.size(), 1u);
    }
}

// Needs no fixture, because `counted_prefill` depends on nothing but the value given to it.
TEST(ShiftWindowPrefill, TheCountStartsAsMoneyWithTwoDecimals) {
    // Null counts as zero and a number kept as text is read. The sign stays, thousands are not
    // grouped, and the third decimal is rounded: 1234567.891 gives "1234567.89".
    const std::vector<std::pair<Record, std::string>> cases = {
        {150.0, "150.00"},         {1234.5, "1234.50"}, {12345.67, "12345.67"},
        {0, "0.00"},               {nullptr, "0.00"},   {1234567.891, "1234567.89"},
        {"88.1", "88.10"},         {0.005, "0.01"},     {-3.2, "-3.20"}};
    for (const auto& [exp, text] : cases) EXPECT_EQ(fo::counted_prefill(exp), text) << exp.dump();
}

TEST_F(FoShiftDialog, WithNoShiftOpenTheKeyOpensOneAndShowsNoWindow) {
    enter_as(CASHIER_PIN);
    // One answer is enough: the cashier at the terminal is asked no PIN, only the amount.
    answer_questions({"20"});
    EXPECT_EQ(open_window(), nullptr);
    ASSERT_EQ(asked.size(), 1u) << "only the opening cash is asked";
    const Record shift = rs().rs_fo_shift();
    ASSERT_TRUE(shift.is_object());
    EXPECT_EQ(shift["opening_cash"].get<double>(), 20.0);
    EXPECT_EQ(fo()._fo_view, "floor");
    EXPECT_TRUE(shift_has(label_texts(*fo().layer()), "✓ Növbə açıldı"));
}

TEST_F(FoShiftDialog, ACancelledOpeningChangesNothing) {
    enter_as(MANAGER_PIN);
    // A completed opening goes to "floor", so "pin" set beforehand shows that the cancelled one
    // did not touch the view.
    fo()._fo_view = "pin";
    // An empty optional stands for a question closed without an answer.
    answer_questions({std::nullopt});
    EXPECT_EQ(open_window(), nullptr);
    EXPECT_TRUE(rs().rs_fo_shift().is_null());
    EXPECT_TRUE(dialogs().messages.empty());
    EXPECT_EQ(fo()._fo_view, "pin") << "nothing done, no new floor";
}

TEST_F(FoShiftDialog, AWaiterWithoutACashiersPinOpensNothing) {
    enter_as(WAITER_PIN);
    answer_questions({WAITER2_PIN});
    fo()._fo_shift_dialog();
    // The refused PIN ends the matter before the opening cash is asked.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(rs().rs_fo_shift().is_null());
    EXPECT_EQ(dialogs().messages,
              Texts{"warning|Kassa növbəsi|PIN səhvdir və ya bu işçinin icazəsi yoxdur."});
}

TEST_F(FoShiftDialog, AWaiterOpensTheShiftInTheNameOfTheCashierWhosePinWasTyped) {
    enter_as(WAITER_PIN);
    // Counted while only the waiter is logged in, to compare with the number after the cashier's
    // PIN has been used.
    const int64_t sessions = count_sessions();
    // Answers are used in the order asked: first the PIN, then the opening cash.
    answer_questions({CASHIER_PIN, "35"});
    EXPECT_EQ(open_window(), nullptr);
    const Record shift = rs().rs_fo_shift();
    ASSERT_TRUE(shift.is_object());
    // The shift belongs to the owner of the PIN, not to the waiter standing at the terminal.
    EXPECT_EQ(shift["full_name"], "Rəşad Həsənov");
    EXPECT_EQ(count_sessions(), sessions) << "the cashier's session ended with the opening";
    EXPECT_TRUE(shift_has(label_texts(*fo().layer()), "✓ Növbə açıldı"));
}

TEST_F(FoShiftDialog, BağlaAndEscapeCloseTheWindowAndLeaveTheShiftOpen) {
    enter_as(WAITER_PIN);
    open_shift(CASHIER_PIN, 10);
    // Taken after the shift was opened, so that the loop sees only the session that comes with the
    // window.
    const int64_t sessions = count_sessions();
    for (const char* way : {"Bağla", "Escape"}) {
        SCOPED_TRACE(way);
        // Laid out in each round, because the PIN is asked again each time a waiter opens the
        // window.
        answer_questions({CASHIER_PIN});
        ui::Toplevel* dlg = open_window();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(count_sessions(), sessions + 1) << "the cashier works the window";
        if (std::string(way) == "Bağla") {
            press(*dlg, "Bağla");
        } else {
            // Tk sends key events to the widget that has the focus, so the entry gets it and the
            // loop settles before Escape is generated.
            app::loop::give_focus(sw().counted->entry_path());
            app::loop::settle();
            tk({"event", "generate", sw().counted->entry_path(), "<Escape>"});
            app::loop::settle();
        }
        EXPECT_EQ(open_dialog(*window), nullptr);
        EXPECT_TRUE(rs().rs_fo_shift().is_object());
        // Both ways out must end the cashier's session, or the waiter would go on working with the
        // cashier's rights.
        EXPECT_EQ(count_sessions(), sessions) << "the borrowed session ended with the window";
    }
    EXPECT_TRUE(window->prints.empty());
}

TEST_F(FoShiftDialog, AnOfflineReportHasNoZAndNoCount) {
    enter_as(CASHIER_PIN);
    const Record shift = open_shift(CASHIER_PIN, 10);
    Record rep = rs().rs_shift_report(shift);
    // The window takes its offline form from this key of the report alone; the store here is the
    // ordinary one.
    rep["offline"] = true;
    // Built directly and not through the shift key, so the tests speak to `offline` and not to
    // `sw()`.
    fo::ShiftWindow offline(fo(), fo()._fo_staff, shift, rep);
    offline.open();
    app::loop::settle();
    ui::Toplevel* dlg = offline.window();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(shift_has(label_texts(*dlg), "📴 Oflayn — ilkin hesab: yalnız bu kompüterin "
                                       "ödənişləri. Z oflaynda bağlıdır."));
    EXPECT_FALSE(shift_has(label_texts(*dlg), "KASSADA SAYILAN PUL"));
    // There is no entry in this form, so code that reads `counted` has to expect null.
    EXPECT_EQ(offline.counted, nullptr);
    EXPECT_EQ(button_texts(*dlg), (Texts{"X çap", "Bağla"}));
    press(*dlg, "X çap");
    ASSERT_EQ(window->prints.size(), 1u);
    EXPECT_EQ(window->prints[0].name, "x_hesabat");
    // Called directly because the window has no Z key here. It must cope with the missing entry
    // and leave the shift open.
    offline.do_z();  // no count to close with: nothing happens
    EXPECT_TRUE(rs().rs_fo_shift().is_object());
    offline.close();
    EXPECT_EQ(offline.window(), nullptr);
}

// Joins the evening of `FoShiftDialog` with one run for each `Shot`, which carries the appearance
// mode, the scaling and the tail of the picture's name.
class ShiftWindowPictures : public FoShiftDialog, public ::testing::WithParamInterface<Shot> {};

TEST_P(ShiftWindowPictures, TheEveningWithARefusedZ) {
    // Look and size are set before the shift window is built, so that it is drawn with them from
    // the start.
    ui::set_appearance_mode(GetParam().mode);
    window->set_scaling(GetParam().scaling);
    window->geometry("1200x750+0+0");
    evening();
    ui::Toplevel* dlg = open_window();
    ASSERT_NE(dlg, nullptr);
    // The bill on Masa 3 is still open, so the Z is refused and the picture includes the error
    // line.
    press(*dlg, "Z — növbəni bağla");
    app::loop::wait(250);
    app::loop::screenshot("fo_shift_window" + GetParam().tail(), dlg->path());
    for (const char* text : {"Z — növbəni bağla", "X çap", "Bağla"}) {
        ui::Widget* key = find(*dlg, "Button", text);
        ASSERT_NE(key, nullptr);
        // The lower and right edges of each key must lie inside the window at each scaling, even
        // with the error line taking up room.
        EXPECT_LE(key->root_y() + key->height(), dlg->root_y() + dlg->height()) << text;
        EXPECT_LE(key->root_x() + key->width(), dlg->root_x() + dlg->width()) << text;
    }
    // The first window goes before the offline one opens, so that only one of them is on screen
    // for the second picture.
    sw().close();

    // The same evening on a terminal that lost its server: the preliminary figures.
    const Record shift = rs().rs_fo_shift();
    Record rep = rs().rs_shift_report(shift);
    rep["offline"] = true;
    fo::ShiftWindow offline(fo(), fo()._fo_staff, shift, rep);
    offline.open();
    app::loop::wait(250);
    app::loop::screenshot("fo_shift_window_offline" + GetParam().tail(), offline.window()->path());
    // Closed by hand before `offline` goes out of scope at the end of the test.
    offline.close();
}

// Makes one test for each entry of `shots()`, with `shot_name` giving its name.
INSTANTIATE_TEST_SUITE_P(Looks, ShiftWindowPictures, ::testing::ValuesIn(shots()), shot_name);

}  // namespace
}  // namespace varokan::restaurant
