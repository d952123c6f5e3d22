// The win-back panel on the real window over a real store: its two lists and their
// filters, the period kept in meta, messages sent in turn (the fake browser gets each
// link) or to the selected customer (asked again when already sent), the marks with the
// session's user, the came-back state, and the list exported and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/list_tables/list_tables.h"
#include "app/screens/dashboard/dash_line.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/messaging/winback_panel.h"
#include "app/screens/messaging/winback_rows.h"
#include "store/clock.h"
#include "store/json_text.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/screens/customers/customers_fixture.h"
#include "tests/app/screens/messaging/messaging_fixture.h"
#include "tests/store/store_rows.h"
#include "tests/store/xlsx_readback.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/entry.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using namespace winback;
using varokan::testing::audit_details;
using varokan::testing::insert_customer;
using varokan::testing::run_sql;

// The tests share five customers and a clock stopped at noon on 31 May 2024. They open the panel,
// change its fields, call its methods or generate Tk events, and then read the result from the
// table, the labels, the meta keys, the fake browser and the fake dialogs. Calling set on a field
// does not reload the list here, so the tests follow it with fill or switch_mode.
class WinbackPanelWindow : public varokan::testing::MessagingFixture {
  protected:
    void SetUp() override {
        MessagingFixture::SetUp();
        // Days away, sent marks and the export's file name all depend on the current time, so it
        // is fixed before anything else is prepared.
        set_fake_now(local_time(2024, 5, 31, 12, 0, 0));
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}});
        db().set_actor("admin1", "Aysel Quliyeva");
        // The save dialog and the boxes of the table export go through this second fake; the
        // panel's own messages and questions go to dialogs.
        boxes = &varokan::testing::install_fake_table_dialogs(window->tables());
        // Zero percent keeps the coupon sentence, with its changing code, out of the texts, so
        // they can be compared exactly.
        db().set_meta("winback_pct", "0");
        db().set_meta("wa_mode", "web");
        // Spending orders the lapsed list: Rəşad, Leyla, Nigar (no phone), Zaur (a bad
        // phone); Sadiq bought within the period.
        customer("res", "Rəşad Quliyev", "050 111 11 11", 9);
        sale("res", "2024-04-20T10:00:00", 300);  // 41 days away: at risk
        customer("ley", "Leyla Məmmədova", "0552222222", 30);
        sale("ley", "2024-03-01T10:00:00", 200);  // 91 days away: lost
        customer("nig", "Nigar", "", 2.5);
        sale("nig", "2024-04-10T10:00:00", 100);
        customer("zau", "Zaur", "12", 0);
        sale("zau", "2024-03-25T10:00:00", 50);  // 67 days away: lost
        customer("sad", "Sadiq", "0703333333", 0);
        sale("sad", "2024-05-25T10:00:00", 10);
    }
    // The order matters: Tk's error count is read first, an open panel is closed while its window
    // still exists, and the base class tears down last. WinbackPanel::last is a weak pointer, so a
    // panel that is already gone is simply skipped.
    void TearDown() override {
        EXPECT_EQ(ui::Tk::get().errors_reported(), 0) << "no callback failed";
        if (auto p = WinbackPanel::last.lock()) p->close();
        set_fake_now(std::nullopt);
        MessagingFixture::TearDown();
    }
    void customer(const std::string& id, const std::string& name, const std::string& phone, double bonus) {
        insert_customer(db(), id, name, {{"phone", phone}, {"bonus", bonus}});
    }
    // The id is the customer id joined with the time, so two sales of one customer need different
    // times. The status defaults to "completed"; pass "refunded" for a sale that must not count as
    // a return.
    void sale(const std::string& cid, const std::string& at, double total, const std::string& status = "completed") {
        run_sql(db(),
                "INSERT INTO sales(id, created_at, total, status, customer_id, cashier) VALUES (?, ?, ?, ?, ?, 'K')",
                {cid + at, at, total, status, cid});
    }
    // The WhatsApp setting is stored before opening because the panel chooses its button text from
    // it. Settling the event loop lets Tk finish laying out, so that later checks of visible
    // widgets hold.
    std::shared_ptr<WinbackPanel> open_panel(bool whatsapp) {
        db().set_meta("wa_enabled", whatsapp ? "1" : "0");
        auto p = WinbackPanel::open(*window);
        app::loop::settle();
        return p;
    }
    // Row ids are the customer ids, so this gives both who is listed and in which order.
    Texts shown_ids(const WinbackPanel& p) { return p.tree->items(); }
    Texts cell_column(const WinbackPanel& p, size_t col) {
        Texts out;
        for (const std::string& iid : p.tree->items()) out.push_back(p.tree->values(iid).at(col));
        return out;
    }
    // Tells a field that is on screen from one that still exists but has been taken out of the
    // layout, as happens to the period and minimum fields when the list changes.
    bool mapped(ui::Widget* w) { return tk({"winfo", "ismapped", w->path()}) == "1"; }
    // Gives the sent marks as a map from customer id to time, or to user for the "_by" key; a key
    // that was never written reads as an empty map.
    Record marks(const std::string& key) { return json_or(text_of(db().get_meta(key, "{}")), Record::object()); }
    std::string text_of_button(ui::Button* b) { return text_of(b->cget("text")); }

    varokan::testing::FakeTableDialogs* boxes = nullptr;
};

TEST_F(WinbackPanelWindow, OpensOnLapsedAndSwitchesLists) {
    // The unknown period is replaced by "30 gün" in the store as soon as the panel opens, so only
    // the first pass of the loop starts from "45 gün".
    db().set_meta("winback_period", "45 gün");
    for (const bool whatsapp : {false, true}) {
        auto p = open_panel(whatsapp);
        EXPECT_EQ(p->tab->get(), LAPSED_TAB);
        EXPECT_EQ(p->per_b->get(), "30 gün") << "a stored period that is no choice";
        EXPECT_EQ(p->own->get(), "45");
        EXPECT_EQ(p->minb->get(), "1");
        EXPECT_EQ(text_of(db().get_meta("winback_period", "")), "30 gün");
        EXPECT_EQ(text_of_button(p->sel_btn), whatsapp ? "📱  Seçilənə göndər" : "📋  Seçilənin mətnini köçür");
        EXPECT_EQ(p->tree->columns().size(), 11u);
        EXPECT_EQ(shown_ids(*p), (Texts{"res", "ley", "nig", "zau"}));
        // The limits are 30 and 60 days: Rəşad at 41 and Nigar at 51 are yellow, Leyla at 91 and
        // Zaur at 67 are red.
        EXPECT_EQ(cell_column(*p, 0), (Texts{"🟡", "🔴", "🟡", "🔴"}));
        EXPECT_EQ(p->tree->values("res").at(4), "41 gün");
        EXPECT_EQ(text_of(p->stats_l->cget("text")),
                  "🟢 Sadiq (son 30 gündə gəlib): 1     🟡 itmək üzrə (30–60 gün): 2     🔴 itirilmiş (60+ gün): 2"
                  "     •  cəmi alış edən müştəri: 5");
        EXPECT_EQ(text_of(p->res_l->cget("text")), "Bu ay hələ mesaj göndərilməyib.");
        // The count takes everyone unsent who has some text as phone, so Zaur's "12" is included;
        // whether it makes a number is found out only when sending.
        EXPECT_EQ(text_of_button(p->nxt), "▶  Növbəti (3)") << "Nigar has no phone";
        EXPECT_TRUE(mapped(p->per_b));
        EXPECT_FALSE(mapped(p->minb));
        if (whatsapp) app::loop::screenshot("winback_panel_lapsed_wa", p->win->path());

        // The path is kept because p->tree points to another table after the switch, and the old
        // one can then be looked up only by name.
        const std::string before = p->tree->path();
        p->tab->set(BONUS_TAB);
        p->switch_mode();
        app::loop::settle();
        EXPECT_EQ(tk({"winfo", "exists", before}), "0") << "each switch builds a new table";
        EXPECT_EQ(p->tree->columns().size(), 7u);
        EXPECT_FALSE(mapped(p->per_b));
        EXPECT_FALSE(mapped(p->own));
        EXPECT_TRUE(mapped(p->minb));
        // Here the largest bonus comes first: 30, 9 and 2.5. Zaur and Sadiq hold 0, below the
        // minimum of 1.
        EXPECT_EQ(shown_ids(*p), (Texts{"ley", "res", "nig"}));
        EXPECT_EQ(p->kind(), "bonus");
        if (!whatsapp) app::loop::screenshot("winback_panel_bonus_copy", p->win->path());
        p->close();
        app::loop::settle();
    }
}

TEST_F(WinbackPanelWindow, OwnPeriodIsClampedAndKept) {
    auto p = open_panel(false);
    p->per_b->set(OWN_PERIOD);
    p->own->erase("0", "end");
    p->own->insert("0", "5000");
    p->fill();
    // The limited value is what gets stored and used, 3650 for 5000, while the typed text is left
    // alone in the field.
    EXPECT_EQ(text_of(db().get_meta("winback_own", "")), "3650");
    EXPECT_EQ(p->own->get(), "5000") << "the entry keeps what was typed";
    EXPECT_EQ(text_of(db().get_meta("winback_period", "")), "Başqa");
    p->own->erase("0", "end");
    p->own->insert("0", "80");
    p->fill();
    // Leyla's 91 days exceed 80; Zaur, the next longest away, has 67.
    EXPECT_EQ(shown_ids(*p), Texts{"ley"}) << "only Leyla is away longer than 80 days";
    // Leaving the own-days field refills only while "Başqa" is chosen.
    const struct {
        const char* per;
        bool refills;
    } leaves[] = {{"7 gün", false}, {"Başqa", true}};
    for (const auto& c : leaves) {
        p->per_b->set(c.per);
        // A refill writes the chosen period to this key. If "marker" is still there after the
        // field loses focus, no refill took place.
        db().set_meta("winback_period", "marker");
        // The event goes to entry_path, the inner Tk entry that holds the focus, and not to the
        // frame around it.
        tk({"event", "generate", p->own->entry_path(), "<FocusOut>"});
        app::loop::settle();
        EXPECT_EQ(text_of(db().get_meta("winback_period", "")), c.refills ? c.per : "marker") << c.per;
    }
    p->close();
    // The new panel must take both fields from the store: the period name and the own days, last
    // stored as 80.
    auto again = open_panel(false);
    EXPECT_EQ(again->per_b->get(), "Başqa");
    EXPECT_EQ(again->own->get(), "80");
}

TEST_F(WinbackPanelWindow, SendsInTurnThroughWhatsApp) {
    auto p = open_panel(true);
    // Each call sends to the first customer still due: Rəşad, then Leyla. Nigar is passed over for
    // want of a phone, which leaves Zaur.
    p->send_next();
    p->send_next();
    ASSERT_EQ(browser.opened.size(), 2u);
    EXPECT_NE(browser.opened[0].find("phone=994501111111&text=Salam%2C%20R%C9%99%C5%9Fad%20b%C9%99y%21"),
              std::string::npos)
        << browser.opened[0];
    EXPECT_NE(browser.opened[1].find("phone=994552222222&text=Salam%2C%20Leyla%20xan%C4%B1m%21"), std::string::npos)
        << browser.opened[1];
    // Zaur's phone gives no number: warned, not marked, and he stays first in turn.
    EXPECT_EQ(text_of_button(p->nxt), "▶  Növbəti (1)");
    p->send_next();
    EXPECT_EQ(dialogs->messages.back(), "warning|WhatsApp|Zaur: telefon nömrəsi düzgün deyil.");
    EXPECT_EQ(browser.opened.size(), 2u);
    EXPECT_EQ(text_of_button(p->nxt), "▶  Növbəti (1)");

    const Record sent = marks("winback_sent");
    EXPECT_EQ(sent, (Record{{"res", "2024-05-31T12:00:00"}, {"ley", "2024-05-31T12:00:00"}}));
    // The sender is kept under a second key with the same customer ids, and it is the user name,
    // not the full name.
    EXPECT_EQ(marks("winback_sent_by"), (Record{{"res", "admin1"}, {"ley", "admin1"}}));
    EXPECT_EQ(audit_details(db(), "Geri qaytarma mesajı"),
              (Texts{"Rəşad Quliyev 050 111 11 11", "Leyla Məmmədova 0552222222"}));
    EXPECT_EQ(p->tree->values("res").back(), "göndərilib 31.05");
    EXPECT_EQ(text_of(p->res_l->cget("text")), "Bu ay: 2 mesaj  →  0 müştəri geri gəldi, alışı 0.00 ₼");

    // Zaur's number mended: the last one goes and nobody is left.
    run_sql(db(), "UPDATE customers SET phone = '0504444444' WHERE id = 'zau'");
    p->fill();
    p->send_next();
    EXPECT_EQ(browser.opened.size(), 3u);
    EXPECT_EQ(text_of_button(p->nxt), "✓ Hamısına göndərilib");
    EXPECT_EQ(text_of(p->nxt->cget("state")), "disabled");
    // With nobody due a further call must do nothing, even when it does not come through the
    // disabled button.
    p->send_next();
    EXPECT_EQ(browser.opened.size(), 3u);
}

TEST_F(WinbackPanelWindow, SelectedCustomerIsAskedAgainAndComesBack) {
    auto p = open_panel(false);
    p->send_sel();
    EXPECT_TRUE(dialogs->messages.empty()) << "nothing focused: nothing sent";
    p->tree->select_only("ley");
    p->send_sel();
    EXPECT_TRUE(dialogs->questions.empty()) << "no message yet: no question";
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].rfind("info|Mesaj|Leyla Məmmədova — mətn köçürüldü.\n\nTelefon: 0552222222", 0), 0u);
    // No business name is stored, so the text ends with the stand-by "Mağazamız".
    EXPECT_EQ(ui::clipboard_get(), "Salam, Leyla xanım! Sizi gözləyirik — Mağazamız 🙂");
    EXPECT_EQ(p->tree->selection(), Texts{"ley"}) << "the refill keeps the selection";

    // The next question is answered with no, and since a mark for Leyla now exists, send_sel must
    // ask before it writes to her again.
    dialogs->answers = {false};
    p->send_sel();
    EXPECT_EQ(dialogs->questions, Texts{"Mesaj|Leyla Məmmədova — artıq göndərilib. Yenidən?"});
    EXPECT_EQ(dialogs->messages.size(), 1u) << "answered no: not sent";

    // A refunded sale after the message is no return; a completed one later the same day is.
    set_fake_now(local_time(2024, 5, 31, 18, 0, 0));
    sale("ley", "2024-05-31T13:00:00", 40, "refunded");
    p->fill();
    EXPECT_EQ(p->tree->values("ley").back(), "göndərilib 31.05");
    // The first tag is still the row's group, as a refunded sale must not turn it into "back".
    EXPECT_EQ(ui::split_list(p->tree->call("item", {"ley", "-tags"})).at(0), "lost");
    // One second after the mark is enough for a return, so times are compared in full and not by
    // day.
    sale("ley", "2024-05-31T12:00:01", 40);
    // Leyla bought today, so she is off the lapsed list; her message counts as a return.
    p->fill();
    EXPECT_EQ(shown_ids(*p), (Texts{"res", "nig", "zau"}));
    // Only the completed 40 is added up; with the refunded one it would be 80.00.
    EXPECT_EQ(text_of(p->res_l->cget("text")), "Bu ay: 1 mesaj  →  1 müştəri geri gəldi, alışı 40.00 ₼");
}

// A double click sends only from a row's cell; Enter in the own-days field refills; Escape
// closes the panel.
TEST_F(WinbackPanelWindow, KeysAndClicks) {
    auto p = open_panel(false);
    // Tk gives a row's box only while the row is visible, so the window gets a real size and time
    // to be drawn before bbox is asked.
    p->win->geometry("1180x640+0+0");
    app::loop::wait(150);
    // Two press and release pairs at the same point are what Tk joins into a double click; the
    // coordinates are relative to the table.
    auto double_click = [&](int x, int y) {
        for (int i = 0; i < 2; ++i) {
            tk({"event", "generate", p->tree->path(), "<ButtonPress-1>", "-x", std::to_string(x), "-y",
                std::to_string(y)});
            tk({"event", "generate", p->tree->path(), "<ButtonRelease-1>", "-x", std::to_string(x), "-y",
                std::to_string(y)});
        }
        app::loop::settle();
    };
    const Texts box = ui::split_list(p->tree->call("bbox", {"ley", "n"}));
    ASSERT_EQ(box.size(), 4u);
    const int height = std::stoi(tk({"winfo", "height", p->tree->path()}));
    // Five pixels above the table's lower edge lies below the last of the four rows, so there is
    // no row under the pointer and nothing may be sent.
    double_click(std::stoi(box[0]) + 5, height - 5);  // below the rows
    EXPECT_TRUE(dialogs->messages.empty());
    double_click(std::stoi(box[0]) + 5, std::stoi(box[1]) + 3);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].rfind("info|Mesaj|Leyla Məmmədova — mətn köçürüldü.", 0), 0u);

    p->per_b->set(OWN_PERIOD);
    p->own->erase("0", "end");
    p->own->insert("0", "80");
    // Key events are delivered to the widget with the focus, so it is forced onto the field before
    // Return and Escape are generated.
    tk({"focus", "-force", p->own->entry_path()});
    app::loop::settle();
    tk({"event", "generate", p->own->entry_path(), "<Return>"});
    app::loop::settle();
    EXPECT_EQ(shown_ids(*p), Texts{"ley"});
    tk({"event", "generate", p->own->entry_path(), "<Escape>"});
    app::loop::settle();
    // The shared pointer keeps the panel object alive after closing; a null win is how a closed
    // panel is recognised.
    EXPECT_EQ(p->win, nullptr) << "Escape from a field closes the panel";
}

TEST_F(WinbackPanelWindow, CameBackRowIsGreen) {
    auto p = open_panel(false);
    // The mark gets the clock's time, noon on 31 May. Neither sale added below is a return: one
    // comes later but is refunded, the other is completed but 40 days older.
    db().winback_mark_sent("res", "lapsed");
    sale("res", "2024-05-31T12:00:01", 5, "refunded");
    sale("res", "2024-04-21T10:00:00", 5);  // before the message
    p->fill();
    EXPECT_EQ(p->tree->values("res").back(), "göndərilib 31.05");
    // Moving the mark back to noon on 20 April puts the sale of 21 April after it, which makes it
    // a return. The sale of 20 April at 10:00 still comes before the mark. With his last purchase
    // 40 days ago, Rəşad stays on the lapsed list.
    run_sql(db(), "UPDATE meta SET value = ? WHERE key = 'winback_sent'", {R"({"res":"2024-04-20T12:00:00"})"});
    p->fill();
    EXPECT_EQ(p->tree->values("res").back(), "✓ gəldi (20.04)");
    EXPECT_EQ(ui::split_list(p->tree->call("item", {"res", "-tags"})).at(0), "back");
    app::loop::screenshot("winback_panel_came_back", p->win->path());
}

TEST_F(WinbackPanelWindow, BonusHoldersRemindedAgainAfter25Days) {
    // 25 days before noon on 31 May is noon on 6 May. Leyla's mark lies one second before that, so
    // she is due again; Rəşad's, a day later, keeps him out.
    db().set_meta("bonus_remind_sent",
                  json_line(Record{{"ley", "2024-05-06T11:59:59"}, {"res", "2024-05-07T12:00:00"}}));
    auto p = open_panel(true);
    p->tab->set(BONUS_TAB);
    p->switch_mode();
    EXPECT_EQ(shown_ids(*p), (Texts{"ley", "res", "nig"}));
    EXPECT_EQ(p->tree->values("ley").back(), "göndərilib 06.05");
    EXPECT_EQ(text_of_button(p->nxt), "▶  Növbəti (1)") << "Leyla again; Rəşad 24 days ago; Nigar no phone";
    // The sum covers the listed customers: 30 + 9 + 2.5 = 41.50.
    EXPECT_EQ(text_of(p->stats_l->cget("text")).rfind("3 müştərinin kartında cəmi 41.50 ₼ bonus var.", 0), 0u);
    p->send_next();
    EXPECT_TRUE(dialogs->questions.empty()) << "in turn: sent without asking";
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_NE(browser.opened[0].find("30.00%20%E2%82%BC%20bonus"), std::string::npos) << browser.opened[0];
    EXPECT_EQ(text_of(member(marks("bonus_remind_sent"), "ley")), "2024-05-31T12:00:00");
    EXPECT_EQ(audit_details(db(), "Bonus xatırlatması"), Texts{"Leyla Məmmədova 0552222222"});

    // Rəşad is not due, but choosing him by hand is allowed after a question; the answer yes leads
    // to the second link.
    p->tree->select_only("res");
    dialogs->answers = {true};
    p->send_sel();
    EXPECT_EQ(dialogs->questions, Texts{"Mesaj|Rəşad Quliyev — artıq göndərilib. Yenidən?"});
    EXPECT_EQ(browser.opened.size(), 2u);

    // A comma is read as a decimal point, a negative minimum becomes 0, and text that is no number
    // falls back to 1. The last case leaves "x" in the field, so the list checked after the loop
    // uses 1.
    const std::pair<const char*, const char*> minimums[] = {{"2,5", "2.5"}, {"-4", "0"}, {"x", "1"}};
    for (const auto& [typed, stored] : minimums) {
        p->minb->erase("0", "end");
        p->minb->insert("0", typed);
        p->fill();
        EXPECT_EQ(text_of(db().get_meta("bonus_min", "")), stored) << typed;
    }
    EXPECT_EQ(shown_ids(*p).size(), 3u) << "at least 1 ₼: Leyla, Rəşad, Nigar";
    p->minb->erase("0", "end");
    p->minb->insert("0", "0");
    p->fill();
    EXPECT_EQ(shown_ids(*p).size(), 5u) << "0 lists every active customer";
    // One mark is kept per customer and a new message overwrites it, so Leyla and Rəşad count once
    // each although both also had a message earlier in May.
    EXPECT_EQ(text_of(p->res_l->cget("text")), "Bu ay: 2 mesaj  →  0 müştəri geri gəldi, alışı 0.00 ₼");
}

TEST_F(WinbackPanelWindow, ExportWritesTheShownListWithWords) {
    auto p = open_panel(false);
    // The upper-case ending checks that the format is chosen without regard to case: the file must
    // still open as a workbook.
    const std::string xlsx = (dir.path() / "SIYAHI.XLSX").string();
    boxes->save_answer = xlsx;
    p->export_list();
    ASSERT_EQ(boxes->dialogs.size(), 1u);
    EXPECT_EQ(boxes->dialogs[0].initialfile, "gelmeyen_musteriler_20240531.xlsx");
    EXPECT_EQ(boxes->dialogs[0].defaultextension, ".xlsx");
    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->boxes[0], std::make_tuple(false, std::string("Excel"),
                                               "Siyahı yadda saxlandı:\n" + xlsx + "\n\nSMS xidmətinə yükləmək olar."));
    const varokan::testing::XlsxReadback book(xlsx);
    const auto cells = book.cells(book.sheets().at(0));
    EXPECT_EQ(cells.at("A1").value, "Qrup");
    EXPECT_EQ(cells.at("K1").value, "Mesaj");
    EXPECT_EQ(cells.count("L1"), 0u) << "11 columns";
    // The coloured signs of the first column are written as words, since the file is meant to be
    // read outside the panel.
    EXPECT_EQ(cells.at("A2").value, "itmək üzrə");
    EXPECT_EQ(cells.at("B2").value, "Rəşad Quliyev");
    EXPECT_EQ(cells.at("A3").value, "itirilmiş");
    EXPECT_EQ(cells.at("C3").value, "0552222222");
    // Row 1 holds the headings and rows 2 to 5 the four customers, so nothing may stand in row 6.
    EXPECT_EQ(cells.count("A6"), 0u) << "the four rows shown";
    // Every cell must be a plain value; names and phones are customer data and may not become
    // formulas.
    for (const auto& [name, cell] : cells) EXPECT_TRUE(cell.formula.empty()) << name;

    p->tab->set(BONUS_TAB);
    p->switch_mode();
    // The ending of the chosen path decides the format, so the same call now writes CSV, although
    // the proposed name still ends in .xlsx.
    const std::string csv = (dir.path() / "bonus.csv").string();
    boxes->save_answer = csv;
    p->export_list();
    EXPECT_EQ(boxes->dialogs.back().initialfile, "bonusu_olan_musteriler_20240531.xlsx");
    std::ifstream in(csv, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The CSV starts with the UTF-8 byte order mark, uses semicolons and ends lines with CR LF.
    // The escape \xBF ends at the "M" only because M is no hex digit; a heading starting with A to
    // F would need a split literal here.
    EXPECT_EQ(text.rfind("\xEF\xBB\xBFMüştəri;Telefon;Bonus;Son gəliş;Gəliş;Xərcləyib;Mesaj\r\n"
                         "Leyla Məmmədova;0552222222;30.00 ₼;01.03.24;1;200.00 ₼;—\r\n", 0), 0u)
        << text;

    // An empty list opens no dialog; a folder that cannot be written is reported.
    p->minb->erase("0", "end");
    // Nobody holds a bonus of 1000, which empties the list; the minimum is set back to 1
    // afterwards so that the failing save has rows to write.
    p->minb->insert("0", "1000");
    p->fill();
    const size_t asked = boxes->dialogs.size();
    p->export_list();
    EXPECT_EQ(boxes->dialogs.size(), asked);
    p->minb->erase("0", "end");
    p->minb->insert("0", "1");
    p->fill();
    // The folder "yox" is never created, so writing must fail, and the export may not create the
    // folder to get round that.
    boxes->save_answer = (dir.path() / "yox" / "x.xlsx").string();
    p->export_list();
    EXPECT_TRUE(std::get<0>(boxes->boxes.back())) << "an error box";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "yox" / "x.xlsx"));
}

// The shortcut is followed the way the dashboard does it, through its target name. The test gets
// no panel back from _dash_go and finds it through WinbackPanel::last, which must still lock after
// the call.
TEST_F(WinbackPanelWindow, DashboardShortcutOpensItOnLapsed) {
    db().set_meta("wa_enabled", "0");
    EXPECT_TRUE(dash_target_ready(*window, GO_WINBACK));
    _dash_go(*window, GO_WINBACK);
    app::loop::settle();
    auto p = WinbackPanel::last.lock();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->tab->get(), LAPSED_TAB);
    EXPECT_EQ(shown_ids(*p).size(), 4u);
}

using WinbackFromCustomers = customers_test::CustomersTest;

// The same panel is reached from the customers screen by pressing its bell button, which is looked
// up by its text. This test runs on the customers fixture, so WinbackPanelWindow's TearDown does
// not apply and the panel is closed here.
TEST_F(WinbackFromCustomers, BellOpensThePanelOnLapsed) {
    open_customers();
    ui::Button* bell = button(window.get(), "🔔  Geri qaytar");
    ASSERT_TRUE(bell);
    bell->invoke();
    loop::settle();
    auto p = WinbackPanel::last.lock();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->tab->get(), LAPSED_TAB);
    EXPECT_EQ(p->tree->columns().size(), 11u);
    p->close();
}

}  // namespace
}  // namespace varokan::app
