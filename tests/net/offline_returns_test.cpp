// Refunds and partial returns on a till while its server is away: only sales of the till's
// own journal, queued with every id and time the server needs, the remainder sale journalled
// and queued with its return, the stock moved at once, the return right checked here and a
// return code's grant sent ahead of its return.
#include "net/client_store.h"
#include "net/offline_returns.h"
#include "net/offline_shift.h"
#include "store/errors.h"
#include "store/note_text.h"
#include "store/code_lock.h"
#include "store/refund_rights.h"
#include "tests/net/offline_side_fake.h"

namespace varokan::testing {
namespace {

// The tests pair CODE_DIGEST with the return code 4321 and CARD_DIGEST with the card 777777777777.
// Changing a digest means changing the codes entered below as well.
const char* const CODE_DIGEST = "b7069afe4d3a531e2059c95f022b1344b490e964992f2bf811c52e936b1ce16f";
const char* const CARD_DIGEST = "7ef2a236ea9fb813e18ebcf4fe1845a6be4e367cd1ec4360c34541b38c1c7f53";

// A null net leaves the field out altogether instead of storing null, which gives a line that has
// to be priced from its quantity.
Record line(const std::string& product, const std::string& name, double price, double qty,
            double discount, Record net) {
    Record l{{"product_id", product}, {"name", name}, {"price", price}, {"quantity", qty},
             {"discount", discount}};
    if (!net.is_null()) l["net"] = net;
    return l;
}

// The worked sale: paid 30 by card and the rest in cash.
Record mixed_sale() {
    // The figures must stay consistent, as later tests derive theirs from them: 10 × 3 - 1.5 =
    // 28.5, 4 × 2 = 8, and 28.5 + 8 = 36.5 = 30 card + 6.5 cash. Each call builds a fresh record,
    // so it also serves as the untouched copy to compare the journal with.
    return {{"id", "sale1"},
            {"shift_id", "sh1"},
            {"created_at", "2026-03-05T10:00:00"},
            {"payment_method", "Qarışıq"},
            {"total", 36.5},
            {"card_part", 30.0},
            {"cash_part", 6.5},
            {"cashier", "Aynur"},
            {"cashier_username", "aynur"},
            {"customer_id", "c1"},
            {"customer_name", "Rəşad"},
            {"status", "completed"},
            {"offline", 1},
            {"items", Record::array({line("p1", "Kola", 10, 3, 1.5, 28.5),
                                     line("p2", "Çörək", 4, 2, 0, 8.0)})}};
}

// Each test puts sales in the journal, runs an operation through side->offline or side->answered,
// and then reads the journal, the queue and the stock, since one return has to change all three
// together. The default user is the admin, so only the tests about the return right or return
// codes deal with a cashier.
class OfflineReturnsTest : public OfflineSideTest {
  protected:
    void SetUp() override {
        OfflineSideTest::SetUp();
        // The clock is fixed because return times are compared as exact text, and the code lock is
        // tested by moving it forward.
        set_fake_now(local_time(2026, 3, 5, 12, 0, 0));
        side->set_products({{{"id", "p1"}, {"stock", 10.0}}, {{"id", "p2"}, {"stock", 5.0}}});
        // The kept logins supply the roles: the Admin returns without a code, while the Kassir is
        // refused until a code is accepted or the shop lets cashiers return freely.
        side->box().kv_set("auth:admin", {{"user", {{"username", "admin"}, {"role", "Admin"}}}});
        side->box().kv_set("auth:aynur", {{"user", {{"username", "aynur"}, {"role", "Kassir"}}}});
        side->log_in("admin");
    }

    // Quantities are keyed by the line's position in the sale, as text. Success gives an array of
    // the remainder sale and the amount given back; a refusal gives a plain text, so callers check
    // is_array first.
    Record partial(const Record& sale_id, const Record& qty, Record kwargs = Record::object()) {
        return side->offline("partial_return", Record::array({sale_id, qty, "Admin"}), std::move(kwargs));
    }
    // Unlike a partial return, a refused refund answers false with no reason text; a missing
    // return right throws in both.
    Record refund(const Record& sale_id) {
        return side->offline("refund_sale", Record::array({sale_id, "Admin"}), {{"reason", "Zay"}});
    }
    double stock(const std::string& id) { return side->product(id)["stock"].get<double>(); }
    // Both digests are remembered because a code is tried as the return code and as the Admin
    // card. With neither kept, the check throws ServerUnavailable.
    void cache_code_digests() {
        side->remember("get_meta", Record::array({"return_code_hash"}), {{"default", ""}}, CODE_DIGEST);
        side->remember("get_meta", Record::array({"return_card_hash"}), {{"default", ""}}, CARD_DIGEST);
    }
};

TEST_F(OfflineReturnsTest, APartialReturnMakesTheRemainderSaleAndQueuesItWithTheReturn) {
    side->box().j_put(mixed_sale());
    // One of three Kola goes back, in shift sh2 although the sale belongs to sh1, so the test can
    // tell the return's shift from the sale's.
    const Record result = partial("sale1", {{"0", 1}}, {{"shift_id", "sh2"}});
    ASSERT_TRUE(result.is_array());
    // The amount is the line's net share, not its price: 28.5 / 3 = 9.5, where the price would
    // give 10.
    EXPECT_EQ(result[1], 9.5);
    const Record rem = result[0];
    // Two Kola and two Çörək stay: subtotal 2 × 10 + 2 × 4 = 28, discount 1.5 × 2 / 3 = 1, total
    // 27. The card part was 30 and is capped at the new total, which leaves no cash. The cashier
    // and customer come from the old sale, but the shift and time are those of the return.
    const std::map<std::string, Record> expected = {
        {"total", 27.0},        {"subtotal", 28.0},    {"line_discount", 1.0}, {"discount", 1.0},
        {"card_part", 27.0},    {"cash_part", 0.0},    {"status", "completed"}, {"offline", 1},
        {"bonus_used", 0},      {"shift_id", "sh2"},   {"cashier", "Aynur"},   {"customer_name", "Rəşad"},
        {"created_at", "2026-03-05T12:00:00"}};
    for (const auto& [field, value] : expected) EXPECT_EQ(rem[field], value) << field;
    EXPECT_FALSE(rem.contains("credit_part"));
    ASSERT_EQ(rem["items"].size(), 2u);
    EXPECT_EQ(rem["items"][0]["quantity"], 2.0);
    EXPECT_EQ(rem["items"][0]["discount"], 1.0);
    EXPECT_EQ(rem["items"][0]["net"], 19.0);
    EXPECT_EQ(rem["items"][1]["net"], 8.0);

    // The sale is refunded whole in the journal and the remainder stands beside it.
    const Record sold = side->box().j_get("sale1");
    EXPECT_EQ(sold["status"], "refunded");
    // Its reason names the remainder as the store names it, so the till's own figures
    // count what went back: 36.50 less the 27.00 kept.
    EXPECT_EQ(sold["refund_reason"], std::string(net::PARTIAL_RETURN_REASON) + " → yeni çek " +
                                         upper_ascii(rem["id"].get<std::string>()));
    // The summary is asked for sh1, the sale's own shift, and still counts the refund although it
    // was made in sh2. Without the remainder's id in the reason, the full 36.5 could not be told
    // from the 9.5 that really went back.
    const Record figures = net::local_summary(side->box(), {{"id", "sh1"}, {"opening_cash", 0}});
    EXPECT_EQ(figures["refund_count"], 1);
    EXPECT_EQ(figures["refund_total"], 9.5);
    EXPECT_EQ(sold["refunded_at"], "2026-03-05T12:00:00");
    EXPECT_EQ(sold["refund_shift_id"], "sh2");
    EXPECT_EQ(side->box().j_get(rem["id"].get<std::string>()), rem);
    // Only the remainder is listed under sh2; the refunded sale keeps its own shift_id and records
    // sh2 as refund_shift_id.
    EXPECT_EQ(side->box().j_shift("sh2").size(), 1u);

    // One queued row carries the remainder's id and the return's time.
    const auto rows = side->box().pending();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "partial_return");
    // The caller gave no reason, so the queued row carries an empty one in its place.
    EXPECT_EQ(rows[0].payload["args"], Record::array({"sale1", {{"0", 1}}, "Admin", ""}));
    // The remainder's id and time go with the row so that the server's copy can match the one
    // already journalled here.
    EXPECT_EQ(rows[0].payload["kwargs"]["new_sale_id"], rem["id"]);
    EXPECT_EQ(rows[0].payload["kwargs"]["at"], "2026-03-05T12:00:00");
    EXPECT_EQ(rows[0].payload["kwargs"]["shift_id"], "sh2");

    // Only the returned piece came back into stock.
    EXPECT_EQ(stock("p1"), 11.0);
    EXPECT_EQ(stock("p2"), 5.0);

    // The remainder can itself be returned later; the refunded sale cannot.
    EXPECT_EQ(partial("sale1", {{"0", 1}}), net::NOT_THIS_TILLS_SALE);
    EXPECT_TRUE(refund(rem["id"]).get<bool>());
    // Refunding the remainder brings back the two Kola it kept: 11 + 2 = 13.
    EXPECT_EQ(stock("p1"), 13.0);
}

TEST_F(OfflineReturnsTest, RefusalsChangeNothing) {
    side->box().j_put(mixed_sale());
    Record bonus_sale = mixed_sale();
    bonus_sale["id"] = "bonus";
    bonus_sale["bonus_used"] = 2.0;
    side->box().j_put(bonus_sale);
    struct Case {
        Record sale_id, qty;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"elsewhere", {{"0", 1}}, net::NOT_THIS_TILLS_SALE},
        {"sale1", {{"1", 0}, {"7", 0}}, "Qaytarılacaq mal seçilməyib"},
        {"sale1", Record::object(), "Qaytarılacaq mal seçilməyib"},
        {"sale1", {{"7", 1}}, "Səhv sətir"},
        {"sale1", {{"-1", 1}}, "Səhv sətir"},
        {"sale1", {{"0", 3.001}}, "Kola: çekdə cəmi 3"},
        {"sale1", {{"1", 0.5}, {"0", 4}}, "Kola: çekdə cəmi 3"},
        {"bonus", {{"0", 1}}, "Bonusla ödənilmiş çekdən qismən qaytarma olmur — çeki tam qaytarın"},
    };
    for (const Case& c : cases) EXPECT_EQ(partial(c.sale_id, c.qty), c.refusal) << c.qty;
    // Input that is not a number, as a position or as a quantity, throws instead of answering with
    // a refusal text.
    EXPECT_THROW(partial("sale1", {{"bir", 1}}), ValidationError);
    EXPECT_THROW(partial("sale1", {{"0", "nan"}}), ValidationError);
    EXPECT_FALSE(refund("elsewhere").get<bool>());

    EXPECT_TRUE(side->box().pending().empty());
    // The whole record is compared, so a refusal that touched even one field of the sale would
    // show.
    EXPECT_EQ(side->box().j_get("sale1"), mixed_sale());
    EXPECT_EQ(stock("p1"), 10.0);
}

TEST_F(OfflineReturnsTest, ReturningEveryLineLeavesNoRemainder) {
    Record bonus_sale = mixed_sale();
    // Bonus blocks only a partial return; with every line given back the same sale is accepted.
    bonus_sale["bonus_used"] = 2.0;
    side->box().j_put(bonus_sale);
    // Within a billionth of the sold quantity counts as all of it.
    const Record result = partial("sale1", {{"0", 3}, {"1", 2.0000000005}});
    // No remainder sale means a null in its place, and the amount is the full total.
    EXPECT_EQ(result, Record::array({nullptr, 36.5}));
    const auto rows = side->box().pending();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].payload["kwargs"].contains("new_sale_id"));
    EXPECT_EQ(side->box().j_shift("sh1").size(), 1u);
    EXPECT_EQ(stock("p1"), 13.0);
    // Stock rises by the 2 that were sold, not by the slightly larger quantity entered.
    EXPECT_EQ(stock("p2"), 7.0);
}

TEST_F(OfflineReturnsTest, RemainingLinesAndThePaymentSplit) {
    struct Case {
        std::string method;
        double card_part, cash, card;
    };
    // The remainder is 27.00 in every case: line 0 keeps 2 of 3 (net 19), line 1 stays (8).
    const std::vector<Case> cases = {
        {"Qarışıq", 10, 17, 10}, {"Qarışıq", 30, 0, 27}, {"Kart", 0, 0, 27},
        {"Nəğd", 0, 27, 0},      {"Nisyə", 0, 0, 0}};
    int n = 0;
    for (const Case& c : cases) {
        Record sale = mixed_sale();
        sale["id"] = "s" + std::to_string(++n);
        sale["payment_method"] = c.method;
        sale["card_part"] = c.card_part;
        side->box().j_put(sale);
        const Record rem = partial(sale["id"], {{"0", 1}})[0];
        EXPECT_EQ(rem["cash_part"], c.cash) << c.method;
        EXPECT_EQ(rem["card_part"], c.card) << c.method;
    }

    // A weighed line keeps what was not given back; a line without a net amount is priced by
    // its quantity; server lines lose their own ids; nets above the gross give no discount.
    Record weighed{{"id", "w"}, {"status", "completed"}, {"payment_method", "Nəğd"}, {"total", 26},
                   {"items", Record::array({line("p1", "Alma", 2, 1.5, 0, 3.0),
                                            line("p2", "Düyü", 5, 4, 0, nullptr),
                                            line("p3", "Süd", 2, 1, 0, 3.0)})}};
    weighed["items"][0]["id"] = 41;
    weighed["items"][0]["sale_id"] = "w";
    side->box().j_put(weighed);
    const Record rem = partial("w", {{"0", 0.4}, {"1", 1}})[0];
    // 1.5 - 0.4 = 1.1 is kept, and its net is 3.0 × 1.1 / 1.5 = 2.2. The exact comparison relies
    // on both being rounded.
    EXPECT_EQ(rem["items"][0]["quantity"], 1.1);
    EXPECT_EQ(rem["items"][0]["net"], 2.2);
    EXPECT_FALSE(rem["items"][0].contains("id"));
    EXPECT_FALSE(rem["items"][0].contains("sale_id"));
    EXPECT_EQ(rem["items"][1]["quantity"], 3.0);
    EXPECT_EQ(rem["items"][1]["net"], 15.0);
    // Gross is 2.2 + 15 + 2 = 19.2, but the nets add up to 2.2 + 15 + 3 = 20.2. The difference of
    // -1 is held at 0 instead of becoming a negative discount.
    EXPECT_EQ(rem["subtotal"], 19.2);
    EXPECT_EQ(rem["total"], 20.2);
    EXPECT_EQ(rem["discount"], 0.0);
}

TEST_F(OfflineReturnsTest, AnOfflineRefundOfASaleTakenOnline) {
    // The server's sale record as the journal keeps it after an online sale.
    Record server_sale{{"id", "srv7"}, {"shift_id", "sh1"}, {"created_at", "2026-03-05T09:00:00"},
                       {"payment_method", "Nəğd"}, {"total", 12.0}, {"status", "completed"},
                       {"items", Record::array({{{"id", 1}, {"sale_id", "srv7"}, {"product_id", "p1"},
                                                 {"quantity", 1.25}, {"price", 8}, {"net", 10}},
                                                {{"id", 2}, {"sale_id", "srv7"}, {"product_id", "gone"},
                                                 {"quantity", 1}, {"net", 2}}})}};
    side->box().j_put(server_sale);
    EXPECT_TRUE(refund("srv7").get<bool>());
    const Record kept = side->box().j_get("srv7");
    EXPECT_EQ(kept["status"], "refunded");
    EXPECT_EQ(kept["refund_reason"], "Zay");
    // No shift was given with the refund, so the journal falls back to the sale's own.
    EXPECT_EQ(kept["refund_shift_id"], "sh1");
    EXPECT_EQ(stock("p1"), 11.25);

    const auto rows = side->box().pending();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "refund_sale");
    EXPECT_EQ(rows[0].payload["args"], Record::array({"srv7", "Admin", "Zay"}));
    // The queued time is the very one journalled, so a later replay can keep the moment of the
    // refund. The reason has moved into the arguments, and the shift fallback is not sent.
    EXPECT_EQ(rows[0].payload["kwargs"], Record({{"at", kept["refunded_at"]}}));

    // A second refund must neither queue another row nor raise the stock again.
    EXPECT_FALSE(refund("srv7").get<bool>());
    EXPECT_EQ(side->box().pending().size(), 1u);
    EXPECT_EQ(side->offline("get_sale", Record::array({"srv7"})), kept);
    EXPECT_TRUE(side->offline("get_sale", Record::array({"elsewhere"})).is_null());
}

TEST_F(OfflineReturnsTest, TheReturnRightIsCheckedHereAndACodesGrantTravelsWithItsReturn) {
    side->box().j_put(mixed_sale());
    side->log_in("aynur");
    EXPECT_THROW(refund("sale1"), PermissionError);
    EXPECT_THROW(partial("sale1", {{"0", 1}}), PermissionError);
    // With nobody logged in there is no role to check, and the return is refused.
    side->log_in("");
    EXPECT_THROW(refund("sale1"), PermissionError);

    side->log_in("aynur");
    cache_code_digests();
    // The spaces around the code are ignored, and the queued grant below holds it without them.
    EXPECT_EQ(side->offline("check_return_attempt", Record::array({" 4321 "})),
              Record::array({true, ""}));
    Record other = mixed_sale();
    other["id"] = "sale2";
    side->box().j_put(other);
    EXPECT_TRUE(partial("sale1", {{"0", 1}}).is_array());
    // The grant is used once: the next return needs a code again.
    EXPECT_THROW(refund("sale2"), PermissionError);
    // The code travels with the return it allowed, for the user who made it.
    EXPECT_EQ(queued_names(), Texts({"partial_return"}));
    EXPECT_EQ(side->box().pending()[0].payload["by"],
              Record({{"username", "aynur"}, {"return_code", "4321"}}));

    // A shop that lets cashiers return freely needs no code.
    side->remember("get_meta", Record::array({"cashier_return"}), Record::object(), "1");
    EXPECT_TRUE(refund("sale2").get<bool>());
}

TEST_F(OfflineReturnsTest, WrongReturnCodesAreCountedAndLockedOnTheTill) {
    try {
        side->offline("check_return_attempt", Record::array({"4321"}));
        ADD_FAILURE() << "a code checked with no digests kept";
    } catch (const net::ServerUnavailable& e) {
        EXPECT_STREQ(e.what(), net::NOT_CACHED_TEXT);
    }
    cache_code_digests();
    EXPECT_EQ(side->offline("check_return_attempt", Record::array({"777777777777"})),
              Record::array({true, ""}));  // the Admin card opens returns too
    // Four wrong tries get the plain refusal and the fifth locks. While locked, even the right
    // code is turned away.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(side->offline("check_return_attempt", Record::array({"1111"})),
                  Record::array({false, net::WRONG_CODE_OFFLINE}));
    EXPECT_EQ(side->offline("check_return_attempt", Record::array({"1111"})),
              Record::array({false, return_locked_now_message()}));
    EXPECT_EQ(side->offline("check_return_attempt", Record::array({"4321"})),
              Record::array({false, return_locked_message(11)}));
    // One audit row stands for the whole run of wrong tries, not one for each.
    EXPECT_EQ(queued_names(), Texts({"audit"}));
    // Ten minutes and a second after the lock, the right code works again.
    set_fake_now(local_time(2026, 3, 5, 12, 10, 1));
    EXPECT_EQ(side->offline("check_return_attempt", Record::array({"4321"})),
              Record::array({true, ""}));
}

// A shop without an Admin card (the server answers its setting with nothing) still checks
// the return code offline, and the card's empty setting opens nothing.
TEST_F(OfflineReturnsTest, AShopWithoutAnAdminCardChecksItsReturnCode) {
    side->remember("get_meta", Record::array({"return_code_hash"}), Record::object(), CODE_DIGEST);
    side->remember("get_meta", Record::array({"return_card_hash"}), Record::object(), nullptr);
    // An empty entry must not match the card setting that holds nothing.
    EXPECT_EQ(side->offline("check_return_attempt", Record::array({""})),
              Record::array({false, net::WRONG_CODE_OFFLINE}));
    EXPECT_EQ(side->offline("check_return_attempt", Record::array({"4321"})),
              Record::array({true, ""}));
}

TEST_F(OfflineReturnsTest, TheServersAnswersKeepTheJournalInStep) {
    side->box().j_put(mixed_sale());
    // A server answer of false, or a text in reply to a partial return, is a refusal, so the
    // journalled sale must stay as it was.
    side->answered("refund_sale", Record::array({"sale1", "Admin"}), false);
    EXPECT_EQ(side->box().j_get("sale1"), mixed_sale());
    side->answered("partial_return", Record::array({"sale1", {{"0", 1}}, "Admin"}), "Səhv sətir");
    EXPECT_EQ(side->box().j_get("sale1"), mixed_sale());

    // The refund's time comes from the till's clock and its shift from the call; no reason was
    // passed, so none is written.
    side->answered("refund_sale", Record::array({"sale1", "Admin"}), true, {{"shift_id", "sh9"}});
    Record kept = side->box().j_get("sale1");
    EXPECT_EQ(kept["status"], "refunded");
    EXPECT_EQ(kept["refunded_at"], "2026-03-05T12:00:00");
    EXPECT_EQ(kept["refund_shift_id"], "sh9");
    EXPECT_FALSE(kept.contains("refund_reason"));

    Record other = mixed_sale();
    other["id"] = "sale2";
    side->box().j_put(other);
    const Record server_remainder{{"id", "srv-rem"}, {"shift_id", "sh1"}, {"status", "completed"},
                                  {"created_at", "2026-03-05T12:00:00"}, {"total", 27.0}};
    side->answered("partial_return", Record::array({"sale2", {{"0", 1}}, "Admin"}),
                   Record::array({server_remainder, 9.5}));
    EXPECT_EQ(side->box().j_get("sale2")["status"], "refunded");
    // The remainder is journalled exactly as the server sent it, under the server's id, so that it
    // can be returned offline later.
    EXPECT_EQ(side->box().j_get("srv-rem"), server_remainder);
}

}  // namespace
}  // namespace varokan::testing
