// The documents journal on the real window: its rows by kind and period, each kind opened,
// and who may edit and delete, checked in the database.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "app/list_tables/table_tree.h"
#include "app/periods/period_bar.h"
#include "app/screens/documents/docs_journal.h"
#include "app/screens/documents/documents_actions.h"
#include "app/screens/documents/documents_screen.h"
#include "app/screens/documents/receipt_doc.h"
#include "app/screens/stock_doc_view/doc_text_window.h"
#include "app/screens/stock_doc_view/stock_doc_window.h"
#include "app/screens/suppliers/payment_edit_dialog.h"
#include "app/till_port.h"
#include "tests/app/screens/documents/documents_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/textbox.h"

namespace varokan::app::documents_test {
namespace {

// Drives the documents journal in the real main window against five documents, one each of
// receipt, supplier payment, sale, expense and write-off. SetUp writes them before the journal is
// opened, because opening fills the list. The tests find a row by its document's id, pass that
// record to the open, edit or delete function, and then look at the windows, the recorded dialogs
// and the database. Changes made behind the journal's back show up after a refresh, which several
// tests depend on.
class JournalTest : public DocumentsTest {
  protected:
    // The base SetUp must run first, since it creates the supplier in sid and the milk that the
    // helpers use. The write-off comes last, which makes it the newest document and so the first
    // row of the list.
    void SetUp() override {
        DocumentsTest::SetUp();
        rid = receipt(sid, 10, 1.25, 0, "Q-17");
        pid = payment(sid, 20, "Kart", false, "avans");
        sale_id = sale("sale-0001");
        eid = text_of(store().add_expense("İcarə", 15.5));
        did = writeoff(2);
    }
    // Settling lets the events of the navigation run before the live screen is looked up. A test
    // that needs more documents writes them before this call.
    DocumentsScreen& journal() {
        window->_navigate("documents");
        loop::settle();
        DocumentsScreen* screen = DocumentsScreen::live(*window);
        EXPECT_TRUE(screen);
        return *screen;
    }
    // The screen's row of the document `id`; null when it is not listed.
    static Record row_with(DocumentsScreen& screen, const std::string& id) {
        // The table's row keys are not document ids, so each row's record is compared in turn.
        // Keys are read again on every call, which keeps the lookup right after a refresh has
        // refilled the list.
        for (const std::string& iid : screen.doc_tree->items())
            if (text_of(screen.row_of(iid)["id"]) == id) return screen.row_of(iid);
        return nullptr;
    }
    // In order: the receipt, the supplier payment, the sale, the expense and the write-off.
    std::string rid, pid, sale_id, eid, did;
};

// The unfiltered list has to show the five documents of SetUp, newest first. Each kind is then
// chosen in turn, and both the row count and the line of text about the list are compared.
TEST_F(JournalTest, ListsEveryKindOfTheMonthAndFiltersByKind) {
    DocumentsScreen& screen = journal();
    EXPECT_EQ(screen.doc_type->get(), "Bütün sənədlər");
    EXPECT_EQ(screen.doc_tree->items().size(), 5u);
    EXPECT_EQ(text_of(screen.doc_info->cget("text")), "5 sənəd");
    EXPECT_EQ(screen.doc_tree->values(screen.doc_tree->items().front())[1], "Silinmə aktı");
    loop::run_for(1200);  // the page cover lifts
    loop::screenshot("documents_journal", "");
    struct Case {
        const char* kind;
        size_t rows;
        const char* info;
    };
    // The last two cases both list nothing but differ in the text: a kind without documents
    // reports a count of 0, while the "choose a kind" entry asks the user to choose.
    const Case cases[] = {
        {"Mal qəbulu", 1, "1 sənəd"},
        {"Firmaya ödəniş", 1, "1 sənəd"},
        {"Satış", 1, "1 sənəd"},
        {"Sair xərc", 1, "1 sənəd"},
        {"Silinmə aktı", 1, "1 sənəd"},
        {"İnventarizasiya", 0, "0 sənəd"},
        {"— Sənəd növünü seçin —", 0, "Sənəd növünü və tarixi seçin, sonra \"Göstər\" basın"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        screen.doc_type->set(c.kind);
        screen._docs_refresh();
        EXPECT_EQ(screen.doc_tree->items().size(), c.rows);
        EXPECT_EQ(text_of(screen.doc_info->cget("text")), c.info);
    }
    // A day that cannot be read lists nothing and says how to write it.
    screen.doc_type->set("Bütün sənədlər");
    // The kind was put back to "all documents" first, so an empty list can come from the date
    // alone. 31.02.2026 has the right shape but is no calendar day, so a check of the pattern
    // would not be enough.
    screen.doc_range->e1->erase("0", "end");
    screen.doc_range->e1->insert("0", "31.02.2026");
    screen._docs_refresh();
    EXPECT_TRUE(screen.doc_tree->items().empty());
    EXPECT_EQ(text_of(screen.doc_info->cget("text")),
              "Tarixi gün.ay.il formatında yazın, məs. 25.09.2026");
}

TEST_F(JournalTest, CardsCountTheWholePeriodWhenTheListIsCut) {
    // With the limit at 300, these sales and the five documents of SetUp make 305 in the period.
    // The list stops at 300 rows while the text still gives the full count.
    for (int i = 0; i < DocumentsScreen::LIMIT; ++i) sale("bulk-" + std::to_string(1000 + i));
    DocumentsScreen& screen = journal();
    EXPECT_EQ(screen.doc_tree->items().size(), static_cast<size_t>(DocumentsScreen::LIMIT));
    EXPECT_EQ(text_of(screen.doc_info->cget("text")),
              "Dövrdə 305 sənəd var, siyahıda ən yeni 300 göstərilir — kartlar bütün dövrü sayır");
}

// Each window is closed before the next document is opened, so that a later lookup by title cannot
// find one left over from an earlier step.
TEST_F(JournalTest, EachKindOpensInItsOwnWindow) {
    DocumentsScreen& screen = journal();
    _open_document(*window, row_with(screen, did));
    ASSERT_TRUE(StockDocWindow::open_now());
    EXPECT_NE(StockDocWindow::open_now()->body->get().find("SİLİNMƏ AKTI"), std::string::npos);
    StockDocWindow::open_now()->close();
    loop::settle();
    _open_document(*window, row_with(screen, rid));
    const std::string receipt_win = toplevel_titled("Qaimə");
    ASSERT_FALSE(receipt_win.empty());
    loop::screenshot("receipt_document", receipt_win);
    close_window(receipt_win);
    _open_document(*window, row_with(screen, pid));
    // A payment opens the supplier's reconciliation statement, not its payments window.
    const std::string statement = toplevel_titled("Üzləşmə aktı — Azərsu MMC");
    ASSERT_FALSE(statement.empty());
    EXPECT_TRUE(toplevel_titled("Ödənişlər — Azərsu MMC").empty());
    close_window(statement);
    // The sale's window is recognised by the count of toplevels going up by one, not by its title.
    // The count is taken just before opening, so windows that exist already do not matter.
    const int before = toplevel_count();
    _open_document(*window, row_with(screen, sale_id));
    EXPECT_EQ(toplevel_count(), before + 1);  // the sale's receipt window
    EXPECT_TRUE(dialogs->messages.empty());
}

// The cashier goes first because the administrator's pass removes the very rows the cashier's pass
// needs. The write-off is left out of the cases, since a stock document is not deleted this way.
TEST_F(JournalTest, AnAdministratorDeletesAndACashierIsRefused) {
    struct Case {
        std::string id;
        const char* table;
    };
    const Case cases[] = {
        {rid, "receipts"}, {pid, "supplier_payments"}, {eid, "expenses"}, {sale_id, "sales"}};
    DocumentsScreen& screen = journal();
    // Asks the table itself by id, so the result does not depend on what the journal happens to
    // list.
    auto kept = [&](const Case& c) {
        return !db().conn()
                    .query("SELECT id FROM " + std::string(c.table) + " WHERE id = ?", {c.id})
                    .empty();
    };
    sign_in("kassir1", "Kassir", "Kamran Əliyev");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        dialogs->messages.clear();
        _doc_delete(*window, row_with(screen, c.id));
        _doc_edit(*window, row_with(screen, c.id));
        // One refusal for the delete and one for the edit, in the order of the calls. The right is
        // checked before any confirmation, which is why no question is recorded for the cashier.
        EXPECT_EQ(dialogs->messages, (Texts{"info|Sənəd|Sənədləri yalnız Admin silə bilər.",
                                            "info|Sənəd|Sənədləri yalnız Admin düzəldə bilər."}));
        EXPECT_TRUE(kept(c));
    }
    EXPECT_TRUE(dialogs->questions.empty());
    sign_in("admin1", "Admin", "Aysel Quliyeva");
    // Deleting the receipt takes 10 pieces away and deleting the sale gives 1 back, nine fewer in
    // the end. The sale's piece is added even though the fixture wrote that sale straight into the
    // tables without lowering the stock.
    const double stock_before = stock("stock");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        dialogs->questions.clear();
        _doc_delete(*window, row_with(screen, c.id));
        ASSERT_EQ(dialogs->questions.size(), 1u);
        EXPECT_EQ(dialogs->questions[0].rfind("Sənədi sil|", 0), 0u);
        EXPECT_FALSE(kept(c));
        EXPECT_TRUE(row_with(screen, c.id).is_null());  // the journal was refilled
    }
    // The receipt's goods left the stock again, the sale's came back.
    EXPECT_DOUBLE_EQ(stock("stock"), stock_before - 10 + 1);
    // Four of the five documents are gone, so the write-off is the one row left.
    EXPECT_EQ(screen.doc_tree->items().size(), 1u);
}

// The administrator is signed in here, so the refusals come from the document and not from the
// user's role. The edit is tried on a cancelled write-off.
TEST_F(JournalTest, AStockDocumentIsNeverDeletedAndATransferIsNotEdited) {
    DocumentsScreen& screen = journal();
    _doc_delete(*window, row_with(screen, did));
    EXPECT_EQ(dialogs->messages, Texts{"info|Sənəd|Anbar sənədi silinmir — onu açıb ləğv edin."});
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_FALSE(store().get_stock_doc(did).is_null());
    // A cancelled document is not edited.
    dialogs->messages.clear();
    // The document is cancelled in the store and the test asks for no refresh, so the row is
    // looked up in the journal as it was filled before the cancelling.
    store().cancel_stock_doc(did);
    _doc_edit(*window, row_with(screen, did));
    EXPECT_EQ(dialogs->messages, Texts{"info|Sənəd|Bu sənəd ləğv edilib / düzəldilib."});
}

// The receipt of 10 pieces at 1.25 must read as 12.50 in the text. After that the window's buttons
// are compared for an administrator, a cashier and a cancelled receipt, and the cancelled one is
// put back.
TEST_F(JournalTest, TheReceiptDocumentOffersEachUserWhatTheyMayDo) {
    const Record rec = store().get_receipt(rid);
    const std::string text = _receipt_doc_text(rec);
    EXPECT_NE(text.find("№ Q-17"), std::string::npos);
    EXPECT_NE(text.find("  10 × 1.25"), std::string::npos);
    EXPECT_NE(text.find("12.50 ₼"), std::string::npos);
    struct Case {
        const char* user;
        const char* role;
        bool cancelled;
        Texts buttons;
    };
    // The cancelled case must stay last: its status remains in the table and the reactivation
    // below starts from it. For an administrator, cancelling replaces the edit button with the
    // reactivate button.
    const Case cases[] = {
        {"admin1", "Admin", false, {"Bağla", "✎  Düzəlt", "💾 TXT", "📄 A4", "🖨  Çap"}},
        {"kassir1", "Kassir", false, {"Bağla", "💾 TXT", "📄 A4", "🖨  Çap"}},
        {"admin1", "Admin", true, {"Bağla", "↺  Yenidən aktiv et", "💾 TXT", "📄 A4", "🖨  Çap"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.role) + (c.cancelled ? " cancelled" : ""));
        sign_in(c.user, c.role, c.user);
        // Only the status column is written, so the stock still holds the receipt's 10 pieces.
        // Reactivating then adds 10 to the figure read just before it.
        if (c.cancelled)
            db().conn().run("UPDATE receipts SET status = 'cancelled' WHERE id = ?", {rid});
        DocTextWindow* win = _show_receipt_doc(*window, store().get_receipt(rid));
        ASSERT_TRUE(win);
        Texts shown;
        for (const auto& [text, button] : win->buttons) shown.push_back(text);
        // Both lists are sorted the same way, so the comparison is about which buttons exist and
        // not about their order.
        std::sort(shown.begin(), shown.end(), std::greater<>());
        Texts wanted = c.buttons;
        std::sort(wanted.begin(), wanted.end(), std::greater<>());
        EXPECT_EQ(shown, wanted);
        win->close();
        loop::settle();
    }
    // The administrator puts the cancelled receipt back: its goods return to the stock.
    const double before = stock("stock");
    DocTextWindow* win = _show_receipt_doc(*window, store().get_receipt(rid));
    ASSERT_TRUE(win);
    win->buttons.at("↺  Yenidən aktiv et")->invoke();
    loop::settle();
    EXPECT_EQ(text_of(store().get_receipt(rid)["status"]), "completed");
    EXPECT_DOUBLE_EQ(stock("stock"), before + 10);
    EXPECT_TRUE(toplevel_titled("Qaimə").empty());
}

// Overrides nest: the innermost one receives the refresh, and leaving its scope hands the role
// back to the one outside it.
TEST_F(JournalTest, AWindowMayPutItsOwnRefreshInPlaceForAWhile) {
    DocumentsScreen& screen = journal();
    int own = 0, inner = 0;
    {
        // Both lambdas hold references to the counters, so the counters are declared ahead of the
        // overrides and outlive them.
        DocsRefreshOverride outer(*window, [&own] { ++own; });
        {
            DocsRefreshOverride nested(*window, [&inner] { ++inner; });
            _doc_delete(*window, row_with(screen, eid));  // deleted, then the nested refresh
        }
        // The nested override has ended here, so this call raises own to 1 and leaves inner at the
        // 1 it got from the delete.
        _docs_refresh(*window);
    }
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(own, 1);
    // The journal was not refilled meanwhile; now it is again.
    EXPECT_FALSE(row_with(screen, eid).is_null());
    _docs_refresh(*window);
    EXPECT_TRUE(row_with(screen, eid).is_null());
}

// The payment comes first because its editor is a dialog that leaves the journal in view. Editing
// the receipt moves the window to the receiving view.
TEST_F(JournalTest, AnAdministratorsEditOpensTheReceiptAndThePayment) {
    DocumentsScreen& screen = journal();
    _doc_edit(*window, row_with(screen, pid));
    loop::settle();
    ASSERT_TRUE(PaymentEditDialog::open_now());
    PaymentEditDialog::open_now()->close();
    loop::settle();
    _doc_edit(*window, row_with(screen, rid));
    loop::settle();
    EXPECT_EQ(window->view_now(), "receiving");
    // The receipt under correction lives in the window's memory, not in the screen: an open edit
    // and one line, for the receipt's single product.
    const ReceivingState& st = window->memory().recv;
    EXPECT_TRUE(st.edit.open());
    ASSERT_EQ(st.recv_lines.size(), 1u);
    EXPECT_TRUE(dialogs->messages.empty());
}

// Real mouse and key events go to the table, so its bindings are tested along with the opening
// itself.
TEST_F(JournalTest, ADoubleClickOrEnterOnARowOpensItsDocument) {
    DocumentsScreen& screen = journal();
    loop::run_for(300);
    ui::Tk& tk = ui::Tk::get();
    const std::string tree = screen.doc_tree->path();
    std::string stock_iid;
    for (const std::string& iid : screen.doc_tree->items())
        if (text_of(screen.row_of(iid)["id"]) == did) stock_iid = iid;
    ASSERT_FALSE(stock_iid.empty());
    // The row's first cell, from the table's own geometry.
    std::istringstream cell(tk.call({tree, "bbox", stock_iid, "#1"}));
    // Tk returns an empty box for a row that is not visible. The numbers then stay 0 and the
    // height check stops the test before it clicks at a meaningless place.
    int x = 0, y = 0, w = 0, h = 0;
    cell >> x >> y >> w >> h;
    ASSERT_GT(h, 0);
    // Two clicks at once, as Tk counts a double click.
    for (int click = 0; click < 2; ++click)
        for (const char* seq : {"<ButtonPress-1>", "<ButtonRelease-1>"})
            tk.call(
                {"event", "generate", tree, seq, "-x", x + w / 2, "-y", y + h / 2, "-button", 1});
    loop::settle();
    ASSERT_TRUE(StockDocWindow::open_now());
    EXPECT_EQ(text_of(StockDocWindow::open_now()->doc()["id"]), did);
    StockDocWindow::open_now()->close();
    loop::settle();
    // Enter on the focused row: the receipt.
    for (const std::string& iid : screen.doc_tree->items())
        if (text_of(screen.row_of(iid)["id"]) == rid) screen.doc_tree->select_only(iid);
    // Tk delivers key events to the widget that has the focus, so selecting the row is not enough
    // for Enter to arrive.
    ASSERT_TRUE(loop::give_focus(tree));
    tk.call({"event", "generate", tree, "<KeyPress>", "-keysym", "Return"});
    loop::settle();
    const std::string receipt_win = toplevel_titled("Qaimə");
    ASSERT_FALSE(receipt_win.empty());
    close_window(receipt_win);
}

}  // namespace
}  // namespace varokan::app::documents_test
