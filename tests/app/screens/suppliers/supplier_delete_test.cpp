// Deleting a supplier from the window: the question, the store's refusal while the supplier
// has documents, the service login's deletion with its documents, and the refresh after
// every confirmed attempt.
#include <string>
#include <vector>

#include "app/screens/suppliers/supplier_delete.h"
#include "app/screens/suppliers/supplier_windows.h"
#include "tests/app/screens/suppliers/suppliers_fixture.h"

namespace varokan::app::suppliers_test {
namespace {

// The text in the form these tests compare recorded boxes in: kind, title and message joined with
// "|". The 2 counts the supplier's documents, so a test that compares with it has to create two,
// here one receipt and one payment.
const char* const HAS_DOCUMENTS =
    "warning|Mümkün deyil|Bu firmaya aid 2 sənəd var. Firmanı silmək əvəzinə redaktə "
    "pəncərəsindən 'Aktiv' işarəsini götürün.";

class SupplierDeleteTest : public SuppliersTest {
  protected:
    // Counts refreshes through the callback, then settles the loop, so work queued by the deletion
    // is finished before a test looks at the store or the dialogs.
    void remove(const std::string& sid, const std::string& name) {
        _supplier_delete(*window, sid, name, [this] { ++refreshes; });
        loop::settle();
    }
    // The text must begin with FROM and may carry a WHERE. It is pasted into the statement with no
    // bound values, so it suits fixed test strings only.
    int64_t rows(const std::string& sql_from) {
        return db().conn().scalar("SELECT COUNT(*) " + sql_from).get<int64_t>();
    }
    int refreshes = 0;
};

TEST_F(SupplierDeleteTest, TheQuestionNamesTheSupplierAndNoChangesNothing) {
    const std::string sid = supplier("Alfa MMC");
    dialogs->answer = false;
    remove(sid, "Alfa MMC");
    // An empty name is not replaced by anything: the question is still asked, with empty quotes.
    remove(sid, "");
    EXPECT_EQ(dialogs->questions,
              (std::vector<std::string>{"Firmanı sil|«Alfa MMC» silinsin?", "Firmanı sil|«» silinsin?"}));
    // Answering no must stop before the callback as well as before the store.
    EXPECT_EQ(refreshes, 0);
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(rows("FROM suppliers"), 1);
}

TEST_F(SupplierDeleteTest, ASupplierWithoutDocumentsIsDeletedAndTheListRefreshed) {
    const std::string sid = supplier("Alfa MMC");
    const std::string other = supplier("Beta");
    remove(sid, "Alfa MMC");
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(store().get_supplier(sid).is_null());
    // The second supplier shows that the deletion is bound to the id and does not clear the table.
    EXPECT_FALSE(store().get_supplier(other).is_null());
}

TEST_F(SupplierDeleteTest, AnAdministratorIsRefusedWhileTheSupplierHasDocuments) {
    const std::string sid = supplier("Alfa MMC");
    receipt(sid, 4, 2.5);
    payment(sid, 6);
    remove(sid, "Alfa MMC");
    EXPECT_EQ(dialogs->messages, std::vector<std::string>{HAS_DOCUMENTS});
    EXPECT_EQ(refreshes, 1);  // refreshed after the warning too
    EXPECT_FALSE(store().get_supplier(sid).is_null());
    EXPECT_EQ(rows("FROM supplier_payments"), 1);
    // This action belongs to the forced deletion, so a refused attempt must not leave it in the
    // log.
    EXPECT_EQ(rows("FROM audit_log WHERE action = 'Firma sənədləri ilə silindi'"), 0);
}

TEST_F(SupplierDeleteTest, TheStoreForcesOnlyForItsOwnServiceActorNotForTheWindowsFlag) {
    const std::string sid = supplier("Alfa MMC");
    receipt(sid, 4, 2.5);
    payment(sid, 6);
    // The service flag is the same true as in the service login's test below; the user differs,
    // and the deletion is refused.
    sign_in("admin1", "Admin", "Aysel Quliyeva", true);  // the window says service, the store knows better
    remove(sid, "Alfa MMC");
    EXPECT_EQ(dialogs->messages, std::vector<std::string>{HAS_DOCUMENTS});
    EXPECT_FALSE(store().get_supplier(sid).is_null());
}

TEST_F(SupplierDeleteTest, TheServiceLoginDeletesItWithItsPaymentsKeepingTheReceipts) {
    const std::string sid = supplier("Alfa MMC");
    const std::string rid = receipt(sid, 4, 2.5);
    payment(sid, 6);
    sign_in("SV", "Super", "Servis", true);
    remove(sid, "Alfa MMC");
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(store().get_supplier(sid).is_null());
    EXPECT_EQ(rows("FROM supplier_payments"), 0);
    // The receipt outlives its supplier: the link becomes null so that it points at no missing
    // row, while the name written on the receipt stays readable.
    EXPECT_EQ(db().conn().query_one("SELECT supplier_id, supplier FROM receipts WHERE id = ?", {rid}),
              Record({{"supplier_id", nullptr}, {"supplier", "Alfa MMC"}}));
    // Both documents are counted (1 receipt + 1 payment = 2), but the deleted part and its sum
    // name the payment alone, 6.00.
    EXPECT_EQ(db().conn().query_one("SELECT username, details FROM audit_log WHERE action = "
                                    "'Firma sənədləri ilə silindi'"),
              Record({{"username", "SV"}, {"details", "Alfa MMC: 2 sənəd; 1 ödəniş silindi, cəmi 6.00 ₼"}}));
}

TEST_F(SupplierDeleteTest, TheEntryPointAsksAndDeletes) {
    const std::string sid = supplier("Alfa MMC");
    // Called without a refresh callback, which is optional: the question and the deletion must not
    // depend on one.
    _supplier_delete(*window, sid, "Alfa MMC");
    loop::settle();
    EXPECT_EQ(dialogs->questions, std::vector<std::string>{"Firmanı sil|«Alfa MMC» silinsin?"});
    EXPECT_TRUE(store().get_supplier(sid).is_null());
}

}  // namespace
}  // namespace varokan::app::suppliers_test
