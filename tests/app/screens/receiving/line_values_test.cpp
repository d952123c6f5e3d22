// The figures of a receipt line without a window: its row values and colour tag, the
// number texts, what a typed cell value does to the line, and the totals lines.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/screens/receiving/cell_commit.h"
#include "app/screens/receiving/line_totals.h"
#include "app/screens/receiving/line_values.h"
#include "store/editions.h"
#include "store/money.h"

namespace varokan::app {
namespace {

// Takes the figures as the texts a user types, so a case can hold 2,5, an empty cell or a plain
// word. The product comes by value because a missing id or name is filled in here, while one given
// by the test is kept. Lines made without an id all share p1, so a test with several products must
// set the ids itself.
ReceivingLine line_of(const std::string& qty, const std::string& cost, const std::string& price,
                      const std::string& gift = "", Record product = Record::object()) {
    if (!product.contains("id")) product["id"] = "p1";
    if (!product.contains("name")) product["name"] = "Süd Atena 1L";
    ReceivingLine ln;
    ln.product = std::move(product);
    ln.qty = qty;
    ln.cost = cost;
    ln.price = price;
    ln.gift = gift;
    return ln;
}

// The percent cell shows which unit cost and sale price it was given.
std::string pct_of(std::optional<double> cost, std::optional<double> price) {
    // A missing figure prints as -1, so this hook never answers with a lone dash. Where a case
    // expects — in the percent cell, recv_row_values wrote the dash itself.
    return exact_num(cost.value_or(-1)) + "|" + exact_num(price.value_or(-1));
}

// 0.00001, 1234567 and 1e9 are values that the usual %g form turns into exponents, and -0.0 would
// keep its minus sign there. Both would end up in cells that people read and edit.
TEST(ReceivingLineNumbers, ExactNumbersKeepEveryDigitAndNoExponent) {
    const std::pair<double, const char*> cases[] = {
        {2.5, "2.5"},           {3.0, "3"},         {0.1235, "0.1235"},        {12345.678, "12345.678"},
        {1234567, "1234567"},   {0.00001, "0.00001"}, {0.003333, "0.003333"}, {-2.75, "-2.75"},
        {-0.0, "0"},            {1e9, "1000000000"},
    };
    for (const auto& [v, want] : cases) EXPECT_EQ(exact_num(v), want) << v;
    EXPECT_EQ(plain_money(37.5), "37.50");
    // As a double 2.675 lies just under its decimal value, so plain two-digit printing gives 2.67.
    // The half has to round up all the same.
    EXPECT_EQ(plain_money(2.675), "2.68");
}

// starts_number looks at the first character only, and a leading space already fails it. The two
// non-ASCII digits guard against a Unicode-wide digit test, whose result could not be read back as
// a number.
TEST(ReceivingLineNumbers, OnlyAsciiDigitsPointAndCommaBelongToANumber) {
    EXPECT_TRUE(starts_number("7"));
    EXPECT_TRUE(starts_number(",5"));
    EXPECT_TRUE(starts_number(".5"));
    EXPECT_FALSE(starts_number("a1"));
    EXPECT_FALSE(starts_number(" 1"));
    EXPECT_FALSE(starts_number("٣"));  // an Arabic-Indic three
    EXPECT_FALSE(starts_number("²"));
    // Keeps the allowed characters in their order and drops the rest, multi-byte ones whole, with
    // no stray bytes left behind.
    EXPECT_EQ(number_chars("a,5٣x²9"), ",59");
    // Counts characters, not bytes: the ü takes two bytes in UTF-8, so the string is four bytes
    // long.
    EXPECT_EQ(char_count("Süd"), 3u);
}

// The purchase total counts paid units only, the sale total all of them: ten with two free at 5
// cost 8 × 5 = 40 and sell for 10 × 5 = 50. The tag follows the margin on the sale price: 4 to
// 4.40 is about 9 % and lo, 85 to 100 is 15 % and ok, a zero margin is still lo, and a price under
// the unit cost is bad.
TEST(ReceivingRowValues, FiguresTagAndCellsOfValidLines) {
    struct Case {
        const char* qty;
        const char* cost;
        const char* price;
        const char* gift;
        const char* tag;  // "" none
        const char* total_cell;
        double cost_total;
        double sale_total;
        const char* pct_cell;
    };
    const Case cases[] = {
        // Two of ten free: the unit cost is 40 / 10 = 4, the margin 20 %.
        {"10", "5", "5", "2", "ok", "40.00", 40, 50, "4|5"},
        {"10", "4", "4.40", "", "lo", "40.00", 40, 44, "4|4.4"},
        {"10", "4", "3.90", "", "bad", "40.00", 40, 39, "4|3.9"},
        {"1", "85", "100", "", "ok", "85.00", 85, 100, "85|100"},
        {"1", "4", "4", "", "lo", "4.00", 4, 4, "4|4"},
        // All of it free: no unit cost, no margin and no tag.
        {"5", "3", "4", "5", "", "0.00", 0, 20, "—"},
        {"2", "0", "4", "", "", "0.00", 0, 8, "—"},
        {"2", "", "4", "", "", "0.00", 0, 8, "—"},
        // A typed 2,5 reads as 2.5 and shows so.
        {"2,5", "2", "3", "", "ok", "5.00", 5, 7.5, "2|3"},
        // No sale price on the line: the product's own (6) counts, the cell stays empty.
        {"2", "3", "", "", "ok", "6.00", 6, 12, "3|6"},
    };
    for (const Case& c : cases) {
        // Every case gets the product price 6, but only the one with an empty price text may use
        // it: 2 × 6 = 12. values[7] must still show the line's own text.
        ReceivingLine ln = line_of(c.qty, c.cost, c.price, c.gift, Record{{"price", 6}, {"barcode", "4760001000011"}});
        const RowValues v = recv_row_values(3, ln, pct_of);
        SCOPED_TRACE(std::string(c.qty) + " " + c.cost + " " + c.price + " " + c.gift);
        EXPECT_EQ(v.tags, c.tag[0] ? Texts{c.tag} : Texts{});
        // The checks go by position: 0 row number, 1 name, 2 barcode, 3 stock, 4 quantity, 5 cost,
        // 6 percent, 7 sale price, 8 line total, 9 gift. A moved column breaks them all.
        ASSERT_EQ(v.values.size(), 10u);
        EXPECT_EQ(v.values[0], "3");
        EXPECT_EQ(v.values[6], c.pct_cell);
        EXPECT_EQ(v.values[7], c.price);
        EXPECT_EQ(v.values[8], c.total_cell);
        // An empty cost_total marks a wrong line, so it is asserted before the value is read. A
        // line that costs nothing still holds 0 here.
        ASSERT_TRUE(v.cost_total);
        EXPECT_DOUBLE_EQ(*v.cost_total, c.cost_total);
        EXPECT_DOUBLE_EQ(v.sale_total, c.sale_total);
    }
}

// An empty quantity is wrong, although an empty cost counts as 0 in the valid cases. A wrong line
// has no cost total and a sale total of 0.
TEST(ReceivingRowValues, WrongLinesShowTheirTextsAsTyped) {
    const Texts qty_cases = {"0", "", "iki", "-1"};
    for (const std::string& q : qty_cases) {
        ReceivingLine ln = line_of(q, "2", "3");
        const RowValues v = recv_row_values(1, ln, pct_of);
        EXPECT_EQ(v.tags, Texts{"bad"}) << q;
        EXPECT_EQ(v.values[4], q);
        EXPECT_EQ(v.values[6], "—");
        EXPECT_EQ(v.values[8], "səhv");
        EXPECT_FALSE(v.cost_total);
        EXPECT_EQ(v.sale_total, 0);
    }
    // A gift may not exceed the quantity (6 of 5) nor be negative; the cell keeps the typed text
    // so that it can be corrected.
    for (const char* gift : {"6", "-1"}) {
        ReceivingLine ln = line_of("5", "2", "3", gift);
        const RowValues v = recv_row_values(1, ln, pct_of);
        EXPECT_FALSE(v.cost_total) << gift;
        EXPECT_EQ(v.values[9], gift);
    }
    ReceivingLine negative = line_of("5", "-2", "3");
    EXPECT_FALSE(recv_row_values(1, negative, pct_of).cost_total);
}

TEST(ReceivingRowValues, BarcodeStockAndGiftCells) {
    // Six significant digits, the default of streams and %g, would turn 12345.678 into 12345.7.
    ReceivingLine ln = line_of("12345.678", "12345.678", "1", "2",
                               Record{{"stock", 1.5}, {"unit", "kq"}, {"weighed", 1}, {"barcode", ""}});
    const RowValues v = recv_row_values(1, ln, pct_of);
    EXPECT_EQ(v.values[1], "Süd Atena 1L");
    EXPECT_EQ(v.values[2], "—");
    EXPECT_EQ(v.values[3], "1.5 kq ⚖");
    // Quantity and cost never lose digits to a short number form.
    EXPECT_EQ(v.values[4], "12345.678");
    EXPECT_EQ(v.values[5], "12345.678");
    EXPECT_EQ(v.values[9], "2");
    ReceivingLine plain = line_of("1", "1", "1", "", Record{{"stock", 4}, {"unit", "ədəd"}});
    EXPECT_EQ(recv_row_values(1, plain, pct_of).values[3], "4 ədəd");
    EXPECT_EQ(recv_row_values(1, plain, pct_of).values[9], "—");
}

// The last argument is the line's total and matters for column t only. A gift of 0 opens as an
// empty cell.
TEST(ReceivingCellEditing, StartingTexts) {
    ReceivingLine ln = line_of("2,5", "10", "12.5", "0");
    EXPECT_EQ(edit_initial(ln, "q", std::nullopt), "2,5");
    EXPECT_EQ(edit_initial(ln, "c", std::nullopt), "10");
    EXPECT_EQ(edit_initial(ln, "p", std::nullopt), "12.5");
    EXPECT_EQ(edit_initial(ln, "g", std::nullopt), "");
    // The markup is taken on the cost: (12.5 - 10) / 10 = 25 %.
    EXPECT_EQ(edit_initial(ln, "m", std::nullopt), "25");
    EXPECT_EQ(edit_initial(ln, "t", 37.5), "37.50");
    EXPECT_EQ(edit_initial(ln, "t", std::nullopt), "");
    ln.gift = "1";
    EXPECT_EQ(edit_initial(ln, "g", std::nullopt), "1");
    // With a cost of 0 there is nothing to divide by, so the markup cell opens empty.
    ln.cost = "0";
    EXPECT_EQ(edit_initial(ln, "m", std::nullopt), "");
}

TEST(ReceivingCellEditing, TypedValuesTakenOrRefused) {
    struct Case {
        const char* col;
        const char* text;
        const char* qty;
        const char* cost;
        const char* gift;
        bool taken;
        const char* field;  // the field's text afterwards
    };
    const Case cases[] = {
        {"q", " 2,5 ", "1", "10", "", true, "2,5"},
        {"q", "0", "1", "10", "", false, "1"},
        {"q", "-1", "1", "10", "", false, "1"},
        {"q", "", "1", "10", "", false, "1"},
        {"q", "iki", "1", "10", "", false, "1"},
        {"q", "2000000000", "1", "10", "", false, "1"},
        {"c", "0", "1", "10", "", true, "0"},
        {"c", "-0.5", "1", "10", "", false, "10"},
        {"p", "0", "1", "10", "", true, "0"},
        {"m", "25", "1", "10", "", true, "12.50"},
        {"m", "-99", "1", "10", "", true, "0.10"},
        {"m", "1000", "1", "10", "", true, "110.00"},
        {"m", "1000.5", "1", "10", "", false, "5"},
        {"m", "-99.5", "1", "10", "", false, "5"},
        {"m", "25", "1", "0", "", false, "5"},
        {"m", "25", "1", "", "", false, "5"},
        {"t", "100", "10", "10", "2", true, "12.5"},
        {"t", "100", "3", "10", "", true, "33.3333"},
        {"t", "12345.6789", "10", "10", "", true, "1234.5679"},
        {"t", "1000000", "1", "10", "", true, "1000000"},
        // The whole line total comes back from quantity × cost to the qəpik.
        {"t", "10.00", "3000", "1", "", true, "0.003333"},
        {"t", "0", "10", "10", "", true, "0"},
        {"t", "5", "2", "10", "2", false, "10"},
        {"t", "5", "0", "10", "", false, "10"},
        {"t", "-5", "2", "10", "", false, "10"},
        {"g", "2", "2", "10", "", true, "2"},
        {"g", "3", "2", "10", "", false, ""},
        {"g", "-1", "2", "10", "", false, ""},
        {"g", "", "2", "10", "1", true, "0"},
        {"g", "yox", "2", "10", "1", true, "0"},
    };
    for (const Case& c : cases) {
        ReceivingLine ln = line_of(c.qty, c.cost, "5", c.gift);
        // commit_cell changes the line in place, so the comparison needs a copy made beforehand.
        const ReceivingLine before = ln;
        const CellAnswer answer = commit_cell(ln, c.col, c.text);
        const std::string col = c.col;
        SCOPED_TRACE(col + " «" + c.text + "»");
        EXPECT_EQ(answer.taken, c.taken);
        // Markup writes the sale price and a line total writes the cost, so m shares its field
        // with p, and t with c.
        const std::string& field = col == "q" ? ln.qty : col == "g" ? ln.gift : col == "m" || col == "p" ? ln.price : ln.cost;
        EXPECT_EQ(field, c.field);
        // A refusal must leave all four texts alone, not only the field of the edited column.
        if (!c.taken) {
            EXPECT_EQ(ln.qty, before.qty);
            EXPECT_EQ(ln.cost, before.cost);
            EXPECT_EQ(ln.price, before.price);
            EXPECT_EQ(ln.gift, before.gift);
        }
    }
    ReceivingLine no_cost = line_of("1", "0", "5");
    EXPECT_EQ(commit_cell(no_cost, "m", "10").notice, "Natsenka üçün əvvəlcə alış qiymətini yazın");
    // The upper limit in the notice is this line's quantity, 2.
    ReceivingLine small = line_of("2", "1", "5");
    EXPECT_EQ(commit_cell(small, "g", "3").notice, "Hədiyyə 0 ilə 2 arasında olmalıdır (Say-ın içindədir)");
}

// The cost is rounded to a text, so the product may miss the total slightly; it only has to agree
// once rounded to money. For 1 over 7 units, 0.1429 × 7 = 1.0003 still gives 1.00.
TEST(ReceivingCellEditing, ACostFromATypedTotalGivesTheTotalBack) {
    const std::pair<double, double> cases[] = {{10.0, 3000}, {100, 3}, {7.77, 7}, {1, 7}, {99.99, 13}, {0.01, 3}};
    for (const auto& [total, units] : cases) {
        const double cost = std::stod(cost_for_total(total, units));
        EXPECT_EQ(money(cost * units), money(total)) << total << " / " << units;
    }
}

// Goods that are not sold (ingredients, lines without a sale price) bring no expected
// profit: the profit is that of the lines that are sold, and none is shown without them.
TEST(ReceivingTotals, TheProfitCountsOnlyTheLinesThatAreSold) {
    const RowValuesHook vals = [](std::size_t n, ReceivingLine& ln) { return recv_row_values(n, ln, pct_of); };
    struct Case {
        const char* what;
        std::vector<std::array<const char*, 3>> lines;  // qty, cost, price
        std::string sale;                               // the text after "N sətir"
    };
    const std::string none;
    // In the mixed receipt the profit is 80 - 60 = 20, or 25 % of the 80 sold; the ingredient's 40
    // is not taken off. A loss keeps its sign: 16 - 20 = -4, which is -25 % of 16.
    const Case cases[] = {
        {"ingredients only", {{"3", "50", "0"}, {"2", "21.5", "0"}}, none},
        {"an ingredient beside a sold good",
         {{"1", "60", "80"}, {"1", "40", "0"}},
         "     Satış cəmi:  " + fmt_money(80.0) + "     Gözlənilən mənfəət:  " + fmt_money(20.0) + "  (25.0%)"},
        {"sold goods only",
         {{"1", "60", "80"}, {"1", "40", "45"}},
         "     Satış cəmi:  " + fmt_money(125.0) + "     Gözlənilən mənfəət:  " + fmt_money(25.0) + "  (20.0%)"},
        {"a sold good below its cost",
         {{"2", "10", "8"}},
         "     Satış cəmi:  " + fmt_money(16.0) + "     Gözlənilən mənfəət:  " + fmt_money(-4.0) + "  (-25.0%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReceivingLines lines;
        for (const auto& [qty, cost, price] : c.lines) {
            lines.push_back(line_of(qty, cost, price));
            // The line is already in the list, so its size gives p1, p2 and so on, replacing the
            // p1 that line_of gave each of them.
            lines.back().product["id"] = "p" + std::to_string(lines.size());
        }
        const LineSums sums = line_sums(lines, vals);
        EXPECT_EQ(sale_text(sums, 0, std::nullopt, false), std::to_string(lines.size()) + " sətir" + c.sale);
        // A payment adds its own part and the debt left, worked out from the purchase sum of the
        // whole receipt. With a payment of 0, as in the check above, both parts are absent.
        EXPECT_EQ(sale_text(sums, 10, std::nullopt, false),
                  std::to_string(lines.size()) + " sətir" + c.sale + "     Ödəniş:  " + fmt_money(10.0) +
                      "     Borc qalır:  " + fmt_money(money(sums.purchase - 10)));
    }
}

TEST(ReceivingTotals, LinesUnderTheTable) {
    ReceivingLines lines = {line_of("1", "60", "80"), line_of("1", "40", "45")};
    lines[1].product["id"] = "p2";
    const RowValuesHook vals = [](std::size_t n, ReceivingLine& ln) { return recv_row_values(n, ln, pct_of); };
    const LineSums sums = line_sums(lines, vals);
    EXPECT_EQ(purchase_text(sums), "Alış cəmi:  " + fmt_money(100.0));
    // The final debt adds the supplier's earlier balance to what stays unpaid: 100 - 50 + 20 = 70.
    // Without a balance (nullopt) that part is left out.
    EXPECT_EQ(sale_text(sums, 50, 20.0, false),
              "2 sətir     Satış cəmi:  " + fmt_money(125.0) + "     Gözlənilən mənfəət:  " + fmt_money(25.0) +
                  "  (20.0%)     Ödəniş:  " + fmt_money(50.0) + "     Borc qalır:  " + fmt_money(50.0) +
                  "     Firmaya yekun borc:  " + fmt_money(70.0));
    const std::string base = "2 sətir     Satış cəmi:  " + fmt_money(125.0) + "     Gözlənilən mənfəət:  " +
                             fmt_money(25.0) + "  (20.0%)";
    EXPECT_EQ(sale_text(sums, 100, std::nullopt, false), base + "     Ödəniş:  " + fmt_money(100.0) + "     tam ödənilib");
    // 100 - 99.99 is not exactly 0.01 in doubles. One qəpik either way must still count as debt or
    // overpayment, and the overpayment is shown without a minus.
    EXPECT_EQ(sale_text(sums, 99.99, std::nullopt, false),
              base + "     Ödəniş:  " + fmt_money(99.99) + "     Borc qalır:  " + fmt_money(0.01));
    EXPECT_EQ(sale_text(sums, 100.01, std::nullopt, false),
              base + "     Ödəniş:  " + fmt_money(100.01) + "     artıq ödəniş:  " + fmt_money(0.01));
    // Editing a confirmed receipt: the supplier's balance holds it already.
    EXPECT_EQ(sale_text(sums, 0, 20.0, true), base);

    // A negative balance is money the supplier already holds: 20 - 30 = -10. The line has no sale
    // price, yet its cost still counts towards the debt.
    ReceivingLines advance = {line_of("1", "20", "0")};
    EXPECT_EQ(sale_text(line_sums(advance, vals), 0, -30.0, false),
              "1 sətir     Firmaya yekun borc:  " + fmt_money(-10.0));

    // One wrong line spoils the sums of the whole receipt: the purchase text turns into the error
    // message and the sale text is empty, payment and balance included.
    lines.push_back(line_of("0", "1", "1"));
    const LineSums wrong = line_sums(lines, vals);
    EXPECT_FALSE(wrong.valid);
    EXPECT_EQ(purchase_text(wrong), "Alış cəmi:  səhv məlumat (qırmızı sətir)");
    EXPECT_EQ(sale_text(wrong, 50, 20.0, false), "");
    // An empty receipt is valid, with a purchase total of 0, but its sale text stays empty even
    // when a balance is given.
    ReceivingLines none;
    EXPECT_EQ(purchase_text(line_sums(none, vals)), "Alış cəmi:  " + fmt_money(0.0));
    EXPECT_EQ(sale_text(line_sums(none, vals), 0, 5.0, false), "");
}

}  // namespace
}  // namespace varokan::app
