// What adding a clothing PDF order does without the window: renaming a model on all its
// lines, grouping by model with the variants' sizes, articles, the record of a new model,
// and the receipt lines gathered for the variants and merged into the open receipt.
#include <gtest/gtest.h>

#include "app/screens/receiving/pdf_order/pdf_order_models.h"
#include "store/text_fold.h"

namespace varokan::app {
namespace {

using pdf::PdfOrderRow;

// Quantity and size sum both come from the sizes, so these rows never disagree with themselves.
// Empty sizes give a row of quantity 0.
PdfOrderRow line(const std::string& model, const std::string& color, std::map<std::string, double> sizes) {
    PdfOrderRow r;
    r.model = model;
    r.color = color;
    r.sizes = std::move(sizes);
    for (const auto& [s, q] : r.sizes) r.qty += q;
    r.sum_sizes = r.qty;
    r.price = 10;
    return r;
}

TEST(PdfOrderRename, TheNameChangesOnEveryLineOfTheModelTheColourOnOne) {
    // Rows 0, 1 and 4 share the exact name. Row 2 differs in letter case and row 3 in a trailing
    // blank, so both count as other models and must survive the first rename.
    std::vector<PdfOrderRow> rows{line("SO-1", "Ağ", {}), line("SO-1", "Qara", {}), line("so-1", "Göy", {}),
                                  line("SO-1 ", "Boz", {}), line("SO-1", "Qırmızı", {})};
    // Every row starts as auto-named, so the check below can tell that the flag is cleared on all
    // renamed rows and left alone on the other two.
    for (PdfOrderRow& r : rows) r.auto_model = true;
    // The index picks the row whose present name is replaced everywhere, while the colour changes
    // on that row alone. Both typed texts are trimmed, and an empty result means success.
    EXPECT_EQ(rename_model(rows, 1, "  Yay köynəyi ", " Tünd qara "), "");
    const std::vector<std::string> models{"Yay köynəyi", "Yay köynəyi", "so-1", "SO-1 ", "Yay köynəyi"};
    const std::vector<std::string> colors{"Ağ", "Tünd qara", "Göy", "Boz", "Qırmızı"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].model, models[i]) << i;
        EXPECT_EQ(rows[i].color, colors[i]) << i;
        EXPECT_EQ(rows[i].auto_model, rows[i].model != "Yay köynəyi") << i;
    }
    // Renaming into another model's name joins them; an unchanged name still counts as the
    // user's own; an empty colour is taken.
    EXPECT_EQ(rename_model(rows, 2, "Yay köynəyi", ""), "");
    EXPECT_EQ(rows[2].model, "Yay köynəyi");
    EXPECT_EQ(rows[2].color, "");
    EXPECT_FALSE(rows[2].auto_model);
    // Row 3 still carries its trailing blank. Typing the same text again stores it trimmed, which
    // is why "SO-1" is expected afterwards.
    EXPECT_EQ(rename_model(rows, 3, "SO-1 ", "Boz"), "");
    EXPECT_EQ(rows[3].model, "SO-1");
    EXPECT_FALSE(rows[3].auto_model);
    // The length is counted in letters after trimming: " Ə " is a single letter, though it takes
    // two bytes in UTF-8. The copy taken before each call shows that a refusal also leaves the
    // colour "Yaşıl" unwritten.
    for (const char* refused : {"A", "   ", "", " Ə "}) {
        const std::vector<PdfOrderRow> before = rows;
        EXPECT_EQ(rename_model(rows, 0, refused, "Yaşıl"), "Model adı ən azı 2 simvol olsun") << refused;
        EXPECT_EQ(rows[0].color, before[0].color);
        EXPECT_EQ(rows[0].model, before[0].model);
    }
    EXPECT_EQ(rename_model(rows, 0, "Əl", "Ağ"), "");  // two letters are enough
    EXPECT_EQ(rows[0].model, "Əl");
}

TEST(PdfOrderGroups, SizesOfVariantsInColumnOrderAndColoursInLineOrder) {
    const std::vector<std::string> sizes{"S", "M", "L", "2XL", "XXXL"};
    // The KT-1 lines are interleaved with another model's and repeat the colour Ağ, so grouping
    // has to gather by name across the whole order and keep each colour once.
    const std::vector<PdfOrderRow> rows{line("KT-1", "Ağ", {{"M", 1}, {"L", 2}}), line("KT-2", "Boz", {{"2XL", 1}}),
                                        line("KT-1", "Qara", {{"S", 3}, {"M", 1}, {"XXXL", 2}}),
                                        line("KT-1", "Ağ", {{"L", 1}}), line("KT-3", "Göy", {{"S", 0}})};
    const std::vector<ModelGroup> groups = group_models(rows, sizes);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].name, "KT-1");
    EXPECT_EQ(groups[0].colors, (std::vector<std::string>{"Ağ", "Qara"}));
    // S comes first although only the second KT-1 line has it, because the order's columns decide.
    // XXXL turns into the variant spelling 3XL, and the 2XL column is left out since no KT-1 line
    // uses it.
    EXPECT_EQ(groups[0].sizes, (std::vector<std::string>{"S", "M", "L", "3XL"}));
    // These are indexes into the rows, so a group fits only the row vector it was made from, in
    // that order.
    EXPECT_EQ(groups[0].lines, (std::vector<std::size_t>{0, 2, 3}));
    EXPECT_EQ(groups[1].sizes, std::vector<std::string>{"XXL"});
    // Zero quantities bring no size, but the colour and the line still join the model.
    EXPECT_TRUE(groups[2].sizes.empty());
    EXPECT_EQ(groups[2].colors, std::vector<std::string>{"Göy"});
    // The two spellings are exchanged by exact text: 2XL becomes XXL and XXXL becomes 3XL. Names
    // already in the variant form stay, and so does lower case "3xl".
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"2XL", "XXL"}, {"XXXL", "3XL"}, {"XXL", "XXL"}, {"3xl", "3xl"}, {"M", "M"}})
        EXPECT_EQ(variant_size(from), to);
}

TEST(PdfOrderGroups, ArticlesAndTheRecordOfANewModel) {
    // An article has 2 to 24 characters in these cases. Dots, dashes, slashes and underscores
    // pass, and so do letters such as ö, while a blank or a plus sign does not. A name that was
    // made automatically is refused even when it looks like an article.
    struct Case {
        std::string name;
        bool auto_model, article;
    } cases[] = {{"KT-2041/B", false, true},      {"ab_12.5", false, true},  {"Köynək-5", false, true},
                 {"Yay köynəyi", false, false},   {"A", false, false},       {std::string(24, 'x'), false, true},
                 {std::string(25, 'x'), false, false}, {"KT-1", true, false}, {"KT+1", false, false},
                 {"", false, false}};
    for (const Case& c : cases) EXPECT_EQ(is_article(c.name, c.auto_model), c.article) << c.name;

    std::vector<PdfOrderRow> rows{line("KT-9", "Ağ", {{"M", 2}}), line("KT-9", "Qara", {{"L", 1}})};
    const ModelGroup g = group_models(rows, {"M", "L"})[0];
    // Each pair is cost and sale price of the row with the same index. The model takes the highest
    // of each, so costs 4 and 5 give 5. A category of blanks falls back to "Digər".
    const Record free = new_model_record(g, rows, {{4, 0}, {5, 0}}, "  ");
    EXPECT_EQ(free["category"], "Digər");
    EXPECT_EQ(free["code"], "KT-9");
    EXPECT_DOUBLE_EQ(number_of(free["price"]), 1);  // no sale price at all: 1
    EXPECT_DOUBLE_EQ(number_of(free["cost"]), 5);
    EXPECT_EQ(free["colors"], Record::array({"Ağ", "Qara"}));
    EXPECT_EQ(free["sizes"], Record::array({"M", "L"}));
    // The group was built before this flag was set, yet the code comes out empty below, so
    // new_model_record() reads the flag from the rows at the time of the call.
    rows[0].auto_model = true;
    const Record priced = new_model_record(g, rows, {{4, 9}, {5, 12}}, " Qadın ");
    EXPECT_EQ(priced["category"], "Qadın");
    EXPECT_EQ(priced["code"], "");
    EXPECT_DOUBLE_EQ(number_of(priced["price"]), 12);
}

// Cost 1 and price 2 differ from all order prices used below, so a receipt line that kept the
// product's own figures would be noticed.
Record product(const std::string& id, const std::string& name) {
    return Record{{"id", id}, {"name", name}, {"cost", 1}, {"price", 2}};
}

TEST(PdfOrderReceiptLines, VariantsWithAQuantityBecomeLinesMergedAtTheWeightedCost) {
    std::vector<PdfOrderRow> rows{line("KT-1", "Ağ", {{"M", 2}, {"2XL", 1}, {"L", 0}}),
                                  line("KT-1", "Qara", {{"M", 4}}), line("KT-1", "Ağ", {{"M", 1}})};
    const std::vector<LinePrice> prices{{10, 20}, {11, 22}, {13, 25}};
    // Variants say XXL where the order row says 2XL, so the size must go through variant_size()
    // before the lookup. The product "gone" is missing from the list on purpose.
    const Record variants = Record::array({{{"color", "Ağ"}, {"size", "M"}, {"product_id", "p1"}},
                                           {{"color", "Ağ"}, {"size", "XXL"}, {"product_id", "p2"}},
                                           {{"color", "Ağ"}, {"size", "L"}, {"product_id", "p3"}},
                                           {{"color", "Qara"}, {"size", "M"}, {"product_id", "gone"}}});
    const Records products{product("p1", "KT-1 · Ağ · M"), product("p2", "KT-1 · Ağ · XXL"),
                           product("p3", "KT-1 · Ağ · L")};
    const ModelGroup g = group_models(rows, {"M", "L", "2XL"})[0];
    const std::vector<OrderReceiptLine> got = group_receipt_lines(g, rows, prices, variants, clothing::index_products(products));
    // No line for a zero quantity nor for a variant whose product is not in the list.
    ASSERT_EQ(got.size(), 3u);
    // The XXL line comes before M although 2XL is the last column given. That is the text order of
    // the row's size map, where "2XL" sorts ahead of "M".
    EXPECT_EQ(got[0].product["id"], "p2");
    EXPECT_EQ(got[1].product["id"], "p1");
    EXPECT_EQ(got[2].product["id"], "p1");

    ReceivingLines lines;
    ReceivingLine there = _recv_new_line(product("p1", "KT-1 · Ağ · M"));
    there.qty = "2";
    there.cost = "9";
    lines.push_back(there);
    merge_receipt_lines(lines, got);
    // Both p1 lines fold into the line already there, which keeps its place, and p2 is appended
    // after it.
    ASSERT_EQ(lines.size(), 2u);
    // 2 at 9, 2 at 10 and 1 at 13 are 5 pieces for 51.00.
    EXPECT_EQ(lines[0].qty, "5");
    // The cost is the average weighted by pieces: (2 × 9 + 2 × 10 + 1 × 13) / 5 = 10.2.
    EXPECT_EQ(lines[0].cost, "10.2");
    // The sale price is not averaged. 25 belongs to the third row, here both the last one merged
    // and the highest.
    EXPECT_EQ(lines[0].price, "25");
    EXPECT_EQ(lines[1].qty, "1");
    EXPECT_EQ(lines[1].cost, "10");
    EXPECT_EQ(lines[1].price, "20");

    // A sale price of 0 is written too, and quantities and prices in full.
    ReceivingLines fresh;
    merge_receipt_lines(fresh, {{product("p3", "x"), 1.5, 1234.5678, 0}});
    EXPECT_EQ(fresh[0].qty, "1.5");
    EXPECT_EQ(fresh[0].cost, "1234.5678");
    EXPECT_EQ(fresh[0].price, "0");
}

}  // namespace
}  // namespace varokan::app
