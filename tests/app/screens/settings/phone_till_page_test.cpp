// The phone till page under a real window: its address list and labels, the switch that
// starts and stops the service (a start that fails shown in red), the join code renewed for
// the LAN server as well, a LAN client that only writes the setting, and the QR codes read
// back from a screenshot by zbarimg.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/net_services.h"
#include "app/screens/settings/mobile/phone_till_addresses.h"
#include "app/screens/settings/mobile/phone_till_page.h"
#include "store/data_store.h"
#include "store/guarded_meta.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/settings/own_store_page_test.h"
#include "ui/label.h"
#include "ui/switch.h"
#include "ui/tcl.h"

namespace varokan::app {
namespace {

TEST(PhoneTillAddressList, OrderLabelsAndCaptions) {
    struct Case {
        PhoneTillPlace place;
        std::vector<std::string> addresses;
    } cases[] = {
        {{false, "", {"100.64.0.7", "10.0.0.4", "192.168.1.20"}, "https://kassa.tail1.ts.net", 8780},
         {"https://kassa.tail1.ts.net", "http://192.168.1.20:8780", "http://10.0.0.4:8780", "http://100.64.0.7:8780"}},
        {{false, "", {}, "", 9000}, {"http://<IP>:9000"}},
        {{true, "192.168.1.5", {"10.0.0.4"}, "https://x.ts.net", 8780}, {"http://192.168.1.5:8780"}},
        {{true, "", {}, "", 8780}, {"http://?:8780"}},
        {{false, "", {"172.40.0.1", "172.20.0.1"}, "", 8780}, {"http://172.20.0.1:8780", "http://172.40.0.1:8780"}},
    };
    for (const Case& c : cases) EXPECT_EQ(phone_till_addresses(c.place), c.addresses);

    const struct { const char* address; const char* label; const char* caption; } labels[] = {
        {"https://kassa.ts.net", "🔒 HTTPS (oflayn da açılır)", "🔒 HTTPS (Tailscale) — oflayn da açılır"},
        {"http://100.64.0.7:8780", "Tailscale (kənardan)", "Kənardan (Tailscale qoşulu telefon)"},
        {"http://10.100.0.7:8780", "Telefonda açın", "Mağazanın Wi-Fi-ı ilə — kamera ilə oxudun"},
    };
    for (const auto& l : labels) {
        EXPECT_EQ(phone_address_label(l.address), l.label);
        EXPECT_EQ(phone_address_caption(l.address), l.caption);
    }
}

TEST(PhoneTillAddressList, OnlyAdministratorsWriteTheSwitchesAndTheAddress) {
    for (const char* key : {"mobile_on", "mobile_https", "mobile_charset", "mb_on", "net_token"})
        EXPECT_TRUE(is_admin_written_meta_key(key)) << key;
}

// The services the page switches, counting what it asks.
class FakePhoneServices : public NullNetServices {
  public:
    std::string _start_mobile_now(StoreInterface&) override {
        ++starts;
        running = fail.empty();
        return fail;
    }
    void _stop_mobile() override {
        ++stops;
        running = false;
    }
    bool _mobile_running() const override { return running; }
    void _lan_join_code(const std::string& code) override { lan_code = code; }
    int starts = 0, stops = 0;
    bool running = false;
    std::string fail, lan_code;
};

class PhoneTillPageTest : public testing_pages::OwnStorePageTest {
  protected:
    void SetUp() override {
        OwnStorePageTest::SetUp();
        phone_till_page_links().local_ips = [this] { return ips; };
        phone_till_page_links().services = [this]() -> NetServices* { return &services; };
    }
    void TearDown() override {
        OwnStorePageTest::TearDown();
        phone_till_page_links() = {};
    }
    DataStore& db() { return *dynamic_cast<DataStore*>(window->shop_store()); }
    PhoneTillPage& open_page() { return open_on<PhoneTillPage>(*window, "mobile"); }
    // The texts of every label on the page, in the order they were made.
    std::vector<std::string> label_texts() {
        std::vector<std::string> out;
        std::function<void(ui::Widget*)> walk = [&](ui::Widget* w) {
            if (auto* l = dynamic_cast<ui::Label*>(w)) out.push_back(text_of(l->cget("text")));
            for (const auto& c : w->children()) walk(c.get());
        };
        walk(body);
        return out;
    }
    bool shows(const std::string& text) {
        for (const std::string& t : label_texts())
            if (t == text) return true;
        return false;
    }
    ui::Label* label_with(const std::string& text) {
        ui::Label* found = nullptr;
        std::function<void(ui::Widget*)> walk = [&](ui::Widget* w) {
            if (auto* l = dynamic_cast<ui::Label*>(w); l && text_of(l->cget("text")) == text) found = l;
            for (const auto& c : w->children()) walk(c.get());
        };
        walk(body);
        return found;
    }

    ui::Widget* the_switch() {
        ui::Widget* found = nullptr;
        std::function<void(ui::Widget*)> walk = [&](ui::Widget* w) {
            if (dynamic_cast<ui::Switch*>(w)) found = w;
            for (const auto& c : w->children()) walk(c.get());
        };
        walk(body);
        return found;
    }
    void click(ui::Widget* w) {
        ASSERT_TRUE(w);
        for (const char* e : {"<Enter>", "<ButtonPress-1>", "<ButtonRelease-1>"})
            ui::Tk::get().call({"event", "generate", w->path(), e, "-x", 5, "-y", 5});
        loop::settle();
    }

    std::vector<std::string> ips{"192.168.1.20", "10.0.0.4"};
    FakePhoneServices services;
};

TEST_F(PhoneTillPageTest, SwitchedOnWithHttpsListsItFirstAndShowsTwoQrCodesThatRead) {
    db().set_meta("mobile_on", "1");
    db().set_meta("mobile_https", "  https://kassa.tail1.ts.net ");
    db().set_meta("net_token", "012345");
    services.running = true;
    open_page();
    for (const char* text : {"https://kassa.tail1.ts.net", "http://192.168.1.20:8780", "http://10.0.0.4:8780",
                             "012345", "🔒 HTTPS (Tailscale) — oflayn da açılır",
                             "Mağazanın Wi-Fi-ı ilə — kamera ilə oxudun"})
        EXPECT_TRUE(shows(text)) << text;
    EXPECT_EQ(text_of(label_with("http://10.0.0.4:8780")->cget("text_color")), window->look()._accent());

    // The codes as a phone's camera reads them, from the screen.
    const std::string shot = loop::screenshot("phone_till_page_on");
    ASSERT_FALSE(shot.empty());
    std::array<char, 512> buf{};
    std::string read;
    FILE* p = ::popen(("zbarimg -q --raw '" + shot + "' 2>/dev/null").c_str(), "r");
    ASSERT_TRUE(p);
    while (fgets(buf.data(), buf.size(), p)) read += buf.data();
    ::pclose(p);
    EXPECT_NE(read.find("https://kassa.tail1.ts.net"), std::string::npos) << read;
    EXPECT_NE(read.find("http://192.168.1.20:8780"), std::string::npos) << read;
    EXPECT_EQ(read.find("http://10.0.0.4:8780"), std::string::npos) << read;
}

TEST_F(PhoneTillPageTest, SwitchingStartsAndStopsAFailedStartIsShownAndANewCodeReachesTheLanServer) {
    open_page();
    EXPECT_FALSE(shows("Mağazanın Wi-Fi-ı ilə — kamera ilə oxudun"));  // off: no QR codes
    EXPECT_EQ(text_of(label_with("http://192.168.1.20:8780")->cget("text_color")), window->look()._muted());
    EXPECT_TRUE(shows("—"));  // no join code yet

    services.fail = "Mobil kassa xidməti açılmadı (port məşğuldur?): Address already in use";
    click(the_switch());
    EXPECT_EQ(services.starts, 1);
    EXPECT_EQ(text_of(db().get_meta("mobile_on", "∅")), "1");
    ui::Label* failed = label_with("✗ " + services.fail);
    ASSERT_TRUE(failed);
    EXPECT_EQ(text_of(failed->cget("text_color")), COLOR_RED);
    // Opened again while the service is not running: the red line stays.
    open_page();
    EXPECT_TRUE(shows("✗ Xidmət işləmir — açarı söndürüb yenidən yandırın"));

    click(the_switch());
    EXPECT_EQ(services.stops, 1);
    EXPECT_EQ(text_of(db().get_meta("mobile_on", "∅")), "");
    EXPECT_TRUE(shows("Mobil kassa söndürüldü — telefonlar qoşula bilmir"));

    for (int i = 0; i < 3; ++i) {
        dynamic_cast<PhoneTillPage&>(*page).new_code();
        const std::string code = text_of(db().get_meta("net_token", ""));
        EXPECT_EQ(code.size(), 6u);
        EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << code;
        EXPECT_EQ(services.lan_code, code);
    }
}

}  // namespace
}  // namespace varokan::app
