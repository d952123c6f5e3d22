// The bridge's parts without the relay: the sealed boxes, the messages of a paired phone and
// their refusals, the waiting counts and their approval.
#include <gtest/gtest.h>

#include "net/vrbridge_seal.h"
#include "store/errors.h"
#include "tests/net/phone_bridge_fixture.h"

namespace varokan::net {
namespace {

using PhoneBridgeParts = PhoneBridgeTest;

// One real box is first opened with its own values, then each case changes a single thing, so a
// box that stays shut can be put down to that change. A box that can't be opened gives an empty
// optional, while sealing with a key of the wrong length throws.
TEST(PhoneBridgeSeal, ABoxOpensOnlyForItsKeyShopAndDirection) {
    const std::string key(32, 'k'), other(32, 'o');
    const std::string box = vrbridge::seal_box(key, "shop1", vrbridge::UPWARD, "{\"t\":\"sale\"}");
    EXPECT_EQ(vrbridge::open_box(key, "shop1", vrbridge::UPWARD, box).value_or(""), "{\"t\":\"sale\"}");
    EXPECT_NE(vrbridge::seal_box(key, "shop1", vrbridge::UPWARD, "x"),
              vrbridge::seal_box(key, "shop1", vrbridge::UPWARD, "x"))
        << "a fresh nonce each time";
    // The box is base64 text, so it is decoded before the bit is flipped and encoded again
    // afterwards. The changed box is therefore still valid base64, and its refusal has to come
    // from the sealed content.
    std::string changed = *base64_decode(box);
    changed[14] = static_cast<char>(changed[14] ^ 1);
    struct Case {
        const char* what;
        std::string key, shop, direction, box;
    };
    // The cut box keeps 20 characters, a whole number of base64 groups, which decode to 15 bytes.
    // It is refused for being incomplete and not for bad base64, which has a case of its own.
    const std::vector<Case> cases = {
        {"another phone's key", other, "shop1", vrbridge::UPWARD, box},
        {"another shop", key, "shop2", vrbridge::UPWARD, box},
        {"the other direction", key, "shop1", vrbridge::DOWNWARD, box},
        {"one bit changed", key, "shop1", vrbridge::UPWARD, base64_encode(changed)},
        {"cut short", key, "shop1", vrbridge::UPWARD, box.substr(0, 20)},
        {"not base64", key, "shop1", vrbridge::UPWARD, "%%%"},
        {"a short key", std::string(16, 'k'), "shop1", vrbridge::UPWARD, box},
    };
    for (const Case& c : cases) EXPECT_FALSE(vrbridge::open_box(c.key, c.shop, c.direction, c.box)) << c.what;
    EXPECT_THROW(vrbridge::seal_box("short", "shop1", vrbridge::UPWARD, "x"), std::invalid_argument);
}

// Messages go straight to handle_msg, without relay or sealing, so the exact refusal texts can be
// compared. The cases share one store and run in order, and only the first of them may leave a
// sale behind.
TEST_F(PhoneBridgeParts, MessagesActAsTheBoundEmployeeReadAfreshEachTime) {
    const std::string tea = stocked("Çay Azerçay", 3.4, 10);
    on_window([&] {
        // d1 belongs to the operator and d2 to the cashier, so the count sent from d2 is refused
        // for the employee's rights. d9 is deliberately never bound.
        vrbridge::bind_device(*store, "d1", "oper1", "Anbar", std::string(32, 'a'));
        vrbridge::bind_device(*store, "d2", "kassa1", "  ", std::string(32, 'b'));
        return Record();
    });
    const Record lines = Record::array({Record{{"id", tea}, {"qty", 1}}});
    struct Case {
        const char* what;
        std::string dev;
        Record msg;
        std::string error;  // empty: accepted
    };
    // Every case has a message id of its own, so no reply can be the stored answer to an earlier
    // message. The id "--" has no letter or digit in it and counts as missing.
    const std::vector<Case> cases = {
        {"a card sale", "d1", Record{{"t", "sale"}, {"id", "a1"}, {"lines", lines}, {"method", "Kart"}}, ""},
        {"a credit sale from the app", "d1",
         Record{{"t", "sale"}, {"id", "a2"}, {"lines", lines}, {"method", "Nisyə"}, {"customer_id", "x"}},
         "Tətbiqdən nisyə satış qəbul edilmir"},
        {"no message id", "d1", Record{{"t", "sale"}, {"id", "--"}, {"lines", lines}, {"method", "Nağd"}},
         "Mesajın nömrəsi yoxdur"},
        {"an unknown kind", "d1", Record{{"t", "refund"}, {"id", "a3"}}, "Naməlum mesaj"},
        {"an unpaired device", "d9", Record{{"t", "sale"}, {"id", "a4"}, {"lines", lines}, {"method", "Nağd"}},
         "Bu telefon mağazaya bağlı deyil"},
        {"a cashier counting", "d2",
         Record{{"t", "count"}, {"id", "a5"}, {"cid", "c5"}, {"items", Record::array({Record{{"id", tea}, {"n", 3}}})}},
         "Sayım etmək hüququnuz yoxdur"},
        {"a count of no known product", "d1",
         Record{{"t", "count"}, {"id", "a6"}, {"cid", "c6"}, {"items", Record::array({Record{{"id", "yox"}, {"n", 3}}})}},
         "Sayımda mal yoxdur"},
    };
    for (const Case& c : cases) {
        const Record reply = on_window([&] { return bridge->handle_msg(c.dev, c.msg); });
        if (c.error.empty())
            EXPECT_EQ(reply["ok"], true) << c.what << " " << reply;
        else
            EXPECT_EQ(field(reply, "error"), c.error) << c.what;
    }
    // One row means that no refused message left a sale behind, and it lets the next query read
    // the card sale without naming its id.
    EXPECT_EQ(rows_of("sales"), 1);
    const Record card = on_window([&] { return store->conn().query_one("SELECT terminal, payment_method FROM sales"); });
    EXPECT_EQ(field(card, "payment_method"), "Kart");

    // The employee made inactive after pairing: the phone's next message is refused.
    on_window([&] {
        // The row is changed directly in the table, behind the bridge's back. d1 has already had a
        // sale accepted, so rights remembered from the pairing or from that sale would let the
        // next message through.
        store->conn().run("UPDATE users SET active = 0 WHERE username = 'oper1'");
        return Record();
    });
    const Record refused = on_window([&] {
        return bridge->handle_msg("d1", Record{{"t", "sale"}, {"id", "a7"}, {"lines", lines}, {"method", "Nağd"}});
    });
    EXPECT_EQ(field(refused, "error"), "İstifadəçi aktiv deyil — Admin-ə müraciət edin");
    EXPECT_EQ(rows_of("sales"), 1);
}

// A message id is unique only within its phone. Both phones belong to the same employee, so the
// device alone tells the two messages apart: three messages are accepted, and the repeat from d1
// adds no third sale.
TEST_F(PhoneBridgeParts, TwoPhonesSendingOneMessageIdMakeTwoSales) {
    const std::string tea = stocked("Çay Azerçay", 3.4, 10);
    const Record msg{{"t", "sale"}, {"id", "1"}, {"lines", Record::array({Record{{"id", tea}, {"qty", 1}}})}, {"method", "Nağd"}};
    on_window([&] {
        vrbridge::bind_device(*store, "d1", "oper1", "A", std::string(32, 'a'));
        vrbridge::bind_device(*store, "d2", "oper1", "B", std::string(32, 'b'));
        EXPECT_EQ(bridge->handle_msg("d1", msg)["ok"], true);
        EXPECT_EQ(bridge->handle_msg("d2", msg)["ok"], true);
        EXPECT_EQ(bridge->handle_msg("d1", msg)["ok"], true);
        return Record();
    });
    EXPECT_EQ(rows_of("sales"), 2);
}

// The list is filled to COUNTS_MAX, then one more count is offered. It has to be refused aloud,
// since dropping the oldest instead would lose an employee's work without a word.
TEST_F(PhoneBridgeParts, AFullListRefusesTheNextCountAndDropsNone) {
    const std::string tea = stocked("Çay Azerçay", 3.4, 10);
    const Record user{{"username", "oper1"}, {"full_name", "Orxan Operator"}};
    auto count = [&](const std::string& cid) {
        // The count names no zone, which is later read back as a dash, and its quantity of 1.23456
        // has to come back as 1.235, rounded to three decimals.
        return Record{{"cid", cid}, {"items", Record::array({Record{{"id", tea}, {"n", 1.23456}}})}};
    };
    on_window([&] {
        for (size_t i = 0; i < vrbridge::COUNTS_MAX; ++i)
            EXPECT_TRUE(vrbridge::store_count(*store, "d1", user, count("c" + std::to_string(i))));
        // The exception is caught by hand because its text is compared too, which EXPECT_THROW
        // can't do.
        try {
            vrbridge::store_count(*store, "d1", user, count("late"));
            ADD_FAILURE() << "a full list took one more";
        } catch (const ValidationError& e) {
            EXPECT_EQ(std::string(e.what()), vrbridge::COUNTS_FULL);
        }
        const Records waiting = vrbridge::counts(*store);
        EXPECT_EQ(waiting.size(), vrbridge::COUNTS_MAX);
        EXPECT_EQ(field(waiting.front(), "cid"), "c0") << "the oldest is kept";
        EXPECT_EQ(field(waiting.front(), "zone"), "—");
        EXPECT_DOUBLE_EQ(number_of(waiting.front()["items"][0]["n"]), 1.235);
        // Once some are approved, the refused count comes through: it was not marked handled.
        vrbridge::apply_counts(*store, {"c0", "c1"}, "Aygün Admin", "admin1");
        EXPECT_TRUE(vrbridge::store_count(*store, "d1", user, count("late")));
        return Record();
    });
}

// Three counts wait: "a" and "b" both hold tea, "b" and "c" both hold sugar. The steps build on
// each other, as the refused approvals must leave all three waiting for the ones that follow.
TEST_F(PhoneBridgeParts, ApprovingCountsAddsUpZonesAndKeepsTheWaitingListHonest) {
    const std::string tea = stocked("Çay Azerçay", 3.4, 10);
    const std::string sugar = stocked("Şəkər", 2, 4);
    const Record user{{"username", "oper1"}, {"full_name", "Orxan Operator"}};
    auto count = [&](const std::string& cid, const std::string& zone, Record items) {
        return Record{{"cid", cid}, {"zone", zone}, {"items", std::move(items)}};
    };
    on_window([&] {
        vrbridge::store_count(*store, "d1", user, count("a", "Vitrin", Record::array({Record{{"id", tea}, {"n", 3.3334}}})));
        // The tea quantity arrives as text and must be read as the number 2.5, or the sum of the
        // two zones would come out wrong.
        vrbridge::store_count(*store, "d1", user, count("b", "Anbar", Record::array({Record{{"id", tea}, {"n", "2.5"}}, Record{{"id", sugar}, {"n", 4}}})));
        vrbridge::store_count(*store, "d1", user, count("c", "Rəf", Record::array({Record{{"id", sugar}, {"n", 4}}})));
        return Record();
    });
    // Nothing chosen: refused, nothing changes.
    EXPECT_THROW(on_window([&] { return Record(vrbridge::apply_counts(*store, {"zz"}, "A", "admin1").value_or("")); }),
                 ValidationError);
    EXPECT_EQ(on_window([&] { return Record(vrbridge::counts(*store)); }).size(), 3u);
    // Not an administrator: the store's refusal passes on and the counts keep waiting.
    on_window([&] {
        // The actor is put back before the block ends, because the approvals further down need an
        // administrator acting in the store.
        store->set_actor("oper1", "Orxan Operator");
        EXPECT_THROW(vrbridge::apply_counts(*store, {"a"}, "Orxan Operator", "oper1"), PermissionError);
        store->set_actor("admin1", "Aygün Admin");
        return Record();
    });
    EXPECT_EQ(on_window([&] { return Record(vrbridge::counts(*store)); }).size(), 3u);
    // Two zones of one product add up; the counted sugar equals its stock.
    const Record id = on_window([&] { return Record(vrbridge::apply_counts(*store, {"b", "a"}, "Aygün Admin", "admin1").value_or("")); });
    ASSERT_FALSE(text_of(id).empty());
    // 3.3334 is taken as 3.333, and 3.333 + 2.5 = 5.833 replaces the stock of 10. Booking the
    // zones one after the other, without adding them, would leave only the last one's figure.
    EXPECT_DOUBLE_EQ(stock_of(tea), 5.833);
    const Record doc = on_window([&] { return store->get_stock_doc(id); });
    EXPECT_EQ(field(doc, "note"), "📱 Telefon sayımı: Anbar, Vitrin");
    EXPECT_EQ(field(doc, "username"), "admin1");
    // A count in which no product differs makes no document and leaves the list.
    const Record none = on_window([&] { return Record(vrbridge::apply_counts(*store, {"c"}, "Aygün Admin", "admin1").value_or("")); });
    // The empty text stands for an empty optional, which value_or turned into a string: count "c"
    // found 4 of sugar where the stock is 4, so there was nothing to book.
    EXPECT_EQ(text_of(none), "");
    EXPECT_TRUE(on_window([&] { return Record(vrbridge::counts(*store)); }).empty());
    EXPECT_EQ(rows_of("stock_docs"), 1);
}

// Each setting is given once as valid JSON of the wrong shape, an array for the devices and an
// object for the counts, and once as text that is no JSON. Both readers run after each write, and
// neither may throw.
TEST_F(PhoneBridgeParts, UnreadableSettingsReadAsEmpty) {
    struct Case {
        const char* key;
        const char* value;
    };
    for (const Case& c : std::vector<Case>{{vrbridge::DEVS_KEY, "[1,2]"}, {vrbridge::DEVS_KEY, "{bad"},
                                           {vrbridge::COUNTS_KEY, "{\"a\":1}"}, {vrbridge::COUNTS_KEY, "nə"}}) {
        on_window([&] {
            store->set_meta(c.key, c.value);
            EXPECT_TRUE(vrbridge::devices(*store).empty()) << c.value;
            EXPECT_TRUE(vrbridge::counts(*store).empty()) << c.value;
            return Record();
        });
    }
}

}  // namespace
}  // namespace varokan::net
