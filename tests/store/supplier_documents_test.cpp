// One supplier's documents read by the supplier itself: its receipts (a cancelled one at its
// cancellation), payments and returns, newest first, all of them however many there are.
#include <gtest/gtest.h>

#include "store/data_store.h"
#include "tests/store/receipt_fixture.h"

namespace varokan::testing {
namespace {

class SupplierDocumentsTest : public ReceiptStoreTest {
  protected:
    std::string new_supplier(const std::string& name) { return text_of(store->add_supplier(name)[0]); }
};

TEST_F(SupplierDocumentsTest, EveryDocumentOfTheSupplierAndNoOther) {
    const std::string pid = goods("Su", 100, 1);
    const std::string sid = new_supplier("Şərq");
    const std::string other = new_supplier("Şərq Qida");
    const std::string kept = receive(Record::array({line(pid, 10, 1)}), "", sid);
    later();
    const std::string gone = receive(Record::array({line(pid, 5, 1)}), "", sid);
    later();
    receive(Record::array({line(pid, 7, 1)}), "", other);
    later();
    ASSERT_TRUE(store->cancel_receipt(gone).is_null());
    later();
    store->add_stock_doc("supplier_return", Record::array({Record{{"product_id", pid}, {"quantity", 2}}}), sid);
    later();
    // Many payments: a list cut to the newest would lose the receipts above.
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2100) "
        "INSERT INTO supplier_payments(id, supplier_id, amount, method, created_at) "
        "SELECT 'p' || i, ?, 1, 'Nağd', '2026-02-01T11:00:00' FROM n",
        {sid});

    const Records docs = store->list_supplier_documents(sid);
    ASSERT_EQ(docs.size(), 2100u + 3u);
    Texts kinds;
    for (const Record& d : docs)
        if (d["ref"] != "payment") kinds.push_back(text_of(d["kind"]) + " " + text_of(d["id"]));
    const std::string ret = text_of(docs[0]["id"]);
    EXPECT_EQ(kinds, (Texts{"Firmaya qaytarma " + ret, "Qaimə ləğvi " + gone, "Mal qəbulu " + kept}))
        << "newest first; the cancelled receipt at its cancellation";
    EXPECT_EQ(docs[0]["ref"], "stockdoc");
    EXPECT_EQ(docs[2]["party"], "Şərq");
    EXPECT_TRUE(store->list_supplier_documents("").empty());
}

}  // namespace
}  // namespace varokan::testing
