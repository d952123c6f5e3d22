// The plan of a supplier debt import over rows built in memory: the column search, the
// report's counterparty and document rows, the amounts, the names and the refusals.
#include "store/supplier_debt_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/errors.h"
#include "store/sheet_numbers.h"
#include "tests/store/sheet_files.h"

using namespace varokan;

namespace {

// This helper and `sheet` pass literal values to the shared test builders, so a table below is
// written as plain text, numbers and nulls and reaches the planner as typed cells.
CellValue cell(const Record& v) { return varokan::testing::value_cell(v); }

std::vector<SheetRow> sheet(const std::vector<std::vector<Record>>& rows) {
    return varokan::testing::value_rows(rows);
}

// "name=amount" for each row of the plan, in order.
std::vector<std::string> loaded(const DebtImportPlan& plan) {
    std::vector<std::string> out;
    for (const DebtImportRow& r : plan.rows) {
        char amount[32];
        // Amounts are compared as text with two decimals, which spares the tests exact
        // floating-point equality but hides a difference too small to change the second decimal.
        std::snprintf(amount, sizeof amount, "%.2f", r.amount);
        out.push_back(r.name + "=" + amount);
    }
    return out;
}

using Names = std::vector<std::string>;
// An empty cell that holds its place: in {"Beta", _, 10} the 10 stays in the third column instead
// of sliding under the second heading.
const Record _ = nullptr;

// A sheet and the rows its plan loads.
struct PlanCase {
    const char* what;
    std::vector<std::vector<Record>> rows;
    Names want;
};

void expect_plans(const std::vector<PlanCase>& cases, bool with_debts) {
    for (const PlanCase& c : cases)
        EXPECT_EQ(loaded(plan_supplier_debt_import(sheet(c.rows), with_debts)), c.want) << c.what;
}

}  // namespace

TEST(SupplierDebtPlan, ColumnsAreFoundByTheirHeadingsInTheFirstRows) {
    // The distracting columns carry values that would show up if the wrong one were picked: a
    // loose match on 'borc' would give Alfa=99.00, and taking the last name heading would load
    // F-1. In the second case a leading number column shifts the others, so positions must come
    // from the heading row.
    expect_plans({
        {"two columns", {{"Firma", "Borc"}, {"Alfa MMC", 1250.5}, {"Beta", -30}},
         {"Alfa MMC=1250.50", "Beta=-30.00"}},
        {"title rows above, headings in capitals and spaced",
         {{"Borclar siyahısı"}, {}, {"№", "  FİRMA  ", "MƏBLƏĞ"}, {1, "Alfa", "12,5"}},
         {"Alfa=12.50"}},
        {"Russian headings", {{"Поставщик", "Задолженность"}, {"Гамма", 7}}, {"Гамма=7.00"}},
        {"'bizim borc' inside a longer heading",
         {{"Kontragent adı", "Cəmi bizim borc (AZN)"}, {"Alfa", 5}}, {"Alfa=5.00"}},
        {"a word that only contains 'borc' is no debt column",
         {{"Firma", "Borclu deyil", "Borc"}, {"Alfa", 99, 3}}, {"Alfa=3.00"}},
        {"the first name heading wins", {{"Firma", "Firma kodu", "Borc"}, {"Alfa", "F-1", 2}},
         {"Alfa=2.00"}},
    }, true);
}

TEST(SupplierDebtPlan, MissingColumnsRefuseTheFile) {
    // Twenty-five filler rows put valid headings on the 26th row, where the search no longer
    // looks, so the file is refused although both columns exist.
    std::vector<std::vector<Record>> late(25, std::vector<Record>{"..."});
    late.push_back({"Firma", "Borc"});
    late.push_back({"Alfa", 5});
    const std::vector<std::vector<Record>> cases[] = {
        {{"Firma", "Telefon"}, {"Alfa", "050"}},  // no debt column
        {{"Ad", "Borc"}, {"Alfa", 5}},            // no name column
        late,                                     // headings below the 25th row
        {},                                       // no rows at all
    };
    for (const auto& rows : cases) {
        try {
            // Reaching the line after this call means nothing was thrown; the row count printed
            // there (2, 2, 27 or 0) hints at the case.
            plan_supplier_debt_import(sheet(rows), true);
            ADD_FAILURE() << rows.size();
        } catch (const ValidationError& e) {
            EXPECT_STREQ(e.what(), DEBT_COLUMNS_MISSING);
        }
    }
}

TEST(SupplierDebtPlan, AReportTakesCounterpartiesWithDocumentsAndTheirBalance) {
    // A named row counts as a counterparty when a document row follows it, and its balance is our
    // debt less the firm's: 1250.50 - 50 = 1200.50 for the first, 0 - 30 = -30 for Qamma. Amounts
    // on document rows are not added in, and the total row is not loaded as a firm.
    const auto rows = sheet({
        {"Kontragentlərlə qarşılıqlı hesablaşma"},
        {"Dövr: 01.01.2026 - 31.12.2026"},
        {"Kontragent", "Sənəd", "Bizim borc", "Firmanın borcu"},
        {"Alfa MMC", _, "1 250,50", 50},
        {"Malların alınması 00012 / 05.03.2026", _, 1250.5},
        {"Ödəniş tapşırığı", _, _, 50},
        {"Beta", _, 10},  // a counterparty with no documents under it
        {"Qamma", _, 0, 30},
        {"Поступление товаров 7 от 01.02"},
        {"Dost", _, 100, 100},  // settled: nothing to load
        {"12 / 2026", _, 100},
        {"Cəmi", _, 1360.5, 180},
        {"Son firma", _, 4},  // the last named row is taken
    });
    const DebtImportPlan plan = plan_supplier_debt_import(rows, true);
    EXPECT_EQ(loaded(plan), (Names{"Alfa MMC=1200.50", "Qamma=-30.00", "Son firma=4.00"}));
    // Beta alone is counted, for having no documents. Dost has one but balances to 100 - 100 = 0,
    // so it is left out without being counted.
    EXPECT_EQ(plan.skipped, 1);
    EXPECT_TRUE(plan.refused.empty());
}

TEST(SupplierDebtPlan, AmountsAreReadFromTextsAndNumbers) {
    // The number read; "?" for a cell that holds no number, null for an empty one.
    struct Case {
        Record value;
        Record want;
    };
    // With both separators present the later one marks the decimals. One separator repeated is
    // read as grouping when the groups have three digits, so "1.234.567" is a whole number while
    // "1,2,3" and "1.250.5" are unreadable. "inf" is refused although the C number parsers accept
    // it.
    const Case cases[] = {
        {"1 250,50", 1250.5},  {"1\u00a0250,50", 1250.5}, {" 1250.50 ", 1250.5},
        {"-30", -30},          {"+5", 5},                  {"1,250.50", 1250.5},
        {"1.250,50", 1250.5},  {"1.234.567", 1234567},     {"12 ₼", 12},
        {"abc", "?"},          {"", nullptr},              {"   ", nullptr},
        {"inf", "?"},          {"1,2,3", "?"},             {"1.250.5", "?"},
        {7, 7},                {2.25, 2.25},               {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const SheetNumber n = read_sheet_number(cell(c.value));
        // Unreadable is tested first so that bad text shows as "?" and cannot pass for an empty
        // cell, which becomes null.
        const Record got = n.unreadable ? Record("?") : n.value ? Record(*n.value) : Record();
        EXPECT_EQ(got, c.want) << c.value;
    }
}

TEST(SupplierDebtPlan, AnUnreadableDebtIsRefusedNeverTakenAsZero) {
    const auto refusals = [](const DebtImportPlan& plan) {
        Names out;
        for (const auto& r : plan.refused) out.push_back(r.name + ": " + r.reason);
        return out;
    };
    // Both number styles stand in one column and both give 1234.50, so the separators are judged
    // cell by cell. The bad cell refuses its own row and the next row still loads.
    const DebtImportPlan list = plan_supplier_debt_import(
        sheet({{"Firma", "Borc"}, {"Alfa", "1,234.50"}, {"Beta", "on manat"}, {"Dəlta", "1.234,50"}}),
        true);
    EXPECT_EQ(loaded(list), (Names{"Alfa=1234.50", "Dəlta=1234.50"}));
    EXPECT_EQ(refusals(list), (Names{"Beta: Borc oxunmadı: \"on manat\""}));

    // Qamma has a readable 10 on one side and bad text on the other. Loading the 10 alone would
    // give a wrong balance, so the whole counterparty is refused.
    const DebtImportPlan report = plan_supplier_debt_import(
        sheet({{"Kontragent", "Bizim borc", "Firmanın borcu"},
               {"Qamma", 10, "beş"},
               {"Ödəniş 4 / 01.03.2026", _, 5},
               {"Omeqa", "2 000,00", "1.000,00"}}),
        true);
    EXPECT_EQ(loaded(report), (Names{"Omeqa=1000.00"}));
    EXPECT_EQ(refusals(report), (Names{"Qamma: Borc oxunmadı: \"beş\""}));
}

TEST(SupplierDebtPlan, DebtsBelowHalfACentAreSkippedUncounted) {
    // The limit applies to either sign: 0.0049 and -0.004 round to nothing, while 0.006 becomes
    // 0.01. The row with no debt cell is treated as having no debt, not as unreadable.
    const auto rows = sheet({{"Firma", "Borc"},
                             {"Sıfır", 0},
                             {"Az", 0.0049},
                             {"Mənfi az", "-0,004"},
                             {"Bir qəpik", 0.006},
                             {"Qısa sətir"},
                             {"Yuvarlaq", 10.125}});
    const DebtImportPlan plan = plan_supplier_debt_import(rows, true);
    // 10.125 is exact in binary, and glibc's "%.2f" would print that tie as 10.12. The expected
    // 10.13 therefore requires the plan itself to round halves away from zero before `loaded`
    // formats the amount.
    EXPECT_EQ(loaded(plan), (Names{"Bir qəpik=0.01", "Yuvarlaq=10.13"}));
    EXPECT_EQ(plan.skipped, 0);
}

TEST(SupplierDebtPlan, NamesOnlyListEachNameOnceInAnyLetterCase) {
    // The first spelling met is the one kept, and the comparison folds Azerbaijani letters, so
    // "əli" repeats "ƏLİ". Beta's 5 is ignored and loads as 0.00. Total and document rows are
    // dropped here too.
    expect_plans({
        {"no heading: the first column from the first row",
         {{"Alfa"}, {"ALFA"}, {" alfa "}, {"ƏLİ"}, {"əli"}, {"Beta", 5}},
         {"Alfa=0.00", "ƏLİ=0.00", "Beta=0.00"}},
        {"a heading 'Ad' is not a name", {{"Ad"}, {"Alfa"}}, {"Alfa=0.00"}},
        {"a 'Firma' column elsewhere", {{"№", "Firma"}, {1, "Alfa"}, {2, "Cəmi"}}, {"Alfa=0.00"}},
        {"nothing usable", {{""}, {"Cəmi"}, {"Ödəniş 5"}}, {}},
    }, false);
}

TEST(SupplierDebtPlan, NamesTheStoreWouldRefuseAreListedNotLoaded) {
    // The same rows run in both modes because the name rule holds in each, while the amount limit
    // matters only when debts are read: 2e9 refuses Böyük in the first pass and not in the second.
    for (bool with_debts : {true, false}) {
        const auto rows = sheet({{"Firma", "Borc"},
                                 {"Alfa", 10},
                                 {"B", 5},
                                 {"Böyük", 2e9},
                                 {"Beta", 7}});
        const DebtImportPlan plan = plan_supplier_debt_import(rows, with_debts);
        std::vector<std::string> refused;
        for (const auto& r : plan.refused) refused.push_back(r.name + ": " + r.reason);
        if (with_debts) {
            EXPECT_EQ(loaded(plan), (Names{"Alfa=10.00", "Beta=7.00"}));
            // Stops the test before the indexing below could run past a shorter list.
            ASSERT_EQ(refused.size(), 2u);
            EXPECT_EQ(refused[0], "B: Firmanın adı ən azı 2 simvol olmalıdır");
            // `rfind` with position 0 is a starts-with check, so the wording after this prefix is
            // left open.
            EXPECT_EQ(refused[1].rfind("Böyük: Məbləğ çox böyükdür", 0), 0u) << refused[1];
        } else {
            EXPECT_EQ(loaded(plan), (Names{"Alfa=0.00", "Böyük=0.00", "Beta=0.00"}));
            EXPECT_EQ(refused, (Names{"B: Firmanın adı ən azı 2 simvol olmalıdır"}));
        }
    }
}
