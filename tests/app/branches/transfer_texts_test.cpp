// The new transfer dialog's rules without a display: the destinations keyed by branch, the
// typed quantities, the question before sending and the goods search of both dialogs.
#include <gtest/gtest.h>

#include "app/screens/branches/transfer_texts.h"
#include "app/screens/pos/cart_input.h"

namespace varokan::testing {
namespace {

using namespace app;

std::vector<std::string> labels(const std::vector<BranchTarget>& ts) {
    std::vector<std::string> out;
    for (const BranchTarget& t : ts) out.push_back(t.label + "=" + t.bid);
    return out;
}

TEST(TransferTextsTest, DestinationsAreTheOtherBranchesByTheirIds) {
    struct Case {
        const char* what;
        Record cfg;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"no names", Record{{"bid", "a"}}, {}},
        {"names not a map", Record{{"bid", "a"}, {"names", "x"}}, {}},
        {"only this branch", Record{{"bid", "a"}, {"names", {{"a", "Mərkəz"}}}}, {}},
        {"in the order of names",
         Record{{"bid", "a"}, {"names", {{"c", "Yasamal"}, {"a", "Mərkəz"}, {"b", "Nərimanov"}}}},
         {"Yasamal=c", "Nərimanov=b"}},
        // Two stores of one name stay two destinations; each label says which one it is.
        {"a shared name",
         Record{{"bid", "a"}, {"names", {{"b", "Gənclik"}, {"c", "Gənclik"}, {"d", "Xətai"}}}},
         {"Gənclik (b)=b", "Gənclik (c)=c", "Xətai=d"}},
        {"a branch without a name", Record{{"bid", "a"}, {"names", {{"b", ""}}}}, {"Filial (b)=b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(labels(transfer_targets(c.cfg)), c.want) << c.what;
    EXPECT_EQ(all_branches_label(3), "Bütün filiallar (3)");
}

TEST(TransferTextsTest, TypedQuantities) {
    using Lines = std::vector<std::pair<std::string, std::string>>;
    const auto lines = transfer_request_lines(Lines{{"p1", "1,5"}, {"p2", " 0 "}, {"p3", "-2"}, {"p4", "3"}});
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 2u);  // 0 and below are left out
    EXPECT_EQ(field((*lines)[0], "product_id"), "p1");
    EXPECT_DOUBLE_EQ(number_of(member((*lines)[0], "quantity")), 1.5);
    EXPECT_EQ(field((*lines)[1], "product_id"), "p4");
    for (const char* bad : {"", "abc", "1.2.3", "inf", "nan"})
        EXPECT_FALSE(transfer_request_lines(Lines{{"p1", "2"}, {"p2", bad}})) << bad;
    EXPECT_TRUE(transfer_request_lines(Lines{{"p1", "0"}})->empty());
}

TEST(TransferTextsTest, QuestionNamesOneBranchOrCountsThemAll) {
    const BranchTarget a{"Yasamal", "a", "Yasamal"}, b{"Xətai", "b", "Xətai"}, c{"Gənclik", "c", "Gənclik"};
    const std::string tail = "\nBu filialda stok dərhal azalacaq; o filial qəbul edəndə orada artacaq.\n"
                             "Rədd etsə — stok buraya qayıdacaq.";
    EXPECT_EQ(transfer_question(2, {a}), "2 mal «Yasamal» filialına göndərilsin?" + tail);
    EXPECT_EQ(transfer_question(2, {a, b, c}), "2 mal 3 filialın hər birinə göndərilsin?" + tail);
}

TEST(TransferTextsTest, TypedPrice) {
    EXPECT_DOUBLE_EQ(*read_typed_decimal("2,5"), 2.5);
    EXPECT_DOUBLE_EQ(*read_typed_decimal(" 3.10 "), 3.1);
    for (const char* bad : {"", " ", "iki", "1e999", "inf"}) EXPECT_FALSE(read_typed_decimal(bad)) << bad;
}

TEST(TransferTextsTest, GoodsSearchByNameOrBarcode) {
    Records products;
    auto add = [&](const std::string& id, const std::string& name, const Record& barcode, bool archived = false) {
        products.push_back(Record{{"id", id}, {"name", name}, {"barcode", barcode}, {"archived", archived ? 1 : 0}});
    };
    add("1", "Çay Azərçay", "4760012");
    add("2", "Qəhvə", "9120012");
    add("3", "Çay arxivdə", "4760099", true);
    add("4", "Su", nullptr);
    auto ids = [&](const std::string& q, std::size_t limit = 30) {
        std::string s;
        for (const Record& p : search_goods(products, q, limit)) s += field(p, "id");
        return s;
    };
    EXPECT_EQ(ids("  "), "");
    EXPECT_EQ(ids("çay"), "1");   // the archived one never shows
    EXPECT_EQ(ids("0012"), "12");  // part of a barcode, anywhere in it
    EXPECT_EQ(ids("su"), "4");     // no barcode at all
    for (int i = 0; i < 40; ++i) add("m" + std::to_string(i), "Makaron " + std::to_string(i), "");
    EXPECT_EQ(search_goods(products, "makaron").size(), 30u);
    EXPECT_EQ(field(search_goods(products, "makaron").front(), "id"), "m0");
}

}  // namespace
}  // namespace varokan::testing

#include "app/screens/branches/transfers_tab.h"

namespace varokan::testing {
namespace {

TEST(TransferTextsTest, LinesAndStatesOfTheTransfersTab) {
    using namespace app;
    EXPECT_EQ(transfer_line_text(Record{{"name", "Çay"}, {"quantity", 2.5}}), "Çay × 2.5");
    EXPECT_EQ(transfer_line_text(Record{{"name", "Su"}}), "Su × 0");
    Record lines = Record::array();
    for (int i = 1; i <= 8; ++i) lines.push_back(Record{{"name", "M" + std::to_string(i)}, {"quantity", i}});
    EXPECT_EQ(transfer_lines_text(lines, 6, true), "M1 × 1, M2 × 2, M3 × 3, M4 × 4, M5 × 5, M6 × 6 … (+2)");
    EXPECT_EQ(transfer_lines_text(lines, 5, false), "M1 × 1, M2 × 2, M3 × 3, M4 × 4, M5 × 5");
    EXPECT_EQ(transfer_lines_text(nullptr, 5, false), "");
    Record six = Record::array();
    for (int i = 1; i <= 6; ++i) six.push_back(Record{{"name", "M" + std::to_string(i)}, {"quantity", i}});
    EXPECT_EQ(transfer_lines_text(six, 6, true), "M1 × 1, M2 × 2, M3 × 3, M4 × 4, M5 × 5, M6 × 6");  // exactly six
    for (const auto& [at, shown] : std::vector<std::pair<std::string, std::string>>{
             {"2024-03-05T09:07:12", "05.03 09:07"}, {"2024-03-05 09:07", "05.03 09:07"}, {"2024-03", "2024-03"}})
        EXPECT_EQ(transfer_moment_text(at), shown);
    EXPECT_EQ(incoming_card_text(Record{{"at", "2024-03-05T09:07:12"}, {"lines", Record::array({Record{{"name", "Su"}}})}},
                                 "Filial"),
              "Filial → bura   ·   05.03 09:07   ·   \nSu × 0");  // no user: nothing after the dot
    for (const auto& [s, label] : std::vector<std::pair<std::string, std::string>>{
             {"new", "⏳ gözləyir"}, {"accepted", "✓ qəbul edilib"}, {"rejected", "✗ rədd edilib"},
             {"cancelled", "✗ ləğv edilib"}, {"odd", "odd"}})
        EXPECT_EQ(transfer_state_label(s), label);
}

}  // namespace
}  // namespace varokan::testing
