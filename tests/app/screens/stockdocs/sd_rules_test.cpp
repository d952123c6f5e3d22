// The stock document editor's rules that need no window: the typed-number rule, what one
// line shows in the table, the totals line and the count sheet's request.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "app/screens/stockdocs/count_sheet.h"
#include "app/screens/stockdocs/sd_rows.h"
#include "app/screens/stockdocs/typed_number.h"

namespace varokan::app {
namespace {

TEST(SdTypedNumber, ReadsEveryFormTheUsersType) {
    struct Case {
        Record text;
        std::optional<double> default_;
        std::optional<double> want;
    };
    const std::optional<double> none;
    const Case cases[] = {
        {nullptr, 0.0, 0.0},      {"", 0.0, 0.0},          {"   ", 7.5, 7.5},      {"", none, none},
        {"12", 0.0, 12.0},        {" 2.75 ", 0.0, 2.75},   {"1,5", 0.0, 1.5},     {",5", 0.0, 0.5},
        {".5", 0.0, 0.5},         {"5.", 0.0, 5.0},        {"5,", 0.0, 5.0},      {"+3", 0.0, 3.0},
        {"-4", 0.0, -4.0},        {"007", 0.0, 7.0},       {"1e3", 0.0, 1000.0},  {"1,5e2", 0.0, 150.0},
        {"1E-2", 0.0, 0.01},      {"1,000", 0.0, 1.0},     {"1.000,50", 0.0, none}, {"1,000.50", 0.0, none},
        {"1,2,3", 0.0, none},     {"1.2.3", 0.0, none},    {"1 000", 0.0, none},  {"12 kq", 0.0, none},
        {"5 ₼", 0.0, none},       {"10%", 0.0, none},      {"abc", 0.0, none},    {"-", 0.0, none},
        {"+", 0.0, none},         {".", 0.0, none},        {",", 0.0, none},      {"1_000", 0.0, 1000.0},
        {"1__000", 0.0, none},    {"_1", 0.0, none},       {"1_", 0.0, none},     {"nan", 0.0, none},
        {"-inf", 0.0, none},      {"Infinity", 0.0, none}, {"1e999", 0.0, none},  {"1e-999", 0.0, 0.0},
        {5, 0.0, 5.0},            {2.5, 0.0, 2.5},         {"\u00A012\u00A0", 0.0, 12.0},
        {"\u0661\u0662", 0.0, 12.0},  // Arabic-Indic digits
        {"0x10", 0.0, none},      {"1e", 0.0, none},       {"e5", 0.0, none},
    };
    for (const Case& c : cases) {
        const std::optional<double> got = _sd_num(c.text, c.default_);
        EXPECT_EQ(got.has_value(), c.want.has_value()) << c.text.dump();
        if (got && c.want) EXPECT_DOUBLE_EQ(*got, *c.want) << c.text.dump();
    }
}

Record product(double stock, double cost, const std::string& unit = "ədəd") {
    return Record{{"id", "p1"}, {"name", "Süd"}, {"stock", stock}, {"cost", cost}, {"unit", unit}, {"wh_stock", 3}};
}

TEST(SdRows, StocktakeLinesMeasureTheCountAgainstTheBookQuantity) {
    struct Case {
        Record line;
        std::string loc;
        Texts values;  // a, b, c, d
        std::string tag;
        double amount;
        bool error, counted;
    };
    const Case cases[] = {
        {Record{{"product", product(5, 2)}, {"counted", ""}}, "", {"5 ədəd", "", "—", "—"}, "empty", 0, false, false},
        {Record{{"product", product(5, 2)}, {"counted", " 7,5 "}}, "", {"5 ədəd", "7.5", "+2.5", "5.00 ₼"}, "green", 5,
         false, true},
        {Record{{"product", product(5, 1.2)}, {"counted", "3"}}, "", {"5 ədəd", "3", "-2", "-2.40 ₼"}, "red", -2.4,
         false, true},
        {Record{{"product", product(5, 2)}, {"counted", "5"}}, "", {"5 ədəd", "5", "0", "—"}, "", 0, false, true},
        {Record{{"product", product(5, 2)}, {"counted", " abc "}}, "", {"5 ədəd", "abc", "?", "?"}, "red", 0, true, false},
        {Record{{"product", product(5, 2)}, {"counted", "-1"}}, "", {"5 ədəd", "-1", "?", "?"}, "red", 0, true, false},
        {Record{{"product", product(5, 2)}, {"counted", "12"}, {"base", 10}}, "Anbar", {"10 ədəd", "12", "+2", "4.00 ₼"},
         "green", 4, false, true},
        {Record{{"product", product(8, 1)}, {"counted", "3"}}, "Anbar", {"3 ədəd", "3", "0", "—"}, "", 0, false, true},
        {Record{{"product", product(8, 1)}, {"counted", "3"}}, "Mağaza", {"5 ədəd", "3", "-2", "-2.00 ₼"}, "red", -2,
         false, true},
    };
    for (const Case& c : cases) {
        const StockDocRow row = sd_row("inventory", 1, c.line, c.loc, nullptr);
        EXPECT_EQ(Texts(row.values.begin() + 2, row.values.end()), c.values) << c.line.dump();
        EXPECT_EQ(row.tags, c.tag.empty() ? Texts{} : Texts{c.tag}) << c.line.dump();
        EXPECT_DOUBLE_EQ(row.amount, c.amount) << c.line.dump();
        EXPECT_EQ(row.error, c.error) << c.line.dump();
        EXPECT_EQ(row.counted, c.counted) << c.line.dump();
    }
}

TEST(SdRows, OutgoingLinesAreCheckedAgainstStockAndPricedByKind) {
    struct Case {
        std::string kind;
        Record line;
        Texts values;  // b, c, d
        bool error;
        double amount;
    };
    const Case cases[] = {
        {"writeoff", Record{{"product", product(4, 2)}, {"qty", "5"}}, {"5", "2.00 ₼", "stok azdır"}, true, 10},
        {"writeoff", Record{{"product", product(4, 2)}, {"qty", "4"}}, {"4", "2.00 ₼", "8.00 ₼"}, false, 8},
        {"transfer", Record{{"product", product(-3, 2)}, {"qty", "1"}}, {"1", "2.00 ₼", "stok azdır"}, true, 2},
        {"writeoff", Record{{"product", product(4, 2)}, {"qty", ""}}, {"0", "2.00 ₼", "0.00 ₼"}, true, 0},
        {"writeoff", Record{{"product", product(4, 2)}, {"qty", "x"}, {"cost", "2"}}, {"x", "2", "?"}, true, 0},
        {"supplier_return", Record{{"product", product(9, 2.5)}, {"qty", "3"}, {"cost", ""}}, {"3", "2.5", "7.50 ₼"}, false,
         7.5},
        {"supplier_return", Record{{"product", product(9, 2.5)}, {"qty", "1"}, {"cost", "12345.678"}},
         {"1", "12345.678", "12,345.68 ₼"}, false, 12345.68},
    };
    for (const Case& c : cases) {
        const StockDocRow row = sd_row(c.kind, 2, c.line, "", nullptr);
        EXPECT_EQ(Texts(row.values.begin() + 3, row.values.end()), c.values) << c.line.dump();
        EXPECT_EQ(row.error, c.error) << c.line.dump();
        EXPECT_DOUBLE_EQ(row.amount, c.amount) << c.line.dump();
    }
}

TEST(SdRows, TotalsLineNamesTheKindsSumAndTurnsRedOnAnError) {
    auto row = [](double amount, bool error, bool counted) {
        StockDocRow r;
        r.amount = amount;
        r.error = error;
        r.counted = counted;
        return r;
    };
    const std::vector<StockDocRow> count = {row(0, false, true), row(0, false, true), row(5, false, true),
                                            row(-1, false, true), row(0, false, false)};
    EXPECT_EQ(sd_totals("inventory", count).text, "Sayılıb: 4 / 5   •   fərq: +4.00 ₼");
    EXPECT_EQ(sd_totals("inventory", {row(-2.4, false, true)}).text, "Sayılıb: 1 / 1   •   fərq: -2.40 ₼");
    EXPECT_EQ(sd_totals("supplier_return", {}).text, "Sənəd boşdur — barkodu oxudun və ya məhsul axtarın");
    EXPECT_EQ(sd_totals("supplier_return", {row(7.5, false, true)}).text, "Qaytarılan məbləğ:  7.50 ₼");
    const SdTotals wo = sd_totals("writeoff", {row(1234.5, true, true)});
    EXPECT_EQ(wo.text, "Zərər (maya ilə):  1,234.50 ₼");
    EXPECT_TRUE(wo.error);
    EXPECT_EQ(sd_totals("transfer", {row(3, false, true)}).text, "Göndərilən (maya ilə):  3.00 ₼");
}

TEST(SdCountSheet, PrintsTheTablesFigureAndTheCountAsHeld) {
    const Records lines = {
        Record{{"product", Record{{"name", "Süd"}, {"barcode", "111"}, {"unit", "ədəd"}, {"stock", 8}}}, {"counted", " 7,5 "}},
        Record{{"product", Record{{"name", "Un"}, {"barcode", ""}, {"unit", "kq"}, {"stock", -2}}}, {"counted", ""}},
    };
    const A4Request req = count_sheet_request(lines, {3, -2}, {"05.03.2024", "", "Süd"});
    EXPECT_EQ(req.title, "SAYIM (İNVENTARİZASİYA) VƏRƏQİ");
    EXPECT_EQ(req.fname, "sayim_vereqi");
    ASSERT_EQ(req.rows.size(), 2u);
    EXPECT_EQ(Record(req.rows[0]), Record::array({1, "Süd", "111", "ədəd", "3", "7,5"}));
    EXPECT_EQ(Record(req.rows[1]), Record::array({2, "Un", "", "kq", "-2", ""}));
    ASSERT_EQ(req.meta.size(), 4u);
    EXPECT_EQ(req.meta[1].second, "");  // an empty number drops its row from the page
    EXPECT_EQ(req.meta[2].second, "Süd");
    EXPECT_EQ(req.meta[3].second, 2);
    EXPECT_EQ(*req.aligns, (Texts{"l", "l", "l", "c", "r", "r"}));
    EXPECT_EQ(req.signs, (Texts{"Saydı:", "Yoxladı:", "Məsul şəxs:"}));
}

}  // namespace
}  // namespace varokan::app
