// Deleting a supplier that has documents: only a session of the service login may force
// it, whoever passes `force` and however the call arrives, and a forced deletion leaves one
// audit row with the supplier's name and the payments it removed.
#include <gtest/gtest.h>

#include <string>

#include "store/dispatch.h"
#include "tests/store/callers.h"
#include "tests/store/store_fixture.h"
#include "tests/store/supplier_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

const char* const FORCED = "Firma sənədləri ilə silindi";

class SupplierDeletion : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        insert_receipt(*store, "r1", "2024-05-01T10:00:00", nullptr, 300, 50);
        give_back();
    }
    // The supplier with its receipt and two payments, as before a deletion.
    void give_back() {
        insert_supplier(*store, "alfa", "Alfa MMC");
        sql("UPDATE receipts SET supplier_id = 'alfa'");
        insert_supplier_payment(*store, "p1", "2024-05-02T10:00:00", "alfa", 120.5);
        insert_supplier_payment(*store, "p2", "2024-05-03T10:00:00", "alfa", 1000);
    }
    // Deletes "alfa" as `actor` with `force`, directly or through the LAN dispatch.
    Record delete_as(const std::string& actor, const Record& force, bool lan) {
        store->set_actor(actor, actor);
        if (!lan) return store->delete_supplier("alfa", force);
        return call_operation(*store, Caller{actor, true}, "delete_supplier",
                              Record::array({"alfa", force}), nullptr);
    }
};

TEST_F(SupplierDeletion, ForceIsHonouredOnlyInTheServiceLoginsSession) {
    const std::string refusal =
        "Bu firmaya aid 3 sənəd var. Firmanı silmək əvəzinə redaktə pəncərəsindən 'Aktiv' "
        "işarəsini götürün.";
    struct Case {
        std::string actor;
        Record force;
        bool lan;
        bool deleted;
    };
    const Case cases[] = {
        {"admin1", true, false, false}, {"admin1", true, true, false},
        {"", true, false, false},       {"SVX", true, true, false},
        {"SV", false, false, false},    {"SV", nullptr, true, false},
        {" sv ", true, true, true},     {"SV", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actor + (c.lan ? " over the LAN" : " here"));
        const Record answer = delete_as(c.actor, c.force, c.lan);
        EXPECT_EQ(count("suppliers"), c.deleted ? 0 : 1);
        EXPECT_EQ(count("supplier_payments"), c.deleted ? 0 : 2);
        if (c.deleted) {
            EXPECT_TRUE(answer.is_null());
            give_back();
        } else {
            EXPECT_EQ(answer, refusal);
            EXPECT_TRUE(audit_details(FORCED).empty());
        }
    }
}

TEST_F(SupplierDeletion, AForcedDeletionKeepsTheDocumentsAndWritesOneAuditRow) {
    EXPECT_TRUE(delete_as("SV", true, true).is_null());
    EXPECT_EQ(store->conn().query_one("SELECT supplier_id, supplier, total FROM receipts"),
              Record({{"supplier_id", nullptr}, {"supplier", "Alfa"}, {"total", 300.0}}));
    EXPECT_EQ(audit_details(FORCED),
              Texts{"Alfa MMC: 3 sənəd; 2 ödəniş silindi, cəmi 1,120.50 ₼"});
    EXPECT_EQ(count("audit_log WHERE username = 'SV'"), 1);
}

TEST_F(SupplierDeletion, ASupplierWithoutDocumentsGoesWithoutAnAuditRow) {
    insert_supplier(*store, "beta", "Beta");
    store->set_actor("SV", "Servis");
    EXPECT_TRUE(store->delete_supplier("beta", true).is_null());
    store->set_actor("admin1", "Aysel");
    EXPECT_TRUE(store->delete_supplier("nobody", false).is_null());
    EXPECT_EQ(count("suppliers WHERE id = 'beta'"), 0);
    EXPECT_EQ(count("audit_log"), 0);
}

}  // namespace
