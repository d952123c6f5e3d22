// The customer display as the till drives it: opened where its settings say on the
// monitors the desktop lists, closed and opened again, following the cart and thanking
// the customer after a sale; and its settings card on the look page.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/kits/settings_kit.h"
#include "app/screens/customer_display/customer_display.h"
#include "app/screens/customer_display/display_card.h"
#include "app/screens/customer_display/display_settings.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_platform.h"
#include "tests/app/option_menu_choice.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/switch.h"
#include "ui/window.h"

namespace varokan::app::pos_test {
namespace {

namespace fs = std::filesystem;
using platform::MonitorArea;

// Runs the till on a faked two-monitor desktop, with a shift and the sales page already open and
// the display's timers shortened. Tests write the settings file, call the till's _cd_ methods,
// then read the result back from the live Tk widgets.
class CdTill : public PosTest {
  protected:
    void SetUp() override {
        pos_test_till = make_scripted_pay_till;
        PosTest::SetUp();
        // The second monitor starts where the first ends, at x = 1366, which is why a display
        // placed on the right is expected at +1366+0.
        os.monitors.heads = {{0, 0, 1366, 768, true}, {1366, 0, 1280, 800, false}};
        window->set_os(os.bundle());
        open_shift();
        open_pos();
        // Short delays keep the tests quick. The return from the thanks at 1600 ms must stay well
        // below the 3000 ms that until() waits by default.
        till()._cd_timing = CustomerDisplayTiming{.first_layout_ms = 10,
                                                  .first_slide_ms = 50,
                                                  .thanks_hold_ms = 1500,
                                                  .thanks_back_ms = 1600,
                                                  .ms_per_second = 50,
                                                  .decode_poll_ms = 5};
    }
    // An open display is left to end with the window.
    void TearDown() override {
        // The base goes first, since the window and its till still exist until it has run; the
        // factory pointer is cleared after that.
        PosTest::TearDown();
        pos_test_till = nullptr;
    }
    ScriptedPayTill& pay() { return dynamic_cast<ScriptedPayTill&>(till()); }
    void settings(const Record& cfg) {
        // The stream is a temporary, so the file is flushed and closed by the end of the statement
        // and the till can read it at once. Earlier contents are replaced as a whole.
        std::ofstream(dir.path() / cdisp::SETTINGS_FILE) << cfg.dump();
    }
    Record stored() {
        std::ifstream in(dir.path() / cdisp::SETTINGS_FILE);
        std::stringstream s;
        s << in.rdbuf();
        // Parsing with exceptions off gives a discarded value for a missing or broken file, so a
        // comparison fails instead of the test ending in a throw.
        return Record::parse(s.str(), nullptr, false);
    }
    // Asked for afresh at every use, because opening again replaces the display and a kept pointer
    // would go stale.
    CustomerDisplay* shown() { return till()._cd_window(); }
    // Waits until the open display has its widgets.
    void laid_out() {
        // Checked before the wait, whose condition dereferences shown() on each turn.
        ASSERT_NE(shown(), nullptr);
        until([this] { return shown()->built(); });
        loop::settle();
    }
    // Runs the event loop until `done`, for at most `ms`; whether it was done.
    static bool until(const std::function<bool()>& done, int ms = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // The condition is tested before the deadline, so something already true returns without
        // running the loop, and a last success is still seen after the final 5 ms wait.
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            loop::wait(5);
        }
        return true;
    }
    // Tk answers in text, so flags are compared with "1" and "0" in the tests.
    std::string tk(const ui::Words& w) { return ui::Tk::get().call(w); }
    std::string text(ui::Widget* w) { return tk({w->path(), "cget", "-text"}); }

    varokan::testing::FakePlatform os;
};

TEST_F(CdTill, OpensWhereItsSettingsSay) {
    struct Case {
        std::string what;
        Record cfg;
        bool test;
        std::string geometry;  // "" when nothing opens
        bool borderless;
        int listed;
    };
    const std::vector<Case> cases = {
        {"off, not a test", Record{{"on", false}}, false, "", false, 0},
        {"off, a test", Record{{"on", false}, {"where", "right"}}, true, "1280x800+1366+0", true,
         1},
        {"on, right", Record{{"on", true}, {"where", "right"}}, false, "1280x800+1366+0", true, 1},
        {"on, auto", Record{{"on", true}}, false, "1280x800+1366+0", true, 1},
        {"on, a window: no monitor is asked for", Record{{"on", true}, {"where", "window"}}, false,
         "1024x600+60+60", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing the previous case's display and zeroing the counter makes each case stand alone.
        till()._cd_close();
        os.monitors.listed = 0;
        settings(c.cfg);
        till()._cd_open(c.test);
        loop::settle();
        // Checked before the early continue, so the case that opens nothing also proves that the
        // monitors were not listed.
        EXPECT_EQ(os.monitors.listed, c.listed);
        if (c.geometry.empty()) {
            EXPECT_FALSE(till()._cd_alive());
            continue;
        }
        ASSERT_TRUE(till()._cd_alive());
        const std::string path = shown()->window()->path();
        EXPECT_EQ(tk({"wm", "overrideredirect", path}), c.borderless ? "1" : "0");
        // A framed window is compared by its full geometry, a borderless one by its position at
        // the left edge of the second monitor.
        if (!c.borderless)
            EXPECT_EQ(tk({"wm", "geometry", path}), c.geometry);
        else
            EXPECT_NE(tk({"wm", "geometry", path}).find("+1366+0"), std::string::npos);
    }
}

TEST_F(CdTill, OneMonitorGivesTheFramedWindow) {
    // With no second monitor, "right" has no place to go and the display falls back to the same
    // framed 1024x600 window that "window" gives.
    os.monitors.heads = {{0, 0, 1366, 768, true}};
    settings(Record{{"on", true}, {"where", "right"}});
    till()._cd_open();
    loop::settle();
    ASSERT_TRUE(till()._cd_alive());
    EXPECT_EQ(tk({"wm", "overrideredirect", shown()->window()->path()}), "0");
    EXPECT_EQ(tk({"wm", "geometry", shown()->window()->path()}), "1024x600+60+60");
}

TEST_F(CdTill, OpeningAgainReplacesTheOpenDisplayAndClosingIsAlwaysSafe) {
    till()._cd_close();
    EXPECT_FALSE(till()._cd_alive()) << "before any opening";
    settings(Record{{"on", true}});
    till()._cd_open();
    // The path is copied as text, since the next opening destroys the window it names.
    const std::string first = shown()->window()->path();
    till()._cd_open();
    // This also needs the new display to have another path, as a window reusing the old one would
    // answer "1".
    EXPECT_EQ(tk({"winfo", "exists", first}), "0");
    EXPECT_TRUE(till()._cd_alive());
    // Switched off in the file, an open display stays until it is closed.
    settings(Record{{"on", false}});
    till()._cd_open();
    EXPECT_TRUE(till()._cd_alive());
    till()._cd_close();
    till()._cd_close();
    EXPECT_FALSE(till()._cd_alive());
    // Destroyed some other way: no longer open.
    till()._cd_open(true);
    // Destroying the window through Tk goes round _cd_close, so _cd_alive has to notice by itself
    // that the window is gone.
    tk({"destroy", shown()->window()->path()});
    EXPECT_FALSE(till()._cd_alive());
}

TEST_F(CdTill, TheCartFollowsAndASaleIsThanked) {
    settings(Record{{"on", true}});
    till()._cd_open();
    // The widgets are built by a timer after opening, so the labels can be read only after this
    // wait.
    laid_out();
    ASSERT_TRUE(till()._add_to_cart(milk));
    ASSERT_TRUE(till()._add_to_cart(tea));
    loop::settle();
    ASSERT_EQ(shown()->lines_frame()->children().size(), 2u);
    // Each cart line has one row whose first child is the name label; row 1 is the tea, added
    // second.
    EXPECT_EQ(text(shown()->lines_frame()->children()[1]->children()[0].get()),
              "Çay Azərçay 100 q");
    EXPECT_EQ(text(shown()->total_label()), "6.25 ₼");
    EXPECT_EQ(text(shown()->cart_panel()->children()[0].get()), "Bərəkət Market");

    pay().answer = [](const PaymentRequest& r) {
        PaymentResult paid = ScriptedPayTill::paid_in_full(r);
        // The customer hands over 10.00 for a total of 6.25, so the change is 3.75; the thanks
        // line below must show both 6.25 and 3.75.
        paid.given = 10.0;
        paid.change = 10.0 - r.total;
        return paid;
    };
    till()._checkout();
    loop::settle();
    EXPECT_TRUE(window->cart.lines.empty());
    EXPECT_EQ(text(shown()->welcome_label()), "Təşəkkür edirik! 🙏");
    EXPECT_EQ(text(shown()->sub_label()), "Ödənilən: 6.25 ₼     Qalıq: 3.75 ₼");
    // The thanks give way to the welcome text by timer, so this waits for the change instead of
    // checking at once.
    EXPECT_TRUE(until([this] { return text(shown()->welcome_label()) == "Xoş gəlmisiniz!"; }));
}

TEST_F(CdTill, ASaleWithoutADisplayGoesAsBefore) {
    // No display has been opened here, so the cart and checkout steps must manage without one.
    ASSERT_TRUE(till()._add_to_cart(milk));
    till()._checkout();
    EXPECT_TRUE(window->cart.lines.empty());
    EXPECT_EQ(store().query_sales().size(), 1u);
    EXPECT_FALSE(till()._cd_alive());
}

// ----- The settings card -----

class CdCard : public CdTill {
  protected:
    // Built at the first call, so a test can write the settings file beforehand. After
    // card_.reset() the next call builds a new card in a new toplevel, which reads the file again.
    CustomerDisplayCard& card() {
        if (!card_) {
            holder_ = window->make<ui::Toplevel>();
            body_ = holder_->make<ui::Frame>();
            body_->pack(Record{{"fill", "both"}, {"expand", true}});
            kit_ = std::make_unique<SettingsPageKit>(*holder_, window->look(), window->dialogs());
            card_ = std::make_unique<CustomerDisplayCard>(*window, *kit_, body_, 3, 0);
            loop::settle();
        }
        return *card_;
    }
    void TearDown() override {
        // The card was built on the kit and the kit on the holder, so they are released in the
        // reverse order, before the base takes the window down.
        card_.reset();
        kit_.reset();
        if (holder_) holder_->destroy();
        CdTill::TearDown();
    }
    std::string label_text(ui::Label* l) { return varokan::text_of(l->cget("text")); }
    static void type(ui::Entry* e, const std::string& text) {
        e->erase("0");
        e->insert("0", text);
    }

    // Plain pointers to widgets made under the window; body_ is a child of holder_ and goes when
    // that is destroyed.
    ui::Toplevel* holder_ = nullptr;
    ui::Frame* body_ = nullptr;
    std::unique_ptr<SettingsPageKit> kit_;
    // Declared after kit_, so that it is also destroyed before the kit it refers to.
    std::unique_ptr<CustomerDisplayCard> card_;
};

TEST_F(CdCard, AFreshComputerShowsTheDefaults) {
    CustomerDisplayCard& c = card();
    // The switch keeps its state in a Tk variable, and "set" with a name alone returns the value.
    EXPECT_EQ(tk({"set", varokan::text_of(c.on_switch->cget("variable"))}), "0");
    EXPECT_EQ(c.where_menu->get(), "Avtomatik");
    EXPECT_EQ(label_text(c.folder_label), "seçilməyib");
    EXPECT_EQ(c.secs_entry->get(), "6");
    EXPECT_EQ(c.welcome_entry->get(), "Xoş gəlmisiniz!");
}

TEST_F(CdCard, StoredValuesAreShown) {
    settings(Record{{"on", true},
                    {"where", "right"},
                    {"folder", "/srv/şəkillər/Reklam/"},
                    {"secs", 10},
                    {"welcome", "Salam!"}});
    CustomerDisplayCard& c = card();
    EXPECT_EQ(c.where_menu->get(), "Sağdakı monitor");
    // The label shows just the last folder name, even when the stored path ends in a slash.
    EXPECT_EQ(label_text(c.folder_label), "Reklam");
    EXPECT_EQ(c.secs_entry->get(), "10");
    EXPECT_EQ(c.welcome_entry->get(), "Salam!");
    card_.reset();
    // An unknown place falls back to the automatic choice, and a null number of seconds must not
    // stop the card from being built.
    settings(Record{{"where", "yuxarı"}, {"secs", nullptr}});
    EXPECT_EQ(card().where_menu->get(), "Avtomatik");
}

TEST_F(CdCard, SavingWritesTheFiveKeysAndOpensOrClosesTheDisplay) {
    CustomerDisplayCard& c = card();
    // 500 is beyond the accepted range and is stored as 120, while the spaces around the welcome
    // text are trimmed.
    type(c.secs_entry, "500");
    type(c.welcome_entry, "  Xoş gəldiniz  ");
    varokan::testing::choose_in_menu(c.where_menu, "Pəncərə");
    c.save(true);  // off, tried
    EXPECT_EQ(stored(), (Record{{"on", false},
                                {"where", "window"},
                                {"folder", ""},
                                {"secs", 120},
                                {"welcome", "Xoş gəldiniz"}}));
    EXPECT_TRUE(till()._cd_alive()) << "tried although off";
    EXPECT_EQ(c.secs_entry->get(), "500") << "the card keeps what was typed";
    c.save(false);  // off, saved: the open display closes
    EXPECT_FALSE(till()._cd_alive());
    // Writing the variable turns the switch on without a click; the next save reads it and opens
    // the display.
    tk({"set", varokan::text_of(c.on_switch->cget("variable")), "1"});
    c.save(false);
    EXPECT_TRUE(till()._cd_alive());
    EXPECT_EQ(stored()["on"], true);
    c.close_button->invoke();
    EXPECT_FALSE(till()._cd_alive());
}

TEST_F(CdCard, APickedFolderIsCountedAndKeptOnlyUntilSaved) {
    const fs::path folder = dir.path() / "Reklam";
    fs::create_directory(folder);
    // Three of the four names count as pictures: the upper-case PNG does and the txt does not. The
    // contents are a single "x", so the count goes by the name and not by decoding.
    for (const char* n : {"a.jpg", "b.PNG", "c.webp", "qeyd.txt"}) std::ofstream(folder / n) << "x";
    CustomerDisplayCard& c = card();
    // Replacing the chooser keeps a real dialog from opening; an empty string stands for a
    // cancelled choice.
    c.choose_folder = [] { return std::string(); };
    c.pick();
    EXPECT_EQ(label_text(c.folder_label), "seçilməyib") << "cancelled: nothing changes";
    c.choose_folder = [&] { return folder.string(); };
    c.pick();
    EXPECT_EQ(label_text(c.folder_label), "Reklam (3 şəkil)");
    c.close_button->invoke();
    EXPECT_FALSE(fs::exists(dir.path() / cdisp::SETTINGS_FILE)) << "closing stores nothing";
    c.save(false);
    // The whole path is stored, although the label shows only the name and the count.
    EXPECT_EQ(stored()["folder"], folder.string());
}

TEST_F(CdCard, AFailedWriteIsShownAndTheTryStillOpens) {
    // A directory that is not empty sits where the settings file belongs, so the write cannot
    // succeed.
    fs::create_directories(dir.path() / cdisp::SETTINGS_FILE / "dolu");
    CustomerDisplayCard& c = card();
    c.save(true);
    ASSERT_FALSE(dialogs->messages.empty());
    // rfind with position 0 tests for a prefix; the rest of the message, after the colon, is left
    // open.
    EXPECT_EQ(dialogs->messages.back().rfind("error|Müştəri ekranı|Yadda saxlanmadı: ", 0), 0u)
        << dialogs->messages.back();
    EXPECT_TRUE(till()._cd_alive());
}

}  // namespace
}  // namespace varokan::app::pos_test
