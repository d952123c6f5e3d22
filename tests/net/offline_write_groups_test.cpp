// What an offline operation writes to the till's box lands whole or not at all: when the
// box refuses its last write (a full disk, a damaged page), the operation fails and leaves no
// queued row behind that the till's own records do not know of.
#include <gtest/gtest.h>

#include "tests/net/offline_side_fake.h"

namespace varokan::testing {
namespace {

class OfflineWriteGroupsTest : public OfflineSideTest {
  protected:
    // The box refuses every write into `table` from now on.
    void refuse_writes_to(const std::string& table) {
        side->box().with_db([&](Database& db) {
            for (const char* when : {"INSERT", "UPDATE"})
                db.exec(std::string("CREATE TRIGGER refuse_") + when + "_" + table + " BEFORE " + when +
                        " ON " + table + " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;");
        });
    }
};

TEST_F(OfflineWriteGroupsTest, AnOperationWhoseLastWriteFailsQueuesNothing) {
    struct Case {
        std::string what, table, name;
        Record args, kwargs;
    };
    const Record line{{"product_id", "p1"}, {"name", "Çay"}, {"price", 2.0}, {"quantity", 1}};
    const std::vector<Case> cases = {
        {"a sale", "journal", "add_sale", Record::array({Record::array({line}), 2.0, "Nəğd"}),
         {{"cashier_username", "aynur"}}},
        {"a refund", "journal", "refund_sale", Record::array({"sold1", "Aynur"}), Record::object()},
        {"a partial return", "journal", "partial_return", Record::array({"sold1", Record{{"0", 1}}, "Aynur"}),
         Record::object()},
        {"a shift opened", "kv", "open_shift", Record::array({"aynur", "Aynur Əliyeva", 10}), Record::object()},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        side = std::make_unique<FakeOfflineSide>(dir.file("box" + std::to_string(++n) + ".db"));
        side->log_in("aynur");
        side->remember("get_meta", Record::array({"cashier_return"}), Record::object(), "1");
        side->box().j_put({{"id", "sold1"},
                           {"status", "completed"},
                           {"total", 4.0},
                           {"payment_method", "Nəğd"},
                           {"shift_id", "sh1"},
                           {"created_at", "2026-03-05T11:00:00"},
                           {"items", Record::array({Record{{"product_id", "p1"}, {"name", "Çay"},
                                                           {"price", 2.0}, {"quantity", 2}}})}});
        refuse_writes_to(c.table);
        EXPECT_ANY_THROW(side->offline(c.name, c.args, c.kwargs));
        EXPECT_TRUE(side->box().pending().empty());
        EXPECT_EQ(side->box().j_get("sold1")["status"], "completed");
    }
}

}  // namespace
}  // namespace varokan::testing
