// The fixture of a settings page test: the retail main window with its own store, an
// administrator signed in, the fake dialogs, and one page built on it (PageOnWindow).
#pragma once

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/screens/settings/page_on_window.h"
#include "tests/app/window_fixture.h"

namespace varokan::app::testing_pages {

class OwnStorePageTest : public varokan::testing::WindowFixture<MainWindow>, protected PageOnWindow {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        open_own_store();
        window->geometry("1280x900");
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}});
        dialogs = &varokan::testing::install_fake_dialogs(*window);
    }
    void TearDown() override {
        close_page();
        WindowFixture::TearDown();
    }
    varokan::testing::FakeDialogs* dialogs = nullptr;
};

}  // namespace varokan::app::testing_pages
