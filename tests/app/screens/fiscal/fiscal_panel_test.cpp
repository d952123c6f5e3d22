// The fiscal panel on the main window against a fake API v2 register: the lists filled
// from the journal, resending one receipt, deleting with an administrator's consent and
// its audit record, the register's shift and Z report, and jobs that end after the panel
// has closed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/cash_desk/fiscal_desk.h"
#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"
#include "app/screens/fiscal/fiscal_panel.h"
#include "devices/fiscal/fiscal_amounts.h"
#include "devices/fiscal/fiscal_journal.h"
#include "devices/fiscal/fiscal_manager.h"
#include "devices/fiscal/omnitech_client.h"
#include "devices/fiscal/v2_documents.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/window_fixture.h"
#include "tests/devices/fiscal/fake_v2_register.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/theme.h"

namespace varokan::app {
namespace {

using fiscal::testing::FakeV2Register;

// A sale document the register takes: two teas.
Record tea_sale() {
    const Record lines = fiscal::doc_items(
        Record::array({Record{{"name", "Çay"}, {"quantity", 2}, {"price", 1.5}}}), 18);
    return fiscal::build_sale(lines, 0, nullptr, nullptr, nullptr, "Aysel");
}

// Each test gets its own register and store. The tests log journal records directly, open the
// panel over them, press its buttons and compare the panel's text, the journal and what the
// register took. Jobs run in the background, so what a job brings about has to be waited for,
// while refusals and questions are there when click() returns.
class FiscalPanelTest : public varokan::testing::ShellFixture<MainWindow> {
  protected:
    FiscalPanelTest() : ShellFixture("1366x768") {}
    // The order matters: the base makes the window, the store has to be open before sign_in() sets
    // its actor, and the fake dialogs are in place before a button can ask a question. The port
    // for switch_on() comes from reg, a member constructed before SetUp() began.
    void SetUp() override {
        ShellFixture::SetUp();
        open_own_store();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        sign_in("admin1", "Admin");
        window->cash_desk().fiscal()._fiscal().set_timeout(2.0);
        switch_on();
    }
    // The user is set in two places: the window's record carries the role, the store has its own
    // actor name. Both get the same username, so an audit row can be expected to begin with it.
    void sign_in(const std::string& username, const std::string& role) {
        window->set_signed_in_user(Record{{"username", username}, {"role", role}, {"full_name", username}});
        dynamic_cast<DataStore&>(*window->shop_store()).set_actor(username, username);
    }
    // The default of -1 stands for the fake register's own port, known only once it runs; a test
    // that wants no answer passes another port, which overwrites the one saved by SetUp().
    void switch_on(int port = -1) {
        window->cash_desk().fiscal()._fiscal().save_cfg({{"fiscal_on", "1"},
                                    {"fiscal_ip", "127.0.0.1"},
                                    {"fiscal_port", std::to_string(port < 0 ? reg.port() : port)},
                                    {"fiscal_type", "omnitech"},
                                    {"fiscal_pass", "kassa-sirri"}});
    }
    fiscal::FiscalJournal& journal() { return window->cash_desk().fiscal()._fiscal().journal(); }
    // An unsent sale with the document the register would take.
    void unsent(const std::string& sale_id, double total = 3, const std::string& status = "fail") {
        // Logging the failure counts as the first try, which is why a fresh record shows "(cəhd:
        // 1)" and one refused resend makes it 2. The total goes only to the journal: the document
        // stays the 2 × 1.50 = 3.00 sale whatever total is passed.
        journal().log(sale_id, "sale", status, tea_sale(), nullptr, "Vergi kassası cavab vermir",
                      "", total);
    }
    void accepted(const std::string& sale_id, int n) {
        journal().log(sale_id, "sale", "ok", tea_sale(),
                      Record{{"long_id", "L" + std::to_string(n)},
                             {"short_id", "S" + std::to_string(n)},
                             {"doc_number", std::to_string(n)}},
                      "", "", n);
    }
    // The caller does not own the panel, and the pointer is dead once the panel has closed. A test
    // that asks about a closed panel keeps its path() instead.
    FiscalPanel* open() {
        FiscalPanel* p = open_fiscal_panel(*window);
        loop::settle();
        return p;
    }
    std::string text(ui::Widget* w) { return text_of(w->cget("text")); }
    std::vector<std::string> heads(FiscalPanel* p) {
        std::vector<std::string> out;
        for (const auto& row : p->rows) out.push_back(text(row.head));
        return out;
    }
    // The path is copied first because the press may destroy the widget: the close button, for
    // one, takes the whole panel away. After the copy, w is not touched again.
    void click(ui::Widget* w) {
        const std::string path = w->path();
        for (const char* ev : {"<Enter>", "<ButtonPress-1>", "<ButtonRelease-1>"})
            tk({"event", "generate", path, ev, "-x", 5, "-y", 5});
        // This runs the handlers and whatever they do at once. A job they started may still be
        // under way, so its result needs status_reads() or run_until().
        loop::settle();
    }
    // Waits for the panel's status line to read `want`.
    bool status_reads(FiscalPanel* p, const std::string& want, int ms = 5000) {
        return run_until([&] { return text(p->status) == want; }, ms, 2);
    }
    size_t held() { return reg.documents_held(); }
    // Each row comes back as "user|action|details". There is no ORDER BY, so the order of several
    // rows is not settled; the tests here expect one row or none. A NULL in one of the three
    // columns would make the whole joined value NULL.
    std::vector<std::string> audit_rows() {
        std::vector<std::string> out;
        for (const Record& v : dynamic_cast<DataStore&>(*window->shop_store())
                                   .conn()
                                   .column("SELECT username || '|' || action || '|' || details "
                                           "FROM audit_log WHERE action LIKE 'Vergi kassası%'"))
            out.push_back(text_of(v));
        return out;
    }
    bool panel_gone(const std::string& path) {
        return run_until([&] { return tk({"winfo", "exists", path}) == "0"; }, 2000);
    }

    FakeV2Register reg;
    varokan::testing::FakeDialogs* dialogs = nullptr;
};

TEST_F(FiscalPanelTest, AnEmptyJournalReadsAllSentWithoutTheDeleteAllButton) {
    FiscalPanel* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(text(p->status), "✓ Bütün çeklər göndərilib");
    EXPECT_EQ(p->status->cget("text_color"), COLOR_EMERALD);
    EXPECT_TRUE(p->rows.empty());
    ASSERT_NE(p->empty_note, nullptr);
    EXPECT_EQ(text(p->empty_note), "Hələ sənəd yoxdur");
    // An empty manager means the button is not placed at all, rather than greyed out; with
    // something unsent the same call gives "pack".
    EXPECT_EQ(p->del_all->manager(), "");
    EXPECT_EQ(text(p->connection), "Omnitech / WizarPOS • 127.0.0.1:" + std::to_string(reg.port()));
    EXPECT_EQ(p->title(), "Vergi kassası");
    loop::screenshot("fiscal_panel_empty", p->path());
}

TEST_F(FiscalPanelTest, TheUnsentComeFirstOldestFirstThenTheAcceptedAmongTheNewest25) {
    unsent("old-unsent", 4.5);  // older than the newest 25: still listed, at the top
    accepted("sent-later", 100);
    unsent("sent-later");  // a failure of a receipt the register has: not listed at all
    // Of these thirty only ok30 down to ok9 fit: the newest 25 records less new-unsent, dropped
    // and gift leave 22. The records ok1 to ok8 are accepted but too old to be listed.
    for (int i = 1; i <= 30; ++i) accepted("ok" + std::to_string(i), i);
    journal().mark_skip("gift");
    unsent("dropped");
    // recent(1) gives the newest record, which is "dropped" only because it was logged just
    // before; a record logged in between would be discarded in its place.
    journal().discard({static_cast<int64_t>(number_of(journal().recent(1)[0]["id"]))});
    unsent("new-unsent", 2);  // among the newest 25: listed once, with the unsent

    FiscalPanel* p = open();
    EXPECT_EQ(text(p->status), "⚠ Göndərilməmiş çek: 2");
    EXPECT_EQ(p->status->cget("text_color"), COLOR_RED);
    EXPECT_EQ(p->del_all->manager(), "pack");
    const std::vector<std::string> h = heads(p);
    // The newest 25: new-unsent, dropped, gift, ok30..ok9; the accepted are ok30..ok9.
    ASSERT_EQ(h.size(), 2u + 22u);
    EXPECT_NE(h[0].find("✗"), std::string::npos);
    EXPECT_NE(h[0].find("çek OLD-UNSE  •  4.50 ₼"), std::string::npos);
    EXPECT_NE(h[1].find("çek NEW-UNSE  •  2.00 ₼"), std::string::npos);
    EXPECT_NE(h[2].find("✓"), std::string::npos);
    EXPECT_NE(h[2].find("çek OK30  •  30.00 ₼"), std::string::npos);
    EXPECT_NE(h.back().find("çek OK9  •  9.00 ₼"), std::string::npos);
    EXPECT_EQ(text(p->rows[2].detail), "fiskal ID S30  •  sənəd № 30");
    EXPECT_EQ(text(p->rows[0].detail), "Vergi kassası cavab vermir  (cəhd: 1)");
    EXPECT_EQ(p->rows[0].head->cget("text_color"), COLOR_RED);
    EXPECT_NE(p->rows[0].send, nullptr);
    EXPECT_NE(p->rows[0].drop, nullptr);
    EXPECT_EQ(p->rows[2].send, nullptr);
    // The search is for the eight capitals a row would show. The full SENT-LATER could never be
    // found, and the check would pass whatever was listed.
    for (const std::string& head : h) EXPECT_EQ(head.find("SENT-LAT"), std::string::npos) << head;
    // Every button of the bar shows whole, delete-all among them.
    loop::wait(100);
    // The left edge of the close button is the limit for the others. A width below the requested
    // one would mean a clipped caption.
    const int right = p->close_btn->root_x();
    for (ui::Button* b : {p->send_all_btn, p->del_all, p->open_btn, p->z_btn}) {
        EXPECT_TRUE(b->mapped());
        EXPECT_GE(b->width(), b->req_width()) << text(b);
        EXPECT_LE(b->root_x() + b->width(), right) << text(b);
    }
    loop::screenshot("fiscal_panel_lists", p->path());
}

TEST_F(FiscalPanelTest, TheDarkLookPaintsThePanelInItsOwnColours) {
    ui::set_appearance_mode("dark");
    unsent("s1");
    accepted("s2", 2);
    FiscalPanel* p = open();
    EXPECT_EQ(p->cget("fg_color"), window->_bg());
    EXPECT_EQ(p->rows[1].head->cget("text_color"), window->_text());
    EXPECT_EQ(p->rows[1].detail->cget("text_color"), window->_muted());
    // Guards the comparisons above: they would also hold if the switch had changed nothing and
    // both sides were still light.
    EXPECT_NE(window->_bg(), "#f3f4f6");
    loop::wait(100);
    loop::screenshot("fiscal_panel_dark", p->path());
}

TEST_F(FiscalPanelTest, ResendingOneReceiptRegistersItOnceAndRefillsTheList) {
    unsent("s1");
    FiscalPanel* p = open();
    ASSERT_EQ(p->rows.size(), 1u);
    ASSERT_NE(p->rows[0].send, nullptr);
    ui::Button* send = p->rows[0].send;
    click(send);
    EXPECT_EQ(text(p->status), "Göndərilir — çek S1…");
    click(send);  // a second press while the first resend is under way
    ASSERT_TRUE(status_reads(p, "✓ Bütün çeklər göndərilib"));
    // Gives a second document time to arrive if the second press had started another job; read at
    // once, held() could still be 1 by luck.
    loop::wait(400);
    EXPECT_EQ(held(), 1u);
    EXPECT_TRUE(journal().pending().empty());
    ASSERT_EQ(p->rows.size(), 1u);
    EXPECT_EQ(text(p->rows[0].detail), "fiskal ID S1  •  sənəd № 1");
    EXPECT_EQ(p->del_all->manager(), "");
}

TEST_F(FiscalPanelTest, AResendTheRegisterRefusesStaysUnsentWithTheRegistersText) {
    {
        // The register's fields are set under its lock. The inner block ends the hold before the
        // resend; kept through the wait below, it would block whatever else takes the lock.
        std::lock_guard<std::mutex> hold(reg.lock());
        reg.refuse_documents = 1;
    }
    unsent("s1");
    FiscalPanel* p = open();
    click(p->rows[0].send);
    // rfind() with position 0 can match only at the very start, so comparing with 0 tests for a
    // prefix. The words after the mark are checked on their own.
    ASSERT_TRUE(run_until([&] { return text(p->status).rfind("✗ ", 0) == 0; }, 5000, 2))
        << text(p->status);
    EXPECT_NE(text(p->status).find("Sənəd qəbul edilmədi"), std::string::npos) << text(p->status);
    EXPECT_EQ(p->status->cget("text_color"), COLOR_RED);
    ASSERT_EQ(journal().pending().size(), 1u);
    ASSERT_EQ(p->rows.size(), 1u);
    EXPECT_NE(text(p->rows[0].detail).find("(cəhd: 2)"), std::string::npos);
    loop::screenshot("fiscal_panel_resend_refused", p->path());
    EXPECT_EQ(held(), 0u);
}

TEST_F(FiscalPanelTest, ARefundWaitingForItsSaleIsListedWithWhyAndSendAllSendsBoth) {
    unsent("s1");
    const Record sale{{"id", "s1"}, {"total", 3}, {"payment_method", "Nəğd"}, {"cashier", "Aysel"}};
    const Record one =
        Record::array({Record{{"name", "Çay"}, {"quantity", 1}, {"price", 1.5}, {"net", 1.5}}});
    // The sale has not been accepted yet, so the refund is not sent: the call returns false with
    // the reason and leaves the refund in the journal as a second unsent record. The parentheses
    // round the expected value keep the macro from splitting its arguments at the comma inside the
    // braces.
    ASSERT_EQ(window->cash_desk().fiscal()._fiscal().send_refund("s1-p101500", sale, one, window->cash_desk().fiscal()._fiscal().cfg()),
              (fiscal::FiscalResult{false, fiscal::REFUND_WAITS_FOR_SALE}));
    FiscalPanel* p = open();
    EXPECT_EQ(text(p->status), "⚠ Göndərilməmiş çek: 2");
    ASSERT_EQ(p->rows.size(), 2u);
    EXPECT_NE(text(p->rows[1].head).find("1.50 ₼"), std::string::npos) << text(p->rows[1].head);
    EXPECT_EQ(text(p->rows[1].detail).rfind(fiscal::REFUND_WAITS_FOR_SALE, 0), 0u)
        << text(p->rows[1].detail);
    loop::screenshot("fiscal_panel_waiting_refund", p->path());
    // One press has to bring both through, the sale before the refund, or the refund would only be
    // held back again.
    click(p->send_all_btn);
    ASSERT_TRUE(status_reads(p, "✓ Bütün çeklər göndərilib"));
    EXPECT_EQ(held(), 2u);
    EXPECT_EQ(reg.count(fiscal::CT_REFUND), 1);
    EXPECT_TRUE(journal().pending().empty());
}

TEST_F(FiscalPanelTest, SendAllResendsTheFailedButNotOneOfUnknownFate) {
    unsent("s1");
    unsent("s2");
    unsent("lost", 3, "unknown");
    FiscalPanel* p = open();
    ASSERT_EQ(p->rows.size(), 3u);
    // A receipt of unknown fate may already be registered, so sending it again unasked could
    // register the sale twice. Only s1 and s2 go out, no question is asked, and the status ends at
    // 3 - 2 = 1.
    click(p->send_all_btn);
    EXPECT_EQ(text(p->status), "Göndərilir…");
    ASSERT_TRUE(status_reads(p, "⚠ Göndərilməmiş çek: 1"));
    EXPECT_EQ(held(), 2u);
    const Records left = journal().pending();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["sale_id"], "lost");
    EXPECT_TRUE(dialogs->questions.empty());
}

TEST_F(FiscalPanelTest, AReceiptOfUnknownFateGoesAgainOnlyWhenTheUserConfirms) {
    unsent("s1", 3, "unknown");
    FiscalPanel* p = open();
    ASSERT_EQ(p->rows.size(), 1u);
    dialogs->answers = {false};
    click(p->rows[0].send);
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_NE(dialogs->questions[0].find("Çek S1 vergi kassasına göndərilib, amma cavab alınmayıb"),
              std::string::npos);
    loop::wait(600);
    EXPECT_EQ(held(), 0u);
    EXPECT_EQ(text(p->status), "⚠ Göndərilməmiş çek: 1");

    dialogs->answers = {true};
    click(p->rows[0].send);
    ASSERT_TRUE(status_reads(p, "✓ Bütün çeklər göndərilib"));
    EXPECT_EQ(held(), 1u);
}

TEST_F(FiscalPanelTest, DeletingIsRefusedWithoutAnAdministratorAndLeavesTheJournal) {
    unsent("s1", 7.25);
    sign_in("kassir1", "Kassir");
    FiscalPanel* p = open();
    // No answer is scripted because the refusal comes before the question: with no administrator's
    // card or code set, the cashier only gets a warning.
    click(p->rows[0].drop);
    EXPECT_EQ(text(p->status), "✗ Silinmədi — Admin kartı / kodu səhvdir və ya imtina edildi");
    EXPECT_EQ(p->status->cget("text_color"), COLOR_RED);
    EXPECT_EQ(dialogs->messages,
              (std::vector<std::string>{"warning|Vergi kassası — silmək|Admin kartı / kodu təyin "
                                        "olunmayıb — bunu yalnız Admin edə bilər."}));
    EXPECT_EQ(journal().pending().size(), 1u);
    EXPECT_TRUE(audit_rows().empty());
    EXPECT_EQ(p->rows.size(), 1u);

    // An administrator who answers no deletes nothing either.
    sign_in("admin1", "Admin");
    dialogs->answers = {false};
    click(p->rows[0].drop);
    EXPECT_EQ(text(p->status), "✗ Silinmədi — Admin kartı / kodu səhvdir və ya imtina edildi");
    EXPECT_EQ(journal().pending().size(), 1u);
}

TEST_F(FiscalPanelTest, AnAdministratorDeletesOneReceiptWithAnAuditRecordOfTheSessionsUser) {
    unsent("abcdef123", 7.25);
    unsent("keep-me");
    FiscalPanel* p = open();
    dialogs->answers = {true};
    click(p->rows[0].drop);
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0],
              "Vergi kassası — silmək|Siyahıdan silinsin: çek ABCDEF12 • 7.25 ₼?\nSatış qalır, "
              "vergi kassasına göndərilməyəcək.");
    EXPECT_EQ(text(p->status), "✓ Silindi: 1 çek");
    EXPECT_EQ(p->status->cget("text_color"), COLOR_EMERALD);
    EXPECT_EQ(audit_rows(), (std::vector<std::string>{
                                "admin1|Vergi kassası: göndərilməmiş çek silindi|çek ABCDEF12 • "
                                "7.25 ₼ • 1 ədəd • ABCDEF12"}));
    const Records left = journal().pending();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["sale_id"], "keep-me");
    ASSERT_EQ(p->rows.size(), 1u);
    EXPECT_NE(text(p->rows[0].head).find("KEEP-ME"), std::string::npos);
    // Deleting does not remove the record. It stays in the journal with the status "del" and an
    // error text naming who deleted it, and only drops out of pending().
    const Records all = journal().recent(10);
    bool noted = false;
    for (const Record& r : all)
        if (r["sale_id"] == "abcdef123") noted = r["status"] == "del" && r["error"] == "silindi — admin1";
    EXPECT_TRUE(noted);
}

// Dialogs whose every question closes the panel before it is answered with yes.
class ClosingDialogs final : public Dialogs {
  public:
    std::function<void()> while_asked;
    void info(const std::string&, const std::string&) override {}
    void warning(const std::string&, const std::string&) override {}
    void error(const std::string&, const std::string&) override {}
    // The panel is closed while its own method is still waiting for this return, so the yes
    // reaches a method whose panel is already gone.
    bool ask_yes_no(const std::string&, const std::string&) override {
        while_asked();
        return true;
    }
    std::optional<bool> ask_yes_no_cancel(const std::string&, const std::string&) override {
        while_asked();
        return true;
    }
    bool ask_retry_cancel(const std::string&, const std::string&) override {
        while_asked();
        return true;
    }
    std::optional<std::string> ask_value(const std::string&, const std::string&,
                                         const std::string& = "") override {
        return std::nullopt;
    }
    std::optional<std::string> ask_secret(const std::string&, const std::string&,
                                          const std::string& = "•",
                                          const std::string& = "") override {
        return std::nullopt;
    }
};

TEST_F(FiscalPanelTest, AYesGivenAfterThePanelClosedDeletesAndSendsNothing) {
    unsent("s1");
    unsent("lost", 3, "unknown");
    FiscalPanel* p = open();
    auto closing = std::make_unique<ClosingDialogs>();
    // p is captured by reference because it is pointed at a new panel twice below, and each
    // question has to close the panel that is open then. Captured by value, the second question
    // would call close() on the first panel, already gone.
    closing->while_asked = [&] { p->close(); };
    window->set_dialogs(std::move(closing));
    ASSERT_EQ(p->rows.size(), 2u);
    const Record unsent_rec = p->rows[0].rec;
    p->delete_unsent(Records{unsent_rec});
    EXPECT_EQ(journal().pending().size(), 2u);
    EXPECT_TRUE(audit_rows().empty());

    p = open();
    // Nothing was deleted, so the new panel lists both again, oldest first, and lost is row 1. Its
    // unknown status is what makes send_one() ask; a plain failure is sent without a question.
    const Record lost = p->rows[1].rec;
    ASSERT_EQ(lost["status"], "unknown");
    p->send_one(lost);
    p = open();
    p->close_z();
    loop::wait(600);
    EXPECT_EQ(held(), 0u);
    std::lock_guard<std::mutex> hold(reg.lock());
    EXPECT_EQ(reg.closed, 0);
}

TEST_F(FiscalPanelTest, DeleteAllTakesTheJournalAsItIsAtTheClickAndNamesTwentyReceipts) {
    unsent("first");
    FiscalPanel* p = open();
    // The panel still shows only "first" when the button is pressed. The question has to count the
    // journal instead: 1 + 24 = 25 receipts, and 3.00 + 24 × 1.00 = 27.00 ₼.
    for (int i = 2; i <= 25; ++i) unsent("r" + std::to_string(i), 1);  // after the refill
    dialogs->answers = {true};
    click(p->del_all);
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_NE(dialogs->questions[0].find("bütün göndərilməmiş çeklər (25 ədəd, 27.00 ₼)"),
              std::string::npos)
        << dialogs->questions[0];
    EXPECT_EQ(text(p->status), "✓ Silindi: 25 çek");
    EXPECT_TRUE(journal().pending().empty());
    const std::vector<std::string> rows = audit_rows();
    ASSERT_EQ(rows.size(), 1u);
    // The ids are listed oldest first and stop at twenty: FIRST and R2 to R20. The count before
    // them still says 25, so the audit record shows that the list was cut.
    EXPECT_NE(rows[0].find("• 25 ədəd • FIRST, R2, R3"), std::string::npos) << rows[0];
    EXPECT_NE(rows[0].find(", R20"), std::string::npos);
    EXPECT_EQ(rows[0].find(", R21"), std::string::npos);
    EXPECT_EQ(p->del_all->manager(), "");
}

TEST_F(FiscalPanelTest, TheShiftOpensWithoutAQuestionAndTheZReportClosesItOnlyOnYes) {
    {
        std::lock_guard<std::mutex> hold(reg.lock());
        reg.shift_open = false;
    }
    FiscalPanel* p = open();
    click(p->open_btn);
    EXPECT_TRUE(dialogs->questions.empty());
    ASSERT_TRUE(status_reads(p, "✓ Vergi kassasında növbə açıldı"));
    EXPECT_EQ(p->status->cget("text_color"), COLOR_EMERALD);

    dialogs->answers = {false};
    click(p->z_btn);
    EXPECT_EQ(dialogs->questions,
              (std::vector<std::string>{"Vergi kassası|Vergi kassasında növbə bağlansın (Z-hesabat)?"}));
    loop::wait(600);
    EXPECT_EQ(text(p->status), "✓ Vergi kassasında növbə açıldı");

    dialogs->answers = {true};
    click(p->z_btn);
    ASSERT_TRUE(status_reads(p, "✓ Vergi kassasında növbə bağlandı (Z-hesabat)"));
    loop::screenshot("fiscal_panel_z_report", p->path());
    // Taken only after the last job has ended, because the hold lasts to the end of the test. One
    // closing is counted although the button was pressed twice.
    std::lock_guard<std::mutex> hold(reg.lock());
    EXPECT_EQ(reg.opened, 1);
    EXPECT_EQ(reg.closed, 1);
    EXPECT_FALSE(reg.shift_open);
}

TEST_F(FiscalPanelTest, AShiftFailureShowsTheRegistersTextWhole) {
    switch_on(1);  // nothing answers there
    FiscalPanel* p = open();
    click(p->open_btn);
    EXPECT_EQ(text(p->status), "Göndərilir…");
    ASSERT_TRUE(run_until([&] { return text(p->status).rfind("✗ ", 0) == 0; }, 8000, 2));
    EXPECT_EQ(p->status->cget("text_color"), COLOR_RED);
}

TEST_F(FiscalPanelTest, JobsEndingAfterThePanelClosedTouchNoWidget) {
    {
        std::lock_guard<std::mutex> hold(reg.lock());
        // Long enough for both jobs to be still running when the panel is closed; with prompt
        // answers they could end before the close and the test would show nothing.
        reg.answer_delay_s = 0.6;
    }
    unsent("s1");
    FiscalPanel* p = open();
    const std::string path = p->path();
    click(p->rows[0].send);
    click(p->open_btn);
    click(p->close_btn);
    ASSERT_TRUE(panel_gone(path));
    // Closing the panel does not stop the resend: the register's answer still has to reach the
    // journal, or the receipt would stay listed as unsent.
    ASSERT_TRUE(run_until([&] { return journal().pending().empty(); }, 8000, 2));
    loop::wait(1500);  // both completions come in
    EXPECT_EQ(held(), 1u);
    EXPECT_EQ(ui::Tk::get().errors_reported(), 0);

    // Escape closes a panel as well.
    FiscalPanel* again = open();
    const std::string again_path = again->path();
    tk({"event", "generate", again_path, "<Escape>"});
    EXPECT_TRUE(panel_gone(again_path));
}

TEST_F(FiscalPanelTest, SeveralPanelsStandSideBySideEachRefilledByItsOwnActions) {
    unsent("s1");
    FiscalPanel* a = open();
    FiscalPanel* b = open();
    ASSERT_NE(a, b);
    dialogs->answers = {true};
    // Deleting in b refills b alone. The row in a now stands for a record that is no longer
    // pending, and its count of 1 is out of date.
    click(b->rows[0].drop);
    EXPECT_EQ(text(b->status), "✓ Silindi: 1 çek");
    EXPECT_EQ(text(a->status), "⚠ Göndərilməmiş çek: 1");  // refilled only by its own jobs
}

}  // namespace
}  // namespace varokan::app

namespace varokan::app {
namespace {

class FiscalPanelRestaurant : public varokan::testing::ShellFixture<MainWindow> {
  protected:
    FiscalPanelRestaurant() : ShellFixture("1366x768", "restoran") {}
};

TEST_F(FiscalPanelRestaurant, TheRestaurantOpensNoPanelEvenWithTheRegisterSwitchedOn) {
    open_own_store();
    // The settings go straight into the store and the record into a journal opened on the data
    // directory, not through the manager as in the other fixture. With the register switched on
    // and a receipt unsent, the kind of business is what keeps the panel shut.
    window->shop_store()->set_meta("fiscal_on", "1");
    window->shop_store()->set_meta("fiscal_ip", "127.0.0.1");
    fiscal::FiscalJournal(data_dir()).log("s1", "sale", "fail", Record::object());
    EXPECT_EQ(open_fiscal_panel(*window), nullptr);
}

}  // namespace
}  // namespace varokan::app
