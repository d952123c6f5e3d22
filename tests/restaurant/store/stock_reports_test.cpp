/*
 * Checks the stock report, which gives each listed product an opening, signed movements by column,
 * a closing and a value for a period. The tests start from the fixture's day and change one thing
 * at a time: the period, a document, a product's stock or cost, or the caller. Two rules run
 * through them: opening plus movements equals closing, and one period closes where the next opens.
 * The last test reaches the reports through the dispatcher, where the caller's rights decide.
 */
#include <gtest/gtest.h>

#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/restaurant/store/stock_day_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class StockReport : public StockDayTest {};

struct ExpectedRow {
    const char* what;
    std::string pid;
    // Movements are signed, so open plus the five columns after it gives close; value is close
    // times the product's cost, or 0.
    double open, in, sale, writeoff, ret, inventory, close, value;
    bool moved;
};

TEST_F(StockReport, TheDayAddsUpFromOpeningToClosing) {
    const Records rows = rs().rs_report_stock(DAY, NEXT_DAY);
    // By category, then by name, in the reading order: "Çay yarpağı" before "Un" in Baqqal.
    const ExpectedRow expected[] = {
        // Only the 0.5 that were there went into the tea, floored at zero.
        {"tea", tea, 0.5, 0, -0.5, 0, 0, 0, 0, 0, true},
        // 10 + 5 − 0.6 − 1; after the day 0.4 went into Xaçapuri and the 5 were cancelled.
        {"flour", flour, 10, 5, -0.6, -1, 0, 0, 13.4, 20.1, true},
        // 4 sold; 2 sold and refunded the same day net out.
        {"cola", cola, 24, 0, -4, 0, 0, 0, 20, 16, true},
        {"cheese", cheese, 5, 0, -0.3, 0, 0, -0.2, 4.5, 36, true},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        const ExpectedRow& e = expected[i];
        SCOPED_TRACE(e.what);
        const Record& r = rows[i];
        EXPECT_EQ(r["id"], e.pid);
        EXPECT_DOUBLE_EQ(r["open"].get<double>(), e.open);
        EXPECT_DOUBLE_EQ(r["in"].get<double>(), e.in);
        EXPECT_DOUBLE_EQ(r["sale"].get<double>(), e.sale);
        EXPECT_DOUBLE_EQ(r["writeoff"].get<double>(), e.writeoff);
        EXPECT_DOUBLE_EQ(r["return"].get<double>(), e.ret);
        EXPECT_DOUBLE_EQ(r["inventory"].get<double>(), e.inventory);
        EXPECT_DOUBLE_EQ(r["close"].get<double>(), e.close);
        EXPECT_DOUBLE_EQ(r["value"].get<double>(), e.value);
        EXPECT_EQ(r["moved"], e.moved);
        // The sum uses the returned numbers, not the expected ones, so each row has to balance by
        // itself. Adding decimals needs the tolerance.
        const double sum = r["open"].get<double>() + r["in"].get<double>() +
                           r["sale"].get<double>() + r["writeoff"].get<double>() +
                           r["return"].get<double>() + r["inventory"].get<double>();
        EXPECT_NEAR(sum, r["close"].get<double>(), 1e-9);
    }
    // Row 1 is flour, whose cost of 1.5 gives the value above: 13.4 × 1.5 = 20.1. The field count
    // fails as soon as a column is added.
    EXPECT_EQ(rows[1].size(), 15u);
    EXPECT_EQ(rows[1]["kind"], "raw");
    EXPECT_EQ(rows[1]["unit"], "kq");
    EXPECT_EQ(rows[1]["category"], "Baqqal");
    EXPECT_DOUBLE_EQ(rows[1]["cost"].get<double>(), 1.5);
}

TEST_F(StockReport, EachDayClosesWhereTheNextOpens) {
    const char* days[] = {"2025-02-26T00:00:00", DAY, NEXT_DAY, "2025-03-01T00:00:00",
                          "2025-03-02T00:00:00"};
    // Three pairs are compared: the 26th with the 27th, the 27th with the 28th, the 28th with 1
    // March. The bound is d + 2 because the second period ends there.
    for (size_t d = 0; d + 2 < std::size(days); ++d) {
        SCOPED_TRACE(days[d]);
        const Records first = rs().rs_report_stock(days[d], days[d + 1]);
        const Records second = rs().rs_report_stock(days[d + 1], days[d + 2]);
        for (const std::string& pid : {flour, cheese, cola, tea})
            EXPECT_NEAR(row_of(first, pid)["close"].get<double>(),
                        row_of(second, pid)["open"].get<double>(), 1e-9);
    }
    // The last day closes on the stock of now; the first opens on what no source holds.
    const Records last = rs().rs_report_stock("2025-03-01T00:00:00", "2025-03-02T00:00:00");
    // Flour closes the 27th on 13.4, then loses 0.4 to a sale and 5 to the cancelled receipt,
    // which leaves 8.
    EXPECT_DOUBLE_EQ(row_of(last, flour)["close"].get<double>(), stock(flour));
    const Records first = rs().rs_report_stock("2025-02-26T00:00:00", DAY);
    // Flour's 10 came in during the 26th, so that day opens on 0. Tea's 0.5 has no movement behind
    // it and is carried back to the earliest opening.
    EXPECT_DOUBLE_EQ(row_of(first, flour)["open"].get<double>(), 0);
    EXPECT_DOUBLE_EQ(row_of(first, tea)["open"].get<double>(), 0.5);
}

TEST_F(StockReport, ReceiptCancellationsCountWhenTheyHappen) {
    // Created the day before, cancelled on the day: the day's `in` is negative.
    const Records next = rs().rs_report_stock(NEXT_DAY, "2025-03-01T00:00:00");
    EXPECT_DOUBLE_EQ(row_of(next, flour)["in"].get<double>(), -5);
    // Created and cancelled within one period: nothing came in.
    const Records both = rs().rs_report_stock(DAY, "2025-03-01T00:00:00");
    EXPECT_DOUBLE_EQ(row_of(both, flour)["in"].get<double>(), 0);
    // Cancelled, then made active again: it counts at its creation only.
    sql("UPDATE receipts SET status = 'completed' WHERE id = ?", {day_receipt});
    // Only the status was changed, so it is the status that takes the −5 of the 28th away.
    const Records again = rs().rs_report_stock(NEXT_DAY, "2025-03-01T00:00:00");
    EXPECT_DOUBLE_EQ(row_of(again, flour)["in"].get<double>(), 0);
}

struct DocumentCase {
    const char* kind;
    double delta;
    const char* field;
};

TEST_F(StockReport, DocumentKindsGoToTheirColumns) {
    // Transfers share the inventory column, and wh_out with a zero delta stands for a document
    // that must not set `moved`.
    const DocumentCase cases[] = {
        {"writeoff", -2, "writeoff"},    {"supplier_return", -3, "return"},
        {"inventory", 1.5, "inventory"}, {"transfer_out", -4, "inventory"},
        {"transfer_in", 2, "inventory"}, {"wh_out", 0, "inventory"},
    };
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string id = document(c.kind, "2025-03-01T09:00:00", cola, c.delta);
        const Records rows = rs().rs_report_stock("2025-03-01T00:00:00", "2025-03-02T00:00:00");
        const Record r = row_of(rows, cola);
        EXPECT_DOUBLE_EQ(r[c.field].get<double>(), c.delta);
        EXPECT_EQ(r["moved"], c.delta != 0);
        EXPECT_DOUBLE_EQ(r["close"].get<double>(), stock(cola));
        // Cancelled inside the same period, it nets out.
        cancel_document_at(id, "2025-03-01T10:00:00");
        // The netting also clears the ground for the next case. Four kinds share the inventory
        // column, so a leftover −4 of transfer_out would make transfer_in read −2 instead of 2.
        const Records after = rs().rs_report_stock("2025-03-01T00:00:00", "2025-03-02T00:00:00");
        EXPECT_DOUBLE_EQ(row_of(after, cola)[c.field].get<double>(), 0);
    }
}

TEST_F(StockReport, BoundsAreStartInclusiveEndExclusive) {
    // The day's receipt was stamped 09:00:00 exactly.
    const Records at_start = rs().rs_report_stock("2025-02-27T09:00:00", NEXT_DAY);
    EXPECT_DOUBLE_EQ(row_of(at_start, flour)["in"].get<double>(), 5);
    const Records at_end = rs().rs_report_stock(DAY, "2025-02-27T09:00:00");
    EXPECT_DOUBLE_EQ(row_of(at_end, flour)["in"].get<double>(), 0);
    EXPECT_DOUBLE_EQ(row_of(at_end, flour)["close"].get<double>(), 10);
    // An empty period: no movement, and both balances the stock at that moment.
    const Records empty = rs().rs_report_stock("2025-02-27T12:30:00", "2025-02-27T12:30:00");
    for (const Record& r : empty) {
        EXPECT_EQ(r["moved"], false);
        EXPECT_DOUBLE_EQ(r["open"].get<double>(), r["close"].get<double>());
    }
    // 10 + 5 − 0.6 = 14.4: the sale at 12:00 is counted, the write-off at 19:00 is not yet.
    EXPECT_DOUBLE_EQ(row_of(empty, flour)["close"].get<double>(), 14.4);
}

TEST_F(StockReport, OnlyActiveStockedProductsAreListed) {
    const std::string old = make("Köhnə un", "raw", "kq", 1, 3);
    // The receipt falls within the period, so the archived product is left out even though it
    // moved.
    receive("2025-02-27T10:00:00", old, 3);
    sql("UPDATE products SET archived = 1 WHERE id = ?", {old});
    const std::string semi = make("Xəmir", "semi", "kq", 2, 1);
    store->reload_products();
    const Records rows = rs().rs_report_stock(DAY, NEXT_DAY);
    EXPECT_TRUE(row_of(rows, old).is_null());
    // Dishes have no row of their own; selling them moves their ingredients.
    EXPECT_TRUE(row_of(rows, khachapuri).is_null());
    EXPECT_TRUE(row_of(rows, chai).is_null());
    const Record s = row_of(rows, semi);
    ASSERT_FALSE(s.is_null());
    EXPECT_EQ(s["kind"], "semi");
    EXPECT_EQ(s["moved"], false);
}

TEST_F(StockReport, NegativeClosingOrNoCostIsWorthNothing) {
    // The stock is set without any movement, and the closing still follows it. At cola's cost of
    // 0.8 the product would be −2 × 0.8 = −1.6, but the value stops at 0.
    sql("UPDATE products SET stock = -2 WHERE id = ?", {cola});
    sql("UPDATE products SET cost = 0 WHERE id = ?", {flour});
    store->reload_products();
    const Records rows = rs().rs_report_stock("2025-03-01T00:00:00", "2025-03-02T00:00:00");
    EXPECT_DOUBLE_EQ(row_of(rows, cola)["close"].get<double>(), -2);
    EXPECT_DOUBLE_EQ(row_of(rows, cola)["value"].get<double>(), 0);
    EXPECT_DOUBLE_EQ(row_of(rows, flour)["value"].get<double>(), 0);
}

TEST_F(StockReport, TinyMovementsRoundedAwayDoNotCountAsMoved) {
    // At four decimals 0.0004 would survive, so the report rounds more coarsely than that. `moved`
    // follows the rounded figures, not the presence of a move.
    sql("INSERT INTO rs_stock_moves(created_at, product_id, delta, source_id) "
        "VALUES ('2025-03-01T09:00:00', ?, 0.0004, ?)",
        {cola, cola});
    const Records rows = rs().rs_report_stock("2025-03-01T00:00:00", "2025-03-02T00:00:00");
    EXPECT_DOUBLE_EQ(row_of(rows, cola)["sale"].get<double>(), 0);
    EXPECT_EQ(row_of(rows, cola)["moved"], false);
}

TEST_F(StockReport, BadPeriodIsRefused) {
    // A bound that is absent, null or empty, gets one message; a bound that is given but cannot be
    // read as a date gets another.
    expect_refused([&] { rs().rs_report_stock(nullptr, NEXT_DAY); },
                   "Hesabat dövrünün başlanğıcı və sonu göstərilməlidir");
    expect_refused([&] { rs().rs_report_stock(DAY, ""); },
                   "Hesabat dövrünün başlanğıcı və sonu göstərilməlidir");
    // The parts in the wrong order, a number instead of text, and a day February does not have.
    for (const Record& bad : {Record("27.02.2025"), Record(20250227), Record("2025-02-30")})
        expect_refused([&] { rs().rs_report_stock(bad, NEXT_DAY); },
                       "Hesabat dövrünün tarixi düzgün deyil");
    // A plain date stands for its 00:00.
    EXPECT_EQ(rs().rs_report_stock("2025-02-27", "2025-02-28"),
              rs().rs_report_stock(DAY, NEXT_DAY));
}

TEST_F(StockReport, ReportsAreServedByNameToTheUsersOfTheirSections) {
    const Caller kassir{"kassir1", false};
    // The cashier's screens hold no report (restaurant_rights_test.cpp has the whole table);
    // an administrator's hold them all.
    EXPECT_THROW(call_operation(*store, kassir, "rs_report_cash", Record::array({DAY, NEXT_DAY}), nullptr),
                 PermissionError);
    const Caller admin{"admin1", true};
    const Record period = Record::array({DAY, NEXT_DAY});
    EXPECT_EQ(call_operation(*store, admin, "rs_report_stock", period, nullptr),
              Record(rs().rs_report_stock(DAY, NEXT_DAY)));
    // The other calls pass their arguments by position; this one passes them by name, under the
    // keys pid, start and end.
    const Record named = {{"pid", flour}, {"start", DAY}, {"end", NEXT_DAY}};
    EXPECT_EQ(call_operation(*store, admin, "rs_stock_history", nullptr, named),
              Record(rs().rs_stock_history(flour, DAY, NEXT_DAY)));
    // Four sales on the day, one of them refunded the same day.
    const Record sales = call_operation(*store, admin, "rs_report_sales", period, nullptr);
    EXPECT_EQ(sales["orders"], 3);
    EXPECT_EQ(sales["refund_count"], 1);
    // Unlike the stock report, the cash report takes a period of nulls without refusing it and
    // returns an empty result.
    EXPECT_TRUE(
        call_operation(*store, admin, "rs_report_cash", Record::array({nullptr, nullptr}), nullptr)
            .empty());
    EXPECT_EQ(call_operation(*store, admin, "rs_overview", nullptr, nullptr)["raw"], 3);
    // A default-made caller is refused for the same three reports the administrator has just been
    // served.
    for (const char* name : {"rs_report_stock", "rs_report_sales", "rs_overview"})
        EXPECT_THROW(call_operation(*store, Caller{}, name, period, nullptr), PermissionError)
            << name;
}

}  // namespace
