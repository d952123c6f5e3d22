// A sale that spends reservation deposits closes those reservations in its own transaction:
// the deposit pays the sale in the order the sale names the reservations, the rest goes
// back in cash, and any refusal of the closing refuses the sale with nothing written.
#include <gtest/gtest.h>

#include "store/clock.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Each test reserves goods with a deposit, sells the same fixed basket through sell, and reads the
// reservation back with row. Reservations and sales share the open shift "A", whose id must then
// appear as the closing shift.
class SaleReservations : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        // The clock is fixed so that the reservations' date, 2025-03-20, always lies five days
        // ahead, whenever the tests run.
        set_fake_now(local_time(2025, 3, 15, 10, 0, 0));
        su = store->add_product(product("Su 0.5L", 1.0));
        cay = store->add_product(product("Çay", 4.5));
        // This update goes past the store straight into the table, so the products must be
        // reloaded afterwards for the store to work with the 50.
        sql("UPDATE products SET stock = 50");
        store->reload_products();
        insert_shift(*store, "A", {{"opened_at", "2025-03-15T08:00:00"}, {"status", "open"}});
    }
    std::string reserve(const std::string& pid, double deposit) {
        return store->reserve_create(pid, 1, "Aynur", "", deposit, "Nəğd", "2025-03-20", "", nullptr, "A",
                                     "Kassir Bir", "kassir1");
    }
    // Two waters and two teas: 11.00.
    static Record lines(const std::string& su_id, const std::string& cay_id) {
        return Record::array({Record{{"product_id", su_id}, {"name", "Su 0.5L"}, {"price", 1.0}, {"quantity", 2}},
                              Record{{"product_id", cay_id}, {"name", "Çay"}, {"price", 4.5}, {"quantity", 2}}});
    }
    // The cash part is whatever the deposits leave of 11.00, so the parts always add up to the
    // total: prepaid 5.00 gives 6.00 in cash. A sale_id is passed only where a repeat of the same
    // sale is tested.
    Record sell(const Record& reservations, double prepaid, const Record& sale_id = nullptr) {
        const double total = 11.0;
        Record extra{{"reservations", reservations}, {"prepaid_part", prepaid},
                     {"cash_part", total - prepaid}, {"card_part", 0.0}};
        return store->add_sale(lines(su, cay), total, "Nəğd", "Kassir Bir", "kassir1", "A", extra, sale_id);
    }
    Record row(const std::string& id) {
        return store->conn().query_one("SELECT * FROM reservations WHERE id = ?", {id});
    }
    std::string su, cay;
};

TEST_F(SaleReservations, DepositsPayInOrderAndTheRestIsReturned) {
    // back_first and back_second are the sums expected back from each deposit. With 8 and 6
    // against 11.00, the first gives all 8, the second the missing 3, and 6 - 3 = 3 is returned.
    struct Case {
        double first, second, prepaid, back_first, back_second;
    };
    const std::vector<Case> cases = {
        {3.0, 2.0, 5.0, 0.0, 0.0},     // both deposits spent whole
        {8.0, 6.0, 11.0, 0.0, 3.0},    // the first pays first; the second gives 3.00 back
        {20.0, 0.0, 11.0, 9.0, 0.0},   // a deposit above the price: the excess in cash
        {0.0, 0.0, 0.0, 0.0, 0.0},     // reservations without deposit close too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "/" + std::to_string(c.second));
        // Fresh reservations for each case, since the sale closes them. Their order in the array
        // below decides whose deposit is spent first.
        const std::string a = reserve(su, c.first), b = reserve(cay, c.second);
        const Record sale = sell(Record::array({a, b}), c.prepaid);
        for (const auto& [id, back] : {std::pair{a, c.back_first}, std::pair{b, c.back_second}}) {
            const Record r = row(id);
            EXPECT_EQ(r["status"], "sold");
            EXPECT_EQ(r["sale_id"], sale["id"]);
            EXPECT_EQ(r["close_shift_id"], "A");
            EXPECT_DOUBLE_EQ(number_of(r["returned"]), back);
        }
        EXPECT_DOUBLE_EQ(number_of(sale["prepaid_part"]), c.prepaid);
    }
}

// The first two cases name a good reservation before the bad one, so open_su staying active shows
// that the good one is not left closed when a later one fails.
TEST_F(SaleReservations, ARefusedClosingRefusesTheSaleAndWritesNothing) {
    const std::string open_su = reserve(su, 2.0);
    const std::string closed = reserve(su, 2.0);
    // Closed beforehand without a sale, to be refused as already closed.
    store->reserve_close(closed, "kept", "A");
    const std::string other = store->add_product(product("Şəkər", 2.0));
    // A reservation of a product that is not among the lines sold.
    const std::string foreign = reserve(other, 1.0);
    struct Case {
        Record reservations;
        double prepaid;
        std::string message;
    };
    // In the first case 4.0 equals the two deposits of 2.00 together, so the amount is not at
    // fault. In the fourth, 5.0 is asked of a single deposit of 2.00.
    const std::vector<Case> cases = {
        {Record::array({open_su, closed}), 4.0, "Bu bron artıq bağlanıb"},
        {Record::array({open_su, "yoxdur"}), 2.0, "Bron tapılmadı"},
        {Record::array({foreign}), 1.0, "Bron bu satışın malına aid deyil: Şəkər"},
        {Record::array({open_su}), 5.0, "Beh ödənişi bronların behindən çoxdur (2.00 ₼)"},
        {"bir-bron", 0.0, "Satışın bronları siyahı olmalıdır"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            sell(c.reservations, c.prepaid);
            // ADD_FAILURE does not stop the test, so the state is still checked below. An
            // exception of another type is not caught here and fails the test.
            ADD_FAILURE() << "the sale was recorded";
        } catch (const ValidationError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(count("sales"), 0);
        EXPECT_EQ(row(open_su)["status"], "active");
        EXPECT_EQ(row(foreign)["status"], "active");
        // Reserving leaves products.stock alone, so the full 50 is expected even with reservations
        // still active.
        EXPECT_DOUBLE_EQ(number_of(store->conn().scalar("SELECT stock FROM products WHERE id = ?", {su})), 50.0);
    }
}

TEST_F(SaleReservations, TheSameSaleSentAgainAnswersTheStoredOne) {
    const std::string r = reserve(su, 2.0);
    // The id "sale-1" is what lets the second call be recognised as the same sale.
    const Record first = sell(Record::array({r}), 2.0, "sale-1");
    // The reservation is closed now; the repeat must not be refused for that, nor write twice.
    const Record again = sell(Record::array({r}), 2.0, "sale-1");
    EXPECT_EQ(again["id"], first["id"]);
    EXPECT_EQ(count("sales"), 1);
    // One audit entry shows that the closing ran once, which the count of sales alone would not
    // tell.
    EXPECT_EQ(audit_details("Bron bağlandı").size(), 1u);
}

// Water is both reserved and sold here, yet the reservation stays active: a sale closes the ones
// it names and does not look for others by product.
TEST_F(SaleReservations, ASaleWithoutReservationsIsUntouched) {
    const std::string r = reserve(su, 2.0);
    store->add_sale(lines(su, cay), 11.0, "Nəğd", "Kassir Bir", "kassir1", "A", nullptr);
    EXPECT_EQ(row(r)["status"], "active");
    EXPECT_EQ(count("sales"), 1);
}

}  // namespace
