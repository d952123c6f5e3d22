// Selling by the box: pieces per box, the box price, a line turned into boxes and back,
// the quantity text in boxes and pieces, setting a line's unit and count with its checks,
// adding one box, and what the recorded sale and the fiscal receipt get of a box line.
#include "app/screens/pos/cart_fresh_products.h"
#include "store/pricing.h"
#include "tests/app/screens/pos/cart_fixture.h"

namespace varokan::app::pos_test {
namespace {

class CartBoxes : public CartTest {
  protected:
    // "Su" at 1.25 a piece with `box` (box_qty, box_price...) and `stock` pieces.
    std::string su(const Record& box, double stock = 100) { return good("Su", 1.25, stock, box); }
    Record line_at(int i) { return to_record(window->cart.lines[i]); }
};

TEST_F(CartBoxes, PiecesPerBox) {
    struct Case {
        Record box_qty;
        bool weighed;
        int per_box;
    };
    // 0 means the product isn't sold by the box: a count of 1, a negative or unreadable count, and
    // a weighed product even with 6 set. A number given as text loses its fraction, so "12.7"
    // gives 12.
    const Case cases[] = {
        {1, false, 0},   {0, false, 0},      {"", false, 0},     {"abc", false, 0}, {Record(), false, 0},
        {"12.7", false, 12}, {6, false, 6},  {-6, false, 0},     {6, true, 0},      {"24", false, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box_qty.dump() + (c.weighed ? " weighed" : ""));
        Record p{{"id", "x"}, {"box_qty", c.box_qty}, {"weighed", c.weighed}};
        EXPECT_EQ(till()._mk_box(p), c.per_box);
    }
    EXPECT_EQ(till()._mk_box(Record()), 0);
}

TEST_F(CartBoxes, ABoxAtThePiecePriceOrAtItsOwnPrice) {
    ASSERT_TRUE(till()._add_to_cart(su({{"box_qty", 6}}), "box"));
    const Record& a = line_at(0);
    EXPECT_DOUBLE_EQ(a["product"]["price"].get<double>(), 1.25);
    EXPECT_DOUBLE_EQ(a["quantity"].get<double>(), 6);
    // With no box_price a box costs its pieces, 6 × 1.25 = 7.50. The line counts 6 pieces while
    // the fiscal part counts 1 box.
    EXPECT_EQ(a["fiscal"], (Record{{"qty", 1}, {"price", 7.5}}));
    EXPECT_EQ(a["product"]["name"], "Su (1 qutu)");

    window->cart.lines.clear();
    const std::string own = su({{"box_qty", 3}, {"box_price", 10}});
    ASSERT_TRUE(till()._add_to_cart(own, "box"));
    ASSERT_TRUE(till()._mk_set(0, "box", 2));
    const Record& b = line_at(0);
    // The piece price comes from the box price, 10 / 3 = 3.333..., so 6 pieces make the 20.00 of 2
    // boxes. Rounded to 3.33 they would make 19.98.
    EXPECT_DOUBLE_EQ(b["product"]["price"].get<double>(), 10.0 / 3);  // not rounded
    EXPECT_DOUBLE_EQ(b["quantity"].get<double>(), 6);
    EXPECT_EQ(b["fiscal"], (Record{{"qty", 2}, {"price", 10.0}}));
    EXPECT_EQ(b["product"]["name"], "Su (2 qutu)");
    // The piece price and plain name stay on the line because the box form has overwritten both in
    // the product, and the way back to pieces needs them.
    EXPECT_EQ(b["mk_price"], Record(1.25));
    EXPECT_EQ(b["mk_name"], "Su");
}

TEST_F(CartBoxes, BoxesAndBackToPiecesNeverNameTheLineTwice) {
    const std::string pid = su({{"box_qty", 3}, {"box_price", 10}});
    ASSERT_TRUE(till()._add_to_cart(pid, 2));
    // 1.1 differs from the product's 1.25, so the check at the end shows which of the two comes
    // back.
    window->cart.lines[0].product.price = 1.1;  // a price set on the line before
    ASSERT_TRUE(till()._mk_set(0, "box", 2));
    // The line is in boxes already, so its name must be built from the kept plain name, or it
    // would read "Su (2 qutu) (3 qutu)".
    ASSERT_TRUE(till()._mk_set(0, "box", 3));
    EXPECT_EQ(line_at(0)["product"]["name"], "Su (3 qutu)");
    EXPECT_DOUBLE_EQ(line_at(0)["quantity"].get<double>(), 9);
    ASSERT_TRUE(till()._mk_set(0, "pc", 7));
    const Record& back = line_at(0);
    EXPECT_EQ(back["product"]["name"], "Su");
    EXPECT_DOUBLE_EQ(back["product"]["price"].get<double>(), 1.1);
    EXPECT_DOUBLE_EQ(back["quantity"].get<double>(), 7);
    for (const char* key : {"mk_box", "mk_price", "mk_name", "fiscal"}) EXPECT_FALSE(back.contains(key)) << key;
}

TEST_F(CartBoxes, TheQuantityInBoxesAndPieces) {
    const Record p{{"box_qty", 15}, {"unit", "ədəd"}};
    // The quantity is split by 15: 50 is 3 boxes and 5 pieces, and a rest of zero isn't written,
    // as with 45. A fraction is cut first, so 44.5 counts as 44. A negative quantity is split by
    // its size and the sign goes before the boxes, so -5 gives "-0 qt 5 əd".
    const std::pair<Record, std::string> cases[] = {
        {45, "45 əd (3 qt)"},   {50, "50 əd (3 qt 5 əd)"},  {10, "10 əd (0 qt 10 əd)"},
        {0, "0 əd (0 qt)"},     {-50, "-50 əd (-3 qt 5 əd)"}, {-5, "-5 əd (-0 qt 5 əd)"},
        {44.5, "44 əd (2 qt 14 əd)"}, {Record(), "0 əd (0 qt)"},
    };
    for (const auto& [q, text] : cases) EXPECT_EQ(till()._mk_qty_text(p, q), text) << q.dump();
    EXPECT_EQ(till()._mk_qty_text(Record{{"unit", "kq"}}, 2.5), "2.5 kq");
    EXPECT_EQ(till()._mk_qty_text(Record::object(), 3), "3");
}

TEST_F(CartBoxes, SettingTheCountChecksStockAndPermission) {
    // 8 pieces hold two boxes of 3; a third box would need 9, so it is refused and the line stays
    // at one.
    const std::string pid = su({{"box_qty", 3}}, 8);
    ASSERT_TRUE(till()._add_to_cart(pid, "box"));
    EXPECT_FALSE(till()._mk_set(0, "box", 3));
    EXPECT_EQ(flash(), "✗ Stokda cəmi 8 əd (2 qt 2 əd) var");
    EXPECT_EQ(line_at(0)["mk_box"], Record(1));
    ASSERT_TRUE(till()._mk_set(0, "box", 2));

    cashier_with_code();
    dialogs->values = {std::nullopt};
    // Two boxes are 6 pieces, so a change to 5 pieces is a lowering and asks for the code although
    // the unit changes too.
    EXPECT_FALSE(till()._mk_set(0, "pc", 5));
    ASSERT_EQ(dialogs->prompts.size(), 1u);
    EXPECT_NE(dialogs->prompts[0].find("|Azalt: Su  2 qutu → 5 ədəd\n"), std::string::npos);
    EXPECT_EQ(line_at(0)["mk_box"], Record(2));
    dialogs->values = {"4321"};
    // A count of 0 removes the line, and that needs the code as well.
    EXPECT_TRUE(till()._mk_set(0, "box", 0));
    EXPECT_TRUE(window->cart.empty());
    EXPECT_FALSE(till().till_state().cart_flash_pid.has_value());
    EXPECT_EQ(audit_rows("Səbətdən silmə (kodla)")[0]["details"], "Azalt: Su  2 qutu → 0 qutu • kassir1");

    // With negative stock allowed, 5 boxes pass as 15 pieces against a stock of 8.
    store().set_meta("allow_negative_stock", "1");
    ASSERT_TRUE(till()._add_to_cart(pid, "box"));
    EXPECT_TRUE(till()._mk_set(0, "box", 5));
    EXPECT_DOUBLE_EQ(line_at(0)["quantity"].get<double>(), 15);
}

TEST_F(CartBoxes, AddingABox) {
    const std::string pid = su({{"box_qty", 6}}, 14);
    // A piece line is in the way.
    ASSERT_TRUE(till()._add_to_cart(pid));
    // A line of pieces doesn't take a box: the message sends the cashier to the line's quantity,
    // and the count stays 1.
    EXPECT_FALSE(till()._add_to_cart(pid, "box"));
    EXPECT_EQ(flash(), "Su səbətdə ədədlə var — sayına klikləyib «Qutu» seçin");
    EXPECT_DOUBLE_EQ(line_at(0)["quantity"].get<double>(), 1);
    // A box line grows by a box while the stock lasts.
    window->cart.lines.clear();
    ASSERT_TRUE(till()._add_to_cart(pid, "box"));
    ASSERT_TRUE(till()._add_to_cart(pid, "box"));
    EXPECT_EQ(line_at(0)["mk_box"], Record(2));
    EXPECT_FALSE(till()._add_to_cart(pid, "box"));
    EXPECT_EQ(flash(), "✗ Stokda cəmi 14 əd (2 qt 2 əd) var");
    // One box more than the stock.
    window->cart.lines.clear();
    const std::string few = good("Şirə Cappy 1 L", 2.1, 4, {{"box_qty", 6}});
    EXPECT_FALSE(till()._add_to_cart(few, "box"));
    EXPECT_EQ(flash(), "✗ Şirə Cappy 1 L — stokda cəmi 4 əd (0 qt 4 əd) var");
    EXPECT_TRUE(window->cart.empty());
    // Without a box the product comes by the piece.
    ASSERT_TRUE(till()._add_to_cart(plov, "box"));
    EXPECT_DOUBLE_EQ(line_at(0)["quantity"].get<double>(), 1);
    EXPECT_FALSE(line_at(0).contains("mk_box"));
}

TEST_F(CartBoxes, TheSaleAndTheFiscalReceiptAgreeOnABoxLine) {
    const std::string pid = su({{"box_qty", 3}, {"box_price", 10}});
    ASSERT_TRUE(till()._add_to_cart(pid, "box"));
    ASSERT_TRUE(till()._mk_set(0, "box", 2));
    auto [items, totals] = build_sale_items(to_record(window->cart.lines), Record());
    ASSERT_EQ(items.size(), 1u);
    const Record& item = items[0];
    EXPECT_DOUBLE_EQ(totals["total"].get<double>(), 20.0);
    // 6 pieces at 3.333..., rounded by money(), must equal 2 boxes at 10, or the recorded sale and
    // the receipt would differ.
    EXPECT_DOUBLE_EQ(money(item["price"].get<double>() * item["quantity"].get<double>()),
                     item["fiscal"]["price"].get<double>() * item["fiscal"]["qty"].get<double>());
    EXPECT_EQ(item["name"], "Su (2 qutu)");
    EXPECT_DOUBLE_EQ(item["quantity"].get<double>(), 6);
}

// A product changed elsewhere reaches the lines, but not what belongs to the line: the
// price and name of a box line and a price typed at the till.
TEST_F(CartBoxes, AProductChangedElsewhereKeepsTheLinesOwnPriceAndName) {
    const std::string pid = su({{"box_qty", 3}, {"box_price", 10}});
    ASSERT_TRUE(till()._add_to_cart(pid, "box"));
    ASSERT_TRUE(till()._add_to_cart(milk));
    window->cart.lines[1].product.price = 2.0;
    window->cart.lines[1].rest["ws"] = "manual";
    window->cart.lines[1].rest["retail"] = 2.35;
    // These changes go to the store alone; the lines take them up in _pos_apply_fresh, which has
    // to run before the checks.
    store().update_product(pid, Record{{"name", "Su Sirab"}, {"price", 1.5}});
    store().update_product(milk, Record{{"price", 2.5}});
    till()._pos_apply_fresh();
    EXPECT_EQ(line_at(0)["product"]["name"], "Su (1 qutu)");
    EXPECT_DOUBLE_EQ(line_at(0)["product"]["price"].get<double>(), 10.0 / 3);
    EXPECT_DOUBLE_EQ(line_at(1)["product"]["price"].get<double>(), 2.0);
    auto [items, totals] = build_sale_items(to_record(window->cart.lines), Record());
    EXPECT_DOUBLE_EQ(items[0]["fiscal"]["price"].get<double>() * items[0]["fiscal"]["qty"].get<double>(),
                     money(items[0]["price"].get<double>() * items[0]["quantity"].get<double>()));
}

}  // namespace
}  // namespace varokan::app::pos_test
