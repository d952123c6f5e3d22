// The automatic journal rows of audited store operations: their detail texts, that a
// refused or failing call leaves no row, and that the wrapper changes no result.
#include "store/audit_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/audited.h"
#include "store/clock.h"
#include "store/errors.h"
#include "store/service_tables.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Tests use two ways in: operations called on the store, whose rows are read back with
// audit_details, and the rules called directly through details.
class AuditRules : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        set_fake_now(local_time(2025, 3, 1, 12, 30, 15));
        open("market");
    }

    int64_t row_count() {
        return store->conn().scalar("SELECT COUNT(*) FROM audit_log").get<int64_t>();
    }
    // The defaults reappear in the expected texts: price 0.6 and minimum stock 5 as old values,
    // and 12 "ədəd" as the stock of the deleted product.
    std::string bread(double price = 0.6, double min_stock = 5) {
        Record p = product("Çörək", price);
        p["min_stock"] = min_stock;
        p["unit"] = "ədəd";
        return add_product_with(*store, p, {{"stock", 12}});
    }
    // The detail text the rule of `op` makes, called directly.
    std::optional<std::string> details(const std::string& op, const Record& args,
                                       const Record& before, const Record& result) {
        // Runs neither the operation nor the rule's own capture, so the test supplies `before` and
        // `result` itself. An operation without a rule makes `at` throw instead of passing
        // unnoticed.
        return AUDIT_RULES().at(op).details(*store, args, before, result);
    }
};

TEST_F(AuditRules, InstalledOnceForEveryAuditedOperationOfTheList) {
    const size_t count = _install_audit();
    // A second installation must be harmless and report the same count as the first.
    EXPECT_EQ(_install_audit(), count);
    std::vector<std::string> names;
    for (const auto& [name, rule] : AUDIT_RULES()) names.push_back(name);
    // The names are compared in the order the table gives them, which is alphabetical. A newly
    // audited operation has to be added here in its place.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "add_user", "cancel_receipt", "cancel_stock_doc", "change_password", "delete_expense",
                         "delete_payment", "delete_product", "delete_receipt", "delete_role",
                         "delete_sale", "edit_receipt", "refund_sale", "rename_user",
                         "restore_receipt", "save_bonus_settings", "save_promo",
                         "save_role", "set_active", "set_customer_bonus", "update_payment",
                         "update_product", "update_user", "wipe"}));
    // One call, one row: the wrapper is not stacked.
    store->save_promo(false, 0);
    EXPECT_EQ(audit_details("Aksiya"), (std::vector<std::string>{"söndürüldü"}));
}

TEST_F(AuditRules, ValuesOfDetailTexts) {
    struct Case {
        Record value;
        std::string text;
    };
    // Numbers keep six significant digits and lose trailing zeros: 1234567 becomes 1.23457e+06 and
    // 5.0 becomes 5. Null reads "None", true reads 1, and text passes unchanged.
    const std::vector<Case> cases = {
        {1234567, "1.23457e+06"}, {0.6, "0.6"},   {5.0, "5"},     {0.00001, "1e-05"}, {true, "1"},
        {nullptr, "None"},        {"777", "777"}, {-2.5, "-2.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(_fmt(c.value), c.text) << c.value.dump();

    struct Outcome {
        Record result;
        bool ok;
    };
    // A refusal is false or a text, since operations return their error message as text; even an
    // empty text counts. Null, true, numbers and containers mean success, empty containers
    // included.
    const std::vector<Outcome> outcomes = {
        {nullptr, true},
        {true, true},
        {3, true},
        {Record::object(), true},
        {Record::array(), true},
        {false, false},
        {"Satış tapılmadı", false},
        {"", false},
    };
    for (const Outcome& o : outcomes) EXPECT_EQ(_ok(o.result), o.ok) << o.result.dump();
}

TEST_F(AuditRules, ProductEditNamesTheChangedTrackedFields) {
    const std::string id = bread();
    // Two changed fields share one row, joined by a semicolon, in the form old → new.
    store->update_product(id, {{"price", 0.7}, {"min_stock", 10}});
    // The row begins with the name after the change, so this one reads "Bulka — ad: Çörək →
    // Bulka".
    store->update_product(id, {{"name", "Bulka"}});
    store->update_product(id, {{"cost", 1234567}, {"barcode", "777"}});
    store->update_product(id, {{"plu", 12}, {"quick", 1}});  // no tracked field
    // There is no such product to compare with, so this call leaves no row either.
    store->update_product("missing", {{"price", 2}});
    EXPECT_EQ(audit_details("Məhsul dəyişdirildi"),
              (std::vector<std::string>{
                  "Çörək — satış qiyməti: 0.6 → 0.7; min. stok: 5 → 10",
                  "Bulka — ad: Çörək → Bulka",
                  "Bulka — maya: 0.3 → 1.23457e+06; barkod:  → 777",
              }));
    // A field the old record lacks reads as absent.
    Record before = _prod(*store, id);
    before.erase("barcode");
    // The diff sets the given old record against the product as it is stored now. The erased
    // barcode prints as "None", while the empty one in the row above prints as nothing.
    EXPECT_EQ(_product_diff(*store, before, nullptr, id, Record::object()),
              std::optional<std::string>("Bulka — barkod: None → 777"));
}

TEST_F(AuditRules, ProductDeletionOnlyOfAListedProduct) {
    const std::string id = bread(0.7);
    store->delete_product("missing");
    store->delete_product(id);
    // The text needs the name, stock and price as they stood before the deletion. The price is
    // written with two decimals, 0.7 as 0.70, while the stock stays a bare 12.
    EXPECT_EQ(audit_details("Məhsul silindi"),
              (std::vector<std::string>{"Çörək (stok 12 ədəd, qiymət 0.70)"}));
}

TEST_F(AuditRules, SaleDeletionKeepsTheResultAndSkipsAMissingSale) {
    const std::string id = bread(0.7);
    // Two loaves at 0.7 make the 1.4 that the row shows as 1.40 ₼.
    const Record sale = store->add_sale(
        Record::array({{{"product_id", id}, {"name", "Çörək"}, {"price", 0.7}, {"quantity", 2}}}),
        1.4, "Nəğd", "Kassir Bir", "kassir1");
    const std::string sid = sale["id"].get<std::string>();
    // The error text has to come back through the wrapper unchanged, and being a text it also
    // means that no row is written.
    EXPECT_EQ(store->delete_sale("nosuchsale"), std::optional<std::string>("Satış tapılmadı"));
    EXPECT_EQ(store->delete_sale(sid, true), std::nullopt);
    // The row names the receipt by the first 12 characters of the sale's id in capitals. The cast
    // to unsigned char is needed because toupper is undefined for negative values.
    std::string head = sid.substr(0, 12);
    for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(audit_details("Satış silindi"),
              (std::vector<std::string>{"Çek " + head + " — 1.40 ₼, Kassir Bir"}));
}

TEST_F(AuditRules, ExpenseDeletionReadsTheRowBeforeTheCall) {
    const Record with_party =
        store->add_expense("Kommunal", 25.5, "Nəğd", "", "", "", nullptr, "Azərişıq");
    const Record without_party = store->add_expense("Nəqliyyat", 3);
    EXPECT_EQ(store->delete_expense("missing"), Record("Xərc tapılmadı"));
    EXPECT_TRUE(store->delete_expense(with_party).is_null());
    EXPECT_TRUE(store->delete_expense(without_party).is_null());
    // Rows stand in the order of the deletions, and the refused one is missing. Category and party
    // are joined with a space even when the party is empty, hence the two spaces before the dash
    // in the second text.
    EXPECT_EQ(audit_details("Xərc silindi"),
              (std::vector<std::string>{"Kommunal Azərişıq — 25.50 ₼",
                                        "Nəqliyyat  — 3.00 ₼"}));
}

TEST_F(AuditRules, PromotionAndBonusSettings) {
    // Refused with a message, so it adds nothing to the three rows expected below.
    EXPECT_EQ(store->save_promo(true, "abc"), std::optional<std::string>("Faizi rəqəmlə yazın."));
    // When the promotion is switched off the text leaves out the percentage, although 5 was given.
    EXPECT_EQ(store->save_promo(false, 5), std::nullopt);
    // The comma is read as a decimal point and the row shows the number as 7.5, not the text as
    // typed.
    EXPECT_EQ(store->save_promo(true, "7,5"), std::nullopt);
    EXPECT_EQ(store->save_promo(true, 10), std::nullopt);
    EXPECT_EQ(
        audit_details("Aksiya"),
        (std::vector<std::string>{"söndürüldü", "aktiv edildi: −7.5%", "aktiv edildi: −10%"}));

    // A returned value is the refusal, so only the next call leaves a row.
    EXPECT_TRUE(store->save_bonus_settings("abc", 10, 1).has_value());
    EXPECT_EQ(store->save_bonus_settings("2", 10, 1.5), std::nullopt);
    EXPECT_EQ(audit_details("Bonus faizləri"),
              (std::vector<std::string>{"alıcı 2%, min. çek 10, satıcı 1.5%"}));
}

TEST_F(AuditRules, CustomerBonusRowOnlyForAFoundCustomerAndAStoredValue) {
    insert_customer(*store, "c1", "Aysel", {{"bonus", 4}});
    // The row shows the stored number, 12.50, beside the old bonus 4.00 that was read before the
    // change.
    store->set_customer_bonus("c1", "12,5");
    // The exception passes through the wrapper, and the failed call leaves no row.
    EXPECT_THROW(store->set_customer_bonus("c1", -1), ValidationError);
    // The call returns normally, yet there is no customer to name in a row, so none is written.
    store->set_customer_bonus("nobody", 3);
    EXPECT_EQ(audit_details("Müştəri bonusu dəyişdirildi"),
              (std::vector<std::string>{"Aysel: 4.00 → 12.50"}));
}

TEST_F(AuditRules, RoleChangesAndDeletions) {
    EXPECT_TRUE(store->save_role("Satıcı", "Kassir", Record::array({"pos"})).is_null());
    // The fourth argument is the role's former name. When given, the row shows both names, "Satıcı
    // → Satıcı 2".
    EXPECT_TRUE(store->save_role("Satıcı 2", "Kassir", Record::array({"pos", "history"}), "Satıcı")
                    .is_null());
    // Null in place of the list of sections is accepted, and the row ends after the colon.
    EXPECT_TRUE(store->save_role("Anbar", "Operator", nullptr).is_null());
    EXPECT_FALSE(store->save_role("Anbar", "Operator", nullptr).is_null());  // taken: no row
    // The role Admin cannot be deleted; the refusal leaves the deletion of "Anbar" as the single
    // row.
    EXPECT_FALSE(store->delete_role("Admin").is_null());
    EXPECT_TRUE(store->delete_role("Anbar").is_null());
    EXPECT_EQ(audit_details("Rol dəyişdirildi"),
              (std::vector<std::string>{"Satıcı (Kassir): pos",
                                        "Satıcı → Satıcı 2 (Kassir): pos, history",
                                        "Anbar (Operator): "}));
    EXPECT_EQ(audit_details("Rol silindi"), (std::vector<std::string>{"Anbar"}));
}

TEST_F(AuditRules, WipeNamesEachGroupByItsTitle) {
    // Goes through the groups in table order, so the rows must match the titles collected below in
    // the same order.
    for (const auto& [key, title] : WIPE_TARGETS) EXPECT_TRUE(store->wipe(key, false).is_null());
    EXPECT_FALSE(store->wipe("everything", false).is_null());  // refused: no row
    std::vector<std::string> titles;
    for (const auto& [key, title] : WIPE_TARGETS) titles.push_back(title);
    // The table provides both the calls and the expected titles, so a lost entry would not show in
    // the comparison. The fixed count and the first and last titles catch that.
    ASSERT_EQ(titles.size(), 9u);
    EXPECT_EQ(titles.front(), "Satışlar, çeklər və növbələr");
    EXPECT_EQ(titles.back(), "Sair xərclər");
    EXPECT_EQ(audit_details("Məlumatlar silindi (servis)"), titles);
}

// Rules of operations whose texts depend only on their arguments and captured record.
TEST_F(AuditRules, DetailTextsOfDocumentUserAndServiceOperations) {
    // An empty `text` means that the rule declines to write a row.
    struct Case {
        std::string op;
        Record args;
        Record before;
        Record result;
        std::optional<std::string> text;
    };
    const Record receipt = {{"invoice_no", "Q-7"}, {"supplier", "Azersun"}, {"total", 12.5}};
    // With no invoice number the text falls back to the first eight characters of the receipt's
    // id, "abcdef12" from "abcdef123456". The null supplier leaves an empty place between two
    // spaces.
    const Record bare_receipt = {{"invoice_no", ""}, {"supplier", nullptr}, {"total", 40}};
    const Record rid = {{"rid", "abcdef123456"}, {"restore_stock", true}};
    const Record payment = {{"id", "p1"}, {"amount", 150}};
    const Record user = {{"username", "kassir1"}, {"full_name", "Kassir Bir"}, {"role", "Kassir"}};
    // A refusal in `result`, or a missing or empty `before` where the rule needs the old record,
    // gives no text. An edit that changes nothing still gives one, "kassir1: ". Names are trimmed
    // before they are compared, so renaming kassir1 to " kassir1 " counts as no change, and "
    // Aysel " is shown without blanks. A null new amount reads as a dash. The password texts name
    // the login, with a remark added when must_change is true.
    const std::vector<Case> cases = {
        {"delete_receipt", rid, receipt, nullptr, "Qaimə № Q-7 — Azersun 12.50 ₼"},
        {"delete_receipt", rid, bare_receipt, nullptr, "Qaimə № abcdef12 —  40.00 ₼"},
        {"delete_receipt", rid, receipt, "Qaimə tapılmadı", std::nullopt},
        {"delete_receipt", rid, Record::object(), nullptr, std::nullopt},
        {"delete_payment", {{"pid", "p1"}}, payment, nullptr, "150.00 ₼"},
        {"delete_payment", {{"pid", "p1"}}, Record::object(), nullptr, std::nullopt},
        {"update_payment",
         {{"pid", "p1"}, {"amount", nullptr}},
         payment,
         nullptr,
         "məbləğ 150.00 → —"},
        {"update_payment",
         {{"pid", "p1"}, {"amount", 120.5}},
         payment,
         nullptr,
         "məbləğ 150.00 → 120.50"},
        {"add_user",
         {{"username", "kassir2"},
          {"password", "s3cret"},
          {"role", "Kassir"},
          {"full_name", "Leyla"}},
         nullptr,
         nullptr,
         "Leyla (kassir2) — Kassir"},
        {"add_user", {{"username", "x"}}, nullptr, "Bu ad artıq var", std::nullopt},
        {"update_user",
         {{"username", "kassir1"}, {"full_name", "Kassir Bir"}, {"role", "Kassir"}},
         user,
         nullptr,
         "kassir1: "},
        {"update_user",
         {{"username", "kassir1"}, {"full_name", " Aysel "}, {"role", "Operator"}},
         user,
         nullptr,
         "kassir1: ad Kassir Bir → Aysel; rol Kassir → Operator"},
        {"update_user",
         {{"username", "kassir1"}, {"full_name", "A"}, {"role", "Kassir"}},
         nullptr,
         nullptr,
         std::nullopt},
        {"set_active",
         {{"username", "kassir1"}, {"active", true}},
         nullptr,
         nullptr,
         "kassir1 — aktiv edildi"},
        {"set_active",
         {{"username", "kassir1"}, {"active", false}},
         nullptr,
         nullptr,
         "kassir1 — bloklandı"},
        {"change_password",
         {{"username", "kassir1"}, {"new_password", "9999"}, {"must_change", false}},
         nullptr,
         true,
         "kassir1"},
        {"change_password",
         {{"username", "kassir1"}, {"new_password", "9999"}, {"must_change", true}},
         nullptr,
         true,
         "kassir1 (Admin tərəfindən sıfırlandı)"},
        {"change_password",
         {{"username", "kassir1"}, {"new_password", "1"}, {"must_change", true}},
         nullptr,
         "Şifrə ən azı 4 simvol olmalıdır",
         std::nullopt},
        {"rename_user",
         {{"old", "kassir1"}, {"new", " kassa "}},
         nullptr,
         nullptr,
         "kassir1 → kassa"},
        {"rename_user", {{"old", "kassir1"}, {"new", " kassir1 "}}, nullptr, nullptr, std::nullopt},
        {"wipe",
         {{"target", "sales"}, {"restore_stock", false}},
         nullptr,
         nullptr,
         "Satışlar, çeklər və növbələr"},
        {"wipe",
         {{"target", "stock"}},
         nullptr,
         nullptr,
         "Malların stoku (qalıq 0 olur, mallar qalır)"},
        {"wipe", {{"target", "orders"}}, nullptr, nullptr, "orders"},  // a group with no title
        {"wipe", {{"target", "everything"}}, nullptr, "Naməlum bölmə", std::nullopt},
        {"delete_sale", {{"sale_id", "abc"}}, {{"total", 2}}, nullptr, "Çek ABC — 2.00 ₼, "},
        {"delete_sale", {{"sale_id", "abc"}}, {{"total", 2}}, "Satış tapılmadı", std::nullopt},
        {"refund_sale", {{"sale_id", "abc"}, {"reason", ""}}, {{"total", 2}}, false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(details(c.op, c.args, c.before, c.result), c.text)
            << c.op << " " << c.args.dump();
}

// A detail that cannot be made (a needed field missing, an amount that is no number).
TEST_F(AuditRules, DetailsThatCannotBeMadeFail) {
    // In turn: the expense has no category, the old amount is not a number, the new bonus is not a
    // number. The rules are called directly here, so their exceptions reach the test; in an
    // audited operation the wrapper holds them back.
    EXPECT_ANY_THROW(details("delete_expense", {{"eid", "e1"}}, {{"amount", 3}}, nullptr));
    EXPECT_ANY_THROW(details("delete_payment", {{"pid", "p1"}}, {{"amount", "x"}}, nullptr));
    EXPECT_ANY_THROW(details("set_customer_bonus", {{"cid", "c1"}, {"value", "abc"}},
                             {{"name", "Aysel"}, {"bonus", 1}}, nullptr));
}

TEST_F(AuditRules, WrapperSwallowsRuleFailuresAndPassesOperationErrors) {
    AuditRule rule;
    rule.action = "Sınaq";
    // Throws on every call, so the rest of the test also runs through a failed capture.
    rule.before = [](DataStore&, const Record&) -> Record { throw std::runtime_error("before"); };
    rule.details = [](DataStore&, const Record&, const Record& before,
                      const Record& result) -> std::optional<std::string> {
        // After the failed capture `before` has to arrive as null. If it did not, the row expected
        // at the end would read "captured" instead of "ok".
        if (!before.is_null()) return "captured";
        if (result == "fail") throw std::runtime_error("details");
        return text_of(result);
    };
    auto call = [&](Record answer) {
        return ops::run_audited<Record>(
            *store, rule, [] { return ops::args_record({}); }, [&] { return answer; });
    };
    // The details throw for this result, so the row is lost, but the caller still gets the
    // operation's own answer.
    EXPECT_EQ(call("fail"), Record("fail"));
    EXPECT_EQ(call("ok"), Record("ok"));
    // The reverse case: an error of the operation itself must reach the caller, since it is the
    // answer to the call.
    EXPECT_THROW(ops::run_audited<Record>(
                     *store, rule, [] { return ops::args_record({}); },
                     []() -> Record { throw ValidationError("refused"); }),
                 ValidationError);
    // Three calls leave one row: "fail" lost its text, the refused call never had a result, and
    // "ok" was written in spite of the failed capture.
    EXPECT_EQ(audit_details("Sınaq"), (std::vector<std::string>{"ok"}));
}

}  // namespace
