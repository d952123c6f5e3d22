// Confirming a receipt and correcting a confirmed one on the window: the draft dropped by a
// new receipt and kept by an edit, a confirmed receipt opened in the form under its edit
// bar with every figure as stored, the changes asked about, the old version kept, and the
// refusals before anything opens.
#include "tests/app/screens/receiving/receipt_life_fixture.h"

#include <fstream>
#include <iterator>

#include "app/lifecycle/error_log.h"
#include "app/screens/receiving/cell_commit.h"
#include "ui/button.h"
#include "ui/frame.h"

namespace varokan::app::receiving_test {
namespace {

// Most tests start from confirm_receipt(cost), which confirms 3 milk at the given cost and 10
// bread at 0.45, 2 of them free, with 5 paid to the supplier. An edit then goes through
// _recv_edit_open, changes on the form and _recv_confirm, which replaces the receipt: the old one
// becomes cancelled and a new one is written under the same number. The dialogs are scripted:
// answers holds the replies in the order they will be needed, while questions and messages collect
// what was shown.
class ReceiptEditingTest : public ReceiptLifeTest {
  protected:
    std::string first_receipt_id() { return text_of(store().list_receipts()[0]["id"]); }
};

TEST_F(ReceiptEditingTest, ANewReceiptDropsTheDraftAndIsWrittenExactly) {
    const Record r = confirm_receipt("12345.678");
    EXPECT_EQ(stored_draft(), "");
    EXPECT_TRUE(recv().recv_lines.empty());
    EXPECT_EQ(recv().recv_tab, "Qaimələr");
    ASSERT_EQ(r["items"].size(), 2u);
    EXPECT_DOUBLE_EQ(number_of(r["items"][0]["cost"]), 12345.678);
    EXPECT_DOUBLE_EQ(number_of(r["items"][1]["gift"]), 2);
    // 3 × 12345.678 = 37037.03 and 8 × 0.45 = 3.60.
    EXPECT_DOUBLE_EQ(number_of(r["total"]), 37040.63);
    EXPECT_DOUBLE_EQ(product_field(milk, "cost"), 12345.678);
    // The quantity of 10 already includes the 2 free ones: they enter the stock but not the total.
    EXPECT_DOUBLE_EQ(product_field(bread, "stock"), 10);
    // The debt is the total less the 5 paid: 37040.63 - 5 = 37035.63.
    EXPECT_DOUBLE_EQ(number_of(store().supplier_balance(azersun)["debt"]), money(37040.63 - 5));
}

TEST_F(ReceiptEditingTest, TwoTillsComposingAtOnceNeverConfirmTheSameNumber) {
    open_form();
    // The number is read before the other receipt is written, so it is the one this form offered
    // while it was still free.
    const std::string proposed = form().invoice->get();
    // Another till confirms first, under the number both forms proposed.
    store().add_receipt(Record::array({Record{{"product_id", id_of(sugar)}, {"quantity", 1}, {"cost", 1}}}), "",
                        proposed, "", "", "", nullptr, 0, "", true);
    type_and_enter("4760001000011");
    choose_supplier("Azərsun MMC");
    screen()._recv_confirm();
    loop::wait(250);
    const Records receipts = store().list_receipts();
    ASSERT_EQ(receipts.size(), 2u);
    // The form's proposal was taken in the meantime, so confirming has to settle on another number
    // instead of writing the proposed one.
    EXPECT_NE(receipts[0]["invoice_no"], receipts[1]["invoice_no"]);
    ASSERT_NE(screen().banner(), nullptr);
    // The banner must name the number really given, not the one proposed; the receipt just
    // confirmed is the first in the list.
    EXPECT_EQ(screen().banner()->cget("text").get<std::string>().rfind(
                  "✓ Qaimə № " + text_of(receipts[0]["invoice_no"]) + " təsdiqləndi", 0),
              0u);
}

TEST_F(ReceiptEditingTest, AnEditOpensWithItsFiguresChangesAreAskedAboutAndTheOldVersionStays) {
    const Record old = confirm_receipt("12345.678");
    // A draft of a new receipt saved meanwhile stays through the whole edit.
    store().set_meta("recv_saved_admin1", json_line(Record{{"v", 1}, {"lines", Record::array({Record{
                                                                                {"qty", "1"}, {"pid", id_of(sugar)}}})}}));
    screen()._recv_edit_open(text_of(old["id"]));
    loop::settle();
    ASSERT_TRUE(recv().edit.open());
    ASSERT_EQ(recv().recv_lines.size(), 2u);
    EXPECT_EQ(recv().recv_lines[0].cost, "12345.678") << "not cut to six digits";
    EXPECT_EQ(recv().recv_lines[0].qty, "3");
    EXPECT_EQ(recv().recv_lines[1].gift, "2");
    EXPECT_EQ(form().paid->get(), "5");
    EXPECT_EQ(form().invoice->get(), text_of(old["invoice_no"]));
    EXPECT_EQ(form().confirm_btn->cget("text"), "✓  Düzəlişi təsdiqlə");
    // The stored time begins with the year, as in 2026-03-01, and the bar shows the day first: the
    // pieces at 8, 5 and 0 give 01.03.2026.
    const std::string at = text_of(old["created_at"]);
    EXPECT_TRUE(shows("✎  DÜZƏLİŞ: qaimə № " + text_of(old["invoice_no"]) + "  (" + at.substr(8, 2) + "." +
                      at.substr(5, 2) + "." + at.substr(0, 4) + ")"))
        << ::testing::PrintToString(texts());
    // Loading the receipt into the form must not count as a change by itself, or every edit would
    // ask its question on confirming.
    EXPECT_FALSE(screen().edit_form()._recv_edit_changed());
    // The supplier's balance holds this receipt already: no resulting debt is shown while
    // it is edited, so it is never counted twice.
    EXPECT_EQ(form().sale_lbl->cget("text").get<std::string>().find("yekun borc"), std::string::npos)
        << form().sale_lbl->cget("text");
    loop::wait(200);
    loop::screenshot("receipt_edit_open", window->path());

    // Typed differently but the same figures: still unchanged.
    set_line(1, "10,0", "0.45", "2");
    EXPECT_FALSE(screen().edit_form()._recv_edit_changed());
    // A real change this time: the bread goes from 10 to 12, its cost and free part as before.
    set_line(1, "12", "0.45", "2");
    EXPECT_TRUE(screen().edit_form()._recv_edit_changed());
    // The two replies serve the two confirmations below: No to the first, Yes to the second.
    dialogs().answers = {false, true};
    screen()._recv_confirm();
    ASSERT_EQ(dialogs().questions.size(), 1u);
    // Only the line that changed is listed, and in it only the figure that changed: no milk, and
    // no cost for the bread.
    EXPECT_EQ(dialogs().questions[0],
              "Qaimə düzəlişi|Qaimədə bu dəyişikliklər edilib:\n\n✎ Çörək Bakı: say 10 → 12\n\nDəyişikliklər qəbul "
              "olunsun?");
    EXPECT_TRUE(recv().edit.open()) << "No keeps the edit";
    screen()._recv_confirm();
    loop::wait(250);
    EXPECT_FALSE(recv().edit.open());
    EXPECT_EQ(recv().recv_tab, "Qaimələr");

    // The old version is read by its own id: it stays in the store as cancelled, while the edited
    // receipt has a new id.
    const Record before = store().get_receipt(old["id"]);
    EXPECT_EQ(text_of(before["status"]), "cancelled");
    const Records now = store().list_receipts();
    const Record edited = store().get_receipt(now[0]["id"]);
    EXPECT_NE(edited["id"], old["id"]);
    EXPECT_EQ(edited["invoice_no"], old["invoice_no"]);
    // The edit keeps the time of the original receipt along with its number, so it does not pass
    // for a later delivery.
    EXPECT_EQ(edited["created_at"], old["created_at"]);
    EXPECT_DOUBLE_EQ(number_of(edited["items"][0]["cost"]), 12345.678) << "the unchanged line's cost kept";
    EXPECT_DOUBLE_EQ(number_of(edited["items"][1]["quantity"]), 12);
    EXPECT_DOUBLE_EQ(product_field(milk, "cost"), 12345.678);
    // 12 and not 22: the 10 of the old version leave the stock when the 12 of the new one enter
    // it.
    EXPECT_DOUBLE_EQ(product_field(bread, "stock"), 12);
    EXPECT_FALSE(stored_draft().empty()) << "an edit leaves the draft of a new receipt";
}

TEST_F(ReceiptEditingTest, AnUnchangedEditClosesWithoutWritingAndClosingAChangedOneAsks) {
    const Record old = confirm_receipt("1.5");
    screen()._recv_edit_open(text_of(old["id"]));
    loop::settle();
    // With nothing changed, confirming closes the edit at once, without a question, and only the
    // banner tells why nothing was written.
    screen()._recv_confirm();
    loop::settle();
    EXPECT_TRUE(dialogs().questions.empty());
    EXPECT_FALSE(recv().edit.open());
    ASSERT_NE(screen().banner(), nullptr);
    EXPECT_EQ(screen().banner()->cget("text"), "Qaimədə dəyişiklik edilmədi");
    EXPECT_EQ(store().list_receipts(nullptr, nullptr, nullptr, 200, true).size(), 1u) << "nothing written";

    screen()._recv_edit_open(text_of(old["id"]));
    loop::settle();
    // The goods are untouched; a change in the header alone is enough for closing to ask.
    set_text(form().note, "düzəliş");
    // The replies go the other way round from a confirmation: No keeps the edit open with its
    // changes, Yes throws them away.
    dialogs().answers = {false};
    press("Bağla (Esc)");
    loop::settle();
    EXPECT_EQ(dialogs().questions.back(), "Düzəliş|Edilən dəyişikliklər yadda saxlanmasın?\nQaimə əvvəlki kimi qalacaq.");
    EXPECT_TRUE(recv().edit.open());
    dialogs().answers = {true};
    press("Bağla (Esc)");
    loop::settle();
    EXPECT_FALSE(recv().edit.open());
    EXPECT_EQ(recv().recv_tab, "Qaimələr");
    EXPECT_TRUE(recv().recv_lines.empty());
    // The receipt remains in force throughout the edit, so abandoning the changes needs nothing
    // undone in the store.
    EXPECT_EQ(text_of(store().get_receipt(old["id"])["status"]), "completed");
}

TEST_F(ReceiptEditingTest, AnEditIsRefusedWithoutTheRightForACancelledReceiptAndAfterNo) {
    const Record old = confirm_receipt("1.5");
    store().cancel_receipt(old["id"], "Administrator");
    const Record kept = confirm_receipt("2");
    struct Case {
        const char* what;
        std::string rid;
        bool right;
        std::string message;
    };
    // Each case is refused for one reason only: the first receipt could be edited by a user with
    // the right, and the other two are tried by the administrator. An id that does not exist gets
    // the same message as a cancelled receipt.
    const Case cases[] = {
        {"no right", text_of(kept["id"]), false,
         "info|Qaimə|Qaiməni düzəltməyə hüququnuz yoxdur — Admin İstifadəçilər bölməsində \"Qaiməni düzəltmək\" "
         "hüququ verə bilər."},
        {"cancelled", text_of(old["id"]), true, "info|Qaimə|Ləğv edilmiş / düzəldilmiş qaiməni düzəltmək olmaz."},
        {"no such receipt", "yoxdur", true, "info|Qaimə|Ləğv edilmiş / düzəldilmiş qaiməni düzəltmək olmaz."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs().messages.clear();
        // Only one case comes here, so the operator is added just once.
        if (!c.right) {
            store().add_user("oper1", "pass11", "Operator", "Rauf");
            sign_in("oper1", "Operator", "Rauf");
        }
        screen()._recv_edit_open(c.rid);
        loop::settle();
        ASSERT_EQ(dialogs().messages.size(), 1u);
        EXPECT_EQ(dialogs().messages[0], c.message);
        EXPECT_FALSE(recv().edit.open());
        // The administrator is signed in again after every case, so that the missing right cannot
        // be the cause of the next refusal.
        sign_in("admin1", "Admin", "Administrator");
    }
    // A receipt being composed stays when the user says No.
    open_form();
    // Sugar is in neither confirmed receipt, so finding it on the line afterwards proves that the
    // composed receipt was kept.
    type_and_enter("4760001000035");
    dialogs().answers = {false};
    screen()._recv_edit_open(text_of(kept["id"]));
    EXPECT_EQ(dialogs().questions.back(), "Qaimə|Ekrandakı doldurulmuş qaimə silinəcək. Davam edilsin?");
    ASSERT_EQ(recv().recv_lines.size(), 1u);
    EXPECT_EQ(line_pid(recv().recv_lines[0]), id_of(sugar));
    EXPECT_FALSE(recv().edit.open());
}

TEST_F(ReceiptEditingTest, OpeningFromAnotherScreenAsksBeforeEmptyingTheLinesBeingComposed) {
    const Record kept = confirm_receipt("2");
    open_form();
    type_and_enter("4760001000035");
    // The lines being composed belong to the window's state and outlive the screen, so they can
    // still be lost when an edit is opened from elsewhere.
    window->_navigate("dashboard");
    loop::settle();
    dialogs().answers = {false};
    // The opener works on the window alone, without the receiving screen being shown. It asks
    // before it navigates, so No leaves both the view and the lines as they were.
    ReceiptEditOpener(*window)._recv_edit_open(text_of(kept["id"]));
    ASSERT_EQ(dialogs().questions.size(), 1u);
    EXPECT_EQ(dialogs().questions[0], "Qaimə|Mal qəbulunda təsdiqlənməmiş qaimə var (1 mal). Düzəliş üçün onun "
                                      "sətirləri silinəcək. Davam edilsin?");
    EXPECT_EQ(recv().recv_lines.size(), 1u);
    EXPECT_EQ(window->current_view, "dashboard");
    dialogs().answers = {true};
    ReceiptEditOpener(*window)._recv_edit_open(text_of(kept["id"]));
    loop::settle();
    EXPECT_EQ(window->current_view, "receiving");
    EXPECT_TRUE(recv().edit.open());
    // The receipt's milk and bread have replaced the one composed line of sugar; the two sets are
    // not merged.
    ASSERT_EQ(recv().recv_lines.size(), 2u);
    // The text after << is evaluated only when the check fails, that is when there is a message,
    // so front() is not called on an empty list.
    EXPECT_TRUE(dialogs().messages.empty()) << dialogs().messages.front();
}

TEST_F(ReceiptEditingTest, EscapeClosesAnUnchangedEditAndAnEditThatCannotOpenIsLoggedAndTold) {
    const Record kept = confirm_receipt("2");
    screen()._recv_edit_open(text_of(kept["id"]));
    loop::settle();
    ASSERT_TRUE(recv().edit.open());
    const ui::Event none{};
    EXPECT_EQ(screen().on_key(ScreenKey{"escape", "Escape", none}), ui::Flow::Break);
    loop::settle();
    EXPECT_FALSE(recv().edit.open());
    EXPECT_TRUE(dialogs().questions.empty()) << "nothing was changed";

    // A user who may not open the receiving screen: the receipt waits, the state is told.
    window->_navigate("dashboard");
    loop::settle();
    // With receiving left out of the allowed views the navigation is refused, so the form that
    // would take over the receipt is not built.
    window->allowed = {"dashboard"};
    ReceiptEditOpener(*window)._recv_edit_open(text_of(kept["id"]));
    loop::settle();
    // The state shows how far the opening got: the tab is already the form's and the receipt has
    // its 2 items, yet the view is still the dashboard and no line has reached the form.
    const std::string state = "view=dashboard tab=Yeni qəbul editing=False lines=0 draft=True items=2";
    ASSERT_FALSE(dialogs().messages.empty());
    EXPECT_EQ(dialogs().messages.back(), "warning|Qaimə|Qaimə düzəlişə tam açılmadı.\n\n" + state +
                                             "\n\nBu pəncərənin şəklini Varokan dəstəyinə göndərin.");
    std::ifstream log(error_log_path());
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // The log is searched for the line rather than compared whole, as it may hold other entries
    // too.
    EXPECT_NE(text.find("  qaimə düzəlişi açılmadı: " + state + "\n"), std::string::npos) << text;
    EXPECT_FALSE(recv().edit.waiting.is_null()) << "opened by the next build of the form";
}

// 3000 units typed as a line total of 10.00 cost 0.003333 each: an edit that changes only
// the note writes that cost back, not one cut to four decimals (9.90 and less debt).
TEST_F(ReceiptEditingTest, AnEditOfTheNoteKeepsACostWorkedOutFromTheLineTotal) {
    open_form();
    type_and_enter("4760001000011");
    set_line(0, "3000", "1");
    // The total is put into the line's "t" cell: 10.00 / 3000 gives 0.003333 for each unit, in
    // place of the cost of 1 typed before.
    ASSERT_TRUE(commit_cell(recv().recv_lines.at(0), "t", "10.00").taken);
    // commit_cell changes the line itself, so the table is drawn again before going on.
    screen()._recv_redraw();
    choose_supplier("Azərsun MMC");
    screen()._recv_confirm();
    loop::settle();
    const Record old = store().get_receipt(store().list_receipts()[0]["id"]);
    // 3000 × 0.003333 = 9.999, which is 10.00 in money; with 0.0033 it would be 9.90.
    ASSERT_DOUBLE_EQ(number_of(old["total"]), 10.0);
    // Kept for the last check: an edit of the note alone must leave the supplier owed exactly this
    // much.
    const double debt = number_of(store().supplier_balance(azersun)["debt"]);

    screen()._recv_edit_open(text_of(old["id"]));
    loop::settle();
    ASSERT_TRUE(recv().edit.open());
    EXPECT_EQ(recv().recv_lines.at(0).cost, "0.003333");
    EXPECT_FALSE(screen().edit_form()._recv_edit_changed());
    set_text(form().note, "yalnız qeyd");
    dialogs().answers = {true};
    screen()._recv_confirm();
    loop::settle();
    ASSERT_EQ(dialogs().questions.size(), 1u);
    // When only the header has changed there are no goods to list, so the question says so and
    // asks whether to save all the same.
    EXPECT_EQ(dialogs().questions[0],
              "Qaimə düzəlişi|Mallarda (say / alış qiyməti) dəyişiklik yoxdur.\n\nQaimə yenə də yaddaşa "
              "verilsin?");
    EXPECT_FALSE(recv().edit.open());

    const Record edited = store().get_receipt(store().list_receipts()[0]["id"]);
    EXPECT_NE(edited["id"], old["id"]);
    EXPECT_EQ(edited["note"], "yalnız qeyd");
    EXPECT_DOUBLE_EQ(number_of(edited["total"]), 10.0);
    EXPECT_DOUBLE_EQ(number_of(edited["items"][0]["cost"]), 0.003333);
    EXPECT_DOUBLE_EQ(number_of(store().supplier_balance(azersun)["debt"]), debt);
}

// Goods archived since the receipt come back from the archive for its edit; the pages kept
// between visits (the till's product grid) are dropped, so they show those goods again.
TEST_F(ReceiptEditingTest, GoodsRestoredForAnEditShowOnThePagesKeptBetweenVisits) {
    const Record old = confirm_receipt("1.5");
    ASSERT_EQ(store().archive_products(Record::array({id_of(bread)})), 1);
    auto* kept = window->content_parent()->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    window->pages()._cache_page("pos", kept);
    // Checked beforehand, so that finding no page after the edit means it was dropped and not that
    // it was never kept.
    ASSERT_EQ(window->pages()._cached_page("pos"), kept);
    // Yes brings the bread back from the archive, and the edit opens with both lines; the question
    // names only the archived goods.
    dialogs().answers = {true};
    screen()._recv_edit_open(text_of(old["id"]));
    loop::settle();
    ASSERT_FALSE(dialogs().questions.empty());
    EXPECT_EQ(dialogs().questions.back(),
              "Qaimə|Bu qaimənin 1 malı arxivdədir:\n• Çörək Bakı\n\nDüzəliş üçün bu mallar arxivdən "
              "qaytarılsın?");
    EXPECT_TRUE(recv().edit.open());
    EXPECT_EQ(recv().recv_lines.size(), 2u);
    EXPECT_EQ(window->pages()._cached_page("pos"), nullptr);
    EXPECT_GT(product_field(bread, "stock"), 0) << "in the product list again";
}

// The conversion is called directly, without a form or a stored receipt, so figures of any size
// can be tried.
TEST_F(ReceiptEditingTest, TheLinesOfAnEditAreTheReceiptsFiguresWrittenOutInFull) {
    const Record p{{"id", "p1"}, {"price", 4.5}};
    struct Case {
        Record line;
        Texts cells;  // qty, cost, price, gift
    };
    // The large figures must not turn into exponents or lose digits: 1234567.125 at six
    // significant digits would read 1.23457e+06. A sale price of 0 or null falls back to the
    // product's 4.5, while 6.25 is kept, and a null free part becomes "0".
    const Case cases[] = {
        {{{"quantity", 3}, {"cost", 12345.678}, {"sale_price", 0}, {"gift", 0}}, {"3", "12345.678", "4.5", "0"}},
        {{{"quantity", 1.591}, {"cost", 1234567}, {"sale_price", 6.25}, {"gift", 0.5}}, {"1.591", "1234567", "6.25", "0.5"}},
        {{{"quantity", 1234567.125}, {"cost", 0.0001}, {"sale_price", nullptr}, {"gift", nullptr}},
         {"1234567.125", "0.0001", "4.5", "0"}},
        // A cost worked out from a line total keeps every decimal the store kept.
        {{{"quantity", 3000}, {"cost", 0.0033333333}, {"sale_price", 0}, {"gift", 0}},
         {"3000", "0.0033333333", "4.5", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.dump());
        const ReceivingLines made = ReceiptEditOpener::_recv_draft_lines(nullptr, c.line, p);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ((Texts{made[0].qty, made[0].cost, made[0].price, made[0].gift}), c.cells);
    }
}

}  // namespace
}  // namespace varokan::app::receiving_test
