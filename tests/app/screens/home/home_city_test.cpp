// The weather city and the home currencies: how the stored texts read, and the city dialog
// in the retail window, clicked as the user clicks it: its 18 buttons in six rows of three,
// the current city in the accent colour, a pick stored in `home_city` before the dialog
// closes and the caller's reload runs, and the pick highlighted on the next opening.
#include "app/screens/home/home_city.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/look/look.h"
#include "app/main_window.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_context.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/app/widget_walk.h"
#include "tests/store/store_fixture.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using Codes = std::vector<std::string>;

// A blank text and a text without codes read differently: "" and "   " give the four default
// currencies, while " , " gives an empty list. The list stops at eight codes, so the ten letters a
// to j end at H. Empty pieces do not use up that limit, which is why "usd" behind ten commas is
// still read. Repeats are kept.
TEST(HomeCurrs, StoredTextsRead) {
    const std::vector<std::pair<std::string, Codes>> cases = {
        {"usd, eur", {"USD", "EUR"}},
        {"USD,,EUR,", {"USD", "EUR"}},
        {" , ", {}},
        {"", {"USD", "EUR", "RUB", "TRY"}},
        {"   ", {"USD", "EUR", "RUB", "TRY"}},
        {"a,b,c,d,e,f,g,h,i,j", {"A", "B", "C", "D", "E", "F", "G", "H"}},
        {"USD,USD", {"USD", "USD"}},
        {" gbp ,\tinr", {"GBP", "INR"}},  // codes are Latin: "inr" is not made Turkic "İNR"
        {",,,,,,,,,,usd", {"USD"}},
    };
    for (const auto& [stored, codes] : cases)
        EXPECT_EQ(home_currs_of(stored), codes) << '"' << stored << '"';
}

class HomeSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store module is set up before the first DataStore is built. The context gets a bare
        // pointer; the fixture stays the owner.
        testing::init_store_module(true);
        store = std::make_unique<DataStore>("market", dir.file("shop.db"));
        ctx.store = store.get();
    }
    // The order of these members matters: they are destroyed from the last to the first, so the
    // context goes before the store it points to, and the store before the directory that holds
    // its file.
    testing::TempDir dir;
    std::unique_ptr<DataStore> store;
    testing::FakeContext ctx;
};

TEST_F(HomeSettingsTest, TheCityIsATableCityElseBaki) {
    // Nothing is stored yet, so this is the default city.
    EXPECT_EQ(_home_city(ctx), "Bakı");
    // Spaces around the name are dropped, but the rest must match the table exactly: " Gəncə " is
    // found, "gəncə" in lower case falls back to Bakı.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {" Gəncə ", "Gəncə"}, {"Şəki", "Şəki"}, {"gəncə", "Bakı"}, {"Paris", "Bakı"}, {"", "Bakı"}};
    for (const auto& [stored, city] : cases) {
        store->set_meta("home_city", stored);
        EXPECT_EQ(_home_city(ctx), city) << stored;
    }
    // Switched every currency off, the home line shows the four again.
    EXPECT_EQ(_home_currs(ctx), (Codes{"USD", "EUR", "RUB", "TRY"}));
    // A stored empty text reads the same as the missing key checked just before.
    store->set_meta("home_currs", "");
    EXPECT_EQ(_home_currs(ctx), (Codes{"USD", "EUR", "RUB", "TRY"}));
    store->set_meta("home_currs", "gbp,usd");
    EXPECT_EQ(_home_currs(ctx), (Codes{"GBP", "USD"}));
}

class CityDialogTest : public varokan::testing::ScriptedShellFixture<MainWindow> {
  protected:
    CityDialogTest() : ScriptedShellFixture("1366x768") {}
    // Settles the event loop before returning, so that callers find the buttons in place. The
    // callback only counts, which lets the tests tell no reload, one and two apart.
    ui::Toplevel* open() {
        ui::Toplevel* win = _home_city_pick(*window, nullptr, [this] { ++reloads; });
        loop::settle();
        return win;
    }
    static std::vector<ui::Button*> buttons(ui::Toplevel* win) {
        return varokan::testing::widgets_under<ui::Button>(win);
    }
    // Finds a button by its exact caption. The city must be one the dialog offers, as callers use
    // the result directly.
    static ui::Button* button(ui::Toplevel* win, const std::string& city) {
        for (ui::Button* b : buttons(win))
            if (text_of(b->cget("text")) == city) return b;
        return nullptr;
    }
    // Only the city buttons that wear the accent.
    Texts accented(ui::Toplevel* win) {
        Texts out;
        for (ui::Button* b : buttons(win))
            if (text_of(b->cget("fg_color")) == window->look()._accent())
                out.push_back(text_of(b->cget("text")));
        return out;
    }
    // Sends the whole sequence of a real click, pointer entry included, at a point 5 pixels inside
    // the widget. Settling afterwards lets the effects of the click finish before the caller
    // checks them.
    void click(ui::Widget* w) {
        for (const char* e : {"<Enter>", "<ButtonPress-1>", "<ButtonRelease-1>"})
            tk({"event", "generate", w->path(), e, "-x", 5, "-y", 5});
        loop::settle();
    }
    std::string stored() {
        // The fallback text tells a city that was never stored from one stored as empty.
        return text_of(window->shop_store()->get_meta("home_city", Record("(none)")));
    }
    int reloads = 0;
};

TEST_F(CityDialogTest, EighteenCitiesInSixRowsWithTheCurrentOneLit) {
    ui::Toplevel* win = open();
    EXPECT_EQ(win->title(), "Hava — şəhər");
    EXPECT_TRUE(varokan::testing::shows_text(win, "Hava hansı şəhər üçün göstərilsin?"));
    const std::vector<ui::Button*> all = buttons(win);
    ASSERT_EQ(all.size(), 18u);
    // The ends of the list are enough to pin the layout: three captions in row 0 and three in row
    // 5.
    const Texts first_row = {"Bakı", "Sumqayıt", "Xırdalan"},
                last_row = {"Qusar", "Salyan", "Şabran"};
    for (int i = 0; i < 3; ++i) {
        const Texts at_first =
            ui::split_list(tk({"grid", "info", button(win, first_row[i])->path()}));
        const Texts at_last =
            ui::split_list(tk({"grid", "info", button(win, last_row[i])->path()}));
        // Tk answers "grid info" with a flat list of option and value pairs. Only the row and
        // column are kept, so padding or sticky settings cannot break the comparison; the second
        // city of the last row gives "-column=1 -row=5 ".
        const auto cell = [](const Texts& info) {
            std::string out;
            for (size_t k = 0; k + 1 < info.size(); k += 2)
                if (info[k] == "-row" || info[k] == "-column")
                    out += info[k] + "=" + info[k + 1] + " ";
            return out;
        };
        EXPECT_EQ(cell(at_first), "-column=" + std::to_string(i) + " -row=0 ") << first_row[i];
        EXPECT_EQ(cell(at_last), "-column=" + std::to_string(i) + " -row=5 ") << last_row[i];
    }
    EXPECT_EQ(accented(win), Texts{"Bakı"});
    EXPECT_EQ(text_of(button(win, "Bakı")->cget("text_color")), "white");
    EXPECT_EQ(text_of(button(win, "Şəki")->cget("text_color")), window->look()._text());
    // The window's close box stores nothing and leaves nothing behind.
    const size_t before = window->children().size();
    // The path is copied because win must not be used once the dialog is destroyed.
    const std::string path = win->path();
    // Asked without a command, "wm protocol" returns the script bound to the close box; running
    // that script does what a click on the box would do.
    ui::Tk::get().eval_script(tk({"wm", "protocol", path, "WM_DELETE_WINDOW"}));
    loop::settle();
    EXPECT_EQ(tk({"winfo", "exists", path}), "0");
    EXPECT_EQ(window->children().size(), before - 1);
    EXPECT_EQ(stored(), "(none)");
    EXPECT_EQ(reloads, 0);
}

TEST_F(CityDialogTest, APickIsStoredThenTheDialogClosesAndTheLineReloads) {
    ui::Toplevel* win = open();
    const std::string path = win->path();
    // The click waits until the dialog holds the grab. This also gives the later check for an
    // empty grab its meaning: the grab was taken and then released.
    ASSERT_TRUE(run_until([&] { return ui::grab_current() == path; }, 2000));
    click(button(win, "Şəki"));
    EXPECT_EQ(stored(), "Şəki");
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(tk({"winfo", "exists", path}), "0");
    EXPECT_EQ(ui::grab_current(), "");
    // Opened again, Şəki is the lit one; picking it again stores and reloads once more.
    win = open();
    EXPECT_EQ(accented(win), Texts{"Şəki"});
    // Picking the city that is already current is no shortcut: the count still goes from 1 to 2.
    click(button(win, "Şəki"));
    EXPECT_EQ(stored(), "Şəki");
    EXPECT_EQ(reloads, 2);
}

// A store that refuses to keep the city.
class CityRefusingStore : public DataStore {
  public:
    using DataStore::DataStore;
    // Only the city key fails. Every other key is written as usual, so the window keeps working on
    // this store.
    void set_meta(const std::string& key, const Record& value) override {
        if (key == "home_city") throw std::runtime_error("disk I/O error");
        DataStore::set_meta(key, value);
    }
};

TEST_F(CityDialogTest, ARefusedCityLeavesTheDialogOpenAndNothingReloads) {
    // Read before the swap, as the reference is to the store about to be replaced.
    const std::string db_path = dynamic_cast<DataStore&>(*window->shop_store()).db_path();
    // The window gives up its old store first. With the second call alone, the new store would be
    // built on the same file while the window still held the old one.
    window->replace_store(nullptr);
    window->replace_store(std::make_unique<CityRefusingStore>("market", db_path));
    ui::Toplevel* win = open();
    click(button(win, "Quba"));
    // The write throws before the dialog closes, so win is still valid here and the reload has not
    // run.
    EXPECT_EQ(tk({"winfo", "exists", win->path()}), "1");
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(stored(), "(none)");
    // No pick succeeded, so the test has to close the dialog itself.
    win->release_and_destroy();
    loop::settle();
}

class CityDialogPictures : public CityDialogTest {};

TEST_F(CityDialogPictures, LightAndDark) {
    // A city other than the default, so that the pictures show a stored choice highlighted.
    window->shop_store()->set_meta("home_city", "Gəncə");
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        loop::settle();
        ui::Toplevel* win = open();
        loop::wait(350);
        loop::screenshot(std::string("home_city_dialog_") + mode, win->path());
        // Closed before the next mode is set, so each picture shows a dialog built in its own
        // mode.
        win->release_and_destroy();
        loop::settle();
    }
}

}  // namespace
}  // namespace varokan::app
