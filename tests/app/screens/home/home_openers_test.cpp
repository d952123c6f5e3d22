// The blank start screen's shortcuts in the retail window: the stock tiles open the stock
// screen filtered, or the goods screen for a user without it, leaving no filter pending;
// the reminder rows open their screens and the 7-day expiry window, whatever the level, and
// a screen the user may not open gets the window's own refusal.
#include "app/screens/home/home_openers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/screens/inventory/expiry_split_window.h"
#include "app/screens/inventory/inventory_screen.h"
#include "app/shell/screen_memory.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_context.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/store/store_fixture.h"
#include "ui/label.h"

namespace varokan::app {
namespace {

class HomeWindow : public MainWindow {
  public:
    explicit HomeWindow(const std::string& mode) : MainWindow(mode) {}
    std::vector<std::string> _allowed_views() const override { return views; }
    std::vector<std::string> views = {"dashboard", "products",  "inventory",
                                      "customers", "suppliers", "shifts"};
};

class HomeOpenersTest : public varokan::testing::ScriptedShellFixture<HomeWindow> {
  protected:
    HomeOpenersTest() : ScriptedShellFixture("1366x768") {}
    void SetUp() override {
        ScriptedShellFixture::SetUp();
        window->_navigate("dashboard");
        loop::settle();
    }
    std::string stock_filter() {
        auto* s = dynamic_cast<InventoryScreen*>(window->current_screen());
        return s ? s->inv_stock_var->get() : "(no stock screen)";
    }
    Record reminder(const Record& key, const std::string& level = "red") {
        Record r{{"icon", "⏳"}, {"level", level}, {"n", 2}, {"text", "2 mal"}};
        if (!key.is_null()) r["key"] = key;
        return r;
    }
};

TEST_F(HomeOpenersTest, TheStockTilesOpenTheStockScreenFiltered) {
    for (const char* flt : {"Tükənmiş", "Aşağı stok"}) {
        window->_navigate("dashboard");
        _home_open_stock(*window, flt);
        loop::settle();
        EXPECT_EQ(window->view_now(), "inventory");
        EXPECT_EQ(stock_filter(), flt);
        EXPECT_FALSE(window->memory().inv_preset.has_value());
    }
}

TEST_F(HomeOpenersTest, WithoutTheStockScreenTheGoodsOpenAndNoFilterWaits) {
    window->views = {"dashboard", "products"};
    _home_open_stock(*window, "Tükənmiş");
    loop::settle();
    EXPECT_EQ(window->view_now(), "products");
    EXPECT_FALSE(window->memory().inv_preset.has_value());
    // Allowed later, the stock screen opens on every stock, not on the old shortcut's filter.
    window->views.push_back("inventory");
    window->_navigate("inventory");
    loop::settle();
    EXPECT_EQ(stock_filter(), "Bütün stoklar");
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(HomeOpenersTest, RemindersOpenTheirScreens) {
    const std::vector<std::pair<std::string, std::string>> routes = {
        {"cust_late", "customers"}, {"sup_late", "suppliers"}, {"shift_open", "shifts"}};
    for (const auto& [key, view] : routes) {
        window->_navigate("dashboard");
        _home_reminder_open(*window, reminder(key, "amber"));
        loop::settle();
        EXPECT_EQ(window->view_now(), view) << key;
    }
    // Keys outside the table, none at all, and a record that is not one do nothing.
    window->_navigate("dashboard");
    for (const Record& r :
         {reminder("br_tr"), reminder("kassa"), reminder(nullptr), reminder(7), Record("x")}) {
        _home_reminder_open(*window, r);
        loop::settle();
        EXPECT_EQ(window->view_now(), "dashboard") << r.dump();
    }
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(ExpirySplitWindow::open_now(), nullptr);
}

TEST_F(HomeOpenersTest, ExpiryRemindersOpenTheSevenDayWindowWhateverTheirLevel) {
    for (const char* level : {"red", "amber"}) {
        _home_reminder_open(*window, reminder("expiry", level));
        loop::settle();
        auto w = ExpirySplitWindow::open_now();
        ASSERT_NE(w, nullptr) << level;
        EXPECT_EQ(text_of(w->headings[0]->cget("text")), "⏳  7 gün içində bitənlər — 0 mal")
            << level;
        w->close();
        loop::settle();
    }
}

TEST_F(HomeOpenersTest, AScreenTheUserMayNotOpenGetsTheWindowsRefusal) {
    window->views = {"dashboard"};
    _home_reminder_open(*window, reminder("cust_late"));
    loop::settle();
    EXPECT_EQ(window->view_now(), "dashboard");
    EXPECT_EQ(dialogs->messages, Texts{"warning|İcazə yoxdur|Bu bölməyə giriş icazəniz yoxdur."});
}

// Without a main window the expiry window cannot be made: what it raised is shown as it is
// and nothing else happens.
TEST(HomeReminderFailure, AFailureToOpenIsShownInTheRemindersBox) {
    varokan::testing::init_store_module(true);
    varokan::testing::TempDir dir;
    DataStore store("market", dir.file("shop.db"));
    varokan::testing::FakeContext ctx;
    ctx.store = &store;
    _home_reminder_open(ctx, Record{{"key", "expiry"}, {"level", "red"}});
    EXPECT_EQ(ctx.fake_dialogs.messages, Texts{"error|Xatırlatma|no table kit without a window"});
    EXPECT_TRUE(ctx.navigated.empty());
    _home_reminder_open(ctx, Record{{"key", "sup_late"}});
    EXPECT_EQ(ctx.navigated, Texts{"suppliers"});
    EXPECT_EQ(ctx.fake_dialogs.messages.size(), 1u);
}

}  // namespace
}  // namespace varokan::app
