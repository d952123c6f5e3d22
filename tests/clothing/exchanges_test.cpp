// Exchanges: what a receipt still allows, over-returns refused per product, the exchange sale
// with its stock, cash and rows written together, the credit of a whole line, the return
// right and the audit line.
#include "store/refund_rights.h"
#include "tests/clothing/geyim_fixture.h"

namespace varokan::testing {
namespace {

class ExchangesTest : public GeyimTest {
  protected:
    // The base set-up has to run first, since it opens the store the model is made in. Every test
    // then starts with 10 pieces each of sizes M and L.
    void SetUp() override {
        GeyimTest::SetUp();
        mid = shirt("Köynək", "Ağ", "M, L");
        m = variant(mid, "Ağ", "M");
        l = variant(mid, "Ağ", "L");
        set_stock(m, 10);
        set_stock(l, 10);
    }
    // A returned line carries the net price of one piece, after any discount, and a positive
    // quantity; the store turns the sign when it writes the sale.
    Record back(const std::string& pid, double qty, double unit_net) {
        return {{"product_id", pid}, {"quantity", qty}, {"unit_net", unit_net}};
    }
    // Builds a till line from the product as it is now, without a discount. The id must belong to
    // a listed product, because the pointer is used unchecked.
    Record new_line(const std::string& pid, double qty) {
        const Record* p = store->product_by_id(pid);
        return {{"product_id", pid}, {"name", (*p)["name"]}, {"price", (*p)["price"]},
                {"quantity", qty}, {"net", number_of((*p)["price"]) * qty}};
    }
    // `total` is new goods minus returned goods: negative pays the customer, zero is an even swap.
    // An empty `orig` means an exchange without a receipt.
    Record exchange(const Record& fresh, const Record& returned, double total,
                    const std::string& orig = "", const Record& shift = nullptr) {
        return gy().gy_exchange(fresh, returned, total, "Nağd", "Kassir", "kassir", shift, nullptr, orig);
    }
    // The cast to `unsigned char` matters: `std::toupper` is undefined for negative values, which
    // a plain `char` may hold. Bytes of non-ASCII letters are not meant to change, so this is for
    // ids, not names.
    static std::string upper_ascii_copy(std::string t) {
        for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return t;
    }
    static std::string typed_id(const Record& sale) { return upper_ascii_copy(text_of(sale["id"])); }
    double stock_of(const std::string& pid) { return number_of(store->product_by_id(pid)->at("stock")); }
    std::string mid, m, l;
};

TEST_F(ExchangesTest, WhatWasExchangedComesOffTheEarliestLinesFirst) {
    const Record sale = sell({{m, 2}, {m, 3}});
    // Four pieces back use up the first line of 2 and take 2 of the second line's 3, leaving 1
    // there.
    exchange(Record::array(), Record::array({back(m, 4, 30)}), -120, text_of(sale["id"]));
    const Record left = gy().gy_returnable(text_of(sale["id"]));
    // The used-up line is not offered at all, and `sold` on the remaining one still tells the 3
    // first sold, not what is left.
    ASSERT_EQ(left["items"].size(), 1u);
    EXPECT_DOUBLE_EQ(number_of(left["items"][0]["quantity"]), 1);
    EXPECT_DOUBLE_EQ(number_of(left["items"][0]["sold"]), 3);
    EXPECT_DOUBLE_EQ(number_of(left["items"][0]["unit_net"]), 30);
    EXPECT_EQ(left["sale"]["id"], sale["id"]);
    // Looking up an unknown receipt gives null, while an exchange against one is refused with a
    // message.
    EXPECT_TRUE(gy().gy_returnable("nothing").is_null());
}

TEST_F(ExchangesTest, AnExchangeMovesStockAndCashAndRecordsItsRows) {
    const Record sale = sell({{m, 2}});
    const Record shift = store->open_shift("admin", "Admin", 50);
    // The receipt number is typed in capitals here: the lookup must find the sale all the same,
    // and the exchange row must keep the id as the sale has it.
    const std::string typed = upper_ascii_copy(text_of(sale["id"]));
    const Record done = exchange(Record::array({new_line(l, 1)}), Record::array({back(m, 1, 30)}), 0,
                                 typed, shift["id"]);
    EXPECT_DOUBLE_EQ(stock_of(m), 9);   // 10 − 2 sold + 1 back
    EXPECT_DOUBLE_EQ(stock_of(l), 9);
    EXPECT_EQ(done["shift_id"], shift["id"]);
    // New goods come first and returned ones after them, with quantity and net both negative: 30 −
    // 30 makes the total 0.
    ASSERT_EQ(done["items"].size(), 2u);
    EXPECT_DOUBLE_EQ(number_of(done["items"][1]["quantity"]), -1);
    EXPECT_DOUBLE_EQ(number_of(done["items"][1]["net"]), -30);
    EXPECT_DOUBLE_EQ(number_of(done["total"]), 0);
    const Record row = store->conn().query_one("SELECT * FROM gy_exchanges");
    EXPECT_EQ(row["sale_id"], done["id"]);
    EXPECT_EQ(row["orig_sale"], sale["id"]);
    // The row holds the value taken back as a positive amount, unlike the negative line in the
    // sale.
    EXPECT_DOUBLE_EQ(number_of(row["amount"]), 30);
    EXPECT_EQ(row["created_at"], "2026-05-10T12:30:15");
    // The exchange sale offers only its new goods.
    const Record offered = gy().gy_returnable(text_of(done["id"]));
    // The returned line sits in this sale with −1 piece and must not be offered for another
    // return.
    ASSERT_EQ(offered["items"].size(), 1u);
    EXPECT_EQ(offered["items"][0]["product_id"], l);
    EXPECT_EQ(audit_details("Dəyişdirmə"),
              Texts{"Çek " + typed_id(done) + " (köhnə çek " + typed + ") • geri 30.00 ₼, yeni 30.00 ₼, fərq 0.00 ₼"});
}

TEST_F(ExchangesTest, TakingGoodsBackOnlyPaysTheDifferenceOut) {
    const Record sale = sell({{m, 1}});
    // The line with quantity 0 is dropped before the checks: L was not on this receipt, yet it
    // causes no refusal, no sale line and no exchange row.
    const Record done = exchange(Record::array(), Record::array({back(m, 1, 30), back(l, 0, 30)}), -30,
                                 text_of(sale["id"]));
    EXPECT_DOUBLE_EQ(number_of(done["total"]), -30);
    EXPECT_DOUBLE_EQ(number_of(done["cash_part"]), -30);
    EXPECT_EQ(done["items"].size(), 1u);
    EXPECT_EQ(count("gy_exchanges"), 1);
}

TEST_F(ExchangesTest, TwoLinesOfOneProductCannotTakeBackMoreThanWasSold) {
    const Record sale = sell({{m, 2}});
    const std::string id = text_of(sale["id"]);
    // Each line alone fits in the 2 sold, but together they ask for 2.5, so the quantities must be
    // summed per product. The total matches 2.5 × 30 = 75, which leaves the quantity as the one
    // reason to refuse.
    EXPECT_EQ(refusal([&] { exchange(Record::array(), Record::array({back(m, 1.5, 30), back(m, 1, 30)}), -75, id); }),
              "Köynək · Ağ · M: çekdə bu qədər yoxdur");
    EXPECT_EQ(count("sales"), 1);
    exchange(Record::array(), Record::array({back(m, 2, 30)}), -60, id);
    // The receipt is now used up: 2 sold − 2 taken back earlier leaves 0, so even one more piece
    // is refused.
    EXPECT_EQ(refusal([&] { exchange(Record::array(), Record::array({back(m, 1, 30)}), -30, id); }),
              "Köynək · Ağ · M: çekdə bu qədər yoxdur");
}

TEST_F(ExchangesTest, RefusalsBeforeAnythingIsWritten) {
    const Record sale = sell({{m, 1}});
    const std::string id = text_of(sale["id"]);
    struct Case {
        Record returned;
        double total;
        std::string orig, message;
    };
    // An unknown product has no name to show, hence the `?` when a receipt is given; without a
    // receipt the product itself is looked up and reported missing. The last total is 0.02 off the
    // right −30, which is too much.
    const std::vector<Case> cases = {
        {Record::array(), 0, id, "Geri alınan malı seçin"},
        {Record::array({back("ghost", 1, 5)}), -5, id, "?: çekdə bu qədər yoxdur"},
        {Record::array({back("ghost", 1, 5)}), -5, "", "Geri alınan mal tapılmadı"},
        {Record::array({back(m, 1, 30)}), -30, "yoxdur", "Köhnə çek tapılmadı"},
        {Record::array({back(m, 1, 30)}), -29.98, id, "Dəyişdirmənin cəmi uyğun gəlmir"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal([&] { exchange(Record::array(), c.returned, c.total, c.orig); }), c.message);
    EXPECT_EQ(count("sales"), 1);
    EXPECT_EQ(count("gy_exchanges"), 0);
    // A refunded sale has already given everything back, so both reading it and exchanging against
    // it are refused with the same message.
    store->refund_sale(id, "Admin");
    const std::string gone = "Çek " + typed_id(sale) + " qaytarılıb — dəyişdirmək olmaz";
    EXPECT_EQ(refusal([&] { gy().gy_returnable(id); }), gone);
    EXPECT_EQ(refusal([&] { exchange(Record::array(), Record::array({back(m, 1, 30)}), -30, id); }), gone);
}

TEST_F(ExchangesTest, TakingAWholeLineBackCreditsItsWholeNet) {
    // The line was sold below its price, 100 instead of 3 × 40 = 120, and 100 does not divide
    // evenly by 3, so the rounded price of one piece cannot give back the full net.
    Record items = Record::array({{{"product_id", m}, {"name", "K"}, {"price", 40}, {"quantity", 3}, {"net", 100}}});
    const Record sale = store->add_sale(items, 100, "Nağd");
    const std::string id = text_of(sale["id"]);
    EXPECT_DOUBLE_EQ(number_of(gy().gy_returnable(id)["items"][0]["unit_net"]), 33.33);
    exchange(Record::array(), Record::array({back(m, 1, 33.33)}), -33.33, id);
    // After the first piece 100 − 33.33 = 66.67 is left. A total of 66.65 is 0.02 away and
    // refused, while 66.66 below is 0.01 away and accepted.
    EXPECT_EQ(refusal([&] { exchange(Record::array(), Record::array({back(m, 2, 33.33)}), -66.65, id); }),
              "Dəyişdirmənin cəmi uyğun gəlmir");
    // 2 × 33.33 = 66.66 as the till computes it; the store credits the 66.67 left.
    const Record done = exchange(Record::array(), Record::array({back(m, 2, 33.33)}), -66.66, id);
    EXPECT_DOUBLE_EQ(number_of(done["total"]), -66.67);
    // 33.33 + 66.67 = 100: the last return takes the rounding remainder, so the credits add up to
    // exactly what was paid.
    EXPECT_DOUBLE_EQ(number_of(store->conn().scalar("SELECT SUM(amount) FROM gy_exchanges")), 100);
}

TEST_F(ExchangesTest, TheSaleAndItsRowsStandOrFallTogether) {
    const Record sale = sell({{m, 1}});
    // Without this table the exchange rows cannot be written, so the exchange sale, which goes
    // into another table, must be undone as well.
    sql("DROP TABLE gy_exchanges");
    EXPECT_ANY_THROW(exchange(Record::array(), Record::array({back(m, 1, 30)}), -30, text_of(sale["id"])));
    EXPECT_EQ(count("sales"), 1);
    // The stock is read from the database again, so that the check sees what was really kept: 10 −
    // 1 sold = 9, without the returned piece.
    store->reload_products();
    EXPECT_DOUBLE_EQ(stock_of(m), 9);
}

TEST_F(ExchangesTest, AnExchangeNeedsTheReturnRight) {
    const Record sale = sell({{m, 1}});
    // The cashier is added and made the acting user after the sale, so the right tested is the one
    // for the exchange alone.
    sql("INSERT INTO users(username, salt, password_hash, role, full_name) VALUES "
        "('kassir', '00', '00', 'Kassir', 'Kassir')");
    store->set_actor("kassir", "Kassir");
    EXPECT_THROW(exchange(Record::array(), Record::array({back(m, 1, 30)}), -30, text_of(sale["id"])),
                 PermissionError);
    // This setting gives cashiers the return right. The same call then passes, which also shows
    // that the refused attempt did not use up the one piece on the receipt.
    store->set_meta("cashier_return", "1");
    EXPECT_NO_THROW(exchange(Record::array(), Record::array({back(m, 1, 30)}), -30, text_of(sale["id"])));
}

}  // namespace
}  // namespace varokan::testing
