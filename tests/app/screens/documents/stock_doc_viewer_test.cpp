// The stock document viewer and the warehouse move screen on the real window: a document
// cancelled and restored with the stock checked, and a move out and back, corrected, and
// its cancelling refused once the goods were sold.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/list_tables/table_tree.h"
#include "app/screens/stock_doc_view/stock_doc_text.h"
#include "app/screens/stock_doc_view/stock_doc_window.h"
#include "app/screens/whmove/whmove_editing.h"
#include "app/screens/whmove/whmove_screen.h"
#include "app/till_port.h"
#include "tests/app/a4/a4_page_reader.h"
#include "tests/app/fake_platform.h"
#include "tests/app/screens/documents/documents_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/textbox.h"

namespace varokan::app::documents_test {
namespace {

using StockDocViewerTest = DocumentsTest;

// The stock moves 50, 45, 50, 45 as five pieces are written off, given back by the cancel and
// taken again by the restore. Between the last two, a restore is tried with too little stock and
// must change nothing.
TEST_F(StockDocViewerTest, AWriteOffIsCancelledAndRestoredWithItsStock) {
    const std::string did = writeoff(5);
    EXPECT_DOUBLE_EQ(stock("stock"), 45);
    int changes = 0;
    // The callback counts the changes that took effect: 1 after the cancel, still 1 after the
    // refused restore, and 2 after the one that succeeds.
    StockDocWindow* viewer = _show_stock_doc(*window, did, [&changes] { ++changes; });
    ASSERT_TRUE(viewer);
    loop::settle();
    // Cancel and restore exclude each other. The status decides which is offered, and the same
    // open viewer swaps them after each change.
    EXPECT_TRUE(viewer->buttons.count(StockDocWindow::CANCEL));
    EXPECT_FALSE(viewer->buttons.count(StockDocWindow::RESTORE));
    // No editor is put in place: a write-off offers no edit.
    EXPECT_FALSE(viewer->buttons.count(StockDocWindow::EDIT));
    loop::screenshot("stock_doc_viewer", viewer->path());
    viewer->cancel_doc();
    loop::settle();
    EXPECT_DOUBLE_EQ(stock("stock"), 50);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(text_of(store().get_stock_doc(did)["status"]), "cancelled");
    EXPECT_NE(viewer->body->get().find("LƏĞV EDİLİB"), std::string::npos);
    EXPECT_TRUE(viewer->buttons.count(StockDocWindow::RESTORE));
    EXPECT_FALSE(viewer->buttons.count(StockDocWindow::CANCEL));
    // Restoring needs the stock the write-off takes: refused as a warning, nothing told.
    db().conn().run("UPDATE products SET stock = 3 WHERE id = ?", {milk["id"]});
    db().reload_products();
    viewer->restore_doc();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    // Three pieces cannot cover the five to be taken. Only the start of the message is compared,
    // so the details after the colon are free to vary.
    EXPECT_EQ(dialogs->messages[0].rfind("warning|Sənəd|Stok çatmır:", 0), 0u);
    EXPECT_EQ(changes, 1);
    // Back to the 50 that the cancel had left, so that the restore ends at 45 again. The reload is
    // needed here too, because SQL bypasses the store's own product list.
    db().conn().run("UPDATE products SET stock = 50 WHERE id = ?", {milk["id"]});
    db().reload_products();
    viewer->restore_doc();
    loop::settle();
    EXPECT_DOUBLE_EQ(stock("stock"), 45);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(text_of(store().get_stock_doc(did)["status"]), "completed");
    viewer->close();
}

// The viewer opens for a cashier without the buttons that change a document.
TEST_F(StockDocViewerTest, ACashierOnlyReadsAndPrints) {
    const std::string did = writeoff(1);
    sign_in("kassir1", "Kassir", "Kamran Əliyev");
    StockDocWindow* viewer = _show_stock_doc(*window, did);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->buttons.size(), 3u);  // print, A4 and close
    // Called directly, past the missing button: the method itself has to refuse, and the status
    // shows that it did.
    viewer->cancel_doc();
    EXPECT_EQ(text_of(store().get_stock_doc(did)["status"]), "completed");
    viewer->close();
    // An id that no document has gives a null viewer, so callers must check the result before
    // using it.
    EXPECT_FALSE(_show_stock_doc(*window, "yoxdur"));
}

// With the shop's A4 documents on, the main print button opens the A4 page of the document
// and the receipt printer's text is the second button.
TEST_F(StockDocViewerTest, TheA4PageOfAWriteOff) {
    // Keeps the path of each page instead of showing it, which lets the test read the page from
    // disk.
    varokan::testing::FakeBrowser browser;
    platform::Platform os = platform::system_platform();
    os.browser = &browser;
    window->set_os(os);
    // Set before the viewer is opened, because the A4 setting decides which print buttons it has
    // and what they are called.
    store().set_meta("a4_docs", "1");
    const std::string did = writeoff(2);
    StockDocWindow* viewer = _show_stock_doc(*window, did);
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(viewer->buttons.count("📃 Çek"));
    viewer->buttons.at("🖨  Çap (A4)")->invoke();
    ASSERT_EQ(browser.pages.size(), 1u);
    std::ifstream in(browser.pages[0]);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(page.find("<title>SİLİNMƏ AKTI</title>"), std::string::npos);
    const auto items = varokan::testing::a4_texts(page, "items");
    // Two rows: the headings and the single line of the write-off.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (Texts{"№", "Mal", "Say", "Maya", "Məbləğ", "Stok"}));
    // The last column shows the stock before and after the document: 50 less the 2 written off is
    // 48.
    EXPECT_EQ(items[1][5], "50 → 48");
    viewer->close();
    // The window was given a platform that points to the local browser object, so the system
    // platform goes back before that object is destroyed.
    window->set_os(platform::system_platform());
}

// "Filial 2" is in no shop list of this computer: nobody can tell whether it booked the goods,
// so a cancel here could count them in both shops. The user is told so and decides.
TEST_F(StockDocViewerTest, ASentTransferWhoseShopCannotBeAskedIsCancelledOnlyAfterAWarning) {
    // Eight random bytes written in hex make a 16 character id, needed up front because the
    // document and its line are inserted by hand and must share it.
    const std::string did = db().conn().query_one("SELECT lower(hex(randomblob(8))) AS id")["id"];
    // No status is given, yet the first case below expects "completed", so the test relies on the
    // table's default.
    varokan::testing::insert_row(db(), "stock_docs",
                                 {{"id", did},
                                  {"kind", "transfer_out"},
                                  {"doc_no", "7"},
                                  {"created_at", iso_micro(now())},
                                  {"supplier", "→ Filial 2"},
                                  {"total", 2.5}});
    // The delta of -2 is what a cancel reverses. Writing the rows by hand did not lower the stock,
    // so the successful cancel ends 2 above the starting figure: 50 becomes 52.
    varokan::testing::insert_row(db(), "stock_doc_items",
                                 {{"doc_id", did},
                                  {"product_id", milk["id"]},
                                  {"name", "Süd Atena 1L"},
                                  {"quantity", 2},
                                  {"delta", -2},
                                  {"cost", 1.25},
                                  {"total", 2.5}});
    const double before = stock("stock");
    int changes = 0;
    StockDocWindow* viewer = _show_stock_doc(*window, did, [&changes] { ++changes; });
    ASSERT_TRUE(viewer);
    const std::string warning =
        "Sənəd|\"Filial 2\" mağazasından malın qəbul edilib-edilmədiyi soruşula bilmədi: \"Filial 2\" "
        "mağazası bu kompüterin mağazalar siyahısında yoxdur.\n\nMal o mağazada qəbul edilibsə, ləğvdən "
        "sonra iki mağazada birdən sayılacaq.\n\nSənəd yenə də ləğv edilsin? Onun stok dəyişiklikləri "
        "geri qaytarılacaq.";
    struct Case {
        bool yes;
        const char* status;
        double stock_change;
    };
    // No comes before yes on the same document and viewer. The refusal has to leave the status,
    // stock and callback count untouched, or the second case would not start from a completed
    // transfer.
    for (const Case c : {Case{false, "completed", 0}, Case{true, "cancelled", 2}}) {
        dialogs->questions.clear();
        dialogs->answers = {c.yes};
        viewer->cancel_doc();
        loop::settle();
        ASSERT_EQ(dialogs->questions.size(), 1u) << "one question, the warning in it";
        EXPECT_EQ(dialogs->questions[0], warning);
        // The message after the check is evaluated only when the check fails, so front() is not
        // called on an empty list.
        EXPECT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
        EXPECT_EQ(text_of(store().get_stock_doc(did)["status"]), c.status);
        EXPECT_DOUBLE_EQ(stock("stock"), before + c.stock_change);
        EXPECT_EQ(changes, c.yes ? 1 : 0);
        if (!c.yes) EXPECT_EQ(viewer->buttons.count(StockDocWindow::RESEND), 1u) << "kept: it can be sent again";
    }
    // Once cancelled, the transfer has nothing left to send, and the button goes away in the
    // viewer that is still open.
    EXPECT_EQ(viewer->buttons.count(StockDocWindow::RESEND), 0u);
    EXPECT_NE(viewer->body->get().find("LƏĞV EDİLİB"), std::string::npos);
    viewer->close();
}

// The stock column counts the warehouse and the shop floor together, so a move changes wh_stock
// and leaves stock at 50. The warehouse goes from 30 to 20, 24 and 28 as 10 go out, 4 come back
// and the 10 are corrected to 6.
TEST_F(StockDocViewerTest, AMoveOutAndBackIsCorrectedAndItsCancelRefusedAfterASale) {
    window->_navigate("whmove");
    loop::settle();
    WhMoveScreen* screen = WhMoveScreen::live(*window);
    ASSERT_TRUE(screen);
    // More than the warehouse holds is refused with the product's name.
    screen->add_product(milk);
    // A number above the warehouse stock is accepted while typing and refused on confirming. Text
    // that is no number is refused at once and the 31 stays in the line, as the message after
    // confirm shows.
    ASSERT_TRUE(screen->set_qty(0, "31"));
    EXPECT_FALSE(screen->set_qty(0, "abc"));
    screen->confirm();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0],
              "warning|Anbar → Mağaza|Süd Atena 1L: anbarda cəmi 30 ədəd var");
    ASSERT_TRUE(screen->set_qty(0, "10"));
    screen->confirm();
    EXPECT_DOUBLE_EQ(stock("wh_stock"), 20);
    EXPECT_DOUBLE_EQ(stock("stock"), 50);
    // And 4 back to the warehouse.
    screen = WhMoveScreen::live(*window);
    // The direction is kept in the window's memory, so it is set there before the line is added.
    window->memory().whm_dir = "in";
    screen->add_product(milk);
    ASSERT_TRUE(screen->set_qty(0, "4"));
    screen->confirm();
    EXPECT_DOUBLE_EQ(stock("wh_stock"), 24);
    const Records outs = store().list_stock_docs(nullptr, nullptr, "wh_out");
    ASSERT_EQ(outs.size(), 1u);
    // The move out corrected from its viewer: 6 instead of 10.
    StockDocWindow* viewer = _show_stock_doc(*window, text_of(outs[0]["id"]));
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(viewer->buttons.count(StockDocWindow::EDIT));
    // Editing closes the viewer and reopens the move on the warehouse screen, which is why the
    // screen is looked up again.
    viewer->edit();
    loop::settle();
    EXPECT_FALSE(StockDocWindow::open_now());
    screen = WhMoveScreen::live(*window);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(window->memory().whm_editing);
    EXPECT_EQ(window->memory().whm_dir, "out");
    // Name, warehouse, shop floor, quantity. The warehouse holds 24 of the 50, which leaves 26 on
    // the floor, and the quantity is the 10 of the document being corrected.
    EXPECT_EQ(screen->whm_tree->values("0"), (Texts{"Süd Atena 1L", "24", "26", "10"}));
    loop::run_for(1200);  // the page cover lifts
    loop::screenshot("whmove_correction", "");
    ASSERT_TRUE(screen->set_qty(0, "6"));
    // Confirming a correction cancels the old document and writes a new one. The 10 return to the
    // warehouse, 24 to 34, and 6 leave it again, giving 28.
    screen->confirm();
    EXPECT_DOUBLE_EQ(stock("wh_stock"), 28);
    EXPECT_FALSE(window->memory().whm_editing);
    const Record old = store().get_stock_doc(outs[0]["id"]);
    EXPECT_EQ(text_of(old["status"]), "cancelled");
    const Records now_out = store().list_stock_docs(nullptr, nullptr, "wh_out");
    ASSERT_EQ(now_out.size(), 2u);
    // The list holds the cancelled move and its replacement. The one still completed is picked by
    // status, so the order of the list does not matter.
    const Record fresh = store().get_stock_doc(
        now_out[0]["status"] == "completed" ? now_out[0]["id"] : now_out[1]["id"]);
    EXPECT_EQ(number_of(fresh["items"][0]["quantity"]), 6);
    // The shop floor sold its goods: the move can no longer be taken back.
    db().conn().run("UPDATE products SET stock = 30 WHERE id = ?", {milk["id"]});
    db().reload_products();
    dialogs->messages.clear();
    viewer = _show_stock_doc(*window, text_of(fresh["id"]));
    ASSERT_TRUE(viewer);
    viewer->cancel_doc();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].rfind("warning|Sənəd|Mal artıq satılıb / yerini dəyişib:", 0),
              0u);
    EXPECT_EQ(text_of(store().get_stock_doc(fresh["id"])["status"]), "completed");
    EXPECT_DOUBLE_EQ(stock("wh_stock"), 28);
    viewer->close();
}

// Types codes the way a scanner does, key by key with Enter at the end, and follows the resulting
// line through a change of view until the Delete key removes it.
TEST_F(StockDocViewerTest, AScannedCodeAddsALineAndDeleteRemovesIt) {
    window->_navigate("whmove");
    loop::settle();
    WhMoveScreen* screen = WhMoveScreen::live(*window);
    ASSERT_TRUE(screen);
    ui::Tk& tk = ui::Tk::get();
    // Every scan takes the focus again, because key events go to the focused widget and an earlier
    // scan may have moved it.
    auto scan = [&](const std::string& code) {
        ASSERT_TRUE(loop::give_focus(screen->whm_search->entry_path()));
        for (char c : code)
            tk.call({"event", "generate", screen->whm_search->entry_path(), "<KeyPress>", "-keysym",
                     std::string(1, c)});
        tk.call({"event", "generate", screen->whm_search->entry_path(), "<KeyPress>", "-keysym",
                 "Return"});
        loop::settle();
    };
    scan("4760001000011");
    scan("4760001000011");
    // The second scan of the same code raises the quantity to 2 instead of adding a line. The 20
    // is the shop floor: 50 in total less 30 in the warehouse.
    EXPECT_EQ(screen->whm_tree->values("0"), (Texts{"Süd Atena 1L", "30", "20", "2"}));
    EXPECT_EQ(screen->whm_search->get(), "");
    scan("999");
    EXPECT_EQ(screen->whm_tree->items().size(), 1u);
    EXPECT_EQ(text_of(screen->whm_msg->cget("text")), "«999» tapılmadı");
    // The lines outlive the screen: another view and back.
    window->_navigate("documents");
    loop::settle();
    window->_navigate("whmove");
    loop::settle();
    screen = WhMoveScreen::live(*window);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->whm_tree->items().size(), 1u);
    // Unconfirmed lines count as work that closing would lose, and the screen returns the words
    // that describe it.
    EXPECT_EQ(screen->closing_loss(), "Anbar köçürməsinin təsdiqlənməmiş sətirləri");
    // Delete acts on the selected line, so the row is selected as well as the table focused.
    screen->whm_tree->select_only("0");
    ASSERT_TRUE(loop::give_focus(screen->whm_tree->path()));
    tk.call({"event", "generate", screen->whm_tree->path(), "<KeyPress>", "-keysym", "Delete"});
    loop::settle();
    EXPECT_TRUE(screen->whm_tree->items().empty());
    screen->confirm();
    EXPECT_EQ(text_of(screen->whm_msg->cget("text")), "Əvvəlcə mal əlavə edin");
    // Nothing was booked during the whole test: neither scanning, nor leaving the view, nor
    // confirming an empty list writes a document.
    EXPECT_TRUE(store().list_stock_docs().empty());
}

// Milk and bread are moved out together and the bread is then archived, so the stored document
// names a product that can no longer be edited in a move.
TEST_F(StockDocViewerTest, AMoveWhoseGoodsLeftTheCatalogueNamesThemBeforeItIsReopened) {
    const Record bread = product("Çörək", "4760002000028", 0.4, 0.6);
    db().conn().run("UPDATE products SET stock = 20, wh_stock = 10 WHERE id = ?", {bread["id"]});
    db().reload_products();
    const std::string did =
        store().wh_move(Record::array({Record{{"product_id", milk["id"]}, {"quantity", 5}},
                                       Record{{"product_id", bread["id"]}, {"quantity", 3}}}),
                        "out");
    store().archive_products(Record::array({bread["id"]}));
    const Record doc = store().get_stock_doc(did);
    // No: nothing is reopened.
    dialogs->answers = {false};
    _whm_edit_open(*window, doc);
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_NE(dialogs->questions[0].find("• Çörək"), std::string::npos);
    EXPECT_FALSE(window->memory().whm_editing);
    // Yes: the move is reopened with the goods still listed.
    _whm_edit_open(*window, doc);
    loop::settle();
    ASSERT_TRUE(window->memory().whm_editing);
    const Record& lines = *window->memory().whm_lines;
    // The archived bread is left out, so one of the two lines comes back, with its quantity of 5
    // held as text.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(text_of(lines[0]["product"]["name"]), "Süd Atena 1L");
    EXPECT_EQ(text_of(lines[0]["qty"]), "5");
    // A cashier cannot reopen it at all.
    window->memory().whm_editing.reset();
    window->memory().whm_lines.reset();
    sign_in("kassir1", "Kassir", "Kamran Əliyev");
    dialogs->messages.clear();
    _whm_edit_open(*window, doc);
    EXPECT_EQ(dialogs->messages, Texts{"info|Sənəd|Sənədləri yalnız Admin düzəldə bilər."});
    EXPECT_FALSE(window->memory().whm_editing);
}

// Needs no window or store, since the layout is worked out from the record alone. A write-off
// shows quantity and cost, a count shows the old and the counted stock.
TEST(StockDocText, EachKindLaysOutItsLines) {
    const Record writeoff{
        {"kind", "writeoff"},
        {"kind_title", "Silinmə aktı"},
        {"doc_no", "12"},
        {"created_at", "2026-03-05T14:05:09"},
        {"user", "Aysel"},
        {"note", "xarab"},
        {"status", "completed"},
        {"total", 3.7},
        {"items", Record::array({Record{
                      {"name", "Süd"}, {"quantity", 2}, {"cost", 1.8505}, {"total", 3.7}}})}};
    const std::string text = _stock_doc_text(writeoff);
    EXPECT_NE(text.find("№ 12"), std::string::npos);
    // The time is shown to the minute: 14:05:09 becomes 14:05.
    EXPECT_NE(text.find("Tarix:   05.03.2026 14:05"), std::string::npos);
    EXPECT_NE(text.find("  2 × 1.8505"), std::string::npos);  // the cost in full
    EXPECT_EQ(text.find("LƏĞV"), std::string::npos);
    // A copy of the write-off with the fields of a count put over it, so number, date and user
    // stay the same. Being cancelled, it must also name who cancelled it.
    Record count = writeoff;
    count["kind"] = "inventory";
    count["location"] = "wh";
    count["status"] = "cancelled";
    count["cancelled_by"] = "Admin";
    count["items"] = Record::array({Record{
        {"name", "Süd"}, {"old_stock", 5}, {"counted", 3}, {"delta", -2}, {"total", -3.7}}});
    const std::string counted = _stock_doc_text(count);
    // The difference stands in brackets behind the two figures: counted 3 less the expected 5 is
    // -2.
    EXPECT_NE(counted.find("  5 → 3  (-2)"), std::string::npos);
    EXPECT_NE(counted.find("Yer:     Anbar"), std::string::npos);
    EXPECT_NE(counted.find("Status:  LƏĞV EDİLİB — Admin"), std::string::npos);
    for (const std::string& t : {text, counted}) {
        size_t start = 0;
        while (start < t.size()) {
            const size_t end = t.find('\n', start);
            // The width is compared in characters and not in bytes, since letters such as ü and
            // signs such as → take more than one byte in UTF-8.
            EXPECT_LE(char_count(t.substr(start, end - start)),
                      static_cast<size_t>(STOCK_DOC_COLS));
            start = end + 1;
        }
    }
}

}  // namespace
}  // namespace varokan::app::documents_test
