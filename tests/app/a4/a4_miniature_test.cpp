// The designer's miniature: the worked example of the default style item by item, the
// column widths with the optional columns off, the sizes, light print, bold, no signature
// block, the sample shop name and cut cells.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/a4/a4_miniature.h"
#include "app/fixed_tables/tables.h"

namespace varokan::app::a4_tests {
namespace {

const MiniItem* find_text(const std::vector<MiniItem>& items, const std::string& text) {
    for (const MiniItem& i : items)
        if (i.kind == "text" && i.options.size() >= 4 && i.options[3] == text) return &i;
    return nullptr;
}
std::string option(const MiniItem& i, const std::string& name) {
    for (std::size_t k = 0; k + 1 < i.options.size(); k += 2)
        if (i.options[k] == name) return i.options[k + 1];
    return "?";
}
// The widths of the head row's cells (the first cells after the header rule).
std::vector<double> column_widths(const std::vector<MiniItem>& items) {
    std::vector<double> out;
    const double top = [&] {
        for (const MiniItem& i : items)
            if (i.kind == "rectangle" && option(i, "-fill") != "#ffffff") return i.coords[1];
        return -1.0;
    }();
    for (const MiniItem& i : items)
        if (i.kind == "rectangle" && i.coords[1] == top) out.push_back(i.coords[2] - i.coords[0]);
    return out;
}
void near(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.006) << i;
}

TEST(A4Miniature, TheWorkedExampleOfTheDefaultStyle) {
    const std::vector<MiniItem> items = a4_miniature(a4_style(""), "Dadlı Künc");
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].kind, "rectangle");
    near(items[0].coords, {17, 10, 403.40, 479.97});
    const MiniItem* name = find_text(items, "Dadlı Künc");
    ASSERT_TRUE(name);
    near(name->coords, {39.08, 32.08});
    EXPECT_EQ(name->font, (Texts{"Arial", "8", "bold"}));
    const MiniItem* title = find_text(items, "SATIŞ QAİMƏSİ");
    ASSERT_TRUE(title);
    near(title->coords, {210.20, 65.68});
    EXPECT_EQ(option(*title, "-anchor"), "n");
    near(column_widths(items), {19.94, 119.62, 66.45, 26.58, 36.55, 33.23, 39.87});
    const MiniItem* total = find_text(items, "CƏMİ:  13.27 AZN");
    ASSERT_TRUE(total);
    near(total->coords, {381.32, 156.68});
    const MiniItem* left = find_text(items, "Təhvil verdi:");
    const MiniItem* right = find_text(items, "Təhvil aldı:");
    ASSERT_TRUE(left && right);
    near(left->coords, {39.08, 186.68});
    near(right->coords, {210.20, 186.68});
    EXPECT_EQ(left->font, (Texts{"Arial", "6", "normal"}));
    std::vector<std::vector<double>> lines;
    for (const MiniItem& i : items)
        if (i.kind == "line") lines.push_back(i.coords);
    ASSERT_EQ(lines.size(), 3u);
    near(lines[0], {39.08, 55.68, 381.32, 55.68});
    near(lines[1], {39.08, 204.68, 190.20, 204.68});
    near(lines[2], {210.20, 204.68, 361.32, 204.68});
    // Drawn twice: the same picture.
    EXPECT_EQ(a4_miniature(a4_style(""), "Dadlı Künc"), items);
}

TEST(A4Miniature, TheStyleChangesWhatItDraws) {
    EXPECT_EQ(scaled_pt(11), 5);
    EXPECT_EQ(scaled_pt(16), 7);
    EXPECT_EQ(scaled_pt(26), 12);
    const auto styled = [](const char* json) { return a4_miniature(a4_style(json), ""); };
    near(column_widths(styled(R"({"bc": false, "disc": false})")), {28.13, 168.78, 37.51, 51.57, 56.26});
    // With the barcode column gone the quantity still stands under "Say": the fourth cell.
    const std::vector<MiniItem> no_bc = styled(R"({"bc": false})");
    EXPECT_TRUE(find_text(no_bc, "0.456"));
    EXPECT_FALSE(find_text(no_bc, "4760011220036"));
    // An empty shop name draws the sample; light print and bold.
    const std::vector<MiniItem> light = styled(R"({"dark": false, "bold": true, "signs": false})");
    EXPECT_TRUE(find_text(light, "Nümunə Market"));
    const MiniItem* cell = find_text(light, "Süd 1 L");
    ASSERT_TRUE(cell);
    EXPECT_EQ(option(*cell, "-fill"), "#333");
    EXPECT_EQ(cell->font[2], "bold");
    EXPECT_EQ(option(*find_text(light, "SATIŞ QAİMƏSİ"), "-fill"), "#000");
    EXPECT_FALSE(find_text(light, "Təhvil verdi:"));
    for (const MiniItem& i : light)
        if (i.kind == "line") EXPECT_EQ(option(i, "-width"), "2");  // the header rule alone
    // A cell is cut to 22 characters; the shop name never.
    const std::string long_name(40, 'x');
    EXPECT_TRUE(find_text(a4_miniature(a4_style(""), long_name), long_name));
    EXPECT_TRUE(find_text(styled("{}"), "Çörək «Bakı Çörəkçisi»"));
}

}  // namespace
}  // namespace varokan::app::a4_tests
