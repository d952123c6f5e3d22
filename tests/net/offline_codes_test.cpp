// The till codes checked on a till while its server is away: the same answers as the shop's
// own store gives for the same codes, from the digests the server last gave the till; wrong
// tries counted and locked on the till; a kind whose digests the till never read is not
// guessed at.
#include <gtest/gtest.h>

#include "net/client_store.h"
#include "net/offline_returns.h"
#include "store/code_lock.h"
#include "store/errors.h"
#include "store/users_audit.h"
#include "tests/net/offline_side_fake.h"

namespace varokan::testing {
namespace {

class OfflineCodesTest : public OfflineSideTest {
  protected:
    void SetUp() override {
        OfflineSideTest::SetUp();
        set_fake_now(local_time(2026, 3, 5, 12, 0, 0));
        shop = open_store("market", dir.file("shop.db"));
        shop->set_pos_code("cartdel", "1234");
        shop->set_return_code("4321");
        card = text_of(shop->new_admin_card());
        // The credit code is not set: its setting was read as empty.
        for (const char* key : {"cartdel_code_hash", "credit_code_hash", "return_code_hash", "return_card_hash"})
            side->remember("get_meta", Record::array({key}), Record::object(), shop->get_meta(key, ""));
    }
    Record offline_check(const std::string& kind, const std::string& code) {
        return side->offline("check_pos_code", Record::array({kind, code}));
    }

    std::unique_ptr<DataStore> shop;
    std::string card;
};

TEST_F(OfflineCodesTest, TheTillAnswersAsTheShopsStoreDoes) {
    struct Case {
        std::string kind, code;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"cartdel", "1234", true},  {"cartdel", " 1234 ", true}, {"cartdel", card, true},
        {"cartdel", "4321", false}, {"credit", card, true},      {"credit", "1234", false},
        {"credit", "", false},      {"return", "4321", true},    {"return", card, true},
        {"return", "1234", false},  {"pos_pay", card, false},    {"", card, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + " / " + c.code);
        EXPECT_EQ(offline_check(c.kind, c.code), c.opens);
        EXPECT_EQ(shop->check_pos_code(c.kind, c.code), c.opens);
        // A right code starts the count again, so the wrong ones above never lock here.
        if (c.opens) {
            EXPECT_EQ(offline_check(c.kind, c.code), true);
        }
    }
    EXPECT_EQ(side->offline("pos_code_set", Record::array({"cartdel"})), true);
    EXPECT_EQ(side->offline("pos_code_set", Record::array({"credit"})), false);
    EXPECT_EQ(side->offline("pos_code_set", Record::array({"return"})), true);
}

TEST_F(OfflineCodesTest, WrongCodesAreCountedAndLockedOnTheTill) {
    for (int i = 0; i < MAX_WRONG_TRIES; ++i) EXPECT_EQ(offline_check("cartdel", "0000"), false);
    // The lock holds the right code and the card too, for that kind only.
    try {
        offline_check("cartdel", "1234");
        ADD_FAILURE() << "a locked kind answered";
    } catch (const ValidationError& e) {
        EXPECT_EQ(std::string(e.what()), too_many_tries_message(11));
    }
    EXPECT_THROW(offline_check("cartdel", card), ValidationError);
    EXPECT_EQ(offline_check("credit", card), true);
    // The lock's audit line goes to the server with the queue.
    EXPECT_EQ(queued_names(), Texts({"audit"}));
    EXPECT_EQ(side->box().pending()[0].payload["args"][0], "Səbətdən silmə kodu bloklandı");
    set_fake_now(local_time(2026, 3, 5, 12, 10, 1));
    EXPECT_EQ(offline_check("cartdel", "1234"), true);
}

TEST_F(OfflineCodesTest, AKindNeverReadIsNotGuessed) {
    OfflineSideTest::TearDown();
    side = std::make_unique<FakeOfflineSide>(dir.file("fresh_box.db"));
    for (const char* kind : {"cartdel", "return"}) {
        EXPECT_THROW(offline_check(kind, card), net::ServerUnavailable) << kind;
        EXPECT_THROW(side->offline("pos_code_set", Record::array({kind})), net::ServerUnavailable) << kind;
    }
    // The card's digest alone opens nothing: the kind's own setting decides whether it is set.
    side->remember("get_meta", Record::array({"return_card_hash"}), Record::object(), shop->get_meta("return_card_hash", ""));
    EXPECT_THROW(offline_check("cartdel", card), net::ServerUnavailable);
    EXPECT_TRUE(side->box().pending().empty()) << "nothing was counted";
    // Whether a kind has a code, the server may tell a cashier's till: its last answer stands.
    side->answered("pos_code_set", Record::array({"cartdel"}), true);
    EXPECT_EQ(side->offline("pos_code_set", Record::array({"cartdel"})), true);
    EXPECT_THROW(side->offline("pos_code_set", Record::array({"credit"})), net::ServerUnavailable);
}

}  // namespace
}  // namespace varokan::testing
