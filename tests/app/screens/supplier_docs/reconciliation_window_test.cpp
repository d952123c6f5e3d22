// The reconciliation statement window over the suppliers test window: the statement of this
// month at opening, another period typed, a day that cannot be read, saving the text and a
// picture of the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/screens/supplier_docs/reconciliation_text.h"
#include "app/screens/supplier_docs/reconciliation_window.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/screens/suppliers/suppliers_fixture.h"
#include "ui/entry.h"
#include "ui/textbox.h"

namespace varokan::app::suppliers_test {
namespace {

// Exercises the statement window from opening to saving, with one supplier whose figures are
// fixed: 12.50 received, 5 paid at once and 4.50 later, which leaves 3.00 owed. The window keeps
// its statement as text and shows the same text in a box, so the tests compare the two after each
// rebuild. Messages and the choice of a file go to fakes, which record what was asked.
class StatementWindowTest : public SuppliersTest {
  protected:
    void SetUp() override {
        SuppliersTest::SetUp();
        sid = supplier("Şərq Qida MMC", "050 111 22 33");
        receipt(sid, 10, 1.25, 5, "QA-77");
        payment(sid, 4.5);
    }
    void TearDown() override {
        if (auto w = ReconciliationWindow::open_now()) w->close();
        loop::settle();
        SuppliersTest::TearDown();
    }
    // Gives a null pointer when no window opened, as happens for an unknown supplier id.
    std::shared_ptr<ReconciliationWindow> open_window(const std::string& id) {
        _supplier_ledger_window(*window, id);
        loop::settle();
        return ReconciliationWindow::open_now();
    }
    // Tk's text widget always ends with a newline of its own; "end-1c" leaves it out so that the
    // result can equal text().
    static std::string shown(ReconciliationWindow& w) { return w.box->get("1.0", "end-1c"); }
    // The entries open already filled, so the old date has to go first or it would remain behind
    // the new one.
    static void set_entry(ui::Entry* e, const std::string& text) {
        e->erase("0");
        e->insert("0", text);
    }
    std::string sid;
};

TEST_F(StatementWindowTest, OpensOnThisMonthAndRebuildsForATypedPeriod) {
    EXPECT_FALSE(open_window("no-such-supplier"));
    auto w = open_window(sid);
    ASSERT_TRUE(w);
    const Day today = local_today();
    EXPECT_EQ(w->from->get(), day_text(month_start(today)));
    EXPECT_EQ(w->to->get(), day_text(today));
    // The expected text is built from the same store data, which proves the window's wiring; the
    // literal 3.00 below checks the sum independently.
    const StatementInput month{store().get_supplier(sid), store().supplier_ledger(sid), "Bərəkət Market",
                               month_start(today), today};
    EXPECT_EQ(w->text(), reconciliation_text(month));
    EXPECT_EQ(shown(*w), w->text());
    EXPECT_NE(w->text().find(std::string("Dövrün sonuna qalıq (borc)") + std::string(34, ' ') + "3.00"),
              std::string::npos)
        << w->text();
    EXPECT_EQ(w->output_name(), "uzlesme_Şərq Qida MMC");
    loop::screenshot("reconciliation_window", w->win->path());

    // A period before the documents: their balance is nowhere, no moves.
    set_entry(w->from, "1.1.2020");
    // The start is typed as "1.1.2020" and still appears in the statement as 01.01.2020.
    set_entry(w->to, "31.01.2020");
    w->show_btn->invoke();
    loop::settle();
    EXPECT_NE(shown(*w).find("   (bu dövrdə hərəkət yoxdur)"), std::string::npos);
    EXPECT_NE(shown(*w).find("01.01.2020 — 31.01.2020"), std::string::npos);

    // A day that cannot be read keeps the statement shown.
    const std::string before = w->text();
    // A two-digit year, year-first order and an empty entry are all refused; here a blank day does
    // not mean an open end.
    for (const char* bad : {"01.09.26", "2026-09-01", ""}) {
        // Cleared in each round, so a count of one means that this round gave exactly one warning.
        dialogs->messages.clear();
        set_entry(w->to, bad);
        w->show_btn->invoke();
        loop::settle();
        ASSERT_EQ(dialogs->messages.size(), 1u) << bad;
        EXPECT_EQ(dialogs->messages[0], std::string("warning|Tarix|") + STATEMENT_DATE_WARNING);
        EXPECT_EQ(w->text(), before);
        EXPECT_EQ(shown(*w), before);
    }
}

TEST_F(StatementWindowTest, SavesTheStatementShownAndClosesOnEscape) {
    auto w = open_window(sid);
    ASSERT_TRUE(w);
    // The fake has to be in place before the button is pressed, because it supplies the path that
    // a user would choose.
    varokan::testing::FakeTableDialogs& files = varokan::testing::install_fake_table_dialogs(window->tables());
    const std::string path = (std::filesystem::path(dir.path()) / "uzlesme.txt").string();
    files.save_answer = path;
    w->save_btn->invoke();
    loop::settle();
    ASSERT_EQ(files.dialogs.size(), 1u);
    EXPECT_EQ(files.dialogs[0].initialfile, "uzlesme_Şərq Qida MMC.txt");
    // Binary mode keeps the line ends as they are in the file, so the check for "\r\n" holds on
    // any platform.
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    std::string expected = w->text();
    // Stepping by 2 passes the pair just written; a smaller step would find the same "\n" again
    // and never finish.
    for (size_t at = 0; (at = expected.find('\n', at)) != std::string::npos; at += 2) expected.replace(at, 1, "\r\n");
    EXPECT_EQ(read.str(), expected);

    ui::Tk::get().call({"event", "generate", w->win->path(), "<Escape>"});
    loop::settle();
    EXPECT_FALSE(ReconciliationWindow::open_now());
}

}  // namespace
}  // namespace varokan::app::suppliers_test
