// A copy made under another installation in the recovery centre, the case its copies exist
// for (a lost computer's stick on a new one): the file this installation cannot read opens
// with the old installation file the user picks, is written again under this key, put in
// place and opens as the shop with its sales; a wrong installation file installs nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/main_window.h"
#include "app/screens/recovery/recovery_center.h"
#include "store/backups.h"
#include "store/data_store.h"
#include "store/db_files.h"
#include "store/editions.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/window_fixture.h"
#include "tests/store/foreign_copies.h"
#include "tests/store/store_fixture.h"

namespace varokan::app {
namespace {

namespace fs = std::filesystem;

const std::string OLD_SECRET(64, 'd');

class ForeignCopyCentre : public varokan::testing::WindowFixture<MainWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (!db_encrypted()) GTEST_SKIP() << "plain files have no key to differ";
        tmp = std::make_unique<varokan::testing::OwnTempFolder>(fs::path(data_dir()) / "tmp");
        // The lost computer's shop, its copy on the stick under that computer's key.
        const fs::path stick = fs::path(data_dir()) / "stick";
        fs::create_directories(stick);
        {
            DataStore old("market", (stick / "old_shop.db").string());
            old.set_meta("business_name", "Köhnə Market");
            old.conn().run("INSERT INTO sales(id, created_at, total) VALUES ('old1', '2026-12-20T11:00:00', 7.5)");
            foreign = old.backup(true);
        }
        fs::rename(foreign, stick / "Baza Köhnə 20.12.2026.db");
        foreign = (stick / "Baza Köhnə 20.12.2026.db").string();
        varokan::testing::rekey_as_other_installation(foreign, OLD_SECRET);
        ASSERT_TRUE(backup_summary(foreign).is_null());
        old_install = (stick / "varokan_install.json").string();
        varokan::testing::write_installation_file(old_install, OLD_SECRET);
        fs::remove(db_main_path("market"));
    }
    void TearDown() override {
        WindowFixture::TearDown();
        tmp.reset();
    }
    RecoveryCenter* centre(const std::string& installation) {
        RecoveryCenterContext ctx = real_recovery_context(dialogs);
        ctx.pick_file = [this](const ui::Widget*) { return foreign; };
        ctx.pick_installation = [installation] { return installation; };
        ctx.cloud_list = nullptr;
        auto* c = window->make<RecoveryCenter>(ctx, "market", "Bazanın faylı tapılmadı");
        loop::settle();
        return c;
    }
    size_t private_folders() {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(tmp->path())) n += e.is_directory();
        return n;
    }

    std::unique_ptr<varokan::testing::OwnTempFolder> tmp;
    varokan::testing::FakeDialogs dialogs;
    std::string foreign, old_install;
};

TEST_F(ForeignCopyCentre, TheOldInstallationFileOpensTheCopyAndTheShopComesBackWithItsSales) {
    RecoveryCenter* c = centre(old_install);
    const std::string path = c->path();
    c->pick();
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(dialogs.questions[0].rfind("Başqa kompüterin nüsxəsi|", 0), 0u) << dialogs.questions[0];
    EXPECT_EQ(dialogs.questions[1],
              "Bərpa|" + foreign + "\nDükan: Köhnə Market, son satış: 20.12.2026 11:00\n\nBu nüsxə əsas baza kimi qoyulsun?");
    EXPECT_NE(ui::Tk::get().call({"winfo", "exists", path}), "1");  // installed: the centre closed
    EXPECT_EQ(private_folders(), 0u);  // the copy under this key went once in place
    DataStore shop("market");
    EXPECT_EQ(shop.conn().scalar("SELECT total FROM sales WHERE id = 'old1'"), 7.5);
    EXPECT_TRUE(backup_summary(foreign).is_null());  // the stick's file is left as it was
}

TEST_F(ForeignCopyCentre, AWrongInstallationFileOrADeclineInstallsNothing) {
    const std::string stranger = (fs::path(data_dir()) / "stranger.json").string();
    varokan::testing::write_installation_file(stranger, std::string(64, 'e'));
    RecoveryCenter* c = centre(stranger);
    c->pick();
    EXPECT_EQ(text_of(c->status()->cget("text")),
              "✗ Nüsxə bu quraşdırma faylı ilə açılmadı — başqa kompüterin faylını seçin");
    EXPECT_EQ(dialogs.questions.size(), 1u);  // no installation asked
    EXPECT_FALSE(fs::exists(db_main_path("market")));
    EXPECT_EQ(private_folders(), 0u);

    dialogs.answer = false;  // not another computer's copy: the usual refusal
    c->pick();
    EXPECT_EQ(text_of(c->status()->cget("text")), "✗ Bu fayl Varokan bazası deyil və ya oxunmur");
    EXPECT_FALSE(fs::exists(db_main_path("market")));
    c->leave();
}

}  // namespace
}  // namespace varokan::app
