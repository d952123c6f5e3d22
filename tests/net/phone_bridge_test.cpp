// The phone bridge end to end against the fake relay: an employee's phone joins by its
// pairing text, gets the catalogue, and sells, receives, adds a product and counts stock,
// everything booked for that employee; replays add nothing; a removed phone is refused; the
// relay going away loses nothing.
#include <gtest/gtest.h>

#include "net/vrbridge_seal.h"
#include "store/clock.h"
#include "store/digest.h"
#include "store/phone_devices.h"
#include "tests/net/phone_bridge_fixture.h"

namespace varokan::net {
namespace {

using PhoneBridgeRelay = PhoneBridgeTest;

// Leaves out the kind and the message id: the tests hand those to send, or write them in by hand
// for a packet injected at the relay.
Record sale_msg(const std::string& product, double qty, const std::string& method = "Nağd") {
    return Record{{"lines", Record::array({Record{{"id", product}, {"qty", qty}}})}, {"method", method}};
}

// The cid names the count itself and is separate from the id of the message carrying it: count
// "c1" travels in message "k-1". Approval goes by the cid.
Record count_msg(const std::string& cid, const std::string& zone, const std::string& product, double n) {
    return Record{{"cid", cid}, {"zone", zone}, {"items", Record::array({Record{{"id", product}, {"n", n}}})}};
}

// Two pairing texts for the same employee are compared field by field. The key and the code must
// differ between them, while the shop's own field stays the same because the shop registers with
// the relay only once.
TEST_F(PhoneBridgeRelay, ThePairingTextCarriesAFreshKeyForThatPhoneOnly) {
    on_window([&] {
        store->set_meta("business_name", "Bakı Market — Nərimanov filialı, 28 May küçəsi 12");
        return Record();
    });
    const Record first = Record::parse(bridge->new_pair("oper1"));
    const Record second = Record::parse(bridge->new_pair("oper1"));
    EXPECT_EQ(first["v"], 1);
    EXPECT_EQ(field(first, "u"), relay.url());
    EXPECT_EQ(field(first, "c").size(), 10u);
    EXPECT_TRUE(all_digits(field(first, "c")));
    EXPECT_EQ(base64_decode(field(first, "k")).value_or("").size(), 32u);
    EXPECT_NE(field(first, "k"), field(second, "k")) << "every phone its own key";
    EXPECT_NE(field(first, "c"), field(second, "c"));
    EXPECT_EQ(field(first, "s"), field(second, "s")) << "one registration of the shop";
    EXPECT_EQ(relay.calls("register"), 1);
    // Compact, with the shop's own letters; the key is in no stored value of the shop.
    const std::string text = bridge->new_pair("oper1");
    // The business name contains no colon followed by a space, so finding one could only mean that
    // the JSON was written with spacing.
    EXPECT_EQ(text.find(": "), std::string::npos);
    EXPECT_NE(text.find("Nərimanov"), std::string::npos) << text;
    const std::string key = field(Record::parse(text), "k");
    EXPECT_EQ(text_of(on_window([&] { return Record(store->get_meta(vrbridge::KEYS_KEY, "")); })).find(key),
              std::string::npos);
}

// The first attempt fails on who is acting, the second on the employee named. The relay's count of
// pair calls is read after both, which shows that the checks come before any request goes out.
TEST_F(PhoneBridgeRelay, PairingIsForAdministratorsAndActiveEmployees) {
    on_window([&] {
        store->set_actor("kassa1", "Leyla Kassir");
        return Record();
    });
    EXPECT_THROW(bridge->new_pair("oper1"), PermissionError);
    on_window([&] {
        store->set_actor("admin1", "Aygün Admin");
        return Record();
    });
    EXPECT_THROW(bridge->new_pair("yoxdur"), ValidationError);
    EXPECT_EQ(relay.calls("pair"), 0) << "nothing reached the relay";
}

TEST_F(PhoneBridgeRelay, APhoneSellsReceivesAddsAndCountsAsItsEmployee) {
    const std::string tea = stocked("Çay Azerçay", 3.4, 10);
    const std::string sugar = stocked("Şəkər 1 kq", 2, 4);
    auto phone = joined_phone("oper1", "Anbar telefonu");
    // The catalogue arrived with the employee's own rights.
    ASSERT_EQ(field(phone->catalogue, "t"), "catalogue") << phone->catalogue;
    EXPECT_EQ(field(phone->catalogue["user"], "username"), "oper1");
    // Both products were stocked before the phone joined, so the catalogue fetched during joining
    // already lists them.
    EXPECT_EQ(phone->catalogue["products"].size(), 2u);
    EXPECT_TRUE(phone->catalogue["products"][0].contains("k")) << "an operator receives goods";
    EXPECT_EQ(field(on_window([&] { return vrbridge::devices(*store); })[phone->dev()], "user"), "oper1");

    // The names in a message count for nothing: the phone's employee is the seller.
    Record sale = sale_msg(tea, 2);
    sale["cashier"] = "Leyla Kassir";
    sale["user"] = "admin1";
    phone->send("sale", "s-1", sale);
    phone->send("receipt", "r-1",
                Record{{"lines", Record::array({Record{{"id", sugar}, {"qty", 6}, {"cost", 1.2}}})}, {"note", "Səhər malı"}});
    phone->send("product", "p-1", Record{{"product", Record{{"name", "Qatıq Atena"}, {"price", 1.8}}}});
    // The zone is sent with stray spaces on purpose; it must be kept as "Rəf 1", trimmed and with
    // inner runs reduced to one space.
    phone->send("count", "k-1", count_msg("c1", " Rəf   1 ", tea, 7));
    phone->send("count", "k-2", count_msg("c2", "Anbar", sugar, 9.5));
    int events = 0;
    // The bridge is replaced by one that reports events before any of the sent messages is
    // handled. The new one still knows the phone, since pairings are kept in the store and not in
    // the bridge object.
    bridge = std::make_unique<MobileBridge>(*store, invoker, relay.url(), [&](const std::string& kind, int n) {
        EXPECT_EQ(kind, "counts");
        events += n;
    });
    bridge->cycle();
    ASSERT_EQ(bridge->last_error(), "");
    EXPECT_EQ(events, 2);
    ASSERT_TRUE(phone->fetch());
    // The ids went out as "s-1" or "r-1" but are answered without the dash, so replies are looked
    // up in the shortened form.
    for (const char* id : {"s1", "r1", "p1", "k1", "k2"}) {
        const auto reply = phone->reply_to(id);
        ASSERT_TRUE(reply) << id;
        EXPECT_EQ((*reply)["ok"], true) << *reply;
    }

    const Record sold = on_window([&] {
        return store->get_sale(field((*phone->reply_to("s1"))["sale"], "id"));
    });
    EXPECT_EQ(field(sold, "cashier_username"), "oper1");
    EXPECT_EQ(field(sold, "cashier"), "Orxan Operator");
    EXPECT_EQ(field(sold, "terminal"), "📱 Anbar telefonu");
    EXPECT_DOUBLE_EQ(stock_of(tea), 8);
    EXPECT_DOUBLE_EQ(stock_of(sugar), 10);
    const Record receipt = on_window([&] {
        return store->conn().query_one("SELECT note FROM receipts");
    });
    // The note is the employee's own text followed by the phone's name in brackets, so the receipt
    // shows both.
    EXPECT_EQ(field(receipt, "note"), "Səhər malı  [📱 Anbar telefonu]");
    const Record audit = on_window([&] { return store->list_audit(nullptr, nullptr, nullptr, "Mobil kassa: yeni mal"); });
    ASSERT_EQ(audit.size(), 1u);
    EXPECT_EQ(field(audit[0], "username"), "oper1") << "the employee is the audit actor";
    EXPECT_EQ(text_of(on_window([&] { return Record(store->actor_username()); })), "admin1")
        << "the desk's user acts again after the phone's work";
    const Records waiting = on_window([&] { return Record(vrbridge::counts(*store)); });
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(field(waiting[0], "user"), "oper1");
    EXPECT_EQ(field(waiting[0], "uname"), "Orxan Operator");
    EXPECT_EQ(field(waiting[0], "zone"), "Rəf 1");
    EXPECT_EQ(field(waiting[0], "dev"), phone->dev());

    // Sent again, every message answers as before and books nothing more.
    phone->send("sale", "s-1", sale);
    // This repeat leaves out the note the first one carried, and it still may not add a receipt: a
    // replay is known by its id, not by comparing contents.
    phone->send("receipt", "r-1",
                Record{{"lines", Record::array({Record{{"id", sugar}, {"qty", 6}, {"cost", 1.2}}})}});
    phone->send("count", "k-1", count_msg("c1", "Rəf 1", tea, 7));
    bridge->cycle();
    EXPECT_EQ(rows_of("sales"), 1);
    EXPECT_EQ(rows_of("receipts"), 1);
    EXPECT_EQ(on_window([&] { return Record(vrbridge::counts(*store)); }).size(), 2u);
    EXPECT_EQ(events, 2) << "no count arrived";
    EXPECT_DOUBLE_EQ(stock_of(tea), 8);

    // A sale after the counts, then the approval: one stocktake that keeps that sale.
    phone->send("sale", "s-2", sale_msg(tea, 1));
    bridge->cycle();
    EXPECT_DOUBLE_EQ(stock_of(tea), 7);
    const Record doc_id = on_window([&] {
        // Tea stood at 8 when the phone counted 7, a difference of -1. Applied to the present 7 it
        // gives 6, whereas writing the counted 7 over the stock would undo the later sale.
        const auto id = vrbridge::apply_counts(*store, {"c1", "c2"}, "Aygün Admin", "admin1");
        return id ? Record(*id) : Record();
    });
    ASSERT_TRUE(doc_id.is_string());
    EXPECT_DOUBLE_EQ(stock_of(tea), 6) << "counted 7, then 1 sold";
    EXPECT_DOUBLE_EQ(stock_of(sugar), 9.5);
    const Record doc = on_window([&] { return store->get_stock_doc(doc_id); });
    EXPECT_EQ(field(doc, "kind"), "inventory");
    // "c1", the count from Rəf 1, was passed first, yet Anbar leads the note: the zones don't
    // follow the order of the ids.
    EXPECT_EQ(field(doc, "note"), "📱 Telefon sayımı: Anbar, Rəf 1");
    EXPECT_EQ(rows_of("stock_docs"), 1);
    // The approved count sent once more is not waiting again.
    phone->send("count", "k-1", count_msg("c1", "Rəf 1", tea, 7));
    bridge->cycle();
    EXPECT_TRUE(on_window([&] { return Record(vrbridge::counts(*store)); }).empty());
    ASSERT_TRUE(phone->fetch());
    // The phone learns from the flag that the count was not put on the list, so a count's id has
    // to be remembered even after approval has removed it from there.
    EXPECT_EQ((*phone->reply_to("k1"))["stored"], false);
}

// The pairing text is made at the real time and used with the clock set 31 minutes ahead. The
// clock is released right after the cycle, since a fake time left in place would reach into later
// tests.
TEST_F(PhoneBridgeRelay, APairingTextLeftLyingTooLongJoinsNothing) {
    testing::TestBridgePhone phone(bridge->new_pair("oper1"));
    set_fake_now(now() + std::chrono::minutes(31));
    phone.join("Köhnə kod");
    bridge->cycle();
    set_fake_now(std::nullopt);
    EXPECT_EQ(bridge->refused(), 1);
    EXPECT_TRUE(on_window([&] { return vrbridge::devices(*store); }).empty());
    EXPECT_TRUE(phone.fetch());
    EXPECT_TRUE(phone.replies.empty()) << "nothing sealed for it";
}

// Revoking works on both sides: the relay forgets the phone, and the store drops the device and
// its key. The packet is then injected past the relay's own check, so its refusal can only come
// from the bridge.
TEST_F(PhoneBridgeRelay, ARemovedPhoneReadsNothingAndIsRefused) {
    const std::string tea = stocked("Çay Azerçay", 3.4, 10);
    auto phone = joined_phone("oper1", "Kassa telefonu");
    bridge->revoke(phone->dev());
    EXPECT_FALSE(relay.has_phone(phone->dev()));
    EXPECT_TRUE(on_window([&] { return vrbridge::devices(*store); }).empty());
    EXPECT_FALSE(on_window([&] {
        return Record(vrbridge::device_key(*store, phone->dev()).has_value());
    }).get<bool>());
    // A relay that kept the phone would still bring its packets: the bridge accepts none.
    relay.inject(phone->dev(), phone->seal(Record{{"t", "sale"}, {"id", "s9"}, {"lines", sale_msg(tea, 1)["lines"]}, {"method", "Nağd"}}));
    // A catalogue push is requested although no device is left, and the cycle must still end
    // without an error.
    bridge->push_now();
    bridge->cycle();
    EXPECT_EQ(bridge->last_error(), "");
    EXPECT_EQ(bridge->refused(), 1);
    EXPECT_EQ(rows_of("sales"), 0);
    EXPECT_FALSE(phone->fetch()) << "the relay no longer knows the phone";
    // Removing is the administrators' work.
    auto other = joined_phone("oper1", "İkinci");
    on_window([&] {
        store->set_actor("oper1", "Orxan Operator");
        return Record();
    });
    EXPECT_THROW(bridge->revoke(other->dev()), PermissionError);
    // The refused removal must not have reached the relay first, or the phone would be cut off
    // although the shop still lists it.
    EXPECT_TRUE(relay.has_phone(other->dev()));
}

// Covers both moments at which the relay can go: before the bridge has fetched a sale, and after
// it has booked one but not yet said so. The first must not lose the sale, the second must not
// book it again.
TEST_F(PhoneBridgeRelay, TheRelayGoingAwayLosesNothingAndBooksNothingTwice) {
    const std::string tea = stocked("Çay Azerçay", 3.4, 10);
    auto phone = joined_phone("oper1", "Telefon A");
    const double ok_before = bridge->last_ok();
    EXPECT_GT(ok_before, 0);
    phone->send("sale", "s-1", sale_msg(tea, 1));
    relay.close();
    bridge->cycle();
    EXPECT_NE(bridge->last_error(), "");
    // A failed cycle sets the error but leaves the time of the last success alone, so the two
    // together tell how long the link has been down.
    EXPECT_DOUBLE_EQ(bridge->last_ok(), ok_before);
    relay.reopen();
    bridge->cycle();
    EXPECT_EQ(bridge->last_error(), "");
    EXPECT_EQ(rows_of("sales"), 1) << "the waiting sale came through";
    // Handled, but the relay goes before it hears so: it brings the sale again, and the
    // replay books nothing.
    phone->send("sale", "s-2", sale_msg(tea, 2));
    bridge->cycle();
    EXPECT_EQ(rows_of("sales"), 2);
    relay.close();
    relay.reopen();
    EXPECT_EQ(relay.waiting(), 1u) << "not acknowledged yet";
    bridge = std::make_unique<MobileBridge>(*store, invoker, relay.url());  // a restart forgets the acks
    // Two cycles are needed: the first receives the sale again and recognises it, and the second
    // tells the relay that it was handled, which empties its queue. Tea ends at 10 - 1 - 2 = 7.
    bridge->cycle();
    bridge->cycle();
    EXPECT_EQ(rows_of("sales"), 2);
    EXPECT_EQ(relay.waiting(), 0u);
    EXPECT_DOUBLE_EQ(stock_of(tea), 7);
    ASSERT_TRUE(phone->fetch());
    EXPECT_EQ((*phone->reply_to("s2"))["ok"], true);
}

TEST_F(PhoneBridgeRelay, TheCatalogueIsPushedAgainOnlyWhenItChangedOrIsAskedFor) {
    stocked("Çay Azerçay", 3.4, 10);
    auto phone = joined_phone("kassa1", "Kassa");
    EXPECT_FALSE(phone->catalogue["products"][0].contains("k")) << "a cashier sees no costs";
    EXPECT_EQ(phone->catalogue["receive"], false);
    // Joining has already caused pushes, so the checks below count from here and not from zero.
    const int pushes = relay.calls("push");
    bridge->cycle();
    EXPECT_EQ(relay.calls("push"), pushes) << "nothing new";
    bridge->push_now();
    bridge->cycle();
    EXPECT_EQ(relay.calls("push"), pushes + 1);
    // A changed list waits for its gap after the last push, then goes.
    stocked("Şəkər", 2, 3);
    bridge->cycle();
    EXPECT_EQ(relay.calls("push"), pushes + 1);
    // With the gap set to 0 the changed list is due at once. The polling and retry periods keep
    // their usual values, so only the gap can explain the new push.
    bridge->set_periods(MobileBridge::POLL_S, MobileBridge::RETRY_S, 0);
    bridge->cycle();
    EXPECT_EQ(relay.calls("push"), pushes + 2);
    ASSERT_TRUE(phone->fetch());
    EXPECT_EQ(phone->catalogue["products"].size(), 2u);
}

// The short periods are set before start, so the loop uses them from its first round. The test
// thread is not the window thread, so it can wait here while the loop's store work runs there.
TEST_F(PhoneBridgeRelay, TheLoopRunsOnItsThreadAndStopsPromptly) {
    stocked("Çay Azerçay", 3.4, 10);
    bridge->set_periods(0.05, 0.05);
    const std::string text = bridge->new_pair("oper1");
    testing::TestBridgePhone phone(text);
    phone.join("Telefon");
    bridge->start();
    EXPECT_TRUE(bridge->running());
    // Gives up after 200 rounds of 20 ms, about 4 seconds plus the fetches, and leaves as soon as
    // a catalogue is there.
    for (int i = 0; i < 200 && phone.catalogue.is_null(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        phone.fetch();
    }
    EXPECT_EQ(field(phone.catalogue, "t"), "catalogue");
    EXPECT_EQ(bridge->devs_online().size(), 1u);
    const auto started = std::chrono::steady_clock::now();
    // Destroying the bridge has to end its running loop without a separate stop call. The reset in
    // TearDown then finds an empty pointer and does nothing.
    bridge.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

}  // namespace
}  // namespace varokan::net
