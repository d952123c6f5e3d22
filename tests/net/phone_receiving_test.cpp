// Goods received, products created, stock-out lists and returns from a phone through the phone
// till's routes: the receipt booked once per client id however late the resend, the cost
// kept as the store keeps it, the rights of the phone user, and the return made by the phone
// user into the phone user's shift.
#include <gtest/gtest.h>

#include "store/clock.h"
#include "store/phone_receipt.h"
#include "tests/net/mobile_server_fixture.h"

namespace varokan::net {
namespace {

// Fixture for the goods routes. It adds oper1, who may receive goods and create products, beside
// the cashier kassa1 of the base fixture, who may do neither. Later counts rest on this start: two
// products, no receipts, tea at 4 pieces and sugar at 3. Another stocked product here would break
// those counts.
class PhoneGoods : public MobileServerTest {
  protected:
    void SetUp() override {
        MobileServerTest::SetUp();
        on_window([&] {
            store->add_user("oper1", "pass11", "Operator", "Orxan Operator");
            set_mobile_pin(*store, "oper1", "3333");
            // The cost has four decimals on purpose: a rounding to two places would turn 1.2345
            // into 1.23 and show up in the receipt and catalogue tests.
            tea_id = stocked("Çay", 2.5, 4, {{"cost", 1.2345}});
            // Sugar starts below its own minimum, 3 against 5, which is what puts it on the low
            // list of the stock-out test.
            sugar_id = stocked("Şəkər", 1.5, 3, {{"min_stock", 5}});
            supplier_id = text_of(store->add_supplier("Azər Qida", "0507770011")[0]);
            return Record();
        });
    }
    // Copies the phone's session fields over the request last, so a body key of the same name
    // gives way to the session. The body is taken by value, which lets a test send one Record
    // several times, with different phones too, unchanged.
    MobileReply send(const Record& phone, const std::string& path, Record body) {
        for (auto& [k, v] : phone.items()) body[k] = v;
        return post(path, body);
    }
    // Reads the table itself and not a route's answer, so a test sees what was stored, whatever
    // the phone was told.
    Record product_row(const std::string& id) {
        return on_window([&] {
            return store->conn().query_one("SELECT stock, cost, price FROM products WHERE id = ?", {id});
        });
    }
    // The SQL must name its number n, as in COUNT(*) AS n, because the result is read by that key.
    int64_t count(const std::string& sql) {
        return number_of(on_window([&] { return store->conn().query_one(sql)["n"]; }));
    }

    std::string tea_id, sugar_id, supplier_id;
};

// Books one invoice, then an offline copy under another rid, then 51 foreign ones, and at last
// resends the first. The resend must find its old receipt by rid: the totals at the end tell a
// second booking apart from a returned one.
TEST_F(PhoneGoods, AReceiptIsPostedOncePerClientIdAndKeepsTheCostAsStored) {
    const Record phone = phone_as("oper1", "3333");
    // Three lines go in and one is booked. The quantity 6 is sent as text and counts, the second
    // tea line with 9 is dropped and not added, and yox matches no product. Tea therefore goes
    // from 4 to 10, not to 19.
    const Record body{{"lines", Record::array({Record{{"id", tea_id}, {"qty", "6"}},
                                               Record{{"id", tea_id}, {"qty", 9}},
                                               Record{{"id", "yox"}, {"qty", 1}}})},
                      {"supplier_id", supplier_id},
                      {"paid", 2},
                      {"note", "  2 qutu   əzik "},
                      {"rid", "inv-0001 a"}};
    const MobileReply first = send(phone, "/api/receipt", body);
    ASSERT_EQ(field(first.body, "error"), "") << first.body;
    EXPECT_EQ(first.body["lines"], 1) << "one line per product; unknown products skipped";
    EXPECT_EQ(first.body["supplier"], "Azər Qida");
    const Record after = product_row(tea_id);
    EXPECT_DOUBLE_EQ(number_of(after["stock"]), 10);
    EXPECT_DOUBLE_EQ(number_of(after["cost"]), 1.2345) << "a line without a cost keeps the cost";
    const Record receipt = on_window([&] {
        return store->conn().query_one("SELECT note, username, paid FROM receipts");
    });
    // The note loses its outer blanks and the run of three inside becomes one; the phone's name
    // then follows in brackets after two spaces.
    EXPECT_EQ(receipt["note"], "2 qutu əzik  [Telefon 1]");
    EXPECT_EQ(receipt["username"], "oper1");

    // An invoice from the phone's offline queue is marked with the time it was entered.
    const TimePoint entered = local_time(2026, 3, 5, 9, 7) ;
    // The clock stands at 11:07, two hours after the entry at 09:07, so a note marked with the
    // time of arrival would not match the text looked up below.
    set_fake_now(entered + std::chrono::hours(2));
    Record offline = body;
    // A new rid makes this a receipt of its own although the lines are the same, so it adds
    // another 6 pieces of tea. With the old rid it would come back as the first receipt and the
    // offline mark would go untested.
    offline["rid"] = "offline1";
    // With no note of its own the receipt's text starts at the offline mark, so the whole note can
    // be compared by equality.
    offline["note"] = "";
    offline["offline_at"] = iso_seconds(entered);
    const MobileReply queued = send(phone, "/api/receipt", offline);
    // The real clock is put back before the assertion, because a failing ASSERT leaves the test at
    // once and would skip a reset placed after it.
    set_fake_now(std::nullopt);
    ASSERT_EQ(field(queued.body, "error"), "") << queued.body;
    EXPECT_EQ(number_of(on_window([&] {
                  return store->conn().query_one("SELECT COUNT(*) AS n FROM receipts WHERE note = ?",
                                                 {"(oflayn 05.03 09:07)  [Telefon 1]"})["n"];
              })),
              1);

    // Fifty other invoices later the phone's late resend still returns the same receipt.
    on_window([&] {
        // These go straight to the store function, each with a client id of its own, so none is
        // taken for a resend. They book sugar, which keeps the tea stock readable for the last
        // check.
        for (int i = 0; i < 51; ++i) {
            PhoneReceiptRequest r;
            r.user = Record{{"username", "oper1"}, {"full_name", "Orxan Operator"}};
            r.terminal = "Telefon 2";
            r.lines = Record::array({Record{{"id", sugar_id}, {"qty", 1}}});
            r.client_id = "other" + std::to_string(i);
            mobile_receipt(*store, r);
        }
        return Record();
    });
    const MobileReply late = send(phone, "/api/receipt", body);
    EXPECT_EQ(late.body["id"], first.body["id"]) << late.body;
    // One first receipt, one offline and 51 others make 53; a resend booked again would make 54.
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM receipts"), 53);
    // Tea is 4 + 6 from the first receipt + 6 from the offline one. The late resend adds nothing,
    // or this would be 22.
    EXPECT_DOUBLE_EQ(number_of(product_row(tea_id)["stock"]), 16);
}

// The cashier's requests are refused for the missing right and the operator's for their content,
// so the two phones together cover both kinds of refusal. The store is checked once after the
// loop: a wrong count there says that some case wrote, not which one.
TEST_F(PhoneGoods, RefusedReceiptsAndProductsWriteNothing) {
    const Record cashier = phone_as("kassa1", "1111");
    const Record oper = phone_as("oper1", "3333");
    // Some borders are easy to miss. A quantity of "2,5" is an error naming the product, while 0
    // leaves a receipt without lines and gets the same message as a body with no lines. The name
    // çAY clashes with the stocked Çay whatever the case, a single letter is no name, and a price
    // of 0.004 counts as no price.
    const struct {
        const Record* phone;
        const char* path;
        Record body;
        const char* message;
    } cases[] = {
        {&cashier, "/api/receipt", {{"lines", Record::array({Record{{"id", tea_id}, {"qty", 1}}})}},
         "Mal qəbulu hüququnuz yoxdur"},
        {&cashier, "/api/suppliers", Record::object(), "Mal qəbulu hüququnuz yoxdur"},
        {&cashier, "/api/product_new", {{"product", {{"name", "Kofe"}, {"price", 5}}}},
         "Yeni mal yaratmaq hüququnuz yoxdur"},
        {&oper, "/api/receipt", {{"lines", Record::array({Record{{"id", tea_id}, {"qty", "2,5"}}})}},
         "Çay: rəqəmləri düzgün yazın"},
        {&oper, "/api/receipt", {{"lines", Record::array({Record{{"id", tea_id}, {"qty", 0}}})}},
         "Qaimədə say yazılmış mal yoxdur"},
        {&oper, "/api/receipt", Record::object(), "Qaimədə say yazılmış mal yoxdur"},
        {&oper, "/api/receipt",
         {{"lines", Record::array({Record{{"id", tea_id}, {"qty", 1}}})}, {"supplier_id", "999"}},
         "Firma tapılmadı"},
        {&oper, "/api/product_new", {{"product", {{"name", "çAY"}, {"price", 5}}}}, "\"çAY\" adlı mal artıq var"},
        {&oper, "/api/product_new", {{"product", {{"name", "K"}, {"price", 5}}}}, "Malın adını yazın"},
        {&oper, "/api/product_new", {{"product", {{"name", "Kofe"}, {"price", "0.004"}}}}, "Satış qiymətini yazın"},
        {&oper, "/api/product_new", {{"product", {{"name", "Kofe"}, {"price", "beş"}}}}, "Qiyməti rəqəmlə yazın"},
        {&oper, "/api/product_new", {{"product", {{"name", "Kofe"}, {"price", -1}}}}, "Qiymət mənfi ola bilməz"},
    };
    for (const auto& c : cases) {
        const MobileReply r = send(*c.phone, c.path, c.body);
        EXPECT_EQ(field(r.body, "error"), c.message) << c.path << " " << c.body.dump();
    }
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM receipts"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM products"), 2);
    EXPECT_DOUBLE_EQ(number_of(product_row(tea_id)["stock"]), 4);
}

// Follows an untidy form into the catalogue row: blanks in the name are trimmed and joined,
// 48-6001 2 becomes 4860012, the price "12,5" is read as 12.5, and a missing category becomes
// Digər. The unit is kq, yet the barcode decides that the product is not weighed.
TEST_F(PhoneGoods, ANewProductComesBackAsItsCatalogueRowAndIsTheUsers) {
    const Record phone = phone_as("oper1", "3333");
    const MobileReply r = send(phone, "/api/product_new",
                               {{"product", {{"name", " Kofe  Lavazza "}, {"barcode", "48-6001 2"},
                                             {"unit", "kq"}, {"price", "12,5"}, {"cost", 8}}}});
    ASSERT_EQ(field(r.body, "error"), "") << r.body;
    const Record row = r.body["product"];
    EXPECT_EQ(row["n"], "Kofe Lavazza");
    EXPECT_EQ(row["b"], "4860012");
    EXPECT_EQ(row["p"], 12.5);
    EXPECT_EQ(row["c"], "Digər");
    EXPECT_EQ(row["w"], 0) << "a barcode means it is not weighed";
    EXPECT_EQ(row["s"], 0);
    EXPECT_EQ(row["k"], 8);
    EXPECT_FALSE(row.contains("im"));
    // The route has no desk user to fall back on here: the audit row must carry the login of the
    // phone session, and its details join the tidied product name with the user's full name.
    const Record audit = on_window([&] {
        return store->conn().query_one("SELECT username, details FROM audit_log WHERE action = 'Mobil kassa: yeni mal'");
    });
    EXPECT_EQ(audit["username"], "oper1");
    EXPECT_EQ(audit["details"], "Kofe Lavazza • Orxan Operator");
}

TEST_F(PhoneGoods, TheSupplierListAndTheCatalogueFollowTheUsersRight) {
    const Record oper = phone_as("oper1", "3333");
    const Record cashier = phone_as("kassa1", "1111");
    // The search ignores outer blanks and case, the Azerbaijani Ə included: " AZƏR " finds Azər
    // Qida. Below, 0507 finds the same supplier by the start of the phone number 0507770011, and
    // 055 finds none.
    const Record list = send(oper, "/api/suppliers", {{"q", " AZƏR "}}).body;
    ASSERT_EQ(list["suppliers"].size(), 1u) << list;
    EXPECT_EQ(list["suppliers"][0]["name"], "Azər Qida");
    EXPECT_TRUE(send(oper, "/api/suppliers", {{"q", "055"}}).body["suppliers"].empty());
    EXPECT_EQ(send(oper, "/api/suppliers", {{"q", "0507"}}).body["suppliers"].size(), 1u);

    const Record full = send(oper, "/api/products", Record::object()).body;
    const std::string key = field(full, "ver");
    // The key ends in r for the user who may receive goods. The cashier's request below sends this
    // very key and must still get a list, since the operator's rows hold the cost and the
    // cashier's must not.
    EXPECT_EQ(key.back(), 'r');
    EXPECT_EQ(full["products"][0]["k"], 1.2345);
    // A phone whose key still matches gets the short answer without products and keeps the list it
    // has.
    EXPECT_EQ(send(oper, "/api/products", {{"ver", key}}).body, (Record{{"ver", key}, {"same", true}}));
    const Record plain = send(cashier, "/api/products", {{"ver", key}}).body;
    ASSERT_EQ(plain["products"].size(), 2u) << "another user's key brings the list";
    EXPECT_FALSE(plain["products"][0].contains("k"));
    EXPECT_FALSE(plain["products"][0].contains("t"));

    // The code is 70 characters long and the message repeats 64 of them, so the length of the
    // answer does not follow whatever was scanned.
    const std::string long_code(70, '7');
    EXPECT_EQ(send(cashier, "/api/scan", {{"code", long_code}}).body["error"],
              "Barkod tapılmadı: " + std::string(64, '7'));
}

// Three products in three states: tea is sold from 4 down to 0 and is run out, sugar stands at 3
// under its minimum of 5 and is low, and Duz was stocked at 0 without a sale and belongs to
// neither list.
TEST_F(PhoneGoods, TheStockOutListShowsUsedGoodsRunOutAndLowGoods) {
    on_window([&] {
        stocked("Duz", 0.5, 0);
        store->add_sale(Record::array({Record{{"product_id", tea_id}, {"name", "Çay"}, {"price", 2.5}, {"quantity", 4}}}),
                        10.0, "Nağd");
        return Record();
    });
    const Record phone = phone_as("kassa1", "1111");
    const Record r = send(phone, "/api/stockout", {{"fresh", true}}).body;
    ASSERT_EQ(r["out"].size(), 1u) << r;
    EXPECT_EQ(r["out"][0]["n"], "Çay");
    ASSERT_EQ(r["low"].size(), 1u) << "a product never stocked is not run out";
    EXPECT_EQ(r["low"][0]["n"], "Şəkər");
    EXPECT_EQ(r["wh"], false);
}

// Adds a return code and a cash sale of two teas and one sugar, 2 × 2.5 + 1.5 = 6.5, which leaves
// 2 teas in stock. The admin makes the sale and kassa1 returns it, so the names and the shift
// checked later can come from nowhere but the phone session.
class PhoneReturn : public PhoneGoods {
  protected:
    void SetUp() override {
        PhoneGoods::SetUp();
        on_window([&] {
            store->set_return_code("5555");
            sale_id = text_of(store->add_sale(
                Record::array({Record{{"product_id", tea_id}, {"name", "Çay"}, {"price", 2.5}, {"quantity", 2}},
                               Record{{"product_id", sugar_id}, {"name", "Şəkər"}, {"price", 1.5}, {"quantity", 1}}}),
                6.5, "Nağd", "Admin", "admin")["id"]);
            return Record();
        });
    }
    std::string sale_id;
};

// Tries the return with a wrong code and with bad quantities before the right one, then reads the
// sale, the shift and the audit rows together. The failed tries must leave the sale returnable.
TEST_F(PhoneReturn, TheSellerReturnsPartOfASaleIntoTheirOwnShift) {
    const Record phone = phone_as("kassa1", "1111");
    // The code is sent in capitals, as a receipt prints it, and must still find the sale stored
    // under its own id.
    const Record found = send(phone, "/api/ret_find", {{"code", pyupper(sale_id)}}).body;
    ASSERT_EQ(found["sale"]["id"], sale_id) << found;
    EXPECT_EQ(found["need_code"], true);

    const Record wrong = send(phone, "/api/ret_do", {{"id", sale_id}, {"qty", {{"0", 1}}}, {"code", "0000"}}).body;
    EXPECT_NE(field(wrong, "error").find("Qaytarma kodu səhvdir"), std::string::npos) << wrong;
    // Quantities are keyed by the line's place in the sale, from "0". Neither this request nor the
    // next carries a code, yet both are answered about the quantities, so those are judged before
    // the code.
    EXPECT_EQ(field(send(phone, "/api/ret_do", {{"id", sale_id}, {"qty", {{"x", 1}}}}).body, "error"),
              "Say düzgün deyil");
    EXPECT_EQ(field(send(phone, "/api/ret_do", {{"id", sale_id}, {"qty", {{"0", 0}}}}).body, "error"),
              "Qaytarılacaq malı və sayını seçin");

    // One tea of two comes back for 2.5, in cash because the sale was paid in cash. Line "1" with
    // 0 stays with the buyer.
    const Record done = send(phone, "/api/ret_do",
                             {{"id", sale_id}, {"qty", {{"0", 1}, {"1", 0}}}, {"code", "5555"}, {"reason", "zay mal"}}).body;
    ASSERT_EQ(field(done, "error"), "") << done;
    EXPECT_EQ(done["returned"], 2.5);
    EXPECT_EQ(done["cash"], 2.5);
    EXPECT_EQ(done["debt_off"], 0);
    const std::string kept = field(done, "new");
    ASSERT_FALSE(kept.empty());
    const Record rows = on_window([&] {
        return Record{{"old", store->conn().query_one("SELECT status, refund_shift_id, refunded_by FROM sales WHERE id = ?", {sale_id})},
                      {"shift", store->conn().query_one("SELECT id FROM shifts WHERE username = 'kassa1' AND status = 'open'")},
                      {"audit", store->conn().query("SELECT username, action FROM audit_log WHERE action IN "
                                                     "('Qaytarma kodu səhv (mobil)', 'Qismən qaytarma', 'Mobil qaytarma') ORDER BY id")}};
    });
    // Even a partial return marks the old sale refunded as a whole; the id answered under new
    // stands for what the buyer keeps. That is also why the lookup at the end refuses the old id.
    EXPECT_EQ(rows["old"]["status"], "refunded");
    ASSERT_TRUE(rows["shift"].is_object()) << "the seller's shift is opened for the return";
    EXPECT_EQ(rows["old"]["refund_shift_id"], rows["shift"]["id"]);
    EXPECT_EQ(rows["old"]["refunded_by"], "Leyla Kassir");
    ASSERT_FALSE(rows["audit"].empty());
    // The wrong code's row is among those read, so a failed try must be logged under the phone
    // user as well.
    for (const Record& a : rows["audit"]) EXPECT_EQ(a["username"], "kassa1") << rows["audit"].dump();
    EXPECT_DOUBLE_EQ(number_of(product_row(tea_id)["stock"]), 3) << "one piece came back";

    EXPECT_EQ(field(send(phone, "/api/ret_find", {{"code", sale_id}}).body, "error"),
              "Çek " + pyupper(sale_id) + " artıq qaytarılıb");
}

// With the fiscal hook answering true, both return routes refuse with one message. The code sent
// is the right one, so the refusal cannot come from the code check, and the sale's total must
// still be 6.5 afterwards.
TEST_F(PhoneReturn, FiscalSendingStopsPhoneReturnsBeforeAnyStoreWork) {
    const Record phone = phone_as("kassa1", "1111");
    MobileTillHooks hooks;
    hooks.fiscal_on = [] { return true; };
    server->set_hooks(hooks);
    const char* refused = "Vergi kassası (NKA) qoşulub — qaytarmanı kassa kompüterində edin";
    EXPECT_EQ(field(send(phone, "/api/ret_find", {{"code", sale_id}}).body, "error"), refused);
    EXPECT_EQ(field(send(phone, "/api/ret_do", {{"id", sale_id}, {"qty", {{"0", 1}}}, {"code", "5555"}}).body, "error"),
              refused);
    EXPECT_EQ(number_of(on_window([&] { return store->get_sale(sale_id)["total"]; })), 6.5);
}

}  // namespace
}  // namespace varokan::net
