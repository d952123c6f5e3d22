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
#include "net/network_config.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/settings/phone_till_page_fixture.h"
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
         {"https://kassa.tail1.ts.net", "http://10.0.0.4:8780", "http://192.168.1.20:8780", "http://100.64.0.7:8780"}},
        {{false, "", {}, "", 9000}, {"http://<IP>:9000"}},
        {{true, "192.168.1.5", {"10.0.0.4"}, "https://x.ts.net", 8780}, {"http://192.168.1.5:8780"}},
        {{true, "", {}, "", 8780}, {"http://?:8780"}},
        {{false, "", {"172.40.0.1", "172.20.0.1"}, "", 8780}, {"http://172.20.0.1:8780", "http://172.40.0.1:8780"}},
        // One rank in text order: 192.168.1.10 before 192.168.1.9; 100.1.x is no Tailscale address.
        {{false, "", {"100.1.2.3", "192.168.1.9", "100.100.0.1", "192.168.1.10"}, "", 8780},
         {"http://192.168.1.10:8780", "http://192.168.1.9:8780", "http://100.100.0.1:8780", "http://100.1.2.3:8780"}},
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

TEST(PhoneTillAddressList, RankOfEachKindOfAddress) {
    const struct { const char* ip; int rank; } cases[] = {
        {"192.168.0.5", 0}, {"10.1.2.3", 0},     {"172.16.0.1", 0},   {"172.31.255.1", 0}, {"172.15.0.1", 2},
        {"172.32.0.1", 2},  {"100.64.0.1", 1},   {"100.127.9.9", 1},  {"100.63.0.1", 2},   {"100.128.0.1", 2},
        {"192.169.0.1", 2}, {"8.8.8.8", 2},      {"localhost", 3},    {"fe80::1", 3},      {"", 3},
        {"10.x.1.1", 3},    {"192.168", 0},
    };
    for (const auto& c : cases) {
        const auto [rank, ip] = phone_ip_rank(c.ip);
        EXPECT_EQ(rank, c.rank) << c.ip;
        EXPECT_EQ(ip, c.ip);
    }
}

TEST(PhoneTillAddressList, OnlyAdministratorsWriteTheSwitchesAndTheAddress) {
    for (const char* key : {"mobile_on", "mobile_https", "mobile_charset", "mb_on", "net_token"})
        EXPECT_TRUE(is_admin_written_meta_key(key)) << key;
}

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
    const std::string read = qr_texts(shot);
    EXPECT_NE(read.find("https://kassa.tail1.ts.net"), std::string::npos) << read;
    EXPECT_NE(read.find("http://10.0.0.4:8780"), std::string::npos) << read;
    EXPECT_EQ(read.find("http://192.168.1.20:8780"), std::string::npos) << read;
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

TEST_F(PhoneTillPageTest, ALanClientShowsItsServerOnlyAndSwitchingOnlyWritesTheSetting) {
    net::save_config(Record{{"role", "client"}, {"host", "192.168.1.5"}, {"port", 8765}, {"token", "1"}});
    window->replace_store(std::make_unique<LanClientStore>(net::RemoteTarget{"market", "192.168.1.5", 8765, "1"}));
    db().set_meta("mobile_on", "1");
    db().set_meta("mobile_https", "https://kassa.tail1.ts.net");
    db().set_meta("mobile_port", "");
    open_page();
    // The server's address alone, in the accent colour: the client cannot see the
    // server's service and counts it as running.
    ASSERT_TRUE(label_with("http://192.168.1.5:8780"));
    EXPECT_EQ(text_of(label_with("http://192.168.1.5:8780")->cget("text_color")), window->look()._accent());
    for (const char* absent : {"https://kassa.tail1.ts.net", "🔒 Oflayn açılış (HTTPS)", "http://192.168.1.20:8780",
                               "Mağazanın Wi-Fi-ı ilə — kamera ilə oxudun",
                               "✗ Xidmət işləmir — açarı söndürüb yenidən yandırın"})
        EXPECT_FALSE(shows(absent)) << absent;
    EXPECT_EQ(button("Qur"), nullptr);
    loop::screenshot("phone_till_page_lan_client");

    click(the_switch());
    EXPECT_EQ(text_of(db().get_meta("mobile_on", "∅")), "");
    EXPECT_TRUE(shows("Dəyişiklik server kompüterində proqram yenidən açılanda tətbiq olunur."));
    EXPECT_EQ(services.starts + services.stops, 0) << "nothing starts or stops on a client";

    // The new code goes into the server's settings, where both of its servers read it at
    // their next pairing.
    dynamic_cast<PhoneTillPage&>(*page).new_code();
    const std::string code = text_of(db().get_meta("net_token", ""));
    EXPECT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << code;
}

}  // namespace
}  // namespace varokan::app
