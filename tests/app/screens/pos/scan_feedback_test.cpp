// The sale screen's message line and scan error: timed notices, the error that waits for
// Enter with its red border and sound, the not-found card, and the card after a rebuild.
#include <string>
#include <vector>

#include "app/desktop/alert_tones.h"
#include "app/look/colors.h"
#include "platform/platform.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/pos/fake_sound.h"
#include "tests/app/screens/pos/sound_pos_fixture.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

// Every helper reads page() afresh at each call, so its answer follows the page that stands after
// a rebuild. card() is null while no popup is up, so the tests assert it before they read the
// card's labels.
class ScanFeedback : public SoundPosTest {
  protected:
    std::string msg() { return text_of(page()->scan_msg); }
    std::string msg_color() { return page()->scan_msg->cget("text_color").get<std::string>(); }
    std::string border() { return page()->search_entry->cget("border_color").get<std::string>(); }
    ui::Frame* card() { return dynamic_cast<ui::Frame*>(page()->_scan_popup); }
    // The order of the labels matters to the tests: cross, title, the error's own text, then the
    // Enter hint, so card_texts()[2] is the part that changes from error to error.
    std::vector<std::string> card_texts() {
        std::vector<std::string> out;
        for (ui::Label* l : all<ui::Label>(card())) out.push_back(text_of(l));
        return out;
    }
    // The cards now under the sale screen's frame.
    int cards() {
        // The count walks the frames under the container and does not trust _scan_popup, which can
        // point to one card only: a card left behind by an earlier error would still be counted
        // here. A red border and the "place" manager together tell a card from other frames.
        int n = 0;
        for (ui::Frame* f : all<ui::Frame>(page()->pos_container))
            n += f->cget("border_color") == Record(COLOR_RED) && f->manager() == "place";
        return n;
    }
    // Waits until `n` sounds were asked for (they start on threads of their own).
    bool played(std::size_t n) {
        // Polls for about a second at most and stops as soon as `n` sounds are in. The equality
        // afterwards also fails when more than `n` were already asked for.
        for (int i = 0; i < 100 && fake_sound().played().size() < n; ++i) loop::wait(10);
        return fake_sound().played().size() == n;
    }
    // The widget the main window gives the keyboard to: X focus itself arrives late when the
    // machine is loaded, so the tests read what was asked for.
    std::string focus() { return focus_asked(); }
};

TEST_F(ScanFeedback, AFlashShowsForTwoAndAHalfSecondsFromItsOwnCall) {
    till()._flash("3 mal əlavə olundu", COLOR_EMERALD);
    EXPECT_EQ(msg(), "3 mal əlavə olundu");
    EXPECT_EQ(msg_color(), COLOR_EMERALD);
    loop::wait(1000);
    till()._flash("Stok azdır", COLOR_AMBER);
    // The first flash would be cleared at 2500 ms and the second, made at 1000 ms, at 3500 ms.
    // This check falls at about 2800 ms, between the two, so a clear left over from the first
    // flash would show as an empty line.
    loop::wait(1800);  // past the first one's end
    EXPECT_EQ(msg(), "Stok azdır");
    EXPECT_EQ(msg_color(), COLOR_AMBER);
    loop::wait(1000);
    EXPECT_EQ(msg(), "");
    EXPECT_EQ(msg_color(), COLOR_AMBER) << "the clear leaves the colour";
}

TEST_F(ScanFeedback, AFlashDuringAnErrorOrAwayFromTheScreenShowsNothingEver) {
    till()._scan_error("✗ Tapılmadı: 111", false);
    till()._flash("Səbət boşdur", COLOR_AMBER);
    EXPECT_EQ(msg(), "✗ Tapılmadı: 111   (Enter — davam)");
    till()._clear_scan_error();
    // Gives the event loop time to run, so that a flash put off until the error's end would show
    // up here.
    loop::wait(100);
    EXPECT_EQ(msg(), "") << "nothing was queued for later";

    window->_navigate("blank");
    loop::settle();
    till()._flash("Səbət boşdur", COLOR_AMBER);  // no screen to show it on: harmless
    open_pos();
    EXPECT_EQ(msg(), "");
}

TEST_F(ScanFeedback, TheNotFoundErrorShowsTheCardSoundsOnceAndFocusesTheSearch) {
    // The keyboard starts away from the search entry; otherwise the focus check at the end would
    // pass even if the error asked for nothing.
    loop::give_focus(page()->product_area->path());
    till()._scan_error("✗ Tapılmadı: 4760009999999", true);
    EXPECT_TRUE(till().scan()._scan_error_on);
    EXPECT_EQ(msg(), "✗ Tapılmadı: 4760009999999   (Enter — davam)");
    EXPECT_EQ(msg_color(), COLOR_RED);
    EXPECT_EQ(border(), COLOR_RED);
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card_texts(), (std::vector<std::string>{"✗", "Məhsul tapılmadı", "4760009999999",
                                                      "Davam etmək üçün  ENTER  basın"}));
    EXPECT_EQ(card()->cget("border_color"), Record(COLOR_RED));
    EXPECT_EQ(card()->parent(), page()->pos_container);
    ASSERT_TRUE(played(1));
    EXPECT_EQ(fake_sound().played()[0], _alert_wav("1"));
    loop::wait(60);
    EXPECT_EQ(focus(), page()->search_entry->entry_path());
}

TEST_F(ScanFeedback, TheCardShowsTheErrorTextTrimmedWithoutTheNotFoundWords) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"✗ Tapılmadı: ABC-12", "ABC-12"},
        {"  Hədiyyə kartı artıq istifadə olunub  ", "Hədiyyə kartı artıq istifadə olunub"},
        {"✗ Tapılmadı:✗ Tapılmadı: 77", "77"},
    };
    for (const auto& c : cases) {
        till()._scan_error(c.text, true);
        ASSERT_NE(card(), nullptr) << c.text;
        EXPECT_EQ(card_texts()[2], c.shown) << c.text;
    }
}

TEST_F(ScanFeedback, TwoErrorsInARowLeaveOneCardAndSoundTwice) {
    // With the first sound held, two can be playing together only if the second alert starts
    // without waiting for the first one to end.
    fake_sound().hold(true);  // the first sound still plays when the second comes
    till()._scan_error("✗ Tapılmadı: 111", true);
    till()._scan_error("✗ Tapılmadı: 222", true);
    EXPECT_TRUE(fake_sound().wait_playing(2)) << "the second alert did not wait for the first";
    fake_sound().hold(false);
    loop::settle();
    EXPECT_EQ(cards(), 1);
    EXPECT_EQ(card_texts()[2], "222");
    EXPECT_TRUE(played(2));
}

TEST_F(ScanFeedback, AnErrorStopsThePendingFlashClear) {
    till()._flash("Səbət boşdur", COLOR_AMBER);
    // The flash's clear is due at 2500 ms. The error comes at 500 ms and the check at about 2800
    // ms, so a clear that was still pending would have emptied the error's text by then.
    loop::wait(500);
    till()._scan_error("✗ Tapılmadı: 111", false);
    loop::wait(2300);
    EXPECT_EQ(msg(), "✗ Tapılmadı: 111   (Enter — davam)");
    EXPECT_EQ(cards(), 0) << "no card without the popup";
}

TEST_F(ScanFeedback, ClearingWithoutAnErrorOnlyTakesTheCard) {
    till()._flash("Səbət boşdur", COLOR_AMBER);
    // Called directly, this puts up the card without raising the error state. The clear then has
    // only the card to remove, and the flash's text has to stay.
    till().scan()._scan_popup_show("✗ Tapılmadı: 5");
    ASSERT_NE(card(), nullptr);
    till()._clear_scan_error();
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(cards(), 0);
    EXPECT_EQ(msg(), "Səbət boşdur");
    EXPECT_EQ(border(), COLOR_EMERALD);
}

TEST_F(ScanFeedback, AfterTheClearTheLineIsEmptyButKeepsItsRedUntilTheNextFlash) {
    till()._scan_error("✗ Tapılmadı: 111", true);
    till()._clear_scan_error();
    EXPECT_FALSE(till().scan()._scan_error_on);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(msg(), "");
    // The clear empties the text but leaves its colour, while the border does go back to emerald
    // at once. Each flash sets its own colour, so the red cannot carry over to the next notice.
    EXPECT_EQ(msg_color(), COLOR_RED);
    EXPECT_EQ(border(), COLOR_EMERALD);
    till()._flash("Hazırdır", COLOR_EMERALD);
    EXPECT_EQ(msg_color(), COLOR_EMERALD);
}

TEST_F(ScanFeedback, AClickOnTheCardEndsTheWholeError) {
    till()._scan_error("✗ Tapılmadı: 111", true);
    loop::settle();
    tk({"event", "generate", card()->path(), "<Button-1>", "-x", 6, "-y", 6});
    loop::settle();
    EXPECT_FALSE(till().scan()._scan_error_on);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(msg(), "");
}

// With the keyboard elsewhere on the screen, Escape dismisses the card and drops what came
// meanwhile; Enter dismisses it and takes the code that came, so that no scan is lost.
TEST_F(ScanFeedback, EnterElsewhereDismissesTheCardAndTakesWhatCameEscapeDropsIt) {
    for (const char* key : {"Return", "KP_Enter", "Escape"}) {
        till().cart().lines.clear();
        till()._scan_error("✗ Tapılmadı: 111", true);
        // Stands for a scan that arrives while the card is up: the text is in the entry, but the
        // key below goes to the product area.
        page()->search_var->set("4760001000028");
        const std::string tiles = page()->product_area->path();
        loop::give_focus(tiles);
        tk({"event", "generate", tiles, "<KeyPress>", "-keysym", key});
        loop::settle();
        const bool escape = std::string(key) == "Escape";
        EXPECT_FALSE(till().scan()._scan_error_on) << key;
        EXPECT_EQ(card(), nullptr) << key;
        EXPECT_EQ(page()->search_var->get(), "") << key;
        // The code in the entry is the milk's barcode, so either Enter key leaves one line in the
        // cart. Escape empties the entry without looking the code up, and the cart stays empty.
        EXPECT_EQ(till().cart().size(), escape ? 0u : 1u) << key;
    }
}

TEST_F(ScanFeedback, AfterARebuildTheNextEnterIsLookedUpNotTakenForTheCard) {
    scan("4760009999999");
    ASSERT_NE(card(), nullptr);
    window->_invalidate_views();
    open_pos();
    // Both the card and the error flag must be gone with the old page. A flag left on without its
    // card could make the next Enter count as a dismissal.
    EXPECT_EQ(page()->_scan_popup, nullptr);
    EXPECT_FALSE(till().scan()._scan_error_on);
    // A code scanned now is looked up: an unknown one raises its own error...
    page()->search_var->set("4760008888888");
    // The path is taken after the rebuild, because the entry of the earlier page is no longer the
    // one on the screen.
    const std::string entry = page()->search_entry->entry_path();
    loop::give_focus(entry);
    tk({"event", "generate", entry, "<KeyPress>", "-keysym", "Return"});
    loop::settle();
    EXPECT_TRUE(till().scan()._scan_error_on);
    EXPECT_EQ(till().scan()._scan_error_code, "4760008888888");
    ASSERT_NE(card(), nullptr);
    // ...and after Escape a known one goes into the cart at once.
    tk({"event", "generate", entry, "<KeyPress>", "-keysym", "Escape"});
    loop::settle();
    page()->search_var->set("4760001000028");
    tk({"event", "generate", entry, "<KeyPress>", "-keysym", "Return"});
    loop::settle();
    EXPECT_FALSE(till().scan()._scan_error_on);
    ASSERT_EQ(till().cart().size(), 1u);
    EXPECT_EQ(till().cart().lines[0].product.record["id"], Record(milk));
}

TEST_F(ScanFeedback, WithoutASoundDeviceTheWindowsBellRings) {
    // The fake sound now reports failure, which is what sends the alert to the bell.
    fake_sound().answer(false);
    tk({"rename", "bell", "::test_real_bell"});
    // The real Tcl command is moved aside and a counting one takes its name; `args` lets it accept
    // whatever options the call passes.
    tk({"proc", "bell", "args", "incr ::test_bells"});
    tk({"set", "::test_bells", "0"});
    till()._scan_error("✗ Tapılmadı: 111", false);
    ASSERT_TRUE(played(1));
    // The sound is asked for on another thread, so its failure reaches the window later. Three
    // poll periods leave room for the bell, and for a second ring that would make the count wrong.
    loop::wait(3 * SaleTill::ALERT_POLL_MS);
    const std::string bells = tk({"set", "::test_bells"});
    // Renaming to an empty name deletes the counting command. This has to come first, since Tcl
    // refuses to rename a command to a name that is still taken.
    tk({"rename", "bell", ""});
    tk({"rename", "::test_real_bell", "bell"});
    EXPECT_EQ(bells, "1");
}

// A suite name of its own lets the pictures be run or left out with a test filter.
class ScanFeedbackPictures : public ScanFeedback {};

TEST_F(ScanFeedbackPictures, TheNotFoundCardLightAndDarkInEveryLayout) {
    for (const char* mode : {"light", "dark"})
        for (const char* layout : {"", "col", "dock", "big"}) {
            ui::set_appearance_mode(mode);
            // The views are dropped after the mode changes, so that open_pos() builds the screen
            // anew in that mode and layout. Two modes by four layouts give eight pictures, with
            // the empty layout name saved as "classic".
            window->_invalidate_views();
            set_layout(layout);
            open_pos();
            till()._scan_error("✗ Tapılmadı: 4760009999999", true);
            loop::wait(150);
            picture(std::string("scan_card_") + (*layout ? layout : "classic") + "_" + mode);
            till()._clear_scan_error();
        }
    // Puts the light mode back, so that the dark one does not carry over into tests that run later
    // in the same process.
    ui::set_appearance_mode("light");
}

}  // namespace
}  // namespace varokan::app::pos_test
