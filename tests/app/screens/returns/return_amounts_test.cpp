/*
 * Checks the arithmetic of a partial return on plain records, without a window or a store. Typed
 * texts become quantities, and these are used in two ways: summed into the amount shown while
 * typing, and mapped by row to build the lines for the register and for the return receipt. The
 * displayed sum is rounded once at the end, while the built lines carry nets already rounded. The
 * last test covers what the cashier is told and the cash that leaves the drawer. The tests share
 * no state, and the time is passed in.
 */
#include "app/screens/returns/return_amounts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "devices/fiscal/fiscal_amounts.h"
#include "store/clock.h"

namespace varokan::app {
namespace {

// A sale line as stored. Net and discount are null unless given, which stands for a line saved
// without them: the amount then falls back to price × quantity and the discount counts as 0.
Record line(const std::string& name, double price, double qty, Record net = nullptr,
            Record discount = nullptr) {
    return Record{{"id", 7},       {"sale_id", "a1b2c3d4e5f6"}, {"product_id", "p-" + name},
                  {"name", name},  {"price", price},            {"quantity", qty},
                  {"discount", discount}, {"net", net},         {"cost", 0.5}};
}

// A comma is a decimal point and not a thousands mark: "1,000" is 1, and "1,000.5" has two points
// and is refused. Words that a number parser may accept, such as nan and inf, are refused too. -1
// is still read as a number; return_sum is what rejects it.
TEST(ReturnAmounts, TypedQuantitiesAreReadAsTheDialogReadsThem) {
    const struct {
        const char* text;
        std::optional<double> q;
    } cases[] = {
        {"", 0.0},        {"0", 0.0},          {"1,5", 1.5},         {" 2 ", 2.0},
        {"1,000", 1.0},   {"1,000.5", std::nullopt}, {"abc", std::nullopt}, {"1.2.3", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"-1", -1.0}, {"2.0000000005", 2.0000000005},
    };
    for (const auto& c : cases) EXPECT_EQ(typed_return_qty(c.text), c.q) << c.text;
}

TEST(ReturnAmounts, TheSumFollowsTheRowsAndRefusesARowThatDoesNotFit) {
    const Record two_net = Record::array({line("Süd", 5.0, 2, 9.0)});
    const Record two_plain = Record::array({line("Süd", 5.0, 2)});
    // The same product on two lines, so the texts must be matched to lines by position and not by
    // product.
    const Record thirds = Record::array({line("Çay", 4.0, 3, 10.0), line("Çay", 4.0, 3, 10.0)});
    // A share is taken from the net where there is one: 1 of 2 with a net of 9.00 gives 4.50, not
    // the price of 5.00. A quantity above the line's by a rounding hair passes and is not cut back
    // in the sum, while 2.001 is too much.
    const struct {
        Record items;
        std::vector<std::string> texts;
        std::optional<double> sum;
    } cases[] = {
        {two_net, {"0"}, 0.0},
        {two_net, {""}, 0.0},
        {two_net, {"1"}, 4.5},
        {two_plain, {"1"}, 5.0},
        {two_net, {"2.0000000005"}, 9.0 * 2.0000000005 / 2},
        {two_net, {"2.001"}, std::nullopt},
        {two_net, {"-1"}, std::nullopt},
        {two_net, {"abc"}, std::nullopt},
        {thirds, {"1", "0"}, 10.0 * 1 / 3},
        {thirds, {"abc", "1"}, std::nullopt},
        // A line of quantity 0 takes only 0 and adds nothing.
        {Record::array({line("Pulsuz", 1.0, 0)}), {"0"}, 0.0},
        {Record::array({line("Pulsuz", 1.0, 0)}), {"1"}, std::nullopt},
        // A return without a receipt (negative quantities) cannot be returned from at all.
        {Record::array({line("Süd", 2.0, -1, -2.0)}), {"0"}, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> got = return_sum(c.items, c.texts);
        // Stops before the values are compared if just one side has a sum, and names the case.
        ASSERT_EQ(got.has_value(), c.sum.has_value()) << c.items.dump() << " " << c.texts[0];
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.sum) << c.texts[0];
        }
    }
    // The shares are added unrounded and the sum is rounded once, by the till's rounding.
    EXPECT_EQ(return_amount_text(*return_sum(thirds, {"1", "1"})), "Müştəriyə qaytarılacaq:  6.67 ₼");
    EXPECT_EQ(return_amount_text(*return_sum(thirds, {"1", "0"})), "Müştəriyə qaytarılacaq:  3.33 ₼");
    // Two pieces of one line come to the same 6.67 as one piece from each of two lines. Shares
    // rounded first would make 3.33 + 3.33 = 6.66.
    EXPECT_EQ(return_amount_text(*return_sum(thirds, {"2", "0"})), "Müştəriyə qaytarılacaq:  6.67 ₼");
    EXPECT_EQ(return_amount_text(0.0), "Müştəriyə qaytarılacaq:  0.00 ₼");
}

TEST(ReturnAmounts, FillButtonsWriteAQuantityThatReadsBack) {
    EXPECT_EQ(whole_qty_text(line("a", 1, 3)), "3");
    EXPECT_EQ(whole_qty_text(line("a", 1, 1.5)), "1.5");
    // Seven digits: the compact form would say 1234.57, more than the receipt holds.
    const Record big = line("a", 1, 1234.567);
    EXPECT_EQ(whole_qty_text(big), "1234.567");
    // What the button writes has to pass the same check as a typed quantity.
    EXPECT_TRUE(return_sum(Record::array({big}), {whole_qty_text(big)}).has_value());
}

TEST(ReturnAmounts, TheStoreGetsEveryLineAndTheRegisterTheReturnedShares) {
    const Record items = Record::array({line("Çay", 4.0, 3, 10.0, 1.5), line("Un", 4.0, 2),
                                        line("Boş", 1.0, 0), line("Süd", 2.0, 2, 3.8)});
    // The keys are row numbers as text. Rows with 0 or an empty entry stay in the map as 0.0, so
    // no line is missing from it.
    const Record qty = return_qty_map({"1", "2", "0", ""});
    EXPECT_EQ(qty, (Record{{"0", 1.0}, {"1", 2.0}, {"2", 0.0}, {"3", 0.0}}));
    EXPECT_TRUE(any_returned(qty));
    EXPECT_FALSE(any_returned(return_qty_map({"0", "", "0"})));

    // Rows returning 0 are left out, so four lines become two.
    const Record fiscal = refunded_lines(items, qty);
    ASSERT_EQ(fiscal.size(), 2u);
    EXPECT_EQ(fiscal[0]["quantity"], 1.0);
    EXPECT_EQ(fiscal[0]["net"], 3.33);
    EXPECT_EQ(fiscal[0]["product_id"], "p-Çay");  // the rest of the line as stored
    // For the register just the quantity and net change, and the discount stays that of the whole
    // line. return_lines below takes the share instead: 1.50 × 1 / 3 = 0.50, in minus.
    EXPECT_EQ(fiscal[0]["discount"], 1.5);
    EXPECT_EQ(fiscal[1]["net"], 8.0);  // no net stored: price × quantity

    const Record back = return_lines(items, qty);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]["quantity"], -1.0);
    EXPECT_EQ(back[0]["net"], -3.33);
    EXPECT_EQ(back[0]["discount"], -0.5);
    EXPECT_EQ(back[1]["net"], -8.0);
    EXPECT_EQ(back[1]["discount"], 0.0);
    // -0.0 compares equal to 0.0, so the check above cannot tell them apart; the sign needs a
    // check of its own.
    EXPECT_FALSE(std::signbit(back[1]["discount"].get<double>()));

    // A hair above the line's quantity counts as all of it.
    const Record whole = refunded_lines(Record::array({line("Un", 4.0, 2)}), Record{{"0", 2.0000000005}});
    // Here the quantity is cut back to the line's 2, unlike in return_sum, which keeps the hair.
    EXPECT_EQ(whole[0]["quantity"], 2.0);
    EXPECT_EQ(whole[0]["net"], 8.0);
}

TEST(ReturnAmounts, APartOfABoxLineGoesToTheRegisterAsThatShareOfItsBoxes) {
    // Boxes of `per_box` pieces at 7.94 a box: `boxes` of them sold, the pieces counted.
    const auto box_line = [](int boxes, int per_box) {
        // The line counts pieces while its fiscal part counts boxes: 2 boxes of 10 are 20 pieces
        // at 0.794, with a net of 15.88.
        Record l = line("Su qutusu", 7.94 / per_box, boxes * per_box, 7.94 * boxes);
        l["fiscal"] = Record{{"qty", boxes}, {"price", 7.94}};
        return l;
    };
    struct Case {
        int boxes, per_box;
        const char* back;  // pieces returned
        double box_qty, net;
    };
    // The box quantity is the returned share of the boxes: 5 of 20 pieces is a quarter of 2 boxes,
    // 0.5, at 3.97. For 1 piece of 6 the share is 0.3333 of a box: 0.333 × 7.94 = 2.644 would fall
    // below the 2.65 paid back, while 0.334 × 7.94 = 2.652 covers it.
    for (const Case& c : {Case{2, 10, "10", 1.0, 7.94}, Case{2, 10, "5", 0.5, 3.97},
                          Case{2, 10, "20", 2.0, 15.88}, Case{3, 10, "1", 0.1, 0.79},
                          // A third of a box is a little more than 0.333 of it: the register's
                          // price of the boxes is never below the amount paid back.
                          Case{2, 3, "1", 0.334, 2.65}}) {
        SCOPED_TRACE(std::string(c.back) + " of " + std::to_string(c.boxes * c.per_box));
        const Record back =
            refunded_lines(Record::array({box_line(c.boxes, c.per_box)}), return_qty_map({c.back}));
        ASSERT_EQ(back.size(), 1u);
        EXPECT_DOUBLE_EQ(number_of(back[0]["fiscal"]["qty"]), c.box_qty);
        EXPECT_EQ(back[0]["fiscal"]["price"], 7.94);
        EXPECT_EQ(back[0]["net"], c.net);
        // The register's line: the boxes at the box price, less at most a rounding discount.
        const Record reg = fiscal::doc_items(back, 18, 0);
        ASSERT_EQ(reg.size(), 1u);
        EXPECT_DOUBLE_EQ(number_of(reg[0]["itemQuantity"]), c.box_qty);
        EXPECT_EQ(reg[0]["itemSum"], c.net);
        EXPECT_LE(number_of(reg[0]["discount"]), 0.01);
    }
}

TEST(ReturnAmounts, TheReturnReceiptIsTheOldSaleWithTheReturnedLinesInMinus) {
    const Record sale{{"id", "a1b2c3d4e5f6"},  {"payment_method", "Nəğd"}, {"terminal", "Kassa 1"},
                      {"customer_id", "c1"},   {"shift_id", "s1"},         {"cashier", "Kassir"},
                      {"status", "completed"}, {"total", 18.0},            {"cash_part", 18.0},
                      {"card_part", 0},        {"credit_part", 0},         {"bonus_used", 0},
                      {"items", Record::array({line("Çay", 4.0, 3, 10.0, 1.5), line("Un", 4.0, 2)})}};
    const Record qty = return_qty_map({"1", "2"});
    // The microseconds show that the fraction is padded to six digits, 250 becoming .000250.
    const TimePoint at = local_time(2025, 3, 1, 9, 5, 7) + std::chrono::microseconds(250);
    const Record rr = return_receipt(sale, return_lines(sale["items"], qty), 11.33, "Aysel Quliyeva", at);
    EXPECT_EQ(rr["id"], "a1b2c3d4e5f6");
    EXPECT_EQ(rr["terminal"], "Kassa 1");
    EXPECT_EQ(rr["customer_id"], "c1");
    EXPECT_EQ(rr["shift_id"], "s1");
    EXPECT_EQ(rr["status"], "completed");
    EXPECT_EQ(rr["total"], -11.33);
    EXPECT_EQ(rr["created_at"], "2025-03-01T09:05:07.000250");
    EXPECT_EQ(rr["cashier"], "Aysel Quliyeva");
    EXPECT_EQ(rr["subtotal"], -12.0);  // 4 × 1 + 4 × 2
    EXPECT_EQ(rr["discount"], -0.5);
    EXPECT_EQ(rr["line_discount"], -0.5);
    EXPECT_EQ(rr["cart_discount"], 0);
    // The old sale's cash_part of 18.00 must not be carried over beside a total of -11.33, so the
    // split is emptied.
    EXPECT_TRUE(rr["cash_part"].is_null());
    EXPECT_TRUE(rr["card_part"].is_null());
    EXPECT_EQ(rr["credit_part"], 0);
    EXPECT_EQ(rr["items"].size(), 2u);
    // The total is the amount passed in with its sign turned, not a sum of the lines: even without
    // lines it is -12.50.
    EXPECT_EQ(return_receipt(sale, Record::array(), 12.5, "", at)["total"], -12.5);
    // A line without its price cannot make the receipt.
    Record no_price = return_lines(sale["items"], qty);
    no_price[0].erase("price");
    EXPECT_THROW(return_receipt(sale, no_price, 1, "", at), std::invalid_argument);

    // The hour, minute and second, two digits each, follow the old id.
    EXPECT_EQ(partial_refund_id("a1b2c3d4e5f6", at), "a1b2c3d4e5f6-p090507");
}

TEST(ReturnAmounts, TheCashierIsToldTheDebtWrittenOffAndTheMoneyToGiveBack) {
    const Record cash{{"payment_method", "Nəğd"}, {"total", 12.5}, {"cash_part", 12.5}, {"card_part", 0}};
    // The second argument is the new sale with the kept goods, or null when everything came back.
    EXPECT_EQ(return_done_text(cash, nullptr, 12.5),
              "Müştəriyə qaytarılacaq: 12.50 ₼\nMallar stoka qaytarıldı.");
    const Record credit{{"payment_method", "Nisyə"}, {"total", 30.0}, {"credit_part", 30.0}};
    // The debt falls from 30.00 to 10.00, so 20.00 is written off. That uses up the whole returned
    // amount and leaves 0.00 to pay out.
    EXPECT_EQ(return_done_text(credit, Record{{"credit_part", 10.0}}, 20.0),
              "Borcdan silindi: 20.00 ₼\nMüştəriyə pul qaytarılacaq: 0.00 ₼\nMallar stoka qaytarıldı.");
    // Everything back: the whole debt written off, the rest paid out.
    const Record mixed{{"payment_method", "Qarışıq"}, {"total", 50.0}, {"cash_part", 20.0},
                       {"card_part", 0}, {"credit_part", 30.0}};
    EXPECT_EQ(return_done_text(mixed, nullptr, 50.0),
              "Borcdan silindi: 30.00 ₼\nMüştəriyə pul qaytarılacaq: 20.00 ₼\nMallar stoka qaytarıldı.");
    // A debt that rounds to 0.00 is no debt: the text is the one for a sale without credit.
    EXPECT_EQ(return_done_text(Record{{"credit_part", 0.004}}, nullptr, 3.0),
              "Müştəriyə qaytarılacaq: 3.00 ₼\nMallar stoka qaytarıldı.");

    // The drawer opens only for cash that leaves it.
    EXPECT_DOUBLE_EQ(return_cash_out(cash, Record{{"payment_method", "Nəğd"}, {"total", 4.0},
                                                  {"cash_part", 4.0}, {"card_part", 0}}),
                     8.5);
    EXPECT_DOUBLE_EQ(return_cash_out(Record{{"payment_method", "Kart"}, {"total", 9.0}, {"card_part", 9.0},
                                            {"cash_part", 0}},
                                     nullptr),
                     0.0);
    EXPECT_DOUBLE_EQ(return_cash_out(credit, Record{{"payment_method", "Nisyə"}, {"total", 10.0},
                                                    {"credit_part", 10.0}}),
                     0.0);
    EXPECT_DOUBLE_EQ(return_cash_out(Record{{"cash_part", 5}}, nullptr), 0.0);  // no total
}

}  // namespace
}  // namespace varokan::app
