// The sale screen's keys, pressed as a user would (Tk key events on the real window): what
// typing anywhere does, Escape, Enter, "*", the space bar and the other pay keys, keys from
// dialogs and text fields, Ctrl+M and Ctrl+Q on and off the sale screen; and the key list
// with the classic key strip of buttons.
#include <array>

#include "app/screens/pos/till_cash_in.h"
#include "store/money.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/theme.h"
#include "ui/window.h"
#include "tests/app/event_loop.h"
// Last: its macros (None, Status, Bool) would clash with names in the headers above.
#include <X11/Xlib.h>

namespace varokan::app::pos_test {
namespace {

// Puts the X server's keyboard focus on the root window, where it stands without a window
// manager once a window of the program that held it has closed.
void x_focus_to_root() {
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    XSetInputFocus(d, DefaultRootWindow(d), RevertToParent, CurrentTime);
    XSync(d, False);
    XCloseDisplay(d);
}

// The parent of the X window `w`; 0 when it cannot be read.
Window x_parent(Display* d, Window w) {
    Window root = 0, up = 0, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &up, &kids, &n)) return 0;
    if (kids) XFree(kids);
    return up;
}

// The X server's keyboard focus stands in the main window (on the frame Tk wraps it in, or
// on a window inside that), where the key presses of the keyboard go.
bool x_focus_in_main_window() {
    const auto main =
        static_cast<Window>(std::stoull(ui::Tk::get().call({"winfo", "id", "."}), nullptr, 16));
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    const Window root = DefaultRootWindow(d);
    Window frame = x_parent(d, main);
    if (frame == root || frame == 0) frame = main;
    Window w = 0;
    int revert = 0;
    XGetInputFocus(d, &w, &revert);
    bool inside = false;
    for (; w != 0 && w != PointerRoot && w != root && !inside; w = x_parent(d, w))
        inside = w == frame;
    XCloseDisplay(d);
    return inside;
}

using Calls = std::vector<std::string>;

// The sale till with the operations the keys start noted instead of run.
class SpyTill : public SaleTill {
  public:
    using SaleTill::SaleTill;
    void _checkout(bool nofiscal) override { note(nofiscal ? "gift" : "checkout"); }
    KeyAnswer _pos_products_dialog() override { return noted("products"); }
    void _price_check() override {
        note("price");
        if (real_price_check) SaleTill::_price_check();
    }
    void _open_cart_discount() override { note("discount"); }
    void _open_customer_dialog() override { note("customer"); }
    void _pos_new_tab() override { note("hold"); }
    void _return_cart() override { note("return"); }
    KeyAnswer _pos_debt_payment() override { return noted("debt"); }
    bool _pos_credit() override { return credit; }
    std::vector<PosKey> _pos_extra_keys(ui::Widget* keys) override {
        if (!extra) return SaleTill::_pos_extra_keys(keys);
        return {{"F12", "ilkin qeyd", [this] { note("extra"); }}};
    }

    Calls calls;
    bool credit = false;
    bool extra = false;
    bool real_price_check = false;  // F3 also opens the price check window

  private:
    void note(const std::string& call) { calls.push_back(call); }
    KeyAnswer noted(const std::string& call) {
        note(call);
        return ui::Flow::Break;
    }
};

class TillKeysTest : public PosTest {
  protected:
    TillKeysTest() {
        pos_test_till = [](AppContext& ctx, TillHost& host) {
            return std::make_unique<SpyTill>(ctx, host);
        };
    }
    ~TillKeysTest() override { pos_test_till = nullptr; }
    void SetUp() override {
        PosTest::SetUp();
        open_shift();
        store().set_meta("pos_cart_tools", "0");
        open_pos();
        ASSERT_NE(page(), nullptr);
    }
    SpyTill& spy() { return dynamic_cast<SpyTill&>(till()); }
    std::string search() { return page()->search_var->get(); }
    // A widget of the page that is no text field (the product area).
    std::string tiles() { return page()->product_area->path(); }
    std::string search_field() { return page()->search_entry->entry_path(); }
    // A letter and F1 sent where the keyboard focus is, as the keyboard sends them: the
    // letter goes into the search and F1 opens the product list.
    void expect_keys_reach_the_till() {
        const std::string focused = focus().empty() ? "." : focus();
        spy().calls.clear();
        tk({"event", "generate", focused, "<KeyPress>", "-keysym", "a"});
        loop::settle();
        EXPECT_EQ(search(), "a");
        tk({"event", "generate", focused, "<KeyPress>", "-keysym", "F1"});
        loop::settle();
        EXPECT_EQ(spy().calls, Calls{"products"});
    }
    std::string focus() { return tk({"focus"}); }
    double quantity_in_cart(const std::string& pid) {
        for (const Record& line : to_record(window->cart.lines))
            if (varokan::text_of(line["product"]["id"]) == pid) return line["quantity"].get<double>();
        return 0;
    }
    // Clicks the side menu's button of `view` as the mouse does, and lets the screen settle.
    void click_nav(const std::string& view) {
        ui::Widget* b = window->nav_buttons.at(view);
        tk({"event", "generate", b->path(), "<Enter>"});
        tk({"event", "generate", b->path(), "<Button-1>", "-x", 10, "-y", 10});
        tk({"event", "generate", b->path(), "<ButtonRelease-1>", "-x", 10, "-y", 10});
        loop::wait(120);
    }
    bool cash_in_open() { return till()._cash_in_dlg && till()._cash_in_dlg->win; }
    void close_cash_in() {
        if (cash_in_open()) till()._cash_in_dlg->close();
        loop::settle();
    }
    // The cash-in windows standing now.
    int cash_in_windows() {
        int n = 0;
        for (const std::string& w : ui::split_list(tk({"winfo", "children", "."})))
            n += tk({"winfo", "class", w}) == "Toplevel" && tk({"wm", "title", w}) == "Kassaya mədaxil";
        return n;
    }
    double cash_in_total(const Record& shift) {
        double total = 0;
        for (const Record& row : store().list_cash_in(shift["id"])) total += money(row["amount"]);
        return total;
    }
    void add_line() {
        till().cart().lines.push_back(
            cart_line_of(Record{{"id", plov}, {"name", "Çörək"}, {"qty", 1}, {"price", 0.8}}));
    }
    // Presses `keysym` (with the modifier bits `state`) in the widget `path`, the focus
    // there; true when the key went on past every binding of the program.
    bool press(const std::string& path, const std::string& keysym, int state = 0) {
        const std::string tags = tk({"bindtags", path});
        if (tags.find("probe") == std::string::npos)
            tk({"bindtags", path, tk({"concat", tags, "probe"})});
        ui::Tk::get().eval_script("set ::probe_seen 0; bind probe <KeyPress> {set ::probe_seen 1}");
        spy().calls.clear();
        loop::give_focus(path);
        tk({"event", "generate", path, "<KeyPress>", "-keysym", keysym, "-state", state});
        loop::settle();
        return ui::Tk::get().eval_script("set ::probe_seen") == "1";
    }
    // A text field of the main window outside the scan row, and a separate window.
    ui::Entry* other_field() {
        if (!field_) {
            field_ = page()->pos_container->make<ui::Entry>();
            field_->grid(Record{{"row", 9}, {"column", 0}});
            loop::settle();
        }
        return field_;
    }
    ui::Toplevel* dialog() {
        if (!dialog_) {
            dialog_ = window->make<ui::Toplevel>();
            loop::settle();
        }
        return dialog_;
    }

  private:
    ui::Entry* field_ = nullptr;
    ui::Toplevel* dialog_ = nullptr;
};

TEST_F(TillKeysTest, TypingAnywhereOnTheTillGoesToTheSearch) {
    struct Case {
        std::string name;
        std::string where;  // "tiles", "search", "field", "dialog"
        std::string keysym;
        int state;  // X11 modifier bits: Shift 1 (the keyboard sends * as Shift+8), Control 4
        std::string before, kept;  // search text before, the kept text after a pick
        std::string after;         // search text after
        bool went_on;
    };
    const std::vector<Case> cases = {
        {"letter on a tile", "tiles", "a", 0, "", "", "a", false},
        {"digit after digits", "tiles", "7", 0, "476", "", "4767", false},
        {"letter replaces the kept text", "tiles", "b", 0, "Çay", "Çay", "b", false},
        {"letter typed in the search itself", "search", "a", 0, "", "", "a", true},
        {"letter typed in another text field", "field", "a", 0, "x", "", "x", true},
        {"letter in a dialog window", "dialog", "a", 0, "x", "", "x", true},
        {"Control with a letter", "tiles", "a", 4, "", "", "", true},
        {"Tab types nothing", "tiles", "Tab", 0, "x", "", "x", true},
        {"BackSpace types nothing", "tiles", "BackSpace", 0, "xy", "", "xy", true},
        {"function key", "tiles", "F12", 0, "x", "", "x", true},
        {"Enter with an empty search", "tiles", "Return", 0, "", "", "", true},
        {"Enter with a blank search", "tiles", "KP_Enter", 0, "  ", "", "  ", true},
        {"Enter with a code runs the search's Enter", "tiles", "Return", 0, "4760001000011", "",
         "?", false},
        {"* asks for the quantity", "tiles", "asterisk", 1, "", "", "", false},
        {"keypad * asks for the quantity, the digits before it go", "tiles", "KP_Multiply", 0, "12", "", "",
         false},
        {"* in another text field stays there", "field", "asterisk", 1, "", "", "", true},
    };
    for (const auto& c : cases) {
        page()->search_var->set(c.before);
        till().scan()._pos_kept_q = c.kept;
        other_field()->erase("0");
        const std::string path = c.where == "tiles"    ? tiles()
                                 : c.where == "search" ? search_field()
                                 : c.where == "field"  ? other_field()->entry_path()
                                                       : dialog()->path();
        EXPECT_EQ(press(path, c.keysym, c.state), c.went_on) << c.name;
        if (c.after != "?") {
            EXPECT_EQ(search(), c.after) << c.name;
        }
        EXPECT_TRUE(spy().calls.empty()) << c.name;
        EXPECT_EQ(window->current_view, "pos") << c.name;
    }
    // A letter from a tile leaves the focus in the search, at the end of its text.
    page()->search_var->set("");
    press(tiles(), "c");
    EXPECT_EQ(focus(), search_field());
    EXPECT_EQ(tk({search_field(), "index", "insert"}), "1");
    // The letter typed into the other field is there, once.
    other_field()->erase("0");
    press(other_field()->entry_path(), "z");
    EXPECT_EQ(other_field()->get(), "z");
}

TEST_F(TillKeysTest, EscapeClearsTheSearchOrLeavesTheTill) {
    struct Case {
        std::string name;
        std::string where;
        std::string before;
        std::string view_after;
    };
    const std::vector<Case> cases = {
        {"a search text", "tiles", "çay", "pos"},
        {"blanks count as text", "tiles", "   ", "pos"},
        {"from the search itself", "search", "süd", "pos"},
        {"from another text field", "field", "süd", "pos"},
        {"empty search: home", "tiles", "", "blank"},
    };
    for (const auto& c : cases) {
        if (window->current_view != "pos") open_pos();
        page()->search_var->set(c.before);
        const std::string path = c.where == "tiles"    ? tiles()
                                 : c.where == "search" ? search_field()
                                                       : other_field()->entry_path();
        EXPECT_FALSE(press(path, "Escape")) << c.name;
        EXPECT_EQ(window->current_view, c.view_after) << c.name;
        if (c.view_after == "pos") {
            EXPECT_EQ(search(), "") << c.name;
        }
    }
    // In a dialog window Escape is not the till's.
    open_pos();
    page()->search_var->set("çay");
    press(dialog()->path(), "Escape");
    EXPECT_EQ(search(), "çay");
    EXPECT_EQ(window->current_view, "pos");
}

TEST_F(TillKeysTest, EnterAndEscapeDismissTheScanErrorPopupOtherKeysStillType) {
    // A popup of its own each time: dismissing it may destroy it.
    auto popup = [&] { return page()->pos_container->make<ui::Frame>(); };
    // Escape drops what came while the card stood; Enter looks it up (here a code nobody
    // has, so its own card comes), and with nothing typed only closes the card.
    struct Case {
        const char* key;
        const char* typed;
        bool error_after;
    } cases[] = {{"Return", "999", true},  {"KP_Enter", "999", true}, {"Escape", "999", false},
                 {"Return", "", false},    {"KP_Enter", "", false}};
    for (const Case& c : cases) {
        const std::string what = std::string(c.key) + " '" + c.typed + "'";
        till()._clear_scan_error();
        page()->_scan_popup = popup();
        till().scan()._scan_error_on = true;
        till().scan()._scan_error_code = "111";
        page()->search_var->set(c.typed);
        EXPECT_FALSE(press(tiles(), c.key)) << what;
        EXPECT_EQ(search(), "") << what;
        EXPECT_EQ(till().scan()._scan_error_on, c.error_after) << what;
        if (c.error_after) EXPECT_EQ(till().scan()._scan_error_code, c.typed) << what;
        EXPECT_EQ(focus_settled(), search_field()) << what;
        EXPECT_EQ(window->current_view, "pos") << what;
    }
    till()._clear_scan_error();
    page()->_scan_popup = popup();
    page()->search_var->set("");
    press(tiles(), "k");
    EXPECT_EQ(search(), "k");
}

TEST_F(TillKeysTest, TheSpaceBarPaysOnlyWhenItIsThePayKeyAndNoTextWantsIt) {
    struct Case {
        std::string name;
        std::string pay_key;
        bool goods;
        std::string where;
        std::string before, kept;
        bool pays;
        std::string after;  // the search text after
    };
    const std::vector<Case> cases = {
        {"empty search", "Space", true, "search", "", "", true, ""},
        {"kept search after a pick", "Space", true, "search", "Çay", "Çay", true, ""},
        {"a name being typed", "Space", true, "search", "Süd", "", false, "Süd "},
        {"another text field", "Space", true, "field", "", "", false, ""},
        {"a tile", "Space", true, "tiles", "", "", true, ""},
        {"empty cart: a blank is typed", "Space", false, "tiles", "", "", false, " "},
        {"pay key F5: a blank is typed", "F5", true, "tiles", "", "", false, " "},
        {"no settings value: a blank is typed", "", true, "tiles", "a", "", false, "a "},
    };
    for (const auto& c : cases) {
        window->settings["pos_pay_key"] = c.pay_key;
        till().cart().lines.clear();
        if (c.goods) add_line();
        page()->search_var->set(c.before);
        tk({search_field(), "selection", "clear"});
        page()->search_entry->icursor("end");
        till().scan()._pos_kept_q = c.kept;
        if (!c.kept.empty()) page()->search_entry->select_all();
        other_field()->erase("0");
        const std::string path = c.where == "tiles"    ? tiles()
                                 : c.where == "search" ? search_field()
                                                       : other_field()->entry_path();
        const bool went_on = press(path, "space");
        EXPECT_EQ(spy().calls, c.pays ? Calls{"checkout"} : Calls{}) << c.name;
        if (c.pays) {
            EXPECT_FALSE(went_on) << c.name;
        }
        EXPECT_EQ(search(), c.after) << c.name;
        if (c.where == "field") {
            EXPECT_EQ(other_field()->get(), " ") << c.name;
        }
    }
}

// The till shown again from the page cache, reached through the side menu's buttons as a
// user clicks them, answers its keys as on its first showing: F1 opens the product list
// and a letter typed on the tiles goes into the search.
TEST_F(TillKeysTest, BackThroughTheSideMenuTheTillsKeysWork) {
    for (const char* away : {"dashboard", "history"}) {
        SCOPED_TRACE(away);
        click_nav(away);
        ASSERT_EQ(window->current_view, away);
        click_nav("pos");
        ASSERT_EQ(window->current_view, "pos");
        ASSERT_NE(page(), nullptr);
        page()->search_var->set("");
        loop::wait(400);
        EXPECT_EQ(focus(), search_field());
        expect_keys_reach_the_till();
    }
}

// Without a window manager a click leaves the X server's keyboard focus where it was: on
// the root window once a window of the program that held it has closed. The till shown
// quickly, with no cover over it, takes the keyboard back into the window whether its page
// comes from the page cache or is built anew: F1 opens the product list and a letter goes
// into the search.
TEST_F(TillKeysTest, BackThroughTheSideMenuTheTillTakesTheKeyboardBack) {
    struct Case {
        std::string away;
        bool built_anew;
    };
    const std::vector<Case> cases = {
        {"dashboard", false}, {"history", false}, {"dashboard", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away + (c.built_anew ? ", built anew" : ", from the page cache"));
        click_nav(c.away);
        ASSERT_EQ(window->current_view, c.away);
        ASSERT_TRUE(run_until([&] { return !window->page_cover()._freeze_cov; }, 3000, 1));
        if (c.built_anew) window->_invalidate_views();
        x_focus_to_root();
        ASSERT_TRUE(run_until([&] { return focus().empty(); }, 3000, 1));
        window->pages()._nav_ms["pos"] = 0;
        click_nav("pos");
        ASSERT_EQ(window->current_view, "pos");
        ASSERT_NE(page(), nullptr);
        page()->search_var->set("");
        EXPECT_TRUE(run_until([&] { return focus() == search_field(); }, 3000, 1))
            << "the focus is on \"" << focus() << "\"";
        expect_keys_reach_the_till();
    }
}

// Without a window manager the X server's keyboard focus falls to the root window when the
// price check window that held it closes. However it is closed, the till takes the keyboard
// back: a code scanned afterwards goes into the cart and F1 opens the product list.
TEST_F(TillKeysTest, AfterThePriceCheckClosesTheTillHasTheKeyboard) {
    spy().real_price_check = true;
    struct Case {
        std::string how;
        std::function<void(SaleTill::PriceCheckWin&)> close;
    };
    auto key_in = [this](const std::string& keysym) {
        return [this, keysym](SaleTill::PriceCheckWin&) {
            tk({"event", "generate", focus(), "<KeyPress>", "-keysym", keysym});
        };
    };
    const std::vector<Case> cases = {
        {"Escape", key_in("Escape")},
        {"F3 again", key_in("F3")},
        {"the close button", [](SaleTill::PriceCheckWin& pc) { pc.close_btn->invoke(); }},
    };
    double in_cart = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        page()->search_var->set("");
        ASSERT_TRUE(loop::give_focus(search_field()));
        ASSERT_TRUE(run_until([&] { return x_focus_in_main_window(); }, 3000, 1));
        tk({"event", "generate", search_field(), "<KeyPress>", "-keysym", "F3"});
        ASSERT_TRUE(run_until([&] { return till()._pc_win() != nullptr; }, 3000, 1));
        SaleTill::PriceCheckWin& pc = *till()._pc_win();
        const std::string pc_entry = pc.ent->entry_path();
        ASSERT_TRUE(run_until([&] { return focus() == pc_entry; }, 3000, 1)) << focus();
        c.close(pc);
        loop::settle();
        ASSERT_EQ(till()._pc_win(), nullptr);
        EXPECT_TRUE(run_until([&] { return focus() == search_field(); }, 3000, 1))
            << "the focus is on \"" << focus() << "\"";
        EXPECT_TRUE(run_until([&] { return x_focus_in_main_window(); }, 3000, 1));
        if (focus().empty()) continue;  // the keyboard reaches no window of the program
        // A scanner types the code and Enter where the focus is.
        for (const char digit : std::string("4760001000011"))
            tk({"event", "generate", focus(), "<KeyPress>", "-keysym", std::string(1, digit)});
        tk({"event", "generate", focus(), "<KeyPress>", "-keysym", "Return"});
        loop::settle();
        EXPECT_EQ(quantity_in_cart(plov), ++in_cart);
        expect_keys_reach_the_till();
    }
}

TEST_F(TillKeysTest, ThePayKeysPayTheGiftKeyNeedsFiscalSending) {
    struct Case {
        std::string pay_key;
        std::string pressed;
        bool pays;
    };
    const std::vector<Case> cases = {
        {"F5", "F5", true},         {"F4", "F4", true},           {"F12", "F12", true},
        {"KP_Add", "KP_Add", true}, {"KP_Add", "F5", true},       {"Space", "F5", true},
        {"F5", "F4", false},        {"F5", "F12", false},         {"F7", "F4", false},
        {"F4", "F12", false},       {"F5", "KP_Subtract", false},
    };
    add_line();
    for (const auto& c : cases) {
        window->settings["pos_pay_key"] = c.pay_key;
        page()->search_var->set("");
        const bool went_on = press(tiles(), c.pressed);
        EXPECT_EQ(spy().calls, c.pays ? Calls{"checkout"} : Calls{})
            << c.pay_key << " " << c.pressed;
        if (c.pays && c.pressed != "F5") {
            EXPECT_FALSE(went_on) << c.pay_key << " " << c.pressed;
        }
    }
    // No gift key chosen: the keypad minus is no gift sale.
    EXPECT_EQ(till()._pay_key_hit("KP_Subtract"), ui::Flow::Go);
    // Off the sale screen a pay key starts nothing.
    window->settings["pos_pay_key"] = "F4";
    window->_navigate("blank");
    loop::settle();
    press(window->content->path(), "F4");
    EXPECT_TRUE(spy().calls.empty());
}

TEST_F(TillKeysTest, KeysOffTheLiveTillAreLeftAlone) {
    window->_navigate("blank");
    loop::settle();
    for (const char* key : {"a", "Escape", "space", "asterisk", "Return"}) {
        EXPECT_TRUE(press(window->content->path(), key)) << key;
        EXPECT_TRUE(spy().calls.empty()) << key;
    }
    EXPECT_EQ(window->current_view, "blank");
}

TEST_F(TillKeysTest, CtrlMAndCtrlQActOnlyWhileTheTillIsShown) {
    // On the till, from the page and from a dialog window, either letter case.
    EXPECT_FALSE(press(tiles(), "m", 4));
    EXPECT_TRUE(cash_in_open());
    close_cash_in();
    EXPECT_FALSE(press(dialog()->path(), "M", 4 | 2));
    EXPECT_TRUE(cash_in_open());
    // While it is open, Ctrl+M opens no second one.
    EXPECT_FALSE(press(tiles(), "m", 4));
    EXPECT_EQ(cash_in_windows(), 1);
    close_cash_in();
    EXPECT_FALSE(press(tiles(), "q", 4));
    EXPECT_FALSE(press(tiles(), "Q", 4 | 1));
    // After leaving the till they go on to whatever has the focus.
    window->_navigate("blank");
    loop::settle();
    for (const char* key : {"m", "M", "q", "Q"}) {
        EXPECT_TRUE(press(window->content->path(), key, 4)) << key;
        EXPECT_TRUE(press(dialog()->path(), key, 4)) << key;
    }
    EXPECT_FALSE(cash_in_open());
    // A second build answers each press once.
    window->_invalidate_views();
    open_pos();
    ASSERT_NE(page(), nullptr);
    press(tiles(), "m", 4);
    EXPECT_EQ(cash_in_windows(), 1);
    close_cash_in();
}

TEST_F(TillKeysTest, CashInRecordsTheTypedAmountAndRefusesWithoutAShift) {
    struct Case {
        std::optional<std::string> typed;  // none: the dialog is closed unsaved
        double recorded;                   // 0: nothing recorded
        std::string error;                 // the dialog's red line
    };
    const std::vector<Case> cases = {
        {std::nullopt, 0, ""},
        {"12,50", 12.5, ""},
        {"3.456", 3.46, ""},
        {"abc", 0, "✗ Məbləği düzgün yazın"},
        {"0", 0, "✗ Məbləği düzgün yazın"},
        {"-5", 0, "✗ Məbləği düzgün yazın"},
    };
    const Record shift = store().open_shift_for("admin1");
    for (const auto& c : cases) {
        const double before = cash_in_total(shift);
        press(tiles(), "m", 4);
        TillCashIn* dlg = till()._cash_in_dlg.get();
        ASSERT_TRUE(dlg && dlg->win) << c.typed.value_or("-");
        if (c.typed) {
            dlg->amount->insert("0", *c.typed);
            dlg->save();
        }
        EXPECT_NEAR(cash_in_total(shift), before + c.recorded, 1e-9) << c.typed.value_or("-");
        if (dlg->win) EXPECT_EQ(varokan::text_of(dlg->error->cget("text")), c.error) << c.typed.value_or("-");
        close_cash_in();
    }
    EXPECT_TRUE(dialogs->messages.empty());
    // The shift closed meanwhile: cash in and the payout say so.
    store().close_shift(shift["id"], 0.0);
    press(tiles(), "m", 4);
    press(tiles(), "F10");
    EXPECT_FALSE(cash_in_open());
    EXPECT_EQ(dialogs->messages,
              (Calls{"warning|Növbə|Növbə bağlıdır. Kassaya mədaxil üçün növbə açın.",
                     "warning|Növbə|Növbə bağlıdır. Kassadan ödəniş üçün növbə açın."}));
}

// ----- The key list and the classic strip -----

class KeyStripTest : public TillKeysTest {
  protected:
    void SetUp() override { PosTest::SetUp(); }
    // Builds the till afresh with the cart tools row on or off.
    void build(bool tools) {
        open_shift_once();
        store().set_meta("pos_cart_tools", tools ? "1" : "0");
        window->_navigate("blank");
        window->_invalidate_views();
        till()._pos_ctools = tools;
        open_pos();
        ASSERT_NE(page(), nullptr);
    }
    void open_shift_once() {
        if (!store().open_shift_for("admin1").is_object()) open_shift();
    }
    void sellers(const std::vector<std::string>& names) {
        Record list = Record::array();
        for (const auto& name : names) list.push_back(name);
        store().save_sellers(list);
        till()._pos_sellers = names;
    }
    // The key buttons of the strip, without the race line at its right end.
    Calls strip() {
        Calls out;
        for (ui::Button* b : all<ui::Button>(page()->pos_keys_frame))
            if (b != page()->pos_race_lbl) out.push_back(text_of(b));
        return out;
    }
    Calls keys() {
        Calls out;
        for (const PosKey& k : till()._pos_keys) out.push_back(k.key);
        return out;
    }
};

TEST_F(KeyStripTest, TheClassicStripShowsTheKeysInOrder) {
    const Calls operations = {"F1  Mallar",   "F3  Qiymət yoxla",     "*  Say",
                              "F6  Endirim",  "F7  Müştəri",          "F8  Gözlət",
                              "F9  Qaytarma", "F10  Kassadan ödəniş", "Ctrl+M  Kassaya mədaxil"};
    auto with = [&](Calls tail) {
        Calls all = operations;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    build(true);
    EXPECT_EQ(strip(), with({"Ctrl+Q  Sorğu"}));
    EXPECT_EQ(page()->_pos_seller_tile, nullptr);
    build(false);
    EXPECT_EQ(strip(), with({"Ctrl+Q  Sorğu", "📌  Bron", "🗑  Təmizlə"}));
    sellers({"Leyla Məmmədova", "Orxan Əliyev"});
    spy().credit = true;
    build(false);
    EXPECT_EQ(strip(), with({"F11  Borc ödənişi", "Ctrl+Q  Sorğu", "📌  Bron",
                             "🧑\u200d💼  Satıcı", "🗑  Təmizlə"}));
    ASSERT_NE(page()->_pos_seller_tile, nullptr);
    EXPECT_EQ(text_of(page()->_pos_seller_tile), "🧑\u200d💼  Satıcı");
    // An edition's key stands after F11 and before Ctrl+Q, its title capitalised.
    spy().extra = true;
    build(true);
    EXPECT_EQ(strip(), with({"F11  Borc ödənişi", "F12  İlkin qeyd", "Ctrl+Q  Sorğu"}));
}

TEST_F(KeyStripTest, NoButtonIsCutOffOrCoveredOnANarrowScreen) {
    sellers({"Leyla Məmmədova"});
    spy().credit = true;
    build(false);
    const auto num = [&](const std::string& what, const std::string& path) {
        return std::stoi(tk({"winfo", what, path}));
    };
    // Every button shown whole inside the window, none over another.
    const auto check = [&](const std::string& when) {
        loop::wait(100);
        const int right = num("rootx", window->path()) + num("width", window->path());
        const int bottom = num("rooty", window->path()) + num("height", window->path());
        const auto buttons = all<ui::Button>(page()->pos_keys_frame);
        ASSERT_GE(buttons.size(), 14u) << when;
        std::vector<std::array<int, 4>> boxes;
        for (ui::Button* b : buttons) {
            const std::string name = text_of(b) + " " + when;
            ASSERT_EQ(tk({"winfo", "ismapped", b->path()}), "1") << name;
            const std::array<int, 4> box = {num("rootx", b->path()), num("rooty", b->path()),
                                            num("width", b->path()), num("height", b->path())};
            EXPECT_GE(box[2], num("reqwidth", b->path())) << name;
            EXPECT_LE(box[0] + box[2], right) << name;
            EXPECT_LE(box[1] + box[3], bottom) << name;
            for (const auto& o : boxes)
                EXPECT_FALSE(box[0] < o[0] + o[2] && o[0] < box[0] + box[2] &&
                             box[1] < o[1] + o[3] && o[1] < box[1] + box[3])
                    << name;
            boxes.push_back(box);
        }
    };
    check("at the build");
    // The seller tile grows with a long seller name.
    page()->_pos_seller_tile->configure(
        Record{{"text", "🧑\u200d💼  Leyla-Məmmədova-Qasımova"}});
    check("after a longer seller text");
}

TEST_F(KeyStripTest, TechnicianSwitchesDecideTheCustomerAndReservationKeys) {
    store().set_service_toggles(Record::array(), Record::array({"customer_bonus", "reserve"}));
    build(false);
    EXPECT_EQ(keys(), (Calls{"F2", "F1", "F3", "*", "F6", "F8", "F9", "F10", "Ctrl+M", "Ctrl+Q"}));
    varokan::testing::set_user_field(*window, "service", true);
    build(false);
    EXPECT_EQ(keys(), (Calls{"F2", "F1", "F3", "*", "F6", "F7", "F8", "F9", "F10", "Ctrl+M",
                             "Ctrl+Q", "📌"}));
}

TEST_F(KeyStripTest, TheButtonsRunTheirOperations) {
    build(false);
    const std::vector<std::pair<std::string, Calls>> cases = {
        {"F1  Mallar", {"products"}},  {"F3  Qiymət yoxla", {"price"}},
        {"F6  Endirim", {"discount"}}, {"F7  Müştəri", {"customer"}},
        {"F8  Gözlət", {"hold"}},      {"F9  Qaytarma", {"return"}},
    };
    for (const auto& [text, calls] : cases) {
        spy().calls.clear();
        ui::Button* b = button(page()->pos_keys_frame, text);
        ASSERT_NE(b, nullptr) << text;
        b->invoke();
        EXPECT_EQ(spy().calls, calls) << text;
    }
    // The cash-in key opens its dialog.
    button(page()->pos_keys_frame, "Ctrl+M  Kassaya mədaxil")->invoke();
    TillCashIn* dlg = till()._cash_in_dlg.get();
    ASSERT_TRUE(dlg && dlg->win);
    close_cash_in();
}

TEST_F(KeyStripTest, TheNewLayoutsGetTheWholeListAndAnEmptyStrip) {
    for (const char* layout : {"col", "dock", "big"}) {
        set_layout(layout);
        build(false);
        EXPECT_EQ(button(page()->pos_keys_frame, "F1  Mallar"), nullptr) << layout;
        EXPECT_EQ(button(page()->pos_keys_frame, "🗑  Təmizlə"), nullptr) << layout;
        ASSERT_FALSE(till()._pos_keys.empty()) << layout;
        EXPECT_EQ(till()._pos_keys.front().key, "F2") << layout;
        EXPECT_EQ(till()._pos_keys.back().key, "📌") << layout;
    }
}

class KeyStripPictures : public KeyStripTest {};

TEST_F(KeyStripPictures, ClassicStripLightAndDark) {
    sellers({"Leyla Məmmədova"});
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        build(false);
        loop::wait(250);
        picture(std::string("pos_key_strip_") + mode);
    }
    ui::set_appearance_mode("light");
    build(true);
    loop::wait(250);
    picture("pos_key_strip_tools_row");
}

}  // namespace
}  // namespace varokan::app::pos_test
