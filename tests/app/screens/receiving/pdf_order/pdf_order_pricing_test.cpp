// The clothing PDF order's figures without the window: numbers typed in the entries, the
// prices from rate, extra cost and markup with the one money rounding, the table rows and
// their warnings, the summary and totals lines and the one size of lines without sizes.
#include <gtest/gtest.h>

#include "app/screens/receiving/pdf_order/pdf_order_pricing.h"
#include "clothing/store/geyim_store.h"

namespace varokan::app {
namespace {

using pdf::PdfOrder;
using pdf::PdfOrderRow;

PdfOrderRow line(const std::string& model, const std::string& color, double qty, double price,
                 std::map<std::string, double> sizes = {}) {
    PdfOrderRow r;
    r.model = model;
    r.color = color;
    r.qty = qty;
    r.price = price;
    r.sizes = std::move(sizes);
    for (const auto& [s, q] : r.sizes) r.sum_sizes += q;
    return r;
}

TEST(PdfOrderEntries, TypedNumbers) {
    struct Case {
        const char* text;
        double want;
    } cases[] = {{"1,7", 1.7},   {"  2.5 ", 2.5}, {"-2", -2},      {"1e2", 100},    {"150", 150},
                 {"", -1},       {"abc", -1},     {"1.234,5", -1}, {"1,234.5", -1}, {"1.2.3", -1},
                 {"12abc", -1},  {"nan", -1},     {"inf", -1},     {"   ", -1}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(entry_number(c.text, -1), c.want) << "'" << c.text << "'";
    EXPECT_DOUBLE_EQ(entry_number("x"), 0);
}

TEST(PdfOrderPricing, PricesFollowRateExtraCostMarkupAndRounding) {
    struct Case {
        double price;
        PricingInputs in;
        double cost, sale;
    } cases[] = {
        {10, {1.7, 15, 100, false}, 19.55, 39.10},
        {10, {1.7, 15, 100, true}, 19.55, 39.00},
        // Whole manat goes half up, with the one money rounding: 24.5 gives 25.
        {12.25, {1, 0, 100, true}, 12.25, 25},
        {12.75, {1, 0, 100, true}, 12.75, 26},
        {13.25, {1, 0, 100, true}, 13.25, 27},
        // Half a qəpik goes up too: 1.005 × 1 is 1.01.
        {1.005, {1, 0, 0, false}, 1.01, 1.01},
        {10, {2.5, 0, 0, true}, 25, 25},
        {10, {0, 15, 100, true}, 0, 0},
        {0, {1.7, 15, 100, true}, 0, 0},
        // Negative percentages lower the prices as typed.
        {10, {1, -10, -50, false}, 9, 4.5},
    };
    for (const Case& c : cases) {
        const std::vector<LinePrice> p = price_lines({line("A1", "Ağ", 1, c.price)}, c.in);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_DOUBLE_EQ(p[0].cost, c.cost) << c.price << " at " << c.in.rate;
        EXPECT_DOUBLE_EQ(p[0].sale, c.sale) << c.price << " at " << c.in.rate;
    }
}

TEST(PdfOrderPricing, TableRowsShowQuantitiesPricesAndWarnings) {
    const std::vector<std::string> sizes{"S", "M", "L"};
    struct Case {
        PdfOrderRow r;
        Texts cells;
        bool warn;
    } cases[] = {
        {line("KT-1", "Navy", 6, 8.5, {{"S", 2}, {"M", 4}}), {"KT-1", "Navy", "2", "4", "", "6", "8.5", "17.00", "34.00"}, false},
        // No price: red, both prices 0.00.
        {line("KT-2", "Ağ", 2, 0, {{"L", 2}}), {"KT-2", "Ağ", "", "", "2", "2", "0", "0.00", "0.00"}, true},
        // Twelve pieces against sizes adding up to ten: red.
        {line("KT-3", "", 12, 1, {{"S", 10}}), {"KT-3", "", "10", "", "", "12", "1", "2.00", "4.00"}, true},
        // A thousandth more than the sizes is no difference; a size outside the columns has
        // no cell and shows only in the pieces.
        {line("KT-4", "Qara", 1.001, 1234.5678, {{"S", 1}, {"XXL", 0.001}}),
         {"KT-4", "Qara", "1", "", "", "1.001", "1234.5678", "2469.14", "4938.28"}, false},
    };
    for (Case& c : cases) {
        if (c.r.model == "KT-4") c.r.sum_sizes = 1;
        const LinePrice p = price_lines({c.r}, {2, 0, 100, false})[0];
        const TableRow row = order_row(3, c.r, p, sizes);
        EXPECT_EQ(row.iid, "3");
        Texts got;
        for (const Record& v : row.values) got.push_back(text_of(v));
        EXPECT_EQ(got, c.cells) << c.r.model;
        EXPECT_EQ(row.tags == Texts{"warn"}, c.warn) << c.r.model;
    }
    const ColumnDefs cols = order_columns(sizes, "USD");
    ASSERT_EQ(cols.size(), 9u);
    EXPECT_EQ(cols[2].id, "s0");
    EXPECT_EQ(cols[4].heading, "L");
    EXPECT_EQ(cols[6].heading, "Alış USD");
}

TEST(PdfOrderPricing, TotalsLineIsMadeOfTheRoundedUnitPrices) {
    const std::vector<PdfOrderRow> rows{line("A", "", 3, 0.333), line("B", "", 1000, 1.2345), line("C", "", 2, 0)};
    const std::vector<LinePrice> p = price_lines(rows, {1, 0, 0, false});
    EXPECT_EQ(pricing_summary(rows, p),
              "Alış cəmi ≈ 1,230.99 ₼   ·   satış dəyəri ≈ 1,230.99 ₼   ·   ⚠ 1 sətirdə qiymət 0-dır (qırmızı) — "
              "qəbuldan sonra düzəldin");
    EXPECT_EQ(pricing_summary({}, {}), "Alış cəmi ≈ 0.00 ₼   ·   satış dəyəri ≈ 0.00 ₼");
}

TEST(PdfOrderSummary, CountsAndTotalWithoutAnyComma) {
    PdfOrder doc;
    doc.rows = {line("M1", "Ağ", 100, 100), line("M1", "Qara", 100, 23.455), line("M2", "Göy", 40, 0)};
    EXPECT_EQ(order_summary("yaz, 2026.pdf", doc, "USD"),
              "📄  yaz  2026.pdf   ·   2 model  3 rəng  240 ədəd   ·   cəmi 12 345.50 USD");
    doc.rows = {line("M1", "Ağ", 12.5, 2)};
    EXPECT_EQ(order_summary("a.pdf", doc, "AZN"), "📄  a.pdf   ·   1 model  1 rəng  12.5 ədəd   ·   cəmi 25.00 AZN");
}

TEST(PdfOrderSizes, LinesWithoutSizesGetTheOneSizeOnce) {
    const std::string one = clothing::GY_ONE;
    PdfOrder none;
    none.rows = {line("A", "", 3, 1), line("B", "", 2, 1)};
    give_single_sizes(none);
    EXPECT_EQ(none.sizes, std::vector<std::string>{one});
    EXPECT_DOUBLE_EQ(none.rows[1].sizes.at(one), 2);
    EXPECT_DOUBLE_EQ(none.rows[1].sum_sizes, 2);

    PdfOrder mixed;
    mixed.sizes = {"S", "M"};
    mixed.rows = {line("A", "", 3, 1, {{"S", 1}, {"M", 1}}), line("B", "", 2, 1), line("C", "", 4, 1)};
    give_single_sizes(mixed);
    EXPECT_EQ(mixed.sizes, (std::vector<std::string>{"S", "M", one}));
    // A line with sizes keeps its own figures, even when they disagree.
    EXPECT_DOUBLE_EQ(mixed.rows[0].sum_sizes, 2);
    EXPECT_EQ(mixed.rows[0].sizes.size(), 2u);

    PdfOrder has;
    has.sizes = {one, "S"};
    has.rows = {line("A", "", 3, 1)};
    give_single_sizes(has);
    EXPECT_EQ(has.sizes, (std::vector<std::string>{one, "S"}));
}

TEST(PdfOrderSummary, StruckLinesShowTheFirstSixAndAutoNamedModelsAreCounted) {
    EXPECT_EQ(struck_line({}), "");
    EXPECT_EQ(struck_line({"a", "b", "c", "d", "e", "f", "g"}),
              "✂ Üstündən xətt çəkilib, sayılmadı: a;  b;  c;  d;  e;  f");
    std::vector<PdfOrderRow> rows{line("SO-1-1", "", 1, 1), line("SO-1-1", "", 1, 1), line("SO-1-2", "", 1, 1),
                                  line("KT", "", 1, 1)};
    EXPECT_EQ(auto_named_models(rows), 0);
    rows[0].auto_model = rows[1].auto_model = rows[2].auto_model = true;
    EXPECT_EQ(auto_named_models(rows), 2);
    EXPECT_EQ(order_models(rows), (std::vector<std::string>{"SO-1-1", "SO-1-2", "KT"}));
}

}  // namespace
}  // namespace varokan::app
