// The branch link for the owner's phone: which stores it lists and where it begins, its JSON
// and base64url text, the WhatsApp share address, and the card of a LAN client with its QR code
// read back from the screen, its copy and share buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/screens/settings/mobile/phone_branch_links.h"
#include "net/network_config.h"
#include "store/digest.h"
#include "tests/app/fake_platform.h"
#include "tests/app/screens/settings/phone_till_page_fixture.h"
#include "ui/dialogs.h"

namespace varokan::app {
namespace {

// Checks the branch link first on bare Records and then through the real page. The first two tests
// hand phone_branches_link a config and an optional current host and compare the stores and link
// it returns; carried_list undoes the fragment's encoding so that the JSON can be compared as
// text. The card tests save a network config, and for a client also swap the window's store,
// before they open the page. They compute the expected link from the saved file with the same
// function, so page and test must agree on both the file and the current host.
Record shop(const std::string& name, const std::string& host) { return Record{{"name", name}, {"host", host}}; }

// The list carried by a link, decoded from its fragment.
std::string carried_list(const std::string& link) {
    // The link must hold "#br="; the 4 skips the marker itself.
    std::string b64 = link.substr(link.find("#br=") + 4);
    // Checked before the alphabet is turned back, since afterwards '+', '/' and '=' are
    // legitimate.
    EXPECT_EQ(b64.find_first_of("+/="), std::string::npos) << b64;
    // Back to standard base64: '-' becomes '+', '_' becomes '/', and '=' fills the text up to a
    // multiple of four, so 10 characters get two.
    std::replace(b64.begin(), b64.end(), '-', '+');
    std::replace(b64.begin(), b64.end(), '_', '/');
    while (b64.size() % 4) b64 += '=';
    // Text that does not decode gives "?", which fails the caller's comparison instead of
    // throwing.
    return base64_decode(b64).value_or("?");
}

TEST(PhoneBranchLinks, WhichStoresAndWhereTheLinkBegins) {
    const Record three = Record::array({shop("Mərkəz", "192.168.1.10"), shop("Şəki filialı", "192.168.1.1"),
                                        shop("Gəncə", "kassa-gence.tail1.ts.net")});
    const struct {
        const char* name;
        Record cfg;
        std::optional<std::string> current;
        size_t stores;
        const char* begins;  // "" for no link
    } cases[] = {
        {"standalone", Record{{"role", "standalone"}, {"stores", three}}, std::nullopt, 0, ""},
        {"server", Record{{"role", "server"}, {"stores", three}}, std::nullopt, 0, ""},
        {"unreadable file", Record::object(), std::nullopt, 0, ""},
        {"only the server, listed", Record{{"role", "client"}, {"host", "10.0.0.1"}, {"stores", Record::array({shop("A", "10.0.0.1")})}},
         "10.0.0.1", 1, ""},
        {"only the server, unlisted", Record{{"role", "client"}, {"host", "10.0.0.1"}}, "10.0.0.1", 1, ""},
        {"server unlisted and one store", Record{{"role", "client"}, {"host", "10.0.0.1"}, {"stores", Record::array({shop("B", "10.0.0.2")})}},
         "10.0.0.1", 2, "http://10.0.0.1:8780/#br="},
        {"on the second store (its host a prefix of the first's)", Record{{"role", "client"}, {"host", "192.168.1.1"}, {"stores", three}},
         "192.168.1.1", 3, "http://192.168.1.1:8780/#br="},
        {"current server not listed", Record{{"role", "client"}, {"host", "192.168.1.10"}, {"stores", three}}, "10.9.9.9", 3,
         "http://192.168.1.10:8780/#br="},
        {"no current host", Record{{"role", "client"}, {"host", "192.168.1.10"}, {"stores", three}}, std::nullopt, 3,
         "http://192.168.1.10:8780/#br="},
        {"a tailnet name", Record{{"role", "client"}, {"host", "192.168.1.10"}, {"stores", three}}, "kassa-gence.tail1.ts.net", 3,
         "http://kassa-gence.tail1.ts.net:8780/#br="},
        {"two stores on one host", Record{{"role", "client"}, {"host", "10.0.0.5"},
                                          {"stores", Record::array({shop("Bir", "10.0.0.5"), shop("İki", "10.0.0.5")})}},
         "10.0.0.5", 2, "http://10.0.0.5:8780/#br="},
    };
    for (const auto& c : cases) {
        const PhoneBranchLink made = phone_branches_link(c.cfg, c.current);
        EXPECT_EQ(made.stores.size(), c.stores) << c.name;
        // An empty `begins` has the terminating zero as its first character, which stands for no
        // link.
        EXPECT_EQ(made.link.has_value(), *c.begins != 0) << c.name;
        if (made.link) {
            // rfind from position 0 tests only the beginning; the fragment's content is compared
            // in the next test.
            EXPECT_EQ(made.link->rfind(c.begins, 0), 0u) << c.name << ": " << *made.link;
        }
    }
    // The unlisted server is put at the front of the list, named by the config's "store_name", or
    // by a fixed name when that is absent.
    const Record named{{"role", "client"}, {"host", "10.0.0.1"}, {"store_name", "Baş ofis"},
                       {"stores", Record::array({shop("B", "10.0.0.2")})}};
    EXPECT_EQ(field(phone_branches_link(named, std::nullopt).stores.front(), "name"), "Baş ofis");
    const Record unnamed{{"role", "client"}, {"host", "10.0.0.1"}, {"stores", Record::array({shop("B", "10.0.0.2")})}};
    EXPECT_EQ(field(phone_branches_link(unnamed, std::nullopt).stores.front(), "name"), "Əsas kassa");
}

TEST(PhoneBranchLinks, TheListTextItsEncodingAndTheShareAddress) {
    // The quotes in the name must come out escaped and the other letters as plain UTF-8. Port 9000
    // belongs to the config only: the phone addresses keep 8780.
    const Record cfg{{"role", "client"}, {"host", "192.168.1.10"}, {"port", 9000},
                     {"stores", Record::array({shop("Mərkəz \"1\"", "192.168.1.10"), shop("Şəki filialı", "100.101.2.3")})}};
    // Compared byte for byte, so the spaces after colons and commas count too.
    const std::string json = R"([{"n": "Mərkəz \"1\"", "u": "http://192.168.1.10:8780"}, )"
                             R"({"n": "Şəki filialı", "u": "http://100.101.2.3:8780"}])";
    EXPECT_EQ(phone_branch_list_json(phone_branches_link(cfg, std::nullopt).stores), json);
    const std::string link = *phone_branches_link(cfg, std::nullopt).link;
    EXPECT_EQ(carried_list(link), json);
    EXPECT_EQ(link.find("token"), std::string::npos);
    // '#' has to become %23, or the browser would take the rest as the fragment of the wa.me
    // address and never send it. '/', '-' and '_' stay as they are.
    EXPECT_EQ(phone_branch_share_url("http://a:8780/#br=x-y_"),
              "https://wa.me/?text=Varokan%20filiallar%3A%20http%3A//a%3A8780/%23br%3Dx-y_");
}

class PhoneBranchCard : public PhoneTillPageTest {
  protected:
    // This computer as a LAN till of the server `host`, its network file listing `stores`.
    void as_client_of(const std::string& host, const Record& stores) {
        // The file and the store name the same host and port, so the page sees one consistent
        // server from both sides.
        net::save_config(Record{{"role", "client"}, {"host", host}, {"port", 8765}, {"token", "1"}, {"stores", stores}});
        window->replace_store(std::make_unique<LanClientStore>(net::RemoteTarget{"market", host, 8765, "1"}));
        // The fake platform records opened addresses, which lets a test check the WhatsApp button
        // without starting a browser.
        window->set_os(platform.bundle());
    }
    varokan::testing::FakePlatform platform;
};

TEST_F(PhoneBranchCard, AClientOfThreeStoresGetsTheCardWithAQrCodeThatReadsAsTheLink) {
    as_client_of("192.168.1.1", Record::array({shop("Mərkəz", "192.168.1.10"), shop("Şəki filialı", "192.168.1.1"),
                                               shop("Gəncə", "100.101.2.3")}));
    open_page();
    EXPECT_TRUE(shows("🏪  Filiallar telefonda (3)"));
    for (const char* sub : {"192.168.1.10:8780", "192.168.1.1:8780", "100.101.2.3:8780"}) EXPECT_TRUE(shows(sub)) << sub;
    EXPECT_TRUE(shows("və ya telefonun kamerası ilə oxudun"));
    const std::string link = *phone_branches_link(net::load_config(), std::string("192.168.1.1")).link;
    EXPECT_EQ(link.rfind("http://192.168.1.1:8780/#br=", 0), 0u);
    // shows() compares whole label texts, so this rules out a label that is exactly the link.
    EXPECT_FALSE(shows(link)) << "the link itself is not written out";

    // The picture is of the screen, so the QR code has to be scrolled into view before the shot.
    tk({body->canvas_path(), "yview", "moveto", "1"});  // the card's row may lie below the fold
    loop::settle();
    const std::string shot = loop::screenshot("phone_till_branch_card");
    // zbarimg gives one line for each code it finds, so the link is searched for within the output
    // rather than compared with all of it.
    EXPECT_NE(qr_texts(shot).find(link), std::string::npos) << qr_texts(shot);

    button("Kopyala")->invoke();
    EXPECT_EQ(ui::clipboard_get(), link);
    EXPECT_EQ(dialogs->messages.back(), "info|Link|Link kopyalandı — WhatsApp-da özünüzə göndərin.");
    button("WhatsApp")->invoke();
    EXPECT_EQ(platform.browser.opened, std::vector<std::string>{phone_branch_share_url(link)});
}

TEST_F(PhoneBranchCard, AListTooLongForAQrCodeKeepsItsRowsAndButtons) {
    Record stores = Record::array();
    // Each entry takes about 80 bytes of JSON, so 40 make some 3,200 bytes and about 4,300
    // base64url characters, beyond the 2,953 bytes that the largest QR code holds.
    for (int i = 0; i < 40; ++i)
        stores.push_back(shop("Filial nömrə " + std::to_string(i) + " — uzun adlı mağaza", "10.0.1." + std::to_string(i)));
    // The server is store 0 of the list, so the count stays 40 and no entry is added for it.
    as_client_of("10.0.1.0", stores);
    open_page();
    EXPECT_TRUE(shows("🏪  Filiallar telefonda (40)"));
    EXPECT_TRUE(button("Kopyala") && button("WhatsApp"));
    // This caption belongs to the QR code, so its absence shows that the code was left out.
    EXPECT_FALSE(shows("və ya telefonun kamerası ilə oxudun"));
}

TEST_F(PhoneBranchCard, AStandaloneComputerHasNoCardWhateverItsFileLists) {
    // Two stores would be enough for a client's link; the role alone keeps the card away.
    net::save_config(Record{{"role", "standalone"}, {"stores", Record::array({shop("A", "10.0.0.1"), shop("B", "10.0.0.2")})}});
    open_page();
    EXPECT_FALSE(button("Kopyala"));
}

}  // namespace
}  // namespace varokan::app
