/*
 * Feeds callback errors to the main window's report_callback_exception and checks where each one
 * ends up: in the log file, in a message dialog or in the lost-server banner. The log is read back
 * from disk, while fakes record the dialogs and banners. Two clocks are faked apart: a fixed
 * calendar time stamps the records, and a settable counter drives the pause between dialogs. The
 * last two tests throw from a real Tk command, so the error also passes through Tk's error report.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/lifecycle/error_log.h"
#include "app/main_window.h"
#include "store/clock.h"
#include "store/errors.h"
#include "tests/app/fake_clock.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_net.h"
#include "tests/app/window_fixture.h"

namespace varokan::app {
namespace {

namespace fs = std::filesystem;
using ui::CallbackError;

// The window's clock, its dialogs and its network services are the test's fakes.
class ErrorLog : public testing::WindowFixture<MainWindow> {
  protected:
    // The time stands still at this second, which lets a test compare a record's heading as exact
    // text.
    void before_window() override { set_fake_now(local_time(2025, 3, 7, 14, 5, 9)); }
    void SetUp() override {
        WindowFixture::SetUp();
        // The base SetUp has to run first, because the fakes are installed on the window it makes.
        // The pointers refer to the installed fakes, so a test can read and clear their records or
        // move the clock.
        dialogs = &testing::install_fake_dialogs(*window).messages;
        net = &testing::install_fake_net(*window);
        clock = &testing::install_fake_clock(*window);
        window->current_view = "pos";
    }
    // The fake time is lifted after the base has torn down, so it covers the window's closing and
    // does not reach the next test.
    void TearDown() override {
        WindowFixture::TearDown();
        set_fake_now(std::nullopt);
    }
    // Reads the file anew on each call, so it shows what has been written so far. A missing file
    // gives an empty text.
    std::string log() {
        std::ifstream in(error_log_path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::vector<std::string>* dialogs = nullptr;  // "error|title|message"
    testing::FakeNet* net = nullptr;
    testing::FakeClock* clock = nullptr;
};

TEST_F(ErrorLog, RecordStartsWithAnEmptyLineThenTimeVersionAndView) {
    window->report_callback_exception({"::vr_cb7", "std::runtime_error", "Səbət boşdur"});
    const std::string text = log();
    const std::string head = "\n2025-03-07 14:05:09  " + app_version("market") + "  pos\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find("std::runtime_error: Səbət boşdur\n"), std::string::npos);
    ASSERT_EQ(dialogs->size(), 1u);
    // The dialog puts the class and message first, then the name of the failing command, and ends
    // with the path of the log.
    EXPECT_EQ(
        (*dialogs)[0],
        "error|Xəta|Gözlənilməz xəta baş verdi:\n\nstd::runtime_error: Səbət boşdur\n::vr_cb7\n\n"
        "Bu pəncərənin şəklini Varokan dəstəyinə göndərin.\nTəfərrüat: " +
            error_log_path());
}

// The pause counts from the last dialog shown, not from the last error: 1020 is 20 after the first
// dialog but only 4.5 after the one at 1015.5, so it stays quiet.
TEST_F(ErrorLog, AtMostOneDialogInFifteenSeconds) {
    struct Case {
        double at;
        bool dialog;
    };
    // 1000 shows; 1015 is exactly 15 later: nothing; 1015.5 shows; 1020 nothing.
    std::vector<Case> cases = {{1000, true}, {1015, false}, {1015.5, true}, {1020, false}};
    size_t expected = 0;
    for (const auto& c : cases) {
        clock->now = c.at;
        window->report_callback_exception({"cb", "std::runtime_error", "x"});
        if (c.dialog) ++expected;
        EXPECT_EQ(dialogs->size(), expected) << c.at;
    }
    // Every error was logged all the same.
    size_t records = 0;
    for (size_t p = log().find("std::runtime_error: x"); p != std::string::npos;
         p = log().find("std::runtime_error: x", p + 1))
        ++records;
    EXPECT_EQ(records, cases.size());
}

TEST_F(ErrorLog, LateTkErrorsAreLoggedButNotShown) {
    struct Case {
        CallbackError e;
        bool shown;
    };
    // A missing command is hidden even when the error names its callback, but a bad window path
    // only when it names none. The last case has similar words under another class and is shown,
    // so the text alone does not decide.
    const std::vector<Case> cases = {
        {{"cb", "TclError", "invalid command name \"::vr_cb3\""}, false},
        {{"", "TclError", "bad window path name \".w5\""}, false},
        {{"cb", "TclError", "bad window path name \".w5\""}, true},
        {{"cb", "std::runtime_error", "invalid command name"}, true},
    };
    for (const auto& c : cases) {
        dialogs->clear();
        // Forgets the last dialog's time, so that a case is not kept quiet by the one before it.
        window->_err_shown_at = 0;
        window->report_callback_exception(c.e);
        EXPECT_EQ(!dialogs->empty(), c.shown) << c.e.where << " " << c.e.what;
    }
    EXPECT_NE(log().find("invalid command name \"::vr_cb3\""), std::string::npos);
}

// A lost server is not treated as a program error: its message goes to the banner, and not even
// the log file is created.
TEST_F(ErrorLog, LostServerShowsOnlyTheBanner) {
    window->report_callback_exception({"cb", "ServerUnavailable", "Server cavab vermir"});
    EXPECT_EQ(net->lost, std::vector<std::string>{"Server cavab vermir"});
    EXPECT_TRUE(dialogs->empty());
    EXPECT_FALSE(fs::exists(error_log_path()));
}

// The class's full name, as a failure thrown in a window callback names it: a lost server
// shows the banner; a busy one that did answer is told in the dialog.
TEST_F(ErrorLog, TheLinksOwnClassNamesAreKnown) {
    const struct {
        const char* kind;
        bool banner;
    } cases[] = {{"varokan::net::ServerUnavailable", true}, {"varokan::net::ServerBusy", false}};
    for (const auto& c : cases) {
        net->lost.clear();
        dialogs->clear();
        window->_err_shown_at = 0;
        window->report_callback_exception({"cb", c.kind, "Server"});
        // Banner and dialog exclude each other, so the one flag gives the expected result of both
        // checks.
        EXPECT_EQ(net->lost.size(), c.banner ? 1u : 0u) << c.kind;
        EXPECT_EQ(dialogs->empty(), c.banner) << c.kind;
    }
}

TEST_F(ErrorLog, LongMessagesAreCutInTheDialogOnly) {
    auto letters = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "ə";  // two bytes each: the cut counts letters
        return s;
    };
    const std::string long_text = letters(1000);
    window->report_callback_exception({"cb", "std::runtime_error", long_text});
    ASSERT_EQ(dialogs->size(), 1u);
    // The colon before and the line end after pin the cut to exactly 300 letters, which are 600
    // bytes here. A cut at 300 bytes would leave 150 letters and fail.
    EXPECT_NE((*dialogs)[0].find(": " + letters(300) + "\n"), std::string::npos);
    EXPECT_EQ((*dialogs)[0].find(letters(301)), std::string::npos);
    EXPECT_NE(log().find(long_text), std::string::npos);
}

// Twelve messages of 200 KiB make 2400 KiB in all. The file with the .1 ending proves that the log
// was moved at least once, and both files must keep within the limit.
TEST_F(ErrorLog, LogMovesAsideInsteadOfGrowingWithoutBound) {
    const std::string big(200 * 1024, 'z');
    for (int i = 0; i < 12; ++i)
        window->report_callback_exception({"cb", "std::runtime_error", big});
    EXPECT_LE(fs::file_size(error_log_path()), ERROR_LOG_LIMIT);
    EXPECT_TRUE(fs::exists(error_log_path() + ".1"));
    EXPECT_LE(fs::file_size(error_log_path() + ".1"), ERROR_LOG_LIMIT);
}

TEST_F(ErrorLog, AnUnwritableLogShowsNothingAndDoesNotThrow) {
    // Neither of the two folders exists, so the log file cannot be opened for writing.
    set_data_dir((dir.path() / "yoxdur" / "qovluq").string());
    EXPECT_NO_THROW(window->report_callback_exception({"cb", "std::runtime_error", "x"}));
    EXPECT_TRUE(dialogs->empty());
}

TEST_F(ErrorLog, CallbackFailuresReachTheWindowThroughTk) {
    // Set before the command runs, so that its failure lands in the window. The exception does not
    // leave the call below, and its C++ class becomes the first part of the message.
    ui::Tk::get().set_error_report(
        [this](const CallbackError& e) { window->report_callback_exception(e); });
    const std::string cmd =
        ui::Tk::get().command([] { throw std::invalid_argument("Yanlış say"); });
    ui::Tk::get().call({cmd});
    ASSERT_EQ(dialogs->size(), 1u);
    EXPECT_NE((*dialogs)[0].find("std::invalid_argument: Yanlış say"), std::string::npos);
}

TEST_F(ErrorLog, ADatabaseFailureIsShownInAzerbaijaniAndTheLibrarysTextIsOnlyLogged) {
    ui::Tk::get().set_error_report(
        [this](const CallbackError& e) { window->report_callback_exception(e); });
    const std::string cmd = ui::Tk::get().command(
        [] { throw db_library_error(11, "database disk image is malformed"); });
    ui::Tk::get().call({cmd});
    ASSERT_EQ(dialogs->size(), 1u);
    EXPECT_NE((*dialogs)[0].find("varokan::DbError: Baza faylı zədələnib: məlumat oxunmadı.\n"),
              std::string::npos)
        << (*dialogs)[0];
    EXPECT_EQ((*dialogs)[0].find("malformed"), std::string::npos);
    // The log holds the translated sentence and, on a line of its own, the library's words. In the
    // dialog the sentence must appear without them.
    EXPECT_NE(log().find("varokan::DbError: Baza faylı zədələnib: məlumat oxunmadı.\n"
                         "SQLite: database disk image is malformed\n"),
              std::string::npos)
        << log();
}

}  // namespace
}  // namespace varokan::app
