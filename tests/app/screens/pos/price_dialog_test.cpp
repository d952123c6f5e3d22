// The price dialog of a cart line: only where the shop allows it, a new unit price typed,
// the question below cost, the line's own price kept apart from its sale price, and an
// audit row for every change.
#include "tests/app/screens/pos/line_dialog_fixture.h"

namespace varokan::app::pos_test {
namespace {

// Puts lines in the cart, works the price dialog with typed text and keys, and reads the outcome
// from the line's record, the dialog's labels and the audit rows filed under this text. A price
// set by hand lives in the line's product, with ws set to "manual" and the sale price kept in
// retail; going back to the sale price removes both marks. Shop switches are stored as meta values
// but held by the till in _ws_flags, so a test that changes one resets the flags before it opens
// the dialog.
const char* const CHANGED = "Satışda qiymət dəyişdirildi";

class PriceDialog : public LineDialogTest {
  protected:
    // Keeps the goods of the base class, as milk is used here too. The oil has three different
    // amounts, 10.00 for sale, 9.50 wholesale and 8.00 cost, so a mixed-up label or comparison
    // shows.
    void add_goods() override {
        PosTest::add_goods();
        using varokan::testing::add_product_with;
        oil = add_product_with(db(), Record{{"name", "Yağ"}, {"price", 10.0}, {"cost", 8.0}, {"wholesale_price", 9.5}},
                               Record{{"stock", 40}});
    }
    void SetUp() override {
        LineDialogTest::SetUp();
        // Comes after the base SetUp because it needs both the store and the till. Tests start
        // with price changes allowed and switch them off themselves where needed.
        allow(true);
    }
    void allow(bool on) {
        store().set_meta("pos_price_edit", on ? "1" : "0");
        // Writing the meta value alone is not enough: the till would go on with the flags it has
        // already read.
        till()._ws_flags.reset();
    }
    // Builds a new record at each call, so it shows the line as it is now, and changing the result
    // does not touch the cart.
    Record line(size_t i = 0) { return to_record(window->cart.lines[i]); }
    double price(size_t i = 0) { return line(i)["product"]["price"].get<double>(); }
    std::string oil;
};

TEST_F(PriceDialog, OpensOnlyWhereTheShopAllowsPriceChanges) {
    put_line(oil, 1);
    // Just "1" allows the change. An empty value, "0" and even "yes" keep the dialog shut.
    for (const char* stored : {"", "0", "yes"}) {
        store().set_meta("pos_price_edit", stored);
        till()._ws_flags.reset();
        till()._price_dialog(0);
        EXPECT_FALSE(open()) << "'" << stored << "'";
    }
    allow(true);
    // The cart has one line, so index 1 lies just past the end; it is ignored even though the
    // switch is on.
    till()._price_dialog(1);  // no such line
    EXPECT_FALSE(open());
    till()._price_dialog(0);
    EXPECT_TRUE(open());
}

TEST_F(PriceDialog, ShowsTheSaleAndWholesalePriceAndTheCostOnlyWhenAsked) {
    put_line(oil, 1);
    till()._price_dialog(0);
    ASSERT_TRUE(open());
    EXPECT_EQ(dlg().win->title(), "Qiymət");
    EXPECT_EQ(text_of(dlg().name), "Yağ");
    EXPECT_EQ(text_of(dlg().info), "satış 10.00 ₼  •  topdan 9.50 ₼");  // wholesale shown with its switch off
    // The entry drops needless zeros and shows "10" where the label says "10.00".
    EXPECT_EQ(dlg().entry->get(), "10");
    EXPECT_EQ(hint(), "1 ədəd qiyməti (₼)");
    till()._line_dialog_close();

    store().set_meta("pos_show_cost", "1");
    till()._ws_flags.reset();
    till()._price_dialog(0);
    EXPECT_EQ(text_of(dlg().info), "satış 10.00 ₼  •  topdan 9.50 ₼  •  alış 8.00 ₼");
    till()._line_dialog_close();

    put_line(milk, 1);  // no wholesale price, no cost
    till()._price_dialog(1);
    // A missing wholesale price is left out of the text, while a missing cost appears as 0.00 as
    // long as the cost switch is on.
    EXPECT_EQ(text_of(dlg().info), "satış 2.35 ₼  •  alış 0.00 ₼");
    EXPECT_EQ(dlg().entry->get(), "2.35");
}

TEST_F(PriceDialog, TypedPricesAreCheckedAndTakenToMoney) {
    struct Case {
        std::string typed;
        std::optional<double> price;
        std::string hint;
    };
    // A comma works as the decimal sign, outer spaces are dropped and 8.675 becomes 8.68. The
    // accepted prices all lie above the cost of 8.00, so no question interrupts them. "-3" is a
    // number but out of range; "" and "on" are not numbers, hence the other hint.
    const Case cases[] = {
        {"12,5", 12.5, ""},      {" 9 ", 9.0, ""},          {"8.675", 8.68, ""},
        {"0", std::nullopt, "Qiymət 0-dan böyük olmalıdır"}, {"-3", std::nullopt, "Qiymət 0-dan böyük olmalıdır"},
        {"", std::nullopt, "Rəqəm yazın"}, {"on", std::nullopt, "Rəqəm yazın"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.typed + "'");
        // Starts each case from a single new line at 10.00, so no price or mark carries over from
        // the case before.
        window->cart.lines.clear();
        put_line(oil, 1);
        till()._price_dialog(0);
        enter(c.typed);
        if (c.price) {
            EXPECT_FALSE(open());
            EXPECT_DOUBLE_EQ(price(), *c.price);
        } else {
            ASSERT_TRUE(open());
            EXPECT_EQ(hint(), c.hint);
            EXPECT_EQ(hint_color(), COLOR_RED);
            EXPECT_DOUBLE_EQ(price(), 10.0);
            // A refused price leaves the dialog open, so it has to be closed before the next case
            // opens its own.
            till()._line_dialog_close();
        }
    }
}

TEST_F(PriceDialog, AChangedPriceBelongsToTheLineAndTheSalePriceGivesItBack) {
    put_line(oil, 2);
    till()._price_dialog(0);
    enter("9");
    EXPECT_DOUBLE_EQ(price(), 9.0);
    EXPECT_EQ(line()["ws"], "manual");
    EXPECT_EQ(line()["retail"], 10.0);
    // The row gives the old price, the new one and the sale price. In this first change the old
    // price and the sale price are the same.
    EXPECT_EQ(audit(CHANGED), (std::vector<std::string>{"Yağ: 10.00 ₼ → 9.00 ₼ (satış qiyməti 10.00 ₼)"}));

    // Opened again: the sale price is the line's kept one, the entry its own price.
    till()._price_dialog(0);
    EXPECT_EQ(text_of(dlg().info), "satış 10.00 ₼  •  topdan 9.50 ₼");
    EXPECT_EQ(dlg().entry->get(), "9");
    enter("10,004");  // within half a cent of the sale price
    // 10.004 is 0.004 away from the kept sale price, so the line takes exactly 10.00 and not the
    // typed number.
    EXPECT_DOUBLE_EQ(price(), 10.0);
    EXPECT_FALSE(line().contains("ws"));
    EXPECT_FALSE(line().contains("retail"));
    // Going back to the sale price is a change as well and gets a row of its own.
    EXPECT_EQ(audit(CHANGED).size(), 2u);
    EXPECT_EQ(audit(CHANGED)[1], "Yağ: 9.00 ₼ → 10.00 ₼ (satış qiyməti 10.00 ₼)");
}

TEST_F(PriceDialog, AWholesaleLineTakesTheHandPriceAndKeepsItsRetailPrice) {
    CartLine& l = put_line(oil, 1);
    // These three values together make the line a wholesale one: its own price of 9.50, the mark,
    // and the sale price it came from.
    l.rest["retail"] = 10.0;
    l.rest["ws"] = "topdan";
    l.product.price = 9.5;
    till()._price_dialog(0);
    EXPECT_EQ(dlg().entry->get(), "9.5");
    enter("9.2");
    EXPECT_EQ(line()["ws"], "manual");
    // retail stays 10.00 and is not replaced by the 9.50 the line had before. Otherwise a later
    // return to the sale price would lead to the wholesale price.
    EXPECT_EQ(line()["retail"], 10.0);
    EXPECT_EQ(audit(CHANGED).back(), "Yağ: 9.50 ₼ → 9.20 ₼ (satış qiyməti 10.00 ₼)");
}

TEST_F(PriceDialog, ThePriceUnchangedWritesNothing) {
    put_line(oil, 1);
    till()._price_dialog(0);
    // Confirms the starting text "10" untouched. An equal price must not mark the line as set by
    // hand.
    press("Return");
    EXPECT_FALSE(open());
    EXPECT_TRUE(audit(CHANGED).empty());
    EXPECT_FALSE(line().contains("ws"));
    EXPECT_FALSE(line().contains("retail"));
}

TEST_F(PriceDialog, BelowCostAsksFirst) {
    put_line(oil, 1);
    till()._price_dialog(0);
    // The answer has to be waiting before the price is entered, because the question comes up
    // during enter().
    dialogs->answers = {false};
    enter("7,5");
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0],
              "Qiymət|Yeni qiymət (7.50 ₼) alış qiymətindən (8.00 ₼) aşağıdır. Yenə də satılsın?");
    ASSERT_TRUE(open());  // No: the dialog stays, nothing changes
    EXPECT_DOUBLE_EQ(price(), 10.0);
    EXPECT_TRUE(audit(CHANGED).empty());

    dialogs->answers = {true};
    // The entry still holds 7,5, so Return alone asks the same question again, this time answered
    // with yes.
    press("Return");
    EXPECT_FALSE(open());
    EXPECT_DOUBLE_EQ(price(), 7.5);
    EXPECT_EQ(audit(CHANGED).size(), 1u);

    // The cost itself, and a product without a cost, ask nothing.
    dialogs->questions.clear();
    till()._price_dialog(0);
    // The line stands at 7.50 now, and 8.00 is not below a cost of 8.00, so the comparison is
    // strict.
    enter("8");
    put_line(milk, 1);
    till()._price_dialog(1);
    // Even the smallest price of one cent passes without a question when the product has no cost
    // to compare with.
    enter("0.01");
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_DOUBLE_EQ(price(1), 0.01);
}

TEST_F(PriceDialog, ALongPriceStartsInFullSoConfirmingItChangesNothing) {
    CartLine& l = put_line(oil, 1);
    l.product.price = 12345.67;
    till()._price_dialog(0);
    // Shortened to six digits the entry would read 12345.7, and confirming it untouched would
    // raise the price by 0.03.
    EXPECT_EQ(dlg().entry->get(), "12345.67");
    // Enter on the number pad confirms just as Return does.
    press("KP_Enter");
    EXPECT_DOUBLE_EQ(price(), 12345.67);
    EXPECT_TRUE(audit(CHANGED).empty());
}

TEST_F(PriceDialog, ABoxLineKeepsItsBoxPrice) {
    CartLine& l = put_line(oil, 12);
    l.rest["mk_box"] = 1;
    l.rest["mk_price"] = 10.0;
    l.rest["mk_name"] = "Yağ";
    // The fiscal part records one box at 100.00 while the line counts 12 pieces at their own
    // price, two views of the same sale. The dialog is refused with a message, although price
    // changes are allowed.
    l.fiscal = Record{{"qty", 1}, {"price", 100.0}};
    till()._price_dialog(0);
    EXPECT_FALSE(open());
    EXPECT_EQ(text_of(page()->scan_msg), "Qutu ilə satılan malın qiyməti burada dəyişmir");
}

TEST_F(PriceDialog, EscapeChangesNothing) {
    put_line(oil, 1);
    till()._price_dialog(0);
    // Leaves unconfirmed text in the entry, so Escape has something to discard.
    type("1");
    press("Escape");
    EXPECT_FALSE(open());
    EXPECT_DOUBLE_EQ(price(), 10.0);
    // The search field gets the keyboard back a little after closing, not at once, so the focus is
    // read after a pause.
    loop::wait(150);
    EXPECT_EQ(tk({"focus"}), page()->search_entry->entry_path());
}

}  // namespace
}  // namespace varokan::app::pos_test
