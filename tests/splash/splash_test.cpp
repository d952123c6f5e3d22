/*
 * Checks the splash window by driving a real Tk interpreter and asking it what is on the screen. A
 * fixture gives each test a temporary working directory and room for one Splash. Tests move the
 * bar either by calling _tick directly, which needs no waiting, or by pumping Tk events until a
 * condition holds or time runs out. Geometry, texts and colours are read back through Tcl
 * commands, while progress, target and percentage come from the Splash itself.
 */
#include "splash/splash.h"

#include <gd.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/screen_capture.h"
#include "tests/splash/canvas_colours.h"
#include "tests/ui/screenshot_folder.h"
#include "ui/tcl.h"

namespace varokan::splash {
namespace {

namespace fs = std::filesystem;
using ui::Tk;

class SplashTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of one another's
        // directories.
        dir = fs::temp_directory_path() / ("vr_splash_" + std::to_string(getpid()));
        fs::create_directories(dir);
        old_cwd = fs::current_path();
        fs::current_path(dir);  // where a logo file may be looked up
    }
    // The order matters: both kinds of splash go while Tk still runs, since their windows live in
    // it, and the working directory moves away before the temporary one is deleted.
    void TearDown() override {
        close_launch();
        s.reset();
        Tk::shutdown();
        fs::current_path(old_cwd);
        fs::remove_all(dir);
    }
    std::string tk(const ui::Words& w) { return Tk::get().call(w); }
    void write_logo(int w, int h) {
        gdImagePtr im = gdImageCreateTrueColor(w, h);
        FILE* f = std::fopen((dir / "varokan_logo_96.png").c_str(), "wb");
        gdImagePng(im, f);
        std::fclose(f);
        gdImageDestroy(im);
    }
    // Runs events until `done` or the time is up.
    bool run_until(const std::function<bool()>& done, int ms = 3000) {
        // A steady clock keeps the time limit right even if the system time is changed during the
        // wait.
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Tk::get().update();
            usleep(2000);
        }
        // Asked once more, so a condition met by the last update still counts when the time has
        // run out.
        return done();
    }
    fs::path dir, old_cwd;
    std::unique_ptr<Splash> s;
};

TEST(SplashColours, MixAndTablesOfModes) {
    // Red goes from 0x34 = 52 towards 255 by 0.45: 52 + 91.35 = 143.35, rounded to 143 = 8f.
    EXPECT_EQ(Splash::_mix("#34d17a", "#ffffff", 0.45), "#8fe6b6");
    EXPECT_EQ(Splash::_mix("000000", "#ffffff", 0.5), "#808080");  // 127.5 goes to the even 128
    EXPECT_EQ(accent_of("aptek"), "#2dd4bf");
    EXPECT_EQ(title_of("aptek"), "Aptek");
    // A mode without an entry gets a default accent and an empty title, not an error.
    EXPECT_EQ(accent_of("başqa"), "#34d17a");
    EXPECT_EQ(title_of("başqa"), "");
    EXPECT_EQ(title_of("geyim"), "Ravaz");
}

TEST_F(SplashTest, CardSitsAboveTheCentreAndShowsTheMonogramWithoutALogo) {
    s = std::make_unique<Splash>("", "restoran");
    Tk::get().update();
    const int sw = std::stoi(tk({"winfo", "screenwidth", "."}));
    const int sh = std::stoi(tk({"winfo", "screenheight", "."}));
    // On a 1920 by 1080 screen the 500 by 270 card lands at x = 710 and y = 405 - 30 = 375.
    EXPECT_EQ(std::stoi(tk({"winfo", "rootx", s->win()})), (sw - 500) / 2);
    EXPECT_EQ(std::stoi(tk({"winfo", "rooty", s->win()})), (sh - 270) / 2 - 30);
    EXPECT_EQ(s->word_mark_x(), 136);
    bool title_found = false;
    for (const auto& item : ui::split_list(tk({s->canvas(), "find", "all"})))
        if (tk({s->canvas(), "type", item}) == "text" &&
            tk({s->canvas(), "itemcget", item, "-text"}) == "RESTORAN")
            title_found = true;
    EXPECT_TRUE(title_found);
    s->step(0.55, "Baza açılır…");
    for (int i = 0; i < 60; ++i) s->_tick();
    Tk::get().update();
    // Tk gives the window id as hexadecimal text, and base 16 accepts its 0x prefix.
    platform::capture_png(std::stoull(tk({"winfo", "id", s->win()}), nullptr, 16),
                          (varokan::testing::screenshot_folder() / "splash.png").string());
}

TEST_F(SplashTest, LogoIsScaledDownByWholeSteps) {
    struct Case {
        int w, h, word_x;
    };
    // Both results fit a word mark 64 pixels beyond the logo's width: 96 + 64 = 160 for the
    // unscaled logo, and 200 reduced by 3 gives 67, so 67 + 64 = 131.
    for (Case c : {Case{200, 150, 131}, Case{96, 96, 160}}) {
        write_logo(c.w, c.h);
        s = std::make_unique<Splash>();
        EXPECT_EQ(s->word_mark_x(), c.word_x) << c.w << "x" << c.h;
        // Assigning a new Splash would build it before the old one is destroyed; the reset keeps
        // two from existing at once.
        s.reset();
    }
    // A damaged file: the monogram again.
    FILE* f = std::fopen((dir / "varokan_logo_96.png").c_str(), "wb");
    std::fputs("not a picture", f);
    std::fclose(f);
    s = std::make_unique<Splash>();
    EXPECT_EQ(s->word_mark_x(), 136);
}

TEST_F(SplashTest, StageNeverGoesBackNorPastTheEnd) {
    s = std::make_unique<Splash>();
    s->step(0.55, "Baza açılır…");
    s->step(0.3);
    // A lower stage is ignored, so 0.3 after 0.55 leaves 0.55, and a stage beyond the end is cut
    // to 1.0.
    EXPECT_DOUBLE_EQ(s->target(), 0.55);
    s->step(1.5, "");
    EXPECT_DOUBLE_EQ(s->target(), 1.0);
}

TEST_F(SplashTest, CreepingAloneNeverPassesNinetyFivePercent) {
    s = std::make_unique<Splash>();
    double last = 0;
    // No stage is announced, so the bar moves by ticking alone.
    for (int i = 0; i < 3000; ++i) {
        s->_tick();
        ASSERT_GE(s->progress(), last);
        last = s->progress();
    }
    EXPECT_LE(s->target(), 0.95);
    EXPECT_GT(s->progress(), 0.9);
    EXPECT_EQ(s->percent_text(), std::to_string(std::lrint(s->progress() * 100)) + "%");
}

TEST_F(SplashTest, CloseWithoutFadeShowsTheFullBarAndEndsAtOnce) {
    s = std::make_unique<Splash>();
    const std::string win = s->win();
    s->close(false);
    EXPECT_EQ(s->percent_text(), "100%");
    EXPECT_FALSE(s->alive());
    EXPECT_EQ(tk({"winfo", "exists", win}), "0");
    // Callers may still report stages or close again after the end, so both must do nothing
    // quietly.
    EXPECT_NO_THROW(s->step(0.5));
    EXPECT_NO_THROW(s->close());
}

TEST_F(SplashTest, CloseWithFadeRunsTheBarToTheEndThenFadesAway) {
    s = std::make_unique<Splash>();
    s->step(0.55);
    // Brings the bar near its 0.55 stage first, so closing has a real distance left to run; the
    // limit of 200 ends the loop if progress stalls.
    for (int i = 0; i < 200 && s->progress() < 0.54; ++i) s->_tick();
    const std::string win = s->win();
    s->close(true);
    EXPECT_TRUE(s->alive());
    // close(true) returns with the splash still alive, and the remaining movement and fade happen
    // in the events pumped here.
    ASSERT_TRUE(run_until([&] { return !s->alive(); }));
    EXPECT_EQ(s->percent_text(), "100%");
    EXPECT_EQ(tk({"winfo", "exists", win}), "0");
}

TEST_F(SplashTest, WindowDestroyedFromOutsideLetsNothingEscape) {
    s = std::make_unique<Splash>();
    tk({"destroy", s->win()});
    // The condition is never true, so events run for the full 100 ms and callbacks scheduled
    // before the destroy get their chance to meet the missing window.
    EXPECT_NO_THROW(run_until([] { return false; }, 100));
    EXPECT_NO_THROW(s->step(0.7, "Ekran hazırlanır…"));
    EXPECT_NO_THROW(s->close());
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

TEST_F(SplashTest, CurtainCoversTheScreenWithTheCardInTheMiddle) {
    s = std::make_unique<Splash>("", "market", "", "Yüklənir…", true);
    Tk::get().update();
    const int sw = std::stoi(tk({"winfo", "screenwidth", "."}));
    const int sh = std::stoi(tk({"winfo", "screenheight", "."}));
    EXPECT_EQ(std::stoi(tk({"winfo", "width", s->win()})), sw);
    EXPECT_EQ(std::stoi(tk({"winfo", "height", s->win()})), sh);
    // Canvas items are numbered from 1 in order of creation, so this is the first one drawn. It
    // sits in the exact middle, without the 30 pixel lift of the small window.
    auto first = ui::split_list(tk({s->canvas(), "coords", "1"}));
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(std::stoi(first[0]), (sw - 500) / 2);
    EXPECT_EQ(std::stoi(first[1]), (sh - 270) / 2);
}

TEST_F(SplashTest, ColoursGivenReplaceTheCardsOwnEverywhere) {
    const Palette own = palette_of("market");
    EXPECT_EQ(own.bg, BG);
    EXPECT_EQ(own.acc, accent_of("market"));
    const Palette given{"#101010", "#202020", "#303030", "#404040",
                        "#505050", "#606060", "#707070", "#808080"};
    s = std::make_unique<Splash>("", "market", "", "Yüklənir…", false, given);
    const std::string c = s->canvas();
    EXPECT_EQ(tk({c, "cget", "-background"}), given.bg);
    // Every colour drawn is one of the given ones, the highlight mixed from the accent.
    const std::vector<std::string> allowed = {
        given.bg,        given.card,      given.line,
        given.txt,       given.mut,       given.acc,
        given.mono_fill, given.mono_text, Splash::_mix(given.acc, "#ffffff", 0.45)};
    // Inside varokan, the name testing finds varokan::testing before GoogleTest's global
    // namespace.
    for (const std::string& colour : testing::canvas_colours(c))
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), colour), allowed.end()) << colour;
}

TEST_F(SplashTest, LaunchSplashIsClosedOnceAndStepsAfterwardsDoNothing) {
    Splash* launch = show_launch("restoran");
    ASSERT_NE(launch, nullptr);
    launch_step(0.55, "Baza açılır…");
    EXPECT_DOUBLE_EQ(launch_splash()->target(), 0.55);
    close_launch();
    EXPECT_EQ(launch_splash(), nullptr);
    EXPECT_NO_THROW(close_launch());
    EXPECT_NO_THROW(launch_step(0.8, "Ekran hazırlanır…"));
}

}  // namespace
}  // namespace varokan::splash
