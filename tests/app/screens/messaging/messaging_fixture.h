// A window with its own store, the dialogs fake and the fake browser, for the tests of the
// customer messages that leave by WhatsApp or the clipboard.
#pragma once

#include "platform/platform.h"
#include "store/data_store.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_platform.h"
#include "tests/app/views_window.h"
#include "tests/app/window_fixture.h"

namespace varokan::testing {

class MessagingFixture : public WindowFixture<ViewsWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        open_own_store();
        dialogs = &install_fake_dialogs(*window);
        os = platform::system_platform();
        os.browser = &browser;
        window->set_os(os);
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }

    FakeDialogs* dialogs = nullptr;
    FakeBrowser browser;
    platform::Platform os;
};

}  // namespace varokan::testing
