// What the label dialog makes of its rows without a window: the label items and the goods
// set aside for each kind, the counts as typed, the refusal naming the goods, the size
// choice taken apart, and the texts of the preview.
#include "app/screens/labels/label_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/labels/label_cfg.h"
#include "app/screens/labels/label_preview.h"

namespace varokan::app {
namespace {

// Small tables of input go through label functions that need no window, and the results are
// compared exactly. The first tests build rows of goods and typed counts, pass them through
// collect_labels, and check both lists it returns: the items to print and the goods set aside as
// missing. The later ones take single helpers for counts, messages, PLUs, sizes and preview texts.
// No state is shared, since each test builds its own records, so the tests may run in any order.
Record product(const std::string& name, const std::string& barcode, int weighed = 0, const std::string& plu = "",
               double price = 2.5) {
    return Record{{"id", name}, {"name", name}, {"barcode", barcode}, {"weighed", weighed}, {"plu", plu}, {"price", price}};
}

Texts names(const Records& list) {
    Texts out;
    for (const Record& r : list) out.push_back(text_of(member(r, "name")));
    return out;
}

// The five goods mix barcode, weighed flag and PLU. Three kinds accept a barcode, or a PLU on
// weighed goods, so "Ət" passes without a barcode while "Çörək" with PLU 17 does not. The weight
// kind asks only for a PLU: "Çörək" passes although it is not weighed, and "Süd" is set aside
// despite its barcode.
TEST(LabelItems, EachKindSetsAsideGoodsWithoutItsCode) {
    const std::vector<LabelRowInput> rows = {
        {product("Süd", "4760001000015"), "1"},
        {product("Ət", "", 1, "0042"), "1"},      // weighed with a PLU, no barcode
        {product("Kartof", "", 1, ""), "1"},      // weighed without a PLU
        {product("Çörək", "", 0, "17"), "1"},     // a PLU but not weighed
        {product("Pendir", "4760002000028", 0, ""), "1"},
    };
    struct Case {
        const char* kind;
        Texts items, missing;
    } cases[] = {
        {"barcode", {"Süd", "Ət", "Pendir"}, {"Kartof", "Çörək"}},
        {"price", {"Süd", "Ət", "Pendir"}, {"Kartof", "Çörək"}},
        {"geyim", {"Süd", "Ət", "Pendir"}, {"Kartof", "Çörək"}},
        {"weight", {"Ət", "Çörək"}, {"Süd", "Kartof", "Pendir"}},
    };
    // Checking both lists for each kind shows that a row lands in exactly one of them and that the
    // order of the rows is kept.
    for (const Case& c : cases) {
        const CollectedLabels got = collect_labels(rows, c.kind, "Bərəkət", "05.03.2026");
        EXPECT_EQ(names(got.items), c.items) << c.kind;
        EXPECT_EQ(names(got.missing), c.missing) << c.kind;
    }
}

TEST(LabelItems, AnItemCarriesTheLabelFieldsInOrder) {
    // The input is chosen so that fields change on the way: the count "2,7" becomes 2, the price
    // 1234.5 gets two decimals and the currency, weighed turns from 1 into true, and PLU "0042"
    // loses its leading zeros.
    const CollectedLabels got =
        collect_labels({{product("Ət", "", 1, "0042", 1234.5), "2,7"}}, "barcode", "", "05.03.2026");
    ASSERT_EQ(got.items.size(), 1u);
    const Record expected{{"name", "Ət"},      {"price", "1234.50 AZN"}, {"old", ""},
                          {"weighed", true},   {"barcode", ""},          {"qty", 2},
                          {"store", ""},       {"date", "05.03.2026"},   {"plu", "42"}};
    // The dumped text is stricter than comparing values: a count of 2.0 would equal 2 but is
    // written differently.
    EXPECT_EQ(got.items[0].dump(), expected.dump());
}

TEST(LabelItems, TheWindowHooksDecidePriceOldPriceAndFurtherFields) {
    // Each hook takes precedence over the record: the price 2.5 gives way to 36.0, which is still
    // formatted as "36.00 AZN", while the old price is a ready text and goes through unchanged.
    LabelHooks hooks;
    hooks._label_price = [](const Record&) { return 36.0; };
    hooks._label_old_price = [](const Record&) { return std::string("45.00"); };
    hooks._label_extra = [](const Record&) { return Record{{"model", "K-12"}, {"name", "Köynək K-12"}}; };
    const CollectedLabels got = collect_labels({{product("Köynək", "2000000000015"), "1"}}, "geyim", "", "", hooks);
    ASSERT_EQ(got.items.size(), 1u);
    EXPECT_EQ(text_of(got.items[0]["price"]), "36.00 AZN");
    EXPECT_EQ(text_of(got.items[0]["old"]), "45.00");
    EXPECT_EQ(text_of(got.items[0]["model"]), "K-12");
    EXPECT_EQ(text_of(got.items[0]["name"]), "Köynək K-12");  // a further field replaces one of the same name
}

TEST(LabelItems, CountsBelowOneOrNotANumberLeaveTheRowOut) {
    struct Case {
        const char* typed;
        long long count;  // 0: none
    } cases[] = {{"1", 1}, {"2,7", 2}, {" 3 ", 3}, {"2.5", 2}, {"0", 0},  {"0,5", 0},  {"", 0},
                 {"abc", 0}, {"-2", 0}, {"inf", 0}, {"nan", 0}, {"1e30", 1000000000}};
    // A comma counts as a decimal point, fractions are cut off, so "0,5" becomes 0 and counts as
    // none, and "1e30" is held at 1000000000.
    for (const Case& c : cases) {
        EXPECT_EQ(typed_label_count(c.typed).value_or(0), c.count) << c.typed;
        // One product has a barcode and the other has no code. Without a usable count even the
        // second must stay out of missing, or the refusal would name goods for which no labels
        // were asked.
        const CollectedLabels got = collect_labels({{product("Süd", "4760001000015"), c.typed},
                                                    {product("Çörək", ""), c.typed}},
                                                   "barcode", "", "");
        EXPECT_EQ(got.items.size(), c.count ? 1u : 0u) << c.typed;
        EXPECT_EQ(got.missing.size(), c.count ? 1u : 0u) << c.typed;
    }
}

TEST(LabelItems, StartingCountsAreWholeAndAtLeastOne) {
    struct Case {
        Record qty;
        long long start;
    } cases[] = {{nullptr, 1}, {2.9, 2}, {0.4, 1}, {0, 1}, {-3, 1}, {"5", 5}, {"x", 1}, {12, 12}};
    // Unlike a typed count, a starting count falls back to 1 instead of leaving the row out: 0.4,
    // 0, -3, null and "x" all give 1, while 2.9 is cut to 2.
    for (const Case& c : cases) EXPECT_EQ(starting_count(c.qty), c.start) << c.qty.dump();
}

TEST(LabelItems, TheRefusalNamesFourGoodsAtMost) {
    Records six;
    for (int i = 1; i <= 6; ++i) six.push_back(Record{{"name", "Mal " + std::to_string(i)}});
    // The second argument chooses the wording: false speaks of barcodes and adds the hint about
    // the button, true speaks of PLUs without it. Goods five and six are dropped without a mark.
    EXPECT_EQ(missing_message(six, false),
              "Barkodu olmayan məhsullar var: Mal 1, Mal 2, Mal 3, Mal 4.\n'Barkod yarat' düyməsinə basın.");
    EXPECT_EQ(missing_message({six[0]}, true), "PLU-su olmayan (çəki malı olmayan) məhsullar var: Mal 1.");
    EXPECT_EQ(sent_message(label_total({Record{{"qty", 2}}, Record{{"qty", 3}}})), "✓ 5 etiket çapa göndərildi.");
}

TEST(LabelItems, ThePluOfALabel) {
    struct Case {
        Record plu;
        const char* shown;
    } cases[] = {{"0042", "42"}, {"000", "0"}, {"17", "17"}, {"A-12", "A-12"}, {"", ""}, {nullptr, ""}, {42, "42"}};
    // Leading zeros go only from a code made of digits, and one digit remains, so "000" gives "0".
    // "A-12" stays as it is, and a PLU stored as a number is accepted too.
    for (const Case& c : cases) EXPECT_EQ(label_plu(c.plu), c.shown) << c.plu.dump();
}

TEST(LabelSize, TheSizeChoiceTakenApart) {
    struct Case {
        const char* size;
        const char *w, *h;
    } cases[] = {{"58×40 mm", "58", "40"}, {"50", "50", "20"},       {"35×25 mm", "35", "25"},
                 {"40x30 mm", "40x30", "20"}, {" 30 × 15 mm", "30", "15"}, {"", "", "20"}};
    // Only the sign × separates width from height. "40x30 mm" with a letter x therefore stays
    // whole as the width, and the height takes its default of 20, as it does for "50" and for an
    // empty choice.
    for (const Case& c : cases) {
        const auto [w, h] = split_label_size(c.size);
        EXPECT_EQ(w, c.w) << c.size;
        EXPECT_EQ(h, c.h) << c.size;
    }
    EXPECT_EQ(label_size_text(Record{{"label_w", "35"}, {"label_h", "25"}}), "35×25 mm");
}

TEST(LabelPreviewTexts, SubtitleWarningMoreLineAndShrinking) {
    Records twenty(20, Record{{"name", "Mal"}, {"qty", 3}});
    EXPECT_EQ(preview_subtitle(twenty, Record{{"label_w", "30"}, {"label_h", "20"}}), "20 mal · cəmi 60 etiket · 30×20 mm");
    // The preview has room for 12 goods, so the line first appears at 13 and counts only those
    // beyond.
    EXPECT_EQ(more_line(12), "");
    EXPECT_EQ(more_line(13), "… və daha 1 mal (eyni formada)");
    EXPECT_EQ(overflow_warning({}), "");
    EXPECT_EQ(overflow_warning({"A", "B", "C", "D"}),
              "⚠  Bəzi etiketlərdə yazı sığmır: A, B, C — «✎ Forma» ilə şrifti kiçildin.");
    // Both sides shrink by the same factor: 478 comes down to 300, and 318 × 300 / 478 ≈ 199.6 is
    // cut to 199. A picture that already fits is not enlarged.
    EXPECT_EQ(shown_size(478, 318), (std::pair<int, int>{300, 199}));
    EXPECT_EQ(shown_size(200, 100), (std::pair<int, int>{200, 100}));
}

}  // namespace
}  // namespace varokan::app
