// A phone sale through the phone till's sale route, on the loopback and in process: the prices,
// stock, shift and audit rows worked out on the computer for the phone session's user; a
// resend with the same phone id booking once; offline and credit sales; and every refusal
// writing nothing.
#include <gtest/gtest.h>

#include <ctime>

#include "store/clock.h"
#include "store/phone_sale.h"
#include "tests/net/mobile_server_fixture.h"

namespace varokan::net {
namespace {

// The moment in UTC with a trailing Z, as a phone's page writes its clock.
std::string format_utc(TimePoint t) {
    // A time_t counts whole seconds, so callers pass moments without a fraction if they compare
    // the result exactly. The text has 20 characters, and its first 19 are the part before the Z,
    // which the offset cases further down cut out to add a zone of their own.
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm parts{};
    gmtime_r(&secs, &parts);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return buf;
}

// Fixture for the sale route, with one product for each way of counting: tea by the piece, milk by
// the litre and cheese weighed in kq. No credit code is set here, so a credit sale needs none
// unless a test sets one.
class PhoneSale : public MobileServerTest {
  protected:
    void SetUp() override {
        MobileServerTest::SetUp();
        on_window([&] {
            store->add_user("oper1", "pass11", "Operator", "Orxan Operator");
            set_mobile_pin(*store, "oper1", "3333");
            tea_id = stocked("Çay", 2.5, 4);
            milk_id = stocked("Süd", 1.8, 2.5, {{"unit", "litr"}});
            cheese_id = stocked("Pendir", 10, 5, {{"weighed", true}, {"unit", "kq"}});
            customer_id = text_of(store->add_customer("Aynur Əliyeva", "0501234567"));
            return Record();
        });
    }
    // The quantity is a Record so that a test can send a number, a numeric text or nonsense such
    // as "iki" through the same helper.
    Record line(const std::string& id, Record qty) const { return Record{{"id", id}, {"qty", std::move(qty)}}; }
    // The extra fields go in last, so they may also replace the lines or the method.
    Record sale(Record lines, const std::string& method, Record more = Record::object()) const {
        Record body{{"lines", std::move(lines)}, {"method", method}};
        for (auto& [k, v] : more.items()) body[k] = v;
        return body;
    }
    // Posts in process, with no socket. The session fields are laid over a copy of the body, so
    // the same body can be sent again.
    MobileReply sell(const Record& phone, const Record& body) {
        Record req = body;
        for (auto& [k, v] : phone.items()) req[k] = v;
        return post("/api/sale", req);
    }
    int64_t count(const std::string& sql) {
        return number_of(on_window([&] { return store->conn().query_one(sql)["n"]; }));
    }
    // Reads the stored stock directly; the id must exist, since the row is used without a check.
    double stock_of(const std::string& id) {
        return number_of(on_window([&] {
            return store->conn().query_one("SELECT stock FROM products WHERE id = ?", {id})["stock"];
        }));
    }

    std::string tea_id, milk_id, cheese_id, customer_id;
};

// The one test here that starts the listener and goes through post_http. It sells two teas, sends
// the identical request again, and then reads the sale joined to its shift to see whose work it
// was booked as.
TEST_F(PhoneSale, ACashSaleOverTheLoopbackIsBookedOnceForThePhoneUser) {
    server->start("127.0.0.1");
    const Record phone = phone_as("kassa1", "1111");
    // The phone's price and user are not its to say: the store prices, the session acts.
    Record lines = Record::array({line(tea_id, 2)});
    // Had this price counted, the total would be 0.02. The store's own price gives 2 × 2.5 = 5.0,
    // and the 10 given leaves 5.0 change. In the same way the admin sent under user below must not
    // show up as the cashier.
    lines[0]["price"] = 0.01;
    const Record body = sale(lines, "Nağd",
                             {{"sale_id", "ab-12 cd"}, {"given", "10"}, {"cols", 48},
                              {"user", {{"username", "admin"}, {"role", "Admin"}}}});
    const MobileReply first = post_http("/api/sale", phone, body);
    ASSERT_EQ(first.status, 200) << first.body;
    const Record s = first.body["sale"];
    EXPECT_EQ(s["id"], "ab12cd");
    EXPECT_EQ(s["no"], "AB12CD");
    EXPECT_EQ(s["total"], 5.0);
    EXPECT_EQ(s["given"], 10.0);
    EXPECT_EQ(s["change"], 5.0);
    EXPECT_EQ(s["method"], "Nağd");

    // The resend is recognised by the cleaned id ab12cd. Were it booked again there would be two
    // sales and the stock would fall to 0 instead of staying at 2.
    const MobileReply again = post_http("/api/sale", phone, body);
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.body["sale"]["id"], "ab12cd");
    EXPECT_EQ(again.body["sale"]["given"], nullptr) << "a resend returns the stored sale as it is";
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM sales"), 1);
    EXPECT_DOUBLE_EQ(stock_of(tea_id), 2);

    const Record row = on_window([&] {
        return store->conn().query_one(
            "SELECT s.cashier, s.cashier_username, s.terminal, s.cash_part, sh.username, "
            "sh.opening_cash FROM sales s JOIN shifts sh ON sh.id = s.shift_id");
    });
    EXPECT_EQ(row["cashier"], "Leyla Kassir");
    EXPECT_EQ(row["cashier_username"], "kassa1");
    EXPECT_EQ(row["terminal"], "Telefon 1");
    EXPECT_EQ(row["cash_part"], 5.0);
    EXPECT_EQ(row["username"], "kassa1") << "the seller's own shift, opened by the sale";
    EXPECT_EQ(number_of(row["opening_cash"]), 0);
    server->stop();
}

// Every case has one reason to fail, and a refusal still travels with status 200: the phone has to
// look at error in the body. The checks after the loop cover all the cases together.
TEST_F(PhoneSale, RefusalsCarryTheirMessageAndWriteNothing) {
    const Record phone = phone_as("kassa1", "1111");
    // Payment names must match to the letter, so nağd is refused. The two tea lines are summed, 3
    // + 2 = 5 against a stock of 4, though either alone would fit. The last case sends an
    // unreadable offline_at with a credit sale: the field being there is enough to refuse it, and
    // that answer comes before the one about the missing customer.
    const struct {
        Record body;
        const char* message;
    } cases[] = {
        {sale(Record::array({line(tea_id, 1)}), "Nəğd"), "Ödəniş üsulu səhvdir"},
        {sale(Record::array({line(tea_id, 1)}), "nağd"), "Ödəniş üsulu səhvdir"},
        {sale(Record::array(), "Nağd"), "Səbət boşdur"},
        {sale(Record::array({line(tea_id, "2,5")}), "Nağd"), "Səbətdə tapılmayan mal var — siyahını yeniləyin"},
        {sale(Record::array({line(tea_id, "iki")}), "Nağd"), "Səbətdə tapılmayan mal var — siyahını yeniləyin"},
        {sale(Record::array({line(tea_id, 0)}), "Nağd"), "Səbətdə tapılmayan mal var — siyahını yeniləyin"},
        {sale(Record::array({line("yox", 1)}), "Nağd"), "Səbətdə tapılmayan mal var — siyahını yeniləyin"},
        // a piece quantity of a half or less would book a line of nothing
        {sale(Record::array({line(tea_id, 0.5)}), "Nağd"), "Səbətdə tapılmayan mal var — siyahını yeniləyin"},
        {sale(Record::array({line(tea_id, 3), line(tea_id, 2)}), "Kart"), "Çay: stokda cəmi 4 ədəd var"},
        {sale(Record::array({line(milk_id, 3)}), "Nağd"), "Süd: stokda cəmi 2.5 litr var"},
        {sale(Record::array({line(tea_id, 1)}), "Nağd", {{"pct", 12}}),
         "Sizin endirim limitiniz ara cəmin 10%-dir. Bu endirim 12.0% edir. Admindən kömək istəyin."},
        {sale(Record::array({line(tea_id, 1)}), "Nağd", {{"customer_id", "999"}}), "Müştəri tapılmadı"},
        {sale(Record::array({line(tea_id, 1)}), "Nisyə"), "Nisyə üçün müştəri seçin"},
        {sale(Record::array({line(tea_id, 1)}), "Nisyə", {{"offline_at", "bu gün"}}), "Nisyə satış oflayn edilmir"},
    };
    for (const auto& c : cases) {
        const MobileReply r = sell(phone, c.body);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(field(r.body, "error"), c.message) << c.body.dump();
    }
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM sales"), 0);
    // The order of work matters here: the shift may be opened only once the sale is known to go
    // through.
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM shifts"), 0) << "no shift is opened for a refused sale";
    EXPECT_DOUBLE_EQ(stock_of(tea_id), 4);
}

// Pieces are rounded to whole numbers and weighed goods to three decimals: 1.5 teas become 2 and
// "0.3456" of cheese becomes 0.346. The quantities are read from the stored sale lines in the
// order they were sent.
TEST_F(PhoneSale, QuantitiesAreRoundedAsTheProductIsSold) {
    const Record phone = phone_as("kassa1", "1111");
    const MobileReply r = sell(phone, sale(Record::array({line(tea_id, 1.5), line(cheese_id, "0.3456")}), "Kart"));
    ASSERT_EQ(field(r.body, "error"), "") << r.body;
    const Record items = on_window([&] {
        return Record(store->conn().query("SELECT product_id, quantity FROM sale_items ORDER BY id"));
    });
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(number_of(items[0]["quantity"]), 2);
    EXPECT_DOUBLE_EQ(number_of(items[1]["quantity"]), 0.346);
}

// A credit sale the store refuses at its limit leaves nothing behind, not even the seller's
// shift that the sale would have opened.
TEST_F(PhoneSale, ACreditSaleOverTheLimitOpensNoShift) {
    // A customer of its own with a limit of 1, so that the sale of 2 × 2.5 = 5.0 goes over it,
    // while the fixture's customer stays without a limit for the other tests.
    const std::string limited = text_of(on_window([&] {
        const Record id = store->add_customer("Limitli Alıcı", "0559998877");
        store->set_customer_credit_limit(id, 1);
        return id;
    }));
    const Record phone = phone_as("oper1", "3333");
    const MobileReply r = sell(phone, sale(Record::array({line(tea_id, 2)}), "Nisyə", {{"customer_id", limited}}));
    // Looks for a part of the message only, so the rest of its wording may change without breaking
    // the test.
    EXPECT_NE(field(r.body, "error").find("borc limiti"), std::string::npos) << r.body;
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM sales"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM shifts"), 0);
    EXPECT_DOUBLE_EQ(stock_of(tea_id), 4);
}

// The same sale is sent with a wrong code and then with the right one. The first try must leave no
// sale but must leave an audit row, so the log has two rows in the end, in that order.
TEST_F(PhoneSale, ACreditSaleNeedsTheCodeAndIsAuditedUnderThePhoneUser) {
    // Setting this code is what makes the route ask for one; the customer search test sells on
    // credit without it.
    on_window([&] { return store->set_pos_code("credit", "4321"); });
    const Record phone = phone_as("oper1", "3333");
    const Record body = sale(Record::array({line(tea_id, 2)}), "Nisyə", {{"customer_id", customer_id}, {"code", "0000"}});
    EXPECT_EQ(field(sell(phone, body).body, "error"), "Nisyə üçün Admin kodu səhvdir");
    EXPECT_EQ(count("SELECT COUNT(*) AS n FROM sales"), 0);

    Record right = body;
    right["code"] = "4321";
    const MobileReply r = sell(phone, right);
    ASSERT_EQ(field(r.body, "error"), "") << r.body;
    EXPECT_EQ(r.body["sale"]["customer"], "Aynur Əliyeva");
    const Record row = on_window([&] {
        return store->conn().query_one("SELECT credit_part, cash_part, card_part FROM sales");
    });
    // The whole 2 × 2.5 goes to the credit part. A cash part other than 0 would count money in the
    // shift that nobody paid.
    EXPECT_EQ(number_of(row["credit_part"]), 5.0);
    EXPECT_EQ(number_of(row["cash_part"]), 0);
    const Record audit = on_window([&] {
        return Record(store->conn().query(
            "SELECT username, action FROM audit_log WHERE action IN ('Nisyə kodu səhv', 'Nisyə satış') ORDER BY id"));
    });
    ASSERT_EQ(audit.size(), 2u) << audit.dump();
    EXPECT_EQ(audit[0]["action"], "Nisyə kodu səhv");
    EXPECT_EQ(audit[1]["action"], "Nisyə satış");
    for (const Record& a : audit) EXPECT_EQ(a["username"], "oper1") << "the phone user acts, not the desk's";
}

// Offline goods have already left the shop, so the sale is taken although 6 teas are asked of 4,
// where an online sale is refused. The stock ends at 0 and not at -2, and the shortage leaves an
// audit row to be looked into.
TEST_F(PhoneSale, AnOfflineSaleKeepsItsTimeGoesShortOfStockAndIsAudited) {
    const Record phone = phone_as("kassa1", "1111");
    // The fraction is cut off because both the text sent and the stored time hold whole seconds.
    // Two hours back is well inside the week that an offline time may be old.
    const TimePoint two_hours_ago = std::chrono::time_point_cast<std::chrono::seconds>(now()) - std::chrono::hours(2);
    const std::string utc = format_utc(two_hours_ago);
    const MobileReply r = sell(phone, sale(Record::array({line(tea_id, 6)}), "Nağd", {{"offline_at", utc}}));
    ASSERT_EQ(field(r.body, "error"), "") << r.body;
    const Record row = on_window([&] { return store->conn().query_one("SELECT created_at, terminal FROM sales"); });
    // The phone wrote UTC and the row must hold the same moment in the computer's own time, so
    // storing the text as it came would fail wherever the zone is not UTC.
    EXPECT_EQ(row["created_at"], iso_seconds(two_hours_ago)) << utc;
    EXPECT_EQ(row["terminal"], "Telefon 1 (oflayn)");
    EXPECT_DOUBLE_EQ(stock_of(tea_id), 0) << "the stock stops at nothing";
    EXPECT_EQ(audit_of("Mobil oflayn satış").size(), 1u);
}

// The credit sale at the start gives the customer a debt of 2 × 2.5 = 5.0 to show. The second
// customer has no phone number, which must come back as an empty text and must not hide the row
// from a search by name.
TEST_F(PhoneSale, CustomersAreFoundByNameOrPhoneAndCarryTheirDebt) {
    const Record phone = phone_as("kassa1", "1111");
    ASSERT_EQ(field(sell(phone, sale(Record::array({line(tea_id, 2)}), "Nisyə", {{"customer_id", customer_id}})).body,
                    "error"),
              "");
    // a wholesale buyer needs no phone
    on_window([&] { return store->add_customer("Orxan Vəliyev", "", "", 1); });
    // This route answers with a bare list, so the size of the body is the number of customers
    // found.
    auto find = [&](const Record& q) {
        Record req{{"q", q}};
        for (auto& [k, v] : phone.items()) req[k] = v;
        return post("/api/customers", req).body;
    };
    const Record by_name = find("aynur");
    ASSERT_EQ(by_name.size(), 1u) << by_name;
    EXPECT_EQ(by_name[0]["phone"], "0501234567");
    EXPECT_EQ(by_name[0]["debt"], 5.0) << "the credit sale's debt";
    // The blank is dropped and 12345 is looked for inside 0501234567, so a number may be typed in
    // groups and from its middle.
    EXPECT_EQ(find("123 45").size(), 1u) << "by the digits of the phone";
    EXPECT_EQ(find("").size(), 2u);
    const Record no_phone = find("orxan");
    ASSERT_EQ(no_phone.size(), 1u);
    EXPECT_EQ(no_phone[0]["phone"], "");
    // A long text is searched as its first 40 characters.
    EXPECT_EQ(find("Aynur" + std::string(45, ' ') + "x").size(), 1u);
}

// The receipt parts and the printer come from the window; the routes pick the width, pass the
// printer's own message on and ask the window to refresh after each sale.
TEST_F(PhoneSale, ReceiptsArePrintedAndRebuiltThroughTheWindow) {
    // The hooks below keep references to these two locals, so they must not be called once the
    // test body has ended.
    std::vector<int> widths;
    int refreshes = 0;
    MobileTillHooks hooks;
    hooks.receipt_payload = [&](const Record& sale, int cols) {
        widths.push_back(cols);
        return Record{{"text", "Çek " + field(sale, "id")}};
    };
    // The printer hook reports failure by throwing, and the route has to turn the exception's text
    // into error instead of letting it escape.
    hooks.print_receipt = [](const Record&, const Record&) { throw std::runtime_error("Printer cavab vermir"); };
    hooks.after_sale = [&] { ++refreshes; };
    server->set_hooks(hooks);
    const Record phone = phone_as("kassa1", "1111");
    const MobileReply sold = sell(phone, sale(Record::array({line(tea_id, 1)}), "Kart", {{"sale_id", "r1"}}));
    EXPECT_EQ(sold.body["text"], "Çek r1") << sold.body;
    EXPECT_EQ(refreshes, 1);
    // A width counts as a number or as text, and anything but 48 falls back to 32, a missing value
    // included.
    for (const Record& cols : {Record(48), Record("48"), Record(80), Record("80"), Record()}) {
        Record req{{"sale_id", "r1"}, {"cols", cols}};
        for (auto& [k, v] : phone.items()) req[k] = v;
        EXPECT_EQ(post("/api/reprint", req).body["text"], "Çek r1");
    }
    // The first 32 comes from the sale itself, which sent no width. The reprints follow in order:
    // 48 and "48" give 48, then 80, "80" and null give 32.
    EXPECT_EQ(widths, (std::vector<int>{32, 48, 48, 32, 32, 32}));
    Record unknown{{"sale_id", "yox"}};
    for (auto& [k, v] : phone.items()) unknown[k] = v;
    EXPECT_EQ(post("/api/reprint", unknown).body["error"], "Çek tapılmadı");
    // An unknown sale is answered before the printer is tried; otherwise the message would be the
    // printer's own, as it is for r1 below.
    EXPECT_EQ(post("/api/print", unknown).body["error"], "Çek tapılmadı");
    Record known = unknown;
    known["sale_id"] = "r1";
    EXPECT_EQ(post("/api/print", known).body["error"], "Printer cavab vermir");
}

// The id goes into the store as the sale's key, so the same input must give the same result on
// each resend. Signs and blanks are dropped, letters such as Ə and ş stay, 20 characters are cut
// to 12, a number is read as its text, and null or signs alone give an empty id.
TEST(PhoneSaleRules, ThePhonesSaleIdKeepsLettersAndDigitsUpToTwelve) {
    const struct {
        Record given;
        const char* cleaned;
    } cases[] = {
        {"ab-12 cd", "ab12cd"}, {"abcdefghij0123456789", "abcdefghij01"}, {"-- !?", ""},
        {nullptr, ""},          {"Əli-5 ş", "Əli5ş"},                    {12345, "12345"},
    };
    for (const auto& c : cases) EXPECT_EQ(MobileServer::clean_sale_id(c.given), c.cleaned) << c.given;
}

// The window runs from seven days back to five minutes ahead of the computer's clock. Outside it,
// or if the text cannot be read in full, the function returns nullopt and no offline time is
// given.
TEST(PhoneSaleRules, AnOfflineTimeIsUsedOnlyWithinAWeekAndFiveMinutes) {
    const TimePoint at = local_time(2026, 3, 5, 12, 0, 0);
    // The clock is fixed at noon on 5 March because the borders are tested to the second: 26
    // February 12:00:00 still holds and 11:59:59 does not.
    set_fake_now(at);
    using namespace std::chrono;
    // A text without a zone is local time; Z or an offset is converted. For +04:00 the written
    // hour is two ahead of UTC at noon, and taking off four gives two hours before noon. A clock 3
    // minutes fast is pulled back to now, 10 minutes is refused, and junk after the Z spoils the
    // whole text.
    const struct {
        Record given;
        std::optional<TimePoint> local;
    } cases[] = {
        {"2026-03-05T10:00:00", at - hours(2)},
        {format_utc(at - hours(2)), at - hours(2)},
        {format_utc(at - hours(2)) + "junk", std::nullopt},
        // the same moment written four hours east of UTC
        {format_utc(at + hours(2)).substr(0, 19) + "+04:00", at - hours(2)},
        {format_utc(at + hours(2)).substr(0, 19) + "+0400", at - hours(2)},
        {"2026-03-05T12:03:00", at},  // a phone clock a little fast: now
        {"2026-03-05T12:10:00", std::nullopt},
        {"2026-02-26T12:00:00", at - hours(24 * 7)},  // a week back to the second still holds
        {"2026-02-26T11:59:59", std::nullopt},
        {"2026-03-05T10:00:00.250", at - hours(2) + milliseconds(250)},
        {"", std::nullopt},
        {"dünən", std::nullopt},
    };
    // EXPECT lets the loop run on after a mismatch, so the line that puts the real clock back is
    // reached in that case too.
    for (const auto& c : cases) EXPECT_EQ(phone_offline_time(c.given), c.local) << c.given;
    set_fake_now(std::nullopt);
}

}  // namespace
}  // namespace varokan::net
