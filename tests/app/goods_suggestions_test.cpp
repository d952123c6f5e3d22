// The product and supplier suggestions of the goods screens: the order of the three
// product groups, codes in any letter case, the stock of a counting place, and the
// suppliers' debt and advance in their labels.
#include "app/kits/goods_suggestions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varokan::app {
namespace {

Record good(const std::string& id, const std::string& name, const std::string& barcode = "",
            double stock = 12, double wh = 0) {
    return Record{{"id", id},       {"name", name},   {"price", 1.8}, {"stock", stock},
                  {"unit", "ədəd"}, {"barcode", barcode}, {"alt_barcodes", ""}, {"wh_stock", wh}};
}

Texts ids_of(const Records& items) {
    Texts out;
    for (const Record& it : items) out.push_back(text_of(it["product"]["id"]));
    return out;
}

TEST(ProductSuggestions, GroupsInOrder) {
    const Records goods{good("1", "Süd 1L qutu"), good("2", "Kakao südlü", "4760011"),
                        good("3", "Süd 1L"),      good("4", "Qatıq", "SH-4760"),
                        good("5", "Çay qara"),    good("6", "Qara çay Azərçay")};
    struct Case {
        std::string q;
        Texts want;
    };
    const std::vector<Case> cases{
        {"süd 1l", {"3", "1"}},        // the exact name first, then names that begin with it
        {"sud", {"1", "3", "2"}},      // spelling folded; a name holding it comes last
        {"4760", {"2", "4"}},          // digits inside codes
        {"sh-476", {"4"}},             // a code with letters, typed in lower case
        {"çay qara", {"5", "6"}},      // both words, in the other order too
        {"azercay", {"6"}},
        {"", {}},
        {"xyz", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ids_of(product_suggestions(goods, c.q)), c.want) << c.q;
}

TEST(ProductSuggestions, LabelsWithThePlaceStock) {
    const Records goods{good("1", "Süd 1L", "", 12, 5)};
    EXPECT_EQ(product_suggestions(goods, "süd")[0]["label"], "Süd 1L   ·   1.80 ₼   ·   stok 12 ədəd");
    EXPECT_EQ(product_suggestions(goods, "süd", "Mağaza")[0]["label"],
              "Süd 1L   ·   1.80 ₼   ·   mağazada 7 ədəd");
    EXPECT_EQ(product_suggestions(goods, "süd", "Anbar")[0]["label"],
              "Süd 1L   ·   1.80 ₼   ·   anbarda 5 ədəd");
}

TEST(SupplierSuggestions, BeginningFirstAndBalances) {
    const Records sups{Record{{"name", "Bakı Atena"}, {"debt", 120.5}},
                       Record{{"name", "Atena MMC"}, {"debt", -30}},
                       Record{{"name", "Azərsun"}, {"debt", 0.004}}};
    Texts labels;
    for (const Record& it : supplier_suggestions(sups, "atena")) labels.push_back(text_of(it["label"]));
    EXPECT_EQ(labels, (Texts{"Atena MMC   ·   avans 30.00 ₼", "Bakı Atena   ·   borc 120.50 ₼"}));
    EXPECT_EQ(supplier_suggestions(sups, "").size(), 3u);
    EXPECT_EQ(supplier_suggestions(sups, "az")[0]["label"], "Azərsun");
}

}  // namespace
}  // namespace varokan::app
