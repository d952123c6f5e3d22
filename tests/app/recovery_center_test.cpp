// The recovery centre: with the database removed the start-up stops at the reason and lists
// the copies found; the one chosen is put in place and the store opens with its sales. The
// window's own choices (a file by hand, an empty start, leaving) and failures are shown on a
// centre over a scripted world.
#include "app/screens/recovery/recovery_center.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "app/main_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/recovery.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/recovery_centre_watch.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/label.h"

namespace varokan::app {
namespace {

namespace fs = std::filesystem;
using ui::Tk;

// Carries nothing; its type alone tells a test that the start was given up.
struct QuitStart {};

class RecoveryWindow : public MainWindow {
  public:
    using MainWindow::MainWindow;
    // Throwing leaves the opening code at once, as [[noreturn]] demands, and keeps the test
    // process alive to check what was left behind.
    [[noreturn]] void _quit_start() override { throw QuitStart{}; }
};

using testing::find_recovery_centre;
using testing::when_recovery_centre_shows;

// Builds a shop whose database is gone but whose copies remain, then runs the real opening on it
// with scripted dialogs.
class RecoveryStart : public testing::WindowFixture<RecoveryWindow> {
  protected:
    void before_window() override {
        // The copies carry the time in their names, so the clock is fixed before the first one is
        // made; the 09-30-05 in the expected question comes from here.
        set_fake_now(local_time(2026, 12, 16, 9, 30, 5));
        auto shop = open_store("market");
        shop->set_meta("business_name", "Mərkəz");
        shop->conn().run(
            "INSERT INTO sales(id, created_at, total) VALUES ('copied', '2026-12-16T09:00:00', 12.5)");
        shop->backup(true);  // the forced copy holds the sale
        // The store is closed and released before its file is removed, so no open connection holds
        // on to the database.
        shop->close();
        shop.reset();
        fs::remove(db_main_path("market"));
    }
    void SetUp() override {
        WindowFixture::SetUp();
        auto fake = std::make_unique<testing::FakeDialogs>();
        // The window takes ownership on the next line; this plain pointer is kept for reading the
        // questions and is good while the window keeps the fake.
        dialogs = fake.get();
        window->set_dialogs(std::move(fake));
        window->geometry("900x600+40+40");
        loop::settle();
    }
    void TearDown() override {
        WindowFixture::TearDown();
        // The real clock returns after the window has been torn down, so the closing work still
        // sees the fixed time and later tests do not.
        set_fake_now(std::nullopt);
    }
    testing::FakeDialogs* dialogs = nullptr;
};

TEST_F(RecoveryStart, TheStartStopsAtTheReasonAndOpensOnTheCopyChosenInTheCentre) {
    std::string shot, status;
    size_t rows = 0;
    // Has to be arranged before the opening starts: _open_local does not return until the centre
    // is finished, and the step runs from the event loop inside that wait.
    when_recovery_centre_shows(*window, [&](RecoveryCenter& c) {
        shot = loop::screenshot("recovery_center", "");
        rows = c.restore_buttons().size();
        // The first row is the newest copy, the forced one that holds the sale. at() throws if the
        // list is empty.
        static_cast<ui::Button*>(c.restore_buttons().at(0))->invoke();
    });
    std::unique_ptr<StoreInterface> store = window->store_opening()._open_local("market");
    EXPECT_FALSE(shot.empty());
    EXPECT_EQ(rows, 2u);  // the opening's daily copy, without the sale, comes last
    ASSERT_EQ(dialogs->questions.size(), 1u);
    // The fake dialogs record a question as its title, a bar and its text.
    EXPECT_EQ(dialogs->questions[0],
              "Bərpa|Bu kompüter: Baza Mərkəz 16.12.2026 09-30-05.db\nSon satış: 16.12.2026 "
              "09:00\n\nBu nüsxə əsas baza kimi qoyulsun?");
    // The interface has no connection to query, so the test goes down to the concrete store.
    auto* db = dynamic_cast<DataStore*>(store.get());
    ASSERT_NE(db, nullptr);
    // The sale is in the forced copy alone, so finding 12.5 shows which of the two copies was
    // installed.
    EXPECT_EQ(db->conn().scalar("SELECT total FROM sales WHERE id = 'copied'"), 12.5);
    // The audit entry repeats the description of the copy that the user confirmed.
    EXPECT_EQ(db->conn().scalar("SELECT details FROM audit_log WHERE action = 'Bərpa mərkəzi'"),
              "Bu kompüter: Baza Mərkəz 16.12.2026 09-30-05.db\nSon satış: 16.12.2026 09:00");
}

TEST_F(RecoveryStart, LeavingTheCentreEndsTheStartAndMakesNoDatabase) {
    // Leaving ends in _quit_start, and its exception comes out through _open_local.
    when_recovery_centre_shows(*window, [](RecoveryCenter& c) { c.leave(); });
    EXPECT_THROW(window->store_opening()._open_local("market"), QuitStart);
    EXPECT_FALSE(fs::exists(db_main_path("market")));
}

// A centre over a scripted world: what it lists, asks and installs.
class CentreOverScript : public testing::WindowFixture<RecoveryWindow> {
  protected:
    // The callbacks read the fixture's fields when they are called, so a test may change an answer
    // while the centre is open. The exception is `site_list`, which is handed over here and must
    // be set before centre() is called.
    RecoveryCenterContext context() {
        return RecoveryCenterContext{
            dialogs,
            [this](const std::string&) {
                if (!search_error.empty()) throw std::runtime_error(search_error);
                return found;
            },
            [this](const std::string& mode, const std::optional<std::string>& src) {
                // Records the database and the source as "market:/b/Baza 1.db"; a missing source,
                // the empty start, is written as "<boş>".
                installs.push_back(mode + ":" + src.value_or("<boş>"));
                // No value means the install succeeded; a text is the reason it failed.
                return install_error;
            },
            [this](const std::string& path) {
                // A downloaded file is known by the start of its name and has a summary while it
                // exists on disk. Any other path is unreadable except the one good file below.
                if (fs::path(path).filename().string().starts_with("Baza saytdan"))
                    return fs::exists(path) ? Record{{"sales", 1}} : Record();
                return path == "/yol/baza.db" ? picked_info : Record();
            },
            [this](const ui::Widget*) { return picked; },
            "ABC123",
            site_list,
            [this](const std::string&, const Record& f, const std::string& dest) {
                // Noted before the error is thrown, so a failed attempt is counted too. The sha is
                // read through member() because a site record may lack it, as the second one in
                // the site test does.
                downloads.push_back(text_of(f["day"]) + "|" + text_of(member(f, "sha")));
                if (!download_error.empty()) throw std::runtime_error(download_error);
                // The temporary stream writes and closes the file within this statement, so it is
                // complete when the callback returns.
                std::ofstream(dest) << "copy";
            }};
    }
    // Runs the event loop until `done` holds (5 s at most).
    bool wait_for(const std::function<bool()>& done) {
        return run_until(done, 5000, 5);
    }
    RecoveryCenter* centre() {
        // The window owns the centre; the pointer returned is for use while it is open. Calling
        // this again makes another centre.
        auto* c = window->make<RecoveryCenter>(context(), "market", "Səbəb");
        loop::settle();
        return c;
    }
    std::string status(RecoveryCenter* c) {
        return text_of(c->status()->cget("text"));
    }
    // The business is left empty, so the questions about these copies have no shop line.
    static RecoveryCandidate copy(int i, const std::string& last_sale) {
        return RecoveryCandidate{"/b/Baza " + std::to_string(i) + ".db", "Əlavə qovluq",
                                 Record{{"business", ""}, {"products", 3}, {"sales", 1},
                                        {"last_sale", last_sale}},
                                 0};
    }
    testing::FakeDialogs dialogs;
    std::vector<RecoveryCandidate> found;
    std::string search_error;
    std::optional<std::string> install_error;
    std::vector<std::string> installs;
    std::string picked;
    Record picked_info;
    std::function<std::vector<Record>(const std::string&)> site_list;
    std::vector<std::string> downloads;
    std::string download_error;
};

TEST_F(CentreOverScript, AtMostThirtyCopiesAreListed) {
    for (int i = 0; i < 45; ++i) found.push_back(copy(i, "2026-12-01T10:00:00"));
    // 45 copies are found, and the list stops at the limit.
    EXPECT_EQ(centre()->restore_buttons().size(), RecoveryCenter::MAX_ROWS);
    found.clear();
    // A search that throws must end as a message in the status line, with no rows and the centre
    // still usable.
    search_error = "disk oxunmadı";
    RecoveryCenter* c = centre();
    EXPECT_TRUE(c->restore_buttons().empty());
    EXPECT_EQ(status(c), "Nüsxələr oxunmadı: disk oxunmadı");
}

TEST_F(CentreOverScript, DeclinedOrFailedInstallsLeaveTheCentreOpen) {
    found = {copy(1, "")};
    RecoveryCenter* c = centre();
    // One answer is queued and the first press uses it up. The second press gets the fake's usual
    // answer, which lets the install go ahead.
    dialogs.answers = {false};
    static_cast<ui::Button*>(c->restore_buttons()[0])->invoke();
    EXPECT_TRUE(installs.empty());
    EXPECT_EQ(dialogs.questions.back(),
              "Bərpa|Əlavə qovluq: Baza 1.db\nSon satış: satış yoxdur\n\nBu nüsxə əsas baza kimi "
              "qoyulsun?");
    install_error = "Fayl köçürülmədi: disk dolub";
    static_cast<ui::Button*>(c->restore_buttons()[0])->invoke();
    // A single entry for two presses: the declined one never reached the install.
    EXPECT_EQ(installs, (std::vector<std::string>{"market:/b/Baza 1.db"}));
    EXPECT_EQ(status(c), "✗ Fayl köçürülmədi: disk dolub");
    EXPECT_NE(find_recovery_centre(*window), nullptr);  // still open for another choice
}

TEST_F(CentreOverScript, AFileByHandMustBeADatabaseOfThisProgram) {
    RecoveryCenter* c = centre();
    // Cancelling the file choice is no error and installs nothing.
    picked = "";  // cancelled
    c->pick();
    // This path has an empty summary, which is what makes the centre refuse it.
    picked = "/yol/başqa.db";
    c->pick();
    EXPECT_EQ(status(c), "✗ Bu fayl Varokan bazası deyil və ya oxunmur");
    EXPECT_TRUE(installs.empty());
    picked = "/yol/baza.db";
    picked_info = {{"business", "Bərəkət"}, {"last_sale", "2025-03-05T14:07:00"}};
    std::string recovered;
    // run() waits until the centre is finished, so the choice is scheduled to happen inside that
    // wait.
    Tk::get().after(50, [c] { c->pick(); });
    EXPECT_TRUE(c->run(recovered));
    // The text handed back names the path, then the shop and last sale from the file's summary.
    EXPECT_EQ(recovered, "/yol/baza.db\nDükan: Bərəkət, son satış: 05.03.2025 14:07");
    EXPECT_EQ(installs, (std::vector<std::string>{"market:/yol/baza.db"}));
}

TEST_F(CentreOverScript, AnEmptyStartIsAskedFirst) {
    RecoveryCenter* c = centre();
    // Declining leaves the centre open, so the same one can be asked again below.
    dialogs.answers = {false};
    c->fresh();
    EXPECT_TRUE(installs.empty());
    std::string recovered;
    Tk::get().after(50, [c] { c->fresh(); });
    EXPECT_TRUE(c->run(recovered));
    EXPECT_EQ(recovered, "boş baza ilə başlandı");
    // The install got no source file, which is what an empty start means.
    EXPECT_EQ(installs, (std::vector<std::string>{"market:<boş>"}));
}

// The site's copies come from a worker; a copy downloaded is installed and its file goes.
TEST_F(CentreOverScript, SiteCopiesAreListedDownloadedAndInstalled) {
    // What the site answers, the heading it must lead to and the number of copies offered. An
    // empty answer and a failed one have different headings.
    struct Case {
        const char* name;
        std::function<std::vector<Record>(const std::string&)> list;
        std::string heading;
        size_t rows;
    } cases[] = {
        {"none", [](const std::string&) { return std::vector<Record>{}; },
         "☁ Saytda bu kompüter üçün nüsxə yoxdur", 0},
        {"failed", [](const std::string&) -> std::vector<Record> { throw std::runtime_error("Timeout: 30 s"); },
         "☁ Sayt: Timeout: 30 s", 0},
        {"two", [](const std::string&) {
             return std::vector<Record>{{{"day", "2026-12-15"}, {"size", 3145728}, {"shop", "Mərkəz"}, {"sha", "ab12"}},
                                        {{"day", "2026-12-14"}, {"size", 0}, {"shop", ""}}};
         },
         "☁ Saytdakı nüsxələr", 2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        site_list = c.list;
        RecoveryCenter* centre_now = centre();
        EXPECT_EQ(text_of(centre_now->cloud_heading()->cget("text")), "☁ Saytdakı nüsxələr yoxlanılır…");
        // The list arrives from the worker through the event loop, so the test waits for the
        // heading to change and stops if it never does.
        ASSERT_TRUE(wait_for([&] {
            return text_of(centre_now->cloud_heading()->cget("text")) != "☁ Saytdakı nüsxələr yoxlanılır…";
        }));
        EXPECT_EQ(text_of(centre_now->cloud_heading()->cget("text")), c.heading);
        EXPECT_EQ(centre_now->cloud_buttons().size(), c.rows);
        // A centre with no rows is left before the next is made. The last one, with two copies,
        // stays open for the downloads below.
        if (c.rows == 0) centre_now->leave();
    }
    RecoveryCenter* c = find_recovery_centre(*window);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(loop::screenshot("recovery_center_site_copies", "").empty());
    // A failed download shows its reason and installs nothing.
    download_error = "Fayl zədəli gəldi (SHA-256 uyğun deyil)";
    static_cast<ui::Button*>(c->cloud_buttons()[0])->invoke();
    // The download also finishes later, and the mark at the start of the status shows that its
    // failure has arrived.
    ASSERT_TRUE(wait_for([&] { return text_of(c->status()->cget("text")).starts_with("✗"); }));
    EXPECT_EQ(text_of(c->status()->cget("text")), "✗ Fayl zədəli gəldi (SHA-256 uyğun deyil)");
    // The centre passes on the site's own record, with its sha, to the download.
    EXPECT_EQ(downloads, (std::vector<std::string>{"2026-12-15|ab12"}));
    // The next one arrives, is confirmed, installed, and its file removed.
    download_error.clear();
    std::string recovered;
    // The press starts the download; run() then keeps the event loop going until the copy has
    // arrived and been installed.
    static_cast<ui::Button*>(c->cloud_buttons()[0])->invoke();
    EXPECT_TRUE(c->run(recovered));
    EXPECT_EQ(recovered, "Sayt: 2026-12-15");
    // The download waited in a private folder of its own in the temporary folder, never under
    // a name another user could guess there, and went with that folder.
    ASSERT_EQ(installs.size(), 1u);
    // What follows the "market:" prefix is the path the install was given.
    const fs::path dest = installs[0].substr(std::string("market:").size());
    EXPECT_EQ(dest.filename(), "Baza saytdan 2026-12-15.db");
    // Two levels up is the temporary folder itself, so the private folder lies directly in it.
    EXPECT_EQ(dest.parent_path().parent_path(), fs::temp_directory_path());
    EXPECT_EQ(dest.parent_path().filename().string().rfind("vr_site_copy_", 0), 0u);
    EXPECT_EQ(dialogs.questions.back(), "Bərpa|Sayt: 2026-12-15\n\nBu nüsxə əsas baza kimi qoyulsun?");
    EXPECT_FALSE(fs::exists(dest.parent_path()));
}

// Seconds are dropped, not rounded: 14:07:59.123 shows as 14:07. An empty text, a number, a word
// or a missing field all read as no sale.
TEST(RecoveryLastSale, ReadsOnlyADateAndTime) {
    struct Case {
        Record info;
        std::string shown;
    } cases[] = {{{{"last_sale", "2025-03-05T14:07:00"}}, "05.03.2025 14:07"},
                 {{{"last_sale", "2025-03-05T14:07:59.123"}}, "05.03.2025 14:07"},
                 {{{"last_sale", ""}}, "satış yoxdur"},
                 {{{"last_sale", 5}}, "satış yoxdur"},
                 {{{"last_sale", "dünən"}}, "satış yoxdur"},
                 {Record::object(), "satış yoxdur"}};
    for (const Case& c : cases) EXPECT_EQ(recovery_last_sale(c.info), c.shown) << c.info;
}

}  // namespace
}  // namespace varokan::app
