// A journal that cannot be written or trimmed (its table gone, writes refused, the file
// locked by another program): the operations it records still succeed with their own
// results, and the store still opens.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/data_store_internals.h"
#include "store/db_files.h"
#include "store/store_opening.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class FailingJournal : public BreadAndWaterTest {
  protected:
    bool journal_exists() {
        return !store->conn()
                    .scalar(
                        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                        "name = 'audit_log'")
                    .is_null();
    }
    int64_t journal_rows() { return journal_exists() ? count("audit_log") : -1; }
    Record sell_bread(double quantity) {
        return store->add_sale(Record::array({{{"product_id", bread},
                                               {"name", "Çörək"},
                                               {"price", 0.7},
                                               {"quantity", quantity}}}),
                               0.7 * quantity, "Nəğd", "Kassir Bir", "kassir1");
    }
    Record sell_bread_and_water() {
        return store->add_sale(
            Record::array(
                {{{"product_id", bread}, {"name", "Çörək"}, {"price", 0.7}, {"quantity", 1}},
                 {{"product_id", water}, {"name", "Su"}, {"price", 0.6}, {"quantity", 2}}}),
            1.9, "Nəğd", "Kassir Bir", "kassir1");
    }
};

struct Breakage {
    const char* name;
    const char* statement;
    bool table_left;  // whether the journal's table is still there afterwards
};

const std::vector<Breakage> BREAKAGES = {
    {"dropped", "DROP TABLE audit_log", false},
    {"refusing rows",
     "CREATE TRIGGER journal_full BEFORE INSERT ON audit_log "
     "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END",
     true},
};

TEST_F(FailingJournal, AuditedOperationsReturnWhatTheyReturnAndTheirChangesStand) {
    for (const Breakage& b : BREAKAGES) {
        SCOPED_TRACE(b.name);
        reopen();
        sql("DELETE FROM audit_log");
        sql(b.statement);

        store->audit("Sınaq", "yazılmır");  // returns normally
        // Rows written by the audit wrappers.
        EXPECT_EQ(store->save_promo(true, 10), std::nullopt);
        EXPECT_EQ(store->promo_pct(), 10.0);
        const double shelf = stock_of(*store, bread);
        const Record refunded = sell_bread(2);
        EXPECT_EQ(store->refund_sale(refunded["id"], "Administrator", "səhv"), true);
        EXPECT_EQ(store->get_sale(refunded["id"])["status"], "refunded");
        EXPECT_EQ(stock_of(*store, bread), shelf);
        const Record deleted = sell_bread(1);
        EXPECT_EQ(store->delete_sale(deleted["id"], true), std::nullopt);
        EXPECT_TRUE(store->get_sale(deleted["id"]).is_null());
        EXPECT_TRUE(store->wipe("expenses", false).is_null());
        // Rows an operation writes itself, also from inside its own transaction.
        EXPECT_TRUE(store->set_return_code("1234").is_null());
        EXPECT_EQ(store->check_return_code("1234"), true);
        const Record sale = sell_bread_and_water();
        const Record kept = store->partial_return(sale["id"], {{"0", 0}, {"1", 1}}, "Administrator",
                                                  "", "Kassir Bir", "kassir1");
        ASSERT_TRUE(kept.is_array()) << kept.dump();
        EXPECT_EQ(kept[1], 0.6);
        EXPECT_EQ(store->get_sale(sale["id"])["status"], "refunded");
        EXPECT_EQ(store->get_sale(kept[0]["id"])["total"], 1.3);

        StoreOpening(*store).purge_audit();  // returns normally
        EXPECT_EQ(journal_exists(), b.table_left);
        if (b.table_left) {
            EXPECT_EQ(journal_rows(), 0);
        }

        // The store opens over the broken journal; a dropped table is made anew.
        reopen();
        EXPECT_TRUE(store->db_ok());
        EXPECT_EQ(store->promo_pct(), 10.0);
        EXPECT_EQ(store->products()->size(), 2u);
        EXPECT_TRUE(journal_exists());
        store->audit("Sınaq", "yenə");
        EXPECT_EQ(journal_rows(), b.table_left ? 0 : 1);
        sql("DROP TRIGGER IF EXISTS journal_full");
    }
}

TEST_F(FailingJournal, APurgeThatCannotDeleteKeepsTheRowsAndTheStoreOpens) {
    set_fake_now(local_time(2025, 3, 10, 9, 0, 0));
    sql("DELETE FROM audit_log");
    sql("INSERT INTO audit_log(created_at, username, user, action, details) "
        "VALUES ('2025-01-01T10:00:00', '', '', 'Köhnə', '')");
    sql("CREATE TRIGGER journal_kept BEFORE DELETE ON audit_log "
        "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    StoreOpening(*store).purge_audit();
    EXPECT_EQ(count("audit_log WHERE action = 'Köhnə'"), 1);

    reopen();  // the opening purges too
    EXPECT_TRUE(store->db_ok());
    EXPECT_EQ(count("audit_log WHERE action = 'Köhnə'"), 1);
    EXPECT_EQ(store->products()->size(), 2u);

    // Once the journal can be trimmed again, the next opening trims it.
    sql("DROP TRIGGER journal_kept");
    reopen();
    EXPECT_EQ(count("audit_log WHERE action = 'Köhnə'"), 0);
}

TEST_F(FailingJournal, AFileLockedByAnotherProgramLosesTheRowAndNothingElse) {
    store->conn().exec("PRAGMA busy_timeout = 50");  // fail fast instead of waiting 5 s
    sql("DELETE FROM audit_log");
    sql("INSERT INTO audit_log(created_at, username, user, action, details) "
        "VALUES ('2020-01-01T10:00:00', '', '', 'Köhnə', '')");
    {
        std::unique_ptr<Database> other = db_connect(db_file());
        other->exec("BEGIN EXCLUSIVE");
        store->audit("Sınaq", "kilidli");
        StoreOpening(*store).purge_audit();
        other->exec("ROLLBACK");
    }
    EXPECT_EQ(count("audit_log WHERE action = 'Sınaq'"), 0);
    EXPECT_EQ(count("audit_log WHERE action = 'Köhnə'"), 1);
    // The connection is usable again at once: the next row is written.
    store->audit("Sınaq", "açıq");
    EXPECT_EQ(audit_details("Sınaq"), Texts{"açıq"});
}

}  // namespace
