// The dashboard page in the retail window, signed in as an administrator, on a small shop
// (one sale today, goods out of stock and low): the page's sections, the kept page shown
// again with its scroll and rebuilt after two minutes or for another user, F5 and the
// refresh button, the live check (no rebuild while a dialog holds the grab), an attention
// line opening the stock screen filtered, unread figures shown as "—", a failed read that
// keeps the page on screen, the quick tiles of the rail layout and a cashier's refusal.
#include "app/screens/dashboard/dashboard_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/lifecycle/lan_server_start.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/screens/dashboard/attention_card.h"
#include "app/screens/dashboard/dash_texts.h"
#include "app/screens/dashboard/dash_line.h"
#include "app/screens/inventory/inventory_screen.h"
#include "app/screens/phone_counts/phone_counts_window.h"
#include "net/vrbridge.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_clock.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/app/screens/products/noted_product_windows.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/scrollable_frame.h"
#include "ui/theme.h"

namespace varokan::app {
namespace {

class DashWindow : public MainWindow {
  public:
    explicit DashWindow(const std::string& mode) : MainWindow(mode) {}
    std::vector<std::string> _allowed_views() const override { return allowed; }
    bool _kiosk() const override { return kiosk_user; }
    // The live checks wait here for the test to run them.
    std::string _schedule(const std::string& job, int ms, ui::Callback fn) override {
        if (job != "_dash_live") return MainWindow::_schedule(job, ms, std::move(fn));
        EXPECT_EQ(ms, 5000);
        live.push_back(std::move(fn));
        return "live";
    }
    std::vector<std::string> allowed{"dashboard", "pos", "receiving", "products", "inventory", "reports"};
    bool kiosk_user = false;
    std::vector<ui::Callback> live;
};

class DashboardScreenTest : public varokan::testing::ScriptedShellFixture<DashWindow> {
  protected:
    DashboardScreenTest() : ScriptedShellFixture("1280x720") {}
    void SetUp() override {
        ScriptedShellFixture::SetUp();
        clock = &varokan::testing::install_fake_clock(*window);
        add_shop();
        loop::settle();
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    void add_product(const std::string& name, double stock, double min_stock) {
        const std::string id = db().add_product(Record{{"name", name}, {"price", 2.5}, {"cost", 1.5}, {"min_stock", min_stock}});
        db().conn().run("UPDATE products SET stock = ? WHERE id = ?", {stock, id});
        ids.push_back(id);
    }
    void add_shop() {
        add_product("Süd Atena 1L", 20, 5);
        add_product("Qatıq", 3, 5);
        add_product("Çay Azərçay", 0, 0);
        db().reload_products();
        sell(ids[2], 12.5);
    }
    // A completed sale made now, of one line of `pid`.
    void sell(const std::string& pid, double total) {
        const std::string sid = "s" + std::to_string(++sales);
        db().conn().run("INSERT INTO sales(id, created_at, total, status) VALUES (?, ?, ?, 'completed')",
                        {sid, iso_micro(now()), total});
        db().conn().run("INSERT INTO sale_items(sale_id, product_id, name, price, quantity) VALUES (?, ?, 'x', ?, 1)",
                        {sid, pid, total});
    }
    void open() {
        window->_navigate("dashboard");
        loop::settle();
    }
    ui::Widget* page() { return window->pages()._cached_page("dashboard"); }
    DashboardScreen* screen() { return dynamic_cast<DashboardScreen*>(window->current_screen()); }
    // The label texts under `w`, depth first.
    static std::vector<std::string> texts(ui::Widget* w) {
        std::vector<std::string> out;
        for (const auto& c : w->children()) {
            if (dynamic_cast<ui::Label*>(c.get()) || dynamic_cast<ui::Button*>(c.get()))
                out.push_back(text_of(c->cget("text")));
            for (const std::string& t : texts(c.get())) out.push_back(t);
        }
        return out;
    }
    std::vector<std::string> shown() { return texts(screen() && screen()->container() ? screen()->container() : page()); }
    bool has(const std::string& text) {
        const auto all = shown();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    static ui::Widget* find_label(ui::Widget* w, const std::string& text) {
        for (const auto& c : w->children()) {
            if (dynamic_cast<ui::Label*>(c.get()) && text_of(c->cget("text")) == text) return c.get();
            if (ui::Widget* found = find_label(c.get(), text)) return found;
        }
        return nullptr;
    }
    void run_live() {
        ASSERT_FALSE(window->live.empty());
        ui::Callback fn = std::move(window->live.back());
        window->live.pop_back();
        fn();
        loop::settle();
    }
    // F5 where the keyboard is, as the user's is.
    void f5() {
        loop::give_focus(window->content->path());
        ui::Tk::get().call({"event", "generate", window->content->path(), "<KeyPress-F5>"});
        loop::settle();
    }
    // A picture once the navigation's cover is gone.
    void picture(const std::string& name) {
        run_until([] { return false; }, 400);
        loop::screenshot(name);
    }
    static void press(ui::Widget* w) {
        ui::Tk::get().call({"event", "generate", w->path(), "<Button-1>", "-x", "2", "-y", "2"});
        loop::settle();
    }

    varokan::testing::FakeClock* clock = nullptr;
    std::vector<std::string> ids;
    int sales = 0;
};

TEST_F(DashboardScreenTest, BuildsTheHeaderTheKeyFiguresAndTheAttentionList) {
    open();
    ASSERT_NE(screen(), nullptr);
    ASSERT_NE(page(), nullptr);
    EXPECT_TRUE(has("Salam, Aysel"));
    for (const char* t : {"Mənfəət", "Çek sayı", "Nisyə borcu", "qaytarma yoxdur", "0 müştəri", "⚠  Diqqət tələb edir",
                          "⛔  Tükənib: 1 mal", "📉  Aşağı stok: 1 mal", "Bax →"})
        EXPECT_TRUE(has(t)) << t;
    EXPECT_FALSE(has(ALL_FINE));
    EXPECT_FALSE(has("⟳  Yenilə (F5)"));  // the refresh button is the shop's choice
    EXPECT_FALSE(has("Yeni satış"));      // quick tiles belong to the rail layout
    picture("dashboard_light");
}

class DarkDashboardTest : public DashboardScreenTest {
  protected:
    void before_window() override {
        DashboardScreenTest::before_window();
        ui::set_appearance_mode("dark");
    }
};

TEST_F(DarkDashboardTest, TheDarkPageShowsTheSameSections) {
    open();
    EXPECT_TRUE(has("⛔  Tükənib: 1 mal"));
    picture("dashboard_dark");
}

TEST_F(DashboardScreenTest, TheKeptPageIsShownAgainForTwoMinutesForTheSameUser) {
    window->geometry("1024x560");
    open();
    ui::Widget* first = page();
    ASSERT_NE(first, nullptr);
    auto* scroller = dynamic_cast<ui::ScrollableFrame*>(first);
    ASSERT_NE(scroller, nullptr);
    scroller->scroll_to(0.25);
    loop::settle();
    const auto view = scroller->view();
    ASSERT_GT(view.first, 0.0);

    window->_navigate("inventory");
    loop::settle();
    clock->now += 119;
    open();
    EXPECT_EQ(page(), first);
    EXPECT_EQ(first->manager(), "grid");
    EXPECT_EQ(scroller->view(), view);

    // 120 s after the build: built anew, from the top.
    window->_navigate("inventory");
    clock->now += 1;
    open();
    ASSERT_NE(page(), nullptr);
    EXPECT_NE(page(), first);
    ui::Widget* second = page();

    // Another user: built anew however young the page.
    window->_navigate("inventory");
    window->set_signed_in_user(Record{{"username", "admin2"}, {"role", "Admin"}, {"full_name", "Rəşad Əliyev"}});
    open();
    EXPECT_NE(page(), second);
    EXPECT_TRUE(has("Salam, Rəşad"));
}

TEST_F(DashboardScreenTest, ANewSaleChangesTheViewSignatureAndATillOnlyUserKeepsNoPage) {
    open();
    ui::Widget* first = page();
    window->_navigate("inventory");
    sell(ids[0], 5);
    open();
    EXPECT_NE(page(), first);

    window->_navigate("inventory");
    window->pages()._invalidate_views();
    window->kiosk_user = true;
    open();
    EXPECT_EQ(page(), nullptr);
    EXPECT_TRUE(has("Mənfəət"));
}

TEST_F(DashboardScreenTest, F5AndTheRefreshButtonBuildAnew) {
    db().set_meta("dash_refresh_btn", "1");
    open();
    ui::Widget* first = page();
    EXPECT_TRUE(has("⟳  Yenilə (F5)"));
    const auto all = shown();
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const std::string& t) { return t.rfind("yeniləndi · ", 0) == 0; }));
    f5();
    ui::Widget* second = page();
    EXPECT_NE(second, first);

    ui::Button* refresh = nullptr;
    std::function<void(ui::Widget*)> look_for = [&](ui::Widget* w) {
        for (const auto& c : w->children()) {
            if (auto* b = dynamic_cast<ui::Button*>(c.get()); b && text_of(b->cget("text")) == "⟳  Yenilə (F5)") refresh = b;
            look_for(c.get());
        }
    };
    look_for(second);
    ASSERT_NE(refresh, nullptr);
    refresh->invoke();
    loop::settle();
    EXPECT_NE(page(), second);
    EXPECT_EQ(dialogs->messages, std::vector<std::string>{});
}

TEST_F(DashboardScreenTest, TheLiveCheckRebuildsOnAChangeButNotUnderADialog) {
    db().set_meta("dash_auto", "1");
    open();
    ASSERT_EQ(window->live.size(), 1u);
    ui::Widget* first = page();
    run_live();  // nothing changed: the same page, the next check armed
    EXPECT_EQ(page(), first);
    ASSERT_EQ(window->live.size(), 1u);

    sell(ids[0], 5);
    ui::Tk::get().call({"toplevel", ".modal"});
    ui::Tk::get().call({"grab", "set", ".modal"});
    run_live();
    EXPECT_EQ(page(), first);
    ASSERT_EQ(window->live.size(), 1u);
    ui::Tk::get().call({"grab", "release", ".modal"});
    ui::Tk::get().call({"destroy", ".modal"});

    run_live();  // the sale is seen: built anew, which arms one new check
    EXPECT_NE(page(), first);
    EXPECT_EQ(window->live.size(), 1u);

    // Shown again before the pending check ran: still one chain.
    window->_navigate("inventory");
    open();
    EXPECT_EQ(window->live.size(), 1u);

    window->_navigate("inventory");
    loop::settle();
    run_live();  // the dashboard was left: the chain ends
    EXPECT_TRUE(window->live.empty());
}

TEST_F(DashboardScreenTest, NoLiveCheckUnlessSwitchedOnWithExactlyOne) {
    for (const char* value : {"", "0", "yes"}) {
        db().set_meta("dash_auto", value);
        window->_navigate("inventory");
        open();
        EXPECT_TRUE(window->live.empty()) << value;
    }
}

TEST_F(DashboardScreenTest, AnAttentionLineOpensTheStockScreenFiltered) {
    open();
    ui::Widget* line = find_label(screen()->container(), "⛔  Tükənib: 1 mal");
    ASSERT_NE(line, nullptr);
    ui::Widget* link = nullptr;
    for (const auto& c : line->parent()->children())
        if (text_of(c->cget("text")) == "Bax →") link = c.get();
    ASSERT_NE(link, nullptr);
    press(line);  // the text itself is no link
    EXPECT_EQ(window->current_view, "dashboard");
    press(link);
    EXPECT_EQ(window->current_view, "inventory");
    auto* stock = dynamic_cast<InventoryScreen*>(window->current_screen());
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->inv_stock_var->get(), "Tükənmiş");
    EXPECT_FALSE(window->memory().inv_preset.has_value());
}

TEST_F(DashboardScreenTest, PhoneCountsComeFirstForAnAdministratorAndTheirLineOpensThem) {
    net::vrbridge::set_counts(db(), {Record{{"cid", "c1"}, {"zone", "Rəf"}, {"items", Record::array()}},
                                     Record{{"cid", "c2"}, {"zone", "Anbar"}, {"items", Record::array()}}});
    const AttentionList list = attention_list(*window, Record::object());
    ASSERT_FALSE(list.entries.empty());
    EXPECT_EQ(list.entries[0].message, "Telefondan sayım gəlib: 2 — təsdiq gözləyir");
    EXPECT_EQ(list.entries[0].key, GO_PHONE_COUNTS);

    open();
    ui::Widget* line = find_label(screen()->container(), "📲  Telefondan sayım gəlib: 2 — təsdiq gözləyir");
    ASSERT_NE(line, nullptr);
    ui::Widget* link = nullptr;
    for (const auto& c : line->parent()->children())
        if (text_of(c->cget("text")) == "Bax →") link = c.get();
    EXPECT_NE(link, nullptr);
    _dash_go(*window, GO_PHONE_COUNTS);  // what the line's link runs
    loop::settle();
    ASSERT_NE(phone_counts_open(), nullptr);
    phone_counts_open()->win->destroy();

    window->set_signed_in_user(Record{{"username", "kassa1"}, {"role", "Kassir"}, {"full_name", "Nigar"}});
    for (const AttentionEntry& e : attention_list(*window, Record::object()).entries)
        EXPECT_NE(e.key, GO_PHONE_COUNTS) << "a cashier approves no counts";
}

TEST_F(DashboardScreenTest, UnreadDebtsShowADashAndNeverAllIsWell) {
    db().conn().run("UPDATE products SET stock = 10, min_stock = 0");
    db().reload_products();
    db().conn().run("DELETE FROM sale_items");
    open();
    EXPECT_TRUE(has(ALL_FINE));
    window->_navigate("inventory");
    db().conn().run("ALTER TABLE customers RENAME TO customers_away");
    open();
    EXPECT_TRUE(has(UNREAD_FIGURE));
    EXPECT_TRUE(has(UNREAD_LINE));
    EXPECT_TRUE(has(UNREAD_CARD));
    EXPECT_FALSE(has(ALL_FINE));
    EXPECT_FALSE(has("0.00 ₼")) << "an unread debt is no zero";
    // The extras not read at all: the attention list says so.
    const AttentionList list = attention_list(*window, nullptr);
    EXPECT_TRUE(list.unread);
}

TEST_F(DashboardScreenTest, AFailedReadKeepsThePageShownAndSaysSoOnAnEmptyArea) {
    open();
    ui::Widget* first = page();
    db().conn().run("ALTER TABLE sale_items RENAME TO sale_items_away");
    db().conn().run("INSERT INTO sales(id, created_at, total, status) VALUES ('sx', ?, 1, 'completed')", {iso_micro(now())});
    // The failure goes back to whoever asked (F5 or the button: the window's error report);
    // the page stays as it was.
    ASSERT_NE(screen(), nullptr);
    EXPECT_ANY_THROW(screen()->refresh());
    loop::settle();
    EXPECT_EQ(page(), first);
    EXPECT_EQ(first->manager(), "grid");
    EXPECT_TRUE(has("Mənfəət"));

    // Come back to an empty page area: the notice, not a blank page.
    window->_navigate("inventory");
    window->pages()._invalidate_views();
    clock->now += 200;
    EXPECT_ANY_THROW(window->_navigate("dashboard"));
    loop::settle();
    bool notice = false;
    for (const auto& c : window->content->children())
        if (c->manager() == "grid" && !texts(c.get()).empty() && texts(c.get())[0] == UNREAD_CARD) notice = true;
    EXPECT_TRUE(notice);
}

TEST_F(DashboardScreenTest, TheRailLayoutShowsTheTilesOfBuiltScreensTheUserMayOpen) {
    window->_shell = "rail";
    window->allowed = {"dashboard", "pos", "customers", "reports", "products"};
    open();
    // A screen the user may not open keeps its tile out; the customers screen's is in.
    EXPECT_TRUE(has("Yeni satış"));
    EXPECT_TRUE(has("Yeni mal"));
    EXPECT_FALSE(has("Mal qəbulu"));
    EXPECT_TRUE(has("Nisyə ödənişi"));
    ui::Widget* sale = find_label(screen()->container(), "Yeni satış");
    ui::Widget* product = find_label(screen()->container(), "Yeni mal");
    ASSERT_TRUE(sale && product);
    ui::Widget* left = sale->parent();
    ui::Widget* right = product->parent();
    EXPECT_EQ(left->height(), right->height());
    EXPECT_EQ(right->root_x() - (left->root_x() + left->width()), left->px(6));
    // Equal columns: the second tile keeps its 6 px gap inside its own column.
    EXPECT_NEAR(left->width(), right->width() + left->px(6), 1);
    picture("dashboard_rail_tiles");

    // "Yeni mal", pressed on its text: the product screen, then the empty product form.
    std::vector<std::string> opened;
    std::function<void(const std::string&)> on_saved;
    varokan::testing::note_product_windows(opened, on_saved);
    press(product);
    EXPECT_EQ(window->current_view, "products");
    EXPECT_EQ(opened, std::vector<std::string>{"form:"});
    product_windows() = ProductWindows{};
}

TEST_F(DashboardScreenTest, ExtrasNotReadShowDashesAndSaySo) {
    db().conn().run("ALTER TABLE shifts RENAME TO shifts_away");
    open();
    ASSERT_NE(screen(), nullptr);
    const auto all = shown();
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const std::string& t) {
        return t.find("  ·  növbələr oxunmadı") != std::string::npos;
    }));
    EXPECT_TRUE(has(UNREAD_FIGURE));
    EXPECT_TRUE(has(UNREAD_CARD));
    EXPECT_FALSE(has(ALL_FINE));
    EXPECT_FALSE(has("⛔  Tükənib: 1 mal"));  // the counts came with the extras
    picture("dashboard_unread");
}

TEST_F(DashboardScreenTest, ACashierIsRefusedTheDashboard) {
    window->_navigate("inventory");
    window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"}, {"full_name", "Leyla"}});
    window->allowed = {"pos", "inventory"};
    window->_navigate("dashboard");
    loop::settle();
    EXPECT_EQ(window->current_view, "inventory");
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_EQ(dialogs->messages.back(), "warning|İcazə yoxdur|Bu bölməyə giriş icazəniz yoxdur.");
    EXPECT_EQ(page(), nullptr);
}

// The header's support-chat button: amber with the count while replies wait, the accent
// invitation otherwise (also for a stored count that is no number or below 0); its click
// opens the chat and repaints; the repaint does nothing once the page is gone.
TEST_F(DashboardScreenTest, TheChatButtonShowsTheStoredUnreadCountAndOpensTheChat) {
    window->set_net_services(std::make_unique<LanServerServices>(*window));
    int chats = 0;
    window->chat_window_opener = [&] {
        ++chats;
        db().set_meta("chat_unread", "0");  // the chat window read the replies
    };
    db().set_meta("chat_unread", "3");
    open();
    ui::Widget* button = ui::find_live_widget(*window, window->_dash_chat_btn.path);
    EXPECT_EQ(button, window->_dash_chat_btn.page);
    ASSERT_NE(button, nullptr);
    const auto look = [&] {
        return std::vector<std::string>{text_of(button->cget("text")), text_of(button->cget("fg_color")),
                                        text_of(button->cget("text_color"))};
    };
    EXPECT_EQ(look(), (std::vector<std::string>{"✉  Cavab var (3) — oxuyun", COLOR_AMBER, "#1f1300"}));
    loop::run_for(400);
    loop::screenshot("dashboard_chat_button_waiting");
    struct Case {
        std::string stored;
        std::vector<std::string> shown;
    } cases[] = {
        {"12", {"✉  Cavab var (12) — oxuyun", COLOR_AMBER, "#1f1300"}},
        {"0", {"✉  Təklif və iradlarınızı bizə yazın", COLOR_EMERALD, "white"}},
        {"-2", {"✉  Təklif və iradlarınızı bizə yazın", COLOR_EMERALD, "white"}},
        {"yox", {"✉  Təklif və iradlarınızı bizə yazın", COLOR_EMERALD, "white"}},
    };
    for (const Case& c : cases) {
        db().set_meta("chat_unread", c.stored);
        window->_dash_chat_paint();
        EXPECT_EQ(look(), c.shown) << c.stored;
    }
    db().set_meta("chat_unread", "2");
    window->_dash_chat_paint();
    dynamic_cast<ui::Button*>(button)->invoke();
    loop::settle();
    EXPECT_EQ(chats, 1);
    EXPECT_EQ(look()[0], "✉  Təklif və iradlarınızı bizə yazın");
    loop::run_for(400);
    loop::screenshot("dashboard_chat_button_invitation");
    // The page rebuilt for a cashier's role or destroyed: nothing to paint, nothing raised.
    window->pages()._view_cache.clear();
    window->_clear_content();
    loop::settle();
    EXPECT_NO_THROW(window->_dash_chat_paint());
}

TEST_F(DashboardScreenTest, NoChatButtonWithoutAChatWindow) {
    window->chat_window_opener = nullptr;
    open();
    EXPECT_EQ(window->_dash_chat_btn.page, nullptr);
    EXPECT_FALSE(has("✉  Təklif və iradlarınızı bizə yazın"));
}

}  // namespace
}  // namespace varokan::app
