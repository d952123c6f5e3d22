// The product import of a LAN client till against a real LAN server on 127.0.0.1: the
// workbook's bytes travel with the call, the server reads them from a private temporary
// file of its own naming and removes it, the documents name the session's user, replacing
// is an administrator's, and a path of the server's computer is never read.
#include <gtest/gtest.h>

#include <filesystem>

#include "net/remote_store.h"
#include "net/tagged_json.h"
#include "store/errors.h"
#include "store/file_bytes.h"
#include "store/product_import.h"
#include "store/sent_file.h"
#include "tests/net/lan_server_fixture.h"
#include "tests/store/sheet_files.h"

namespace varokan::testing {
namespace {

namespace fs = std::filesystem;
using net::RemoteStore;

const TextSheet GOODS = {
    {"Barkod", "Ad", "Alış qiyməti", "Satış qiyməti", "Stok", "Firma"},
    {"4760001000011", "Su 0.5", "0.30", "0.60", "12", "Azərsu"},
    {"4760001000028", "Kola", "0.80", "1.50", "5", ""},
};

class ProductImportLanTest : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        // The server's temporary files go to a folder of this test, so that what is left
        // there can be seen.
        tmp = dir.path() / "tmp";
        own_tmp.emplace(tmp);
        on_window([&] {
            store->add_user("operator1", "pass33", "Operator", "Operator Bir");
            return Record();
        });
        start_server(default_options());
        book = dir.file("mallar.xlsx");
        write_xlsx(book, GOODS);
    }
    std::unique_ptr<RemoteStore> client_as(const std::string& username, const std::string& password) {
        auto client = std::make_unique<RemoteStore>(
            net::RemoteTarget{"market", "127.0.0.1", server->port(), JOIN_CODE, 10, false}, book_,
            net::LinkTimes{1, 10, 0.6});
        user = client->authenticate(username, password);
        return client;
    }
    Record server_row(const std::string& sql) {
        return on_window([&] { return store->conn().query_one(sql); });
    }
    bool tmp_empty() const { return fs::is_empty(tmp); }

    std::shared_ptr<net::MemoryPairingBook> book_ = std::make_shared<net::MemoryPairingBook>();
    std::optional<OwnTempFolder> own_tmp;
    fs::path tmp;
    std::string book;
    Record user;
};

TEST_F(ProductImportLanTest, AClientsImportWritesTheGoodsIntoTheServersDatabase) {
    auto client = client_as("operator1", "pass33");
    StoreProductImporter importer(*client);
    const ProductImportResult r = importer.import_file(book, IMPORT_MERGE, user);
    EXPECT_EQ(r.created, 2);
    EXPECT_EQ(r.receipt_lines, 2);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_FALSE(r.deleted);

    const Record su = server_row("SELECT price, cost, stock FROM products WHERE barcode = '4760001000011'");
    EXPECT_EQ(su["price"], 0.6);
    EXPECT_EQ(su["cost"], 0.3);
    EXPECT_EQ(su["stock"], 12.0);
    // The receipts name the session's user whatever the client might say.
    const Record receipt = server_row(
        "SELECT COUNT(*) AS n, MIN(user) AS user, MIN(username) AS username FROM receipts "
        "WHERE invoice_no = 'İLKİN-QALIQ'");
    EXPECT_EQ(receipt["n"], 2);  // one per supplier: Azərsu and none
    EXPECT_EQ(receipt["username"], "operator1");
    EXPECT_EQ(receipt["user"], "Operator Bir");
    EXPECT_TRUE(tmp_empty()) << "the server keeps no copy of the sent file";
    // The client's product list follows the server's, in the background.
    client->wait_products_synced();
    EXPECT_EQ(client->products()->size(), 2u);

    // The client's file may be moved or gone: only its bytes ever mattered.
    fs::remove(book);
    EXPECT_THROW(importer.import_file(book, IMPORT_MERGE, user), std::runtime_error);
}

TEST_F(ProductImportLanTest, ReplacingIsPlannedAndDoneForAnAdministratorOnly) {
    on_window([&] { return Record(store->add_product(product("Köhnə mal", 1.0))); });
    {
        auto client = client_as("operator1", "pass33");
        // The server decides, whatever the client's own check would say.
        try {
            client->import_products_xlsx(book, false, "", "", "set", true, false);
            ADD_FAILURE() << "an operator replaced the catalogue";
        } catch (const PermissionError& e) {
            EXPECT_STREQ(e.what(), IMPORT_REPLACE_REFUSED);
        }
        EXPECT_EQ(rows("products"), 1);
    }
    auto client = client_as("admin1", "123");
    StoreProductImporter importer(*client);
    const ProductImportPlan plan = importer.plan_replace(book, user);
    EXPECT_EQ(plan.in_file, 2);
    EXPECT_EQ(plan.to_delete, 1);
    EXPECT_EQ(plan.delete_names, Texts{"Köhnə mal"});
    EXPECT_EQ(rows("products"), 1) << "the plan writes nothing";

    const ProductImportResult r = importer.import_file(book, IMPORT_REPLACE, user);
    EXPECT_EQ(r.created, 2);
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(rows("products WHERE name = 'Köhnə mal'"), 0);
    EXPECT_EQ(rows("products"), 2);
    EXPECT_TRUE(tmp_empty());
}

// A workbook's debt sheet writes suppliers' opening debts: the server refuses them to an
// operator, whose whole import then writes nothing, and writes them for an administrator.
TEST_F(ProductImportLanTest, TheDebtSheetIsAnAdministratorsOnTheServerToo) {
    write_xlsx_sheets(book, {{"Mallar", GOODS}, {"Firmalar", {{"Firma", "Borc"}, {"Azərsu", "150"}}}});
    {
        auto client = client_as("operator1", "pass33");
        StoreProductImporter importer(*client);
        try {
            importer.import_file(book, IMPORT_MERGE, user);
            ADD_FAILURE() << "an operator wrote a supplier's opening debt";
        } catch (const PermissionError& e) {
            EXPECT_STREQ(e.what(), IMPORT_DEBTS_REFUSED);
        }
        EXPECT_EQ(rows("products"), 0);
        EXPECT_EQ(rows("receipts"), 0);
    }
    auto client = client_as("admin1", "123");
    StoreProductImporter importer(*client);
    EXPECT_EQ(importer.import_file(book, IMPORT_MERGE, user).debts, 1);
    EXPECT_EQ(rows("receipts WHERE invoice_no = 'İLKİN-BORC'"), 1);
}

// Requests a changed client might send: a server path in either place, a file of another
// kind, no file. Each is refused and nothing is imported.
TEST_F(ProductImportLanTest, APathOrAFileOfAnotherKindIsRefused) {
    const std::string server_file = dir.file("serverdeki.xlsx");
    write_xlsx(server_file, GOODS);
    const std::string session = login("admin1", "123");
    // As the client store sends them: bytes in the wire's tagged form.
    const Record bytes = net::encode_tagged(Record::binary([&] {
        const std::string b = read_file_bytes(book);
        return std::vector<std::uint8_t>(b.begin(), b.end());
    }()));
    const struct {
        Record args, extra;
        std::string error;
    } cases[] = {
        // The path takes the place of the file: the server reads no file it was not sent.
        {{server_file}, Record::object(), "Fayl göndərilməyib"},
        {Record::array(), {{"kwargs", {{"path", server_file}}}},
         "Fayl yolu şəbəkədən qəbul olunmur — faylın özünü göndərin"},
        {{"mallar.txt"}, {{"file", bytes}}, NOT_A_SHEET_FILE},
        {{"../../mallar"}, {{"file", bytes}}, NOT_A_SHEET_FILE},
    };
    for (const auto& c : cases) {
        Record extra = c.extra;
        const Record reply = call(session, "import_products_xlsx", c.args, extra);
        EXPECT_EQ(text_of(member(reply, "msg")), c.error) << reply.dump();
    }
    EXPECT_EQ(rows("products"), 0);
    EXPECT_TRUE(tmp_empty());

    // The same bytes with the name of a workbook are imported.
    const Record ok = call(session, "import_products_xlsx", {"../../mallar.xlsx"}, {{"file", bytes}});
    EXPECT_EQ(member(member(ok, "result"), "created"), 2) << ok.dump();
    EXPECT_TRUE(tmp_empty());
}

}  // namespace
}  // namespace varokan::testing
