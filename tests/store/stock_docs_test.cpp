// Stock documents as the store keeps them: numbers per kind, one document with its lines,
// and the list by period, kind and search text.
#include "store/stock_docs.h"

#include <gtest/gtest.h>

#include "tests/store/store_fixture.h"

namespace varokan {
namespace {

using testing::StoreTest;

// Reads stock documents back through next_stock_doc_no, get_stock_doc and list_stock_docs. The
// documents are written by doc() straight into the tables, past the posting code, so that numbers,
// dates, kinds and statuses can take values a normal post would not give. ids_of() turns a list
// into its ids in the order received, so comparing with it checks the order along with the
// contents. A final test pins the constants for the kinds.
class StockDocsTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
    }
    // A document written straight into the table, with one line per name.
    void doc(const std::string& id, const std::string& kind, const Record& doc_no,
             const std::string& created_at, const std::string& note = "",
             const Record& supplier = nullptr, const Texts& lines = {},
             const std::string& status = "completed") {
        // doc_no and supplier are Records so that a null can be stored as well as a text; the
        // numbering test needs both a null and an empty number.
        sql("INSERT INTO stock_docs(id, kind, doc_no, created_at, supplier, note, status) "
            "VALUES (?,?,?,?,?,?,?)",
            {id, kind, doc_no, created_at, supplier, note, status});
        // Lines are inserted one by one in the order given, so their ids rise in that order.
        // Product 'p' is never created: what the tests read is the name kept on the line.
        for (const std::string& name : lines)
            sql("INSERT INTO stock_doc_items(doc_id, product_id, name, quantity, delta) "
                "VALUES (?, 'p', ?, 1, -1)",
                {id, name});
    }
    Texts ids_of(const Records& docs) {
        Texts out;
        for (const Record& d : docs) out.push_back(text_of(d["id"]));
        return out;
    }
};

// The next number is the highest one of the kind plus 1, taking only the digits of each. Among the
// write-offs 7, 12 and A-3 count as 7, 12 and 3, while null, empty and ABC have no digits and add
// nothing, so the answer is 13. The 500 of the stocktake affects its own kind alone, and a kind
// without documents starts at 1.
TEST_F(StockDocsTest, NumbersCountPerKindByTheirDigits) {
    EXPECT_EQ(store->next_stock_doc_no("writeoff"), "1");
    doc("a", "writeoff", "7", "2025-01-01T10:00:00");
    doc("b", "writeoff", "12", "2025-01-02T10:00:00");
    doc("c", "writeoff", "A-3", "2025-01-03T10:00:00");
    doc("d", "writeoff", nullptr, "2025-01-04T10:00:00");
    doc("e", "writeoff", "", "2025-01-05T10:00:00");
    doc("f", "writeoff", "ABC", "2025-01-06T10:00:00");
    doc("g", "inventory", "500", "2025-01-07T10:00:00");
    EXPECT_EQ(store->next_stock_doc_no("writeoff"), "13");
    EXPECT_EQ(store->next_stock_doc_no("inventory"), "501");
    EXPECT_EQ(store->next_stock_doc_no("supplier_return"), "1");
    // A cancelled document keeps its number; a typed number longer than any machine
    // integer still counts exactly; 2024/5 reads as 20245.
    doc("h", "wh_in", "9", "2025-01-08T10:00:00", "", nullptr, {}, "cancelled");
    EXPECT_EQ(store->next_stock_doc_no("wh_in"), "10");
    doc("i", "wh_out", "2024/5", "2025-01-08T10:00:00");
    EXPECT_EQ(store->next_stock_doc_no("wh_out"), "20246");
    doc("j", "wh_out", "N 123456789012345678901234567899", "2025-01-09T10:00:00");
    // Thirty digits do not fit a 64-bit integer, and a double would lose the last ones. The exact
    // ending, 899 to 900, shows that neither was used.
    EXPECT_EQ(store->next_stock_doc_no("wh_out"), "123456789012345678901234567900");
}

// An unknown id gives null rather than an error. The lines are checked in the order they were
// written, which is not alphabetical, so sorting by name would fail here.
TEST_F(StockDocsTest, OneDocumentCarriesItsTitleAndItsLinesInWrittenOrder) {
    EXPECT_TRUE(store->get_stock_doc("nope").is_null());
    doc("a", "writeoff", "1", "2025-01-01T10:00:00", "xarab", nullptr, {"Süd", "Çörək", "Alma"});
    const Record d = store->get_stock_doc("a");
    EXPECT_EQ(d["kind_title"], "Silinmə aktı");
    EXPECT_EQ(d["note"], "xarab");
    ASSERT_EQ(d["items"].size(), 3u);
    EXPECT_EQ(d["items"][0]["name"], "Süd");
    EXPECT_EQ(d["items"][2]["name"], "Alma");
    EXPECT_EQ(d["items"][1]["doc_id"], "a");
    EXPECT_LT(d["items"][0]["id"].get<int64_t>(), d["items"][1]["id"].get<int64_t>());
    // A kind of a later version shows its own text as its title.
    doc("b", "gift_out", "1", "2025-01-01T10:00:00");
    EXPECT_EQ(store->get_stock_doc("b")["kind_title"], "gift_out");
    EXPECT_EQ(store->get_stock_doc("b")["items"].size(), 0u);
}

// Five documents on five days, with the text süd placed in a note, a supplier, a number and a
// line's name, one document for each, so that a search skipping one of these places loses a known
// id.
TEST_F(StockDocsTest, TheListFiltersByPeriodKindAndText) {
    doc("a", "writeoff", "1", "2025-01-01T10:00:00", "SÜD tökülüb", nullptr, {"Çay"});
    doc("b", "supplier_return", "2", "2025-01-02T09:00:00", "", "Süd Ltd", {"Çay", "Şəkər"});
    doc("c", "inventory", "SÜD-3", "2025-01-03T11:00:00");
    doc("d", "writeoff", "4", "2025-01-04T12:00:00", "", nullptr, {"Kənd südü"});
    doc("e", "writeoff", "5", "2025-01-05T08:00:00", "çörək");
    // The filters are Records so that null can stand for no filter.
    struct Case {
        Record start, end, kind, q;
        Texts ids;
    };
    // The start is included and the end is not: 2025-01-03 as start keeps c, made that day at
    // 11:00, and as end leaves it out. Results run from newest to oldest. The filters combine, so
    // süd within stocktakes finds only c. Letter case is ignored beyond ASCII too, as ŞƏK finding
    // Şəkər shows.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, {"e", "d", "c", "b", "a"}},
        {"2025-01-03", nullptr, nullptr, nullptr, {"e", "d", "c"}},
        {nullptr, "2025-01-03", nullptr, nullptr, {"b", "a"}},
        {"2025-01-02", "2025-01-04", nullptr, nullptr, {"c", "b"}},
        {"2025-01-02 09:00:00", nullptr, "writeoff", nullptr, {"e", "d"}},
        // supplier, number, note or any line's name, in any letter case
        {nullptr, nullptr, nullptr, "süd", {"d", "c", "b", "a"}},
        {nullptr, nullptr, nullptr, "ŞƏK", {"b"}},
        {nullptr, nullptr, "inventory", "süd", {"c"}},
        {nullptr, nullptr, nullptr, "yoxdur", {}},
        {nullptr, nullptr, "transfer_in", nullptr, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids_of(store->list_stock_docs(c.start, c.end, c.kind, c.q)), c.ids)
            << c.start << " " << c.end << " " << c.kind << " " << c.q;
    // Newest first puts e at 0, d at 1 and b at 3, with no line, one line and two lines.
    const Records all = store->list_stock_docs();
    EXPECT_EQ(all[0]["lines"], 0);
    EXPECT_EQ(all[1]["lines"], 1);
    EXPECT_EQ(all[3]["lines"], 2);
    EXPECT_EQ(all[3]["kind_title"], "Firmaya qaytarma");
}

// In an SQL LIKE pattern % and _ are wildcards, so unescaped \"0%\" would also find \"500
// endirim\", \"a_b\" would find \"axb\" and \"%\" alone would find all four. Each search must find
// just the document that contains the characters themselves.
TEST_F(StockDocsTest, PercentAndUnderscoreInTheSearchArePlainText) {
    doc("a", "writeoff", "1", "2025-01-01T10:00:00", "50% endirim");
    doc("b", "writeoff", "2", "2025-01-02T10:00:00", "500 endirim");
    doc("c", "writeoff", "3", "2025-01-03T10:00:00", "kod a_b");
    doc("d", "writeoff", "4", "2025-01-04T10:00:00", "kod axb");
    EXPECT_EQ(ids_of(store->list_stock_docs(nullptr, nullptr, nullptr, "0%")), Texts{"a"});
    EXPECT_EQ(ids_of(store->list_stock_docs(nullptr, nullptr, nullptr, "a_b")), Texts{"c"});
    EXPECT_EQ(ids_of(store->list_stock_docs(nullptr, nullptr, nullptr, "%")), Texts{"a"});
}

// The limit cuts after the sorting, so 2 gives the two latest and not the first two written. It
// may also arrive as text, as \"3\" does here.
TEST_F(StockDocsTest, TheNewestDocumentsUpToTheLimit) {
    for (int i = 1; i <= 5; ++i)
        doc("d" + std::to_string(i), "writeoff", std::to_string(i),
            "2025-01-0" + std::to_string(i) + "T10:00:00");
    EXPECT_EQ(ids_of(store->list_stock_docs(nullptr, nullptr, nullptr, nullptr, 2)),
              (Texts{"d5", "d4"}));
    EXPECT_EQ(ids_of(store->list_stock_docs(nullptr, nullptr, nullptr, nullptr, "3")),
              (Texts{"d5", "d4", "d3"}));
    EXPECT_EQ(store->list_stock_docs().size(), 5u);
}

// The entries pair the stored kind with the title shown for it. The order and the exact kind texts
// are pinned because documents already saved hold these texts, and a changed one would no longer
// find its title.
TEST(StockDocKinds, SevenKindsInOrderWithTheirPairs) {
    ASSERT_EQ(STOCK_DOC_KINDS.size(), 7u);
    EXPECT_EQ(STOCK_DOC_KINDS[0].first, "supplier_return");
    EXPECT_EQ(STOCK_DOC_KINDS[6].second, "Mağazadan anbara");
    EXPECT_EQ(stock_doc_title("transfer_out"), "Mağazaya göndərmə");
    EXPECT_EQ(TRANSFER_KINDS, (Texts{"transfer_out", "transfer_in"}));
    EXPECT_EQ(WH_KINDS, (Texts{"wh_out", "wh_in"}));
}

}  // namespace
}  // namespace varokan
