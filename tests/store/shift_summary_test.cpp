/*
 * Checks the money figures of a shift, from an empty shift up to a full day with sales, refunds,
 * debts, suppliers, reservations and gift cards. The fixtures write rows into the store, many by
 * plain SQL, then ask shift_summary for the figures and compare them with sums worked out by hand.
 * Rows are tied to a shift by its id, so the tests place neighbouring shifts' rows beside it to
 * see that they stay out. Closing stores the figures as a snapshot with the shift, while
 * shift_summary counts the rows afresh on each call. The last tests cover goods returned without a
 * receipt and summaries stored in an older form.
 */
#include <gtest/gtest.h>

#include "store/clock.h"
#include "store/money.h"
#include "store/sale_writer.h"
#include "store/shift_report_text.h"
#include "store/z_report_parts.h"
#include "tests/store/store_fixture.h"

using namespace varokan;

namespace {

// The figures in the order the X/Z report and the stored summary carry them.
const Texts KEYS = {"gift_sold_cash",
                    "gift_sold_card",
                    "gift_sold_count",
                    "gift_paid",
                    "prepaid",
                    "deposit_in_cash",
                    "deposit_in_card",
                    "deposit_count",
                    "deposit_out_cash",
                    "deposit_out_card",
                    "sales_count",
                    "old_refund_count",
                    "old_refund_total",
                    "total",
                    "cash",
                    "card",
                    "c2c",
                    "c2c_count",
                    "credit",
                    "credit_count",
                    "debt_paid_cash",
                    "debt_paid_card",
                    "debt_paid_count",
                    "cash_count",
                    "card_count",
                    "refund_count",
                    "refund_total",
                    "return_count",
                    "return_total",
                    "discount",
                    "bonus_used",
                    "bonus_earned",
                    "cashier_bonus",
                    "seller_bonus",
                    "opening_cash",
                    "paid_out",
                    "paid_out_expenses",
                    "paid_out_suppliers",
                    "paid_out_count",
                    "cash_in",
                    "cash_in_count",
                    "expected_cash"};

// True for a key that ends in "_count" with something before it. The underscore matters:
// "discount" ends in "count" but is an amount. The length test comes first because size() - 6
// would wrap round for a shorter key.
bool is_count(const std::string& key) {
    return key.size() > 6 && key.compare(key.size() - 6, 6, "_count") == 0;
}

// Helpers that write one row each, so that a test can build a shift from single movements. A shift
// id passed as a Record may be null, for money that went through no shift.
class ShiftSummary : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        set_fake_now(local_time(2026, 3, 15, 12, 0, 0));
    }
    // A sale written the way the checkout writes it; `fields` add to or replace the defaults.
    void sale(const std::string& id, const Record& shift_id, Record fields) {
        Record s = {{"id", id},
                    {"created_at", "2026-03-15T12:05:00"},
                    {"payment_method", "Nəğd"},
                    {"cashier", "Kassir"},
                    {"shift_id", shift_id},
                    {"items", Record::array()}};
        // A field given by the test replaces the default of the same name, so a sale is in cash
        // and has no seller unless the test says otherwise.
        s.update(fields);
        store->conn().transaction([&] { write_sale(store->conn(), s, false); });
    }
    // The sale refunded in `shift_id`, as the refund leaves it.
    void refunded_in(const std::string& sale_id, const std::string& shift_id) {
        // Changes only the sale's own row. What else a refund brings, such as the gift card money
        // going back, a test has to write itself, as the day does for o2.
        sql("UPDATE sales SET status = 'refunded', refund_shift_id = ?, "
            "refunded_at = '2026-03-15T13:00:00' WHERE id = ?",
            {shift_id, sale_id});
    }
    void debt_payment(double amount, const std::string& method, const Record& shift_id) {
        sql("INSERT INTO customer_payments(id, customer_id, created_at, amount, method, shift_id) "
            "VALUES (?, 'cust1', '2026-03-15T12:20:00', ?, ?, ?)",
            {"p" + std::to_string(++rows_), amount, method, shift_id});
    }
    void supplier_payment(double amount, const std::string& method, const Record& shift_id) {
        // The payments share one supplier; OR IGNORE lets each call ask for it without failing on
        // the second insert.
        sql("INSERT OR IGNORE INTO suppliers(id, name, created_at) "
            "VALUES ('sup1', 'Firma', '2026-01-01T00:00:00')");
        sql("INSERT INTO supplier_payments(id, supplier_id, created_at, amount, method, shift_id) "
            "VALUES (?, 'sup1', '2026-03-15T12:30:00', ?, ?, ?)",
            {"sp" + std::to_string(++rows_), amount, method, shift_id});
    }
    // `shift_id` is the shift that took the deposit and `close_shift_id` the one that ended the
    // reservation, so a deposit can come in during one shift and go out during another. `returned`
    // is the part given back when the reservation ended in a sale. The creation date is the same
    // for every row and lies before S opens, so only the ids can place a deposit in a shift.
    void reservation(double deposit, const std::string& method, const Record& shift_id,
                     const std::string& status = "active", const Record& close_shift_id = nullptr,
                     double returned = 0) {
        sql("INSERT INTO reservations(id, created_at, product_id, deposit, deposit_method, "
            "shift_id, until, status, close_shift_id, returned) "
            "VALUES (?, '2026-03-14T10:00:00', 'prod1', ?, ?, ?, '2026-03-20', ?, ?, ?)",
            {"r" + std::to_string(++rows_), deposit, method, shift_id, status, close_shift_id,
             returned});
    }
    // The shift is a plain string here, since a gift card move in these tests belongs to a shift;
    // only the sale may be null.
    void gift_move(const std::string& kind, double amount, const std::string& method,
                   const std::string& shift_id, const Record& sale_id = nullptr) {
        sql("INSERT INTO gift_card_moves(id, code, created_at, kind, amount, method, sale_id, "
            "shift_id) VALUES (?, 'M1001234567', '2026-03-15T12:40:00', ?, ?, ?, ?, ?)",
            {"g" + std::to_string(++rows_), kind, amount, method, sale_id, shift_id});
    }
    // The key list must match KEYS in full and in order, so a figure added, dropped or moved in
    // the summary fails here. Values are compared only for the keys in `expected`.
    void expect_figures(const Record& summary, const Record& expected) {
        Texts keys;
        for (const auto& [k, v] : summary.items()) keys.push_back(k);
        EXPECT_EQ(keys, KEYS);
        for (const auto& [key, value] : expected.items()) {
            SCOPED_TRACE(key);
            EXPECT_EQ(summary[key], value);
            // The number type is checked apart from the value because 3 and 3.0 compare equal as
            // JSON. Counts must stay integers and amounts floating, even when they are zero;
            // seller_bonus is a list and has no number type.
            if (key == "seller_bonus") continue;
            if (is_count(key))
                EXPECT_TRUE(summary[key].is_number_integer());
            else
                EXPECT_TRUE(summary[key].is_number_float());
        }
    }
    // Every figure zero, the opening and expected cash as given.
    static Record quiet_day(double opening, double expected) {
        // Built from KEYS, so a new key gets a zero of the right type by its name. The list and
        // the two cash figures are then put over the zeros.
        Record r = Record::object();
        for (const std::string& key : KEYS) r[key] = is_count(key) ? Record(0) : Record(0.0);
        r["seller_bonus"] = Record::array();
        r["opening_cash"] = opening;
        r["expected_cash"] = expected;
        return r;
    }

    // Shared by the row helpers; each adds its own prefix to the number, which keeps the ids
    // unique within a table.
    int rows_ = 0;
};

// One working day of shift S with every kind of movement the drawer sees, beside an
// earlier shift P and a later shift T whose rows must stay out of S's figures.
class ShiftSummaryDay : public ShiftSummary {
  protected:
    void SetUp() override {
        ShiftSummary::SetUp();
        // The ids and opening times are given, so the rows below can name their shift as plain
        // text. The three shifts have different users and are all open while the rows are written.
        store->open_shift("kassir0", "Kassir Sıfır", 0, "P", "2026-03-14T08:00:00");
        S = store->open_shift("kassir1", "Kassir Bir", 100, "S", "2026-03-15T08:00:00");
        T = store->open_shift("kassir2", "Kassir İki", 0, "T", "2026-03-15T09:00:00");
        sales();
        money_moves();
        deposits_and_gift_cards();
    }
    void sales() {
        // Standing sales of S.
        sale("s1", "S",
             {{"total", 20.1},
              {"discount", 1.5},
              {"bonus_used", 0.5},
              {"bonus_earned", 0.2},
              {"cashier_bonus", 1.0},
              {"seller", "Ləman"}});
        sale(
            "s2", "S",
            {{"total", 15.25}, {"payment_method", "Kart"}, {"cashier_bonus", 2.5}, {"seller", ""}});
        sale("s3", "S",
             {{"total", 50},
              {"payment_method", "Qarışıq"},
              {"cash_part", 30},
              {"card_part", 20},
              {"discount", 2},
              {"cashier_bonus", 0.75},
              {"seller", "Ləman"}});
        sale("s4", "S",
             {{"total", 40},
              {"payment_method", "Kartdan karta"},
              {"cash_part", 0},
              {"card_part", 40}});
        sale("s5", "S",
             {{"total", 60},
              {"payment_method", "Nisyə"},
              {"cash_part", 10},
              {"card_part", 0},
              {"customer_id", "cust1"},
              {"bonus_used", 1.25},
              {"bonus_earned", 0.6}});
        sale("s6", "S", {{"total", 5}, {"payment_method", "Nağd"}, {"cashier_bonus", 1.5}});
        // Both ways of having no seller are covered: s2 was written with an empty name and s6 is
        // emptied in its row. Their bonuses go to the cashier's name, 2.5 + 1.5 = 4.0 under
        // "Kassir".
        sql("UPDATE sales SET seller = '' WHERE id = 's6'");
        // Only 10 of the 45 enters the drawer with this sale; the 35 paid earlier counts in
        // `prepaid` and in the total, not in the cash.
        sale("s7", "S", {{"total", 45}, {"cash_part", 10}, {"card_part", 0}, {"prepaid_part", 35}});
        sale("s8", "S", {{"total", 25}, {"cash_part", 5}, {"card_part", 0}, {"gift_part", 20}});
        // Sales of S that stand refunded: one in S itself, one later in T.
        sale("s9", "S",
             {{"total", 12},
              {"cash_part", 9},
              {"card_part", 0},
              {"prepaid_part", 3},
              {"cashier_bonus", 9}});
        // Sold and refunded in S, so its 9 in cash cancels out and its bonus of 9 is in no figure.
        // The prepaid 3 still lowers the expected cash, as it was handed back from the drawer.
        refunded_in("s9", "S");
        sale("s10", "S", {{"total", 8}});
        // S counts s10 among its refunds because it sold it, though T gave the money back. With s9
        // that makes 12 + 8 = 20 of the refund total of 60; the old refunds are the other 40.
        refunded_in("s10", "T");
        // Old refunds: sales of P, and one of no shift, refunded in S.
        sale("o1", "P", {{"total", 20}});
        refunded_in("o1", "S");
        sale("o2", "P",
             {{"total", 16},
              {"payment_method", "Qarışıq"},
              {"cash_part", 0},
              {"card_part", 6},
              {"credit_part", 4},
              {"gift_part", 6}});
        // An old refund is counted without its gift and prepaid parts: o1 gives 20, o2 gives 6 + 4
        // = 10 and o3 gives 10, which makes old_refund_total 40. The gift part of o2 lowers
        // gift_paid instead.
        refunded_in("o2", "S");
        sale("o3", nullptr,
             {{"total", 45}, {"cash_part", 10}, {"card_part", 0}, {"prepaid_part", 35}});
        refunded_in("o3", "S");
        // Other shifts' own business.
        sale("t1", "T",
             {{"total", 999},
              {"cashier_bonus", 50},
              {"prepaid_part", 1},
              {"gift_part", 1},
              {"cash_part", 997},
              {"card_part", 0}});
        sale("p1", "P", {{"total", 77}});
    }
    void money_moves() {
        debt_payment(15, "Nəğd", "S");
        debt_payment(5.5, "Nəğd", "S");
        debt_payment(12, "Kart", "S");
        debt_payment(100, "Nəğd", nullptr);  // put into the safe
        // A starting debt is no payment and has no shift, so it must not lower the 20.5 of debts
        // paid in cash.
        debt_payment(-30, "İlkin borc", nullptr);
        debt_payment(7, "Nəğd", "T");
        store->add_expense("Digər", 7.3, "Nəğd", "", "", "", nullptr, "", "S", false);
        // Money paid by card does not leave the drawer: this expense and the supplier's 40 below
        // are in neither paid_out nor its count, which stays 7.3 + 25 = 32.3 over two payments.
        store->add_expense("Digər", 9, "Kart", "", "", "", nullptr, "", "S", false);
        store->add_expense("İcarə", 300, "Nəğd", "", "", "", nullptr, "", nullptr, false);
        store->add_expense("Digər", 4, "Nəğd", "", "", "", nullptr, "", "T", false);
        supplier_payment(25, "Nəğd", "S");
        supplier_payment(40, "Kart", "S");
        supplier_payment(60, "Nəğd", nullptr);  // paid from the safe
        store->add_cash_in("S", 10, "Anar", "", "", "", nullptr, nullptr);
        store->add_cash_in("S", 2.5, "", "xırda", "", "", nullptr, nullptr);
        store->add_cash_in("T", 99, "", "", "", "", nullptr, nullptr);
    }
    void deposits_and_gift_cards() {
        reservation(30, "Nəğd", "S");
        reservation(20, "Kart", "S");
        reservation(10, "Nəğd", "S", "refunded", "S");
        reservation(18, "Kart", "P", "refunded", "S");
        // P took this deposit by card, yet the 15 given back is in S's deposit_out_cash, because
        // what is returned over a sale leaves the drawer in cash.
        reservation(50, "Kart", "P", "sold", "S", 15);  // 15 of it given back in cash
        // A reservation without a deposit is not counted, so deposit_count is 3 and not 4.
        reservation(0, "Nəğd", "S");
        // A deposit the shop keeps moves no money when the reservation ends, so S has nothing
        // going out for it.
        reservation(40, "Nəğd", "P", "kept", "S");
        reservation(60, "Nəğd", "T", "refunded", "T");
        gift_move("sell", 100, "Nəğd", "S");
        gift_move("sell", 50, "Kart", "S");
        gift_move("sell", 25, "", "S");
        // Taking a card back lowers the cash sold by its 25 but not gift_sold_count, which stays
        // at the three cards sold.
        gift_move("unsell", 25, "", "S");
        gift_move("redeem", 20, "", "S", "s8");
        gift_move("back", 6, "", "S", "o2");
        gift_move("sell", 70, "Nəğd", "T");
    }
    // The figures expected of S, with the sums where more than one kind of row feeds them. The
    // total is what was paid in every way, net of old refunds: 50.10 + 69.25 + 46 + 14 + 35 =
    // 214.35.
    Record day_figures() const {
        Record r = {
            {"gift_sold_cash", 100.0},  // 100 + 25 (no method) - 25 taken back
            {"gift_sold_card", 50.0},
            {"gift_sold_count", 3},
            {"gift_paid", 14.0},  // 20 of s8 less 6 of old refund o2
            {"prepaid", 35.0},
            {"deposit_in_cash", 40.0},
            {"deposit_in_card", 20.0},
            {"deposit_count", 3},
            {"deposit_out_cash", 25.0},  // 10 handed back + 15 over a sale
            {"deposit_out_card", 18.0},
            {"sales_count", 8},
            {"old_refund_count", 3},
            {"old_refund_total", 40.0},
            {"total", 214.35},
            {"cash", 50.1},  // 80.10 of sales less 30 of old refunds
            {"card", 69.25},
            {"c2c", 40.0},
            {"c2c_count", 1},
            {"credit", 46.0},
            {"credit_count", 1},
            {"debt_paid_cash", 20.5},
            {"debt_paid_card", 12.0},
            {"debt_paid_count", 3},
            {"cash_count", 6},
            {"card_count", 3},
            {"refund_count", 5},
            {"refund_total", 60.0},
            {"return_count", 0},
            {"return_total", 0.0},
            {"discount", 3.5},
            {"bonus_used", 1.75},
            {"bonus_earned", 0.8},
            {"cashier_bonus", 5.75},
            {"seller_bonus",
             Record::array({Record{{"seller", "Kassir"}, {"count", 2}, {"bonus", 4.0}},
                            Record{{"seller", "Ləman"}, {"count", 2}, {"bonus", 1.75}}})},
            {"opening_cash", 100.0},
            {"paid_out", 32.3},
            {"paid_out_expenses", 7.3},
            {"paid_out_suppliers", 25.0},
            {"paid_out_count", 2},
            {"cash_in", 12.5},
            {"cash_in_count", 2},
            // 100 + 50.10 + 20.5 + 12.5 - 32.3 + 40 - 25 - 38 (prepaid of s9 and o3) + 100
            {"expected_cash", 227.8},
        };
        return r;
    }
    Record S, T;
};

TEST_F(ShiftSummaryDay, EveryFigureOfADayWithEveryKindOfMovement) {
    expect_figures(store->shift_summary(S), day_figures());
}

// The stored summary must not move when a row of the shift changes after closing, while
// shift_summary on the same shift must. s2 is paid by card, so the fresh figures change by its
// 15.25 and the drawer does not.
TEST_F(ShiftSummaryDay, ClosingStoresTheFiguresOfThatMomentWhileAFreshCountFollowsLaterRefunds) {
    const Record closed = store->close_shift("S", 230, nullptr);
    Record stored = day_figures();
    stored["counted_cash"] = 230.0;
    // Counted less expected: 230 - 227.8. A positive difference means more in the drawer than the
    // figures account for.
    stored["difference"] = 2.2;
    EXPECT_EQ(closed["summary"], stored);

    // The card sale s2 of S is refunded later, in T.
    refunded_in("s2", "T");
    EXPECT_EQ(store->list_shifts("closed", nullptr, 100)[0]["summary"], stored);
    const Record fresh = store->shift_summary(closed);
    EXPECT_EQ(fresh["sales_count"], 7);
    // 69.25 less the 15.25 of s2, which is no longer a standing sale.
    EXPECT_EQ(fresh["card"], 54.0);
    EXPECT_EQ(fresh["card_count"], 2);
    EXPECT_EQ(fresh["refund_count"], 6);
    EXPECT_EQ(fresh["refund_total"], 75.25);
    EXPECT_EQ(fresh["total"], 199.1);
    EXPECT_EQ(fresh["cashier_bonus"], 3.25);
    EXPECT_EQ(fresh["expected_cash"], 227.8);  // a card refund leaves the drawer alone

    // In T both are old refunds: s10 (cash 8) and s2 (card 15.25).
    const Record t = store->shift_summary(T);
    EXPECT_EQ(t["old_refund_count"], 2);
    EXPECT_EQ(t["old_refund_total"], 23.25);
    // 997 from t1 less the 8 of s10, which T paid back.
    EXPECT_EQ(t["cash"], 989.0);
    EXPECT_EQ(t["card"], -15.25);  // more refunded than sold: not clamped
    EXPECT_EQ(t["sales_count"], 1);
    EXPECT_EQ(t["refund_count"], 2);
    EXPECT_EQ(t["deposit_out_cash"], 60.0);
    EXPECT_EQ(t["gift_sold_cash"], 70.0);
    EXPECT_EQ(t["seller_bonus"],
              Record::array({Record{{"seller", "Kassir"}, {"count", 1}, {"bonus", 50.0}}}));
    // 0 + 989 + 7 + 99 - 4 + 60 - 60 - 0 + 70: T's deposit was taken and handed back.
    EXPECT_EQ(t["deposit_in_cash"], 60.0);
    EXPECT_EQ(t["expected_cash"], 1161.0);
}

// A shift with no rows still carries the full set of keys, so a reader never has to ask whether a
// figure is there.
TEST_F(ShiftSummary, QuietShiftHasZeroFiguresAndItsOpeningCash) {
    const Record s = store->open_shift("kassir1", "K", 50, nullptr, nullptr);
    expect_figures(store->shift_summary(s), quiet_day(50, 50));
    // Any record with an id and an opening cash will do; the opening cash is not rounded
    // again, the expected cash is, as money: 10.555 is held just below the half yet is
    // 10.56 manat.
    expect_figures(store->shift_summary({{"id", "nosuchshift0"}, {"opening_cash", 10.555}}),
                   quiet_day(10.555, 10.56));
}

// A missing id, a missing opening cash, a text in its place and a null record each throw, instead
// of giving figures that start from zero.
TEST_F(ShiftSummary, RecordWithoutIdOrOpeningCashIsRefused) {
    EXPECT_ANY_THROW(store->shift_summary({{"opening_cash", 5}}));
    EXPECT_ANY_THROW(store->shift_summary({{"id", "S"}}));
    EXPECT_ANY_THROW(store->shift_summary({{"id", "S"}, {"opening_cash", "beş"}}));
    EXPECT_ANY_THROW(store->shift_summary(nullptr));
}

// The ties show the rule: 1.125 must become 1.13 and 0.125 become 0.13, where rounding half to
// even would give 1.12 and 0.12. The two bonus parts, 0.1 and 0.2, do not add up to exactly 0.3 in
// binary, so the sum is rounded as well.
TEST_F(ShiftSummary, FiguresAreRoundedAsMoneyHalfUp) {
    // Rows as an old till wrote them, with amounts of more than two decimals.
    sql("INSERT INTO sales(id, created_at, total, payment_method, shift_id, cash_part, card_part, "
        "discount, bonus_used) VALUES ('x1', '2026-03-15T12:00:00', 3.8, 'Qarışıq', 'S', 2.675, "
        "1.125, 0.125, 0.1)");
    sql("INSERT INTO sales(id, created_at, total, payment_method, shift_id, cash_part, card_part, "
        "bonus_used) VALUES ('x2', '2026-03-15T12:01:00', 0, 'Nəğd', 'S', 0, 0, 0.2)");
    // No shift S was opened here; the id in the record is enough to find its sales.
    const Record r = store->shift_summary({{"id", "S"}, {"opening_cash", 0.0}});
    EXPECT_EQ(r["cash"], 2.68);
    EXPECT_EQ(r["card"], 1.13);
    EXPECT_EQ(r["discount"], 0.13);
    EXPECT_EQ(r["bonus_used"], 0.3);
    // The sum of the rounded parts, 2.68 + 1.13, and not the 3.8 stored with the sale, so the
    // total on a report agrees with the lines above it.
    EXPECT_EQ(r["total"], 3.81);
    EXPECT_EQ(r["expected_cash"], 2.68);
    // A sale with nothing paid in cash or by card is in neither count.
    EXPECT_EQ(r["sales_count"], 2);
    EXPECT_EQ(r["cash_count"], 1);
    EXPECT_EQ(r["card_count"], 1);
}

TEST_F(ShiftSummary, SameShiftRefundLeavesTheDrawerAloneButItsPrepaidPartWentBackInCash) {
    const Record s = store->open_shift("kassir1", "K", 50, nullptr, nullptr);
    sale("a", s["id"], {{"total", 20}});
    refunded_in("a", s["id"]);
    Record expected = quiet_day(50, 50);
    expected["refund_count"] = 1;
    expected["refund_total"] = 20.0;
    expect_figures(store->shift_summary(s), expected);

    // Sold in P and refunded here, so it is an old refund: its cash part turns the cash negative,
    // and the prepaid 35 goes out of the drawer without touching `prepaid` or the total.
    sale("b", "P", {{"total", 45}, {"cash_part", 10}, {"card_part", 0}, {"prepaid_part", 35}});
    refunded_in("b", s["id"]);
    const Record r = store->shift_summary(s);
    EXPECT_EQ(r["prepaid"], 0.0);
    EXPECT_EQ(r["cash"], -10.0);
    EXPECT_EQ(r["total"], -10.0);
    EXPECT_EQ(r["expected_cash"], 5.0);  // 50 - 10 in cash - 35 of the prepaid part
}

// One shift as the till writes it: a cash sale of bread, a card sale of water refunded by
// its receipt, and a loaf brought back without a receipt, which the store keeps as a
// completed sale of negative lines and amounts.
class ShiftWithReturns : public varokan::testing::BreadAndWaterTest {
  protected:
    // The rows leave 1.40 - 0.70 = 0.70 in cash, because the card sale of 3.00 is refunded in full
    // within the same shift.
    void SetUp() override {
        BreadAndWaterTest::SetUp();
        shift = store->open_shift("kassir1", "Kassir Bir", 100, nullptr, nullptr);
        sell("Çörək", bread, 0.7, 2, "Nəğd", {{"cash_part", 1.4}, {"card_part", 0}});
        const Record card = sell("Su", water, 0.6, 5, "Kart", {{"cash_part", 0}, {"card_part", 3}});
        EXPECT_TRUE(store->refund_sale(card["id"], "Administrator", "", shift["id"]));
        returned = sell("Çörək", bread, 0.7, -1, "Nəğd",
                        {{"subtotal", -0.7}, {"cash_part", -0.7}, {"card_part", 0}});
    }
    // The total is worked out from price and quantity, so a quantity below zero makes a return
    // with a negative total. The way it was paid goes in `extra` and has to add up to that total.
    Record sell(const std::string& name, const std::string& pid, double price, double qty,
                const std::string& method, const Record& extra) {
        return store->add_sale(Record::array({Record{{"product_id", pid},
                                                     {"name", name},
                                                     {"price", price},
                                                     {"quantity", qty}}}),
                               py_round(price * qty, 2), method, "Kassir Bir", "kassir1",
                               shift["id"], extra);
    }
    Record shift, returned;
};

// refund_count and refund_total take in both kinds of refund, while return_count and return_total
// single out those without a receipt. The return is no sale, so sales_count and cash_count stay at
// 1, but its 0.70 still lowers cash and total.
TEST_F(ShiftWithReturns, AReturnWithoutAReceiptIsCountedWithTheRefundsAndTheMoneyStaysNet) {
    const Record s = store->shift_summary(shift);
    const struct {
        const char* key;
        Record value;
    } figures[] = {
        {"sales_count", 1},  {"cash_count", 1},       {"card_count", 0},
        {"refund_count", 2}, {"refund_total", 3.7},   // 3.00 by receipt + 0.70 without
        {"return_count", 1}, {"return_total", 0.7},  {"old_refund_count", 0},
        {"cash", 0.7},       {"card", 0.0},           {"total", 0.7},
        {"expected_cash", 100.7},
    };
    for (const auto& f : figures) EXPECT_EQ(s[f.key], f.value) << f.key;

    // The X and Z reports read the same figures.
    const ZReportParts parts = z_parts(s);
    // Stops the test here if the list is empty, as the next lines read its first element.
    ASSERT_FALSE(parts.extra.empty());
    EXPECT_EQ(parts.extra[0].label, "Qaytarma (2)");
    EXPECT_DOUBLE_EQ(parts.extra[0].amount, 3.7);
    EXPECT_EQ(parts.pays[0].label, "Nağd");
    EXPECT_EQ(parts.pays[0].count, 1.0);
    const std::string text = shift_report_text(shift, s, false, "");
    EXPECT_NE(text.find(report_line("Satış sayı", "1")), std::string::npos) << text;
    EXPECT_NE(text.find(report_line("Qaytarma (2)", "3.70")), std::string::npos) << text;
    const Record closed = store->close_shift(shift["id"], 100.7, nullptr);
    EXPECT_EQ(closed["summary"]["sales_count"], 1);
    EXPECT_EQ(closed["summary"]["refund_total"], 3.7);

    // The sales history's figures: the turnover net, the return among the refunds.
    EXPECT_EQ(store->sales_stats(), (Record{{"count", 1},
                                            {"revenue", 0.7},
                                            {"card", 0.0},
                                            {"refund_count", 2},
                                            {"refund_total", 3.7},
                                            {"rows", 3}}));
}

// The summary is first put back into the older form by hand, then read through the list of closed
// shifts, which has to move the return from the sales to the refunds: 2 - 1 sales, 1 + 1 refunds,
// 3.00 + 0.70 in refund_total.
TEST_F(ShiftWithReturns, AShiftClosedBeforeReturnsWereCountedReadsWithThemCounted) {
    store->close_shift(shift["id"], 100.7, nullptr);
    // The summary as earlier versions stored it: the return among the sales.
    Record old = store->list_shifts("closed", nullptr, 10)[0]["summary"];
    // Both return keys must go, since a summary that has them is taken as it stands.
    old.erase("return_count");
    old.erase("return_total");
    old["sales_count"] = 2;
    old["cash_count"] = 2;
    old["refund_count"] = 1;
    old["refund_total"] = 3.0;
    sql("UPDATE shifts SET summary = ? WHERE id = ?", {old.dump(), shift["id"]});
    // A return replayed into the shift after its closing was in no figure of the closing.
    sql("INSERT INTO sales(id, created_at, total, payment_method, shift_id, cash_part, card_part) "
        "VALUES ('late', '2999-01-01T00:00:00', -5, 'Nəğd', ?, -5, 0)",
        {shift["id"]});

    // The late return of 5 must stay out: counted in, it would make refund_count 3 and
    // refund_total 8.70.
    const Record read = store->list_shifts("closed", nullptr, 10)[0]["summary"];
    EXPECT_EQ(read["sales_count"], 1);
    EXPECT_EQ(read["cash_count"], 1);
    EXPECT_EQ(read["refund_count"], 2);
    EXPECT_EQ(read["refund_total"], 3.7);
    EXPECT_EQ(read["return_count"], 1);
    EXPECT_EQ(read["total"], 0.7);  // the money figures were net already
    EXPECT_EQ(read["expected_cash"], 100.7);
    // A summary of today's form is read as it is stored.
    sql("UPDATE shifts SET summary = ? WHERE id = ?",
        {store->shift_summary(shift).dump(), shift["id"]});
    // The fresh count stored here already includes the late return: one refund by receipt and two
    // returns. Reading must leave that 3 alone and not add the returns a second time.
    EXPECT_EQ(store->list_shifts("closed", nullptr, 10)[0]["summary"]["refund_count"], 3);
}

}  // namespace
