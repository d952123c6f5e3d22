// The product table's rows without a window: the filters, the cells, the four views, the
// folder rows, the PLU summary, the info line and the deleting texts.
#include "app/screens/products/product_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varokan::app {
namespace {

// Checks the functions that turn product records into table rows and texts, by comparing their
// results with literal expected values. Most tests build records with prod(), pass them through
// kept_products() and hand the resulting pointers to a view function; ids_of() and row_ids() then
// reduce the result to ids, so that order and membership are compared at once. The pointers refer
// to records owned by the test, so those lists must outlive every use of them. Folder rows also
// share a running counter that is passed from call to call.
Record prod(const std::string& id, const std::string& name, Record more = Record::object()) {
    // The defaults describe an unweighed product without codes that sells at a profit and is in
    // stock, so a test names only the fields it depends on.
    Record p{{"id", id}, {"name", name}, {"category", "Digər"}, {"price", 2.0}, {"cost", 1.0},
             {"stock", 5.0}, {"unit", "ədəd"}, {"barcode", ""}, {"alt_barcodes", nullptr},
             {"weighed", 0}, {"plu", ""}, {"vat_eligible", 1}, {"wh_stock", 0}};
    // A key given in `more` replaces the default of the same name, even with null or an empty
    // text.
    for (const auto& [k, v] : more.items()) p[k] = v;
    return p;
}

Texts ids_of(const std::vector<const Record*>& ps) {
    Texts out;
    for (const Record* p : ps) out.push_back(text_of(member(*p, "id")));
    return out;
}

Texts row_ids(const std::vector<TableRow>& rows) {
    Texts out;
    for (const TableRow& r : rows) out.push_back(r.iid);
    return out;
}

// The percentage is a fixed answer whatever the prices, so a test sees where that text lands and
// not how it is calculated. The supplier index is kept as a plain pointer and must outlive the
// returned texts.
ProductCellTexts plain_texts(const SupplierIndex* suppliers = nullptr) {
    ProductCellTexts t;
    t.vat_label = "18%";
    t.pct = [](std::optional<double>, std::optional<double>) { return std::string("25%"); };
    t.suppliers = suppliers;
    return t;
}

class ProductRowsTest : public ::testing::Test {
  protected:
    Records list{
        prod("1", "Süd Atena 1L", {{"category", "Süd məhsulları"}, {"barcode", "4760001000011"}}),
        prod("2", "Pendir Motal", {{"category", "Süd məhsulları"}, {"weighed", 1}, {"plu", "007"}}),
        prod("3", "шоколад Alpen", {{"category", "Şirniyyat"}, {"barcode", "ABC-77"},
                                    {"alt_barcodes", Record::array({"XY99Q"})}}),
        prod("4", "Çörək", {{"category", ""}}),
        prod("5", "alma", {{"category", "Meyvə"}, {"weighed", 1}, {"plu", "A1"}}),
    };
    // Product 4 has no entry and product 5 has an empty name; both must count as having no
    // supplier.
    SupplierIndex suppliers =
        supplier_index(Record{{"1", "Atena MMC"}, {"2", "Atena MMC"}, {"3", "Şirin"}, {"5", ""}});

    Texts kept(const std::string& q, const std::string& cat = PR_ALL_CATEGORIES,
               const std::string& sup = PR_ALL_SUPPLIERS) {
        return ids_of(kept_products(list, ProductFilter{q, cat, sup}, suppliers));
    }
};

TEST_F(ProductRowsTest, FiltersKeepStoreOrder) {
    struct Case {
        std::string q, cat, sup;
        Texts want;
    };
    // The search text, category and supplier must all match. The text is trimmed and compared
    // without regard to case, but it does not search the category: "  SÜD " misses product 2. A
    // PLU is matched by its number, so "7" finds 007 while "007" and "07" find nothing. An empty
    // supplier filters nothing, like the "all" entry.
    const std::vector<Case> cases{
        {"", PR_ALL_CATEGORIES, PR_ALL_SUPPLIERS, {"1", "2", "3", "4", "5"}},
        {"  SÜD ", PR_ALL_CATEGORIES, PR_ALL_SUPPLIERS, {"1"}},
        {"sokolad", PR_ALL_CATEGORIES, PR_ALL_SUPPLIERS, {"3"}},   // Cyrillic found by Latin
        {"abc-77", PR_ALL_CATEGORIES, PR_ALL_SUPPLIERS, {"3"}},    // a code with capitals
        {"ABC-77", PR_ALL_CATEGORIES, PR_ALL_SUPPLIERS, {"3"}},
        {"y99q", PR_ALL_CATEGORIES, PR_ALL_SUPPLIERS, {"3"}},      // inside an extra barcode
        {"0001", PR_ALL_CATEGORIES, PR_ALL_SUPPLIERS, {"1"}},
        {"7", PR_ALL_CATEGORIES, PR_ALL_SUPPLIERS, {"1", "2", "3"}},  // codes and PLU 007
        {"007", PR_ALL_CATEGORIES, PR_ALL_SUPPLIERS, {}},
        {"07", PR_ALL_CATEGORIES, PR_ALL_SUPPLIERS, {}},
        {"", "Süd məhsulları", PR_ALL_SUPPLIERS, {"1", "2"}},
        {"", "süd məhsulları", PR_ALL_SUPPLIERS, {}},              // the category as stored
        {"", "Digər", PR_ALL_SUPPLIERS, {}},                       // not the empty category
        {"", PR_ALL_CATEGORIES, PR_NO_SUPPLIER, {"4", "5"}},
        {"", PR_ALL_CATEGORIES, "Atena MMC", {"1", "2"}},
        {"", PR_ALL_CATEGORIES, "", {"1", "2", "3", "4", "5"}},
        {"pendir", "Süd məhsulları", "Atena MMC", {"2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kept(c.q, c.cat, c.sup), c.want) << "q=" << c.q << " cat=" << c.cat << " sup=" << c.sup;
    }
}

TEST_F(ProductRowsTest, CellsOfAProductRow) {
    ProductCellTexts t = plain_texts(&suppliers);
    t.vat_label = "20%";
    // Product 2 has an empty barcode, which becomes a dash, and PLU "007", which is shown as the
    // number 7. The last argument is put in front of the name as its indent.
    const Record cells = product_cells(t, 3, list[1], "      ");
    ASSERT_EQ(cells.size(), 11u);
    EXPECT_EQ(cells[0], 3);
    EXPECT_EQ(cells[1], "      Pendir Motal");
    EXPECT_EQ(cells[3], "—");
    EXPECT_EQ(cells[4], "1.00 ₼");
    EXPECT_EQ(cells[5], "25%");
    EXPECT_EQ(cells[6], "2.00 ₼");
    EXPECT_EQ(cells[7], "20%");  // the register's rate, not a fixed 18%
    EXPECT_EQ(cells[8], "5 ədəd");
    EXPECT_EQ(cells[9], "7");
    EXPECT_EQ(cells[10], "Atena MMC");
    // A copy is changed here, so the fixture's list stays as it was for the checks that follow.
    Record no_vat = list[0];
    no_vat["vat_eligible"] = 0;
    EXPECT_EQ(product_cells(t, 1, no_vat)[7], "ƏDV-siz");
    EXPECT_EQ(product_cells(t, 1, list[3])[10], "—");
    EXPECT_EQ(product_cells(t, 1, list[4])[9], "—");  // PLU "A1" is no number
    // A PLU on a product that is not weighed is not shown, even when it is a proper number.
    Record unweighed = list[0];
    unweighed["plu"] = "12";
    EXPECT_EQ(product_cells(t, 1, unweighed)[9], "—");
}

TEST(ProductRowTags, RedForLossOrNegativeStock) {
    struct Case {
        double cost, price, stock;
        bool red;
    };
    // Both limits are strict: cost equal to price is no loss and stock 0 is not negative, while a
    // cost of 2.01 against a price of 2.00 is enough for red.
    for (const Case& c : std::vector<Case>{{2.0, 2.0, 0, false}, {2.01, 2.0, 1, true},
                                           {1.0, 2.0, -1, true}, {1.0, 2.0, 0, false}}) {
        const Record p = prod("x", "x", {{"cost", c.cost}, {"price", c.price}, {"stock", c.stock}});
        EXPECT_EQ(red_tag(p), c.red ? Texts{"red"} : Texts{}) << c.cost << " " << c.price << " " << c.stock;
    }
}

TEST(ProductStockText, WarehouseSplit) {
    struct Case {
        // These fields are Records so that one table can hold whole numbers, fractions, texts and
        // null.
        Record stock, wh_stock, unit;
        bool wh;
        std::string want;
    };
    // The shop's part is the total less the warehouse's: 12 − 5 = 7. The split needs both the flag
    // and a warehouse stock above zero, so 0, −3 and null give the plain total. A shop part of 0
    // is still written out.
    const std::vector<Case> cases{
        {12, 5, "ədəd", true, "12 ədəd  (mağaza 7 · anbar 5)"},
        {12, 5, "ədəd", false, "12 ədəd"},
        {12, 0, "ədəd", true, "12 ədəd"},
        {12, -3, "ədəd", true, "12 ədəd"},
        {12, nullptr, "ədəd", true, "12 ədəd"},
        {2.5, 2.5, "kq", true, "2.5 kq  (mağaza 0 · anbar 2.5)"},
    };
    for (const Case& c : cases) {
        const Record p = prod("x", "x", {{"stock", c.stock}, {"wh_stock", c.wh_stock}, {"unit", c.unit}});
        EXPECT_EQ(stock_text(p, c.wh), c.want);
    }
}

TEST_F(ProductRowsTest, FlatViews) {
    // No supplier index is passed, so these rows are built with a null pointer in its place.
    const ProductCellTexts t = plain_texts();
    const auto all = kept_products(list, ProductFilter{}, suppliers);
    // Names in the Azerbaijani alphabet: ç after c, the Cyrillic ш after the Latin letters.
    const std::vector<TableRow> by_name = list_rows(all, t);
    EXPECT_EQ(row_ids(by_name), (Texts{"5", "4", "2", "1", "3"}));
    EXPECT_EQ(by_name[0].values[0], 1);
    // This view reverses the store order but keeps each product's store number, so the numbers run
    // down from 5 to 1 instead of starting at 1.
    const std::vector<TableRow> newest = desc_rows(all, t);
    EXPECT_EQ(row_ids(newest), (Texts{"5", "4", "3", "2", "1"}));
    EXPECT_EQ(newest[0].values[0], 5);
    EXPECT_EQ(newest[4].values[0], 1);
}

// Every list of the screen reads in the Azerbaijani alphabet, whatever the letter case:
// the names, the folders by category and the names of weighed goods with one PLU.
TEST(ProductListOrder, NamesAndFoldersReadInTheAzerbaijaniAlphabet) {
    const char* const names[] = {"Zeytun", "üzüm", "Şəkər", "su", "Qoz", "kartof", "İnçir",
                                 "Istiot", "xama", "Hil", "ərik", "Ədviyyat", "Çay", "Ceviz"};
    // The places that plain byte order would get wrong: ə follows ç, x stands between h and ı,
    // dotless ı comes before dotted i, and q follows k.
    const Texts read = {"Ceviz", "Çay", "Ədviyyat", "ərik", "Hil", "xama", "Istiot", "İnçir",
                        "kartof", "Qoz", "su", "Şəkər", "üzüm", "Zeytun"};
    Records list;
    // The name doubles as the id, so ids can be compared with `read` directly. Each product gets a
    // folder of its own, and the shared PLU leaves only the name to decide the order.
    for (const char* name : names)
        list.push_back(prod(name, name, {{"category", std::string("Qrup ") + name},
                                         {"weighed", 1}, {"plu", "7"}}));
    const auto all = kept_products(list, ProductFilter{}, Record::object());
    const ProductCellTexts t = plain_texts();
    EXPECT_EQ(row_ids(list_rows(all, t)), read);
    EXPECT_EQ(ids_of(plu_products(all)), read);  // one PLU for all: by name
    Texts folders;
    // Each folder holds exactly one product here, so the first product's id identifies the folder.
    for (const ProductFolder& f : product_folders(all)) folders.push_back(text_of(member(*f.products.front(), "id")));
    EXPECT_EQ(folders, read);
}

TEST(ProductPluView, OrderAndSummary) {
    // Heyva is not weighed and Üzüm has no PLU, so neither belongs in the PLU view.
    Records list{prod("a", "Beta", {{"weighed", 1}, {"plu", "5"}}),
                 prod("b", "Alfa", {{"weighed", 1}, {"plu", "A1"}}),
                 prod("c", "Qoz", {{"weighed", 1}, {"plu", "2"}}),
                 prod("d", "Nar", {{"weighed", 1}, {"plu", "001"}}),
                 prod("e", "Heyva", {{"weighed", 0}, {"plu", "3"}}),
                 prod("f", "Üzüm", {{"weighed", 1}, {"plu", ""}})};
    const auto listed = plu_products(kept_products(list, ProductFilter{}, Record::object()));
    // PLUs are ordered as numbers, with "001" read as 1, and the text "A1" comes after all of
    // them.
    EXPECT_EQ(ids_of(listed), (Texts{"d", "c", "a", "b"}));
    // The numbers in use are 1, 2 and 5, so 3 and 4 are free below the largest and 3 is the one
    // offered. Heyva's PLU 3 does not occupy it, since Heyva is not in the list.
    EXPECT_EQ(plu_info(listed),
              "⚖ 4 çəki malı — PLU-ya görə  •  ən böyük PLU 5  •  boş nömrə: 2 (yeni mala ən "
              "kiçiyi verilir: 3)  •  \"PLU\" başlığına bir də vurun — adi siyahı");
    // With no numeric PLU there is no largest one, so that part and the free numbers are both left
    // out.
    const std::vector<const Record*> only_text{&list[1]};
    EXPECT_EQ(plu_info(only_text), "⚖ 1 çəki malı — PLU-ya görə  •  \"PLU\" başlığına bir də vurun — adi siyahı");
    // PLUs 1 and 2 leave no gap, so only the part about free numbers disappears.
    const std::vector<const Record*> no_gap{&list[3], &list[2]};
    EXPECT_EQ(plu_info(no_gap),
              "⚖ 2 çəki malı — PLU-ya görə  •  ən böyük PLU 2  •  \"PLU\" başlığına bir də vurun — adi siyahı");
}

TEST_F(ProductRowsTest, FoldersAndTheirRows) {
    const ProductCellTexts t = plain_texts();
    const auto folders = product_folders(kept_products(list, ProductFilter{}, suppliers));
    Texts names;
    for (const auto& f : folders) names.push_back(f.name);
    // Product 4 has an empty category and is shown under Digər, although filtering by "Digər" does
    // not find it.
    EXPECT_EQ(names, (Texts{"Digər", "Meyvə", "Süd məhsulları", "Şirniyyat"}));
    EXPECT_EQ(ids_of(folders[2].products), (Texts{"2", "1"}));

    // folder_row() advances this counter for the folder and for each child it returns, so the
    // calls must follow the table's order for the stripes to come out right.
    int counter = 0;
    // A null rule adds no discount or bonus text, and a closed folder returns no children and so
    // counts as one row.
    const FolderRow closed = folder_row(folders[0], 1, false, nullptr, t, counter);
    EXPECT_EQ(closed.row.iid, "cat::Digər");
    EXPECT_EQ(closed.row.tags, Texts{"catrow"});
    EXPECT_EQ(closed.row.values[1], "📁 Digər   (1 mal)");
    EXPECT_TRUE(closed.children.empty());
    EXPECT_EQ(counter, 1);

    // A separate list with one negative stock, used below for the folder's purchase total.
    Records negative = list;
    negative[0]["stock"] = -4;
    const Record rule{{"disc", 10.0}, {"bonus", 2.5}};
    const FolderRow open = folder_row(folders[2], 3, true, rule, t, counter);
    EXPECT_EQ(open.row.values[1], "📂 Süd məhsulları   (2 mal)   · endirim 10%   · bonus 2.5%");
    EXPECT_EQ(open.row.values[8], "alış 10.00 ₼");  // 1.00 × 5 + 1.00 × 5
    ASSERT_EQ(open.children.size(), 2u);
    // A child's number joins the folder's number, 3, with its place inside the folder.
    EXPECT_EQ(open.children[0].values[0], "3.1");
    EXPECT_EQ(open.children[0].values[1], "      Pendir Motal");
    // Folder rows count for the stripes: the children are the table's rows 3 and 4.
    EXPECT_EQ(open.children[0].tags, Texts{});
    // Counted from zero, the table's fourth row has index 3, which is odd.
    EXPECT_EQ(open.children[1].tags, Texts{"odd"});
    // The rule has no "disc" key, so the discount part is left out and the bonus stands alone.
    const FolderRow bonus_only = folder_row(folders[1], 2, false, Record{{"bonus", 3}}, t, counter);
    EXPECT_EQ(bonus_only.row.values[1], "📁 Meyvə   (1 mal)   · bonus 3%");

    const std::vector<const Record*> below_zero{&negative[0]};
    const FolderRow zero = folder_row(ProductFolder{"Süd", below_zero}, 1, false, nullptr, t, counter);
    // A negative stock counts as nothing in the purchase total: 1.00 × −4 gives 0.00 and not
    // −4.00.
    EXPECT_EQ(zero.row.values[8], "alış 0.00 ₼");
}

TEST(ProductInfoTexts, SelectionCatsAndDelete) {
    EXPECT_EQ(selection_info(40, 2), "40 mal  •  seçilib: 2");
    // A single selected row still gets the general hints; the count of selected rows appears with
    // two.
    EXPECT_EQ(selection_info(40, 1), "40 mal  •  Ctrl+A — hamısını seç  •  sağ klik — əməliyyatlar");
    EXPECT_EQ(selection_info(0, 0), "0 mal  •  Ctrl+A — hamısını seç  •  sağ klik — əməliyyatlar");
    EXPECT_EQ(cats_info(3, 8),
              "3 kateqoriya  •  8 mal  •  2 klik — qovluğu aç / bağla  •  sağ klik / F2 — adını "
              "dəyiş  •  \"Kateqoriya\" başlığına bir də vurun — adi siyahı");
    EXPECT_EQ(supplier_values({}), (Texts{"Bütün firmalar", "Firmasız"}));
    // The two fixed entries come first and the suppliers follow in the order given, here B before
    // A.
    EXPECT_EQ(supplier_values({Record{{"name", "B"}}, Record{{"name", "A"}}}),
              (Texts{"Bütün firmalar", "Firmasız", "B", "A"}));
    EXPECT_EQ(delete_report({"a", "b", "c"}, {}), "Silindi: 3 mal.");
    EXPECT_EQ(delete_report({}, {}), "Silindi: 0 mal.");
    EXPECT_EQ(delete_report({"a"}, {"x", "y"}),
              "Silindi: 1 mal.\n\nSilinmədi (2) — hərəkəti var:\n• x\n• y\n\nBunları sağ klik → "
              "«Arxivə köçür» ilə gizlədə bilərsiniz.");
    Texts fourteen;
    for (int i = 1; i <= 14; ++i) fourteen.push_back("m" + std::to_string(i));
    const std::string many = delete_report({}, fourteen);
    // Only the first twelve names are listed; an ellipsis stands for the other two of the
    // fourteen.
    EXPECT_NE(many.find("• m12\n…\n\n"), std::string::npos);
    EXPECT_EQ(many.find("m13"), std::string::npos);
    // rfind() from position 0 can match only at the start, so this checks the opening and leaves
    // the rest of the question free.
    EXPECT_EQ(delete_question(5).rfind("5 mal seçilib.\n\n", 0), 0u);
}

}  // namespace
}  // namespace varokan::app
