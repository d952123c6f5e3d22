/*
 * Checks reading and writing of the meta table: defaults, text conversion, the live scale format
 * that follows its keys, and rollback together with an enclosing transaction.
 */
#include <gtest/gtest.h>

#include "store/meta_table.h"
#include "store/scale_barcodes.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using varokan::testing::StoreTest;

TEST_F(StoreTest, MetaReadsDefaultsAndStoredTexts) {
    open("market");
    EXPECT_TRUE(store->get_meta("never").is_null());
    EXPECT_EQ(store->get_meta("never", "0"), "0");
    store->conn().transaction(
        [&] { store->conn().run("INSERT INTO meta VALUES ('nullv', NULL), ('emptyv', '')"); });
    // A stored NULL is treated like a missing key and gives the default, while stored empty text
    // is a real value and is returned.
    EXPECT_EQ(store->get_meta("nullv", "d"), "d");
    EXPECT_EQ(store->get_meta("emptyv", "d"), "");
    store->set_meta("k", "a");
    store->set_meta("k", 6);
    // The number 6 comes back as text, and the second write replaced the row.
    EXPECT_EQ(store->get_meta("k"), "6");
    EXPECT_EQ(store->conn().scalar("SELECT COUNT(*) FROM meta WHERE key = 'k'"), 1);
}

TEST_F(StoreTest, SetMetaOfScaleKeysAppliesTheFormat) {
    open("market");
    store->set_meta("scale_code_len", 6);
    EXPECT_EQ(store->get_meta("scale_code_len"), "6");
    EXPECT_EQ(current_scale_format().code_len, 6);
    write_meta(store->conn(), "scale_code_len", "4");  // the internal writer does not re-apply
    EXPECT_EQ(current_scale_format().code_len, 6);
    store->set_meta("scale_code_len", "5");
    EXPECT_EQ(current_scale_format().code_len, 5);
}

TEST_F(StoreTest, SetMetaInsideAnOperationJoinsItsTransaction) {
    open("market");
    // The exception undoes the outer transaction. If set_meta committed by itself, b would outlive
    // the rollback.
    EXPECT_THROW(store->conn().transaction([&] {
        store->conn().run("INSERT INTO meta VALUES ('a', '1')");
        store->set_meta("b", "2");
        throw std::runtime_error("later step failed");
    }),
                 std::runtime_error);
    EXPECT_TRUE(store->get_meta("a").is_null());
    EXPECT_TRUE(store->get_meta("b").is_null());
}
