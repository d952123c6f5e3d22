// The rows of one supplier's documents window and its header's debt.
#include <gtest/gtest.h>

#include "app/screens/supplier_docs/supplier_docs_rows.h"
#include "store/editions.h"

namespace varokan::app {
namespace {

// Checks how a supplier's documents become table rows, which of them may be corrected and how the
// debt is worded. The records made here share number, total and user, so the cases differ in
// source, id, kind, date and note. Source and id together identify a document: they form the row's
// key and find its balance in the ledger.
Record document(const char* ref, const char* id, const char* kind, const char* date, const char* note = "") {
    return Record{{"ref", ref}, {"id", id}, {"kind", kind}, {"date", date}, {"no", "7"},
                  {"total", 12.5}, {"user", "Aysel"}, {"note", note}};
}

TEST(SupplierDocRows, EachDocumentWithItsRunningDebt) {
    const Records docs = {document("stockdoc", "s1", "Firmaya qaytarma", "2026-03-05T10:11:12.5", "LƏĞV EDİLİB • səhv"),
                          document("payment", "p1", "Firmaya ödəniş", "2026-03-04T09:00:00"),
                          document("receipt", "r1", "Qaimə ləğvi", "2026-03-03T08:00:00"),
                          document("stockdoc", "w1", "Silinmə aktı", "2026-03-02")};
    // The ledger runs in a different order from the documents and has no entry for "w1". Balances
    // are therefore matched by source and id, never by position, and a document without an entry
    // gets an empty cell.
    const Records ledger = {Record{{"ref", "receipt"}, {"id", "r1"}, {"balance", 100}},
                            Record{{"ref", "payment"}, {"id", "p1"}, {"balance", 60.5}},
                            Record{{"ref", "stockdoc"}, {"id", "s1"}, {"balance", 60.5}}};
    const std::vector<TableRow> rows = supplier_doc_rows(docs, ledger);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].iid, "stockdoc:s1");
    // Seconds are dropped and the "T" becomes a space; a date without a time stays as it is.
    EXPECT_EQ(rows[0].values[0], "2026-03-05 10:11");
    EXPECT_EQ(rows[0].values[3], fmt_money(12.5));
    EXPECT_EQ(rows[1].values[4], fmt_money(60.5));
    EXPECT_EQ(rows[2].values[4], fmt_money(100.0));
    EXPECT_EQ(rows[3].values[4], "") << "no ledger entry";
    EXPECT_EQ(rows[3].values[0], "2026-03-02");
    // A document counts as cancelled in two ways: a stock document by the mark in its note, a
    // receipt by its kind "Qaimə ləğvi".
    EXPECT_EQ(rows[0].tags, (Texts{OFF_TAG}));
    EXPECT_TRUE(rows[1].tags.empty());
    EXPECT_EQ(rows[2].tags, (Texts{OFF_TAG}));
    // Cells are placed by position, so a new column needs a new cell as well.
    EXPECT_EQ(supplier_doc_columns().size(), rows[0].values.size());
}

TEST(SupplierDocRows, WhichDocumentsMayBeCorrected) {
    struct Case {
        Record doc;
        bool editable;
    };
    // Cancelled documents are refused by either sign. Of the stock kinds, "Mağazaya göndərmə" and
    // "Mağazadan qəbul" are refused while "Mağazadan anbara" is allowed, so a test for a shared
    // beginning such as "Mağazadan" would give wrong answers.
    const Case cases[] = {
        {document("receipt", "r1", "Mal qəbulu", "2026-03-03"), true},
        {document("payment", "p1", "Firmaya ödəniş", "2026-03-03"), true},
        {document("receipt", "r2", "Qaimə ləğvi", "2026-03-03"), false},
        {document("stockdoc", "s1", "Firmaya qaytarma", "2026-03-03"), true},
        {document("stockdoc", "s2", "Firmaya qaytarma", "2026-03-03", "LƏĞV EDİLİB • səhv"), false},
        {document("stockdoc", "s3", "İnventarizasiya", "2026-03-03"), true},
        {document("stockdoc", "s4", "Mağazadan anbara", "2026-03-03"), true},
        {document("stockdoc", "s5", "Mağazaya göndərmə", "2026-03-03"), false},
        {document("stockdoc", "s6", "Mağazadan qəbul", "2026-03-03"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(doc_editable(c.doc), c.editable) << doc_key(c.doc);
}

TEST(SupplierDocRows, TheDebtLine) {
    struct Case {
        double debt;
        std::string text;
        bool owed;
    };
    // An amount that rounds to 0.00 counts as no debt on either side of zero, while 0.01 is
    // already owed. A negative debt is an advance: -25 is shown as a positive 25 and is not marked
    // as owed.
    const Case cases[] = {{0.004, "Borc yoxdur", false}, {-0.004, "Borc yoxdur", false},
                          {0.01, "Borcumuz: " + fmt_money(0.01), true}, {-25, "Avans: " + fmt_money(25.0), false}};
    for (const Case& c : cases) {
        const DebtLine line = debt_line(c.debt);
        EXPECT_EQ(line.text, c.text) << c.debt;
        EXPECT_EQ(line.owed, c.owed) << c.debt;
    }
}

}  // namespace
}  // namespace varokan::app
