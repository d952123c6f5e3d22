// The draft of the receipt being entered on the window: saved by hand and by itself after
// the last change, restored into an empty form after a restart, dropped when the receipt is
// gone, never saved while a confirmed receipt is being edited, and a failed save reported.
#include "tests/app/screens/receiving/receipt_life_fixture.h"

namespace varokan::app::receiving_test {
namespace {

// The tests compose a receipt on the form and then look at the draft kept under the meta key
// recv_saved_ plus the user's login, here admin1: stored_draft() gives the raw text, empty when
// there is no draft, and draft() the parsed record.
class ReceiptDraftsTest : public ReceiptLifeTest {
  protected:
    // The window's memory of the receipt gone, as after the program was started again.
    void restart() {
        // The dashboard is opened first, so that open_receiving() has to build the form anew from
        // the emptied state.
        window->_navigate("dashboard");
        loop::settle();
        // The window and its store live on; with the state replaced, the lines can come back only
        // from the saved draft.
        recv() = ReceivingState{};
        open_receiving();
    }
    // Tk hands generated key events to the window that has the focus, so the focus is forced and
    // left to settle before the key is sent.
    void press_ctrl_s(ui::Entry* where) {
        where->focus_force();
        loop::settle();
        ui::Tk::get().call({"event", "generate", where->entry_path(), "<Control-KeyPress>", "-keysym", "s"});
        loop::settle();
    }
};

TEST_F(ReceiptDraftsTest, ASavedDraftComesBackAfterARestartWithItsFiguresAndHeader) {
    open_form();
    type_and_enter("4760001000011");
    type_and_enter("4760001000035");
    set_line(0, "2,5", "12345.678", "0,5");
    choose_supplier("Azərsun MMC");
    set_text(form().paid, "12,50");
    set_text(form().note, "səhər malı");
    press("💾  Qeyd et  (Ctrl+S)");

    const Record saved = draft();
    ASSERT_TRUE(saved.is_object()) << stored_draft();
    // rfind from position 0 can match only at the start, so a result of 0 means the text begins
    // with this prefix.
    EXPECT_EQ(stored_draft().rfind("{\"v\": 1, \"t\": \"", 0), 0u) << "one line, \", \" and \": \"";
    EXPECT_NE(stored_draft().find("Süd Atena"), std::string::npos) << "letters as themselves";
    Texts keys;
    for (auto it = saved.begin(); it != saved.end(); ++it) keys.push_back(it.key());
    // The lists are compared in order, so this fixes the order of the keys as well as their names.
    EXPECT_EQ(keys, (Texts{"v", "t", "lines", "supplier", "note", "paid", "loc"}));
    // Figures are kept as the typed text, the decimal comma included; the price was not typed here
    // and is saved with the line all the same.
    EXPECT_EQ(saved["lines"][0], (Record{{"qty", "2,5"}, {"cost", "12345.678"}, {"price", "1.9"}, {"gift", "0,5"},
                                         {"pid", id_of(milk)}, {"pname", "Süd Atena 1L"}}));
    EXPECT_EQ(saved["paid"], "12,50") << "as typed";

    restart();
    EXPECT_EQ(recv().recv_tab, "Yeni qəbul") << "the draft opens the form";
    ASSERT_EQ(recv().recv_lines.size(), 2u);
    EXPECT_EQ(recv().recv_lines[0].qty, "2,5");
    EXPECT_EQ(recv().recv_lines[0].cost, "12345.678");
    EXPECT_EQ(recv().recv_lines[0].gift, "0,5");
    EXPECT_EQ(line_pid(recv().recv_lines[1]), id_of(sugar));
    EXPECT_EQ(form().supplier_e->get(), "Azərsun MMC");
    EXPECT_EQ(form().paid->get(), "12,50");
    EXPECT_EQ(form().note->get(), "səhər malı");
    EXPECT_EQ(table_rows().size(), 2u);
    loop::wait(200);
    loop::screenshot("receipt_draft_restored", window->path());
}

TEST_F(ReceiptDraftsTest, ChangesAreSavedOnceAfterTheLastAndAnUnchangedReceiptIsNotWrittenAgain) {
    open_form();
    type_and_enter("4760001000011");
    // When the text is read below, the first scan is 1700 ms old and the second 1000 ms. A save
    // timed from the first change could have run by then; one timed from the last has not.
    loop::wait(700);
    type_and_enter("4760001000011");  // a second change moves the save back
    loop::wait(1000);
    EXPECT_EQ(stored_draft(), "") << "1000 ms after the last change";
    EXPECT_TRUE(run_until([&] { return !stored_draft().empty(); }, 3000));
    // Scanning the same barcode again raised the quantity of its line to 2.
    EXPECT_EQ(draft()["lines"][0]["qty"], "2");
    // An automatic save of the same receipt writes nothing; a manual one always writes.
    store().set_meta("recv_saved_admin1", "marker");
    screen()._recv_recalc();
    // Longer than the automatic save's delay, so a marker still in place means the save was
    // skipped and not merely late.
    loop::wait(1700);
    EXPECT_EQ(stored_draft(), "marker");
    press_ctrl_s(form().search);
    EXPECT_EQ(draft()["lines"][0]["qty"], "2");
}

TEST_F(ReceiptDraftsTest, ASaveThatRunsAfterTheFormWasTakenDownKeepsTheHeader) {
    open_form();
    type_and_enter("4760001000011");
    choose_supplier("Azərsun MMC");
    set_text(form().note, "axşam");
    set_text(form().paid, "3");
    screen()._recv_recalc();
    // The save is still waiting when the form goes, so the header has to be remembered apart from
    // the form's fields.
    screen()._switch_recv_tab("Qaimələr");  // within the wait
    EXPECT_TRUE(run_until([&] { return !stored_draft().empty(); }, 3000));
    const Record saved = draft();
    EXPECT_EQ(saved["supplier"], "Azərsun MMC");
    EXPECT_EQ(saved["note"], "axşam");
    EXPECT_EQ(saved["paid"], "3");
    ASSERT_EQ(saved["lines"].size(), 1u);
}

TEST_F(ReceiptDraftsTest, AManualSaveThatFailsIsReportedAndTheDraftKept) {
    open_form();
    type_and_enter("4760001000011");
    press("💾  Qeyd et  (Ctrl+S)");
    const std::string before = stored_draft();
    ASSERT_FALSE(before.empty());
    // A SQLite trigger is tied to one kind of statement, so there is one for each way of writing
    // to meta; whichever the save uses, it is aborted with an error.
    for (const char* what : {"INSERT", "UPDATE", "DELETE"})
        db().conn().run(std::string("CREATE TRIGGER no_meta_") + what + " BEFORE " + what +
                        " ON meta BEGIN SELECT RAISE(ABORT, 'disk'); END");
    // Another product makes the receipt differ from the stored draft, so a save that got through
    // would show in the last comparison.
    type_and_enter("4760001000028");
    dialogs().messages.clear();
    press("💾  Qeyd et  (Ctrl+S)");
    ASSERT_EQ(dialogs().messages.size(), 1u);
    EXPECT_EQ(dialogs().messages[0].rfind("warning|Qeyd et|✗ Qeyd olunmadı: ", 0), 0u) << dialogs().messages[0];
    for (const char* what : {"INSERT", "UPDATE", "DELETE"})
        db().conn().run(std::string("DROP TRIGGER no_meta_") + what);
    EXPECT_EQ(stored_draft(), before);
}

TEST_F(ReceiptDraftsTest, MissingProductsAreSkippedAndADraftOfNoneLeftIsDropped) {
    struct Case {
        const char* what;
        Texts archived;
        std::size_t restored;
    };
    // Each draft has four entries: three products and the stray one. With the bread archived two
    // are left, the milk and the sugar; with all archived none is.
    const Case cases[] = {{"one of three archived", {"bread"}, 2}, {"all archived", {"milk", "bread", "sugar"}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A draft is restored only into an empty form, so the lines left by the previous case have
        // to go first.
        recv() = ReceivingState{};
        Record lines = Record::array();
        for (const Record* p : {&milk, &bread, &sugar})
            lines.push_back(Record{{"qty", "1"}, {"cost", "1"}, {"price", "2"}, {"pid", id_of(*p)}, {"pname", "x"}});
        // One stray entry that is no line counts as missing too.
        lines.push_back("zibil");
        store().set_meta("recv_saved_admin1", json_line(Record{{"v", 1}, {"t", "01.03.2026 10:00"}, {"lines", lines},
                                                               {"supplier", ""}, {"note", ""}, {"paid", ""}, {"loc", ""}}));
        const std::map<std::string, const Record*> named{{"milk", &milk}, {"bread", &bread}, {"sugar", &sugar}};
        Record ids = Record::array();
        for (const std::string& n : c.archived) ids.push_back(id_of(*named.at(n)));
        store().archive_products(ids);
        window->_navigate("dashboard");
        loop::settle();
        open_form();
        EXPECT_EQ(recv().recv_lines.size(), c.restored);
        // The draft stays stored while at least one of its lines could be restored.
        EXPECT_EQ(stored_draft().empty(), c.restored == 0);
        // The products come back from the archive so that the next case starts with all three on
        // sale.
        store().restore_products(ids);
    }
}

TEST_F(ReceiptDraftsTest, WhileAnEditIsOpenNothingIsSavedAndEachUserHasADraftOfHisOwn) {
    confirm_receipt("1.5");
    store().set_meta("recv_saved_admin1", "");
    // Plain text stands in for the other user's draft; a write under the wrong login would replace
    // it.
    store().set_meta("recv_saved_kassir1", "kassirin");
    screen()._recv_edit_open(text_of(store().list_receipts()[0]["id"]));
    loop::settle();
    ASSERT_TRUE(recv().edit.open());
    // The milk goes from 3 to 4, so there is a real change to save. Ctrl+S and the wait after it
    // then try both the manual and the automatic save.
    set_line(0, "4", "1.5");
    press_ctrl_s(form().search);
    loop::wait(1700);
    EXPECT_EQ(stored_draft(), "") << "an edit is never a draft";
    EXPECT_EQ(stored_draft("kassir1"), "kassirin");
}

}  // namespace
}  // namespace varokan::app::receiving_test
