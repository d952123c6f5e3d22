// The column layout store without a window: one file for every table of every edition,
// read once, each table's widths and order kept apart.
#include "app/list_tables/column_layouts.h"

#include <gtest/gtest.h>

#include <fstream>

#include "store/editions.h"
#include "store/json_text.h"
#include "tests/store/store_fixture.h"

namespace varokan::app {
namespace {

// Writes a layout file by hand into a temporary data folder, then reads it through ColumnLayouts
// objects made for one edition each. SetUp must point the data folder there first, since the
// file's path follows from it. Widths and order sit under separate keys, the second with "|order"
// added.
class Layouts : public ::testing::Test {
  protected:
    void SetUp() override { set_data_dir(dir.path().string()); }
    static ColumnDefs cols() { return {{"a", "A", 100}, {"b", "B", 80}, {"c", "C", 60}}; }
    // The temporary stream closes at the end of the statement, so the JSON is on disk before a
    // reader opens it.
    static void write(const Record& map) {
        std::ofstream(ColumnLayouts::col_layout_path()) << json_line(map);
    }
    varokan::testing::TempDir dir;
};

TEST_F(Layouts, EachEditionReadsItsOwnEntries) {
    Record file = Record::object();
    file["restoran:a,b,c"] = Record{{"a", 140}, {"b", 10}};
    file["restoran:a,b,c|order"] = Record::array({"c", "a", "b"});
    write(file);
    EXPECT_EQ(ColumnLayouts::col_layout_path(), dir.file("vr_cedvel.json"));

    ColumnLayouts restoran("restoran");
    EXPECT_EQ(restoran._col_key(cols()), "restoran:a,b,c");
    // Only the 140 for a comes back: the stored 10 for b is dropped, and c has no entry.
    EXPECT_EQ(restoran._col_widths_get(cols()), (std::map<std::string, int>{{"a", 140}}));
    EXPECT_EQ(restoran._col_order_get(cols()), (Texts{"c", "a", "b"}));

    ColumnLayouts market("market");
    EXPECT_TRUE(market._col_widths_get(cols()).empty());
    // Without a stored order the columns come in the order of their definitions.
    EXPECT_EQ(market._col_order_get(cols()), (Texts{"a", "b", "c"}));
}

TEST_F(Layouts, FileIsReadOnceAndResetKeepsTheOrder) {
    Record file = Record::object();
    file["market:a,b,c"] = Record{{"a", 140}};
    file["market:a,b,c|order"] = Record::array({"b", "a", "c"});
    write(file);
    ColumnLayouts layouts("market");
    // This first read loads the file, so it has to come before the overwrite below.
    EXPECT_EQ(layouts._col_widths_get(cols()).at("a"), 140);
    write(Record::object());  // changed behind its back: the map in memory stands
    EXPECT_EQ(layouts._col_widths_get(cols()).at("a"), 140);

    layouts._col_widths_reset(cols());
    EXPECT_TRUE(layouts._col_widths_get(cols()).empty());
    // The file held an empty object before the reset, so the order found here can only have been
    // written back from the map in memory.
    const Record stored = read_layout_file(ColumnLayouts::col_layout_path());
    EXPECT_FALSE(stored.contains("market:a,b,c"));
    EXPECT_EQ(stored["market:a,b,c|order"], Record::array({"b", "a", "c"}));
}

}  // namespace
}  // namespace varokan::app
