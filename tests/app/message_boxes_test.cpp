// The main window's own questions and messages (closing the program, information, the
// error of a failed callback) are the widget layer's boxes with their Azerbaijani
// buttons, answered here as a user would press them.
#include <gtest/gtest.h>

#include <optional>

#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "tests/app/event_loop.h"
#include "tests/store/store_fixture.h"
#include "tests/ui/message_box_answer.h"
#include "ui/tcl.h"

namespace varokan::app {
namespace {

using ui::Tk;
using ui::testing::answer_box;
using ui::testing::Seen;

// The path Tk gives a message box whose parent is the main window ".".
const char* const BOX = ".__tk__messagebox";

class MessageBoxes : public ::testing::Test {
  protected:
    void SetUp() override {
        // The temporary folder becomes the data folder before the window is built and opens its
        // local store, so the test's store is made there.
        testing::init_store_module(true);
        set_data_dir(dir.path().string());
        window = std::make_unique<MainWindow>("market");
        window->geometry("1000x700+60+40");
        window->replace_store(window->open_local_store("market"));
        loop::settle();
    }
    void TearDown() override {
        // The window goes first, while the interpreter its widgets belong to still exists.
        window.reset();
        Tk::shutdown();
    }
    // Declared before the window, so the folder is removed only after the window is gone.
    testing::TempDir dir;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MessageBoxes, TheClosingQuestionAsksBəliOrXeyrWithXeyrFirst) {
    // One line in the cart is what puts the "1 mal" warning into the closing question.
    window->cart.lines = cart_of(Record::array({Record{{"pid", "p1"}}}));
    Seen seen;
    // The answer is arranged before the question is asked, because _on_close does not return until
    // the box has been answered. The picture is taken while the box is still up.
    answer_box(BOX, "no", &seen, [](const Seen&) { loop::screenshot("closing_question", BOX); });
    window->closing()._on_close();
    EXPECT_EQ(seen.title, "Proqramı bağla");
    EXPECT_EQ(seen.message,
              "Proqram bağlansın?\n\n🛒 Səbətdə 1 mal var, çek vurulmayıb — çıxsanız səbət itəcək.\n");
    EXPECT_EQ(seen.buttons, (std::vector<std::string>{"yes:Bəli", "no:Xeyr"}));
    EXPECT_EQ(seen.default_button, "no");
    EXPECT_EQ(seen.icon, "::tk::icons::question");
    EXPECT_FALSE(window->closing().closed());  // "Xeyr" keeps the program open

    Seen again;
    answer_box(BOX, "yes", &again);
    window->closing()._on_close();
    EXPECT_TRUE(window->closing().closed());
    // Closing has already destroyed the Tk main window here, so TearDown then resets a window
    // object whose Tk side is gone.
    EXPECT_FALSE(Tk::get().main_window_alive());
}

TEST_F(MessageBoxes, AQuestionClosedWithoutAnAnswerIsANo) {
    for (const char* press : {"<Escape>", "close"}) {
        SCOPED_TRACE(press);
        Seen seen;
        answer_box(BOX, press, &seen);
        // The brackets and the dollar sign are Tcl syntax: if the text were evaluated as a script,
        // [exit] would run as a command and $x would be read as a variable. The message has to
        // come back unchanged.
        EXPECT_FALSE(window->dialogs().ask_yes_no("Çıxış", "Davam edilsin? [exit] $x"));
        EXPECT_EQ(seen.message, "Davam edilsin? [exit] $x");
    }
}

TEST_F(MessageBoxes, AYesNoCancelQuestionStartsOnCancelAndTellsTheThreeAnswersApart) {
    struct Case {
        const char* press;
        // Empty stands for cancel, which must stay distinct from false: Escape and closing the box
        // give no answer here, whereas the two-button question turns them into a no.
        std::optional<bool> answer;
    };
    for (const Case& c : {Case{"yes", true}, Case{"no", false}, Case{"cancel", std::nullopt},
                          Case{"<Escape>", std::nullopt}, Case{"close", std::nullopt}}) {
        SCOPED_TRACE(c.press);
        Seen seen;
        answer_box(BOX, c.press, &seen);
        EXPECT_EQ(window->dialogs().ask_yes_no_cancel("Göndərilməyib", "2 sətir [exit] $x"),
                  c.answer);
        EXPECT_EQ(seen.title, "Göndərilməyib");
        EXPECT_EQ(seen.message, "2 sətir [exit] $x");
        EXPECT_EQ(seen.buttons,
                  (std::vector<std::string>{"yes:Bəli", "no:Xeyr", "cancel:Ləğv et"}));
        EXPECT_EQ(seen.default_button, "cancel");
    }
}

TEST_F(MessageBoxes, InformationAndTheErrorOfAFailedCallbackHaveAnOkButton) {
    struct Case {
        std::string what;
        // Kept as a function so that the box opens only after answer_box has been set up for it in
        // the loop below.
        std::function<void()> show;
        std::string title, icon;
    };
    const std::vector<Case> cases = {
        {"information", [this] { window->dialogs().info("Nüsxə", "Nüsxə saxlanıldı"); }, "Nüsxə",
         "::tk::icons::information"},
        {"callback error",
         [this] {
             // Calls the handler directly with a callback name, an error type and a message, so no
             // callback has to fail for real. The title "Xəta" comes from the handler, not from
             // these values.
             window->report_callback_exception({"::vr_cb1", "std::runtime_error", "Səbət boşdur"});
         },
         "Xəta", "::tk::icons::error"},
        {"warning", [this] { window->dialogs().warning("Baza", "Zədə"); }, "Baza", "::tk::icons::warning"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Seen seen;
        answer_box(BOX, "ok", &seen);
        c.show();
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, std::vector<std::string>{"ok:OK"});
    }
}

}  // namespace
}  // namespace varokan::app
