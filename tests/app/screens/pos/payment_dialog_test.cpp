// The payment dialog's window driven as the cashier does: the frame of a sale and of a
// return, the method keys in the amount entry, the quick cash buttons, the result line as
// the amount is typed, every way of confirming and cancelling, the credit limit question,
// the grab and the focus, the wait of run_payment_dialog and the till's own dialog.
#include "tests/app/screens/pos/payment_dialog_fixture.h"

#include "app/screens/pos/payment_dialog.h"
#include "tests/ui/sized_screen.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

class PaymentDialogFrame : public PaymentDialogTest {};

TEST_F(PaymentDialogFrame, ASaleWithCreditAndBonusShowsEveryMethodAndTheBonusRow) {
    // An empty CreditContext is enough to offer Nisyə: the context being there turns the method
    // on, and a customer is needed only when confirming.
    PaymentRequest r = sale_on_credit(25.40, CreditContext{});
    r.bonus = BonusContext{};
    open_dialog(r);
    EXPECT_EQ(d->win->title(), "Satış");
    EXPECT_EQ(text_of(d->caption), "Ödəniləcək məbləğ");
    EXPECT_EQ(text_of(d->big), "25.40 ₼");
    EXPECT_EQ(d->big->cget("text_color").get<std::string>(), COLOR_EMERALD);
    EXPECT_EQ(d->seg->values(), (std::vector<std::string>{"Nəğd", "Kart", "KA", "Qarışıq", "Nisyə"}));
    EXPECT_EQ(d->seg->get(), "Nəğd");
    EXPECT_EQ(text_of(d->hints),
              "N — nağd   •   K — kart   •   T — KA   •   Q — qarışıq   •   B — nisyə");
    EXPECT_EQ(text_of(d->ok_btn), "✔  Təsdiq (Enter)");
    EXPECT_EQ(text_of(d->cancel_btn), "İmtina (Esc)");
    // The size asked for; the screen may cap its height (see the test on each screen below).
    EXPECT_EQ(payment_dialog_size(r), std::make_pair(440, 688));
    // Fatal, unlike the checks around it: without the row, a sale with a bonus context has lost
    // the part this test is about.
    ASSERT_NE(d->bonus_row, nullptr);
    EXPECT_EQ(d->dseg, nullptr);
    // Cash shows the amount panel right above the result line.
    EXPECT_TRUE(d->body_shown());
    EXPECT_EQ(text_of(d->lbl), "Müştərinin verdiyi məbləğ");
    // packed lists the card's children in the order they are laid out, and `at` turns a widget
    // into its place in that list. A widget that is not packed gets the list's length, one past
    // the last place.
    const auto order = packed(d->card);
    const auto at = [&](ui::Widget* w) { return std::find(order.begin(), order.end(), w->outer()) - order.begin(); };
    EXPECT_LT(at(d->big), at(d->seg));
    EXPECT_LT(at(d->hints), at(d->body));
    // The +1 asks for direct neighbours, so a widget slipped in between the amount panel, the
    // result line and the note fails here, while the LT checks above accept others in between.
    EXPECT_EQ(at(d->body) + 1, at(d->out));
    EXPECT_EQ(at(d->out) + 1, at(d->note));
}

// The dialog on the test's own screen ("") and on a small till screen, where it gets less
// than the height it asks for.
class PaymentDialogOnScreen : public PaymentDialogTest, public ::testing::WithParamInterface<const char*> {
  protected:
    // The display has to be switched before the base SetUp runs, so that what the base creates
    // lands on the chosen screen.
    void SetUp() override {
        // Looks at the first character of the parameter: for "" that is the terminating zero, so
        // the default run skips the switch and leaves screen_ empty.
        if (*GetParam()) {
            const std::string display = testing::sized_screen(GetParam());
            ASSERT_FALSE(display.empty()) << "no screen of " << GetParam();
            screen_.emplace(display);
        }
        PaymentDialogTest::SetUp();
    }
    // The reverse of SetUp: the base takes its things down while their display is still current,
    // and only then the guard goes. On the default screen reset() has nothing to release.
    void TearDown() override {
        PaymentDialogTest::TearDown();
        screen_.reset();
    }
    // Asks Tk for one number about the widget's outer path. std::stoi throws on anything else, so
    // use it for numeric winfo options only; "ismapped" and the like are compared as text through
    // tk.
    static int winfo(const ui::Widget* w, const char* what) {
        return std::stoi(tk({"winfo", what, w->outer()}));
    }
    // `w` is mapped at its full requested height (and width, unless it takes the row's),
    // wholly inside the dialog window and the screen.
    void expect_whole(const ui::Widget* w, const std::string& name, bool own_width = true) {
        SCOPED_TRACE(name);
        // Ends this helper only, not the test that called it; it keeps the winfo calls below from
        // using a null widget.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(tk({"winfo", "ismapped", w->outer()}), "1");
        // Tk's packer shrinks or cuts widgets when a window runs out of room, so a height below
        // the requested one means the widget is squeezed even though it still counts as mapped.
        EXPECT_GE(winfo(w, "height"), winfo(w, "reqheight"));
        if (own_width) {
            EXPECT_GE(winfo(w, "width"), winfo(w, "reqwidth"));
        }
        // rooty is measured from the top of the screen, so top and bottom can be compared with the
        // window's edges and with the screen height without converting.
        const int top = winfo(w, "rooty"), bottom = top + winfo(w, "height");
        const int win_top = winfo(d->win, "rooty");
        EXPECT_GE(top, win_top);
        EXPECT_LE(bottom, win_top + winfo(d->win, "height"));
        // Needed beside the window check: a window taller than the screen could contain the widget
        // and still have it below the visible edge.
        EXPECT_LE(bottom, winfo(d->win, "screenheight"));
    }

  private:
    // Holds the switched display for the length of one test; empty when the default screen is
    // used.
    std::optional<testing::DisplayGuard> screen_;
};

// Asks for every row a sale can have, bonus and credit together, because that is the tallest sale:
// 688 high, on a till screen of 768. The wait after opening lets the window be mapped and laid out
// before anything is measured.
TEST_P(PaymentDialogOnScreen, EveryMethodTheBonusRowAndTheButtonsAreWholeOnTheScreen) {
    PaymentRequest r = sale_on_credit(25.40, CreditContext{});
    r.bonus = BonusContext{};
    open_dialog(r);
    loop::wait(150);
    // Proves that the small screen is really in use. Otherwise the measurements could pass on a
    // roomier default display and say nothing about the small one.
    if (*GetParam()) {
        ASSERT_EQ(tk({"winfo", "screenheight", "."}), "768");
    }
    // The method switch shares the row's width out: each method gets a segment inside it.
    ASSERT_EQ(d->seg->values().size(), 5u);
    expect_whole(d->seg, "the methods", false);
    for (int i = 0; i < 5; ++i) {
        // The span is measured inside the switch: a segment must start at 0 or later, be more than
        // 40 wide and end within the switch's width, or its label would be cut off.
        const auto [from, to] = d->seg->segment_span(i);
        EXPECT_GE(from, 0) << d->seg->values()[i];
        EXPECT_GT(to - from, 40) << d->seg->values()[i];
        EXPECT_LE(to, winfo(d->seg, "width")) << d->seg->values()[i];
    }
    ASSERT_NE(d->bonus_row, nullptr);
    expect_whole(d->bonus_row->brow, "the bonus row", false);
    expect_whole(d->cancel_btn, "İmtina");
    expect_whole(d->ok_btn, "Təsdiq");
    // The same with the credit method's customer button shown.
    click(d->seg, PAY_CREDIT);
    // The button appears because the credit context names no customer and is not offline. It takes
    // extra height, so the buttons at the bottom are measured again below.
    ASSERT_TRUE(d->cust_btn_shown());
    expect_whole(d->cust_btn, "Müştəri seç");
    expect_whole(d->cancel_btn, "İmtina, nisyə");
    expect_whole(d->ok_btn, "Təsdiq, nisyə");
    dialog_picture(std::string("payment_dialog_credit_bonus_") + (*GetParam() ? "1366x768" : "default"));
}

// googletest builds test names from this function's result and accepts only letters, digits and
// underscores, and no empty name. The "" parameter therefore needs a word of its own, and the two
// words must differ.
INSTANTIATE_TEST_SUITE_P(Screens, PaymentDialogOnScreen, ::testing::Values("", "1366x768x24"),
                         [](const auto& info) { return std::string(*info.param ? "Small" : "Default"); });

// With neither a credit nor a bonus context, the fifth method, its hint and the bonus row all go,
// and the height drops from 688 to 586.
TEST_F(PaymentDialogFrame, APlainSaleHasFourMethodsAndNoBonusRow) {
    open_dialog(sale(12));
    EXPECT_EQ(d->seg->values(), (std::vector<std::string>{"Nəğd", "Kart", "KA", "Qarışıq"}));
    EXPECT_EQ(text_of(d->hints), "N — nağd   •   K — kart   •   T — KA   •   Q — qarışıq");
    EXPECT_EQ(d->bonus_row, nullptr);
    EXPECT_EQ(size(), "440x586");
}

TEST_F(PaymentDialogFrame, AReturnGivesMoneyBackInCashOrByCardOnly) {
    open_dialog(refund(18.20));
    EXPECT_EQ(d->win->title(), "Qaytarma");
    EXPECT_EQ(text_of(d->caption), "↩  Qaytarılacaq məbləğ");
    EXPECT_EQ(d->big->cget("text_color").get<std::string>(), COLOR_RED);
    EXPECT_EQ(d->seg->values(), (std::vector<std::string>{"Nəğd", "Kart"}));
    EXPECT_EQ(text_of(d->hints), "N — nağd   •   K — kart");
    EXPECT_EQ(text_of(d->ok_btn), "↩  Qaytar (Enter)");
    EXPECT_EQ(d->ok_btn->cget("fg_color").get<std::string>(), COLOR_RED);
    EXPECT_EQ(d->ok_btn->cget("hover_color").get<std::string>(), "#b91c1c");
    EXPECT_EQ(size(), "440x470");
    EXPECT_EQ(d->bonus_row, nullptr);
    EXPECT_EQ(d->dseg, nullptr);
    // A return pays back exactly the total, so there is no amount to type and nothing to say about
    // change: the panel is hidden and both lines stay empty.
    EXPECT_FALSE(d->body_shown());
    EXPECT_EQ(out(), "");
    EXPECT_EQ(note(), "");
    // T, Q and B name no method of a return.
    for (const char* key : {"t", "q", "b"}) {
        // Sent to the window itself, because a return shows no amount entry that could receive the
        // key.
        press(key, d->win->path());
        EXPECT_EQ(d->method(), "Nəğd") << key;
    }
    // Also the counter-check of the loop above: it shows that keys do reach the window, so the
    // three ignored letters were really refused.
    press("k", d->win->path());
    EXPECT_EQ(d->method(), "Kart");
    EXPECT_FALSE(d->body_shown());
}

// The initial method arrives under its stored name, so "Kartdan karta" selects the segment
// labelled KA. A method that is not offered falls back to Nəğd: Nisyə without credit does, with
// credit it is taken. The panel is shown for cash, mixed and credit, where an amount may be typed,
// and hidden for both card methods.
TEST_F(PaymentDialogFrame, TheInitialMethodIsSelectedAndLaidOut) {
    struct Case {
        std::optional<std::string> initial;
        bool credit;
        std::string selected;
        bool body;
    };
    const Case cases[] = {{"Kartdan karta", false, "KA", false},
                          {"Nisyə", false, "Nəğd", true},
                          {std::nullopt, false, "Nəğd", true},
                          {"Qarışıq", false, "Qarışıq", true},
                          {"Nisyə", true, "Nisyə", true},
                          {"Kart", true, "Kart", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial.value_or("(none)"));
        PaymentRequest r = c.credit ? sale_on_credit(40, customer_credit(0, std::nullopt)) : sale(40);
        r.initial = c.initial;
        open_dialog(r);
        EXPECT_EQ(d->seg->get(), c.selected);
        EXPECT_EQ(d->method(), c.selected);
        EXPECT_EQ(d->body_shown(), c.body);
    }
}

class PaymentDialogKeys : public PaymentDialogTest {};

TEST_F(PaymentDialogKeys, AMethodLetterInTheAmountSwitchesAndIsNeverTyped) {
    open_dialog(sale(25.40));
    press("3");
    press("0");
    EXPECT_EQ(d->amt->get(), "30");  // digits are typed, never switch
    // 30 − 25.40 = 4.60; the line follows each key, without waiting for Enter.
    EXPECT_EQ(out(), "Qalıq: 4.60 ₼");
    press("q");
    EXPECT_EQ(d->method(), "Qarışıq");
    EXPECT_EQ(d->amt->get(), "");  // a method change empties the amount
    EXPECT_EQ(out(), "Nağd hissəni yazın");
    EXPECT_EQ(out_color(), COLOR_AMBER);
    press("K");  // Caps Lock or Shift: the same key
    EXPECT_EQ(d->method(), "Kart");
    EXPECT_FALSE(d->body_shown());
    // From here on the keys go to the window: Kart has hidden the panel, and the amount entry with
    // it.
    press("t", d->win->path());
    EXPECT_EQ(d->method(), "KA");
    EXPECT_EQ(out(), "KA");
    EXPECT_EQ(out_color(), COLOR_BLUE);
    press("n", d->win->path());
    EXPECT_EQ(d->method(), "Nəğd");
    EXPECT_TRUE(d->body_shown());
}

// The dialog swallows a letter only when its method is on offer. This sale has no credit, so "b"
// falls through to the entry as ordinary text.
TEST_F(PaymentDialogKeys, TheLetterOfAMethodNotOfferedIsTypedLikeAnyOther) {
    open_dialog(sale(25.40));
    press("b");
    EXPECT_EQ(d->method(), "Nəğd");
    EXPECT_EQ(d->amt->get(), "b");
    // There is a value, the error value −1, and that matters: an empty entry has none and means
    // the exact amount, so unreadable text must not look empty or Enter would accept it as full
    // payment.
    ASSERT_TRUE(d->num());
    EXPECT_DOUBLE_EQ(*d->num(), -1.0);
    EXPECT_EQ(out(), "Rəqəm yazın");
    press("Return");
    EXPECT_TRUE(d->alive());
    EXPECT_EQ(d->bells(), 1);
}

TEST_F(PaymentDialogKeys, QuickCashReplacesTheWholeAmount) {
    open_dialog(sale(25.40));
    // Typed first so that replacing can be told from adding: a button that only inserted would
    // leave both numbers in the entry.
    type("120");
    ASSERT_EQ(d->quick_buttons.size(), 6u);
    std::vector<std::string> texts;
    for (ui::Button* b : d->quick_buttons) texts.push_back(text_of(b));
    EXPECT_EQ(texts, (std::vector<std::string>{"5", "10", "20", "50", "100", "200"}));
    // Index 3 is the "50" button, as the list just checked shows; 50 − 25.40 gives the 24.60 of
    // change.
    click(d->quick_buttons[3]);
    EXPECT_EQ(d->amt->get(), "50");
    EXPECT_EQ(out(), "Qalıq: 24.60 ₼");
    EXPECT_EQ(d->method(), "Nəğd");
}

TEST_F(PaymentDialogKeys, EnterConfirmsFromAnywhereAndF7EndsThere) {
    open_dialog(sale(25.40));
    type("30");
    // The keypad's Enter is a keysym of its own in Tk, so it needs its own binding beside Return.
    press("KP_Enter");
    ASSERT_FALSE(d->alive());
    ASSERT_TRUE(d->answer());
    EXPECT_EQ(payment_method_text(d->answer()->method), "Nəğd");
    EXPECT_EQ(d->answer()->given, 30.0);

    open_dialog(sale(25.40));
    // Choosing Kart hides the entry, which is why Return then goes to the window: confirming has
    // to work there too.
    press("k");
    press("Return", d->win->path());
    ASSERT_TRUE(d->answer());
    EXPECT_EQ(payment_method_text(d->answer()->method), "Kart");
    EXPECT_DOUBLE_EQ(d->answer()->card, 25.40);

    // F7 outside credit: nothing, and no other handler of the program sees it.
    open_dialog(sale(25.40));
    int others = 0;
    // The "+" appends to whatever is already bound to F7 for the whole program. The "all" tag
    // comes last in Tk's usual order, so this handler runs only if the dialog lets the event go
    // on.
    tk({"bind", "all", "<F7>", "+" + ui::Tk::bind_script(ui::Tk::get().event_command([&](const ui::Event&) {
                                    ++others;
                                    return ui::Flow::Go;
                                }))});
    press("F7");
    EXPECT_EQ(others, 0);
    EXPECT_TRUE(d->alive());
    EXPECT_TRUE(host->picks.empty());
    // The handler writes to the local `others`, so the binding must be gone before the test
    // returns. An empty script removes the whole F7 binding of "all".
    tk({"bind", "all", "<F7>", ""});
}

TEST_F(PaymentDialogKeys, EveryWayOfCancellingAnswersNoneAndGivesTheTillItsFocusBack) {
    // The lambdas read `d` when they are called, so each one acts on the dialog opened in its own
    // round. The third fetches the script set for WM_DELETE_WINDOW and runs it, which is what the
    // window's close button leads to.
    const std::vector<std::function<void()>> ways = {
        [&] { press("Escape"); },
        [&] { click(d->cancel_btn); },
        [&] { tk({"eval", tk({"wm", "protocol", d->win->path(), "WM_DELETE_WINDOW"})}); },
    };
    int n = 0;
    for (const auto& cancel : ways) {
        SCOPED_TRACE(n);
        open_dialog(sale(25.40));
        type("30");
        cancel();
        loop::settle();
        EXPECT_FALSE(d->alive());
        EXPECT_FALSE(d->answer());
        ++n;
        // One refocus for each cancelled dialog: after round n the host has been asked n times, so
        // a second request from the same dialog would show.
        ASSERT_EQ(host->scheduled.size(), static_cast<size_t>(n));
        EXPECT_EQ(host->scheduled.back(), (std::pair<std::string, int>("_refocus_pos", 80)));
    }
    // Longer than the delay of 80 asked for, so the last scheduled refocus has run before they are
    // counted.
    loop::wait(120);
    EXPECT_EQ(host->refocused, 3);
}

TEST_F(PaymentDialogKeys, TheGrabComesAfterAMomentWithTheFocusWhereTheAmountIs) {
    open_dialog(sale(25.40));
    // The grab is set by a timer and not while opening, so straight after opening the dialog must
    // not hold it yet.
    EXPECT_NE(ui::grab_current(), d->win->path());
    loop::wait(150);
    EXPECT_EQ(ui::grab_current(), d->win->path());
    // -lastfor names the widget that has, or would get, the focus inside this window, so the check
    // does not depend on the window manager giving the test program the real focus.
    EXPECT_EQ(tk({"focus", "-lastfor", d->win->path()}), d->amt->entry_path());

    open_dialog(refund(10));  // no amount panel: the dialog itself
    loop::wait(150);
    EXPECT_EQ(ui::grab_current(), d->win->path());
    EXPECT_EQ(tk({"focus", "-lastfor", d->win->path()}), d->win->path());

    // Closed before the moment comes: nothing is grabbed.
    open_dialog(sale(5));
    // Closes the window while the grab timer is still pending. The timer then finds no window, and
    // must neither fail nor leave a grab behind.
    d->cancel();
    loop::wait(150);
    EXPECT_EQ(ui::grab_current(), "");
}

class PaymentDialogAmounts : public PaymentDialogTest {};

TEST_F(PaymentDialogAmounts, CashGivesChangeAndRefusesTooLittleWithTheBell) {
    open_dialog(sale(25.40));
    EXPECT_EQ(out(), "");
    EXPECT_EQ(note(), "Boş qoyulsa — dəqiq məbləğ verilib");
    // One cent short is the smallest shortage there is in money, and it is already refused.
    type("25.39");
    EXPECT_EQ(out(), "Çatmır: 0.01 ₼");
    EXPECT_EQ(out_color(), COLOR_RED);
    press("Return");
    EXPECT_TRUE(d->alive());
    EXPECT_EQ(d->bells(), 1);
    EXPECT_EQ(d->amt->get(), "25.39");  // nothing changes on a refusal
    // A comma works as the decimal sign, and 25,4 equals the total of 25.40, so the change is a
    // real 0.00 and not missing.
    type("25,4");
    EXPECT_EQ(out(), "Qalıq: 0.00 ₼");
    EXPECT_EQ(out_color(), COLOR_EMERALD);
    press("Return");
    ASSERT_TRUE(d->answer());
    const PaymentResult& r = *d->answer();
    EXPECT_EQ(r.method, PaymentMethod::Cash);
    EXPECT_DOUBLE_EQ(r.cash, 25.40);
    EXPECT_EQ(r.given, 25.4);
    EXPECT_EQ(r.change, 0.0);
    EXPECT_TRUE(r.disc_rule.is_null());
    EXPECT_FALSE(r.bonus);
    EXPECT_FALSE(r.credit);
}

// Nothing typed stands for the exact amount. The answer leaves given and change unset, which tells
// this case from an amount that was typed and gave 0.00 back.
TEST_F(PaymentDialogAmounts, AnEmptyCashEntryIsTheExactAmount) {
    open_dialog(sale(25.40));
    press("Return");
    ASSERT_TRUE(d->answer());
    EXPECT_DOUBLE_EQ(d->answer()->cash, 25.40);
    EXPECT_FALSE(d->answer()->given);
    EXPECT_FALSE(d->answer()->change);
}

TEST_F(PaymentDialogAmounts, TheTotalShownIsTheTotalAnswered) {
    // A total that comes with noise of binary arithmetic is shown and answered as cents.
    open_dialog(sale(0.1 + 0.2));
    EXPECT_EQ(text_of(d->big), "0.30 ₼");
    press("k");
    press("Return", d->win->path());
    ASSERT_TRUE(d->answer());
    // EXPECT_EQ on purpose: 0.1 + 0.2 is 0.30000000000000004, which EXPECT_DOUBLE_EQ would accept
    // as 0.3, so only the exact comparison shows that the total was rounded.
    EXPECT_EQ(d->answer()->card, 0.3);
}

TEST_F(PaymentDialogAmounts, MixedSplitsTheTotalOrFallsBackToOneMethod) {
    struct Case {
        std::string typed;
        std::optional<std::string> method;
        double cash, card;
    };
    // A split in which one part is nothing is answered as the single method that pays it all: 0 in
    // cash becomes Kart, 100 becomes Nəğd. An empty entry is refused here, unlike in plain cash,
    // because the cash part cannot be guessed.
    const Case cases[] = {{"", std::nullopt, 0, 0},
                          {"40", "Qarışıq", 40, 60},
                          {"0", "Kart", 0, 100},
                          {"100", "Nəğd", 100, 0},
                          {"100.01", std::nullopt, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        PaymentRequest r = sale(100);
        r.initial = "Qarışıq";
        open_dialog(r);
        type(c.typed);
        press("Return");
        // Fatal because the lines below read the answer; a refused row takes the branch that
        // checks the bell and goes on to the next case.
        ASSERT_EQ(d->answer().has_value(), c.method.has_value());
        if (!c.method) {
            EXPECT_TRUE(d->alive());
            EXPECT_EQ(d->bells(), 1);
            continue;
        }
        EXPECT_EQ(payment_method_text(d->answer()->method), *c.method);
        EXPECT_DOUBLE_EQ(d->answer()->cash, c.cash);
        EXPECT_DOUBLE_EQ(d->answer()->card, c.card);
        // Holds for the row that turns into Nəğd as well: the typed 100 was a share of the total,
        // not money handed over for change.
        EXPECT_FALSE(d->answer()->given);
    }
}

TEST_F(PaymentDialogAmounts, CreditWithoutACustomerOffersThePicker) {
    PaymentRequest r = sale_on_credit(80, CreditContext{});
    r.initial = "Nisyə";
    open_dialog(r);
    EXPECT_EQ(out(), "Müştəri seçilməyib");
    EXPECT_EQ(text_of(d->lbl), "İndi ödənilən nağd (boş — hamısı borca)");
    ASSERT_TRUE(d->cust_btn_shown());
    const auto order = packed(d->card);
    const auto note_at = std::find(order.begin(), order.end(), d->note->outer());
    ASSERT_NE(note_at, order.end());
    EXPECT_EQ(*(note_at + 1), d->cust_btn->outer());  // right under the hint line
    EXPECT_EQ(text_of(d->cust_btn), "👤  Müştəri seç (F7)");
    press("Return");
    EXPECT_TRUE(d->alive());
    EXPECT_EQ(d->bells(), 1);
    // A customer picked: the button goes, the debt line comes.
    d->credit()->cust = Record{{"id", 3}, {"name", "Günel"}};
    // Changing the credit context does not redraw anything by itself; show() works out the lines
    // and the button again.
    d->show();
    loop::settle();
    EXPECT_FALSE(d->cust_btn_shown());
    // An empty manager means that Tk no longer lays the button out, which checks the real layout
    // beside the dialog's own cust_btn_shown.
    EXPECT_EQ(tk({"winfo", "manager", d->cust_btn->outer()}), "");
    EXPECT_EQ(out(), "Borca: 80.00 ₼");
    EXPECT_EQ(note(), "Günel: borc 0.00 ₼ → 80.00 ₼");
    // 30 paid now out of 80 leaves 50 as debt; this customer has no limit, so force stays false.
    type("30");
    press("Return");
    ASSERT_TRUE(d->answer());
    EXPECT_EQ(payment_method_text(d->answer()->method), "Nisyə");
    EXPECT_DOUBLE_EQ(d->answer()->cash, 30);
    EXPECT_EQ(d->answer()->credit, 50.0);
    EXPECT_FALSE(d->answer()->force);
}

// Being offline comes before the missing customer: the context has none either, yet the picker is
// not offered, since choosing one would not make credit possible.
TEST_F(PaymentDialogAmounts, CreditWhileOfflineIsRefusedWithoutThePicker) {
    CreditContext c;
    c.offline = true;
    PaymentRequest r = sale_on_credit(80, c);
    r.initial = "Nisyə";
    open_dialog(r);
    EXPECT_EQ(out(), "Oflayn — nisyə olmur");
    EXPECT_FALSE(d->cust_btn_shown());
    press("Return");
    EXPECT_TRUE(d->alive());
    EXPECT_EQ(d->bells(), 1);
}

TEST_F(PaymentDialogAmounts, OnlyAnAdminTakesACustomerOverTheCreditLimit) {
    // A debt of 180 plus this sale's 50 makes 230, over the limit of 200, so confirming depends on
    // who is signed in.
    PaymentRequest r = sale_on_credit(50, customer_credit(180, 200));
    r.initial = "Nisyə";
    const std::string question =
        "Borc limiti|Rəşad Əliyev: borc limiti (200.00 ₼) keçilir.\nAdmin kimi yenə də nisyə yazılsın?";

    host->admin = false;  // a cashier: the bell, no question
    open_dialog(r);
    EXPECT_EQ(out_color(), COLOR_RED);
    press("Return");
    EXPECT_TRUE(d->alive());
    EXPECT_EQ(d->bells(), 1);
    EXPECT_TRUE(dialogs->questions.empty());

    host->admin = true;  // an admin's no: the dialog stays, without the bell
    // Used up one per question: the first Return gets the no, the second the yes, both in the same
    // open dialog.
    dialogs->answers = {false, true};
    open_dialog(r);
    press("Return");
    EXPECT_TRUE(d->alive());
    EXPECT_EQ(d->bells(), 0);
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0], question);
    press("Return");  // and the yes
    ASSERT_TRUE(d->answer());
    // Only the admin's yes sets force; the credit stays the full 50, since going over the limit
    // does not change the sums.
    EXPECT_TRUE(d->answer()->force);
    EXPECT_EQ(d->answer()->credit, 50.0);
    EXPECT_DOUBLE_EQ(d->answer()->cash, 0.0);
}

TEST_F(PaymentDialogAmounts, TheBonusChosenGoesBackWithEverySaleAnswer) {
    PaymentRequest r = sale(30);
    BonusContext b;
    // Half a cent on purpose: 12.345 is rounded half up to 12.35 when the dialog takes it over,
    // and the same 12.35 goes back with the answer.
    b.cur = 12.345;
    b.recalc = [](double bonus) { return 42.345 - bonus; };
    r.bonus = b;
    open_dialog(r);
    EXPECT_DOUBLE_EQ(d->bon(), 12.35);
    d->set_total(29.996);  // the row's new amount due, shown and answered as cents
    EXPECT_EQ(text_of(d->big), "30.00 ₼");
    type("40");
    EXPECT_EQ(out(), "Qalıq: 10.00 ₼");
    press("Return");
    ASSERT_TRUE(d->answer());
    EXPECT_EQ(d->answer()->bonus, 12.35);
    EXPECT_DOUBLE_EQ(d->answer()->cash, 30.0);

    // A return never carries a bonus, even when one is handed over.
    PaymentRequest back = refund(10);
    // The same bonus context as in the sale above, so the missing row is due to the return and not
    // to an empty context.
    back.bonus = b;
    open_dialog(back);
    EXPECT_EQ(d->bonus_row, nullptr);
    press("Return", d->win->path());
    ASSERT_TRUE(d->answer());
    EXPECT_FALSE(d->answer()->bonus);
    EXPECT_FALSE(d->answer()->given);
}

TEST_F(PaymentDialogAmounts, APickerKeepsTheDialogUntilItCallsBack) {
    PaymentRequest r = sale_on_credit(80, CreditContext{});
    open_dialog(r);
    loop::wait(150);
    // Watches the dialog without keeping it alive, so the test can tell who still owns it once its
    // own pointer is gone.
    std::weak_ptr<PaymentDialog> weak = d;
    PaymentDialog& dlg = *d;
    // The picker opens through the dialog's own host and closes without a choice: the
    // dialog takes its grab back.
    PaymentDialogPort& port = dlg;
    port.release_grab();
    EXPECT_EQ(ui::grab_current(), "");
    // The callback given here captures a bare reference, which owns nothing. Whatever keeps the
    // dialog alive until the pick must therefore come from picker_host.
    dlg.picker_host().pick_customer(
        "Nisyə — müştərini seçin",
        [&port](const Record& c) {
            port.credit()->cust = c;  // what the pick does with the dialog, also once it closed
        },
        {});
    ASSERT_EQ(host->picks.size(), 1u);
    // Plays the picker closing without a choice. Without the grab taken back, the till behind the
    // dialog would accept clicks while the payment is still open.
    host->closed();
    EXPECT_EQ(ui::grab_current(), dlg.win->path());
    // The cashier closes the dialog before the pick calls back: the object lives on.
    dlg.cancel();
    // Drops the test's own pointer; from here `dlg` and `port` are valid only as long as the
    // stored picker callbacks hold the dialog.
    d.reset();
    ASSERT_FALSE(weak.expired());
    // A late pick writes into the closed dialog's credit context, which works only because the
    // object still exists.
    host->pick(Record{{"id", 9}, {"name", "Samir"}});
    // Both stored callbacks may own the dialog, so both are cleared. The weak pointer then has to
    // expire, which shows that no cycle keeps the dialog for good.
    host->pick = nullptr;
    host->closed = nullptr;
    EXPECT_TRUE(weak.expired());
}

TEST_F(PaymentDialogAmounts, RunWaitsForTheWindowAndAnswers) {
    // The cashier types 30 and presses Enter while run_payment_dialog waits.
    ui::Tk::get().after(150, [this] {
        // run_payment_dialog makes its own dialog and `d` does not point to it, so the window is
        // found by its title and the entry among its children.
        ui::Toplevel* w = payment_window("Satış");
        ASSERT_NE(w, nullptr);
        auto entries = all<ui::Entry>(w);
        ASSERT_FALSE(entries.empty());
        entries[0]->insert("0", "30");
        press("Return", entries[0]->entry_path());
    });
    const std::optional<PaymentResult> paid = run_payment_dialog(*host, sale(25.40));
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->method, PaymentMethod::Cash);
    EXPECT_EQ(paid->given, 30.0);
    // Exact on purpose: 30 − 25.40 in binary is slightly more than 4.6, so equality shows that the
    // change was rounded to cents.
    EXPECT_EQ(paid->change, 4.6);
    EXPECT_EQ(payment_window("Satış"), nullptr);

    ui::Tk::get().after(150, [this] {
        ui::Toplevel* w = payment_window("Qaytarma");
        ASSERT_NE(w, nullptr);
        press("Escape", w->path());
    });
    // An empty optional is how a cancelled dialog reaches the caller.
    EXPECT_FALSE(run_payment_dialog(*host, refund(10)));
    EXPECT_EQ(payment_window("Qaytarma"), nullptr);
    EXPECT_EQ(host->scheduled.back(), (std::pair<std::string, int>("_refocus_pos", 80)));
}

class TillPaymentDialog : public PaymentDialogTest {};

TEST_F(TillPaymentDialog, TheTillsDialogCancelledGivesTheSearchItsFocusBack) {
    open_shift();
    open_pos();
    ASSERT_NE(page(), nullptr);
    // Proves that the scheduled check ran while the dialog was open. Without it, a _pay_dialog
    // that returned at once with no payment would pass.
    bool seen = false;
    ui::Tk::get().after(200, [this, &seen] {
        ui::Toplevel* w = payment_window("Satış");
        ASSERT_NE(w, nullptr);
        seen = true;
        EXPECT_EQ(ui::grab_current(), w->path());
        press("Escape", w->path());
    });
    // Opening the till may have scheduled refocuses of its own, so only the difference made by
    // this dialog is counted.
    const int before = window->times_scheduled("_refocus_pos");
    EXPECT_FALSE(till()._pay_dialog(sale(3.15)));
    EXPECT_TRUE(seen);
    EXPECT_EQ(window->times_scheduled("_refocus_pos"), before + 1);
    loop::wait(150);
    // The focus may sit on a widget inside the search entry rather than on its outer path, hence
    // the test for being within it.
    EXPECT_TRUE(ui::path_within(focus_asked(), page()->search_entry->path()));
}

}  // namespace
}  // namespace varokan::app::pos_test

namespace varokan::app::pos_test {
namespace {

TEST_F(TillPaymentDialog, TheTillsHostReadsAndSetsTheSalesCustomer) {
    open_shift();
    open_pos();
    // Scheduled first because _pay_dialog blocks; the till's host is read only after the call,
    // once a dialog has been shown.
    ui::Tk::get().after(150, [this] {
        if (ui::Toplevel* w = payment_window("Qaytarma")) press("Escape", w->path());
    });
    EXPECT_FALSE(till()._pay_dialog(refund(2)));
    ASSERT_NE(till()._pay_host, nullptr);
    PaymentHost& h = *till()._pay_host;
    EXPECT_EQ(&h.main_window(), static_cast<ui::RootWindow*>(window.get()));
    EXPECT_TRUE(h.is_admin());
    // The same host object is asked again, so is_admin has to look up the signed-in user on each
    // call and not remember the first answer.
    sign_in_cashier();
    EXPECT_FALSE(h.is_admin());

    const Record made = store().add_customer("Səbinə Hüseynova", "0505550101");
    // The store may answer with the whole customer or with the bare id; both are accepted here.
    const Record id = made.is_object() ? made["id"] : made;
    // Changed after the customer was made, so the 7.25 can only come from a new reading of the
    // store and not from `made`.
    store().set_customer_bonus(id, 7.25);
    const Record fresh = h.fetch_customer(id);
    ASSERT_TRUE(fresh.is_object());
    EXPECT_DOUBLE_EQ(fresh["bonus"].get<double>(), 7.25);
    EXPECT_TRUE(h.fetch_customer(Record(987654)).is_null());  // none such: null, no failure

    EXPECT_TRUE(h.sale_customer().is_null());
    h.set_sale_customer(fresh);
    // The host keeps no customer of its own to be out of step: what is set must show up in the
    // till's sale and be read back the same.
    EXPECT_EQ(till().cart_customer, fresh);
    EXPECT_EQ(h.sale_customer(), fresh);
}

}  // namespace
}  // namespace varokan::app::pos_test
