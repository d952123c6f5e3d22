// The figures of the receipts list over the whole period, and who may cancel and restore a
// receipt: the user acting on the store, not a name the caller passes.
#include <gtest/gtest.h>

#include <string>

#include "store/money.h"
#include "tests/store/receipt_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class ReceiptSummary : public ReceiptStoreTest {
  protected:
    // A receipt of `qty` at `cost` with the supplier and invoice number given.
    std::string receipt_of(const std::string& pid, double qty, double cost, const std::string& supplier,
                           const std::string& invoice) {
        later();
        return text_of(store->add_receipt(Record::array({line(pid, qty, cost)}), supplier, invoice)["id"]);
    }
};

// The cards count every receipt of the period, not only the newest ones a list shows; the
// version an edit replaced is in neither; the search and the period narrow both alike.
TEST_F(ReceiptSummary, CoversTheWholePeriodAndFollowsTheList) {
    const std::string a = goods("Süd", 0, 1.0), b = goods("Çay_50%", 0, 2.0);
    for (int i = 0; i < 5; ++i) receipt_of(a, 1, 1.10, "Azərsu", "A" + std::to_string(i));
    receipt_of(b, 3, 2.35, "Çay evi", "Ç1");
    const std::string gone = receipt_of(a, 2, 1.0, "Azərsu", "X");
    ASSERT_TRUE(store->cancel_receipt(gone, "").is_null());
    const std::string edited = receipt_of(a, 4, 1.0, "Azərsu", "E");
    store->edit_receipt(edited, Record::array({line(a, 4, 1.5)}), "Azərsu", "E");

    EXPECT_EQ(store->list_receipts(nullptr, nullptr, nullptr, 3).size(), 3u);
    struct Case {
        const char* what;
        Record start, end, q;
        int64_t completed;
        double total;
        int64_t cancelled;
    };
    const Case cases[] = {
        {"all dates", nullptr, nullptr, nullptr, 7, 5 * 1.10 + 7.05 + 6.0, 1},
        {"one supplier", nullptr, nullptr, "azərsu", 6, 5 * 1.10 + 6.0, 1},
        {"a product name, LIKE signs literal", nullptr, nullptr, "_50%", 1, 7.05, 0},
        {"a pattern that is no text of any receipt", nullptr, nullptr, "' OR 1=1 --", 0, 0, 0},
        {"a day without receipts", "2026-02-01T00:00:00", "2026-02-02T00:00:00", nullptr, 0, 0, 0},
        {"the day of them all", "2026-03-01 00:00", "2026-03-02 00:00", nullptr, 7, 5 * 1.10 + 7.05 + 6.0, 1},
    };
    for (const Case& c : cases) {
        const Record sum = store->receipts_summary(c.start, c.end, c.q);
        EXPECT_EQ(sum["completed"], c.completed) << c.what;
        EXPECT_DOUBLE_EQ(sum["total"].get<double>(), money(c.total)) << c.what;
        EXPECT_EQ(sum["cancelled"], c.cancelled) << c.what;
        // The list under the same filter holds exactly the receipts the cards count.
        EXPECT_EQ(store->list_receipts(c.start, c.end, c.q, 1000).size(),
                  static_cast<size_t>(c.completed + c.cancelled))
            << c.what;
    }
}

// Cancelling needs the right to edit receipts and restoring an administrator, each checked
// for the user acting on the store; the canceller recorded is that user.
TEST_F(ReceiptSummary, CancelAndRestoreCheckTheActingUser) {
    const std::string a = goods("Su", 0, 1.0);
    const std::string rid = receive(Record::array({line(a, 2, 1.0)}));
    ASSERT_TRUE(store->add_user("kassir1", "Kassir1-şifrə", "Kassir", "Kassir Bir").is_null());
    ASSERT_TRUE(store->add_user("admin2", "Admin2-şifrə", "Admin", "Aysel Quliyeva").is_null());

    store->set_actor("kassir1", "Kassir Bir");
    EXPECT_THROW(store->cancel_receipt(rid, "Aysel Quliyeva"), PermissionError);
    EXPECT_EQ(store->get_receipt(rid)["status"], "completed");
    EXPECT_DOUBLE_EQ(stock_of(a), 2);

    store->set_actor("", "");
    store->set_user_perms("kassir1", Record::array({"recv_edit"}));
    store->set_actor("kassir1", "Kassir Bir");
    EXPECT_TRUE(store->cancel_receipt(rid, "Aysel Quliyeva").is_null());
    EXPECT_EQ(store->get_receipt(rid)["cancelled_by"], "Kassir Bir");
    EXPECT_THROW(store->restore_receipt(rid, "Aysel Quliyeva"), PermissionError);
    EXPECT_EQ(store->get_receipt(rid)["status"], "cancelled");
    EXPECT_DOUBLE_EQ(stock_of(a), 0);

    store->set_actor("admin2", "Aysel Quliyeva");
    EXPECT_TRUE(store->restore_receipt(rid, "kassir1").is_null());
    EXPECT_EQ(store->get_receipt(rid)["status"], "completed");
    EXPECT_DOUBLE_EQ(stock_of(a), 2);
}

}  // namespace
