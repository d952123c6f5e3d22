// Whether WhatsApp sending is on (the shop's switch, and the technician's feature switch
// that holds for every user), and where a chat opens: the desktop application's own link
// when the desktop has a program for it, else WhatsApp Web in the default browser.
#include <gtest/gtest.h>

#include "app/screens/receipt/whatsapp.h"
#include "store/data_store.h"
#include "platform/platform.h"
#include "tests/app/fake_platform.h"
#include "tests/app/views_window.h"
#include "tests/app/window_fixture.h"

namespace varokan::app {
namespace {

using WaSwitch = varokan::testing::WindowFixture<varokan::testing::ViewsWindow>;

TEST_F(WaSwitch, OnOnlyWithTheShopsSwitchAndTheFeature) {
    open_own_store();
    DataStore& db = dynamic_cast<DataStore&>(*window->shop_store());
    const struct {
        Record stored;
        bool feature_off;
        bool on;
    } cases[] = {
        {"1", false, true}, {"1", true, false}, {"0", false, false},
        {"", false, false}, {nullptr, false, false}, {"yes", false, false},
    };
    for (const auto& c : cases) {
        if (c.stored.is_null())
            db.conn().transaction([&] { db.conn().run("DELETE FROM meta WHERE key = 'wa_enabled'"); });
        else
            db.set_meta("wa_enabled", c.stored);
        db.set_service_toggles(Record::array(),
                               c.feature_off ? Record::array({"whatsapp"}) : Record::array());
        EXPECT_EQ(_wa_on(*window), c.on) << c.stored.dump() << (c.feature_off ? " feature off" : "");
    }
}

TEST_F(WaSwitch, TheChatOpensInTheApplicationOrOnTheWeb) {
    open_own_store();
    varokan::testing::FakeBrowser browser;
    platform::Platform os = platform::system_platform();
    os.browser = &browser;
    window->set_os(os);
    const std::string text = "Salam, Leyla xanım! 🎂\nKod: AB/12";
    // UTF-8 bytes, the emoji and the line break encoded; "/" stays as it is.
    const std::string encoded = "Salam%2C%20Leyla%20xan%C4%B1m%21%20%F0%9F%8E%82%0AKod%3A%20AB/12";
    const std::string app = "whatsapp://send?phone=994501234567&text=" + encoded;
    const std::string web = "https://web.whatsapp.com/send?phone=994501234567&text=" + encoded;
    const struct {
        std::string mode;
        bool registered;
        Texts app_links, opened;
    } cases[] = {
        {"desktop", true, {app}, {}},
        {"desktop", false, {app}, {web}},
        {"web", true, {}, {web}},
        {"", true, {}, {web}},
    };
    for (const auto& c : cases) {
        browser.app_links.clear();
        browser.opened.clear();
        browser.app_registered = c.registered;
        window->shop_store()->set_meta("wa_mode", c.mode);
        _wa_open(*window, "994501234567", text);
        EXPECT_EQ(browser.app_links, c.app_links) << c.mode << c.registered;
        EXPECT_EQ(browser.opened, c.opened) << c.mode << c.registered;
    }
}

// A default browser that cannot start is an error for the sender: the message was not
// handed over, so it must not be marked or audited as sent. An empty text gives a link
// that ends in "&text=".
TEST_F(WaSwitch, ABrowserThatCannotStartIsAnError) {
    open_own_store();
    varokan::testing::FakeBrowser browser;
    platform::Platform os = platform::system_platform();
    os.browser = &browser;
    window->set_os(os);
    window->shop_store()->set_meta("wa_mode", "desktop");
    _wa_open(*window, "994501234567", "");
    EXPECT_EQ(browser.opened, Texts{"https://web.whatsapp.com/send?phone=994501234567&text="});
    browser.refuse_urls = true;
    EXPECT_THROW(_wa_open(*window, "994501234567", "Salam"), WhatsAppOpenError);
    browser.app_registered = true;
    EXPECT_NO_THROW(_wa_open(*window, "994501234567", "Salam")) << "the desktop application took the link";
}

}  // namespace
}  // namespace varokan::app
