#include <gtest/gtest.h>

#include <cstdio>

#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/errors.h"
#include "store/safe_book.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class Expenses : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        set_fake_now(local_time(2026, 3, 15, 12, 0, 0));
        // The open shift that drawer expenses are paid out of.
        insert_shift(*store, "s1", {{"status", "open"}});
    }
    // A plain drawer expense at a chosen time.
    std::string expense(const std::string& category, double amount, const std::string& at,
                        const std::string& party = "", const std::string& note = "") {
        return store->add_expense(category, amount, "Nəğd", note, "", "", at, party, nullptr,
                                  false);
    }
    std::string safe_paid(const std::string& category, double amount,
                          const std::string& party = "") {
        return store->add_expense(category, amount, "Kart", "", "Admin", "admin1", nullptr, party,
                                  "s1", true);
    }
    Record move_of(const std::string& eid) {
        return store->conn().query_one(
            "SELECT * FROM safe_moves WHERE kind = 'expense' AND ref = ?", {eid});
    }
    Texts ids(const Records& rows) {
        Texts out;
        for (const Record& r : rows) out.push_back(r["id"]);
        return out;
    }
    Texts names(const Record& list) { return list.get<Texts>(); }
    // A time of that day, `second` seconds after 08:00.
    static std::string day_iso(int year, int month, int day, int second) {
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day,
                      8 + second / 3600, second / 60 % 60, second % 60);
        return text;
    }
};

TEST_F(Expenses, AmountsAreRoundedAsMoneyAndMustBePositive) {
    const std::vector<std::pair<Record, double>> stored = {
        {0.005, 0.01}, {2.675, 2.68}, {"12.5", 12.5}, {10.125, 10.13}};
    for (const auto& [amount, expected] : stored) {
        const Record id = store->add_expense("Digər", amount);
        EXPECT_EQ(store->get_expense(id)["amount"], expected) << amount;
    }
    const std::vector<std::pair<Record, std::string>> refused = {
        {0.004, "Məbləğ 0-dan böyük olmalıdır"},
        {-1, "Məbləğ 0-dan böyük olmalıdır"},
        {"on manat", "Məbləğ rəqəmlə yazılmalıdır"},
        {"", "Məbləğ rəqəmlə yazılmalıdır"},
    };
    for (const auto& [amount, message] : refused)
        expect_refused([&] { store->add_expense("Digər", amount); }, message);
    // The amount is checked before the category.
    expect_refused([&] { store->add_expense("   ", 0); }, "Məbləğ 0-dan böyük olmalıdır");
    expect_refused([&] { store->add_expense("   ", 5); }, "Kateqoriya seçilməyib");
    EXPECT_EQ(count("expenses"), 4);
}

TEST_F(Expenses, RecordedFieldsAreTrimmedAndKept) {
    const Record id = store->add_expense("  İcarə ", 300, "Köçürmə", " may ", "Admin", "admin1",
                                         "2026-03-01T09:00:00", " Bina ", "s1", false);
    const Record e = store->get_expense(id);
    EXPECT_EQ(e["category"], "İcarə");
    EXPECT_EQ(e["method"], "Köçürmə");
    EXPECT_EQ(e["note"], "may");
    EXPECT_EQ(e["party"], "Bina");
    EXPECT_EQ(e["user"], "Admin");
    EXPECT_EQ(e["username"], "admin1");
    EXPECT_EQ(e["created_at"], "2026-03-01T09:00:00");
    EXPECT_EQ(e["shift_id"], "s1");
    EXPECT_EQ(e["from_safe"], false);
    EXPECT_EQ(count("safe_moves"), 0);
    const Record plain = store->get_expense(store->add_expense("Su", 1));
    EXPECT_EQ(plain["method"], "Nəğd");
    EXPECT_EQ(plain["created_at"], "2026-03-15T12:00:00");
    EXPECT_TRUE(plain["shift_id"].is_null());
    EXPECT_TRUE(store->get_expense("nope").is_null());
}

TEST_F(Expenses, PaidFromSafeIsCashWithoutShiftAndOwnsOneMove) {
    store->safe_add("in", 100, "", "", "");
    const std::string id = store->add_expense(" İcarə ", 40, "Kart", " mart ", "Admin", "admin1",
                                              "2026-03-02T10:00:00", " Bina ", "s1", true);
    const Record e = store->get_expense(id);
    EXPECT_EQ(e["method"], "Nəğd");
    EXPECT_TRUE(e["shift_id"].is_null());
    EXPECT_EQ(e["from_safe"], true);

    const Record m = move_of(id);
    EXPECT_EQ(m["amount"], 40.0);
    EXPECT_EQ(m["created_at"], "2026-03-02T10:00:00");
    EXPECT_EQ(m["note"], "Xərc: İcarə • Bina • mart");
    EXPECT_EQ(m["user"], "Admin");
    EXPECT_EQ(m["username"], "admin1");
    EXPECT_TRUE(m["shift_id"].is_null());
    EXPECT_EQ(count("safe_moves"), 2);
    EXPECT_EQ(safe_balance_now(*store), 60.0);
}

TEST_F(Expenses, SafeThatCannotPayWritesNothing) {
    store->safe_add("in", 30, "", "", "");
    expect_refused([&] { safe_paid("İcarə", 30.01); },
                   "Seyfdə kifayət qədər pul yoxdur (qalıq 30.00 ₼)");
    EXPECT_EQ(count("expenses"), 0);
    EXPECT_EQ(count("safe_moves"), 1);
}

TEST_F(Expenses, FailedSafeWriteLeavesNeitherSide) {
    store->safe_add("in", 100, "", "", "");
    const std::string kept = safe_paid("İcarə", 50);
    auto fail_on = [&](const std::string& event) {
        store->conn().exec("CREATE TRIGGER fail_" + event + " BEFORE " + event +
                           " ON safe_moves BEGIN SELECT RAISE(ABORT, 'disk'); END;");
    };
    fail_on("INSERT");
    EXPECT_ANY_THROW(safe_paid("Reklam", 10));
    EXPECT_EQ(count("expenses"), 1);

    fail_on("UPDATE");
    EXPECT_ANY_THROW(store->update_expense(kept, "Reklam", 20));
    EXPECT_EQ(store->get_expense(kept)["amount"], 50.0);
    EXPECT_EQ(store->get_expense(kept)["category"], "İcarə");

    fail_on("DELETE");
    EXPECT_ANY_THROW(store->delete_expense(kept));
    EXPECT_FALSE(store->get_expense(kept).is_null());
    EXPECT_EQ(safe_balance_now(*store), 50.0);
}

TEST_F(Expenses, CorrectingSafePaidExpenseTestsOnlyTheIncrease) {
    store->safe_add("in", 70, "", "", "");
    const std::string id = safe_paid("İcarə", 50, "Bina");
    ASSERT_EQ(safe_balance_now(*store), 20.0);
    expect_refused([&] { store->update_expense(id, "İcarə", 80); },
                   "Seyfdə kifayət qədər pul yoxdur (qalıq 20.00 ₼)");
    EXPECT_EQ(move_of(id)["amount"], 50.0);

    store->update_expense(id, " Kirayə ", 70, "Kart", " yeni ", " Anbar ", "Admin");
    EXPECT_EQ(safe_balance_now(*store), 0.0);
    store->update_expense(id, "Kirayə", 30, "Kart", "", "", "Admin");
    EXPECT_EQ(safe_balance_now(*store), 40.0);

    const Record e = store->get_expense(id);
    EXPECT_EQ(e["method"], "Nəğd");
    EXPECT_EQ(e["amount"], 30.0);
    EXPECT_EQ(e["user"], "Admin");
    EXPECT_EQ(e["created_at"], "2026-03-15T12:00:00");
    const Record m = move_of(id);
    EXPECT_EQ(m["amount"], 30.0);
    EXPECT_EQ(m["note"], "Xərc: İcarə • Bina");  // the move keeps its note

    const Records audit = store->conn().query(
        "SELECT details FROM audit_log WHERE action = 'Xərc düzəldildi' ORDER BY id");
    ASSERT_EQ(audit.size(), 2u);
    EXPECT_EQ(audit[0]["details"], "İcarə 50.00 ₼ → Kirayə 70.00 ₼ — Admin");
    EXPECT_EQ(audit[1]["details"], "Kirayə 70.00 ₼ → Kirayə 30.00 ₼ — Admin");
}

TEST_F(Expenses, CorrectionRefusalsAndDrawerExpenses) {
    expect_refused([&] { store->update_expense("nope", "Digər", 5); }, "Xərc tapılmadı");
    const std::string id = store->add_expense("Digər", 5, "Nəğd", "", "K", "k", nullptr, "", "s1");
    expect_refused([&] { store->update_expense(id, "Digər", 0.001); },
                   "Məbləğ 0-dan böyük olmalıdır");
    expect_refused([&] { store->update_expense(id, " ", 5); }, "Kateqoriya seçilməyib");
    store->update_expense(id, "Digər", 500, "Kart");  // not from the safe: no balance test
    const Record e = store->get_expense(id);
    EXPECT_EQ(e["method"], "Kart");
    EXPECT_EQ(e["shift_id"], "s1");
    EXPECT_EQ(count("safe_moves"), 0);
}

TEST_F(Expenses, ChangesTouchOnlyTheExpensesOwnMove) {
    store->safe_add("in", 100, "", "", "");
    const std::string a = safe_paid("İcarə", 10);
    const std::string b = safe_paid("Reklam", 20);
    // A move of another kind that happens to carry the same reference.
    store->conn().transaction([&] {
        SafeMove move("supplier", 5);
        move.ref = a;
        move.id = "sup";
        SafeBook(store->conn()).insert(move);
    });

    store->update_expense(a, "İcarə", 15);
    EXPECT_EQ(move_of(b)["amount"], 20.0);
    EXPECT_EQ(store->conn().scalar("SELECT amount FROM safe_moves WHERE id = 'sup'"), 5.0);

    EXPECT_TRUE(store->delete_expense(a).is_null());
    EXPECT_TRUE(move_of(a).is_null());
    EXPECT_FALSE(move_of(b).is_null());
    EXPECT_EQ(store->conn().scalar("SELECT COUNT(*) FROM safe_moves WHERE id = 'sup'"), 1);
    EXPECT_EQ(safe_balance_now(*store), 75.0);

    EXPECT_EQ(store->delete_expense(a), "Xərc tapılmadı");
    EXPECT_EQ(count("safe_moves"), 3);
}

TEST_F(Expenses, ListingFiltersAndOrder) {
    const std::string first = expense("İcarə", 10, "2026-03-01T00:00:00", "Bina", "mart");
    const std::string mid = expense("Reklam", 20, "2026-03-05T10:00:00", "", "50% endirim");
    const std::string last = expense("Nəqliyyat", 30, "2026-03-08T00:00:00", "Taksi");
    EXPECT_EQ(ids(store->list_expenses()), (Texts{last, mid, first}));
    // The start is inclusive, the end exclusive.
    EXPECT_EQ(ids(store->list_expenses("2026-03-01", "2026-03-08")), (Texts{mid, first}));
    EXPECT_EQ(ids(store->list_expenses("", "", "Reklam")), (Texts{mid}));
    EXPECT_EQ(ids(store->list_expenses(nullptr, nullptr, nullptr, nullptr, 2)), (Texts{last, mid}));

    const std::vector<std::pair<std::string, Texts>> searches = {
        {"TAKSİ", {}},                       // İ lower-cases to i with a combining dot
        {"TAKSI", {last}},                   // the party matches
        {"icarə", {}},                       // a plain i does not meet İ
        {"İCARƏ", {first}},                  // the same letters with the dotted capital do
        {"MART", {first}},                   // the note matches
        {"50%", {mid}},                      // a typed "%" is a plain character
        {"0%", {mid}},      {"r_k", {}},     // so is "_": "Reklam" holds no "r_k"
        {"5%e", {}},
    };
    for (const auto& [q, expected] : searches)
        EXPECT_EQ(ids(store->list_expenses(nullptr, nullptr, nullptr, q)), expected) << q;
}

TEST_F(Expenses, SummaryByCategory) {
    const Record empty = store->expense_summary("2027-01-01", "2027-02-01");
    EXPECT_EQ(empty.dump(), R"({"total":0.0,"count":0,"by_category":{}})");

    expense("Reklam", 0.1, "2026-03-01T10:00:00");
    expense("Reklam", 0.2, "2026-03-02T10:00:00");
    expense("İcarə", 0.3, "2026-03-03T10:00:00");  // newest of the equal totals
    expense("Digər", 5, "2026-02-27T10:00:00");    // outside the period
    expense("Su", 1, "2026-03-02T11:00:00");
    const Record s = store->expense_summary("2026-03-01", "2026-04-01");
    EXPECT_EQ(s["count"], 4);
    EXPECT_EQ(s["total"], 1.6);
    EXPECT_EQ(s["by_category"].dump(), R"({"Su":1.0,"İcarə":0.3,"Reklam":0.3})");
}

TEST_F(Expenses, CategoryListFollowsDefaultsSavedAndUsedNames) {
    EXPECT_EQ(names(store->expense_categories()), EXPENSE_CATEGORIES);
    expense("Su", 1, "2026-03-01T00:00:00");
    expense("İcarə", 1, "2026-03-01T00:00:00");
    Texts expected = EXPENSE_CATEGORIES;
    expected.push_back("Su");
    for (const char* saved : {"", "[]", "not json", "{\"a\": 1}"}) {
        store->set_meta("expense_categories", saved);
        EXPECT_EQ(names(store->expense_categories()), expected) << saved;
    }

    sql("DELETE FROM meta WHERE key = 'expense_categories'");
    EXPECT_EQ(store->add_expense_category("  Bank xərci "), "Bank xərci");
    expected.push_back("Bank xərci");
    EXPECT_EQ(names(store->expense_categories()), expected);
    // The saved list is whole and keeps non-ASCII letters as they are.
    const std::string stored = store->get_meta("expense_categories", nullptr);
    EXPECT_NE(stored.find("\"İcarə\", \"Əmək haqqı\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"Su\", \"Bank xərci\"]"), std::string::npos) << stored;
}

TEST_F(Expenses, AddingCategoryRefusesBlankLongAndCaseDuplicates) {
    const std::string forty(40, 'a');
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"   ", "Kateqoriyanın adını yazın"},
        {forty + "b", "Ad ən çox 40 simvol ola bilər"},
        {"İCARƏ", "Bu kateqoriya artıq var"},
        {"reklam", "Bu kateqoriya artıq var"},
    };
    for (const auto& [name, message] : refused)
        expect_refused([&] { store->add_expense_category(name); }, message);
    // İ lower-cases to i with a combining dot, so a plain I is another name; a plain i
    // then meets that one.
    for (const std::string& name :
         Texts{"ICARƏ", forty, std::string(20, 'a') + "əəəəəəəəəəəəəəəəəəəə"})
        EXPECT_EQ(store->add_expense_category(name), name);
    expect_refused([&] { store->add_expense_category("icarə"); }, "Bu kateqoriya artıq var");
}

TEST_F(Expenses, PartiesAreDistinctSortedAndNonEmpty) {
    expense("Əmək haqqı", 1, "2026-03-01T00:00:00", "Vüsal");
    expense("Əmək haqqı", 1, "2026-03-02T00:00:00", "Anar");
    expense("Əmək haqqı", 1, "2026-03-03T00:00:00", "Anar");
    expense("İcarə", 1, "2026-03-03T00:00:00", "Bina");
    expense("İcarə", 1, "2026-03-03T00:00:00", "  ");
    EXPECT_EQ(names(store->expense_parties("Əmək haqqı")), (Texts{"Anar", "Vüsal"}));
    EXPECT_EQ(names(store->expense_parties(nullptr)), (Texts{"Anar", "Bina", "Vüsal"}));
    EXPECT_EQ(names(store->expense_parties("Su")), Texts{});
}

TEST_F(Expenses, SearchTypedWildcardsAreLiteralAndThePercentRowIsTheOnlyHit) {
    const std::string pct = expense("Reklam", 1, "2026-03-01T00:00:00", "", "50% endirim");
    expense("Reklam", 1, "2026-03-02T00:00:00", "", "500 endirim");
    expense("Digər", 1, "2026-03-03T00:00:00", "a_b", "");
    const std::string under = expense("Digər", 1, "2026-03-04T00:00:00", "a_b", "");
    expense("Digər", 1, "2026-03-05T00:00:00", "axb", "");
    EXPECT_EQ(ids(store->list_expenses(nullptr, nullptr, nullptr, "50%")), Texts{pct});
    EXPECT_EQ(store->list_expenses(nullptr, nullptr, nullptr, "a_b").size(), 2u);
    EXPECT_EQ(ids(store->list_expenses(nullptr, nullptr, nullptr, "a_b", 1)), Texts{under});
    EXPECT_EQ(store->expense_totals(nullptr, nullptr, nullptr, "a_b")["count"], 2);
}

TEST_F(Expenses, AnAmountAboveThePaymentLimitIsRefusedAsAMisreadBarcode) {
    const std::string id = expense("Digər", 5, "2026-03-01T00:00:00");
    const std::string refusal = "Məbləğ çox böyükdür (10,000,000.01 ₼) — yəqin ki, barkod səhvən "
                                "ödəniş xanasına oxunub. Məbləği yoxlayın.";
    expect_refused([&] { store->add_expense("Digər", 10000000.01); }, refusal);
    expect_refused([&] { store->add_expense("Digər", "476012345"); },
                   "Məbləğ çox böyükdür (476,012,345.00 ₼) — yəqin ki, barkod səhvən "
                   "ödəniş xanasına oxunub. Məbləği yoxlayın.");
    expect_refused([&] { store->update_expense(id, "Digər", 10000000.01); }, refusal);
    EXPECT_EQ(store->get_expense(id)["amount"], 5.0);
    EXPECT_EQ(count("expenses"), 1);
    EXPECT_EQ(store->get_expense(store->add_expense("Digər", 10000000))["amount"], 10000000.0);
}

TEST_F(Expenses, ADialogsIdBooksTheExpenseOnceHoweverOftenItIsSent) {
    store->safe_add("in", 100, "", "", "");
    const Record first = store->add_expense("İcarə", 40, "Nəğd", "", "", "", nullptr, "", nullptr,
                                            true, "dlg-1");
    EXPECT_EQ(first, "dlg-1");
    // The retry after a time-out carries the same id and, say, a changed amount: still one.
    EXPECT_EQ(store->add_expense("İcarə", 45, "Nəğd", "", "", "", nullptr, "", nullptr, true,
                                 "dlg-1"),
              "dlg-1");
    EXPECT_EQ(count("expenses"), 1);
    EXPECT_EQ(store->get_expense("dlg-1")["amount"], 40.0);
    EXPECT_EQ(safe_balance_now(*store), 60.0);
    // Without an id every call is a new expense.
    EXPECT_NE(store->add_expense("Su", 1), store->add_expense("Su", 1));
    EXPECT_EQ(count("expenses"), 3);
}

TEST_F(Expenses, OnlyTheExpensesSectionWritesOutsideAShiftAndRowsKeepTheActingUser) {
    struct Case {
        const char* actor;
        bool allowed;
    };
    const std::string till = store->add_expense("Digər", 5, "Nəğd", "", "", "", nullptr, "", "s1");
    for (const Case& c : {Case{"kassir1", false}, Case{"operator1", false}, Case{"admin1", true},
                          Case{"SV", true}}) {
        SCOPED_TRACE(c.actor);
        store->set_actor(c.actor, "Həqiqi Ad");
        if (c.allowed) {
            const Record id = store->add_expense("İcarə", 10, "Kart", "", "Başqası", "other");
            const Record e = store->get_expense(id);
            EXPECT_EQ(e["user"], "Həqiqi Ad");
            EXPECT_EQ(e["username"], c.actor);
            store->update_expense(id, "İcarə", 11, "Kart", "", "", "Başqası");
            EXPECT_TRUE(store->delete_expense(id).is_null());
        } else {
            EXPECT_THROW(store->add_expense("İcarə", 10, "Kart"), PermissionError);
            EXPECT_THROW(store->update_expense(till, "İcarə", 11), PermissionError);
            EXPECT_THROW(store->delete_expense(till), PermissionError);
            EXPECT_EQ(store->get_expense(till)["amount"], 5.0);
        }
    }
    const Records audit = store->conn().query(
        "SELECT details FROM audit_log WHERE action = 'Xərc düzəldildi' ORDER BY id");
    ASSERT_EQ(audit.size(), 2u);
    EXPECT_EQ(audit[0]["details"], "İcarə 10.00 ₼ → İcarə 11.00 ₼ — Həqiqi Ad");
    EXPECT_EQ(count("expenses"), 1);
}

TEST_F(Expenses, TotalsCoverEveryMatchingRowNotOnlyTheNewestListed) {
    // 520 in March: 500 rent of 1.00 (newest), 20 card wages of 10.00 to two people (oldest).
    for (int i = 0; i < 20; ++i)
        store->add_expense("Əmək haqqı", 10, "Kart", "", "", "", day_iso(2026, 3, 1, i),
                           i % 2 ? "Anar" : "Vüsal");
    for (int i = 0; i < 500; ++i)
        store->add_expense("İcarə", 1, "Nəğd", i == 0 ? "mart" : "", "", "", day_iso(2026, 3, 2, i));
    expense("Digər", 99, "2026-02-28T10:00:00");  // before the period
    const std::string from = "2026-03-01T00:00:00";
    ASSERT_EQ(store->list_expenses(from).size(), 500u);
    const Record t = store->expense_totals(from);
    EXPECT_EQ(t["count"], 520);
    EXPECT_EQ(t["total"], 700.0);
    EXPECT_EQ(t["cash"], 500.0);
    EXPECT_EQ(t["categories"].dump(),
              R"([{"category":"İcarə","sum":500.0},{"category":"Əmək haqqı","sum":200.0}])");
    EXPECT_EQ(t["parties"].dump(),
              R"([{"category":"Əmək haqqı","party":"Anar","sum":100.0},)"
              R"({"category":"Əmək haqqı","party":"Vüsal","sum":100.0}])");
    // The same filters as the list: the category and the text.
    EXPECT_EQ(store->expense_totals(from, nullptr, "Əmək haqqı")["total"], 200.0);
    const Record searched = store->expense_totals(nullptr, nullptr, nullptr, "MART");
    EXPECT_EQ(searched["count"], 1);
    EXPECT_EQ(searched["cash"], 1.0);
    const Record none = store->expense_totals("2027-01-01T00:00:00");
    EXPECT_EQ(none.dump(), R"({"count":0,"total":0.0,"cash":0.0,"categories":[],"parties":[]})");
}

TEST_F(Expenses, EqualSumsPutTheGroupWithTheNewestExpenseFirst) {
    expense("Reklam", 0.1, "2026-03-01T10:00:00", "X");
    expense("Reklam", 0.2, "2026-03-02T10:00:00", "X");
    expense("İcarə", 0.3, "2026-03-03T10:00:00", "Y");  // newest of the equal sums
    expense("Su", 0.3, "2026-03-02T11:00:00", "");
    const Record t = store->expense_totals();
    EXPECT_EQ(t["categories"].dump(),
              R"([{"category":"İcarə","sum":0.3},{"category":"Su","sum":0.3},)"
              R"({"category":"Reklam","sum":0.3}])");
    EXPECT_EQ(t["parties"].dump(),
              R"([{"category":"İcarə","party":"Y","sum":0.3},)"
              R"({"category":"Reklam","party":"X","sum":0.3}])");
}

}  // namespace
