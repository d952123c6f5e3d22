// The "Bonuslar" tab: the seller and customer blocks from the store's rows with their totals,
// notes and empty texts, drawn into a card of the retail window, and the rules of the rows
// (only the last row is the bold totals row, an empty phone, the unsummed balance, percents).
#include "app/screens/reports/bonus_report_tab.h"

#include <gtest/gtest.h>

#include "tests/app/screens/reports/report_drill_fixture.h"
#include "tests/app/widget_walk.h"
#include "ui/frame.h"

namespace varokan::app::report_drill {
namespace {

// A seller may bear the same name as the totals label, so the totals row has to be known by its
// position and not by its text. Here "CƏMİ" is both the first row, a person, and the last one, the
// sum.
TEST(BonusBlocks, TheTotalsRowIsLastAndOnlyTheLastIsBold) {
    const Records sellers = {
        Record{{"seller", "CƏMİ"}, {"sales_count", 2}, {"revenue", 15.0}, {"bonus", 0.75}},
        Record{{"seller", "Rəna"}, {"sales_count", 1}, {"revenue", 1234.5}, {"bonus", 0.0}},
    };
    // The percent goes into the note and takes no part in the amounts: 2% of 1,249.50 would be
    // 24.99, while the total bonus is the sum of the stored ones, 0.75 + 0.00 = 0.75.
    const BonusBlock b = seller_bonus_block(sellers, 2.0);
    EXPECT_EQ(b.note, "Hazırkı faiz: 2% — faiz dəyişəndə köhnə satışların bonusu dəyişmir");
    // The totals are 2 + 1 = 3 sales and 15.00 + 1,234.50 = 1,249.50 in revenue.
    EXPECT_EQ(b.rows, (std::vector<Texts>{{"CƏMİ", "2", "15.00 ₼", "0.75 ₼"},
                                          {"Rəna", "1", "1,234.50 ₼", "0.00 ₼"},
                                          {"CƏMİ", "3", "1,249.50 ₼", "0.75 ₼"}}));
    EXPECT_EQ(b.headers, (Texts{"Satıcı", "Satış", "Dövriyyə", "Bonus"}));
    EXPECT_EQ(b.widths, (std::vector<int>{4, 1, 2, 2}));
    // Without sellers the block has no rows at all, not a totals row of zeros, which lets an empty
    // period be told from one with sales.
    EXPECT_TRUE(seller_bonus_block({}, 0).rows.empty()) << "no totals row without rows";
}

// The rows come out in the order given. The totals add up the period's amounts, 40 + 20 = 60
// spent, but leave the balance blank: it is each customer's bonus as of today and not a sum over
// the period.
TEST(BonusBlocks, CustomersKeepTheirOrderWithTheBalanceNotSummed) {
    const Records customers = {
        Record{{"name", "Bəxtiyar"},
               {"phone", ""},
               {"sales_count", 2},
               {"spent", 40.0},
               {"earned", 2.0},
               {"used", 5.0},
               {"balance", 0.0}},
        Record{{"name", "Aysel"},
               {"phone", "0501112233"},
               {"sales_count", 1},
               {"spent", 20.0},
               {"earned", 0.0},
               {"used", 0.0},
               {"balance", 12.35}},
    };
    // The note takes the customer percent and the minimum; the cashier percent in the same record
    // must not appear in it.
    const BonusBlock b = customer_bonus_block(
        customers, Record{{"customer_pct", 2.5}, {"customer_min", 10}, {"cashier_pct", 1}});
    EXPECT_EQ(
        b.note,
        "Hazırkı faiz: 2.5%, minimum çek: 10.00 ₼. Balans — müştərinin bu günə olan "
        "bonusudur.");
    // An empty phone is shown as a dash in a customer's row, while the totals row keeps that cell
    // empty.
    EXPECT_EQ(b.rows,
              (std::vector<Texts>{
                  {"Bəxtiyar", "—", "2", "40.00 ₼", "2.00 ₼", "5.00 ₼", "0.00 ₼"},
                  {"Aysel", "0501112233", "1", "20.00 ₼", "0.00 ₼", "0.00 ₼", "12.35 ₼"},
                  {"CƏMİ", "", "3", "60.00 ₼", "2.00 ₼", "5.00 ₼", ""}}));
}

// Whole numbers lose the decimal point altogether (2.0 gives "2"), and significant decimals stay
// (1.25 gives "1.25").
TEST(BonusBlocks, PercentsWithoutTrailingZeros) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"}, {2.0, "2"}, {2.5, "2.5"}, {1.25, "1.25"}};
    for (const auto& [pct, text] : cases) EXPECT_EQ(bonus_percent_text(pct), text) << pct;
}

// Draws the tab into a card of the real window and reads the result back from the widgets, so the
// store's query, the blocks and the drawing are tested together.
class BonusTabTest : public ReportDrillTest {
  protected:
    ui::Frame* card() {
        auto* c = window->content_parent()->make<ui::Frame>(
            Record{{"fg_color", window->look()._card()}, {"corner_radius", 16}});
        // Sticks to all four sides of its cell, so the card takes whatever room the cell has.
        c->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
        return c;
    }
    // Reads the cells as the table displays them, in display order, so the totals row is part of
    // the result.
    static std::vector<Texts> rows_of(ListTable& tree) {
        std::vector<Texts> out;
        for (const std::string& iid : tree.items()) out.push_back(tree.values(iid));
        return out;
    }
    // Looks for the "total" tag on the row. The tag alone does not prove bold text, so its font
    // has to be checked separately.
    static bool bold_row(ListTable& tree, const std::string& iid) {
        const Texts tags = ui::split_list(tree.call("item", {iid, "-tags"}));
        return std::find(tags.begin(), tags.end(), "total") != tags.end();
    }
};

// The sales are chosen so that each leaves a different trace: two for one seller, one whose
// customer is not in the store, one without customer or bonus, one refunded and one outside March.
TEST_F(BonusTabTest, BothBlocksOfThePeriodWithTheirTotals) {
    // The order is customer percent, minimum receipt, cashier percent, as the notes compared below
    // show (3%, 20.00 and 1.5%). nullopt means that the settings were saved without an error.
    ASSERT_EQ(db().save_bonus_settings("3", "20", "1.5"), std::nullopt);
    // The balance has three decimals on purpose: 12.345 must be shown as 12.35.
    varokan::testing::insert_customer(db(), "cu1", "Aysel",
                                      {{"bonus", 12.345}, {"phone", "0501112233"}});
    sold("b1", "2026-03-07T10:00:00", 20, {},
         {{"seller", "Əli"}, {"cashier_bonus", 0.3}, {"customer_id", "cu1"}, {"bonus_earned", 1}});
    // No customer has the id "gone", so the name comes from the sale itself, the phone becomes a
    // dash and the balance is 0.00. Both of Əli's sales together give 20 + 30 = 50.00 and 0.30 +
    // 0.45 = 0.75.
    sold("b2", "2026-03-08T10:00:00", 30, {},
         {{"seller", "Əli"},
          {"cashier_bonus", 0.45},
          {"customer_id", "gone"},
          {"customer_name", "Bəxtiyar"},
          {"bonus_earned", 2},
          {"bonus_used", 5}});
    // Without a stored bonus the seller still gets a row, with 0.00. Having no customer, the sale
    // is absent from the second table, whose total is 2 sales against 3 for the sellers.
    sold("b3", "2026-03-09T10:00:00", 10, {}, {{"seller", "Rəna"}});
    // Refunded and later sales carry a bonus of 9 so that counting either by mistake would show in
    // Rəna's row and in the totals.
    sold("b4", "2026-03-10T10:00:00", 80, {},
         {{"seller", "Rəna"}, {"cashier_bonus", 9}, {"status", "refunded"}});
    sold("b5", "2026-04-10T10:00:00", 70, {}, {{"seller", "Rəna"}, {"cashier_bonus", 9}});

    ui::Frame* tab = card();
    _render_bonus_report(*window, tab, MARCH);
    loop::settle();
    // The tables are found in the order they were built: sellers first, then customers.
    const std::vector<ListTable*> tables = varokan::testing::widgets_under<ListTable>(tab);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(rows_of(*tables[0]), (std::vector<Texts>{{"Əli", "2", "50.00 ₼", "0.75 ₼"},
                                                       {"Rəna", "1", "10.00 ₼", "0.00 ₼"},
                                                       {"CƏMİ", "3", "60.00 ₼", "0.75 ₼"}}))
        << "the refunded sale and April's count nowhere";
    EXPECT_EQ(rows_of(*tables[1]),
              (std::vector<Texts>{
                  {"Bəxtiyar", "—", "1", "30.00 ₼", "2.00 ₼", "5.00 ₼", "0.00 ₼"},
                  {"Aysel", "0501112233", "1", "20.00 ₼", "1.00 ₼", "0.00 ₼", "12.35 ₼"},
                  {"CƏMİ", "", "2", "50.00 ₼", "3.00 ₼", "5.00 ₼", ""}}));
    // Row ids are positions counted from 0, so "2" is the third row, the totals of both tables.
    EXPECT_FALSE(bold_row(*tables[0], "0"));
    EXPECT_TRUE(bold_row(*tables[0], "2"));
    EXPECT_TRUE(bold_row(*tables[1], "2"));
    // Asks Tk what the tag's font resolves to, which proves the weight itself and not just the
    // presence of a tag.
    EXPECT_EQ(
        tk({"font", "actual", tables[0]->call("tag", {"configure", "total", "-font"}), "-weight"}),
        "bold");
    // The whole list of texts is compared, so an empty-period text shown beside a filled table
    // would fail here.
    const std::vector<std::string> texts = varokan::testing::texts_under(tab);
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "👤  Satıcı bonusu",
                  "Hazırkı faiz: 1.5% — faiz dəyişəndə köhnə satışların bonusu dəyişmir",
                  "🎁  Alıcı bonusu",
                  "Hazırkı faiz: 3%, minimum çek: 20.00 ₼. Balans — müştərinin bu günə "
                  "olan bonusudur."}));
    // Headings over the columns in the given order.
    EXPECT_EQ(tables[1]->call("heading", {"b6", "-text"}), "Balans");
}

// A sale does exist in the period, but it names neither a seller nor a customer, so both blocks
// stay empty. No bonus settings are saved either, which the notes show as 0% and a minimum of
// 0.00.
TEST_F(BonusTabTest, APeriodWithoutSellersOrCustomersShowsTheEmptyTexts) {
    sold("n1", "2026-03-07T10:00:00", 20);
    ui::Frame* tab = card();
    _render_bonus_report(*window, tab, MARCH);
    loop::settle();
    // An empty block builds no table at all; its text takes the place after the note.
    EXPECT_TRUE(varokan::testing::widgets_under<ListTable>(tab).empty());
    const std::vector<std::string> texts = varokan::testing::texts_under(tab);
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "👤  Satıcı bonusu",
                  "Hazırkı faiz: 0% — faiz dəyişəndə köhnə satışların bonusu dəyişmir",
                  "Bu dövrdə satıcı seçilmiş satış yoxdur", "🎁  Alıcı bonusu",
                  "Hazırkı faiz: 0%, minimum çek: 0.00 ₼. Balans — müştərinin bu günə "
                  "olan bonusudur.",
                  "Bu dövrdə müştəri seçilmiş satış yoxdur"}));
}

}  // namespace
}  // namespace varokan::app::report_drill
