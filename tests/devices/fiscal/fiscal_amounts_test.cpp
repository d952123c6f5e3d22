/*
 * Checks the money arithmetic behind a fiscal receipt, from reading a loose value as a number up
 * to splitting a payment. The first tests fix number reading and the two roundings, _r2 and
 * _money, because the later expectations are built on them. doc_items then turns sale lines into
 * register lines, vat_amounts groups such lines by VAT rate, and pay_split divides a total into
 * cash, card and credit. Most tests are tables of inputs and expected amounts, compared exactly
 * except where the test itself adds or subtracts doubles.
 */
#include "devices/fiscal/fiscal_amounts.h"

#include <gtest/gtest.h>

#include <string>

#include "devices/fiscal/fiscal_error.h"

namespace varokan::fiscal {
namespace {

// The input is a Record rather than a double so that one table can mix null, text, booleans,
// numbers and containers.
struct NumberCase {
    Record in;
    double want;
};

// Text must be a complete decimal number once the blanks around it are dropped: "1e" and "0x10"
// give 0 instead of the part that could be read. Infinity, NaN and the overflowing "1e400" also
// give 0, so no non-finite value gets into later sums.
TEST(FiscalNumbers, NumReadsPlainDecimalsAndGivesZeroForTheRest) {
    const NumberCase cases[] = {
        {nullptr, 0.0},
        {"", 0.0},
        {" 12.5 ", 12.5},
        {"1e3", 1000.0},
        {"1,5", 0.0},
        {"abc", 0.0},
        {Record::array({5}), 0.0},
        {true, 1.0},
        {false, 0.0},
        {"-3.25", -3.25},
        {".5", 0.5},
        {"5.", 5.0},
        {"inf", 0.0},
        {"nan", 0.0},
        {"0x10", 0.0},
        {"1e400", 0.0},
        {"1e", 0.0},
        {"+", 0.0},
        {7, 7.0},
        {Record::object(), 0.0},
        {"\t42\n", 42.0},
    };
    // Exact comparison is fine here because the expected values, such as 12.5 and -3.25, have an
    // exact binary form.
    for (const auto& c : cases) EXPECT_EQ(_num(c.in), c.want) << c.in.dump();
}

// The two roundings differ exactly on halves and on doubles held just below a half.
TEST(FiscalNumbers, TwoRoundingsOnTheSameValues) {
    // Several values appear both as a number and as text, to show that the type of the input does
    // not change either rounding.
    struct Case {
        Record in;
        double nearest;  // _r2
        double half_up;  // _money
    };
    // 9.625 is exact in binary, so _r2 meets a true tie and goes to the even digit, 9.62, while
    // _money gives 9.63. 2.675 is held slightly below the half, so _r2 gives 2.67, yet _money goes
    // by the decimal digits and gives 2.68. For -9.625 half up means away from zero, -9.63.
    const Case cases[] = {
        {9.625, 9.62, 9.63}, {"9.625", 9.62, 9.63},
        {2.675, 2.67, 2.68}, {"2.675", 2.67, 2.68},
        {0.125, 0.12, 0.13}, {0.375, 0.38, 0.38},
        {1.005, 1.0, 1.01},  {-9.625, -9.62, -9.63},
        {1.995, 2.0, 2.0},   {0.35 * 3, 1.05, 1.05},
        {10.0, 10.0, 10.0},  {0.004999, 0.0, 0.0},
        {1.015, 1.01, 1.02}, {123456.785, 123456.79, 123456.79},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(_r2(c.in), c.nearest) << c.in.dump();
        EXPECT_EQ(_money(c.in), c.half_up) << c.in.dump();
    }
}

// _r2 inherits the zero that _num gives for unreadable input, while _money throws so that a
// missing amount can't pass as 0.00. Even true is refused by _money, although _num reads it as 1.
TEST(FiscalNumbers, NearestRoundingNeverFailsAndHalfUpRefusesNonNumbers) {
    EXPECT_EQ(_r2(nullptr), 0.0);
    EXPECT_EQ(_r2("abc"), 0.0);
    for (const Record& bad :
         {Record(nullptr), Record(""), Record("abc"), Record(true), Record::array()})
        EXPECT_THROW(_money(bad), std::invalid_argument) << bad.dump();
}

// Unlike _num, which gives 0 for "1,5", this reader takes a comma as the decimal point. A bad rate
// has to raise FiscalError: a silent 0 would look like a valid exempt rate. The cases -1 and 101
// lie just outside the range of a percentage.
TEST(FiscalNumbers, VatPercentReadsCommaAndRefusesNonsense) {
    EXPECT_EQ(vat_percent_of("18,5"), 18.5);
    EXPECT_EQ(vat_percent_of(" 18.5 "), 18.5);
    EXPECT_EQ(vat_percent_of(18), 18.0);
    EXPECT_EQ(vat_percent_of("0"), 0.0);
    for (const Record& bad : {Record(""), Record("on səkkiz"), Record(-1), Record(101),
                              Record(nullptr), Record("18,5,1")})
        EXPECT_THROW(vat_percent_of(bad), FiscalError) << bad.dump();
}

// A complete sale line with no net, box or VAT of its own; tests add those through with().
Record line(double quantity, double price) {
    return Record{
        {"name", "Çay"}, {"barcode", "4760001"}, {"quantity", quantity}, {"price", price}};
}

// Takes the record by value, so the caller's record stays as it was and calls can be nested to set
// several keys.
Record with(Record r, const std::string& key, Record value) {
    r[key] = std::move(value);
    return r;
}

// The four expected numbers stand in the order itemQuantity, itemPrice, itemSum, discount.
struct LineCase {
    const char* what;
    Record sale_line;
    double quantity, price, sum, discount;
};

TEST(FiscalRegisterLines, AmountsOfEachLine) {
    // Two boxes at 6 replace the 24 pieces at 0.5 of the line that carries this record. The gross
    // stays 12, so a net of 11.4 leaves a discount of 0.6.
    const Record box = Record{{"qty", 2}, {"price", 6}};
    // The price is rounded first: 1.999 becomes 2, three pieces make a gross of 6, and a net of
    // 5.5 leaves a discount of 0.5. A net of 0 is a real amount and makes the whole gross a
    // discount, while null means no net was given. Quantities are not rounded the way _money does
    // it, since half up would turn 1.0005 into 1.001 and not 1.0.
    const LineCase cases[] = {
        {"gross rounded half up", line(3, 1.999), 3, 2, 6, 0},
        {"net below gross", with(line(3, 1.999), "net", 5.5), 3, 2, 5.5, 0.5},
        {"net zero is a value", with(line(1, 4), "net", 0), 1, 4, 0, 4},
        {"net null means gross", with(line(1, 4), "net", nullptr), 1, 4, 4, 0},
        {"quantity to 3 decimals up", line(2.0005, 1), 2.001, 1, 2.0, 0},
        {"quantity to 3 decimals down", line(1.0005, 1), 1.0, 1, 1, 0},
        {"half-up gross of a weighed line", line(0.385, 25), 0.385, 25, 9.63, 0},
        {"box line", with(with(line(24, 0.5), "fiscal", box), "net", 11.4), 2, 6, 11.4, 0.6},
        {"box without boxes is ignored",
         with(line(24, 0.5), "fiscal", Record{{"qty", 0}, {"price", 6}}), 24, 0.5, 12, 0},
        {"box that is not a record", with(line(2, 3), "fiscal", "x"), 2, 3, 6, 0},
        {"box without its price", with(line(2, 3), "fiscal", Record{{"qty", 1}}), 1, 0, 0, 0},
        {"price as text", with(line(2, 0), "price", "1.25"), 2, 1.25, 2.5, 0},
    };
    for (const auto& c : cases) {
        const Record out = doc_items(Record::array({c.sale_line}), 18);
        // Stops the test before out[0] is read from an empty result.
        ASSERT_EQ(out.size(), 1u) << c.what;
        EXPECT_EQ(out[0]["itemQuantity"].get<double>(), c.quantity) << c.what;
        EXPECT_EQ(out[0]["itemPrice"].get<double>(), c.price) << c.what;
        EXPECT_EQ(out[0]["itemSum"].get<double>(), c.sum) << c.what;
        EXPECT_EQ(out[0]["discount"].get<double>(), c.discount) << c.what;
    }
}

// Sweeps 80 combinations instead of picked values, to catch a cent lost between sum and discount.
TEST(FiscalRegisterLines, EveryLineAgreesWithItsPriceQuantityAndDiscount) {
    Record lines = Record::array();
    for (double q : {0.001, 0.385, 1.0, 2.5, 7.333})
        for (double p : {0.01, 0.99, 1.999, 12.35})
            for (double share : {1.0, 0.97, 0.5, 0.0})
                lines.push_back(with(line(q, p), "net", _money(_r2(p) * q) * share));
    const Record out = doc_items(lines, 18);
    // A quantity of 0.001 is the smallest that survives rounding to three decimals, so no line may
    // be dropped here.
    ASSERT_EQ(out.size(), lines.size());
    for (const Record& l : out) {
        const double gross = _money(l["itemPrice"].get<double>() * l["itemQuantity"].get<double>());
        EXPECT_NEAR(gross - l["discount"].get<double>(), l["itemSum"].get<double>(), 1e-9)
            << l.dump();
        EXPECT_GE(l["discount"].get<double>(), 0.0) << l.dump();
    }
}

// The text "abc" counts as quantity 0, and 0.0004 becomes 0 at three decimals, so both go the way
// of the zero and negative lines. The price of 2 identifies the line that remains.
TEST(FiscalRegisterLines, LinesWithoutPositiveQuantityAreLeftOut) {
    const Record lines =
        Record::array({line(0, 1), line(-2, 1), with(line(1, 1), "quantity", "abc"),
                       line(0.0004, 1), line(1, 2)});
    const Record out = doc_items(lines, 18);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]["itemPrice"], 2.0);
    EXPECT_TRUE(doc_items(Record::array(), 18).empty());
}

// The gross is 6, so 6.01 and -0.01 are each one cent outside the allowed range. The exception is
// caught by hand because the message must name the product, which tells the cashier which line to
// correct.
TEST(FiscalRegisterLines, AmountAboveGrossOrBelowZeroIsRefusedWithTheProductName) {
    for (double net : {7.0, 6.01, -0.01}) {
        try {
            doc_items(Record::array({with(line(3, 1.999), "net", net)}), 18);
            ADD_FAILURE() << "net " << net << " was accepted";
        } catch (const FiscalError& e) {
            EXPECT_NE(std::string(e.what()).find("\"Çay\""), std::string::npos) << e.what();
        }
    }
}

// The first line falls back to "Mal" for its name and to product_id for its code; without either
// code the result is "0". Only a numeric vat of 0 exempts a line, so the text "0" and false leave
// it at the document's 18.5. The last name has 121 letters in 123 bytes, and a cut at 120 bytes
// would split the "ə".
TEST(FiscalRegisterLines, FieldsNamesCodesAndVat) {
    const std::string long_name(130, 'a');
    const std::string long_code(45, '7');
    const Record lines = Record::array({
        Record{{"name", ""},
               {"barcode", ""},
               {"product_id", 57},
               {"quantity", 1},
               {"price", 1},
               {"vat", 0}},
        Record{{"name", long_name}, {"barcode", long_code}, {"quantity", 1}, {"price", 1}},
        Record{{"quantity", 1}, {"price", 1}, {"vat", "0"}},
        Record{
            {"name", std::string(119, 'a') + "əş"}, {"quantity", 1}, {"price", 1}, {"vat", false}},
    });
    const Record out = doc_items(lines, "18,5", 0);
    const Record first =
        Record{{"itemName", "Mal"},     {"itemCodeType", 0},     {"itemCode", "57"},
               {"itemQuantityType", 0}, {"itemQuantity", 1.0},   {"itemPrice", 1.0},
               {"itemSum", 1.0},        {"itemVatPercent", 0.0}, {"discount", 0.0}};
    // Comparing the text also checks the order of the fields and that whole amounts are written as
    // 1.0 rather than 1.
    EXPECT_EQ(out[0].dump(), first.dump());
    EXPECT_EQ(out[1]["itemName"], std::string(120, 'a'));
    EXPECT_EQ(out[1]["itemCode"], std::string(40, '7'));
    EXPECT_EQ(out[1]["itemVatPercent"], 18.5);
    EXPECT_EQ(out[2]["itemCode"], "0");
    EXPECT_EQ(out[2]["itemVatPercent"], 18.5) << "a text \"0\" is not an exempt line";
    EXPECT_EQ(out[3]["itemName"], std::string(119, 'a') + "ə") << "cut by letters, not bytes";
    EXPECT_EQ(out[3]["itemVatPercent"], 18.5);
    for (const Record& l : out) EXPECT_EQ(l["itemCodeType"], 0);
}

// One bad line among good ones fails the whole call, so a receipt can't go out with goods silently
// missing.
TEST(FiscalRegisterLines, BadArgumentsEndTheDocument) {
    EXPECT_THROW(doc_items(Record::array({line(1, 1)}), "abc"), FiscalError);
    EXPECT_THROW(doc_items(Record::array({line(1, 1), 5}), 18), std::invalid_argument);
}

// Only the two fields needed for the grouping are filled in.
Record reg_line(double pct, double sum) {
    return Record{{"itemSum", sum}, {"itemVatPercent", pct}};
}

TEST(FiscalVatGroups, GroupedInOrderOfFirstOccurrence) {
    // The 18 percent lines add up to 1.10 + 2.20 + 0.1 = 3.4 although the exempt line stands
    // between them, and their group comes first because its rate was met first.
    const Record out = vat_amounts(Record::array(
        {reg_line(18, 1.10), reg_line(0, 2.00), reg_line(18, 2.20), reg_line(18.0, 0.1)}));
    EXPECT_EQ(out.dump(), R"([{"vatSum":3.4,"vatPercent":18.0},{"vatSum":2.0,"vatPercent":0.0}])");
    EXPECT_TRUE(vat_amounts(Record::array()).empty());
    // As doubles 0.1 + 0.2 is slightly more than 0.3, so this holds only if the group's sum is
    // rounded.
    EXPECT_EQ(vat_amounts(Record::array({reg_line(0, 0.1), reg_line(0, 0.2)}))[0]["vatSum"], 0.3);
    // A group's sum is rounded as money, half up, like every amount the till records.
    EXPECT_EQ(vat_amounts(Record::array({reg_line(18, 2.675)}))[0]["vatSum"], 2.68);
    // The sum is 1.005, which _r2 would turn into 1.0.
    EXPECT_EQ(vat_amounts(Record::array({reg_line(18, 1.0), reg_line(18, 0.005)}))[0]["vatSum"], 1.01);
}

// The amounts are Records because null, an empty text and a number mean different things to
// pay_split.
struct SplitCase {
    const char* what;
    Record total, cash, card, credit;
    std::string method;
    double want_cash, want_card, want_credit;
};

TEST(FiscalPaySplit, SharesAlwaysAddUpToTheTotal) {
    // Card is limited to the total, credit to what card leaves, and cash is the remainder: 10 with
    // card 4 and credit 7 gives 4, 6 and 0. The method matters only when the card share is null,
    // since an empty text already is a share of zero. In the last case 0.3 - 0.1 - 0.1 falls just
    // short of 0.1 as doubles, so the remainder must be rounded too.
    const SplitCase cases[] = {
        {"card method, no shares", 10, nullptr, nullptr, nullptr, "Kart", 0, 10, 0},
        {"card-to-card method", 10, nullptr, nullptr, nullptr, "Kartdan karta", 0, 10, 0},
        {"cash method", 10, nullptr, nullptr, nullptr, "Nəğd", 10, 0, 0},
        {"card above total", 10, nullptr, 12, nullptr, "", 0, 10, 0},
        {"credit capped by what card leaves", 10, nullptr, 4, 7, "", 0, 4, 6},
        {"qəpik difference lands in cash", 10, nullptr, 3.333, nullptr, "", 6.67, 3.33, 0},
        {"empty card text is zero, method not read", 10, nullptr, "", nullptr, "Kart", 10, 0, 0},
        {"cash argument changes nothing", 10, 999, 4, nullptr, "", 6, 4, 0},
        {"negative card share", 10, nullptr, -5, nullptr, "", 10, 0, 0},
        {"negative credit share", 10, nullptr, 2, -3, "", 8, 2, 0},
        {"credit alone above total", 10, nullptr, nullptr, 15, "", 0, 0, 10},
        {"total rounded first", 10.004999, nullptr, nullptr, nullptr, "Kart", 0, 10.0, 0},
        {"texts", "20.50", nullptr, "0.25", "0.10", "", 20.15, 0.25, 0.1},
        {"zero total", 0, nullptr, 5, 5, "", 0, 0, 0},
        {"negative total is all cash", -5, nullptr, 5, 5, "Kart", -5, 0, 0},
        {"awkward tenths", 0.3, nullptr, 0.1, 0.1, "", 0.1, 0.1, 0.1},
    };
    for (const auto& c : cases) {
        const PaySplit s = pay_split(c.total, c.cash, c.card, c.credit, c.method);
        EXPECT_EQ(s.cash, c.want_cash) << c.what;
        EXPECT_EQ(s.card, c.want_card) << c.what;
        EXPECT_EQ(s.credit, c.want_credit) << c.what;
        // Guards against recording more than was paid. A negative total is compared with 0, and
        // the small margin absorbs the error of adding doubles.
        EXPECT_LE(s.cash + s.card + s.credit, std::max(_r2(c.total), 0.0) + 1e-9) << c.what;
    }
}

}  // namespace
}  // namespace varokan::fiscal
