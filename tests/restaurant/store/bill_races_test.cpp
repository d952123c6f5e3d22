// Two terminals on one restaurant file acting on the same bill at the same moment, as real
// processes: paying it and taking its lock. Exactly one of them gets through each time.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "restaurant/store/fo_shift.h"
#include "store/errors.h"
#include "tests/restaurant/store/order_fixture.h"
#include "tests/store/process_pair.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

constexpr int ROUNDS = 12;

// Masa 1 with one bill per round, each of two Plov (0.2 kq of rice a portion, 100 kq in
// stock); Leyla's shift is open. The store is closed before the processes are forked.
class BillRaces : public OrderTest {
  protected:
    void SetUp() override {
        OrderTest::SetUp();
        const std::string t1 = table(hall("Əsas zal"), "Masa 1");
        leyla = staff("Leyla", "cashier");
        const std::string plov = make("Plov", "dish", "porsiya");
        rice = make("Düyü", "raw", "kq", 2.0, 100.0);
        line(plov, rice, 0.2);
        rs().rs_open_fo_shift(leyla, 50);
        for (int round = 0; round < ROUNDS; ++round) {
            bills.push_back(bill({{"number", round + 1},
                                  {"table_id", t1},
                                  {"table_name", "Masa 1"},
                                  {"hall_name", "Əsas zal"}}));
            bill_line(bills.back(), {{"product_id", plov}, {"price", 5.0}, {"qty", 2}});
        }
        store->close();
        store.reset();  // a forked process must not inherit an open connection
    }

    // Runs `act` on the bill of each round in two processes at once, each on its own store
    // of the file; returns what each process answered, round by round, and reopens the store.
    std::vector<std::vector<ChildReport>> race(
        const std::function<std::string(const std::string& oid, int process)>& act) {
        const std::string path = db_file("restoran");
        std::vector<std::vector<ChildReport>> rounds;
        for (const std::string& oid : bills)
            rounds.push_back(run_together(2, {[&](int) { store = open_store("restoran", path); },
                                              [&](int process) { return act(oid, process); }}));
        open("restoran");
        return rounds;
    }

    Record pay(const std::string& oid, const std::string& sale_id) {
        return rs().rs_pay(oid, leyla, "Nağd", nullptr, nullptr, nullptr, sale_id, nullptr, nullptr,
                           false, nullptr);
    }

    Record leyla;
    std::string rice;
    Texts bills;
};

// Each answer of a round: "won", or the refusal the loser got.
std::vector<std::string> answers(const std::vector<ChildReport>& round) {
    std::vector<std::string> out;
    for (const ChildReport& r : round) out.push_back(r.ok ? r.text : "failed: " + r.text);
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(BillRaces, OfTwoTerminalsPayingOneBillAtOnceOneBooksTheSaleTheOtherIsRefused) {
    const auto rounds = race([&](const std::string& oid, int process) {
        try {
            pay(oid, oid + "-" + std::to_string(process));
            return std::string("won");
        } catch (const ValidationError& e) {
            return std::string(e.what());
        }
    });
    for (size_t i = 0; i < rounds.size(); ++i)
        EXPECT_EQ(answers(rounds[i]), (std::vector<std::string>{"Bu hesab artıq bağlanıb", "won"}))
            << "round " << i;

    EXPECT_EQ(count("sales"), ROUNDS);
    EXPECT_EQ(count("rs_orders WHERE status = 'paid'"), ROUNDS);
    // Every sale is the one its bill names, and the rice left the stock once per bill.
    EXPECT_EQ(count("sales WHERE id NOT IN (SELECT sale_id FROM rs_orders WHERE status = 'paid')"),
              0);
    EXPECT_EQ(count("rs_stock_moves"), ROUNDS);
    EXPECT_NEAR(stock(rice), 100.0 - ROUNDS * 0.4, 1e-9);
}

TEST_F(BillRaces, OfTwoTerminalsLockingOneBillAtOnceOneHoldsItTheOtherIsToldWho) {
    const auto rounds = race([&](const std::string& oid, int process) {
        const std::string term = "term" + std::to_string(process);
        const Record busy =
            rs().rs_lock_order(oid, term, "Kassa " + std::to_string(process), false, nullptr);
        return busy.is_null() ? "won " + term : "busy: " + text_of(busy["name"]);
    });
    for (size_t i = 0; i < rounds.size(); ++i) {
        const std::vector<std::string> got = answers(rounds[i]);
        ASSERT_EQ(got.size(), 2u);
        // The loser is told the winner's name; the bill holds the winner's lock.
        const Record lock = store->conn().query_one(
            "SELECT lock_term, lock_name FROM rs_orders WHERE id = ?", {bills[i]});
        const std::string holder = text_of(lock["lock_term"]);
        EXPECT_EQ(
            got, (std::vector<std::string>{"busy: " + text_of(lock["lock_name"]), "won " + holder}))
            << "round " << i;
    }
}

}  // namespace
