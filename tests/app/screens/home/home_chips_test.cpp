// The home chips: what each chip of a filled home cache shows (golden texts, colours and
// arrows), the row drawn into its host and drawn again, the presses that open the weather
// window and the converter with the host, the chip's spacing, and pictures of the row.
#include "app/screens/home/home_chips.h"
#include "app/screens/home/weather_icons.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/look/colors.h"
#include "app/screens/home/home_chip.h"
#include "app/shell/screen_memory.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_context.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using Texts = std::vector<std::string>;

// Builds one weather record for the cache. `min` and `max` have no default, so every case states
// its range or gives nullopt for an unknown end. The record is handed out const: a test changes
// the weather by putting another record in the cache.
std::shared_ptr<const HomeWeather> weather(const std::string& city, double t, int code,
                                           std::optional<double> min, std::optional<double> max,
                                           bool night = false) {
    auto w = std::make_shared<HomeWeather>();
    w->city = city;
    w->t = t;
    w->code = code;
    w->min = min;
    w->max = max;
    w->night = night;
    return w;
}

// Builds a rates record. Left out, `prev` stays nullopt: there is no earlier day to compare with,
// and so no arrow to expect.
std::shared_ptr<const HomeRates> rates(
    std::map<std::string, double> now,
    std::optional<std::map<std::string, double>> prev = std::nullopt) {
    auto r = std::make_shared<HomeRates>();
    r->date = "30.12.2026";
    r->rates = std::move(now);
    r->names = {{"USD", "ABŞ dolları"}};
    r->prev = std::move(prev);
    return r;
}

// A chip as one line: its parts' texts joined by a blank, "[icon]" first when it has one.
std::string line(const ChipSpec& chip) {
    std::string out = chip.image ? "[icon]" : "";
    // The blank goes in only when something already stands in `out`, so the parts "$ USD" and
    // "1.7000" give "$ USD 1.7000" with no leading blank. Part borders cannot be told from the
    // result, since "$ USD" is one part with a blank of its own; tests that care about them look
    // at `parts`.
    for (const ChipPart& p : chip.parts) out += (out.empty() ? "" : " ") + p.text;
    return out;
}

// Keeps the chips' order, so one comparison checks the texts, the number of chips and their
// sequence together.
Texts lines(const std::vector<ChipSpec>& chips) {
    Texts out;
    for (const ChipSpec& c : chips) out.push_back(line(c));
    return out;
}

// Stand-ins for the weather colours with the values of their tables, and a drawn icon.
ChipWeatherLook test_wx(bool icons) {
    ChipWeatherLook wx;
    // The pair is the border colour, then the fill. The border is the same in both modes, while
    // the fill follows the appearance mode at the moment of the call.
    wx.tint = [](int code) {
        const bool dark = ui::is_dark();
        return code == 0
                   ? std::pair<std::string, std::string>{"#F5A524", dark ? "#2A2310" : "#FFF5DC"}
                   : std::pair<std::string, std::string>{"#64748B", dark ? "#1E2530" : "#EEF2F7"};
    };
    wx.tcolor = [](double t) { return t < 0.05 ? std::string("#60A5FA") : std::string("#34D399"); };
    // Without icons the drawer gives no picture, as when none can be painted.
    wx.img = [icons](int, int size, bool) {
        if (!icons) return ui::ThemedImage{};
        ui::Pixels px(size, size);
        // Four bytes a pixel: this sets the first, red, and the fourth, alpha, so the icon is
        // opaque.
        for (size_t i = 0; i < px.rgba.size(); i += 4) px.rgba[i] = px.rgba[i + 3] = 255;
        return ui::ThemedImage::from_pixels(px, size, size);
    };
    return wx;
}

const Texts HOME = {"USD", "EUR", "RUB", "TRY"};

class HomeChipSpecs : public varokan::testing::BareWindowFixture {
  protected:
    // `city` has to equal the city of the cached weather, or the result has no weather chip and
    // index 0 is a currency or nothing.
    std::vector<ChipSpec> specs(const Texts& currs = HOME, const std::string& city = "Bakı",
                                bool icons = false) {
        return home_chip_specs(cache, city, currs, look, test_wx(icons));
    }
    HomeCache cache;
};

TEST_F(HomeChipSpecs, WeatherChipTexts) {
    struct Case {
        const char* what;
        std::shared_ptr<const HomeWeather> w;
        bool icons;
        Texts chips;
    };
    // The sun and the cloud carry U+FE0F, the emoji variation selector. It cannot be seen in an
    // editor, and a text without it does not compare equal.
    const std::vector<Case> cases = {
        {"range and emoji",
         weather("Bakı", 5, 0, 5, 12),
         false,
         {"\u2600\uFE0F +5° Bakı · +5°/+12°"}},
        {"icon in place of the emoji",
         weather("Bakı", 5, 0, 5, 12),
         true,
         {"[icon] +5° Bakı · +5°/+12°"}},
        {"zero is +0", weather("Bakı", 0.4, 2, 0, 11), false, {"⛅ +0° Bakı · +0°/+11°"}},
        {"below zero", weather("Şəki", -3.2, 71, -3, 4), false, {"🌨 -3° Şəki · -3°/+4°"}},
        {"just below zero is -0",
         weather("Şəki", -0.3, 3, -0.5, 2.5),
         false,
         {"\u2601\uFE0F -0° Şəki · -0°/+2°"}},
        {"halves to even",
         weather("Şəki", 3.5, 3, -1.5, 2.5),
         false,
         {"\u2601\uFE0F +4° Şəki · -2°/+2°"}},
        {"no minimum: the bare city",
         weather("Bakı", 12.4, 61, std::nullopt, 15),
         false,
         {"🌧 +12° Bakı"}},
        {"no maximum either",
         weather("Bakı", 12.4, 61, 8, std::nullopt),
         false,
         {"🌧 +12° Bakı"}},
        {"a code the table lacks",
         weather("Bakı", 12, 4, 8, 15),
         false,
         {"🌡 +12° Bakı · +8°/+15°"}},
    };
    for (const Case& c : cases) {
        cache.weather = c.w;
        // The city asked for is the case's own, so the Şəki cases are not dropped as weather of
        // another place.
        EXPECT_EQ(lines(specs(HOME, c.w->city, c.icons)), c.chips) << c.what;
    }
}

TEST_F(HomeChipSpecs, WeatherChipColours) {
    cache.weather = weather("Bakı", 12.4, 0, 5, 12);
    const ChipSpec chip = specs().at(0);
    EXPECT_TRUE(chip.weather);
    EXPECT_EQ(chip.border.value_or(""), "#F5A524");
    EXPECT_EQ(chip.fill.value_or(""), "#FFF5DC");
    // An assert, because the lines below index the parts: the emoji, the temperature, then the
    // city with its range.
    ASSERT_EQ(chip.parts.size(), 3u);
    EXPECT_EQ(chip.parts[0].color.value_or(""), look._text());
    EXPECT_FALSE(chip.parts[0].bold);
    EXPECT_EQ(chip.parts[1].text, "+12°");
    EXPECT_EQ(chip.parts[1].color.value_or(""), "#34D399");
    EXPECT_TRUE(chip.parts[1].bold);
    EXPECT_EQ(chip.parts[2].color.value_or(""), look._muted());
    // Without the weather colours the chip wears the look's own.
    const ChipSpec plain = home_chip_specs(cache, "Bakı", HOME, look, {}).at(0);
    EXPECT_FALSE(plain.border.has_value());
    EXPECT_FALSE(plain.fill.has_value());
    EXPECT_EQ(plain.parts[1].color.value_or(""), look._text());
}

TEST_F(HomeChipSpecs, WeatherOfAnotherCityIsNotShown) {
    cache.weather = weather("Gəncə", 5, 0, 5, 12);
    cache.rates = rates({{"USD", 1.7}});
    // Bakı is asked for while the cache holds Gəncə. Only the weather chip drops out; the rates
    // belong to no city and stay.
    EXPECT_EQ(lines(specs()), Texts{"$ USD 1.7000"});
    EXPECT_TRUE(specs(HOME, "Gəncə").at(0).weather);
}

TEST_F(HomeChipSpecs, CurrencyChipTexts) {
    struct Case {
        const char* what;
        std::map<std::string, double> now;
        std::optional<std::map<std::string, double>> prev;
        Texts currs;
        Texts chips;
    };
    // Values worth tracing: 1.95675 has no exact double, so it is not a true half, and 1.9567 is
    // expected. In the five-code case EUR has no rate and GBP is the fifth code, so three chips
    // remain although GBP has a rate. An arrow needs a previous rate other than 0 and a difference
    // above 1e-9; 1.7000000005 against 1.7 differs by about 5e-10 and gets none.
    const std::vector<Case> cases = {
        {"empty cache", {}, std::nullopt, HOME, {}},
        {"four decimals",
         {{"USD", 1.7}, {"EUR", 1.95675}},
         std::nullopt,
         HOME,
         {"$ USD 1.7000", "€ EUR 1.9567"}},
        {"only the first four codes; a gap is not filled",
         {{"USD", 1.7}, {"RUB", 0.0191}, {"TRY", 0.0489}, {"GBP", 2.2}},
         std::nullopt,
         {"USD", "EUR", "RUB", "TRY", "GBP"},
         {"$ USD 1.7000", "₽ RUB 0.0191", "₺ TRY 0.0489"}},
        {"in the order of the home list",
         {{"USD", 1.7}, {"EUR", 1.8}},
         std::nullopt,
         {"EUR", "USD"},
         {"€ EUR 1.8000", "$ USD 1.7000"}},
        {"a code without a sign stands alone",
         {{"XYZ", 0.5}},
         std::nullopt,
         {"XYZ"},
         {"XYZ 0.5000"}},
        {"a rise",
         {{"USD", 1.7001}},
         std::map<std::string, double>{{"USD", 1.7}},
         HOME,
         {"$ USD 1.7001 ▲"}},
        {"a fall",
         {{"RUB", 0.0191}},
         std::map<std::string, double>{{"RUB", 0.0193}},
         HOME,
         {"₽ RUB 0.0191 ▼"}},
        {"equal rates",
         {{"USD", 1.7}},
         std::map<std::string, double>{{"USD", 1.7}},
         HOME,
         {"$ USD 1.7000"}},
        {"a change of 1e-9 or less",
         {{"USD", 1.7000000005}},
         std::map<std::string, double>{{"USD", 1.7}},
         HOME,
         {"$ USD 1.7000"}},
        {"a previous rate of 0",
         {{"USD", 1.7}},
         std::map<std::string, double>{{"USD", 0}},
         HOME,
         {"$ USD 1.7000"}},
        {"no previous rate for the code",
         {{"USD", 1.7}},
         std::map<std::string, double>{{"EUR", 1.9}},
         HOME,
         {"$ USD 1.7000"}},
        {"no home currency", {{"USD", 1.7}}, std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        // An empty `now` stands for a cache without any rates record, a null pointer, not for a
        // record with an empty map. The weather is left null throughout, so every line is a
        // currency chip.
        cache.rates = c.now.empty() ? nullptr : rates(c.now, c.prev);
        EXPECT_EQ(lines(specs(c.currs)), c.chips) << c.what;
    }
    // USD goes up from 1.7 and RUB down from 0.02, one arrow of each colour. EUR and TRY of the
    // home list have no rate here, which leaves two chips.
    cache.rates = rates({{"USD", 1.7001}, {"RUB", 0.0191}},
                        std::map<std::string, double>{{"USD", 1.7}, {"RUB", 0.02}});
    const std::vector<ChipSpec> chips = specs();
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[0].parts[0].color.value_or(""), look._muted());
    EXPECT_EQ(chips[0].parts[1].color.value_or(""), look._text());
    EXPECT_TRUE(chips[0].parts[1].bold);
    EXPECT_EQ(chips[0].parts[2].color.value_or(""), COLOR_EMERALD);
    EXPECT_EQ(chips[1].parts[2].color.value_or(""), COLOR_RED);
    EXPECT_FALSE(chips[0].border || chips[0].fill || chips[0].image || chips[0].weather);
}

// The row drawn into a host of a bare window from the context's cache.
class HomeChipsRow : public varokan::testing::BareWindowFixture {
  protected:
    void SetUp() override {
        BareWindowFixture::SetUp();
        window->geometry("900x160+0+0");
        // A database in the test's own directory has no stored city or currencies, so the row
        // starts from the defaults: Bakı and the four codes of HOME.
        store = std::make_unique<DataStore>("market", (dir.path() / "shop.db").string());
        ctx.store = store.get();
        ctx.other_look = &look;
        new_host();
        HomeCache& cache = ctx.memory().home.cache;
        cache.weather = weather("Bakı", 5.2, 2, 5, 12);
        // The previous day is chosen to give each arrow outcome: USD is equal and gets none, EUR
        // rose, RUB fell, and TRY has no earlier rate and gets none.
        cache.rates =
            rates({{"USD", 1.7}, {"EUR", 1.9567}, {"RUB", 0.0191}, {"TRY", 0.0489}},
                  std::map<std::string, double>{{"USD", 1.7}, {"EUR", 1.95}, {"RUB", 0.0193}});
        // The openers note the path of the widget they are handed, which shows that it is the host
        // and not the pressed chip.
        open.weather = [this](ui::Widget* h) { opened.push_back("weather " + h->path()); };
        open.fx = [this](ui::Widget* h) { opened.push_back("fx " + h->path()); };
    }
    // The host ends with the window that owns it, so the fixture just lets go of its pointer.
    void before_window_ends() override { host = nullptr; }
    // Replaces the host and sets the window's background again, which shows through the
    // transparent frame. The old host is destroyed first, so two rows never share the window.
    void new_host() {
        window->configure(Record{{"fg_color", look._bg()}});
        if (host) host->destroy();
        host = window->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        host->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", 20}});
    }
    void draw(bool icons = false) {
        _home_chips(ctx, host, open, test_wx(icons));
        // Lets Tk finish the pending work, so that tests read a row that is laid out.
        loop::settle();
    }
    std::vector<ui::Frame*> chips() {
        std::vector<ui::Frame*> out;
        // A child that is not a frame enters as null instead of being skipped, so the size counts
        // all children of the host.
        for (const auto& c : host->children()) out.push_back(dynamic_cast<ui::Frame*>(c.get()));
        return out;
    }
    void press(ui::Widget* w) {
        // The event goes straight to the named widget, so pressing a label tests that label's own
        // reaction and not just that of the frame around it.
        ui::Tk::get().call({"event", "generate", w->path(), "<ButtonPress-1>", "-x", 3, "-y", 3});
        loop::settle();
    }
    std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    // Declared before `ctx`, which holds a plain pointer to it: members end in reverse order, so
    // the store outlives the context.
    std::unique_ptr<DataStore> store;
    testing::FakeContext ctx;
    ui::Frame* host = nullptr;
    HomeChipOpeners open;
    Texts opened;
};

TEST_F(HomeChipsRow, TheRowShowsTheCacheAndIsDrawnAnewEachTime) {
    draw();
    EXPECT_EQ(varokan::testing::texts_under(host),
              (Texts{"⛅", "+5°", "Bakı · +5°/+12°", "$ USD", "1.7000", "€ EUR", "1.9567", "▲",
                     "₽ RUB", "0.0191", "▼", "₺ TRY", "0.0489"}));
    EXPECT_EQ(chips().size(), 5u);
    EXPECT_EQ(text_of(chips()[0]->cget("border_color")), "#64748B");
    // The shop's choices are read at each drawing: another city hides the weather, a
    // shorter list drops chips, and nothing of the last row stays.
    store->set_meta("home_city", "Şəki");
    // Stored in small letters and in another order: the codes are read as capitals, which the rate
    // keys need, and the row follows the list, TRY before USD.
    store->set_meta("home_currs", "try,usd");
    draw();
    EXPECT_EQ(varokan::testing::texts_under(host), (Texts{"₺ TRY", "0.0489", "$ USD", "1.7000"}));
    ctx.memory().home.cache = HomeCache{};
    draw();
    EXPECT_TRUE(host->children().empty());
}

TEST_F(HomeChipsRow, APressAnywhereOnAChipOpensItsWindowOnce) {
    draw(true);
    const std::vector<ui::Frame*> row = chips();
    ASSERT_EQ(row.size(), 5u);
    const std::vector<ui::Label*> weather_parts =
        varokan::testing::widgets_under<ui::Label>(row[0]);
    ASSERT_EQ(weather_parts.size(), 3u);  // the icon and two texts
    // The frame, the icon and the last text are pressed once each. A press that ran both the
    // label's and the frame's handler would log its window twice and break the comparison below.
    for (ui::Widget* w :
         {static_cast<ui::Widget*>(row[0]), static_cast<ui::Widget*>(weather_parts[0]),
          static_cast<ui::Widget*>(weather_parts[2])})
        press(w);
    // The row is weather, USD, EUR, RUB, TRY, so index 2 is EUR, whose labels are the sign with
    // the code, the rate and the arrow.
    press(varokan::testing::widgets_under<ui::Label>(row[2])[2]);  // the arrow
    press(row[4]);
    const std::string h = host->path();
    EXPECT_EQ(opened,
              (Texts{"weather " + h, "weather " + h, "weather " + h, "fx " + h, "fx " + h}));
    // A release alone runs nothing: the chips act on the press.
    ui::Tk::get().call(
        {"event", "generate", row[1]->path(), "<ButtonRelease-1>", "-x", 3, "-y", 3});
    loop::settle();
    EXPECT_EQ(opened.size(), 5u);
    EXPECT_EQ(text_of(row[1]->cget("cursor")), "hand2");
    // An opener that repaints the row (as the converter's star does) ends the pressed chip.
    open.fx = [this](ui::Widget*) { draw(); };
    draw();
    // The handler destroys the chip it was started from, so the frames are fetched anew
    // afterwards; the pointer passed here is dead once the press returns.
    press(chips()[1]);
    EXPECT_EQ(chips().size(), 5u);
}

TEST_F(HomeChipsRow, AChipSpacesItsIconAndTexts) {
    // `pack info` answers with a flat list of names and values, hence the step of two. An option
    // that is missing gives an empty text, which no case expects.
    const auto padx = [this](ui::Widget* w) {
        const Texts info = ui::split_list(tk({"pack", "info", w->path()}));
        for (size_t k = 0; k + 1 < info.size(); k += 2)
            if (info[k] == "-padx") return info[k + 1];
        return std::string();
    };
    const auto run = [] {};
    struct Case {
        const char* what;
        size_t parts;
        bool icon;
        Texts pads;  // the icon's first, then each part's
    };
    // The outer sides are 12 and the gap after a part is 6: three parts give "12 6", "0 6", "0
    // 12". An icon takes the left edge with 10 and its own gap of 6, so the text after it starts
    // at 0.
    const std::vector<Case> cases = {
        {"one part", 1, false, {"12"}},  // Tk writes equal sides once
        {"one part after an icon", 1, true, {"10 6", "0 12"}},
        {"three parts", 3, false, {"12 6", "0 6", "0 12"}},
        {"no parts: the icon alone", 0, true, {"10 6"}},
    };
    ui::Pixels px(24, 24);
    const ui::ThemedImage icon = ui::ThemedImage::from_pixels(px, 24, 24);
    for (const Case& c : cases) {
        std::vector<ChipPart> parts;
        for (size_t i = 0; i < c.parts; ++i)
            parts.push_back({"p" + std::to_string(i), std::nullopt, i == 1});
        // The chips of earlier cases stay in the host, so the labels are looked up under this chip
        // and not under the host.
        ui::Frame* chip =
            _home_chip(look, host, parts, run, c.icon ? icon : ui::ThemedImage{}, "", std::nullopt);
        loop::settle();
        Texts pads;
        for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(chip))
            pads.push_back(padx(l));
        EXPECT_EQ(pads, c.pads) << c.what;
        EXPECT_EQ(padx(chip), "5") << c.what;
        EXPECT_EQ(text_of(chip->cget("fg_color")), look._card()) << c.what;
        EXPECT_EQ(text_of(chip->cget("border_color")), look._border()) << c.what;
    }
}

// Left to itself the row takes the window's weather icons, tints and temperature colours.
TEST_F(HomeChipsRow, TheWindowsWeatherLookIsTheDefault) {
    _home_chips(ctx, host, open);
    loop::settle();
    ASSERT_EQ(chips().size(), 5u);
    const std::vector<ui::Label*> parts = varokan::testing::widgets_under<ui::Label>(chips()[0]);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_FALSE(parts[0]->cget("image").is_null());  // the painted icon in place of "⛅"
    EXPECT_EQ(text_of(parts[1]->cget("text")), "+5°");
    // The colour comes from the cached 5.2, not from the rounded 5 in the text.
    EXPECT_EQ(text_of(parts[1]->cget("text_color")), _wx_tcolor(5.2));
    const auto [acc, tint] = _wx_tint(look, 2);
    EXPECT_EQ(text_of(chips()[0]->cget("border_color")), acc);
    EXPECT_EQ(text_of(chips()[0]->cget("fg_color")), tint);
    // One picture per kind and size: a repaint reuses it.
    const size_t icons = ctx.memory().home.wx_img_cache.entries.size();
    _home_chips(ctx, host, open);
    // Compares with the count after the first drawing, whatever that is: an equal count means the
    // second drawing added no picture.
    EXPECT_EQ(ctx.memory().home.wx_img_cache.entries.size(), icons);
}

// A suite name of its own lets a test filter run or skip the pictures apart from the checks.
class HomeChipsPictures : public HomeChipsRow {};

TEST_F(HomeChipsPictures, LightAndDark) {
    window->geometry("1100x110+0+0");
    for (const char* mode : {"light", "dark"}) {
        // The mode is set before `new_host`, which reads the look's background, and before the
        // chips take their colours; the other order would draw the row in the previous mode.
        ui::set_appearance_mode(mode);
        new_host();
        _home_chips(ctx, host, open);
        loop::wait(300);
        loop::screenshot(std::string("home_chips_") + mode, window->path());
    }
}

}  // namespace
}  // namespace varokan::app
