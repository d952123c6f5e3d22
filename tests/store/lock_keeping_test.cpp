// A program that reads its own database file beside its connection must keep its locks on
// it: once they are gone, another program that opens and closes the file deletes the
// write-ahead log, and what is saved afterwards survives only a clean close. Each path that
// reads the live file is run in a program that is then killed right after a save, with
// another program's open and close in between; the save must be there at the next start.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <functional>
#include <memory>
#include <string>

#include "store/damaged_file.h"
#include "store/db_files.h"
#include "store/file_bytes.h"
#include "store/product_importer.h"
#include "store/sales_reading.h"
#include "tests/store/process_pair.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

struct LiveFileRead {
    const char* name;
    // Runs beside the open store on its file; `folder` is the test's own folder.
    std::function<void(DataStore& store, const std::string& path, const std::string& folder)> read;
};

void write_goods_list(const std::string& file) {
    const char* rows[][3] = {{"Штрихкод", "Наименование", "Цена"}, {"111", "Su 0.5", "0,60"},
                             {"222", "Kola", "1,50"}};
    lxw_workbook* book = workbook_new(file.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Mallar");
    for (lxw_row_t r = 0; r < 3; ++r)
        for (lxw_col_t c = 0; c < 3; ++c) worksheet_write_string(sheet, r, c, rows[r][c], nullptr);
    workbook_close(book);
}

const LiveFileRead LIVE_FILE_READS[] = {
    {"the sales history's search",
     [](DataStore&, const std::string& path, const std::string&) {
         read_history_apart(path, SalesFilter{}, 50);
     }},
    {"the integrity check of the file",
     [](DataStore&, const std::string& path, const std::string&) { db_file_passes_check(path); }},
    {"the plain header's look",
     [](DataStore&, const std::string& path, const std::string&) { db_is_plain(path); }},
    {"a product import",
     [](DataStore&, const std::string& path, const std::string& folder) {
         const std::string list = folder + "/mallar.xlsx";
         write_goods_list(list);
         const Record admin{{"full_name", "Admin Adminov"}, {"username", "admin"}, {"role", "admin"}};
         LocalProductImporter("market", path).import_file(list, IMPORT_MERGE, admin);
     }},
    {"a second store on the file, closed again",
     [](DataStore&, const std::string& path, const std::string&) { open_store("market", path).reset(); }},
    {"a copy of the file set aside",
     [](DataStore&, const std::string& path, const std::string&) { set_aside_damaged(path, "market"); }},
    {"the file's bytes read whole",
     [](DataStore&, const std::string& path, const std::string&) { read_file_bytes(path); }},
    {"a copy through the store's own connection",
     [](DataStore& store, const std::string&, const std::string&) { store.backup(true); }},
};

void PrintTo(const LiveFileRead& read, std::ostream* out) { *out << read.name; }

class LiveFileLocks : public StoreTest, public ::testing::WithParamInterface<LiveFileRead> {};

TEST_P(LiveFileLocks, ASaveSurvivesAKillAfterAnotherProgramOpenedAndClosedTheFile) {
    open();
    const std::string path = db_file();
    store->close();
    store.reset();  // the forked program opens its own
    std::unique_ptr<DataStore> live;
    const std::string folder = dir.path().string();
    const KilledSave run = kill_after_save(
        path, [&] { live = open_store("market", path); },
        [&] { GetParam().read(*live, path, folder); },
        [&] { live->add_product(product("Saxlanan mal", 2.5)); });
    ASSERT_TRUE(run.ok) << run.text;
    EXPECT_TRUE(run.locked_before);
    EXPECT_TRUE(run.locked_after) << "no lock on the file after " << GetParam().name;
    open();
    EXPECT_EQ(count("products WHERE name = 'Saxlanan mal'"), 1)
        << "the save was lost after " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Reads, LiveFileLocks, ::testing::ValuesIn(LIVE_FILE_READS),
                         [](const ::testing::TestParamInfo<LiveFileRead>& info) {
                             return "Read" + std::to_string(info.index);
                         });

}  // namespace
