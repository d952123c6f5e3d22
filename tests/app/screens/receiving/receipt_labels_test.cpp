// Labels for the receipt's products: the label count of a quantity, which lines the
// toolbar's "🏷 Etiket" labels, the sale price typed into a line on its label, and what the
// user is told without lines; without a label window the toolbar has no such button.
#include "tests/app/screens/receiving/table_tools_fixture.h"

#include "app/screens/receiving/receipt_labels.h"
#include "app/screens/products/product_windows.h"

namespace varokan::app::receiving_test {
namespace {

TEST(RecvLabelCount, IsTheWholeQuantityAndAtLeastOne) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"5", 5}, {"2,5", 2}, {"12.999", 12}, {"3", 3}, {"0,25", 1}, {"0.4", 1}, {"0", 1},
        {"-3", 1}, {"", 1},  {"iki", 1},      {"1.591", 1}, {"1e9", 1000000},
    };
    for (const auto& [qty, count] : cases) EXPECT_EQ(label_count(qty), count) << qty;
}

class RecvLabels : public TableToolsTest {
  protected:
    void capture() {
        recv().label_print = [this](const LabelRequests& items) { printed.push_back(items); };
    }
    // The product ids and label counts of a request.
    static std::vector<std::pair<std::string, int>> ids(const LabelRequests& r) {
        std::vector<std::pair<std::string, int>> out;
        for (const LabelRequest& x : r) out.emplace_back(text_of(x.product["id"]), x.qty);
        return out;
    }
    std::vector<LabelRequests> printed;
};

TEST_F(RecvLabels, OneSelectedLineLabelsAllAndSeveralNarrowToThemInReceiptOrder) {
    capture();
    const Texts k = open_three();
    line(k[0]).price = "2,45";  // typed into the receipt, not yet confirmed
    struct Case {
        std::string name;
        Texts selected;
        std::vector<std::pair<std::string, int>> labels;
    };
    const std::vector<Case> cases = {
        {"none selected", {}, {{id_of(milk), 7}, {id_of(bread), 3}, {id_of(sugar), 11}}},
        {"one selected", {k[1]}, {{id_of(milk), 7}, {id_of(bread), 3}, {id_of(sugar), 11}}},
        {"two selected", {k[2], k[0]}, {{id_of(milk), 7}, {id_of(sugar), 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printed.clear();
        select(c.selected);
        press("🏷 Etiket");
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(ids(printed[0]), c.labels);
    }
    // The label shows the price the line will give the product.
    EXPECT_DOUBLE_EQ(printed[0][0].product["price"].get<double>(), 2.45);
    EXPECT_DOUBLE_EQ(printed[0][1].product["price"].get<double>(), 2.2);
    EXPECT_EQ(printed[0][0].product["name"], "Süd Atena 1L");
}

TEST_F(RecvLabels, WithoutLinesTheUserIsToldAndWithoutALabelWindowThereIsNoButton) {
    capture();
    open_with({});
    press("🏷 Etiket");
    EXPECT_EQ(message()->cget("text"), "Əvvəlcə məhsul əlavə edin");
    EXPECT_TRUE(printed.empty());
    recv().label_print = nullptr;
    open_three();
    EXPECT_EQ(button("🏷 Etiket"), nullptr);
}

TEST_F(RecvLabels, TheScaleButtonEndsTheToolRowWhileTheShopOffersIt) {
    int opened = 0;
    const auto kept = product_windows().scale_dialog;
    product_windows().scale_dialog = [&opened] { ++opened; };
    open_three();
    press("⚖ Tərəzi");
    EXPECT_EQ(opened, 1);
    window->_set_meta("hide_scale_btn", "1");
    open_three();
    EXPECT_EQ(button("⚖ Tərəzi"), nullptr);
    product_windows().scale_dialog = kept;
}

}  // namespace
}  // namespace varokan::app::receiving_test
