// The global keys of the main window, pressed as a user would (Tk key events): which
// handler each key reaches, which keys end the event, Escape closing screens and
// Ctrl+digit opening the n-th screen of the menu.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/module_setup.h"
#include "app/screens/inventory/inventory_keys.h"
#include "app/screens/pos/till_keys.h"
#include "app/screens/products/product_keys.h"
#include "app/screens/receiving/receiving_keys.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/window_fixture.h"
#include "tests/app/views_window.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using loop::run_for;
using loop::settle;

using ui::Flow;
using ui::Tk;

// A window whose screens are stand-ins that note in `calls` what the keys asked of them.
class KeyWindow : public varokan::testing::ViewsWindow {
  public:
    using ViewsWindow::ViewsWindow;
    std::vector<std::string> calls;
    bool live = false, credit = false, customer_label = false;
    KeyAnswer answer;  // what the operations a key runs answer it
};

Texts admin_views() { return role_default_views(ROLE_VIEWS(), "Admin"); }

// The screen of every view: the sale screen's key operations (live only on "pos" while the
// test says so) and the Insert and Escape answers of the product, stock and receiving
// screens, each noting its call in the window's calls; the dashboard notes its builds.
class KeyScreen : public Screen,
                  public TillKeys,
                  public ProductKeys,
                  public InventoryKeys,
                  public ReceivingKeys {
  public:
    KeyScreen(AppContext& ctx, std::string view, KeyWindow& window)
        : Screen(ctx), view_(std::move(view)), window_(window) {}
    void build(ui::Widget*) override {
        if (view_ == "dashboard") note("dashboard");
    }
    void refresh() override { note("dashboard(force)"); }
    KeyAnswer on_key(const ScreenKey& key) override {
        KeyAnswer own;
        if (view_ == "products") own = _product_key(key);
        if (view_ == "inventory") own = _inventory_key(key);
        if (view_ == "receiving") own = _receiving_key(key);
        return own ? own : _till_key(key);
    }

    bool _pos_alive() const override { return window_.live && view_ == "pos"; }
    void _select_search() override { note("search"); }
    void _checkout(bool) override { note("checkout"); }
    void _return_cart() override { note("return"); }
    void _open_cart_discount() override { note("discount"); }
    bool _has_customer_label() const override { return window_.customer_label; }
    void _open_customer_dialog() override { note("customer"); }
    void _pos_new_tab() override { note("hold"); }
    void _price_check() override { note("price"); }
    KeyAnswer _mk_unit_last() override { return answered("unit"); }
    Flow _pos_global_key(const ui::Event& e) override { return noted("key:" + e.keysym); }
    Flow _qs_hotkey(const ui::Event& e) override { return noted("qs:" + e.keysym); }
    Flow _pay_key_hit(const std::string& key) override { return noted("pay:" + key); }
    Flow _pos_cash_in() override { return ended("cashin"); }
    Flow _wish_add_dialog() override { return ended("wish"); }
    KeyAnswer _pos_payout() override { return answered("payout"); }
    bool _pos_credit() override { return window_.credit; }
    KeyAnswer _pos_debt_payment() override { return answered("debt"); }
    KeyAnswer _pos_products_dialog() override { return answered("products_dialog"); }
    void _products_new() override { note("products_new"); }
    void _try_add_product() override { note("try_add_product"); }
    void _recv_start_new() override { note("recv_start_new"); }
    void _recv_new_product() override { note("recv_new_product"); }
    void _recv_edit_cancel() override { note("recv_edit_cancel"); }

  private:
    void note(const std::string& call) { window_.calls.push_back(call); }
    Flow noted(const std::string& call) {
        note(call);
        return Flow::Go;
    }
    Flow ended(const std::string& call) {
        note(call);
        return Flow::Break;
    }
    // The operations a key runs note their call and give the answer the test chose.
    KeyAnswer answered(const std::string& call) {
        note(call);
        return window_.answer;
    }
    std::string view_;
    KeyWindow& window_;
};

// Warnings go to the fake dialogs.
class Keys : public testing::WindowFixture<KeyWindow> {
  protected:
    Keys() : WindowFixture("market", false) {}
    void before_window() override { module_setup(); }
    void SetUp() override {
        WindowFixture::SetUp();
        make("market");
    }
    // A window of `mode` on a fresh interpreter, with the shell built.
    void make(const std::string& mode) {
        window.reset();
        if (Tk::exists()) Tk::shutdown();
        make_window(mode);
        testing::install_fake_dialogs(*window);
        window->geometry("1000x700");
        window->set_signed_in_user(
            Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}});
        window->allowed = admin_views();
        KeyWindow* w = window.get();
        for (const char* view :
             {"dashboard", "pos", "reports", "history", "products", "inventory", "receiving"})
            window->set_view_screen(view, [w, view](AppContext& ctx) {
                return std::make_unique<KeyScreen>(ctx, view, *w);
            });
        window->_build_layout();
        settle();
    }
    // Opens the screen of `view`, which then is the current view.
    void show(const std::string& view) {
        window->_navigate(view);
        window->current_view = view;
    }
    KeyScreen& screen() { return dynamic_cast<KeyScreen&>(*window->current_screen()); }
    // Presses a key in the widget `path` of the program ("<KeyPress-F10>", "<Control-KeyPress-5>").
    std::vector<std::string> press(const std::string& event, std::string path = "") {
        if (path.empty()) path = window->content->path();
        window->calls.clear();
        loop::give_focus(path);
        Tk::get().call({"event", "generate", path, event});
        settle();
        return window->calls;
    }
};

using Calls = std::vector<std::string>;

TEST_F(Keys, EachKeyReachesItsHandler) {
    struct Case {
        std::string event;
        std::string view;
        bool live;
        Calls calls;
    };
    // "key:..." is the sale screen's key handler, reached by a key that did not end at
    // the window's own binding.
    const std::vector<Case> cases = {
        {"<KeyPress-a>", "dashboard", false, {"key:a"}},
        {"<KeyPress-F2>", "dashboard", false, {"key:F2"}},
        {"<KeyPress-F2>", "pos", true, {"search", "key:F2"}},
        {"<KeyPress-F5>", "dashboard", false, {"dashboard(force)", "key:F5"}},
        {"<KeyPress-F5>", "pos", true, {"checkout", "key:F5"}},
        {"<KeyPress-F5>", "reports", false, {"key:F5"}},
        {"<KeyPress-F4>", "reports", false, {"pay:F4", "key:F4"}},
        {"<KeyPress-F12>", "pos", true, {"pay:F12", "key:F12"}},
        {"<KeyPress-KP_Add>", "pos", true, {"pay:KP_Add", "key:KP_Add"}},
        {"<KeyPress-KP_Subtract>", "pos", true, {"pay:KP_Subtract", "key:KP_Subtract"}},
        {"<KeyPress-F9>", "pos", true, {"return", "key:F9"}},
        {"<KeyPress-F9>", "history", false, {"key:F9"}},
        {"<KeyPress-F6>", "pos", true, {"discount", "key:F6"}},
        {"<KeyPress-F7>", "pos", true, {"key:F7"}},  // no customer label on the screen
        {"<KeyPress-F8>", "pos", true, {"hold", "key:F8"}},
        {"<KeyPress-F3>", "pos", true, {"price", "key:F3"}},
        // These end the event on every screen.
        {"<KeyPress-F10>", "pos", true, {"payout"}},
        {"<KeyPress-F10>", "reports", false, {}},
        {"<KeyPress-F11>", "pos", true, {}},  // credit sales off
        {"<KeyPress-F11>", "history", false, {}},
        {"<KeyPress-F1>", "pos", true, {"products_dialog"}},
        {"<KeyPress-F1>", "reports", false, {}},
        {"<Control-KeyPress-u>", "pos", true, {"unit"}},
        {"<Control-KeyPress-U>", "reports", false, {}},
        // Of the application-wide bindings only the most specific runs.
        {"<Control-KeyPress-a>", "reports", false, {"qs:a"}},
        // Cash in and the wish list only on the live sale screen; elsewhere they go on.
        {"<Control-KeyPress-m>", "pos", true, {"cashin"}},
        {"<Control-KeyPress-Q>", "pos", true, {"wish"}},
        {"<Control-KeyPress-m>", "pos", false, {}},
        {"<Control-KeyPress-q>", "reports", false, {}},
        {"<KeyPress-Insert>", "products", false, {"products_new"}},
        {"<KeyPress-Insert>", "reports", false, {"key:Insert"}},
    };
    for (const auto& c : cases) {
        window->live = c.live;
        show(c.view);
        EXPECT_EQ(press(c.event), c.calls) << c.event << " on " << c.view;
    }
    show("pos");
    window->live = window->credit = window->customer_label = true;
    EXPECT_EQ(press("<KeyPress-F11>"), (Calls{"debt"}));
    EXPECT_EQ(press("<KeyPress-F7>"), (Calls{"customer", "key:F7"}));
}

TEST_F(Keys, TheSaleScreenKeysGiveTheOperationsAnswerElseEndTheEvent) {
    // A bind tag after "all" sees every key that no binding ended.
    const std::string page = window->content->path();
    Tk::get().call({"bindtags", page,
                    Tk::get().call({"concat", Tk::get().call({"bindtags", page}), "probe"})});
    Tk::get().eval_script("set ::probe_seen {}; bind probe <KeyPress> {lappend ::probe_seen %K}");
    struct Case {
        std::string event;
        bool live;
        KeyAnswer answer;
        Calls calls;   // what the handlers were asked, the sale screen's key handler included
        bool reached;  // the key went on past every binding
    };
    const std::vector<Case> cases = {
        // Answered nothing, or Break: the key ends at its own binding.
        {"<KeyPress-F10>", true, std::nullopt, {"payout"}, false},
        {"<KeyPress-F10>", true, Flow::Break, {"payout"}, false},
        {"<KeyPress-F1>", true, std::nullopt, {"products_dialog"}, false},
        {"<KeyPress-F11>", true, Flow::Break, {"debt"}, false},
        {"<Control-KeyPress-u>", true, std::nullopt, {"unit"}, false},
        // Go lets the key on: through the application's key handler and past "all".
        // (F10 meets Tk's own menu key on "all", which is more specific than <Key>.)
        {"<KeyPress-F10>", true, Flow::Go, {"payout"}, true},
        {"<KeyPress-F1>", true, Flow::Go, {"products_dialog", "key:F1"}, true},
        {"<KeyPress-F11>", true, Flow::Go, {"debt", "key:F11"}, true},
        {"<Control-KeyPress-u>", true, Flow::Go, {"unit"}, true},
        // Off the sale screen nothing runs and the key ends, whatever an operation would say.
        {"<KeyPress-F10>", false, Flow::Go, {}, false},
        {"<KeyPress-F1>", false, Flow::Go, {}, false},
        {"<KeyPress-F11>", false, Flow::Go, {}, false},
        {"<Control-KeyPress-u>", false, Flow::Go, {}, false},
    };
    window->credit = true;
    for (const auto& c : cases) {
        show(c.live ? "pos" : "reports");
        window->live = c.live;
        window->answer = c.answer;
        Tk::get().eval_script("set ::probe_seen {}");
        EXPECT_EQ(press(c.event), c.calls) << c.event << " live " << c.live;
        EXPECT_EQ(Tk::get().eval_script("llength $::probe_seen") == "1", c.reached)
            << c.event << " live " << c.live;
    }
}

TEST_F(Keys, CtrlUIsBoundOnlyInTheMarketEdition) {
    make("restoran");
    show("pos");
    window->live = true;
    EXPECT_EQ(press("<Control-KeyPress-u>"), (Calls{"qs:u"}));
    EXPECT_EQ(press("<KeyPress-F10>"), (Calls{"payout"}));
}

TEST_F(Keys, CtrlDigitOpensTheNthScreenOfTheMenu) {
    struct Case {
        std::string role;
        Texts allowed;
        Texts expected;  // the screen Ctrl+1, Ctrl+2, ... opens
    };
    Texts operator_views = role_default_views(ROLE_VIEWS(), "Operator");
    const std::vector<Case> cases = {
        {"Admin",
         admin_views(),
         {"dashboard", "pos", "history", "shifts", "products", "receiving", "whmove", "inventory",
          "stockdocs"}},
        {"Operator",
         operator_views,
         {"pos", "history", "shifts", "products", "receiving", "whmove", "inventory", "stockdocs",
          "documents"}},
    };
    for (const auto& c : cases) {
        varokan::testing::set_user_field(*window, "role", c.role);
        window->allowed = c.allowed;
        for (size_t n = 1; n <= c.expected.size(); ++n) {
            window->current_view = "blank";
            press("<Control-KeyPress-" + std::to_string(n) + ">");
            EXPECT_EQ(window->current_view, c.expected[n - 1]) << c.role << " Ctrl+" << n;
            for (const auto& call :
                 window->calls)  // the dashboard's builder may run; no key handler
                EXPECT_TRUE(call.rfind("qs:", 0) && call.rfind("key:", 0))
                    << c.role << " Ctrl+" << n << " " << call;
        }
    }
    // Beyond the list, or the screen shown already: nothing changes and the key stops.
    window->allowed = {"pos", "reports"};
    window->current_view = "pos";
    EXPECT_EQ(window->global_keys()._nav_hotkey(1), Flow::Break);
    EXPECT_EQ(window->global_keys()._nav_hotkey(3), Flow::Break);
    EXPECT_EQ(window->current_view, "pos");
    // A till user and nobody signed in: nothing happens, the key goes on.
    window->allowed = {"pos", "history", "shifts"};
    EXPECT_EQ(window->global_keys()._nav_hotkey(2), Flow::Go);
    EXPECT_EQ(window->current_view, "pos");
    window->set_signed_in_user(nullptr);
    window->allowed = admin_views();
    EXPECT_EQ(window->global_keys()._nav_hotkey(1), Flow::Go);
    EXPECT_EQ(window->current_view, "pos");
}

TEST_F(Keys, EscapeClosesTheScreenOnlyWhereItMayBeClosed) {
    // A text field outside the page area, which Escape would clear.
    auto* entry = window->make<ui::Entry>();
    entry->place(Record{{"x", 400}, {"y", 300}});
    auto* dialog = window->make<ui::Toplevel>();
    settle();
    const std::string field =
        ui::split_list(Tk::get().call({"winfo", "children", entry->path()})).front();
    ASSERT_EQ(Tk::get().call({"winfo", "class", field}), "Entry");
    struct Case {
        std::string name;
        std::string view;
        std::string where;  // "" the page area
        Texts allowed;
        bool editing;
        std::string after;  // the current view after Escape
        Calls calls;        // after the screen's own key handler, which sees Escape first
    };
    const Texts till = {"pos", "history", "shifts"};
    const std::vector<Case> cases = {
        {"any other screen", "reports", "", admin_views(), false, "blank", {"key:Escape"}},
        {"sale screen", "pos", "", admin_views(), false, "pos", {"key:Escape"}},
        {"text field", "reports", field, admin_views(), false, "reports", {"key:Escape"}},
        {"dialog window",
         "reports",
         dialog->path(),
         admin_views(),
         false,
         "reports",
         {"key:Escape"}},
        {"blank start screen", "blank", "", admin_views(), false, "blank", {}},  // no screen object
        {"home page", "home", "", admin_views(), false, "home", {"key:Escape"}},
        {"till user", "history", "", till, false, "history", {"key:Escape"}},
        {"editing a confirmed receipt",
         "receiving",
         "",
         admin_views(),
         true,
         "receiving",
         {"key:Escape", "recv_edit_cancel"}},
        {"receiving screen otherwise",
         "receiving",
         "",
         admin_views(),
         false,
         "blank",
         {"key:Escape"}},
    };
    for (const auto& c : cases) {
        window->allowed = c.allowed;
        show(c.view);
        if (c.view == "receiving") screen()._recv_editing = c.editing;
        EXPECT_EQ(press("<KeyPress-Escape>", c.where), c.calls) << c.name;
        EXPECT_EQ(window->current_view, c.after) << c.name;
    }
    make("restoran");
    window->current_view = "reports";
    press("<KeyPress-Escape>");
    EXPECT_EQ(window->current_view, "reports");
}

TEST_F(Keys, EscapeClosesAnOpenUserMenuAndLeavesTheScreen) {
    // With the keyboard in the menu, as it opens, and in the page behind it (the window
    // system may keep the focus there): the menu closes, the screen stays.
    for (const bool in_menu : {true, false}) {
        SCOPED_TRACE(in_menu ? "keyboard in the menu" : "keyboard in the page");
        show("reports");
        ui::Widget* chip = window->bars()._user_chip(window->content);
        window->kits().popups()._popup_menu(chip, window->bars()._user_menu_items(), 250);
        settle();
        ui::Toplevel* menu = window->kits().popups()._popup_window();
        ASSERT_NE(menu, nullptr);
        press("<KeyPress-Escape>", in_menu ? menu->path() : "");
        EXPECT_EQ(window->kits().popups()._popup_window(), nullptr);
        EXPECT_EQ(window->current_view, "reports");
        chip->destroy();
    }
    // Without a menu Escape closes the screen as before.
    press("<KeyPress-Escape>");
    EXPECT_EQ(window->current_view, "blank");
}

TEST_F(Keys, InsertOpensANewProductWhereThatMakesSense) {
    struct Case {
        std::string view;
        std::string tab;
        Calls calls;
        Flow flow;
    };
    const std::vector<Case> cases = {
        {"products", "", {"products_new"}, Flow::Break},
        {"inventory", "", {"try_add_product"}, Flow::Break},
        {"receiving", "Qaimələr", {"recv_start_new"}, Flow::Break},
        {"receiving", "Yeni qəbul", {"recv_new_product"}, Flow::Break},
        {"pos", "", {}, Flow::Go},
    };
    for (const auto& c : cases) {
        show(c.view);
        screen().recv_tab = c.tab;
        window->calls.clear();
        EXPECT_EQ(window->global_keys()._insert_key(), c.flow) << c.view;
        EXPECT_EQ(window->calls, c.calls) << c.view << " " << c.tab;
    }
    // A modal dialog holds the grab: the key is its own.
    auto* dialog = window->make<ui::Toplevel>();
    settle();
    dialog->grab_set();
    show("products");
    window->calls.clear();
    EXPECT_EQ(window->global_keys()._insert_key(), Flow::Go);
    EXPECT_TRUE(window->calls.empty());
    dialog->grab_release();
}

TEST_F(Keys, BindingsAreInstalledOnceAndSurviveARebuiltShell) {
    window->global_keys()._bind_global_keys();
    window->_rebuild_shell();
    settle();
    show("pos");
    window->live = true;
    EXPECT_EQ(press("<KeyPress-F10>"), (Calls{"payout"}));
    EXPECT_EQ(press("<KeyPress-a>"), (Calls{"key:a"}));  // once, not once per installation
}

// The keyboard fix on a platform whose toolkit loses no letters (X11): no binding is
// added to the input fields, however often the login panel asks for it.
using KeyboardFix = testing::WindowFixture<MainWindow>;

TEST_F(KeyboardFix, NothingIsInstalledWhereNoLettersAreLost) {
    auto bound = [] {
        return Tk::get().call({"bind", "Entry", "<KeyPress>"}) + "|" +
               Tk::get().call({"bind", "Text", "<KeyPress>"});
    };
    const std::string before = bound();
    window->keyboard_fix()._az_input_fix();
    window->keyboard_fix()._az_input_fix();
    EXPECT_FALSE(window->keyboard_fix()._az_fix_on);
    EXPECT_EQ(bound(), before);
}

}  // namespace
}  // namespace varokan::app
