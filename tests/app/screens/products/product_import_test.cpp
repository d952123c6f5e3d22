// The product import window in the retail window, with an importer that notes its calls:
// the two ways and who may choose the replacing one, the refusal of replacing for a
// cashier by the import itself, the plan's question, the report, the failures, and a
// picture of the dialog.
#include "app/screens/products/product_import.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <atomic>
#include <filesystem>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/kits/window_kits.h"
#include "app/look/look.h"
#include "app/main_window.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/product_importer.h"
#include "net/remote_store.h"
#include "tests/app/loopback_shop.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_fixture.h"
#include "app/screens/products/product_sheet.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {
namespace {

using varokan::testing::FakeDialogs;
using varokan::testing::FakeTableDialogs;

// Notes each call that gets past the rights ("plan:path" or "import:path:mode:stock:author")
// and answers with `plan` and `result`, or throws what `fail` makes. While `hold` is set
// an import waits; `thread` is the thread it ran on.
class NotingImporter final : public ProductImporter {
  public:
    // Filled only by the two protected methods below, which the public calls reach after their
    // checks. An empty list therefore proves that a call was refused before it touched the file.
    // Tests that use one importer for several rounds clear it themselves.
    std::vector<std::string> calls;
    ProductImportPlan plan;
    ProductImportResult result;
    // Expected to throw. Left empty, the calls answer normally.
    std::function<void()> fail;
    // Atomic because the test's thread and the import's worker both use them: the test sets `hold`
    // and watches `started`.
    std::atomic<bool> hold{false}, started{false};
    // Written before `started` is set, so a test reads it only after seeing `started` true.
    std::thread::id thread;

  protected:
    // The call is noted before `fail` runs, so a failed dry run still counts as one call.
    ProductImportPlan _plan_replace(const std::string& path) override {
        calls.push_back("plan:" + path);
        if (fail) fail();
        return plan;
    }
    // Notes the call and its thread, raises `started`, waits while `hold` is set, and only then
    // fails or answers. A test can thus look at the window in the middle of an import.
    ProductImportResult _import_file(const std::string& path, const ProductImportChoice& c,
                                     const Record& author) override {
        calls.push_back("import:" + path + ":" + c.mode + ":" + c.stock_mode + ":" +
                        text_of(author["user"]) + "/" + text_of(author["username"]));
        thread = std::this_thread::get_id();
        started = true;
        while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (fail) fail();
        return result;
    }
};

// The import's author is made of the full name and the login name, so this user appears in the
// notes as "Aysel Quliyeva/admin1".
const Record ADMIN{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}};
const Record CASHIER{{"username", "kassir1"}, {"role", "Kassir"}, {"full_name", "Leyla"}};

TEST(ProductImportRights, OnlyAnAdministratorReplacesTheCatalogue) {
    struct Case {
        const char* name;
        Record user;
        ProductImportChoice choice;
        bool runs;
    };
    // Both the role and the login name count. The service login has an empty role and passes by
    // its flag, while an administrator's role with no login name is refused.
    const std::vector<Case> cases = {
        {"admin replaces", ADMIN, IMPORT_REPLACE, true},
        {"admin merges", ADMIN, IMPORT_MERGE, true},
        {"cashier merges", CASHIER, IMPORT_MERGE, true},
        {"cashier replaces", CASHIER, IMPORT_REPLACE, false},
        {"service login replaces", Record{{"username", "servis"}, {"role", ""}, {"service", true}},
         IMPORT_REPLACE, true},
        // An administrator's role without a login name is nobody.
        {"nameless admin", Record{{"role", "Admin"}}, IMPORT_REPLACE, false},
        {"nobody", Record(nullptr), IMPORT_REPLACE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new importer for each case, so that the notes can only come from this one.
        NotingImporter importer;
        if (c.runs) {
            EXPECT_NO_THROW(importer.import_file("/tmp/m.xlsx", c.choice, c.user));
            // Planning belongs to replacing and needs the same right, so it is not tried for the
            // merging cases: a cashier may merge but not plan.
            if (c.choice.replace()) {
                EXPECT_NO_THROW(importer.plan_replace("/tmp/m.xlsx", c.user));
            }
            EXPECT_FALSE(importer.calls.empty());
        } else {
            // The dry run is refused as well as the import, so the list of goods to be removed is
            // not shown to someone who may not remove them.
            EXPECT_THROW(importer.import_file("/tmp/m.xlsx", c.choice, c.user), PermissionError);
            EXPECT_THROW(importer.plan_replace("/tmp/m.xlsx", c.user), PermissionError);
            EXPECT_TRUE(importer.calls.empty());
        }
    }
    // A way that is neither of the two, such as replacing with added stock, runs nothing.
    NotingImporter importer;
    // Asked for by an administrator, so only the choice itself can be the reason for the refusal.
    for (const ProductImportChoice& odd :
         {ProductImportChoice{"replace", "receipt"}, ProductImportChoice{"merge", "set"},
          ProductImportChoice{"", ""}})
        EXPECT_THROW(importer.import_file("/tmp/m.xlsx", odd, ADMIN), ValidationError);
    EXPECT_TRUE(importer.calls.empty());
    // The author is the user the call is made for.
    importer.import_file("/tmp/m.xlsx", IMPORT_MERGE, CASHIER);
    // The merge runs with the "receipt" stock mode, and the author is "Leyla/kassir1", full name
    // first.
    EXPECT_EQ(importer.calls,
              (std::vector<std::string>{"import:/tmp/m.xlsx:merge:receipt:Leyla/kassir1"}));
}

TEST(ProductImportTexts, TheConfirmationNamesTenAndCountsTheRest) {
    Texts fourteen;
    for (int i = 1; i <= 14; ++i) fourteen.push_back("Mal " + std::to_string(i));
    // A plan carries at most the names to show next to the full count, so the texts are given ten
    // names and a total of 14.
    const Texts ten(fourteen.begin(), fourteen.begin() + 10);
    struct Case {
        Texts names;
        int total;
        std::string block;
    };
    std::string ten_lines;
    for (const std::string& n : ten) ten_lines += "\n   • " + n;
    // The rest is the total less the names given: 14 - 10 = 4. With ten of ten there is no rest
    // and no closing line.
    const std::vector<Case> cases = {
        {{}, 0, ""},
        {{}, 5, ""},  // counted but unnamed: no block
        {{"Süd"}, 1, "\n   • Süd"},
        {ten, 10, ten_lines},
        {ten, 14, ten_lines + "\n   ... və daha 4"},
    };
    for (const Case& c : cases) EXPECT_EQ(import_names_block(c.names, c.total), c.block) << c.total;

    // 30 goods in the file, 14 to delete, none to archive. The archive line still appears with its
    // 0, because something is being removed.
    ProductImportPlan plan{30, 14, 0, ten, {}};
    EXPECT_EQ(import_confirm_text(plan),
              "Faylda 30 mal var.\n\n🗑  Silinəcək (sənədi yoxdur): 14" + ten_lines +
                  "\n   ... və daha 4\n\n📦  Arxivə düşəcək (satışı / qaiməsi var): 0\n\n"
                  "Əməliyyatdan əvvəl bazanın ehtiyat nüsxəsi götürüləcək (backups qovluğu).\n\n"
                  "Davam edilsin?");
    // With nothing to delete or archive the question is a different, shorter one and names no
    // backup.
    EXPECT_EQ(import_confirm_text(ProductImportPlan{7, 0, 0, {}, {}}),
              "Faylda 7 mal var. Proqramda fayldan kənar mal yoxdur — heç nə silinməyəcək.\n\n"
              "İdxal davam edilsin?");
}

TEST(ProductImportTexts, TheReportShowsEachLineOnlyWhenItSaysSomething) {
    // Makes `n` numbered error lines, so a case can check which of them were kept and in what
    // order.
    const auto errors = [](int n) {
        Texts out;
        for (int i = 1; i <= n; ++i) out.push_back("Sətir " + std::to_string(i) + ": xəta");
        return out;
    };
    const auto listed = [&](int n) {
        std::string out = "\n\nXətalar:";
        for (const std::string& e : errors(n)) out += "\n" + e;
        return out;
    };
    struct Case {
        const char* name;
        ProductImportResult r;
        ProductImportChoice choice;
        std::string report;
    };
    // These three counts open every report, whatever the way of importing.
    const std::string head = "Yeni: 3\nYenilənib: 2\nBoş sətir: 1";
    // The counts 3, 2, 1 and what `more` adds.
    const auto r = [](std::function<void(ProductImportResult&)> more = {}) {
        // Without `more` the optional counts stay as a new result has them, which is how the cases
        // with nothing set are made.
        ProductImportResult out;
        out.created = 3;
        out.updated = 2;
        out.skipped = 1;
        if (more) more(out);
        return out;
    };
    // Optional lines follow two rules. PLU codes and debts are left out both when not set and at
    // 0. The three replacing lines appear on every replace, with 0 where nothing was given, and on
    // no merge even when their counts are set. Errors stop at twelve: thirteen give twelve lines
    // and "... və daha 1".
    const std::vector<Case> cases = {
        {"merge, nothing more", r(), IMPORT_MERGE, head},
        {"merge, plu and debts at 0", r([](auto& x) {
             x.plu = 0;
             x.debts = 0;
         }),
         IMPORT_MERGE, head},
        {"merge with all its lines", r([](auto& x) {
             x.plu = 4;
             x.receipt_lines = 5;
             x.debts = 2;
             x.inventory_lines = 9;  // no stocktake when merging
             x.deleted = x.archived = 1;
         }),
         IMPORT_MERGE,
         head + "\nTərəzi PLU kodu yazıldı: 4 mal\nİlkin qalıq qaiməsi: 5 sətir"
                "\nFirma borcu yazıldı: 2 firma"},
        {"replace without the removals given", r(), IMPORT_REPLACE,
         head + "\nStoku dəyişən mal (inventarizasiya sənədi): 0\nSilindi: 0\nArxivə düşdü: 0"},
        {"replace", r([](auto& x) {
             x.inventory_lines = 6;
             x.deleted = 4;
             x.archived = 2;
         }),
         IMPORT_REPLACE,
         head + "\nStoku dəyişən mal (inventarizasiya sənədi): 6\nSilindi: 4\nArxivə düşdü: 2"},
        {"twelve errors", r([&](auto& x) { x.errors = errors(12); }), IMPORT_MERGE,
         head + listed(12)},
        {"thirteen errors", r([&](auto& x) { x.errors = errors(13); }), IMPORT_MERGE,
         head + listed(12) + "\n... və daha 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(import_report(c.r, c.choice), c.report) << c.name;
}

// Writes the file the import dialog picks: one sheet "Mallar" of text cells.
void write_goods(const std::string& path, const std::vector<std::vector<std::string>>& rows) {
    // All cells are text, so a price such as "1,20" has to be read by the importer and does not
    // arrive as a number. The first row holds the headings.
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* goods = workbook_add_worksheet(book, "Mallar");
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            worksheet_write_string(goods, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                   rows[r][c].c_str(), nullptr);
    // The library writes the file only on closing, so a bad path shows up here. A failed assertion
    // leaves this function only; the calling test goes on.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// The retail window with the import reached through its context, an importer that notes
// its calls in place of the program's, and dialogs that answer from the test's script.
class ProductImportTest : public varokan::testing::ScriptedShellFixture<MainWindow> {
  protected:
    ProductImportTest() : ScriptedShellFixture("1366x768") {}
    void SetUp() override {
        // The base comes first: it makes the window, the folder and the dialogs used below.
        ScriptedShellFixture::SetUp();
        auto noting = std::make_unique<NotingImporter>();
        // Kept as a plain pointer before ownership moves away. A test that puts another importer
        // in, or none, must not use it afterwards.
        importer = noting.get();
        set_product_importer(std::move(noting));
        // Only a path: no file is made here, and the noting importer never opens one. Tests with
        // the real importer write it first with `write_goods`.
        table_dialogs->open_answer = (dir.path() / "mallar.xlsx").string();
        loop::settle();
    }
    void TearDown() override {
        // Taken out before the window goes, so the next test does not start with this one's
        // importer.
        set_product_importer(nullptr);
        ScriptedShellFixture::TearDown();
    }
    // The dialog's state outlives the dialog itself: `win` is null while none is open, and the
    // buttons may be used only while it is set.
    DialogKit::ChoiceDialog& dlg() { return window->kits().dialog_kit()._choice_dlg; }
    // Runs `steps` once the mode dialog is up; a dialog they leave open is closed with a
    // failure after three seconds.
    void in_mode_dialog(std::function<void()> steps) {
        // Must be called before the dialog is opened, because opening it blocks until it is
        // answered; the steps then run from a timer inside that wait. They are copied into the
        // timer, so a temporary may be passed.
        ui::Tk::get().after(250, [this, steps] {
            if (!dlg().win) {
                ADD_FAILURE() << "no mode dialog";
                return;
            }
            steps();
            // Without this a dialog left open would hang the whole run, as the test waits for its
            // answer.
            ui::Tk::get().after(3000, [this] {
                if (dlg().win) {
                    ADD_FAILURE() << "the mode dialog stayed open";
                    dlg().win->destroy();
                }
            });
        });
    }
    // Starts the import choosing option `n` (0 or 1) and waits for its first message.
    void import_with(size_t n) {
        in_mode_dialog([this, n] { dlg().options.at(n)->invoke(); });
        // Notes how many messages had been shown when the callback ran: 1 means after the report,
        // and no entry means that it never ran.
        products_import(*window, [this] { after_runs.push_back(dialogs->messages.size()); });
        // Merging brings a message straight away, replacing a question first, so either ends the
        // wait.
        ASSERT_TRUE(run_until(
            [&] { return !dialogs->messages.empty() || !dialogs->questions.empty(); }, 5000));
        // A question is followed by the import's own message.
        if (!dialogs->questions.empty() && dialogs->answers.empty() && dialogs->answer) {
            ASSERT_TRUE(run_until([&] { return !dialogs->messages.empty(); }, 5000));
        }
    }
    std::string file() const { return table_dialogs->open_answer; }
    static std::string label_text(ui::Widget* w) { return text_of(w->cget("text")); }
    // The line under option `n`.
    ui::Widget* desc(size_t n) {
        // The card's first child comes before the options, so option `n` is child 1 + n. Each is a
        // row with its description as the second child; a change in the dialog's layout has to be
        // followed here.
        auto* row = dynamic_cast<ui::Frame*>(dlg().card->children().at(1 + n).get());
        return row->children().at(1).get();
    }

    // Not owned; see `SetUp`.
    NotingImporter* importer = nullptr;
    std::vector<size_t> after_runs;  // the messages shown when `after` ran, one a run
};

TEST_F(ProductImportTest, TheDialogOffersReplacingOnlyToAnAdministrator) {
    struct Case {
        Record user;
        bool admin;
    };
    // The same dialog for both users: the administrator can pick the first option, the cashier
    // sees it greyed with the lock line.
    for (const Case& c : {Case{ADMIN, true}, Case{CASHIER, false}}) {
        SCOPED_TRACE(text_of(c.user["role"]));
        window->set_signed_in_user(c.user);
        std::optional<ProductImportChoice> answer;
        // Captures by reference, which holds because the dialog call below runs these steps before
        // it returns.
        in_mode_dialog([&] {
            EXPECT_EQ(tk({"wm", "title", dlg().win->path()}), "Excel-dən idxal");
            ASSERT_EQ(dlg().options.size(), 2u);
            ui::Button* replace = dlg().options[0];
            EXPECT_EQ(label_text(replace), "1   Köhnə mallar silinsin — Excel-dəkilər yüklənsin");
            EXPECT_EQ(label_text(dlg().options[1]),
                      "2   Mövcud mallar və stok qalsın — Excel-dəkilər əlavə olunsun");
            EXPECT_EQ(text_of(replace->cget("state")), c.admin ? "normal" : "disabled");
            // The colour is checked as well as the state, so a blocked option does not keep its
            // red warning look.
            EXPECT_EQ(text_of(replace->cget("fg_color")),
                      c.admin ? COLOR_RED : window->look()._border());
            const std::string lock = "\n🔒 Yalnız Admin.";
            const std::string d = label_text(desc(0));
            // Tests that the text ends with the lock line. The length comes first, since the
            // subtraction would wrap round on a shorter text. The result must be true for the
            // cashier and false for the administrator.
            EXPECT_EQ(d.size() >= lock.size() &&
                          d.compare(d.size() - lock.size(), lock.size(), lock) == 0,
                      !c.admin);
            EXPECT_EQ(label_text(desc(1)).find("🔒"), std::string::npos);
            replace->invoke();  // a greyed button takes no click: the dialog stays
            // For the administrator the click above has already answered and closed the dialog, so
            // nothing in it may be touched any more.
            if (c.admin) return;
            EXPECT_NE(dlg().win, nullptr);
            dlg().options[1]->invoke();
        });
        answer = _ask_import_mode(*window);
        ASSERT_TRUE(answer.has_value());
        // The cashier's click on the greyed option must leave no trace: the answer is the one
        // chosen after it.
        EXPECT_EQ(*answer, c.admin ? IMPORT_REPLACE : IMPORT_MERGE);
    }
}

TEST_F(ProductImportTest, MergingImportsAtOnceAndReportsBeforeTheStockScreenBuilds) {
    window->set_signed_in_user(CASHIER);
    importer->result.created = 2;
    importer->result.updated = 5;
    importer->result.receipt_lines = 7;
    // Option 1 is merging; it asks nothing, so the first thing to wait for is the report.
    import_with(1);
    EXPECT_TRUE(dialogs->questions.empty());
    // A cashier may merge, and the import carries the signed-in user as its author.
    EXPECT_EQ(importer->calls,
              (std::vector<std::string>{"import:" + file() + ":merge:receipt:Leyla/kassir1"}));
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(
        dialogs->messages[0],
        "info|İdxal tamamlandı|Yeni: 2\nYenilənib: 5\nBoş sətir: 0\nİlkin qalıq qaiməsi: 7 sətir");
    EXPECT_EQ(after_runs, (std::vector<size_t>{1}));  // once, after the report
    ASSERT_EQ(table_dialogs->opened.size(), 1u);
    ASSERT_EQ(table_dialogs->opened[0].filetypes.size(), 1u);
    EXPECT_EQ(table_dialogs->opened[0].filetypes[0].label, "Excel faylı (1C daxil)");
    // Both the new and the old Excel formats are offered under a single label.
    EXPECT_EQ(table_dialogs->opened[0].filetypes[0].patterns,
              (std::vector<std::string>{".xlsx", ".xls"}));
}

TEST_F(ProductImportTest, TheImportRunsOnAWorkerWhileTheBusyWindowShows) {
    // The borderless windows over the main window: the busy window is one.
    const auto busy_shown = [this] {
        // Goes through the main window's children for a mapped toplevel without a frame, as Tk
        // itself reports them.
        for (const std::string& w : ui::split_list(tk({"winfo", "children", "."})))
            if (tk({"winfo", "class", w}) == "Toplevel" && tk({"winfo", "ismapped", w}) == "1" &&
                tk({"wm", "overrideredirect", w}) == "1")
                return true;
        return false;
    };
    // Set before the import starts; otherwise it could finish before the busy window is looked
    // for.
    importer->hold = true;
    in_mode_dialog([this] { dlg().options[1]->invoke(); });
    products_import(*window);
    // Proves that `products_import` came back while the import was still held, which it could not
    // do if the import ran on this thread.
    ASSERT_TRUE(run_until([&] { return importer->started.load(); }, 5000));
    EXPECT_NE(importer->thread, std::this_thread::get_id());
    loop::wait(300);  // the window goes on answering meanwhile
    EXPECT_TRUE(busy_shown());
    EXPECT_TRUE(dialogs->messages.empty());
    loop::screenshot("product_import_busy", "");
    // Lets the worker finish; the report can only come after this.
    importer->hold = false;
    ASSERT_TRUE(run_until([&] { return !dialogs->messages.empty(); }, 5000));
    // `rfind` with position 0 tests the beginning only, as the counts are covered elsewhere.
    EXPECT_EQ(dialogs->messages[0].rfind("info|İdxal tamamlandı|", 0), 0u);
    // The busy window must be gone by the time the report is up, not some time later.
    EXPECT_FALSE(busy_shown());
}

TEST_F(ProductImportTest, ReplacingShowsThePlanAndImportsOnlyAfterYes) {
    // The file holds 20 goods; 2 would be deleted and 1 archived, each by name.
    importer->plan = ProductImportPlan{20, 2, 1, {"Süd", "Çörək"}, {"Pendir"}};
    importer->result.updated = 20;
    importer->result.inventory_lines = 3;
    importer->result.deleted = 2;
    importer->result.archived = 1;
    // No comes first and must leave nothing behind; then the same importer is used again with yes,
    // hence the clearing on every round.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        importer->calls.clear();
        dialogs->messages.clear();
        dialogs->questions.clear();
        after_runs.clear();
        dialogs->answer = yes;
        import_with(0);
        // A refused import gives nothing to wait for, so a short pause lets any unwanted message
        // or call arrive before the checks.
        if (!yes) loop::wait(300);  // nothing more comes
        ASSERT_EQ(dialogs->questions.size(), 1u);
        // The fake notes a question as its title, a bar and the text, so the whole plan text is
        // compared here.
        EXPECT_EQ(dialogs->questions[0], "Köhnə mallar silinsin — Excel-dəkilər yüklənsin|" +
                                             import_confirm_text(importer->plan));
        std::vector<std::string> calls{"plan:" + file()};
        // Replacing sets the stock ("set") where merging adds a receipt. The author is the user
        // whom the fixture signs in, as this test signs in nobody.
        if (yes) calls.push_back("import:" + file() + ":replace:set:Aysel Quliyeva/admin1");
        EXPECT_EQ(importer->calls, calls);
        if (yes) {
            ASSERT_EQ(dialogs->messages.size(), 1u);
            EXPECT_EQ(
                dialogs->messages[0],
                "info|İdxal tamamlandı|Yeni: 0\nYenilənib: 20\nBoş sətir: 0\nStoku dəyişən mal "
                "(inventarizasiya sənədi): 3\nSilindi: 2\nArxivə düşdü: 1");
            EXPECT_EQ(after_runs, (std::vector<size_t>{1}));
        } else {
            EXPECT_TRUE(dialogs->messages.empty());
            EXPECT_TRUE(after_runs.empty());
        }
    }
}

TEST_F(ProductImportTest, AFailureShowsItsBoxAndTheStockScreenStays) {
    struct Case {
        const char* name;
        size_t option;
        std::function<void()> fail;
        std::string message;
    };
    // A missing reader has a title of its own and shows its text bare. Every other error, expected
    // or not, shares one title and the same opening line.
    const std::vector<Case> cases = {
        {"no reader", 1,
         [] { throw ImportComponentError("libfreexl lazımdır (.xls faylları üçün)"); },
         "error|Excel oxuyucusu lazımdır|libfreexl lazımdır (.xls faylları üçün)"},
        {"empty file", 1, [] { throw ValidationError("Fayl boşdur"); },
         "error|İdxal|Faylı oxumaq alınmadı:\nFayl boşdur"},
        {"dry run of a file without goods", 0,
         [] { throw ValidationError("Faylda mal tapılmadı — heç bir mal silinmədi."); },
         "error|İdxal|Faylı oxumaq alınmadı:\nFaylda mal tapılmadı — heç bir mal silinmədi."},
        {"unexpected", 1, [] { throw std::runtime_error("disk dolub"); },
         "error|İdxal|Faylı oxumaq alınmadı:\ndisk dolub"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->messages.clear();
        dialogs->questions.clear();
        importer->calls.clear();
        // The same failure is used for the dry run and the import; the option chosen decides which
        // of them meets it first.
        importer->fail = c.fail;
        import_with(c.option);
        EXPECT_EQ(dialogs->messages, (std::vector<std::string>{c.message}));
        EXPECT_TRUE(dialogs->questions.empty());  // a failed dry run asks nothing
        // One call each: after a failed dry run the import is not tried.
        EXPECT_EQ(importer->calls.size(), 1u);
        EXPECT_TRUE(after_runs.empty());
    }
    // A failure must also give the pointer its normal shape back.
    EXPECT_EQ(window->cget("cursor"), "");
}

TEST_F(ProductImportTest, CancellingAnywhereWritesAndSaysNothing) {
    // No file chosen: no dialog either.
    table_dialogs->open_answer = "";
    // Returns at once when no file is picked, so no steps are set up for a dialog.
    products_import(*window, [this] { after_runs.push_back(0); });
    EXPECT_EQ(dlg().win, nullptr);
    // The mode dialog closed by each of its ways out.
    table_dialogs->open_answer = file().empty() ? (dir.path() / "m.xlsx").string() : file();
    // The cancel button, the Escape key and the window's own close button must all mean the same:
    // no choice.
    const std::vector<std::function<void()>> ways = {
        [this] { dlg().cancel->invoke(); },
        [this] {
            // Tk sends key events to the widget with the focus, so without this the Escape might
            // not reach the dialog.
            loop::give_focus(dlg().options[1]->path());
            tk({"event", "generate", dlg().options[1]->path(), "<KeyPress>", "-keysym", "Escape"});
        },
        [this] {
            // Runs the script the dialog registered for closing, as no window manager click can be
            // made from here.
            ui::Tk::get().eval_script(
                tk({"wm", "protocol", dlg().win->path(), "WM_DELETE_WINDOW"}));
        },
    };
    for (const auto& way : ways) {
        in_mode_dialog(way);
        products_import(*window, [this] { after_runs.push_back(0); });
        EXPECT_EQ(dlg().win, nullptr);
    }
    // Anything started by mistake would arrive late, so the checks wait for it.
    loop::wait(300);
    EXPECT_TRUE(importer->calls.empty());
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_TRUE(after_runs.empty());
}

TEST_F(ProductImportTest, WithoutAnImporterPutInTheWindowImportsIntoItsOwnStore) {
    // With no importer put in, the window must make a real one over its own store, so from here
    // `importer` is not used.
    set_product_importer(nullptr);
    window->set_signed_in_user(ADMIN);
    // The third row has a price that is no number. It is the sheet's row 3, counting the headings,
    // which is the number the error must give; the good row before it is still imported.
    write_goods(file(), {{"Barkod", "Ad", "Satış qiyməti", "Stok"},
                 {"4760001", "Ayran", "1,20", "6"},
                 {"4760002", "Kefir", "abc", "3"}});
    import_with(1);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0],
              "info|İdxal tamamlandı|Yeni: 1\nYenilənib: 0\nBoş sətir: 0\nİlkin qalıq qaiməsi: 1 "
              "sətir\n\nXətalar:\nSətir 3: \"Kefir\" — satış qiyməti rəqəm deyil");
    auto* own = dynamic_cast<DataStore*>(window->shop_store());
    ASSERT_NE(own, nullptr);
    // Looks in the database first and then in the store's product list, since the screen shows the
    // list and it must have been read again after the import.
    EXPECT_EQ(own->conn().scalar("SELECT COUNT(*) FROM products WHERE name = 'Ayran'"), 1);
    bool found = false;
    for (const Record& p : *window->shop_store()->products())
        if (p["name"] == "Ayran") {
            found = true;
            EXPECT_DOUBLE_EQ(p["stock"].get<double>(), 6);
            // "1,20" with a comma is read as 1.2.
            EXPECT_DOUBLE_EQ(p["price"].get<double>(), 1.2);
        }
    EXPECT_TRUE(found);
    window->_navigate("products");
    loop::wait(500);
    loop::screenshot("product_import_done", "");
}

TEST_F(ProductImportTest, ReplacingForRealKeepsOnlyTheFilesGoodsAfterItsPlan) {
    set_product_importer(nullptr);
    window->set_signed_in_user(ADMIN);
    auto* own = dynamic_cast<DataStore*>(window->shop_store());
    ASSERT_NE(own, nullptr);
    // A product with no sale or receipt behind it, so replacing deletes it and does not archive
    // it.
    own->add_product(varokan::testing::product("Köhnə mal"));
    write_goods(file(), {{"Ad", "Satış qiyməti", "Stok"}, {"Ayran", "1,20", "6"}});
    dialogs->answer = true;
    import_with(0);
    ASSERT_EQ(dialogs->questions.size(), 1u);
    // The real dry run has to name the product before anything is removed.
    EXPECT_NE(dialogs->questions[0].find("Köhnə mal"), std::string::npos);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_NE(dialogs->messages[0].find("Silindi: 1"), std::string::npos) << dialogs->messages[0];
    EXPECT_EQ(own->conn().scalar("SELECT COUNT(*) FROM products WHERE name = 'Köhnə mal'"), 0);
    EXPECT_EQ(own->conn().scalar("SELECT stock FROM products WHERE name = 'Ayran'"), 6);
    bool copy = false;
    // A copy of the database is made before replacing; its name begins with this prefix and the
    // rest is left open.
    for (const auto& e : std::filesystem::directory_iterator(own->backup_dir()))
        copy |= e.path().filename().string().rfind("idxaldan_evvel_market_", 0) == 0;
    EXPECT_TRUE(copy);
}

// A LAN client till: the workbook chosen here goes to the server, whose own database gets
// the goods; the till's path never reaches it.
TEST_F(ProductImportTest, OnALanClientTheWorkbookGoesIntoTheServersStore) {
    set_product_importer(nullptr);
    // The server has its own folder and its own database, apart from the till's.
    varokan::testing::LoopbackShop server(dir.path() / "server");
    // The till's local store is kept and put back at the end, so the fixture finishes with the
    // store it started with.
    std::unique_ptr<StoreInterface> own = window->replace_store(nullptr);
    window->replace_store(net::open_remote_store(
              net::RemoteTarget{"market", "127.0.0.1", server.port(), varokan::testing::LoopbackShop::JOIN, 10, false},
              std::make_shared<net::MemoryPairingBook>()));
    // The server has to know the user too: signing in at the window alone would not log the remote
    // store in.
    ASSERT_TRUE(window->shop_store()->authenticate("admin1", "123").is_object());
    window->set_signed_in_user(ADMIN);
    write_goods(file(), {{"Barkod", "Ad", "Satış qiyməti", "Stok"},
                         {"4760001", "Ayran", "1,20", "6"},
                         {"4760002", "Kefir", "1,50", "3"}});
    import_with(1);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].rfind("info|İdxal tamamlandı|Yeni: 2\n", 0), 0u) << dialogs->messages[0];
    // Read from the server's database directly and not through the till, so it shows where the
    // goods really went.
    const Records there = server.rows("SELECT name, stock, price FROM products ORDER BY name");
    ASSERT_EQ(there.size(), 2u);
    EXPECT_EQ(there[0]["name"], "Ayran");
    EXPECT_DOUBLE_EQ(number_of(there[0]["stock"]), 6);
    EXPECT_DOUBLE_EQ(number_of(there[0]["price"]), 1.2);
    // The opening stock came in as one receipt, under the login used at the server.
    EXPECT_EQ(server.rows("SELECT id FROM receipts WHERE username = 'admin1'").size(), 1u);
    // The till's list follows the server's in the background.
    if (auto* remote = dynamic_cast<net::RemoteStore*>(window->shop_store())) remote->wait_products_synced();
    EXPECT_EQ(window->shop_store()->products()->size(), 2u) << "the till's list follows the server's";
    window->_navigate("products");
    loop::wait(500);
    loop::screenshot("product_import_lan_client_done", "");
    // Leaves the products screen before its store is changed. The remote store must be out of the
    // window by the end of the test, because `server` is destroyed there, before `TearDown`.
    window->_navigate("dashboard");
    loop::settle();
    window->replace_store(std::move(own));
}

TEST_F(ProductImportTest, PictureOfTheDialogForACashier) {
    window->set_signed_in_user(CASHIER);
    in_mode_dialog([this] {
        loop::wait(200);
        loop::screenshot("product_import_cashier", dlg().win->path());
        dlg().cancel->invoke();
    });
    // Cancelling gives no choice at all, not a default one.
    EXPECT_FALSE(_ask_import_mode(*window).has_value());
}

// The product spreadsheet written by the export and read back by the import: a catalogue
// exported and imported again is the same catalogue.
class ProductSheetRoundTrip : public varokan::testing::StoreTest {};

// The fields a sheet must carry both ways. Anything outside this list, such as the id, is not
// compared.
const Texts COMPARED = {"name",     "category", "unit",           "cost",
                        "price",    "min_stock", "weighed",       "quick",
                        "discount_eligible", "bonus_eligible", "stock", "plu",
                        "barcode",  "alt_barcodes", "wholesale_price", "vat_eligible",
                        "archived"};

// Reads the table itself, ordered by name, so two catalogues can be compared whole without regard
// to the order of writing.
Records catalogue(DataStore& s) {
    Records out;
    for (const Record& p : s.conn().query("SELECT * FROM products ORDER BY name")) {
        Record kept = Record::object();
        for (const std::string& f : COMPARED) kept[f] = p[f];
        out.push_back(kept);
    }
    return out;
}

TEST_F(ProductSheetRoundTrip, ExportThenImportChangesNothing) {
    DataStore& s = open();
    // Chosen to cover what a spreadsheet easily loses: several extra barcodes in one cell, a PLU
    // code with leading zeros, fractions, a flag set to 0, and a product with most fields left to
    // their defaults.
    const Records goods = {
        {{"name", "Ayran 0.5"}, {"category", "Süd"}, {"unit", "ədəd"}, {"cost", 0.65},
         {"price", 1.2}, {"min_stock", 4}, {"barcode", "4760001000011"},
         {"alt_barcodes", "4760001000028,4760001000035"}, {"quick", 1}, {"discount_eligible", 1},
         {"bonus_eligible", 1}, {"wholesale_price", 1.05}, {"vat_eligible", 1}},
        {{"name", "Pendir"}, {"category", "Süd"}, {"unit", "kq"}, {"cost", 7.4}, {"price", 11.9},
         {"weighed", 1}, {"plu", "00042"}, {"vat_eligible", 0}},
        {{"name", "Çörək"}, {"category", "Çörək"}, {"cost", 0.4}, {"price", 0.7}},
    };
    for (const Record& p : goods) s.add_product(p);
    sql("UPDATE products SET stock = 12.5 WHERE name = 'Ayran 0.5'");
    // The export below takes the product list, not the table, so the stock of 12.5 must reach the
    // list first.
    s.reload_products();
    const Records before = catalogue(s);

    const std::string path = dir.file("mallar.xlsx");
    // Returns the number of products written.
    ASSERT_EQ(write_product_sheet(*s.products(), path), 3);
    // (A receipt would add the file's stock once more, as it is meant to.)
    for (const char* mode : {"none", "set"}) {
        const ProductImportResult r =
            import_products(s, path, mode, false, {{"user", "Admin"}, {"username", "admin"}});
        // All three must be recognised as existing goods; a failed match would show here as a new
        // product.
        EXPECT_EQ(r.created, 0) << mode;
        EXPECT_EQ(r.updated, 3) << mode;
        // In "set" mode only goods whose stock differs get a stocktake line, and 12.5 against 12.5
        // gives none. "none" leaves the stock alone.
        EXPECT_EQ(r.inventory_lines, 0) << mode;
        EXPECT_TRUE(r.errors.empty()) << mode << ": " << (r.errors.empty() ? "" : r.errors[0]);
        // Compared after each mode, so the second import also starts from an unchanged catalogue.
        EXPECT_EQ(catalogue(s), before) << mode;
    }
}

}  // namespace
}  // namespace varokan::app
