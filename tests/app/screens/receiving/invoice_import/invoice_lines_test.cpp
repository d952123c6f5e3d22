/*
 * Checks what becomes of an invoice row once it is accepted: a line on the receipt, a new product,
 * a note, a debt to move or an entry in the list of problems. The receipt cases feed rows to
 * add_invoice_line, which joins a row to the product's line if there is one and appends a line
 * otherwise. Lines hold their numbers as text, so the cases also check how these are written.
 */
#include "app/screens/receiving/invoice_import/invoice_lines.h"

#include <gtest/gtest.h>

#include "store/money.h"

namespace varokan::app {
namespace {

InvoiceRow row(double qty, double cost, std::optional<double> sale = std::nullopt) {
    InvoiceRow r;
    r.name = "Un";
    r.qty = qty;
    r.cost = cost;
    r.sale = sale;
    return r;
}

// The price of 14 is what a line keeps when the row brings no sale price.
const Record PRODUCT{{"id", "p1"}, {"name", "Un"}, {"cost", 9.0}, {"price", 14.0}};

TEST(InvoiceReceiptLines, MergingKeepsThePurchaseTotalToTheQepik) {
    struct Case {
        std::string qty0, cost0;
        double qty, cost;
        std::string want_qty;
        double want_total;
    };
    // In the first case 2 × 10 + 3 × 12 = 56, and 56 / 5 = 11.2. In the third 2.5 × 1.2345 + 0.5 ×
    // 2 = 4.08625, which is 4.09 as money.
    const std::vector<Case> cases{
        {"2", "10", 3, 12, "5", 56.00},            // 5 at 11.2, not 5 at 12
        {"3", "10", 4, 11, "7", 74.00},            // 74 / 7 is no finite decimal
        {"2,5", "1.2345", 0.5, 2, "3", 4.09},      // a decimal comma in the line
        {"abc", "10", 2, 3.5, "2", 7.00},          // an unreadable quantity counts as 0
        {"0.333", "0.07", 0.667, 0.19, "1", 0.15}, // small amounts
    };
    for (const Case& c : cases) {
        ReceivingLines lines{_recv_new_line(PRODUCT)};
        lines[0].qty = c.qty0;
        lines[0].cost = c.cost0;
        add_invoice_line(lines, PRODUCT, row(c.qty, c.cost));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].qty, c.want_qty) << c.qty0;
        // The total is worked out again from the written texts, so a cost cut too short in writing
        // would show up here.
        const double total = std::stod(lines[0].qty) * std::stod(lines[0].cost);
        EXPECT_DOUBLE_EQ(money(total), c.want_total) << c.qty0 << " → " << lines[0].cost;
        EXPECT_EQ(lines[0].price, "14");  // a row without a sale price keeps the line's
    }
}

TEST(InvoiceReceiptLines, NumbersAreWrittenInFullAndKeysStayDistinct) {
    ReceivingLines lines;
    add_invoice_line(lines, PRODUCT, row(3.0, 1234.5678, 2345.6789));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].qty, "3");
    EXPECT_EQ(lines[0].cost, "1234.5678");
    EXPECT_EQ(lines[0].price, "2345.6789");
    // The same product again joins the first line instead of adding a second.
    add_invoice_line(lines, PRODUCT, row(1, 12.5, 20.0));
    EXPECT_EQ(lines[0].price, "20");  // the later sale price
    // A line that uses the product's id as its own key pushes a new line's key on.
    Record other{{"id", "p2"}, {"name", "Yağ"}};
    ReceivingLines keyed{_recv_new_line(other)};
    keyed[0].key = "p1";
    add_invoice_line(keyed, PRODUCT, row(1, 2));
    ASSERT_EQ(keyed.size(), 2u);
    // Keys must differ within a receipt: "p1" is taken by another product's line, so the new one
    // gets the suffix "#2".
    EXPECT_EQ(keyed[1].key, "p1#2");
}

TEST(InvoiceNewProducts, TakeTheRowsFiguresAndADigitsOnlyBarcode) {
    struct Case {
        std::string barcode;
        std::optional<double> sale;
        std::string want_barcode;
        double want_price;
    };
    // A letter or a blank in the code leaves the barcode empty. A sale price that is missing or 0
    // gives way to the cost as money, so 1.23456 becomes a price of 1.23, while the cost keeps
    // four decimals, 1.2346.
    const std::vector<Case> cases{{"4760001000011", std::nullopt, "4760001000011", 1.23},
                                  {"AB-12", 5.0, "", 5.0},
                                  {"4760 001", 0.0, "", 1.23}};
    for (const Case& c : cases) {
        InvoiceRow r = row(1, 1.23456, c.sale);
        r.barcode = c.barcode;
        const Record p = product_from_invoice(r);
        EXPECT_EQ(p["barcode"], c.want_barcode);
        EXPECT_DOUBLE_EQ(p["price"].get<double>(), c.want_price) << c.barcode;
        EXPECT_DOUBLE_EQ(p["cost"].get<double>(), 1.2346);
        EXPECT_EQ(p["category"], "Qaimədən");
    }
}

TEST(InvoiceNoteAndDebt, FromTheHeaderFacts) {
    InvoiceHeader h;
    EXPECT_EQ(invoice_note(h), "");
    // The note takes only the day and drops the time.
    h.date = "2024-03-15 00:00:00";
    EXPECT_EQ(invoice_note(h), "Firmanın qaiməsi, 2024-03-15");
    h.invoice_no = "17";
    EXPECT_EQ(invoice_note(h), "Firmanın qaiməsi № 17, 2024-03-15");
    EXPECT_EQ(debt_note(h), "Firmanın qaiməsinə görə əvvəlki borc (qaimə № 17)");
    EXPECT_EQ(debt_note({}), "Firmanın qaiməsinə görə əvvəlki borc");

    // The result is the invoice's debt less the stored one, so it can be negative. Less than a
    // qepik apart, as 100.004 and 100 or the rounding error in 0.1 + 0.2, counts as equal and
    // gives no value.
    EXPECT_EQ(debt_difference(150, 100), 50.0);
    EXPECT_EQ(debt_difference(80, 100), -20.0);
    EXPECT_EQ(debt_difference(100.004, 100), std::nullopt);
    EXPECT_EQ(debt_difference(0.1 + 0.2, 0.3), std::nullopt);
}

TEST(InvoiceProblems, ListedWithTheirReasonsAndCut) {
    std::vector<ImportProblem> many;
    for (int i = 1; i <= 4; ++i) many.push_back({"Mal " + std::to_string(i), "səbəb"});
    // Of four problems the limit of 2 names the first two and counts the rest.
    EXPECT_EQ(problems_text(many, 2), "Bunlar qəbula əlavə olunmadı:\n• Mal 1 — səbəb\n• Mal 2 — səbəb\n… və daha 2");
}

}  // namespace
}  // namespace varokan::app
