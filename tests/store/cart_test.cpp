/*
 * Checks that carts, totals, sale items and payment parts survive the trip from Record to struct
 * and back, and that the two ways in treat bad input differently. The plain reader cart_of is
 * lenient: text that is not a cart gives an empty one. from_wire throws ValidationError for the
 * same text, though null is still an empty cart. The round trips compare the whole written record
 * with the one that was read, so members no assertion looks at must come back too.
 */
#include "store/cart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "store/errors.h"

namespace varokan {
namespace {

// No test reads res, ws, retail or the mk_ members as fields. They are here so that the
// whole-record comparisons fail if a line drops something it was given.
Record box_line() {
    return Record::parse(R"j({
        "product": {"id": "p1", "name": "Su (2 qutu)", "price": 3.6, "barcode": "4760001",
                    "stock": 40, "vat_eligible": 0, "category": "İçki"},
        "quantity": 12,
        "disc": {"type": "percent", "value": 10, "promo": true, "cat": true},
        "res": ["r1"], "ws": "topdan", "retail": 0.4,
        "mk_box": 2, "mk_price": 0.35, "mk_name": "Su",
        "fiscal": {"qty": 2, "price": 21.6},
        "imeis": ["356938035643809"]})j");
}

TEST(CartTest, LineRoundTripKeepsEveryMember) {
    const Record line = box_line();
    const CartLine l = cart_line_of(line);
    EXPECT_EQ(l.product.id, "p1");
    EXPECT_EQ(l.product.name, "Su (2 qutu)");
    EXPECT_EQ(l.product.barcode, "4760001");
    EXPECT_EQ(l.product.price, 3.6);
    EXPECT_FALSE(l.product.vat_eligible);
    EXPECT_EQ(l.quantity, 12);
    ASSERT_TRUE(l.disc);
    EXPECT_TRUE(l.disc->percent);
    EXPECT_EQ(l.disc->value, 10);
    EXPECT_TRUE(l.disc->promo);
    EXPECT_EQ(to_record(l), line);
    EXPECT_EQ(to_wire(l), line);
    EXPECT_EQ(to_record(cart_of(Record::array({line, line}))), Record::array({line, line}));
}

// A cart sent to another computer comes back as the same cart; what is not a cart is
// refused there, not priced as an empty one.
TEST(CartTest, CartCrossesTheWire) {
    const Cart cart = cart_of(Record::array({box_line(), box_line()}));
    const Cart back = from_wire<Cart>(to_wire(cart));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(to_record(back), to_record(cart));
    EXPECT_TRUE(from_wire<Cart>(nullptr).empty());
    EXPECT_THROW(from_wire<Cart>(Record("səbət")), ValidationError);
    // One bad element refuses the whole cart; the good line before it is not kept on its own.
    EXPECT_THROW(from_wire<Cart>(Record::array({box_line(), 5})), ValidationError);
}

TEST(CartTest, LineWithOnlyWhatPricingNeeds) {
    const CartLine l = cart_line_of(Record::parse(R"({"product": {"price": "2.5"}})"));
    EXPECT_FALSE(l.product.id);
    EXPECT_EQ(l.product.name, "");
    EXPECT_EQ(l.product.price, 2.5);
    EXPECT_TRUE(l.product.vat_eligible);  // a missing flag counts as set
    EXPECT_EQ(l.quantity, 0);
    EXPECT_FALSE(l.disc);
    // Unchanged price text stays as it came; the line gets the `disc` every cart line has.
    EXPECT_EQ(to_record(l), Record::parse(R"({"product": {"price": "2.5"}, "quantity": 0,
                                              "disc": null})"));
    // None of these four holds a rule, and each must give an empty optional rather than a rule
    // with value 0.
    for (const Record& none : {Record(), Record::object(), Record("10%"), Record::array()})
        EXPECT_FALSE(discount_rule_of(none)) << none.dump();
    EXPECT_TRUE(cart_of(Record("səbət")).empty());
    // A line that is no object still gives a CartLine, with a null product record behind it.
    EXPECT_TRUE(cart_line_of(Record(7)).product.record.is_null());
}

TEST(CartTest, ChangedFieldsGoBack) {
    CartLine l = cart_line_of(box_line());
    l.product.price = 4.0;
    // Negative zero equals zero, so an ordinary comparison could not tell whether the sign was
    // lost; the signbit check below can.
    l.quantity = -0.0;
    l.disc.reset();
    const Record r = to_record(l);
    EXPECT_EQ(r["product"]["price"], 4.0);
    // The stock was never touched through the struct, so it must come from the record the product
    // was read from.
    EXPECT_EQ(r["product"]["stock"], 40);
    EXPECT_TRUE(std::signbit(r["quantity"].get<double>()));
    EXPECT_TRUE(r["disc"].is_null());

    // A rule made in code has no record behind it. It is written with just type and value: the
    // unset promo and cat flags add no members.
    DiscountRule made;
    made.value = 1.5;
    EXPECT_EQ(to_record(std::optional(made)), Record::parse(R"({"type": "amount", "value": 1.5})"));
}

TEST(CartTest, TotalsRoundTrip) {
    const CartTotals t{25, 3, 22, 2.2, 19.8, 3, 5.2, 16.8, 20.8, 2, 12.8};
    const Record r = to_record(t);
    EXPECT_EQ(r.begin().key(), "subtotal");
    // One member for each of the eleven values above, so a total left out when writing is noticed.
    EXPECT_EQ(r.size(), 11u);
    EXPECT_EQ(cart_totals_of(r), t);
    EXPECT_EQ(from_wire<CartTotals>(to_wire(t)), t);
    // A totals record without `manual_pct` is measured by `pct`.
    EXPECT_EQ(cart_totals_of({{"pct", 7.5}}).manual_pct, 7.5);
    EXPECT_EQ(cart_totals_of(nullptr), CartTotals{});
    EXPECT_THROW(from_wire<CartTotals>(Record("16.8")), ValidationError);
}

TEST(CartTest, SaleItemRoundTrip) {
    const Record item = Record::parse(R"({
        "product_id": "p1", "name": "Çörək", "barcode": "", "price": 0.6, "quantity": 3.0,
        "discount": 0.2, "discount_rule": {"type": "amount", "value": 0.2}, "net": 1.6,
        "cost": 0.35, "vat": 0, "fiscal": {"qty": 1, "price": 1.8}, "imeis": ["1"],
        "seller_note": "əlavə"})");
    const SaleItem s = sale_item_of(item);
    EXPECT_EQ(s.product_id, "p1");
    EXPECT_EQ(s.net, 1.6);
    EXPECT_EQ(s.cost, 0.35);
    EXPECT_EQ(s.vat, 0);
    // Whatever has no field of its own gathers in rest, and to_record puts it back beside the
    // known members.
    EXPECT_EQ(s.rest, Record({{"seller_note", "əlavə"}}));
    EXPECT_EQ(to_record(s), item);
    EXPECT_EQ(to_record(from_wire<SaleItems>(Record::array({item}))), Record::array({item}));

    // Absent is kept apart from zero. The item above has vat 0 and gets it back, while this one
    // has no vat and must not gain one. A missing product_id is the exception, as it is written as
    // null.
    const SaleItem bare = sale_item_of({{"name", "Su"}, {"price", 1}, {"quantity", 2}});
    EXPECT_FALSE(bare.product_id);
    EXPECT_FALSE(bare.net);
    EXPECT_FALSE(bare.cost);
    EXPECT_FALSE(bare.vat);
    const Record back = to_record(bare);
    EXPECT_TRUE(back["product_id"].is_null());
    EXPECT_FALSE(back.contains("net"));
    EXPECT_FALSE(back.contains("cost"));
    EXPECT_FALSE(back.contains("vat"));
}

// A sale line from another computer meets the refusals of a sale it is part of.
TEST(CartTest, SaleItemsFromWireRefuseWhatTheSaleRefuses) {
    // The good line goes first so that the bad one is the second, which is the №2 looked for in
    // the messages.
    const Record ok = {{"name", "Su"}, {"price", 1}, {"quantity", 2}};
    struct Case {
        Record bad;
        std::string says;
    };
    const std::vector<Case> cases = {
        {Record("Su"), "sətir ad–dəyər yazısı olmalıdır"},
        {{{"name", "Su"}, {"quantity", 1}}, "qiyməti yoxdur"},
        {{{"name", "Su"}, {"price", "bir"}, {"quantity", 1}}, "qiyməti rəqəm olmalıdır"},
        // Beyond the bounds of money: the refusal names the bound.
        {{{"name", "Su"}, {"price", 1e10}, {"quantity", 1}}, "ən çoxu 1000000000 ₼"},
        {{{"name", "Su"}, {"price", 1e308}, {"quantity", 1}}, "ən çoxu 1000000000 ₼"},
        {{{"name", "Su"}, {"price", 1}, {"quantity", 2e9}}, "ən çoxu 1000000000"},
        {{{"name", "Su"}, {"price", 1}, {"quantity", 1}, {"net", -1e12}},
         "ən çoxu 1000000000 ₼"},
    };
    for (const Case& c : cases) {
        try {
            from_wire<SaleItems>(Record::array({ok, c.bad}));
            ADD_FAILURE() << c.bad.dump();
        } catch (const ValidationError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            // Refusals for a value beyond its bound are checked for the bound alone; the others
            // must also say which line is wrong.
            if (c.says.find("ən çoxu") == std::string::npos) {
                EXPECT_NE(what.find("№2"), std::string::npos) << what;
            }
        }
    }
    EXPECT_THROW(from_wire<SaleItems>(Record("Su")), ValidationError);
    EXPECT_TRUE(from_wire<SaleItems>(nullptr).empty());
}

TEST(CartTest, PaymentPartsRoundTripAndBounds) {
    const PaymentParts p{10.5, 4, 0, 2.25, -0.0};
    const Record r = to_record(p);
    EXPECT_EQ(payment_parts_of(r), p);
    // The equality above holds for 0 and -0.0 alike, so the sign of the last part needs its own
    // check.
    EXPECT_TRUE(std::signbit(payment_parts_of(r).prepaid_part));
    EXPECT_EQ(from_wire<PaymentParts>(to_wire(p)), p);
    EXPECT_EQ(payment_parts_of({{"cash_part", "3.5"}}), (PaymentParts{3.5, 0, 0, 0, 0}));
    // In turn: above the bound, not a number, below the negative bound, and not an object at all.
    for (const Record& bad : {Record({{"cash_part", 1e10}}), Record({{"gift_part", "beş"}}),
                              Record({{"card_part", -2e9}}), Record("10")})
        EXPECT_THROW(from_wire<PaymentParts>(bad), ValidationError) << bad.dump();
}

}  // namespace
}  // namespace varokan
