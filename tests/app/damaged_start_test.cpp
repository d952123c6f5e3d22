// Starting on a damaged database file: the program does not work on it. The recovery centre
// is shown the file, its copy set aside and the newest sound backup; the file itself stays
// exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/main_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/digest.h"
#include "store/file_bytes.h"
#include "tests/app/event_loop.h"
#include "tests/app/recovery_centre_watch.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::app {
namespace {

namespace fs = std::filesystem;
using ui::Tk;

struct Quit {};

std::string digest_of(const std::string& path) { return sha256_hex(read_file_bytes(path)); }

// A window whose start-up ends by throwing instead of ending the process; the recovery
// centre is the real one unless `stand_in` is set.
class StartWindow : public MainWindow {
  public:
    using MainWindow::MainWindow;
    [[noreturn]] void _quit_start() override { throw Quit{}; }
    bool _recovery_center(const std::string& mode, const std::string& why) override {
        reasons.push_back(why);
        return stand_in ? stand_in() : MainWindow::_recovery_center(mode, why);
    }
    std::function<bool()> stand_in;
    std::vector<std::string> reasons;
};

class DamagedStart : public testing::WindowFixture<StartWindow> {
  protected:
    void before_window() override {
        set_fake_now(local_time(2026, 12, 16, 9, 30, 5));
        open_store("market")->close();  // a sound shop database with its daily backup
        backup = (dir.path() / "backups" / "Baza Varokan 16.12.2026.db").string();
        ASSERT_TRUE(fs::exists(backup));
    }
    void TearDown() override {
        WindowFixture::TearDown();
        set_fake_now(std::nullopt);
    }
    std::string db() const { return db_main_path("market"); }
    std::string aside() const { return dir.file("zedeli_market_20261216_093005.db"); }
    void damage() { testing::damage_pages(db(), {"sales", "idx_sales_created"}); }
    void fill_with_random_bytes() {
        std::ofstream out(db(), std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 8192; ++i) out.put(static_cast<char>(i * 131 % 251));
    }

    std::string backup;
};

TEST_F(DamagedStart, TheRecoveryCentreIsToldAndTheStoreOpensOnTheCopyPutInPlace) {
    damage();
    const std::string damaged = digest_of(db());
    window->stand_in = [&] {
        fs::copy_file(backup, db(), fs::copy_options::overwrite_existing);
        window->store_opening()._recovered = "Nüsxədən bərpa edildi";
        return true;
    };
    std::unique_ptr<StoreInterface> store = window->store_opening()._open_local("market");
    ASSERT_EQ(window->reasons.size(), 1u);
    const std::string& why = window->reasons[0];
    EXPECT_EQ(why.rfind("Baza faylı zədələnib: " + db() + "\n\n", 0), 0u) << why;
    EXPECT_NE(why.find("Faylın surəti: " + aside()), std::string::npos) << why;
    EXPECT_NE(why.find("Ən yeni sağlam ehtiyat nüsxə: " + backup), std::string::npos) << why;
    EXPECT_TRUE(store->db_ok());
    EXPECT_EQ(digest_of(aside()), damaged);  // the damaged bytes were kept before the copy came
}

TEST_F(DamagedStart, LeavingTheRecoveryCentreEndsTheStartAndTheFileStaysAsItWas) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* reason_start;
    } cases[] = {
        {"damaged pages", [&] { damage(); }, "Baza faylı zədələnib: "},
        {"random bytes", [&] { fill_with_random_bytes(); }, "Baza faylı oxunmadı: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->reasons.clear();
        fs::remove(aside());
        c.spoil();
        const std::string before = digest_of(db());
        window->stand_in = [] { return false; };
        EXPECT_THROW(window->store_opening()._open_local("market"), Quit);
        ASSERT_EQ(window->reasons.size(), 1u);
        // Shown whole, not cut: the backup to restore stands at its end.
        EXPECT_EQ(window->reasons[0].rfind(c.reason_start + db(), 0), 0u) << window->reasons[0];
        EXPECT_NE(window->reasons[0].find("Ən yeni sağlam ehtiyat nüsxə: " + backup),
                  std::string::npos);
        EXPECT_EQ(digest_of(db()), before);
        EXPECT_EQ(digest_of(aside()), before);
    }
}

TEST_F(DamagedStart, TheMessageIsShownInTheRecoveryCentre) {
    damage();
    fs::remove_all(dir.path() / "backups");
    window->geometry("900x600+40+40");
    loop::settle();
    std::string title, message, shot;
    // The centre is modal: it is read, pictured and left from inside its own wait.
    testing::when_recovery_centre_shows(*window, [&](RecoveryCenter& c) {
        title = c.title();
        message = text_of(c.reason()->cget("text"));
        shot = loop::screenshot("damaged_database_centre", "");
        c.leave();
    });
    EXPECT_THROW(window->store_opening()._open_local("market"), Quit);
    EXPECT_EQ(title, "Varokan — Bazanın bərpası");
    ASSERT_EQ(window->reasons.size(), 1u);
    EXPECT_EQ(message, window->reasons[0]);
    EXPECT_NE(message.find("Sağlam ehtiyat nüsxə tapılmadı."), std::string::npos) << message;
    EXPECT_FALSE(shot.empty());
}

}  // namespace
}  // namespace varokan::app
