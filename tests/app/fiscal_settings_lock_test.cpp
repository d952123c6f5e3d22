// The lock of the fiscal settings page on the main window: the installation's salted
// password, asked once a signed-in session, each wrong try told and journalled, and a lock
// after too many wrong tries in a row that outlives the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/main_window.h"
#include "store/data_store.h"
#include "store/code_lock.h"
#include "store/installation.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::app {
namespace {

const char* const LOCK_PASSWORD = "Nka 2024";
const std::string WRONG = "warning|Vergi kassası|Parol səhvdir.";

class FiscalLockWindow : public varokan::testing::WindowFixture<MainWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        static const ServiceSecret lock = make_fiscal_lock(LOCK_PASSWORD);
        set_fiscal_lock(lock);
        start_window();
    }
    void TearDown() override {
        set_fiscal_lock({});
        WindowFixture::TearDown();
    }
    // A window (again) on this data folder, as after starting the program anew.
    void start_window() {
        make_window("market");
        open_own_store();
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}});
        dialogs = &varokan::testing::install_fake_dialogs(*window);
    }
    bool unlock_with(const std::optional<std::string>& typed) {
        dialogs->values.push_back(typed);
        return window->cash_desk()._fiscal_unlock();
    }
    Texts wrong_rows() {
        return varokan::testing::audit_details(dynamic_cast<DataStore&>(*window->shop_store()),
                                               "Vergi kassası");
    }
    varokan::testing::FakeDialogs* dialogs = nullptr;
};

TEST_F(FiscalLockWindow, AWrongPasswordIsToldAndJournalledAndTheRightOneOpensTheLockForTheSession) {
    EXPECT_FALSE(unlock_with(""));  // the prefix alone is no password
    EXPECT_FALSE(unlock_with("nka 2024"));
    EXPECT_FALSE(unlock_with("Nka  2024"));
    EXPECT_EQ(dialogs->messages, (std::vector<std::string>{WRONG, WRONG, WRONG}));
    EXPECT_EQ(wrong_rows(), (Texts{"səhv parol", "səhv parol", "səhv parol"}));
    ASSERT_EQ(dialogs->prompts.size(), 3u);
    EXPECT_EQ(dialogs->prompts[0], "Vergi kassası|Vergi kassası ayarlarına giriş parolu:|");

    EXPECT_TRUE(unlock_with(" \tNka 2024  "));
    // Remembered for the session: no further prompt.
    dialogs->prompts.clear();
    EXPECT_TRUE(window->cash_desk()._fiscal_unlock());
    EXPECT_TRUE(dialogs->prompts.empty());
    EXPECT_EQ(dialogs->messages.size(), 3u);

    // A new run asks again, and the right try started the count of wrong ones anew.
    start_window();
    EXPECT_FALSE(unlock_with(std::nullopt));
    EXPECT_EQ(dialogs->prompts.size(), 1u);
    EXPECT_TRUE(dialogs->messages.empty());  // a cancel says nothing
    EXPECT_EQ(wrong_rows().size(), 3u);      // and journals nothing
    EXPECT_TRUE(unlock_with(LOCK_PASSWORD));
}

TEST_F(FiscalLockWindow, TooManyWrongTriesLockThePageAlsoForTheRightPasswordAndANewRun) {
    for (int i = 1; i < MAX_WRONG_TRIES; ++i) EXPECT_FALSE(unlock_with("1234")) << i;
    EXPECT_FALSE(unlock_with("1234"));  // this try sets the lock
    ASSERT_EQ(dialogs->messages.size(), static_cast<size_t>(MAX_WRONG_TRIES));
    EXPECT_EQ(dialogs->messages.back(),
              WRONG + "\n\n" + too_many_tries_message(CODE_LOCK_MINUTES));
    const Texts locks = varokan::testing::audit_details(dynamic_cast<DataStore&>(*window->shop_store()),
                                                        "Vergi kassası");
    EXPECT_EQ(locks.size(), static_cast<size_t>(MAX_WRONG_TRIES) + 1);  // each try and the lock
    EXPECT_NE(std::find(locks.begin(), locks.end(),
                        std::to_string(MAX_WRONG_TRIES) + " səhv parol cəhdi — " +
                            std::to_string(CODE_LOCK_MINUTES) + " dəqiqə"),
              locks.end());

    // Locked: the password is not even asked, not after starting anew either.
    for (int run = 0; run < 2; ++run) {
        if (run == 1) start_window();
        dialogs->prompts.clear();
        dialogs->messages.clear();
        dialogs->values.push_back(std::string(LOCK_PASSWORD));
        EXPECT_FALSE(window->cash_desk()._fiscal_unlock()) << run;
        EXPECT_TRUE(dialogs->prompts.empty()) << run;
        EXPECT_EQ(dialogs->messages,
                  (std::vector<std::string>{"warning|Vergi kassası|" +
                                            too_many_tries_message(CODE_LOCK_MINUTES)}))
            << run;
    }
}

TEST_F(FiscalLockWindow, WithoutAPasswordOfTheInstallationNothingOpensThePage) {
    set_fiscal_lock({});
    set_fiscal_pass_hash("");
    EXPECT_FALSE(unlock_with(""));
    EXPECT_FALSE(unlock_with(LOCK_PASSWORD));
    EXPECT_EQ(dialogs->messages, (std::vector<std::string>{WRONG, WRONG}));
}

// The page stays open only for the session that typed the password: after a logout the
// next user (or the same one logging in again) is asked anew.
TEST_F(FiscalLockWindow, ALogoutOrAnotherLoginLocksThePageAgain) {
    ASSERT_TRUE(unlock_with(LOCK_PASSWORD));
    EXPECT_TRUE(window->cash_desk().fiscal_lock_open());

    window->closing()._logout();
    EXPECT_FALSE(window->cash_desk().fiscal_lock_open());
    window->set_signed_in_user(Record{{"username", "admin2"}, {"role", "Admin"}});
    dialogs->prompts.clear();
    EXPECT_FALSE(unlock_with(std::nullopt));
    EXPECT_EQ(dialogs->prompts.size(), 1u);

    ASSERT_TRUE(unlock_with(LOCK_PASSWORD));
    window->set_signed_in_user(Record{{"username", "admin2"}, {"role", "Admin"}});
    EXPECT_FALSE(window->cash_desk().fiscal_lock_open());
    dialogs->prompts.clear();
    EXPECT_TRUE(unlock_with(LOCK_PASSWORD));
    EXPECT_EQ(dialogs->prompts.size(), 1u);
}

}  // namespace
}  // namespace varokan::app
