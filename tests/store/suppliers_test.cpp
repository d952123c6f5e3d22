// Suppliers: adding, changing and finding them, names compared after lower-casing, and the
// supplier names recently used on receipts.
#include <gtest/gtest.h>

#include <string>

#include "store/clock.h"
#include "tests/store/store_fixture.h"
#include "tests/store/supplier_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Adds, renames and looks up suppliers through the store and compares the stored rows.
// add_supplier answers with a pair, an id and null or null and a refusal, while update_supplier
// returns null or the refusal alone. Names are trimmed and compared in lower case, and receipts
// keep a copy of the supplier's name, which a rename has to follow. Receipts are inserted
// directly, so their names and times can be chosen freely.
const char* const SHORT_NAME = "Firmanın adı ən azı 2 simvol olmalıdır";

class Suppliers : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        set_fake_now(local_time(2024, 5, 1, 14, 3, 7));
    }
    // Adds a supplier that the test expects to be accepted and returns its id. A refusal is
    // reported with its text but does not stop the test.
    std::string added(const std::string& name) {
        const Record pair = store->add_supplier(name);
        EXPECT_TRUE(pair[1].is_null()) << name << ": " << pair[1];
        return text_of(pair[0]);
    }
};

TEST_F(Suppliers, NewSupplierIsStoredTrimmedAndActiveWithANewId) {
    const Record pair = store->add_supplier("  Beta ", " 050 ", "", "  nağd  ");
    ASSERT_TRUE(pair.is_array());
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_TRUE(pair[1].is_null());
    const std::string id = text_of(pair[0]);
    // A generated id is twelve lower-case hexadecimal digits.
    EXPECT_EQ(id.size(), 12u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    const Record row = store->get_supplier(id);
    // The whole row is compared, so a new column in the table would fail here until it is added to
    // the list.
    EXPECT_EQ(row, (Record{{"id", id},
                           {"name", "Beta"},
                           {"phone", "050"},
                           {"address", ""},
                           {"note", "nağd"},
                           {"created_at", "2024-05-01T14:03:07"},
                           {"active", 1}}));
}

TEST_F(Suppliers, NamesAreRefusedWhenTooShortOrTakenInAnyLetterCase) {
    // Inactive on purpose: its name stays taken all the same.
    insert_supplier(*store, "s-alfa", "Alfa MMC", 0);
    insert_supplier(*store, "s-ilham", "ilham");
    struct Case {
        const char* name;
        const char* refusal;  // null: accepted
    };
    // The cases share one store and run in order: "ƏLİ" is accepted and stored, and the two after
    // it are refused because of it. Length is counted in letters and not bytes, which is why "Əl"
    // passes.
    const Case cases[] = {
        {"  A  ", SHORT_NAME},
        {"", SHORT_NAME},
        {"ALFA MMC", "Bu adda firma artıq var"},  // the stored one is inactive
        {" alfa mmc ", "Bu adda firma artıq var"},
        {"ILHAM", "Bu adda firma artıq var"},  // I lower-cases to i
        {"Əl", nullptr},                       // two letters, three bytes
        {"İlham", "Bu adda firma artıq var"},  // İ is the capital of i
        {"ƏLİ", nullptr},
        {"əli", "Bu adda firma artıq var"},
        {"Əlİ", "Bu adda firma artıq var"},
        {"Alfa  MMC", nullptr},                // inner spaces are not folded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t before = count("suppliers");
        const Record pair = store->add_supplier(c.name);
        if (c.refusal) {
            EXPECT_EQ(pair, Record::array({nullptr, c.refusal}));
            EXPECT_EQ(count("suppliers"), before);
        } else {
            EXPECT_TRUE(pair[1].is_null());
            EXPECT_EQ(count("suppliers"), before + 1);
        }
    }
    EXPECT_TRUE(store->add_supplier(nullptr)[0].is_null());
}

TEST_F(Suppliers, RenameRewritesTheNameOnEveryReceiptOfTheSupplier) {
    const std::string id = added("alfa mmc");
    // The helper writes "Alfa" as the name on the receipt, not the supplier's own, so the rename
    // must find its receipts by supplier id.
    insert_receipt(*store, "r1", "2024-05-02T10:00:00", id, 10);
    insert_receipt(*store, "r2", "2024-05-03T10:00:00", id, 20, 0, {{"status", "cancelled"}});
    insert_receipt(*store, "r3", "2024-05-04T10:00:00", "other", 30);
    // The new name equals the old one apart from letter case; the supplier's own row must not
    // count as a duplicate.
    EXPECT_TRUE(store->update_supplier(id, " Alfa MMC ", "055", "Bakı", "").is_null());
    // Both r1 and the cancelled r2 are rewritten.
    EXPECT_EQ(count("receipts WHERE supplier = 'Alfa MMC'"), 2);
    EXPECT_EQ(count("receipts WHERE id = 'r3' AND supplier = 'Alfa'"), 1);
    const Record row = store->get_supplier(id);
    EXPECT_EQ(row["name"], "Alfa MMC");
    EXPECT_EQ(row["phone"], "055");
    EXPECT_EQ(row["address"], "Bakı");
    // The call above leaves out the active flag, and the supplier stays active.
    EXPECT_EQ(row["active"], 1);
    EXPECT_TRUE(store->update_supplier(id, "Alfa MMC", "", "", "", false).is_null());
    EXPECT_EQ(store->get_supplier(id)["active"], 0);
}

TEST_F(Suppliers, RefusedChangesWriteNothing) {
    const std::string alfa = added("Alfa");
    const std::string beta = added("Beta");
    // Gives Beta a receipt, so a refused rename that had already touched receipts would show in
    // the comparison.
    insert_receipt(*store, "r1", "2024-05-02T10:00:00", beta, 10, 0, {{"supplier", "Beta"}});
    const Record before = all_rows(*store);
    EXPECT_EQ(store->update_supplier(beta, "ALFA"), "Bu adda başqa firma var");
    EXPECT_EQ(store->update_supplier(beta, " B "), SHORT_NAME);
    // An id that names no supplier is told, not taken as done.
    EXPECT_EQ(store->update_supplier("nope", "Gamma"), "Firma tapılmadı");
    EXPECT_EQ(all_rows(*store), before);
    EXPECT_TRUE(store->get_supplier("nope").is_null());
    EXPECT_TRUE(store->get_supplier(nullptr).is_null());
    EXPECT_EQ(store->get_supplier(alfa)["name"], "Alfa");
}

TEST_F(Suppliers, FindOrCreateByNameFindsInAnyCaseAndCreatesOnlyGoodNames) {
    const std::string alfa = added("Alfa MMC");
    EXPECT_EQ(store->_supplier_id_by_name(" alfa mmc "), alfa);
    EXPECT_TRUE(store->_supplier_id_by_name("").is_null());
    EXPECT_TRUE(store->_supplier_id_by_name("X").is_null());
    EXPECT_TRUE(store->_supplier_id_by_name(nullptr).is_null());
    // None of the three refused names created a supplier, and the lookup in other letters found
    // the existing one.
    EXPECT_EQ(count("suppliers"), 1);
    const Record gamma = store->_supplier_id_by_name("Gamma");
    ASSERT_TRUE(gamma.is_string());
    EXPECT_EQ(store->get_supplier(gamma)["name"], "Gamma");
    EXPECT_EQ(count("suppliers"), 2);
}

TEST_F(Suppliers, RecentNamesComeFromReceiptsNewestFirstAtMostTheLimit) {
    EXPECT_EQ(store->supplier_names(), Record::array());
    // 35 different names, more than the default limit of 30. Days run from 1 to 28 and start over
    // at i = 28.
    for (int i = 0; i < 35; ++i) {
        char at[32];
        // The day is padded to two digits so that the times sort correctly as text.
        std::snprintf(at, sizeof at, "2024-05-%02dT10:00:00", i % 28 + 1);
        // The suffix after the seconds keeps times of the same day apart: i = 0 and i = 28 both
        // fall on 1 May but end in .0 and .28.
        insert_receipt(*store, "r" + std::to_string(i), std::string(at) + "." + std::to_string(i),
                       nullptr, 1, 0, {{"supplier", "Firma " + std::to_string(i)}});
    }
    // A name used again later is placed by its newest receipt; empty and null texts are none.
    insert_receipt(*store, "again", "2024-06-01T10:00:00", nullptr, 1, 0,
                   {{"supplier", "Firma 0"}});
    insert_receipt(*store, "blank", "2024-06-02T10:00:00", nullptr, 1, 0, {{"supplier", ""}});
    insert_receipt(*store, "none", "2024-06-03T10:00:00", nullptr, 1, 0, {{"supplier", nullptr}});
    const Record names = store->supplier_names();
    ASSERT_EQ(names.size(), 30u);
    EXPECT_EQ(names[0], "Firma 0");
    // i = 27 gives 27 % 28 + 1 = 28, a day no other i reaches.
    EXPECT_EQ(names[1], "Firma 27");  // 2024-05-28, the latest day of the others
    EXPECT_EQ(store->supplier_names(2), Record::array({"Firma 0", "Firma 27"}));
}

}  // namespace
