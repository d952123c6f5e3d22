// The demo shop in the main window: entering builds or reuses the demo database and signs
// in its administrator, the badge leads back, and leaving restores the shop's own store.
#include "app/lifecycle/demo_shop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "app/main_window.h"
#include "platform/screen_capture.h"
#include "store/clock.h"
#include "store/demo_builder.h"
#include "store/editions.h"
#include "store/installation.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using ui::Tk;

class DemoWindow : public MainWindow {
  public:
    using MainWindow::MainWindow;
    void _change_own_password(bool) override {}
};

// The demo shop of the window, counting its builds' progress steps (made on the worker).
class CountingDemo : public DemoShop {
  public:
    using DemoShop::DemoShop;
    Preparer _demo_preparer() const override {
        Preparer real = DemoShop::_demo_preparer();
        return [real, counts = counts](const std::string& mode, const std::string& path,
                                       const std::function<void(double, const std::string&)>& progress) {
            ++counts->opens;
            counts->worker = std::this_thread::get_id();
            real(mode, path, [&](double f, const std::string& t) {
                ++counts->steps;
                progress(f, t);
            });
        };
    }
    struct Counts {
        std::atomic<int> opens{0}, steps{0};
        std::thread::id worker;
    };
    std::shared_ptr<Counts> counts = std::make_shared<Counts>();
};

// Every button text in the tree under `w`.
void button_texts(const ui::Widget& w, Texts& out) {
    for (const auto& child : w.children()) {
        if (auto* b = dynamic_cast<const ui::Button*>(child.get()))
            out.push_back(text_of(b->cget("text")));
        button_texts(*child, out);
    }
}

class DemoMode : public testing::WindowFixture<DemoWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window->geometry("1280x760+0+0");
        window->replace_store(window->open_local_store("market"));
        own = window->shop_store();
        own->set_meta("business_name", "Günəş Market");
        dialogs = &testing::install_fake_dialogs(*window);
        auto counting = std::make_unique<CountingDemo>(*window, *window, window->demo_host());
        demo = counting.get();
        window->demo = std::move(counting);
    }
    Texts buttons() {
        Texts out;
        button_texts(*window, out);
        return out;
    }
    void picture(const std::string& name) {
        loop::run_for(100);
        loop::screenshot(name);
    }
    bool has_button(const std::string& text) {
        const Texts all = buttons();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    std::string built() { return text_of(DemoStore("market").get_meta("demo_built", "")); }
    // Enters the demo and runs the window until the entry has ended.
    void enter() {
        demo->_demo_enter();
        ASSERT_TRUE(run_until([&] { return !demo->_demo_opening; }, 60000));
    }
    int steps() const { return demo->counts->steps; }
    static int64_t count_sales_with(const Record& id) {
        DemoStore shop("market");
        return shop.conn().scalar("SELECT COUNT(*) FROM sales WHERE id = ?", {id}).get<int64_t>();
    }
    void click(ui::Widget* w) {
        const std::string path = w->path();
        for (const char* event : {"<Enter>", "<ButtonPress-1>", "<ButtonRelease-1>"})
            Tk::get().call({"event", "generate", path, event, "-x", "5", "-y", "5"});
        loop::settle();
    }
    // The first button under `w` showing `text`.
    static ui::Button* button(ui::Widget& w, const std::string& text) {
        for (const auto& child : w.children()) {
            if (auto* b = dynamic_cast<ui::Button*>(child.get()); b && text_of(b->cget("text")) == text)
                return b;
            if (ui::Button* found = button(*child, text)) return found;
        }
        return nullptr;
    }
    StoreInterface* own = nullptr;
    testing::FakeDialogs* dialogs = nullptr;
    CountingDemo* demo = nullptr;
};

const char* const OFFER = "🎬  Demo mağazaya bax — hazır mallar, satışlar, hesabatlar";
const char* const BACK = "◀  Demo-dan çıx — öz bazama qayıt";

TEST_F(DemoMode, EnteringBuildsTheDemoSignsInAndLeavingRestoresTheShop) {
    window->show_login_panel();
    EXPECT_TRUE(has_button(OFFER));
    enter();
    EXPECT_GT(steps(), 0);  // a first entry builds, with progress
    EXPECT_TRUE(window->access()._is_demo());
    EXPECT_EQ(demo->_demo_real.get(), own);
    EXPECT_EQ(text_of(window->signed_in_user().at("username")), "admin1");
    EXPECT_NE(Tk::get().call({"wm", "title", "."}).find("Demo Market"), std::string::npos);
    loop::run_for(1700);
    ASSERT_NE(demo->badge(), nullptr);
    demo->_demo_badge();  // a second call only raises the one badge
    picture("demo_badge");
    EXPECT_TRUE(has_button("Öz bazama qayıt"));

    // No keeps the demo and its cart; yes empties the cart and goes back.
    window->cart.lines = cart_of(Record::array({Record{{"name", "Çörək"}}}));
    dialogs->answer = false;
    demo->_demo_exit_ask();
    EXPECT_TRUE(window->access()._is_demo());
    EXPECT_EQ(window->cart.size(), 1u);
    dialogs->answer = true;
    demo->_demo_exit_ask();
    EXPECT_FALSE(window->access()._is_demo());
    EXPECT_EQ(window->shop_store(), own);
    EXPECT_EQ(demo->_demo_real, nullptr);
    EXPECT_TRUE(window->cart.empty());
    EXPECT_EQ(demo->badge(), nullptr);
    EXPECT_EQ(text_of(own->get_meta("business_name", "")), "Günəş Market");
    EXPECT_TRUE(has_button(OFFER));
    demo->_demo_exit();  // outside the demo: nothing
    EXPECT_EQ(window->shop_store(), own);
}

// The rows of the shop's own database that the demo must leave alone.
Texts own_rows(StoreInterface& own) {
    auto& db = dynamic_cast<DataStore&>(own).conn();
    Texts out;
    for (const char* q : {"SELECT COUNT(*), COALESCE(SUM(total), 0) FROM sales",
                          "SELECT COUNT(*), COALESCE(SUM(stock), 0) FROM products",
                          "SELECT COUNT(*) FROM shifts", "SELECT COUNT(*) FROM audit_log",
                          "SELECT value FROM meta WHERE key = 'business_name'"})
        out.push_back(db.query_one(q).dump());
    return out;
}

// Through the login panel's button: the demo is built on a worker while the window goes on
// answering, then entered; a sale there is the demo's; the badge's button leads back, and
// the shop's own database is as it was.
TEST_F(DemoMode, ASaleInTheDemoNeverReachesTheShopsOwnDatabase) {
    window->show_login_panel();
    loop::settle();
    const Texts before = own_rows(*own);
    ui::Button* offer = button(*window, OFFER);
    ASSERT_NE(offer, nullptr);
    click(offer);
    ASSERT_TRUE(demo->_demo_opening);
    int ticks = 0;
    std::function<void()> tick = [&] {
        ++ticks;
        if (demo->_demo_opening) window->after(20, tick);
    };
    window->after(20, tick);
    ASSERT_TRUE(run_until([&] { return steps() > 2; }, 20000));
    ui::Toplevel* progress = nullptr;
    for (const auto& child : window->children())
        if (auto* t = dynamic_cast<ui::Toplevel*>(child.get())) progress = t;
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(Tk::get().call({"wm", "title", progress->path()}), "Demo mağaza");
    // The own shop's window takes no input meanwhile: the progress window holds the grab.
    EXPECT_TRUE(run_until([&] { return ui::grab_current() == progress->path(); }, 3000));
    loop::run_for(100);
    loop::screenshot("demo_progress", progress->path());
    click(offer);  // a second press while one entry runs starts nothing
    ASSERT_TRUE(run_until([&] { return !demo->_demo_opening; }, 60000));
    EXPECT_EQ(demo->counts->opens, 1);
    EXPECT_EQ(ui::grab_current(), "");
    EXPECT_NE(demo->counts->worker, std::this_thread::get_id());
    EXPECT_GT(ticks, 10);  // the window's timers ran all through the build
    ASSERT_TRUE(window->access()._is_demo());
    EXPECT_EQ(text_of(window->signed_in_user().at("username")), "admin1");

    StoreInterface& shop = *window->shop_store();
    const Record shift = shop.open_shift("admin1", "Administrator", 0.0);
    const Record p = shop.products()->front();
    const double price = p["price"].get<double>();
    const Record sale = shop.add_sale(
        Record::array({{{"product_id", p["id"]}, {"name", p["name"]}, {"price", price},
                        {"quantity", 2}, {"net", 2 * price}}}),
        2 * price, "Nəğd", "Administrator", "admin1", shift["id"]);
    EXPECT_EQ(shop.get_sale(sale["id"])["total"], 2 * price);

    loop::run_for(1700);
    ASSERT_NE(demo->badge(), nullptr);
    picture("demo_badge_after_sale");
    ui::Button* back = button(*demo->badge(), "Öz bazama qayıt");
    ASSERT_NE(back, nullptr);
    dialogs->answer = true;
    click(back);
    EXPECT_FALSE(window->access()._is_demo());
    EXPECT_EQ(window->shop_store(), own);
    EXPECT_EQ(own_rows(*own), before);
    EXPECT_EQ(count_sales_with(sale["id"]), 1);  // the demo file keeps its sale
}

// The controls under `w` that are shown, the badge's own left out.
void shown_controls(ui::Widget& w, const ui::Widget* badge, std::vector<ui::Widget*>& out) {
    for (const auto& child : w.children()) {
        if (child.get() == badge || !child->mapped()) continue;
        if (dynamic_cast<ui::Button*>(child.get()) || dynamic_cast<ui::Entry*>(child.get()))
            out.push_back(child.get());
        shown_controls(*child, badge, out);
    }
}

bool overlap(const ui::Widget* a, const ui::Widget* b) {
    return a->root_x() < b->root_x() + b->width() && b->root_x() < a->root_x() + a->width() &&
           a->root_y() < b->root_y() + b->height() && b->root_y() < a->root_y() + a->height();
}

// On the till, with its key strip at the foot, and on the sales history, with its buttons,
// the badge stands over no control.
TEST_F(DemoMode, TheBadgeStandsOverNoControl) {
    window->show_login_panel();
    enter();
    ASSERT_TRUE(window->access()._is_demo());
    window->shop_store()->open_shift("admin1", "Administrator", 0.0);  // the till with its key strip
    loop::run_for(1700);
    for (const char* view : {"pos", "history"}) {
        SCOPED_TRACE(view);
        window->_navigate(view);
        loop::run_for(400);
        ui::Widget* badge = demo->badge();
        ASSERT_NE(badge, nullptr);
        ASSERT_TRUE(badge->mapped());
        EXPECT_LE(badge->root_y() + badge->height(), window->root_y() + window->height());
        std::vector<ui::Widget*> controls;
        shown_controls(*window, badge, controls);
        EXPECT_GT(controls.size(), 3u);
        for (const ui::Widget* c : controls) {
            EXPECT_FALSE(overlap(c, badge)) << c->path();
        }
        picture(std::string("demo_badge_") + view);
    }
}

TEST_F(DemoMode, ARecentDemoIsReusedAndAnOldOneBuiltAgain) {
    build_demo("market", demo_db_path("market"), 7).reset();
    const std::string fresh = iso_seconds(now() - std::chrono::hours(24 * 6));
    DemoStore("market").set_meta("demo_built", fresh);
    enter();
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(built(), fresh);
    demo->_demo_exit();

    DemoStore("market").set_meta("demo_built", iso_seconds(now() - std::chrono::hours(24 * 8)));
    enter();
    EXPECT_GT(steps(), 0);
    EXPECT_GT(built(), fresh);
    demo->_demo_exit();

    // A damaged file is built anew too.
    std::filesystem::resize_file(demo_db_path("market"), 100);
    demo->counts->steps = 0;
    enter();
    EXPECT_GT(steps(), 0);
    EXPECT_TRUE(window->access()._is_demo());
}

TEST_F(DemoMode, TheLoginPanelOffersTheDemoOnlyWhereItCanOpen) {
    enter();
    window->show_login_panel();  // logging out inside the demo
    EXPECT_TRUE(has_button(BACK));
    picture("demo_login_panel");
    EXPECT_FALSE(has_button(OFFER));
    demo->_demo_exit();
    EXPECT_TRUE(has_button(OFFER));
    EXPECT_FALSE(has_button(BACK));

    window.reset();
    window = std::make_unique<DemoWindow>("restoran");
    window->replace_store(window->open_local_store("restoran"));
    window->show_login_panel();
    EXPECT_FALSE(has_button(OFFER));
}

}  // namespace
}  // namespace varokan::app
