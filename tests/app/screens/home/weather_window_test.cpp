// The weather window drawn from a filled home cache and from an empty one: today's card, the
// day cards with their edge values, the missing week, the emoji in place of pictures that
// cannot be made, and the city button, which closes the window before the picker opens.
#include "app/screens/home/weather_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/screens/home/weather_icons.h"
#include "app/shell/screen_memory.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_context.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using loop::settle;
using varokan::testing::texts_under;
using varokan::testing::widgets_under;
using Texts = std::vector<std::string>;

// The arguments go into WeatherDay by position, so the order matters: max before min, then rain,
// then wind. Everything except the code may be absent, which lets a test leave out a date or a
// reading.
WeatherDay day(std::optional<std::string> date, int code, std::optional<double> max,
               std::optional<double> min, std::optional<double> rain, std::optional<double> wind) {
    return WeatherDay{std::move(date), code, max, min, rain, wind};
}

// Bakı at 2.5 °C with slight rain, and eight days whose values sit on the thresholds.
std::shared_ptr<HomeWeather> filled_entry() {
    // Each call builds a new entry, so a test that shortens the list of days cannot change what
    // another opening sees.
    auto w = std::make_shared<HomeWeather>();
    w->city = "Bakı";
    w->t = 2.5;
    w->code = 61;
    w->feel = -0.3;
    w->hum = 64.4;
    w->wind = 13;
    w->rise = "07:52";
    w->set = "17:31";
    // The order counts, because the tests address the days by index. Day 4 has no temperatures,
    // day 5 no date, rain or wind, and day 6 a date in another format. The eighth day is there to
    // be left out, since the window shows seven.
    w->days = {
        day("2026-12-28", 61, 3.4, -0.6, 29.6, 0),
        day("2026-12-29", 0, 10, 2.5, 30, 30),
        day("2026-12-30", 3, 20.5, 10, 50, 29),
        day("2026-12-31", 95, 35, 28, 100, std::nullopt),
        day("2027-01-01", 56, std::nullopt, std::nullopt, 150, 12),
        day(std::nullopt, 45, 0, -4, std::nullopt, std::nullopt),
        day("31/12/2026", 2, 1, 0, 5, 3),
        day("2027-01-03", 71, -2, -5, 80, 40),
    };
    return w;
}

// Opens the forecast window over a bare main window with a fake context. A test fills the cache in
// ctx.screen_memory first and then calls open(). After that, today(), body() and card() reach into
// the window by child position.
class WeatherWindow : public varokan::testing::BareWindowFixture {
  protected:
    void SetUp() override {
        BareWindowFixture::SetUp();
        open_main("light");
    }
    // SetUp calls this for light, and the picture tests call it again for each mode. Every call
    // adds a new host frame to the same main window and moves the host pointer to it.
    void open_main(const std::string& mode) {
        ui::set_appearance_mode(mode);
        window->geometry("600x300+0+0");
        window->configure(Record{{"fg_color", look._bg()}});
        // A repeated call keeps the store that is already open. A second one would open the same
        // shop.db again and destroy the store that ctx still points to.
        if (!store)
            store = std::make_unique<DataStore>("market", (dir.path() / "shop.db").string());
        ctx.store = store.get();
        ctx.other_look = &look;
        host = window->make<ui::Frame>(Record{{"fg_color", look._card()}});
        host->pack(Record{{"fill", "x"}});
        settle();
    }
    // The callback stands in for the city picker. It records the chips it was handed and asks Tk
    // at that very moment whether the forecast window still exists, because a check made after the
    // click could not tell which came first.
    ui::Toplevel* open() {
        win = _home_weather_window(ctx, host, [this](ui::Widget* h) {
            picked.push_back(h);
            window_there_at_pick = ui::Tk::get().call({"winfo", "exists", win_path});
        });
        // The path is kept as a string because win dangles once the window is destroyed, while Tk
        // can still be asked about the path. The callback reads it through this, so it sees the
        // value set here.
        win_path = win->path();
        settle();
        return win;
    }
    // These accessors depend on the window's build order: child 0 is today's card, child 1 the
    // body with the day cards, and child 2 the source line, which is there only when a week is
    // shown.
    ui::Widget* today() { return win->children().at(0).get(); }
    ui::Widget* body() { return win->children().at(1).get(); }
    ui::Widget* card(size_t i) { return body()->children().at(i).get(); }
    static std::string colour(ui::Widget* w) { return text_of(w->cget("text_color")); }
    // Returns the first label with exactly this text. When there is none the test is marked failed
    // but goes on, and the caller gets null.
    ui::Label* label(ui::Widget* under, const std::string& text) {
        for (ui::Label* l : widgets_under<ui::Label>(under))
            if (text_of(l->cget("text")) == text) return l;
        ADD_FAILURE() << "no label " << text;
        return nullptr;
    }
    // Drops the cached forecast and pictures through the base fixture's hook. Without this they
    // would stay in ctx until the fixture's members are destroyed.
    void before_window_ends() override { ctx.screen_memory = ScreenMemory{}; }

    // Declared before ctx, which holds a plain pointer to it. Members are destroyed in reverse
    // order, so the store outlives the context.
    std::unique_ptr<DataStore> store;
    varokan::testing::FakeContext ctx;
    ui::Frame* host = nullptr;
    ui::Toplevel* win = nullptr;
    std::string win_path;
    // One entry for each call of the callback, null included, so the size tells how often the
    // picker was asked for.
    std::vector<ui::Widget*> picked;
    // Tk's own answer as text, "1" or "0", and empty as long as nothing was picked.
    std::string window_there_at_pick;
};

TEST_F(WeatherWindow, TodaysCardShowsTheEntry) {
    ctx.screen_memory.home.cache.weather = filled_entry();
    open();
    EXPECT_EQ(win->title(), "Hava proqnozu");
    // Only the first eight characters are compared, the size and the plus sign, so the position on
    // the screen does not matter.
    EXPECT_EQ(win->geometry().substr(0, 8), "960x540+");  // the first opening's size
    // The empty first text belongs to the picture's label, and the last one is the city button.
    // 2.5 is written +2 because a half goes to the even number, and -0.3 rounds to zero but keeps
    // its minus sign.
    EXPECT_EQ(texts_under(today()),
              (Texts{"", "+2°", "  Yağış", "   hiss olunur -0°",
                     "Bakı   ·   💧 64%   ·   💨 13 km/s   ·   🌅 07:52 – 17:31", "📍  Bakı  ▾"}));
    EXPECT_EQ(today()->cget("fg_color"), Record("#E6F2FF"));
    EXPECT_EQ(today()->cget("border_color"), Record("#3BA0FF"));
    EXPECT_EQ(colour(label(today(), "+2°")), "#38BDF8");
    EXPECT_EQ(colour(label(today(), "  Yağış")), "#3BA0FF");
    EXPECT_EQ(colour(label(today(), "   hiss olunur -0°")), look._muted());
    auto* button = widgets_under<ui::Button>(today()).at(0);
    EXPECT_EQ(button->cget("border_color"), Record("#3BA0FF"));
    EXPECT_EQ(button->cget("width"), Record(150));
    EXPECT_EQ(button->cget("height"), Record(34));
}

TEST_F(WeatherWindow, DayCardsShowTheFirstSevenDaysWithTheirEdgeValues) {
    ctx.screen_memory.home.cache.weather = filled_entry();
    open();
    ASSERT_EQ(body()->children().size(), 7u);
    // Each row reads weekday, date, picture, description, max, min, rain and wind. Wind is left
    // out when it is 0 or absent, as on days 0 and 3, while absent rain is written as 0%. Without
    // a max a dash stands in its place, and a date that cannot be read appears whole where the
    // weekday would be.
    const Texts expected[7] = {
        {"Bu gün", "28.12", "", "yağış", "+3°", "-1°", "💧 30%"},
        {"Ç.a.", "29.12", "", "açıq", "+10°", "+2°", "💧 30%", "💨 30"},
        {"Çərş.", "30.12", "", "buludlu", "+20°", "+10°", "💧 50%", "💨 29"},
        {"C.a.", "31.12", "", "tufan", "+35°", "+28°", "💧 100%"},
        {"Cümə", "01.01", "", "", "—", "", "💧 150%", "💨 12"},
        {"", "", "", "duman", "+0°", "-4°", "💧 0%"},
        {"31/12/2026", "", "", "az buludlu", "+1°", "+0°", "💧 5%", "💨 3"},
    };
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(texts_under(card(i)), expected[i]) << "day " << i;

    // Today: the emerald border and the day's own tint; the others the card colours.
    EXPECT_EQ(card(0)->cget("border_color"), Record(COLOR_EMERALD));
    EXPECT_EQ(card(0)->cget("border_width"), Record(2));
    EXPECT_EQ(card(0)->cget("fg_color"), Record("#E6F2FF"));
    EXPECT_EQ(card(1)->cget("fg_color"), Record(look._card()));
    EXPECT_EQ(card(1)->cget("border_width"), Record(1));

    // Each entry names a label by its day and exact text, then gives its colour and whether it is
    // bold. The pairs sit on both sides of a threshold: rain 29.6 and 30, wind 29 and 30.
    struct Colours {
        size_t day;
        const char* text;
        std::string colour;
        bool bold;
    } colours[] = {
        {0, "💧 30%", look._muted(), false},  // 29.6 is below 30, whatever its text says
        {1, "💧 30%", "#3BA0FF", false},     {2, "💧 50%", "#3BA0FF", true},
        {1, "💨 30", "#2DD4BF", false},      {2, "💨 29", look._muted(), false},
        {2, "+20°", "#FBBF24", true},  // 20.5 is written +20 and coloured as above 20
        {4, "—", look._text(), true},       {0, "-1°", "#60A5FA", false},
        {2, "buludlu", "#8FA6C0", true},  // the day's own accent
    };
    for (const Colours& c : colours) {
        SCOPED_TRACE(c.text);
        ui::Label* l = label(card(c.day), c.text);
        // Stops here when the label was not found, because the next lines read through the
        // pointer.
        ASSERT_TRUE(l);
        EXPECT_EQ(colour(l), c.colour);
        EXPECT_EQ(text_of(member(l->cget("font"), "weight")) == "bold", c.bold);
    }
    // The bar takes the unrounded chance divided by 100, so 29.6 gives 0.296 although the text
    // says 30%. 150 is held at 1.0, and an absent chance gives 0.
    const double bars[7] = {0.296, 0.30, 0.50, 1.0, 1.0, 0.0, 0.05};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(widgets_under<ui::ProgressBar>(card(i)).at(0)->get(), bars[i], 1e-9) << i;

    // The seven cards share the width equally.
    for (size_t i = 1; i < 7; ++i) EXPECT_NEAR(card(i)->width(), card(0)->width(), 1) << i;
    EXPECT_EQ(text_of(win->children().at(2)->cget("text")),
              "Mənbə: open-meteo.com · külək km/saat · 💧 yağış ehtimalı");
}

// An absent entry and an entry with no days are different cases: the first leaves only a dash and
// the city button on today's card, the second still shows the current weather. Both show the same
// message where the week would be.
TEST_F(WeatherWindow, AMissingEntryOrWeekShowsItsOwnTexts) {
    const std::string no_week = "Həftəlik proqnoz yüklənmədi — internet bağlantısını yoxlayın.";
    struct Case {
        const char* name;
        bool entry;
        size_t days;
        Texts today;
        Texts body;
        size_t parts;  // today's card, the body and the source line when there is a week
    } cases[] = {
        {"before any fetch", false, 0, {"", "—", "", "📍  Bakı  ▾"}, {no_week}, 2},
        {"an entry without days",
         true,
         0,
         {"", "+2°", "  Yağış", "   hiss olunur -0°",
          "Bakı   ·   💧 64%   ·   💨 13 km/s   ·   🌅 07:52 – 17:31", "📍  Bakı  ▾"},
         {no_week},
         2},
        {"three days", true, 3, {}, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<HomeWeather> w;
        if (c.entry) {
            w = filled_entry();
            // Shrinking keeps the first days, so the third case has days 0 to 2, and a count of 0
            // empties the list.
            w->days.resize(c.days);
        }
        ctx.screen_memory.home.cache.weather = w;
        open();
        EXPECT_EQ(win->children().size(), c.parts);
        // An empty list in the table means that the texts are not compared for this case, not that
        // none are expected.
        if (!c.today.empty()) EXPECT_EQ(texts_under(today()), c.today);
        if (!c.body.empty()) EXPECT_EQ(texts_under(body()), c.body);
        if (c.days == 3) {
            ASSERT_EQ(body()->children().size(), 3u);
            const int room = body()->width();
            // Three cards fill the whole body instead of keeping the width of a seventh. The 24
            // pixels are what the gaps take: a body 924 wide gives 300 for each card, with 2
            // pixels allowed for rounding.
            for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(card(i)->width(), (room - 24) / 3.0, 2) << i;
        }
        if (!c.entry) {
            // The colours of the cloud kind, the temperature in the text colour.
            EXPECT_EQ(today()->cget("fg_color"), Record("#EEF3F8"));
            EXPECT_EQ(today()->cget("border_color"), Record("#8FA6C0"));
            EXPECT_EQ(colour(label(today(), "—")), look._text());
        }
        // Closes this case's window before the next open(). From here until then win must not be
        // used.
        win->destroy();
        settle();
    }
}

TEST_F(WeatherWindow, EmojiStandInForPicturesThatCannotBeMade) {
    // Replaces the painter before the window is built, so every picture it asks for fails with an
    // exception. The window has to catch it and fall back to text.
    ctx.screen_memory.home.wx_img_cache.paint = [](std::optional<int>, int, bool) -> ui::Pixels {
        throw std::runtime_error("no image library");
    };
    struct Case {
        bool entry;
        std::string today_emoji;
    } cases[] = {{true, "🌧"}, {false, "🌡"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today_emoji);
        ctx.screen_memory.home.cache.weather = c.entry ? filled_entry() : nullptr;
        open();
        // The picture's label is the first one on today's card, so its text is the emoji when
        // there is no image.
        ui::Label* emoji = widgets_under<ui::Label>(today()).at(0);
        EXPECT_EQ(text_of(emoji->cget("text")), c.today_emoji);
        EXPECT_EQ(emoji->cget("font"), (Record{{"family", "Segoe UI Emoji"}, {"size", 58}}));
        if (c.entry) {
            // 56 has a drawn kind but no emoji of its own: the thermometer.
            const Texts day4 = texts_under(card(4));
            EXPECT_EQ(day4.at(2), "🌡");
            EXPECT_EQ(texts_under(card(1)).at(2), "☀️");
            EXPECT_EQ(widgets_under<ui::Label>(card(1)).at(2)->cget("font"),
                      (Record{{"family", "Segoe UI Emoji"}, {"size", 34}}));
        }
        win->destroy();
        settle();
    }
}

TEST_F(WeatherWindow, TheCityButtonNamesTheChosenCityAndClosesTheWindowBeforeThePicker) {
    // The spaces around the name check that it is trimmed. The button takes its city from this
    // setting, while the weather line keeps the city of the cached entry, so the two differ until
    // a new forecast arrives.
    store->set_meta("home_city", "  Şəki ");
    ctx.screen_memory.home.cache.weather = filled_entry();  // still Bakı's forecast
    open();
    EXPECT_EQ(texts_under(today()).back(), "📍  Şəki  ▾");
    EXPECT_NE(texts_under(today()).at(4).find("Bakı"), std::string::npos);
    auto* button = widgets_under<ui::Button>(today()).at(0);
    // Copied before the click, because the click destroys the button together with its window.
    const std::string path = button->path();
    ui::Tk& tk = ui::Tk::get();
    // Plays a whole click through Tk, with the pointer entering, pressing and releasing inside the
    // button, so the button's event bindings are tested and not just its command.
    tk.call({"event", "generate", path, "<Enter>", "-x", 5, "-y", 5});
    tk.call({"event", "generate", path, "<ButtonPress-1>", "-x", 5, "-y", 5});
    tk.call({"event", "generate", path, "<ButtonRelease-1>", "-x", 5, "-y", 5});
    settle();
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], host);
    // "0" shows that the forecast window was already gone when the callback ran, and not merely by
    // the end of the test.
    EXPECT_EQ(window_there_at_pick, "0");
    EXPECT_EQ(tk.call({"winfo", "exists", win_path}), "0");
}

// The window outlives the chips it was opened from. Here they are destroyed first, and the
// callback must then receive null and not the old pointer.
TEST_F(WeatherWindow, ChipsThatEndedWhileTheWindowWasOpenAreNotHandedToThePicker) {
    open();
    host->destroy();  // the start page was left meanwhile
    host = nullptr;
    widgets_under<ui::Button>(today()).at(0)->invoke();
    settle();
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], nullptr);
    EXPECT_EQ(ui::Tk::get().call({"winfo", "exists", win_path}), "0");
}

// On the retail window: over the main window, where the user left it last.
class WeatherOnTheWindow : public varokan::testing::ShellFixture<MainWindow> {
  protected:
    WeatherOnTheWindow() : ShellFixture("1200x750") {}
};

TEST_F(WeatherOnTheWindow, OpensOverTheMainWindowAtItsRememberedPlace) {
    window->_ui_state()["win"]["weather2"] = "700x400+30+40";
    window->memory().home.cache.weather = filled_entry();
    // Neither chips nor a callback are needed, since this test never presses the city button.
    ui::Toplevel* win = _home_weather_window(*window, nullptr, {});
    settle();
    EXPECT_EQ(tk({"wm", "transient", win->path()}), ".");
    // The remembered size and place are both used, instead of the 960x540 of a first opening.
    EXPECT_EQ(win->geometry(), "700x400+30+40");
    EXPECT_EQ(win->children().at(1)->children().size(), 7u);
}

// Adds nothing to the fixture. It gives the screenshots a suite name of their own, so a gtest
// filter can pick them or leave them out.
class WeatherWindowPictures : public WeatherWindow {};

TEST_F(WeatherWindowPictures, TheWindowInLightAndDark) {
    for (const char* mode : {"light", "dark"}) {
        open_main(mode);
        ctx.screen_memory.home.cache.weather = filled_entry();
        open();
        // A fixed size and place give both modes pictures of the same dimensions.
        win->geometry("960x540+0+0");
        loop::wait(300);
        loop::screenshot(std::string("weather_window_") + mode, win->path());
        win->destroy();
        settle();
    }
}

// Every kind by day (upper row) and by night (lower row) at the window's two sizes and the
// chip's, on the card colour of each theme.
TEST_F(WeatherWindowPictures, TheIconSheetInLightAndDark) {
    const int codes[] = {0, 1, 2, 3, 45, 51, 61, 65, 71, 80, 95};
    for (const char* mode : {"light", "dark"}) {
        open_main(mode);
        // The frames are only hidden, not destroyed, so the fixture's host pointer stays valid and
        // the sheet has the main window to itself.
        for (const auto& child : window->children()) child->pack_forget();
        window->geometry("1100x560+0+0");
        auto* sheet = window->make<ui::Frame>(Record{{"fg_color", look._card()}});
        sheet->pack(Record{{"anchor", "nw"}, {"padx", 10}, {"pady", 10}});
        int col = 0;
        for (int code : codes) {
            // Each code takes one column with two cells, day above night, and each cell stacks the
            // three sizes over a caption such as "80 gecə".
            for (int row = 0; row < 2; ++row) {
                const bool night = row == 1;
                auto* cell = sheet->make<ui::Frame>(Record{{"fg_color", "transparent"}});
                cell->grid(Record{{"row", row}, {"column", col}, {"padx", 6}, {"pady", 10}});
                for (int size : {84, 52, 24}) {
                    const ui::ThemedImage img = _wx_img(ctx, code, size, night);
                    ASSERT_TRUE(img);
                    cell->make<ui::Label>(Record{{"text", ""}, {"image", img.option_for(*cell)}})
                        ->pack();
                }
                cell->make<ui::Label>(
                        Record{{"text", std::to_string(code) + (night ? " gecə" : "")},
                               {"text_color", look._muted()}})
                    ->pack();
            }
            ++col;
        }
        loop::wait(200);
        loop::screenshot(std::string("weather_icons_") + mode, window->path());
        // The main window is shared by both modes, so the first sheet has to go before the second
        // is built.
        sheet->destroy();
        settle();
    }
}

}  // namespace
}  // namespace varokan::app
