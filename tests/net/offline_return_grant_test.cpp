// A return code a till accepted while its server was away, replayed against a real server
// process: the code travels with the return it allowed and is good for that return alone, of
// the user who queued it. Neither a second return of that user, nor another user's, nor a
// return the server refused for another reason leaves the code's grant behind.
#include "net/offline_returns.h"
#include "tests/net/outage_fixture.h"

namespace varokan::testing {
namespace {

class OfflineReturnGrantTest : public OfflineOutageTest {
  protected:
    // The failed rows' reasons by row id.
    static std::map<std::string, std::string> refusals(net::RemoteStore& till) {
        std::map<std::string, std::string> out;
        for (const net::FailedCall& f : till.box().failed()) out[f.id] = f.error;
        return out;
    }
    // A refund queued as the till queues one (the row's user and the grants it was made
    // under), for the rows the till's own checks would not make today.
    static std::string queued_refund(net::RemoteStore& till, const std::string& sale,
                                     const std::string& shift, const Record& by) {
        return till.box().put("refund_sale", Record::array({sale, "Leyla Kassir", "Zay"}),
                              Record{{"shift_id", shift}}, "", by);
    }
};

TEST_F(OfflineReturnGrantTest, AReturnCodeIsGoodForItsOwnReturnOfItsOwnUserOnly) {
    auto till = open_till("127.0.0.1", "admin1", "123");
    till->set_return_code("4321");
    till->add_user("kassa2", "pass22", "Kassir", "Aynur Kassir");
    till->prefetch();  // the code's digests, which only an administrator's reads bring
    // The second cashier has logged in on this till, so the server takes her queued rows.
    ASSERT_FALSE(till->authenticate("kassa2", "pass22").is_null());
    ASSERT_FALSE(till->authenticate("kassa1", "pass11").is_null());
    const std::string shift = text_of(till->open_shift("kassa1", "Leyla Kassir", 10.0)["id"]);
    std::map<std::string, std::string> sale;
    const std::map<std::string, double> sold = {{"on code", 1},        {"refused", 1},
                                                {"partly refused", 2}, {"after", 1},
                                                {"other user", 1},     {"wrong code", 1}};
    for (const auto& [name, quantity] : sold)
        sale[name] = text_of(sell_tea(*till, quantity, nullptr, shift)["id"]);
    // Two sales are refunded online by an administrator.
    ASSERT_FALSE(till->authenticate("admin1", "123").is_null());
    ASSERT_TRUE(till->refund_sale(sale["refused"], "Admin", "Zay", shift));
    ASSERT_TRUE(till->refund_sale(sale["partly refused"], "Admin", "Zay", shift));
    ASSERT_FALSE(till->authenticate("kassa1", "pass11").is_null());
    till->wait_products_synced();
    server.kill();
    lose_link(*till);

    // In the order the rows go: a refund and a partial return on the right code the server
    // refuses (the sales are refunded already; the partial return's remainder sale stays
    // listed, not dropped); the same cashier's next return, with no code of its own (as a till
    // that still believed cashiers return freely queues it); the other cashier's; one on a
    // code the server no longer takes; and a return on the right code, made on the till.
    const Record kassa1{{"username", "kassa1"}};
    const Record on_code{{"username", "kassa1"}, {"return_code", "4321"}};
    struct Row {
        const char* sale;
        std::string id;
        const char* refusal;  // empty: taken
    };
    std::vector<Row> rows = {
        {"refused", queued_refund(*till, sale["refused"], shift, on_code), "Server qəbul etmədi"},
        {"partly refused",
         till->box().put("partial_return",
                         Record::array({sale["partly refused"], {{"0", 1}}, "Leyla Kassir", ""}),
                         Record{{"shift_id", shift}, {"new_sale_id", "remainder1"}}, "", on_code),
         "Bu çek artıq qaytarılıb və ya tapılmadı"},
        {"after", queued_refund(*till, sale["after"], shift, kassa1), "PermissionError"},
        {"other user", queued_refund(*till, sale["other user"], shift, {{"username", "kassa2"}}),
         "PermissionError"},
        {"wrong code",
         queued_refund(*till, sale["wrong code"], shift,
                       {{"username", "kassa1"}, {"return_code", "1111"}}),
         "PermissionError: Qaytarma kodu səhvdir"},
    };
    ASSERT_EQ(till->check_return_attempt("4321"), Record::array({true, ""}));
    ASSERT_TRUE(till->refund_sale(sale["on code"], "Leyla Kassir", "Zay", shift));
    rows.push_back({"on code", till->box().pending().back().id, ""});
    EXPECT_EQ(till->box().pending().back().payload["by"], on_code);

    server.start();
    send_all(*till);
    const auto failed = refusals(*till);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sale);
        if (!*row.refusal) {
            EXPECT_EQ(failed.count(row.id), 0u);
            continue;
        }
        ASSERT_EQ(failed.count(row.id), 1u);
        EXPECT_NE(failed.at(row.id).find(row.refusal), std::string::npos) << failed.at(row.id);
    }
    // Online, the cashier's grant is gone too: the code went with its return.
    EXPECT_THROW(till->refund_sale(sale["after"], "Leyla Kassir", "Zay", shift), PermissionError);
    till.reset();

    const ShopBook shop_book = read_shop(shift);
    const std::map<std::string, std::string> want = {
        {"on code", "refunded"}, {"refused", "refunded"},     {"partly refused", "refunded"},
        {"after", "completed"},  {"other user", "completed"}, {"wrong code", "completed"}};
    for (const auto& [name, status] : want)
        EXPECT_EQ(shop_book.status.at(sale[name]), status) << name;
    EXPECT_EQ(shop_book.status.count("remainder1"), 0u);
    EXPECT_DOUBLE_EQ(shop_book.tea_stock, 47);  // 50 - 7 sold + 4 back
    EXPECT_EQ(shop_book.shift["refund_count"], 3);
}

}  // namespace
}  // namespace varokan::testing
