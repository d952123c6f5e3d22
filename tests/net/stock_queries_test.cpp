// Stock queries between stores: one store's answer from its database, and a store asking
// its peers (real servers on 127.0.0.1) all at once.
#include "net/stock_queries.h"

#include <gtest/gtest.h>

#include "net/network_config.h"
#include "net/network_pairings.h"
#include "store/errors.h"
#include "tests/net/lan_server_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {
namespace {

// Each test starts with a running server over a market store that holds one tea with a barcode and
// six products sharing a name. Questions go either straight to the store through answer() or over
// the network through branch_stock() and post().
class StockQueries : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        on_window([&] {
            Record tea = product("Çay Qara", 2.5);
            tea["barcode"] = "4760000000017";
            tea["unit"] = "əd";
            const std::string id = store->add_product(tea);
            set_stock(*store, id, 12);
            // The names alternate between " SU " and "su", so six products match one name once
            // spaces and case are ignored, one more than an answer may list.
            for (int i = 0; i < 6; ++i) store->add_product(product(i % 2 ? "su" : " SU ", 0.6));
            store->reload_products();
            return Record();
        });
        // The server has to be running before the pairing, whose device token the peers and
        // requests below present.
        start_server(default_options());
        device = pair();
    }
    // The name is left empty on purpose: a line that still carries one must have taken it from the
    // server's reply or from the host.
    Record peer() const {
        return Record{{"name", ""}, {"host", "127.0.0.1"}, {"port", server->port()},
                      {"token", device}, {"fingerprint", server->fingerprint()}};
    }
    Record answer(const Record& query) {
        return on_window([&] { return net::stock_answer(*store, query); });
    }
};

TEST_F(StockQueries, AStoreAnswersByBarcodeElseByExactNameUpToFive) {
    // The spaces around the code are ignored. All 12 pieces set in SetUp count as shop stock, with
    // none in wh.
    const Record by_code = answer(Record{{"barcode", " 4760000000017 "}, {"mode", "market"}});
    EXPECT_EQ(by_code.dump(),
              R"({"store":"Çiçək Market","items":[{"name":"Çay Qara","barcode":"4760000000017",)"
              R"("unit":"əd","stock":12.0,"wh":0.0,"shop":12.0,"price":2.5}]})");
    EXPECT_EQ(answer(Record{{"name", "su"}})["items"].size(), 5u);
    // Case is ignored for letters outside ASCII too, while the next query shows that the beginning
    // of a name is not enough to match.
    EXPECT_EQ(answer(Record{{"name", "ÇAY QARA"}})["items"].size(), 1u);
    EXPECT_EQ(answer(Record{{"name", "Çay"}})["items"].size(), 0u);
    EXPECT_EQ(answer(Record{{"barcode", "999"}, {"name", " Su "}})["items"].size(), 5u)
        << "a code that finds nothing falls back to the name";
    const Record code_and_name = answer(Record{{"barcode", "4760000000017"}, {"name", "su"}});
    ASSERT_EQ(code_and_name["items"].size(), 1u) << "a code that finds a product: the name is left";
    EXPECT_EQ(code_and_name["items"][0]["name"], "Çay Qara");
    // With no name to fall back to, an unknown code gives an empty list and not an error.
    EXPECT_EQ(answer(Record{{"barcode", "999"}})["items"].size(), 0u);
    // The store refuses a query whose mode is another edition's, even though the name would match.
    try {
        answer(Record{{"name", "su"}, {"mode", "restoran"}});
        FAIL() << "no refusal";
    } catch (const ValidationError& e) {
        EXPECT_STREQ(e.what(), "Bu filial market proqramıdır");
    }
}

TEST_F(StockQueries, APeerIsAskedWithItsDeviceTokenAndEveryPeerGetsItsLineInOrder) {
    // The join code is good for pairing only, so as a token it must get this peer a refusal.
    Record wrong_token = peer();
    wrong_token["token"] = JOIN_CODE;
    wrong_token["name"] = "Gəncə";
    Record other_certificate = peer();
    other_certificate["fingerprint"] = std::string(64, 'c');
    // One good peer is followed by four that fail in different ways: no address, a wrong token, a
    // fingerprint that is not the server's, and port 1, where no server of the test listens. Line
    // i must belong to peer i, so a failure may neither drop a line nor shift the ones after it.
    const Record peers = Record::array(
        {peer(), Record{{"name", "Boş"}}, wrong_token, other_certificate,
         Record{{"host", "127.0.0.1"}, {"port", 1}, {"token", device}, {"fingerprint", server->fingerprint()}}});
    const Record lines = net::branch_stock("4760000000017", "", peers, "market", 2);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["name"], "Çiçək Market");
    EXPECT_EQ(lines[0]["ok"], true);
    EXPECT_EQ(lines[0]["items"][0]["stock"], 12.0);
    EXPECT_EQ(lines[1].dump(), R"({"name":"Boş","ok":false,"items":[],"err":"cavab gəlmədi"})");
    EXPECT_EQ(lines[2]["name"], "Gəncə");
    EXPECT_EQ(lines[2]["ok"], false);
    EXPECT_NE(text_of(lines[2]["err"]).find("cütləşdirilməyib"), std::string::npos) << lines[2].dump();
    // This peer has a real address but no token, and the err it came with is passed on unchanged
    // as its line's err.
    const Record unpaired = net::branch_stock(
        "", "su", Record::array({{{"name", "Şəki"}, {"host", "127.0.0.1"}, {"port", server->port()}, {"err", "birləşdirilməyib"}}}));
    EXPECT_EQ(unpaired[0].dump(), R"({"name":"Şəki","ok":false,"items":[],"err":"birləşdirilməyib"})")
        << "a store without a pairing is not asked";
    // Neither peer has a name or gives a usable answer, so the host stands in for the name.
    for (int i : {3, 4}) {
        EXPECT_EQ(lines[i]["ok"], false) << i;
        EXPECT_EQ(lines[i]["name"], "127.0.0.1") << i;
    }
}

TEST_F(StockQueries, TheServerAnswersStoresThatPairedAndItsOwnTillsOnlyInASession) {
    // The store listed by name and address only; what proves this server to it is the
    // pairing kept with the others, the token sealed.
    ASSERT_TRUE(net::set_config_value(
        "branch_peers", Record::array({{{"name", ""}, {"host", "127.0.0.1"}, {"port", server->port()}}})));
    // The key is the same host and port as in the branch_peers entry, which is how the listed
    // store and its token are brought together.
    net::network_file_pairings()->keep("127.0.0.1:" + std::to_string(server->port()),
                                       net::Pairing{device, server->fingerprint()});
    EXPECT_EQ(net::load_config().dump().find(device), std::string::npos) << "the token is kept sealed";
    // A paired device token alone is not enough for branchq: a user must be logged in as well.
    const Record no_session = post(Record{{"token", device}, {"kind", "branchq"}, {"name", "çay qara"}}).json();
    EXPECT_EQ(text_of(no_session["error"]), "PermissionError") << no_session.dump();
    const std::string session = login("admin1", "123");
    // The server is its own only peer here, so while it works on this request it must also answer
    // the stock query it sends to itself.
    const Record branch =
        post(Record{{"token", device}, {"session", session}, {"kind", "branchq"}, {"name", "çay qara"}}).json();
    ASSERT_EQ(branch["result"].size(), 1u) << branch.dump();
    EXPECT_EQ(branch["result"][0]["items"][0]["name"], "Çay Qara");
    // No session is sent, yet the refusal is about the edition: stockq needs only the device
    // token. The store's ValidationError arrives as a RuntimeError with the original kind at the
    // start of msg.
    const Record other_edition =
        post(Record{{"token", device}, {"kind", "stockq"}, {"name", "su"}, {"mode", "restoran"}}).json();
    EXPECT_EQ(other_edition.dump(),
              R"({"error":"RuntimeError","msg":"ValueError: Bu filial market proqramıdır"})");
    // An unpaired caller is turned away by HTTP status for both kinds, before any question of a
    // session.
    for (const char* kind : {"stockq", "branchq"})
        EXPECT_EQ(post(Record{{"token", JOIN_CODE}, {"kind", kind}, {"name", "su"}}).status, 403) << kind;
}

}  // namespace
}  // namespace varokan::testing
