// The spreadsheet imports over the LAN on a real server on 127.0.0.1: the client sends the
// file's bytes with its name, the server reads them from a private temporary folder of its
// own and removes it, and a path of the client never names a file of the server.
#include <gtest/gtest.h>

#include <filesystem>

#include "net/network_pairings.h"
#include "net/remote_store.h"
#include "store/customer_import.h"
#include "store/errors.h"
#include "tests/net/lan_server_fixture.h"
#include "tests/store/sheet_files.h"

namespace varokan::testing {

namespace sheet_imports_lan_test {

namespace fs = std::filesystem;

class SheetImportsOverLan : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        server_tmp = dir.path() / "server_tmp";
        own_tmp.emplace(server_tmp);
        start_server(default_options());
    }
    std::unique_ptr<net::RemoteStore> open_client() {
        const net::RemoteTarget target{"market", "127.0.0.1", server->port(), JOIN_CODE, 5, false};
        return std::make_unique<net::RemoteStore>(target, book, net::LinkTimes{1, 2, 0.6});
    }
    // What the server store holds, read on its window thread.
    Texts column(const std::string& sql) {
        return on_window([&] {
                   Record out = Record::array();
                   for (const Record& v : store->conn().column(sql)) out.push_back(text_of(v));
                   return out;
               })
            .get<Texts>();
    }

    fs::path server_tmp;
    std::optional<OwnTempFolder> own_tmp;
    std::shared_ptr<net::MemoryPairingBook> book = std::make_shared<net::MemoryPairingBook>();
};


TEST_F(SheetImportsOverLan, TheClientsFileIsReadOnTheServerAndLeavesNothingThere) {
    const std::string debts = dir.file("Borclar.XLSX"), people = dir.file("Müştərilər.xlsx");
    write_xlsx(debts, {{"Firma", "Borc"}, {"Alfa MMC", "1,234.50"}, {"Beta", "30"}});
    write_xlsx(people, {{"Ad", "Mobil", "Borc"}, {"Əli", "050 123 45 67", "12,5"}, {"Səhv", "05", ""}});
    auto client = open_client();
    client->authenticate("admin1", "123");

    const Record loaded = client->import_supplier_debts(debts, "", "", true);
    EXPECT_EQ(loaded["loaded"], Record::parse(R"([["Alfa MMC", 1234.5], ["Beta", 30.0]])"));
    EXPECT_EQ(column("SELECT name FROM suppliers ORDER BY name"), (Texts{"Alfa MMC", "Beta"}));
    EXPECT_EQ(column("SELECT printf('%.2f', total) FROM receipts ORDER BY total"),
              (Texts{"30.00", "1234.50"}));
    EXPECT_EQ(column("SELECT DISTINCT username FROM receipts"), (Texts{"admin1"}));

    const Record customers = client->import_customers_xlsx(people);
    EXPECT_EQ(customers["created"], 1);
    EXPECT_EQ(customers["errors"], Record::parse(R"(["Sətir 3: \"Səhv\" — telefon səhvdir (05), yazılmadı"])"));
    EXPECT_EQ(column("SELECT name || ' ' || phone FROM customers"), (Texts{"Əli 0501234567"}));

    EXPECT_TRUE(fs::is_empty(server_tmp)) << "the sent files are removed with their folder";
}

TEST_F(SheetImportsOverLan, APathSentByAClientNamesNoFileOfTheServer) {
    const std::string secret = dir.file("server_only.xlsx");
    write_xlsx(secret, {{"Ad"}, {"Gizli"}});
    pair();
    const std::string session = login("admin1", "123");
    for (const char* op : {"import_customers_xlsx", "import_supplier_debts"}) {
        // A request made by hand that names the server's file and sends no bytes.
        const Record reply = call(session, op, Record::array({secret}));
        EXPECT_NE(reply.dump().find("Fayl göndərilməyib"), std::string::npos) << op << reply.dump();
    }
    EXPECT_TRUE(column("SELECT name FROM customers").empty());
    EXPECT_TRUE(column("SELECT name FROM suppliers").empty());
}

// A plan read on the client goes to the server as records; the server checks the session's
// user: an operator's file with debts is refused whole, one without debts is written, and an
// administrator's debts become opening debts.
TEST_F(SheetImportsOverLan, APlanWithDebtsIsRefusedToAnOperatorsSession) {
    on_window([&] { return store->add_user("oper1", "pass11", "Operator", "Rauf Operator"); });
    const auto plan_of = [](const TextSheet& sheet) {
        return customer_import_records(plan_customer_import(text_sheet_rows(sheet)));
    };
    const CustomerImportRecords debts = plan_of({{"Ad", "Mobil", "Borc"}, {"Əli", "0501234567", "12,5"}});
    const CustomerImportRecords plain = plan_of({{"Ad", "Mobil"}, {"Əli", "0501234567"}, {"Səhv", "05"}});

    auto oper = open_client();
    oper->authenticate("oper1", "pass11");
    try {
        oper->import_customer_rows(debts.rows, debts.errors);
        ADD_FAILURE() << "an operator wrote opening debts";
    } catch (const PermissionError& e) {
        EXPECT_STREQ(e.what(), DEBTS_ADMIN_ONLY);
    }
    EXPECT_TRUE(column("SELECT name FROM customers").empty());
    const Record r = oper->import_customer_rows(plain.rows, plain.errors);
    EXPECT_EQ(r["created"], 1);
    EXPECT_EQ(r["errors"], Record::parse(R"(["Sətir 3: \"Səhv\" — telefon səhvdir (05), yazılmadı"])"));

    auto admin = open_client();
    admin->authenticate("admin1", "123");
    EXPECT_EQ(admin->import_customer_rows(debts.rows, debts.errors)["debts"], 1);
    EXPECT_EQ(column("SELECT printf('%.2f', amount) || ' ' || username FROM customer_payments"),
              (Texts{"-12.50 admin1"}));
}

}  // namespace sheet_imports_lan_test

}  // namespace varokan::testing
