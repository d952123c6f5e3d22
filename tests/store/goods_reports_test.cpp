// The goods of a period per product, category and supplier: only sales still completed
// count, returns without a receipt as negative lines, and each report's own rounding.
#include <gtest/gtest.h>

#include "store/supplier_movement.h"
#include "tests/store/report_shop.h"

namespace varokan::testing {
namespace {

// Checks the store's product, category and supplier reports over one fixed set of March sales,
// where each sale line exercises a different grouping or rounding rule. SetUp builds the products
// first and then the sales that refer to their ids, and march() runs one report over the same five
// days. The tests share these figures but expect different rows, because each report resolves a
// line's owner in its own way. Some tests change products, suppliers or sale lines midway and run
// the report again.
class GoodsReportsTest : public ReportShopTest {
  protected:
    // The base SetUp has to run first, since the lines after it already use the store.
    void SetUp() override {
        ReportShopTest::SetUp();
        tea = add_product_with(*store, product("Çay", 5.0, "İçki"),
                               {{"cost", 2.0}, {"stock", 7}, {"unit", "ədəd"}});
        old_tea = add_product_with(*store, product("Köhnə çay", 5.0, "Arxiv"),
                                   {{"archived", 1}, {"barcode", "4760001"}});
        // Sugar carries the same barcode as the archived tea but is active, which is what the
        // category test relies on. Its cost of 0, with no cost on its sale line, makes its profit
        // equal its revenue.
        sugar = add_product_with(*store, product("Şəkər", 1.0, "Baqqal"),
                                 {{"barcode", "4760001"}, {"cost", 0}});
        gone = store->add_product(product("Silinən", 1.0, "Köhnə"));
        // The row is deleted by SQL, so the store must reload before it goes on. The id stays in
        // gone, and the sales below still use it.
        sql("DELETE FROM products WHERE id = ?", {gone});
        store->reload_products();
        // Tea costs 2.503 a unit, so 5.006 for two. The bags state no total, and their revenue
        // comes from price times quantity: 0.3 here and 0.2 in the next sale.
        sold("p1", "2026-03-02T10:00:00", 0,
             {{tea, "Çay", 5, 2, Record(10.004), Record(2.503)},
              {"", "Paket", 0.1, 3, Record(), Record()},
              {old_tea, "Köhnə çay", 4, 1, Record(4.0), Record(1.0), "4760001"},
              {gone, "Silinən A", 1, 1, Record(1.0), Record(0.5)},
              {gone, "Silinən B", 1, 1, Record(1.0), Record(0.5)}});
        sold("p2", "2026-03-02T11:00:00", 0, {{"", "Paket", 0.1, 2, Record(), Record()}});
        // If this sale counted, tea would show a quantity of 6 instead of 2.
        sold("p3", "2026-03-02T12:00:00", 0, {{tea, "Çay", 5, 4, Record(20.0), Record(2.0)}});
        refund("p3",
               "2026-03-09T12:00:00");  // refunded after the period: gone from it all the same
        sold("p4", "2026-03-03T12:00:00", 0, {{sugar, "Şəkər", 1, -3, Record(-3.0), Record()}});
    }
    // Any word other than "products" or "categories" gives the supplier report.
    Records march(const char* what) {
        const std::string w = what;
        if (w == "products") return store->report_products("2026-03-01", "2026-03-05");
        if (w == "categories") return store->report_categories("2026-03-01", "2026-03-05");
        return store->report_suppliers("2026-03-01", "2026-03-05");
    }
    std::string tea, old_tea, sugar, gone;
};

TEST_F(GoodsReportsTest, ProductsGroupByProductOrLineNameRoundedFromTheUnroundedSums) {
    const Records rows = march("products");
    ASSERT_EQ(rows.size(), 5u);
    // Revenue order: tea 10.004, the archived tea 4, the deleted product 2, the bags 0.5,
    // and sugar's return last.
    EXPECT_EQ(rows[0]["pid"], tea);
    // Comparing the whole record also pins the set of fields. Revenue and cost are rounded
    // separately, 10.004 to 10.0 and 5.006 to 5.01, while profit is 4.998 rounded to 5.0.
    EXPECT_EQ(rows[0], (Record{{"pid", tea},
                               {"name", "Çay"},
                               {"category", "İçki"},
                               {"qty", 2.0},
                               {"stock", 7.0},
                               {"unit", "ədəd"},
                               {"revenue", 10.0},
                               {"cost", 5.01},
                               {"profit", 5.0}}))
        << "10.004 less 5.006 is 5.0 from the unrounded sums";
    EXPECT_EQ(rows[1]["category"], "Arxiv") << "an archived product keeps its own category here";
    // Two lines with different names make one row here, because the product id decides the group
    // even when the product no longer exists.
    EXPECT_EQ(rows[2]["pid"], gone);
    EXPECT_EQ(rows[2]["name"], "Silinən B") << "the greatest line name of a deleted product";
    EXPECT_EQ(rows[2]["category"], "—");
    // Stock is null rather than 0, so an unknown stock can be told from an empty one.
    EXPECT_TRUE(rows[2]["stock"].is_null());
    EXPECT_EQ(rows[2]["unit"], "");
    EXPECT_EQ(rows[3]["pid"], "Paket") << "lines without a product group by their name";
    EXPECT_DOUBLE_EQ(number_of(rows[3]["qty"]), 5);
    EXPECT_DOUBLE_EQ(number_of(rows[3]["revenue"]), 0.5);
    EXPECT_EQ(rows[4]["pid"], sugar);
    EXPECT_DOUBLE_EQ(number_of(rows[4]["qty"]), -3);
    EXPECT_DOUBLE_EQ(number_of(rows[4]["profit"]), -3)
        << "a return without a receipt, at no cost known";
    EXPECT_TRUE(store->report_products("2026-04-01", "2026-05-01").empty());
}

TEST_F(GoodsReportsTest, CategoriesFollowActiveNamesakesAndAgreeWithTheProducts) {
    const Records rows = march("categories");
    Texts names;
    for (const Record& r : rows) names.push_back(text_of(r["category"]));
    // The archived tea goes to the active product of its barcode (sugar's "Baqqal"), the
    // deleted product and the bags to "Digər".
    EXPECT_EQ(names, (Texts{"İçki", "Digər", "Baqqal"}));
    // The deleted product's 2 and the bags' 0.5.
    EXPECT_DOUBLE_EQ(number_of(rows[1]["revenue"]), 2.5);
    EXPECT_DOUBLE_EQ(number_of(rows[2]["revenue"]), 4 - 3);
    double qty_p = 0, qty_c = 0, rev_p = 0, rev_c = 0;
    for (const Record& r : march("products"))
        qty_p += number_of(r["qty"]), rev_p += number_of(r["revenue"]);
    for (const Record& r : rows) qty_c += number_of(r["qty"]), rev_c += number_of(r["revenue"]);
    EXPECT_DOUBLE_EQ(qty_p, qty_c);
    // Each row is rounded by itself, so different groupings can drift apart in the total; the
    // tolerance leaves room for one cent.
    EXPECT_NEAR(rev_p, rev_c, 0.011);
    // Without a barcode match a line goes to an active product of its name, else to its
    // archived product's own category.
    sql("UPDATE sale_items SET barcode = '' WHERE product_id = ?", {old_tea});
    // Once separated from sugar, the archived tea's 4 outranks the 2.5 of "Digər" and takes the
    // second place.
    EXPECT_EQ(march("categories")[1]["category"], "Arxiv");
    // The sale line still holds the archived tea's id; only the name links it to this new active
    // product.
    store->add_product(product("Köhnə çay", 5.0, "Çaylar"));
    store->reload_products();
    EXPECT_EQ(march("categories")[1]["category"], "Çaylar");
}

TEST_F(GoodsReportsTest, SuppliersTakeTheCardsSupplierElseTheLatestReceiptAndNoSupplierLast) {
    const std::string alfa = text_of(store->add_supplier("Alfa", "", "", "")[0]);
    const std::string bravo = text_of(store->add_supplier("Bravo", "", "", "")[0]);
    // A namesake, as an older database may hold one.
    const std::string bravo2 = "bravo000002";
    insert_row(*store, "suppliers",
               {{"id", bravo2}, {"name", "Bravo"}, {"created_at", "2026-01-01T10:00:00"}});
    // Tea: Alfa by its card though Bravo delivered it last. Sugar: received from Bravo, then
    // from Alfa on a receipt cancelled since. The archived tea from Bravo's namesake.
    auto receive = [&](const std::string& pid, const std::string& name, const std::string& sid) {
        return store->add_receipt(
            Record::array({Record{{"product_id", pid}, {"quantity", 1}, {"cost", 1}}}), name, "",
            "", "Aysel Quliyeva", "admin1", sid, 0);
    };
    // The card is set to Alfa after Bravo's receipt, so the two disagree and Alfa's row shows that
    // the card wins.
    receive(tea, "Bravo", bravo);
    store->set_products_supplier(Record::array({tea}), alfa);
    receive(sugar, "Bravo", bravo);
    set_fake_now(local_time(2026, 3, 21, 10, 0, 0));
    const Record cancelled = receive(sugar, "Alfa", alfa);
    // If the cancelled receipt still counted, sugar would move to Alfa, whose revenue would drop
    // from 10 to 7.
    store->cancel_receipt(cancelled["id"], "Aysel Quliyeva");
    sql("UPDATE products SET supplier_id = ? WHERE id = ?", {bravo2, old_tea});
    const Records rows = march("suppliers");
    ASSERT_EQ(rows.size(), 3u);
    // Here 10.0 less 5.01 gives 4.99, a cent below the profit of the same sale in the products
    // report.
    EXPECT_EQ(rows[0], (Record{{"supplier", "Alfa"},
                               {"items", 1},
                               {"qty", 2.0},
                               {"revenue", 10.0},
                               {"cost", 5.01},
                               {"profit", 4.99}}))
        << "profit from the rounded sums here";
    // The archived tea belongs to bravo2 and sugar to bravo, so rows are grouped by supplier name
    // and not by id.
    EXPECT_EQ(rows[1]["supplier"], "Bravo") << "namesakes share one row";
    EXPECT_EQ(rows[1]["items"], 2);
    EXPECT_DOUBLE_EQ(number_of(rows[1]["revenue"]), 4 - 3);
    // Its revenue of 2.5 is above Bravo's 1, yet it stays last.
    EXPECT_EQ(rows[2]["supplier"], NO_SUPPLIER_LABEL);
    EXPECT_EQ(rows[2]["items"], 2)
        << "the deleted product, and every line without a product as one";
    // The drill-down of a supplier is its rows of the products report.
    const Records bravo_goods =
        store->report_supplier_products("2026-03-01", "2026-03-05", "Bravo");
    ASSERT_EQ(bravo_goods.size(), 2u);
    EXPECT_EQ(bravo_goods[0]["pid"], old_tea);
    EXPECT_EQ(bravo_goods[1]["pid"], sugar);
    const Records none =
        store->report_supplier_products("2026-03-01", "2026-03-05", NO_SUPPLIER_LABEL);
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[1]["pid"], "Paket");
    EXPECT_TRUE(store->report_supplier_products("2026-03-01", "2026-03-05", "bravo").empty())
        << "case counts";
}

TEST_F(GoodsReportsTest,
       NoSupplierComesLastEvenWithTheLargestRevenueAndQuantityKeepsThreeDecimals) {
    const std::string alfa = text_of(store->add_supplier("Alfa", "", "", "")[0]);
    store->set_products_supplier(Record::array({sugar}), alfa);
    // No total is given, so the line brings in 123.456, far above Alfa's -3.
    sold("p5", "2026-03-04T09:00:00", 0, {{"", "Qutu", 100, 1.23456, Record(), Record()}});
    const Records rows = march("suppliers");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["supplier"], "Alfa");
    EXPECT_DOUBLE_EQ(number_of(rows[0]["revenue"]), -3);
    EXPECT_EQ(rows[1]["supplier"], NO_SUPPLIER_LABEL);
    // Tea 2, bags 5, archived tea 1, deleted product 2 and this 1.23456 add up to 11.23456.
    EXPECT_DOUBLE_EQ(number_of(rows[1]["qty"]), 11.235);
}

}  // namespace
}  // namespace varokan::testing
