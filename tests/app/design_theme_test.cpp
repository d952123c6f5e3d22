// The light/dark switch and the title bar that follows it, fonts for plain Tk widgets, change-only
// configuration, and pictures of the designs on a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/module_setup.h"
#include "platform/screen_capture.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_platform.h"
#include "tests/app/screen_pixel.h"
#include "tests/app/window_fixture.h"
#include "tests/ui/screenshot_folder.h"
#include "ui/button.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/theme.h"

// Last: Xlib defines macros (RootWindow...) that clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace varokan::app {
namespace {

using loop::run_for;
using loop::settle;

using ui::Tk;

// A window whose settings live in a map and whose rebuild only leaves a note, so the theme switch
// can run in full and each of its effects can be inspected afterwards.
class ThemeWindow : public MainWindow {
  public:
    using MainWindow::MainWindow;
    Record _get_meta(const std::string& key, const Record& default_) override {
        auto it = meta.find(key);
        return it == meta.end() ? default_ : it->second;
    }
    void _set_meta(const std::string& key, const Record& value) override { meta[key] = value; }
    // Keeps the appearance in force at the moment of the call, which shows whether the switch had
    // already happened when the rebuild was asked for.
    void _rebuild_shell_and_view() override { rebuilt.push_back(ui::appearance_mode()); }
    std::map<std::string, Record> meta;
    std::vector<std::string> rebuilt;
};

class WindowTest : public testing::WindowFixture<ThemeWindow> {
  protected:
    // module_setup puts back the light appearance and the green button colours; the classic design
    // is then applied on top, so no test inherits a design from an earlier one.
    void before_window() override {
        module_setup();
        apply_design("");
    }
    void TearDown() override {
        WindowFixture::TearDown();
        apply_design("");
    }
    testing::FakePlatform os;
};

// The fixture has already run module_setup once. The test spoils the appearance and a theme entry
// and runs it again, which shows that a repeated call restores both and does not merely set them
// the first time.
TEST_F(WindowTest, SetUpLeavesTheLightGreenLook) {
    ui::set_appearance_mode("dark");
    ui::theme()["Button"]["fg_color"] = "#000000";
    module_setup();
    EXPECT_EQ(ui::appearance_mode(), "light");
    EXPECT_EQ(ui::theme()["Button"]["fg_color"], Record::array({"#2cc985", "#2fa572"}));
}

TEST_F(WindowTest, ToggleFlipsStoresRepaintsAndRebuilds) {
    // Has to come before the toggle, so that the title bar change lands in the fake's list where
    // it can be read.
    window->set_os(os.bundle());
    window->_toggle_theme();
    EXPECT_TRUE(window->_is_dark());
    EXPECT_EQ(window->meta["ui_theme"], "dark");
    EXPECT_EQ(window->cget("fg_color"), "#0b0f0d");
    EXPECT_EQ(window->rebuilt, std::vector<std::string>{"dark"});
    // Guards back(), which is undefined on an empty vector. Only the last mode is compared, so
    // earlier title bar calls do not matter.
    ASSERT_FALSE(os.title_bar.modes.empty());
    EXPECT_EQ(os.title_bar.modes.back(), "dark");
    // Asks Tk itself: the new colour must have reached the real top-level window and not just the
    // option that cget reports.
    EXPECT_EQ(Tk::get().call({".", "cget", "-background"}), "#0b0f0d");

    window->_toggle_theme();
    EXPECT_FALSE(window->_is_dark());
    EXPECT_EQ(window->meta["ui_theme"], "light");
    EXPECT_EQ(window->cget("fg_color"), "#f3f6f4");
    EXPECT_EQ(window->rebuilt, (std::vector<std::string>{"dark", "light"}));
    EXPECT_EQ(os.title_bar.modes.back(), "light");
}

TEST_F(WindowTest, ToggleTakesTheDesignInForce) {
    apply_design("okean");
    // A fresh window is made under the new design. Its toggle to dark must then paint okean's dark
    // background, not the classic one.
    make_window("market");
    window->_toggle_theme();
    EXPECT_EQ(window->cget("fg_color"), "#0A1220");
}

// Sizes come out negative because Tk reads a negative font size as pixels and a positive one as
// points. Size 12 at scaling 1.25 gives -15; the "bold" entry is present only when asked for.
TEST(TkFont, PixelsScaleRoundHalvesToEvenAndStayReadable) {
    struct Case {
        double size;
        bool bold;
        double scaling;
        Record want;
    };
    const Case cases[] = {
        {12, false, 1.0, Record::array({"Fam", -12})},
        {14, true, 1.0, Record::array({"Fam", -14, "bold"})},
        {12, false, 1.25, Record::array({"Fam", -15})},
        {13, false, 1.5, Record::array({"Fam", -20})},  // 19.5 goes to 20
        {11, false, 1.5, Record::array({"Fam", -16})},  // 16.5 goes to 16
        {5, false, 1.0, Record::array({"Fam", -8})},    // never below 8
    };
    for (const auto& c : cases)
        EXPECT_EQ(tkfont_description(c.size, c.bold, "Fam", c.scaling), c.want) << c.size;
    const std::string fallback = ui::machine_family("Segoe UI");
    // If the family or the scaling is missing, or the scaling is zero, both are dropped: the
    // fallback family is used with the unscaled size. So 13 at 1.5 without a family gives -13 and
    // not -20, and "Fam" without a scaling is not used.
    EXPECT_EQ(tkfont_description(12, false, "Fam", std::nullopt), Record::array({fallback, -12}));
    EXPECT_EQ(tkfont_description(13, false, std::nullopt, 1.5), Record::array({fallback, -13}));
    EXPECT_EQ(tkfont_description(12, false, "Fam", 0.0), Record::array({fallback, -12}));
}

TEST_F(WindowTest, TkFontTakesTheThemedFamilyAndIsMadeOncePerWindow) {
    const std::string family = ui::default_family();
    EXPECT_EQ(window->look()._tkfont(12), Record::array({family, -12}));
    EXPECT_EQ(window->look()._tkfont(12, true), Record::array({family, -12, "bold"}));
    EXPECT_EQ(window->look()._tkfont(5), Record::array({family, -8}));
    // Size and weight together make an entry: 12, 12 bold and 5 are three.
    EXPECT_EQ(window->look()._tkfont_cache.size(), 3u);
    // A later change of scaling leaves a description already made.
    window->set_scaling(1.5);
    EXPECT_EQ(window->look()._tkfont(12), Record::array({family, -12}));
    // Size 13 was not asked for before, so it is worked out with the new scaling: 13 × 1.5 = 19.5,
    // which goes to 20. Sizes 12 and 13 can thus follow different scalings in the same window.
    EXPECT_EQ(window->look()._tkfont(13), Record::array({family, -20}));
    // Tk takes the description as it is, in a family this machine has.
    const std::vector<std::string> description = {family, "-20"};
    // Tk names the family it really uses, which would be a substitute if the requested one were
    // not installed.
    EXPECT_EQ(Tk::get().call({"font", "actual", description, "-family"}), family);
}

// Widgets that count their configure calls.
class CountingLabel : public ui::Label {
  public:
    using ui::Label::Label;
    // Records the options and then passes them on. The real configure must run, since the next
    // _cset compares against what the widget shows by then.
    void configure(const Record& options) override {
        calls.push_back(options);
        ui::Label::configure(options);
    }
    std::vector<Record> calls;
};

class CountingTk : public ui::TkWidget {
  public:
    using ui::TkWidget::TkWidget;
    // The record is made before the call that may throw, so a configure that fails is counted too.
    void configure(const Record& options) override {
        calls.push_back(options);
        ui::TkWidget::configure(options);
    }
    std::vector<Record> calls;
};

TEST_F(WindowTest, ChangeOnlyConfigureTouchesOnlyWhatDiffers) {
    // A null widget is quietly skipped, so callers may pass one that was not created.
    EXPECT_NO_THROW(_cset(nullptr, Record{{"text", "a"}}));

    auto* label = window->make<CountingLabel>(Record{{"text", "x"}, {"text_color", "#111111"}});
    struct Step {
        Record options;
        Record configured;  // null: no configure call
    };
    // The steps build on one another: each starts from the label the previous one left, so
    // reordering them changes the expected results. Options that differ are passed on together in
    // a single call and unchanged ones are left out, as in the fourth step, where the colour is
    // already #111111 and only the text goes through.
    const Step steps[] = {
        {Record{{"text", "x"}}, nullptr},  // what it shows already
        {Record{{"text", "a"}}, Record{{"text", "a"}}},
        {Record{{"text", "a"}}, nullptr},
        {Record{{"text", "b"}, {"text_color", "#111111"}}, Record{{"text", "b"}}},
        {Record{{"text_color", "#111111"}, {"text", "b"}}, nullptr},
        {Record{{"text_color", "#111112"}, {"width", 40}},
         Record{{"text_color", "#111112"}, {"width", 40}}},
        {Record{{"width", "40"}}, Record{{"width", "40"}}},  // a text is not the number
        {Record{{"text_color", "#111112"}}, nullptr},
    };
    for (const auto& s : steps) {
        // Emptied at each step so that the count below covers this step alone.
        label->calls.clear();
        _cset(label, s.options);
        if (s.configured.is_null())
            EXPECT_TRUE(label->calls.empty()) << s.options.dump();
        else {
            // Stops the test before calls[0] is read from an empty vector.
            ASSERT_EQ(label->calls.size(), 1u) << s.options.dump();
            EXPECT_EQ(label->calls[0], s.configured);
        }
    }
    // A direct configure is seen: setting the old value back configures again.
    label->ui::Label::configure(Record{{"text", "z"}});
    label->calls.clear();
    _cset(label, Record{{"text", "b"}});
    EXPECT_EQ(label->calls.size(), 1u);
    EXPECT_EQ(label->cget("text"), "b");

    // A plain Tk widget answers in Tk's text; numbers and truth values compare to it.
    auto* plain = window->make<CountingTk>("label", ui::Words{"-text", "a", "-width", 5});
    // The number 5 matches Tk's text "5" here, whereas on the label above the text "40" and the
    // number 40 count as different.
    _cset(plain, Record{{"text", "a"}, {"width", 5}});
    EXPECT_TRUE(plain->calls.empty());
    _cset(plain, Record{{"text", "a"}, {"width", 6}});
    ASSERT_EQ(plain->calls.size(), 1u);
    EXPECT_EQ(plain->calls[0], (Record{{"width", 6}}));

    // A failing configure reaches the caller and is tried again next time.
    plain->calls.clear();
    EXPECT_THROW(_cset(plain, Record{{"nosuch", 1}}), ui::TclError);
    EXPECT_THROW(_cset(plain, Record{{"nosuch", 1}}), ui::TclError);
    // Both attempts reached configure, so a failed value is not taken as already set.
    EXPECT_EQ(plain->calls.size(), 2u);
}

// ---- pictures of the designs ----

std::string pixel(const std::string& path, int x, int y) { return varokan::testing::screen_pixel(path, x, y); }

// Design colours are spelled in upper case, so they are lowered before being compared with a
// pixel. The cast matters because std::tolower is undefined for negative values, which a plain
// char may hold.
std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A small screen: a sidebar, a page with two cards, texts, a theme button, an accent
// button, a tinted badge and the signal colours.
struct Sample {
    ui::Frame* side;
    ui::Frame* card;
    ui::Button* themed;
    ui::Button* accent;
};

// Colours are read while the widgets are built, so the design and the appearance have to be set
// before this is called. The pack order matters as well: the sidebar takes the left edge first and
// the page fills what remains.
Sample build_sample(MainWindow& app, const std::string& title) {
    app.configure(Record{{"fg_color", app._bg()}});
    auto* side = app.make<ui::Frame>(
        Record{{"fg_color", app._sidebar_bg()}, {"corner_radius", 0}, {"width", 110}});
    side->pack(Record{{"side", "left"}, {"fill", "y"}});
    // Keeps the sidebar at its own width of 110; otherwise pack would resize it to fit the labels
    // inside.
    side->pack_propagate(false);
    auto* nav = side->make<ui::Label>(Record{{"text", "Satış"},
                                             {"text_color", app._accent()},
                                             {"fg_color", app._tint(app._accent(), 0.15)},
                                             {"corner_radius", 8},
                                             {"font", Record::array({13, "bold"})}});
    nav->pack(Record{{"padx", 10}, {"pady", Record::array({16, 4})}, {"fill", "x"}});
    auto* nav2 = side->make<ui::Label>(Record{{"text", "Məhsullar"}, {"text_color", app._muted()}});
    nav2->pack(Record{{"padx", 10}, {"pady", 4}, {"fill", "x"}});

    // Transparent and with a margin of 16, so the window's own background stays visible around the
    // cards for the corner pixel check.
    auto* page = app.make<ui::Frame>(Record{{"fg_color", "transparent"}});
    page->pack(
        Record{{"side", "left"}, {"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", 16}});
    auto* card = page->make<ui::Frame>(Record{{"fg_color", app._card()},
                                              {"border_color", app._border()},
                                              {"border_width", 1},
                                              {"corner_radius", 12}});
    card->pack(Record{{"fill", "x"}});
    card
        ->make<ui::Label>(Record{
            {"text", title}, {"text_color", app._text()}, {"font", Record::array({17, "bold"})}})
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", Record::array({12, 0})}});
    card->make<ui::Label>(Record{{"text", "Bugünkü satış: 1 234.50 ₼ · Əməliyyat 57"},
                                 {"text_color", app._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 16}});
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", 12}});
    // No colour is given, so this button takes the theme's Button entry and shows whether the
    // theme's greens were converted. The next button is handed COLOR_EMERALD directly and shows
    // the rewritten constant instead.
    auto* themed = row->make<ui::Button>(Record{{"text", "Ödəniş"}, {"width", 110}});
    themed->pack(Record{{"side", "left"}});
    auto* accent = row->make<ui::Button>(Record{{"text", "Təsdiq"},
                                                {"fg_color", COLOR_EMERALD},
                                                {"hover_color", COLOR_EMERALD_HOVER},
                                                {"width", 110}});
    accent->pack(Record{{"side", "left"}, {"padx", 8}});
    row->make<ui::Button>(Record{{"text", "Sil"}, {"fg_color", COLOR_RED}, {"width", 70}})
        ->pack(Record{{"side", "left"}});
    auto* card2 = page->make<ui::Frame>(Record{{"fg_color", app._card()},
                                               {"border_color", app._border()},
                                               {"border_width", 1},
                                               {"corner_radius", 12}});
    card2->pack(Record{{"fill", "x"}, {"pady", Record::array({12, 0})}});
    card2
        ->make<ui::Label>(Record{{"text", "  Xəbərdarlıq: 3 məhsulun son tarixi yaxınlaşır  "},
                                 {"text_color", COLOR_AMBER},
                                 {"fg_color", app._tint(COLOR_AMBER, 0.14)},
                                 {"corner_radius", 8}})
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", 12}});
    return {side, card, themed, accent};
}

TEST_F(WindowTest, DesignsOnAWindowInLightAndDark) {
    const std::filesystem::path out = varokan::testing::screenshot_folder();
    // Each design and appearance is drawn on a window of its own.
    window.reset();
    Tk::shutdown();
    for (auto it = DESIGNS().begin(); it != DESIGNS().end(); ++it) {
        for (const char* mode : {"light", "dark"}) {
            const std::string key = it.key();
            // Design and appearance come before make_window, so the window and all its widgets are
            // created with the final colours.
            apply_design(key);
            ui::set_appearance_mode(mode);
            make_window("market");
            window->geometry("640x300+0+0");
            const Sample s =
                build_sample(*window, it.value()["title"].get<std::string>() + " · " + mode);
            // Handling events can schedule more layout and drawing work, so several rounds are run
            // before the screen is read.
            for (int i = 0; i < 3; ++i) {
                Tk::get().update();
                Tk::get().update_idletasks();
            }
            const std::string png =
                (out / ("design_" + (key.empty() ? "klassik" : key) + "_" + mode + ".png"))
                    .string();
            // Tk gives the window id as hexadecimal text such as 0x1a00007; base 16 accepts the 0x
            // prefix.
            platform::capture_png(std::stoull(Tk::get().call({"winfo", "id", "."}), nullptr, 16),
                                  png);

            // The surfaces and both buttons show the design's colours.
            const Record& d = it.value();
            const bool dark = std::string(mode) == "dark";
            // The theme's button green: light 0.48, dark below 0.42 in lightness.
            std::string acc = dark ? "#2fa572" : "#2cc985";
            if (!key.empty()) acc = d[dark ? "acc_dh" : "acc"].get<std::string>();
            // Four pixels in at half height lies inside the button, away from its rounded corners
            // and its centred text.
            EXPECT_EQ(pixel(s.themed->path(), 4, s.themed->height() / 2), lower(acc))
                << key << " " << mode;
            // COLOR_EMERALD has one value for both appearances, so this check needs no dark case.
            EXPECT_EQ(pixel(s.accent->path(), 4, s.accent->height() / 2), lower(COLOR_EMERALD))
                << key << " " << mode;
            // Near the bottom of the sidebar, below the two labels; with a corner radius of 0 its
            // colour reaches right to the edge.
            EXPECT_EQ(pixel(s.side->path(), 5, s.side->height() - 5), lower(window->_sidebar_bg()))
                << key;
            // Twenty pixels from the right edge clears the border and lies beyond the row of
            // buttons, which is packed to the left.
            EXPECT_EQ(pixel(s.card->path(), s.card->width() - 20, s.card->height() / 2),
                      lower(window->_card()))
                << key;
            // The bottom right corner falls in the margin around the page, where the window's own
            // background shows.
            EXPECT_EQ(pixel(".", window->width() - 3, window->height() - 3), lower(window->_bg()))
                << key;
            // The window goes before the Tk it lives in, and the next design then starts with a
            // new one.
            window.reset();
            Tk::shutdown();
        }
    }
}

}  // namespace
}  // namespace varokan::app
