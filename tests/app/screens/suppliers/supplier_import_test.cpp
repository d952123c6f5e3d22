// The import of suppliers and opening debts from the suppliers screen: the choice, the file
// dialog, the error box of a file that cannot be loaded and the report of what was loaded.
#include "app/screens/suppliers/supplier_import.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/kits/window_kits.h"
#include "app/look/colors.h"
#include "app/screens/suppliers/supplier_windows.h"
#include "store/supplier_debt_import.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/screens/suppliers/suppliers_fixture.h"
#include "tests/store/sheet_files.h"

namespace varokan::app::suppliers_test {
namespace {

using varokan::testing::FakeTableDialogs;

// n pairs "Firma 1" … with the amount `amount`.
Record pairs(int n, double amount) {
    // Builds a JSON-like array of [name, amount] arrays, the shape the report reads under
    // "loaded". With n = 2 the names are "Firma 1" and "Firma 2".
    Record out = Record::array();
    for (int i = 1; i <= n; ++i) out.push_back(Record::array({"Firma " + std::to_string(i), amount}));
    return out;
}

// The report's lines 1..15 for pairs(n, amount) with debts.
std::string debt_lines(int n, const std::string& amount) {
    std::string text;
    for (int i = 1; i <= n && i <= 15; ++i)
        text += std::string(i > 1 ? "\n" : "") + "• Firma " + std::to_string(i) + ": " + amount + " ₼";
    return text;
}

TEST(SupplierImportReport, ListsFifteenPairsAndCountsTheRest) {
    struct Case {
        const char* what;
        Record result;
        bool with_debts;
        std::string want;
    };
    // 15 and 16 pairs stand on both sides of the limit: the heading gives the full count, and the
    // tail gives what was not listed, 16 - 15 = 1. The flag picks the heading and decides whether
    // amounts are printed, so the zeros of the names-only case do not appear. An empty "loaded"
    // gives a single sentence, and "skipped" is not mentioned in it.
    const Case cases[] = {
        {"15 pairs: no tail", {{"loaded", pairs(15, 1250)}}, true,
         "15 firmanın borcu yazıldı:\n\n" + debt_lines(15, "1250.00")},
        {"16 pairs: the tail counts one", {{"loaded", pairs(16, -30)}}, true,
         "16 firmanın borcu yazıldı:\n\n" + debt_lines(16, "-30.00") + "\n... və daha 1"},
        {"names only",
         {{"loaded", Record::parse(R"([["Alfa MMC", 0], ["ƏLİ", 0]])")}}, false,
         "2 firma yükləndi (borcsuz):\n\n• Alfa MMC\n• ƏLİ"},
        {"a large debt has no grouping", {{"loaded", Record::parse(R"([["Alfa", 1234567.5]])")}},
         true, "1 firmanın borcu yazıldı:\n\n• Alfa: 1234567.50 ₼"},
        {"no debts", {{"loaded", Record::array()}, {"skipped", 3}}, true, "Faylda borc tapılmadı."},
        {"no names", {{"loaded", Record::array()}}, false, "Faylda firma tapılmadı."},
        {"refused names follow",
         {{"loaded", Record::parse(R"([["Alfa", 10]])")},
          {"refused", Record::parse(R"([["B", "Firmanın adı ən azı 2 simvol olmalıdır"]])")}},
         true,
         "1 firmanın borcu yazıldı:\n\n• Alfa: 10.00 ₼\n\nYüklənmədi:\n• B — Firmanın adı ən azı 2 "
         "simvol olmalıdır"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(supplier_import_report(c.result, c.with_debts), c.want) << c.what;
}

// The shop's store with the sheet given in memory: whatever file is named, the import reads
// `rows`, so the window's whole road runs without a spreadsheet reader.
class SheetInMemoryStore final : public DataStore {
  public:
    using DataStore::DataStore;
    // The file arguments are ignored and the prepared rows go straight to the row import. Finding
    // the columns, checking the names and writing to the database therefore still run as in the
    // real store.
    Record import_supplier_debts(const std::string&, const Record& user, const Record& username,
                                 bool with_debts, const Bytes&, const std::string&) override {
        return _import_supplier_rows(rows, user, username, with_debts);
    }
    std::vector<SheetRow> rows;
};

class SupplierImportTest : public SuppliersTest {
  protected:
    // The base SetUp has to come first, since the fake is installed into the window it makes. The
    // path is just the dialog's answer; no file is written here, and the test that needs a real
    // one writes it itself.
    void SetUp() override {
        SuppliersTest::SetUp();
        table_dialogs = &varokan::testing::install_fake_table_dialogs(window->tables());
        table_dialogs->open_answer = (dir.path() / "firmalar.xlsx").string();
    }
    // Looked up through the window at each call, so its `win` tells whether the choice is up at
    // that moment.
    DialogKit::ChoiceDialog& dlg() { return window->kits().dialog_kit()._choice_dlg; }
    // Runs `steps` once the choice dialog is up, then starts the import and waits for it.
    void import_with(std::function<void()> steps) {
        // The steps are put on a timer before the import starts, so the event loop runs them while
        // the choice is up, even if the call below does not return until a choice is made. `steps`
        // is captured by value because the timer runs it later.
        ui::Tk::get().after(250, [this, steps] {
            if (!dlg().win) {
                ADD_FAILURE() << "no choice dialog";
                return;
            }
            steps();
            // A guard for steps that fail to close the choice: after 3 seconds the test is marked
            // failed and the window destroyed, so the run can go on.
            ui::Tk::get().after(3000, [this] {
                if (dlg().win) {
                    ADD_FAILURE() << "the choice dialog stayed open";
                    dlg().win->destroy();
                }
            });
        });
        _import_supplier_debts(*window);
        loop::settle();
    }
    void choose(size_t n) {
        // Option 0 loads names with debts, option 1 names alone. at() throws on a missing option
        // instead of reading past the list.
        import_with([this, n] { dlg().options.at(n)->invoke(); });
    }
    static std::string text(ui::Widget* w) { return text_of(w->cget("text")); }
    // Puts the in-memory sheet's store in place of the window's, on the same database.
    SheetInMemoryStore& sheet_store(const varokan::testing::TextSheet& rows) {
        // The window lets go of its present store before another is opened on the same database.
        window->replace_store(nullptr);
        auto own = std::make_unique<SheetInMemoryStore>("market");
        own->rows = varokan::testing::text_sheet_rows(rows);
        // The actor is set on the store object itself, so the new one gets it before the window
        // takes it over.
        own->set_actor("admin1", "Aysel Quliyeva");
        // The reference is taken before the move. Moving the pointer leaves the object where it
        // is, so the reference stays good until the window's store is replaced again.
        SheetInMemoryStore& kept = *own;
        window->replace_store(std::move(own));
        return kept;
    }
    // The path of the page the suppliers view shows now.
    std::string page() { return tk({"winfo", "children", window->content_parent()->path()}); }

    FakeTableDialogs* table_dialogs = nullptr;
};

TEST_F(SupplierImportTest, TheChoiceOffersBothWaysAndEscapeChangesNothing) {
    import_with([this] {
        EXPECT_EQ(tk({"wm", "title", dlg().win->path()}), "Firmaları yüklə");
        ASSERT_EQ(dlg().options.size(), 2u);
        EXPECT_EQ(text(dlg().options[0]), "1   Firmalar borcları ilə");
        EXPECT_EQ(text(dlg().options[1]), "2   Yalnız firmalar (borcsuz)");
        EXPECT_EQ(text_of(dlg().options[0]->cget("fg_color")), COLOR_BLUE);
        EXPECT_EQ(text_of(dlg().options[1]->cget("fg_color")), COLOR_EMERALD);
        loop::screenshot("supplier_import_choice", "");
        const std::string button = dlg().options[1]->path();
        // Tk delivers key events to the widget that has the focus, so the button is focused before
        // Escape is generated.
        loop::give_focus(button);
        tk({"event", "generate", button, "<KeyPress>", "-keysym", "Escape"});
    });
    // Escape ends the import before any file is asked for.
    EXPECT_TRUE(table_dialogs->opened.empty());
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(SupplierImportTest, ACancelledFileDialogChangesNothing) {
    // An empty path is how the file dialog reports that it was cancelled.
    table_dialogs->open_answer = "";
    choose(0);
    // The sizes are asserted before the elements are read, since indexing an empty vector is
    // undefined.
    ASSERT_EQ(table_dialogs->opened.size(), 1u);
    ASSERT_EQ(table_dialogs->opened[0].filetypes.size(), 1u);
    EXPECT_EQ(table_dialogs->opened[0].filetypes[0].label, "Excel faylı (1C daxil)");
    EXPECT_EQ(table_dialogs->opened[0].filetypes[0].patterns,
              (std::vector<std::string>{".xlsx", ".xls"}));
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(store().list_suppliers().size(), 0u);
}

TEST_F(SupplierImportTest, AFileWithoutADebtColumnShowsTheErrorBox) {
    const std::string path = table_dialogs->open_answer;
    // This test keeps the fixture's own store, so the import has to read a real workbook at the
    // path the dialog answers. It has a name column but none for the debt, and nothing may be
    // stored.
    varokan::testing::write_xlsx(path, {{"Firma", "Telefon"}, {"Alfa", "050"}});
    choose(0);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    // The error box has the general title even when debts were chosen; "Borcları yüklə" is the
    // title of the debts report.
    EXPECT_EQ(dialogs->messages[0], std::string("error|Firmaları yüklə|") + DEBT_COLUMNS_MISSING);
    EXPECT_EQ(store().list_suppliers().size(), 0u);
}

TEST_F(SupplierImportTest, NamesOnlyReportAllNamesAndCreateTheNewOnes) {
    supplier("əli");
    // Four rows give three names: "alfa mmc" repeats "Alfa MMC" when case is ignored, and "ƏLİ"
    // matches the stored "əli". The matched supplier is still listed in the report, but no second
    // one is created.
    sheet_store({{"Alfa MMC"}, {"ƏLİ"}, {"Nar"}, {"alfa mmc"}});
    choose(1);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0],
              "info|Firmaları yüklə|3 firma yükləndi (borcsuz):\n\n• Alfa MMC\n• ƏLİ\n• Nar");
    EXPECT_EQ(store().list_suppliers().size(), 3u);
    EXPECT_EQ(store().list_supplier_payments().size(), 0u);
}

TEST_F(SupplierImportTest, DebtsAreReportedAndTheScreenIsBuiltAgain) {
    const std::string alfa = supplier("alfa mmc");
    // "1 250,50" is read as 1250.5, with a space between thousands and a decimal comma. "Alfa MMC"
    // meets the supplier stored in lower case, "Beta" is new, and "B" is refused for its length,
    // so two suppliers remain.
    sheet_store({{"Firma", "Borc"}, {"Alfa MMC", "1 250,50"}, {"Beta", "-30"}, {"B", "5"}});
    open_suppliers();
    ASSERT_EQ(window->view_now(), "suppliers");
    // Taken after the screen is opened, because opening it builds a page too.
    const std::string before = page();
    choose(0);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0],
              "info|Borcları yüklə|2 firmanın borcu yazıldı:\n\n• Alfa MMC: 1250.50 ₼\n"
              "• Beta: -30.00 ₼\n\nYüklənmədi:\n• B — Firmanın adı ən azı 2 simvol olmalıdır");
    EXPECT_NE(page(), before);  // the suppliers screen was built anew
    loop::screenshot("supplier_import_after", "");
    EXPECT_EQ(window->view_now(), "suppliers");
    // The debt is looked up under the id made before the import, which proves that the existing
    // supplier was used.
    EXPECT_DOUBLE_EQ(number_of(store().supplier_balance(alfa)["debt"]), 1250.5);
    const Records all = store().list_suppliers();
    ASSERT_EQ(all.size(), 2u);
    // Beta was created by the import, so its id is found by name. The negative amount stays
    // negative: an advance, not a debt.
    for (const Record& s : all)
        if (text_of(s["name"]) == "Beta")
            EXPECT_DOUBLE_EQ(number_of(store().supplier_balance(s["id"])["debt"]), -30);
}

TEST_F(SupplierImportTest, NothingLoadedIsSaidAndTheScreenIsBuiltAgainAllTheSame) {
    struct Case {
        size_t option;
        std::string message;
    };
    // Both choices run in one test, so the store is installed anew and the recorded messages are
    // cleared for each.
    for (const Case& c : {Case{0, "info|Borcları yüklə|Faylda borc tapılmadı."},
                          Case{1, "info|Firmaları yüklə|Faylda firma tapılmadı."}}) {
        // Neither row below the heading is taken as a supplier, even when names alone are loaded.
        // The result is empty but not an error, and that is why the screen is still rebuilt.
        sheet_store({{"Firma", "Borc"}, {"Cəmi", "0"}, {"Ödəniş 12 / 2026", "5"}});
        open_suppliers();
        const std::string before = page();
        dialogs->messages.clear();
        choose(c.option);
        EXPECT_EQ(dialogs->messages, std::vector<std::string>{c.message});
        EXPECT_NE(page(), before);
    }
    EXPECT_EQ(store().list_suppliers().size(), 0u);
}

TEST_F(SupplierImportTest, AFailedImportLeavesTheScreenAsItWas) {
    sheet_store({{"Firma", "Telefon"}, {"Alfa", "050"}});
    open_suppliers();
    const std::string before = page();
    choose(0);
    EXPECT_EQ(dialogs->messages,
              std::vector<std::string>{std::string("error|Firmaları yüklə|") + DEBT_COLUMNS_MISSING});
    // The same path means the page was not rebuilt: an error leaves the screen alone, unlike an
    // import that merely found nothing.
    EXPECT_EQ(page(), before);
}

}  // namespace
}  // namespace varokan::app::suppliers_test
