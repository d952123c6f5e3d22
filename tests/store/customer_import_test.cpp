// The customer import: the plan over rows in memory (columns, phones, groups, debts, a
// settlement report) and the import of a real customer list into a store file, with its
// phone errors, opening debts, audit line and the bytes a LAN client sends.
#include "store/customer_import.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store/dispatch.h"
#include "store/errors.h"
#include "store/file_bytes.h"
#include "store/money.h"
#include "store/note_text.h"
#include "tests/store/callers.h"
#include "tests/store/sheet_files.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using varokan::testing::ADMIN;
using varokan::testing::StoreTest;
using varokan::testing::text_sheet_rows;
using varokan::testing::TextSheet;
using varokan::testing::write_xlsx;

namespace customer_import_test {

// "line name phone [topdan] [debt]" of each planned row.
std::vector<std::string> planned(const CustomerImportPlan& plan) {
    std::vector<std::string> out;
    for (const CustomerImportRow& r : plan.rows) {
        std::string s = std::to_string(r.line) + " " + r.name + " " + r.phone;
        if (r.wholesale) s += " topdan";
        if (r.debt) s += " " + plain_money(*r.debt);
        out.push_back(s);
    }
    return out;
}

using Lines = std::vector<std::string>;

const TextSheet CUSTOMER_LIST = {
    {"Müştərilər siyahısı"},
    {"Ad", "Qrup", "Mobil", "Borc"},
    {"Əli Məmmədov", "Pərakəndə", "050 123 45 67", "120,50"},
    {"Gülnar", "Topdan", "+994 55 765 43 21", "1.250,00"},
    {"Səhv nömrə", "", "050-12", "5"},
    {"Nömrəsiz", "", "", ""},
    {"Vaqif Topdan", "Topdan alıcı", "", "-30"},
    {"Cəmi", "", "", "1340,50"},
    {"Uzun nömrə", "", "0501234567890123", ""},
};


TEST(CustomerImportPlan, ListsAndReportsArePlannedRowByRow) {
    // Amounts with a decimal comma, with or without a dot for thousands, become plain numbers:
    // "1.250,00" is 1250.00. The +994 prefix of a phone becomes a leading 0. The "Cəmi" row gives
    // neither a planned row nor an error.
    const CustomerImportPlan list = plan_customer_import(text_sheet_rows(CUSTOMER_LIST));
    // Nömrəsiz is planned although he has neither phone nor group: the reading lets a missing
    // phone through, and it is the store that refuses him at the import.
    EXPECT_EQ(planned(list), (Lines{"3 Əli Məmmədov 0501234567 120.50", "4 Gülnar 0557654321 topdan 1250.00",
                                    "6 Nömrəsiz ", "7 Vaqif Topdan  topdan -30.00"}));
    // A phone that is present but too short or too long drops the row, and the message quotes the
    // cell as it was written in the file.
    EXPECT_EQ(list.errors, (Lines{"Sətir 5: \"Səhv nömrə\" — telefon səhvdir (050-12), yazılmadı",
                                  "Sətir 9: \"Uzun nömrə\" — telefon səhvdir (0501234567890123), yazılmadı"}));

    // The report has two debt columns, and the planned debt is "Firmanın borcu" less "Bizim borc":
    // Rauf gives 20 - 50 = -30. The sale and payment lines under a customer and the "Итого" row
    // are not customers and raise no error.
    const CustomerImportPlan report = plan_customer_import(text_sheet_rows({
        {"Kontragentlərlə qarşılıqlı hesablaşma"},
        {"Kontragent", "Bizim borc", "Firmanın borcu"},
        {"Aysel", "", "200"},
        {"Satış 00012 / 05.03.2026", "", "200"},
        {"Rauf", "50", "20"},
        {"Ödəniş 7", "50", ""},
        {"Nərmin", "on", ""},
        {"Итого", "100", "220"},
    }));
    EXPECT_EQ(planned(report), (Lines{"3 Aysel  200.00", "5 Rauf  -30.00"}));
    // A debt that can't be read refuses the row instead of planning the customer without a debt.
    EXPECT_EQ(report.errors, (Lines{"Sətir 7: \"Nərmin\" — borc oxunmadı (on), yazılmadı"}));

    // A legacy workbook gives phones and debts as decimal numbers.
    const CustomerImportPlan numbers = plan_customer_import(varokan::testing::value_rows(
        {{"Müştəri", "Telefon", "Qalıq"}, {"Leyla", 994551234567.0, 12.5}, {"Orxan", 501234567.0, 0.0}}));
    // 994551234567.0 loses its country code and 501234567.0 gets back the leading zero a number
    // can't hold; both end as ten digits. A debt of 0.0 is kept as a debt of zero, which is not
    // the same as an empty cell.
    EXPECT_EQ(planned(numbers), (Lines{"2 Leyla 0551234567 12.50", "3 Orxan 0501234567 0.00"}));

    try {
        plan_customer_import(text_sheet_rows({{"Telefon", "Borc"}, {"0501234567", "5"}}));
        ADD_FAILURE() << "planned without a name column";
    } catch (const ValidationError& e) {
        EXPECT_STREQ(e.what(), CUSTOMER_NAME_MISSING);
    }
}

// Imports into a real store file. The acting user set here matters to the result: the opening
// debts are written under this username and name.
class CustomerImport : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        store->set_actor("admin1", "Aysel Quliyeva");
    }
    // "name phone [topdan] debt" of each customer by name.
    Lines customers() {
        // The names come in byte order, so "Əli" follows "Vaqif". The debt is asked of
        // customer_debt for each customer, so the expected lines check the account that results
        // from the import and not just the rows written.
        Lines out;
        for (const Record& c : store->conn().query("SELECT id, name, phone, wholesale FROM customers ORDER BY name")) {
            std::string s = text_of(c["name"]) + " " + text_of(c["phone"]);
            if (truth_of(c["wholesale"])) s += " topdan";
            out.push_back(s + " " + plain_money(store->customer_debt(c["id"])));
        }
        return out;
    }
};

TEST_F(CustomerImport, AListAddsAndUpdatesCustomersWithOpeningDebtsAndListsItsErrors) {
    const std::string existing = text_of(store->add_customer("əli məmmədov", "0501234567"));
    const std::string path = dir.file("musteriler.xlsx");
    write_xlsx(path, CUSTOMER_LIST);
    const Record r = store->import_customers_xlsx(path);
    EXPECT_EQ(r["created"], 2);  // Gülnar, Vaqif Topdan
    EXPECT_EQ(r["updated"], 1);  // Əli by his phone
    // Gülnar's group is "Topdan" and Vaqif's is "Topdan alıcı"; both count as wholesale.
    EXPECT_EQ(r["wholesale"], 2);
    EXPECT_EQ(r["debts"], 3);
    // 120.50 + 1250 - 30 = 1340.50: a negative debt lowers the total.
    EXPECT_DOUBLE_EQ(r["debt_total"].get<double>(), 1340.5);
    EXPECT_EQ(r["errors"], Record::parse(R"j([
        "Sətir 5: \"Səhv nömrə\" — telefon səhvdir (050-12), yazılmadı",
        "Sətir 9: \"Uzun nömrə\" — telefon səhvdir (0501234567890123), yazılmadı",
        "Sətir 6: \"Nömrəsiz\" — Telefon nömrəsini tam yazın (topdan müştəridə telefon vacib deyil)"])j"));
    EXPECT_EQ(customers(), (Lines{"Gülnar 0557654321 topdan 1250.00", "Vaqif Topdan  topdan -30.00",
                                  "Əli Məmmədov 0501234567 120.50"}));
    // Opening debts: no cash, no shift, made by the acting user.
    EXPECT_EQ(count("customer_payments WHERE method = 'İlkin borc' AND shift_id IS NULL AND "
                    "username = 'admin1' AND user = 'Aysel Quliyeva'"),
              3);
    // The customer who was there before the import gets an opening debt as the new ones do.
    EXPECT_EQ(count("customer_payments WHERE customer_id = ?", {existing}), 1);
    // The whole import leaves one audit line with its counts, not a line per customer.
    EXPECT_EQ(audit_details("Müştərilər Exceldən"), (Texts{"yeni 2, yenilənib 1, topdan 2"}));

    // The same file again changes nothing but counts every customer as updated.
    const Record again = store->import_customers_xlsx(path);
    // Vaqif has no phone and is still found again, so matching does not rest on the phone alone.
    EXPECT_EQ(again["created"], 0);
    EXPECT_EQ(again["updated"], 3);
    // Still three rows: an opening debt is replaced, not added to the earlier one, so a repeated
    // import does not double what a customer owes.
    EXPECT_EQ(count("customer_payments"), 3);
}

TEST_F(CustomerImport, FilesWithoutCustomersAndRowsTheDatabaseRefuses) {
    // Gives the message of a ValidationError or "imported" when the call goes through, so a
    // missing refusal shows up as a plain text mismatch. Other exceptions pass on and fail the
    // test.
    const auto refusal = [&](const TextSheet& rows) {
        try {
            store->_import_customer_rows(text_sheet_rows(rows));
        } catch (const ValidationError& e) {
            return std::string(e.what());
        }
        return std::string("imported");
    };
    EXPECT_EQ(refusal({{"Telefon"}, {"0501234567"}}), "Faylda \"Ad\" sütunu tapılmadı");
    // A file with the right header but just a total row is refused as a whole, with a different
    // message from a missing name column.
    EXPECT_EQ(refusal({{"Ad", "Telefon"}, {"Cəmi", ""}}), "Faylda müştəri tapılmadı");
    EXPECT_EQ(count("customers"), 0);

    // The trigger looks up the customer's name, so it fires when Rauf's own row is already
    // inserted and his opening debt is about to follow. That is the moment at which a half-written
    // customer could be left behind.
    sql("CREATE TRIGGER no_rauf BEFORE INSERT ON customer_payments "
        "WHEN (SELECT name FROM customers WHERE id = NEW.customer_id) = 'Rauf' "
        "BEGIN SELECT RAISE(ABORT, 'disk doludur'); END");
    const Record r = store->_import_customer_rows(text_sheet_rows(
        {{"Ad", "Telefon", "Borc"}, {"Rauf", "0501111111", "10"}, {"Aysel", "0502222222", "20"}}));
    // The failure is kept to its row: Aysel, who comes after Rauf, is still imported. The user
    // reads a general message, not the database's own text.
    EXPECT_EQ(r["created"], 1);
    EXPECT_EQ(r["errors"], Record::parse(R"(["Sətir 2: \"Rauf\" — Məlumat bazanın qaydalarına uyğun )"
                                         R"(gəlmir: dəyişiklik yazılmadı."])"));
    EXPECT_EQ(customers(), (Lines{"Aysel 0502222222 20.00"}));  // Rauf is undone whole
}

TEST_F(CustomerImport, ARemoteCallerSendsTheFileAndNeverNamesAPath) {
    const std::string path = dir.file("musteriler.xlsx");
    write_xlsx(path, CUSTOMER_LIST);
    const std::string bytes = read_file_bytes(path);
    // Naming a path is refused even to the administrator, although the file exists and would
    // import.
    EXPECT_THROW(call_operation(*store, ADMIN, "import_customers_xlsx", Record::array({path}), nullptr),
                 PermissionError);
    // For this caller the refusal does not depend on the path: an empty one is refused as well.
    EXPECT_THROW(call_operation(*store, Caller{"kassir1", false}, "import_customers_xlsx",
                                Record::array({""}), nullptr),
                 PermissionError);
    // The form a client uses: an empty path, the file's bytes as binary and its name. The name may
    // hold a foreign folder and an upper-case extension.
    const Record kwargs{{"path", ""},
                        {"data", Record::binary({bytes.begin(), bytes.end()})},
                        {"filename", "C:\\Users\\kassa\\Müştərilər.XLSX"}};
    const Record r = call_operation(*store, ADMIN, "import_customers_xlsx", nullptr, kwargs);
    EXPECT_EQ(r["created"], 3);
    EXPECT_EQ(count("customers"), 3);
}

// The debts of a file replace opening debts, which only an administrator sets: a user who
// is not one is refused the whole file, by either way in, and nothing is written; the same
// user imports a file without debts.
TEST_F(CustomerImport, AFileWithDebtsIsAnAdministratorsOnly) {
    ASSERT_TRUE(store->add_user("boss", "pass11", "Admin", "Aysel Quliyeva").is_null());
    ASSERT_TRUE(store->add_user("oper", "pass11", "Operator", "Rauf Əliyev").is_null());
    const std::string debts = dir.file("borclu.xlsx"), plain = dir.file("borcsuz.xlsx"),
                      zeros = dir.file("sifir.xlsx");
    // Rauf's empty debt cell lets the test see that he is held back together with Əli, whose debt
    // is what refuses the file.
    write_xlsx(debts, {{"Ad", "Mobil", "Borc"}, {"Əli", "0501234567", "12,5"}, {"Rauf", "0502222222", ""}});
    write_xlsx(zeros, {{"Ad", "Mobil", "Borc"}, {"Əli", "0501234567", "0"}});
    // The "Borc" column is there but empty, so this counts as a file without debts: it is a filled
    // cell that needs the administrator, not the column.
    write_xlsx(plain, {{"Ad", "Mobil", "Borc"}, {"Əli", "0501234567", ""}, {"Rauf", "0502222222", ""}});
    const auto refusal = [&](const std::function<void()>& call) {
        try {
            call();
        } catch (const PermissionError& e) {
            return std::string(e.what());
        }
        return std::string("imported");
    };
    store->set_actor("oper", "Rauf Əliyev");
    // Aysel has no phone either, yet the answer below is the one about debts: the right to set
    // them is tested before the rows.
    const CustomerImportRecords plan = customer_import_records(plan_customer_import(
        varokan::testing::text_sheet_rows({{"Ad", "Borc"}, {"Aysel", "5"}})));
    // A zero debt would also replace an opening debt a customer has.
    for (const std::string& path : {debts, zeros}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(refusal([&] { store->import_customers_xlsx(path); }), DEBTS_ADMIN_ONLY);
    }
    EXPECT_EQ(refusal([&] { store->import_customer_rows(plan.rows, plan.errors); }), DEBTS_ADMIN_ONLY);
    EXPECT_EQ(count("customers"), 0);
    EXPECT_EQ(count("customer_payments"), 0);

    const Record r = store->import_customers_xlsx(plain);
    EXPECT_EQ(r["created"], 2);
    EXPECT_EQ(count("customer_payments"), 0);

    store->set_actor("boss", "Aysel Quliyeva");
    // Both customers exist by now from the operator's import; Əli gains his 12.50 and Rauf's empty
    // cell sets no debt.
    EXPECT_EQ(store->import_customers_xlsx(debts)["debts"], 1);
    EXPECT_EQ(customers(), (Lines{"Rauf 0502222222 0.00", "Əli 0501234567 12.50"}));
}

// The plan a computer read itself goes to the store as records and is written as the file
// would be; records no reading makes are refused whole before anything is written.
TEST_F(CustomerImport, APlanSentAsRecordsIsWrittenAsTheFileAndCheckedFirst) {
    const CustomerImportRecords plan =
        customer_import_records(plan_customer_import(varokan::testing::text_sheet_rows(CUSTOMER_LIST)));
    // Turning the plan into records and back must lose nothing that planned() shows: line, name,
    // phone, group and debt.
    const CustomerImportPlan back = customer_import_plan_of(plan.rows, plan.errors);
    EXPECT_EQ(planned(back), planned(plan_customer_import(varokan::testing::text_sheet_rows(CUSTOMER_LIST))));
    const Record r = store->import_customer_rows(plan.rows, plan.errors);
    EXPECT_EQ(r["created"], 3);
    EXPECT_EQ(r["debts"], 3);
    EXPECT_EQ(r["errors"].size(), 3u) << "the reading's two errors and the row without a phone";
    EXPECT_EQ(r["errors"][0], "Sətir 5: \"Səhv nömrə\" — telefon səhvdir (050-12), yazılmadı");

    // A row the store accepts. The cases below are made from it by spoiling one field, so a
    // refusal can be put down to that field.
    const Record good{{"line", 2}, {"name", "Aysel"}, {"phone", "0501112233"}, {"wholesale", false},
                      {"has_group", false}, {"debt", nullptr}};
    const auto with = [&](const char* key, Record value) {
        Record row = good;
        row[key] = std::move(value);
        return Record::array({row});
    };
    // The first case is not a list at all and the second holds text in place of a row. The others
    // break what a reading guarantees: a line from 1 up as a number, a trimmed name that is not
    // empty, a phone in its ten-digit form and a debt that is a number.
    const Record bad_rows[] = {
        Record("Aysel"),
        Record::array({"Aysel"}),
        with("line", 0),
        with("line", "2"),
        with("name", ""),
        with("name", "  Aysel "),
        with("phone", "050-111-22-33"),
        with("phone", "05011"),
        with("debt", "12"),
    };
    const int before = count("customers");
    for (const Record& rows : bad_rows) {
        SCOPED_TRACE(rows.dump());
        try {
            // The good row goes first, so a store that wrote rows while still checking them would
            // leave Aysel behind and change the count.
            store->import_customer_rows(rows.is_array() ? Record::array({good, rows[0]}) : rows);
            ADD_FAILURE() << "taken";
        } catch (const ValidationError& e) {
            EXPECT_STREQ(e.what(), BAD_IMPORT_ROWS);
        }
    }
    EXPECT_THROW(store->import_customer_rows(Record::array({good}), Record::array({7})), ValidationError);
    EXPECT_EQ(count("customers"), before) << "not even the good row";
    // The same row passes on its own, which shows that the refusals above came from the spoiled
    // parts.
    EXPECT_EQ(store->import_customer_rows(Record::array({good}))["created"], 1);
}

}  // namespace customer_import_test
