// Who may delete the documents of the journal, checked for the user acting on the store:
// a receipt needs the right to edit receipts, a payment an administrator, an expense the
// expenses screen. Nothing is removed for a refused user.
#include <gtest/gtest.h>

#include <string>

#include "store/errors.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan {
namespace {

using testing::insert_row;

class DocumentDeletionRights : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        store->save_role("Mühasib", "Kassir", Record::array({"pos", "expenses"}));
        const std::pair<const char*, const char*> users[] = {{"admin2", "Admin"},
                                                             {"kassir1", "Kassir"},
                                                             {"muhasib", "Mühasib"},
                                                             {"qebul", "Kassir"}};
        for (const auto& [login, role] : users)
            sql("INSERT INTO users(username, salt, password_hash, role, full_name) "
                "VALUES (?, '00', '00', ?, ?)",
                {login, role, login});
        store->set_user_perms("qebul", Record::array({"recv_edit"}));
        sql("INSERT INTO suppliers(id, name, created_at) VALUES ('s1', 'Azərsu', 'x')");
    }
    // Writes one document of `table` and deletes it as `user`: "ran" and whether the row is
    // gone, or the refusal.
    std::string delete_as(const std::string& user, const std::string& table) {
        Record row{{"id", "doc1"}, {"created_at", "2026-03-01T10:00:00"}};
        if (table == "supplier_payments") row.update({{"supplier_id", "s1"}, {"amount", 5}});
        if (table == "expenses") row.update({{"category", "İcarə"}, {"amount", 5}});
        if (table == "receipts") row.update({{"status", "cancelled"}});
        insert_row(*store, table, row);
        store->set_actor(user, user);
        std::string outcome = "ran";
        try {
            if (table == "receipts") store->delete_receipt("doc1");
            if (table == "supplier_payments") store->delete_payment("doc1");
            if (table == "expenses") store->delete_expense("doc1");
        } catch (const PermissionError& e) {
            outcome = e.what();
        }
        store->set_actor("", "");
        const bool gone = store->conn().query("SELECT id FROM " + table).empty();
        sql("DELETE FROM " + table);
        return outcome + (gone ? "" : " (kept)");
    }
};

TEST_F(DocumentDeletionRights, EachDocumentAgainstEachKindOfUser) {
    const std::string receipt_refused = "Qaiməni silməyə hüququnuz yoxdur. (kept)";
    const std::string refused = "İcazə yoxdur (kept)";
    struct Case {
        const char* user;
        std::string receipt, payment, expense;
    };
    const Case cases[] = {
        {"admin2", "ran", "ran", "ran"},
        {"qebul", "ran", refused, refused},
        {"muhasib", receipt_refused, refused, "ran"},
        {"kassir1", receipt_refused, refused, refused},
        {"", "ran", "ran", "ran"},  // the program's own work
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        EXPECT_EQ(delete_as(c.user, "receipts"), c.receipt);
        EXPECT_EQ(delete_as(c.user, "supplier_payments"), c.payment);
        EXPECT_EQ(delete_as(c.user, "expenses"), c.expense);
    }
}

}  // namespace
}  // namespace varokan
