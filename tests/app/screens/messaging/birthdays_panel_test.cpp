// The birthdays panel under Xvfb over a real store: the periods and their rows, the cells
// of a row (greeting date, coupon state, age), the statistics line, greeting in turn with
// WhatsApp off (the clipboard, the mark and its sender in the database), greeting the
// chosen row with WhatsApp on (the exact link), the question before a second greeting and
// its coupon carried again.
#include <gtest/gtest.h>

#include "app/list_tables/table_tree.h"
#include "app/screens/messaging/birthdays_panel.h"
#include "store/clock.h"
#include "store/json_text.h"
#include "store/sender_marks.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/messaging/messaging_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

class BirthdaysPanelTest : public varokan::testing::MessagingFixture {
  protected:
    void SetUp() override {
        MessagingFixture::SetUp();
        set_fake_now(local_time(2025, 5, 10, 12, 0, 0));
        using varokan::testing::insert_customer;
        insert_customer(db(), "c1", "Aysel Məmmədova", Record{{"birthday", "1990-05-10"}, {"phone", "050 123 45 67"}});
        insert_customer(db(), "c2", "Rəşad Quliyev", Record{{"birthday", "05-11"}, {"phone", ""}});
        insert_customer(db(), "c3", "Elnur Həsənov", Record{{"birthday", "1985-05-13"}, {"phone", "+994 55 765 43 21"}});
        insert_customer(db(), "c4", "Lalə Əliyeva", Record{{"birthday", "05-30"}, {"phone", "0701112233"}});
        insert_customer(db(), "c5", "Nigar Kərimova", Record{{"birthday", "06-25"}, {"phone", "0701112234"}});
        db().set_meta("business_name", "Gül");
        db().set_meta("bday_kind", "discount");
        db().set_meta("bday_pct", "10");
        db().set_meta("bday_text", "{ad}, {nevaxt} ad gününüz mübarək! Kod: {kod}");
        window->geometry("1200x760");
        loop::settle();
    }
    void TearDown() override {
        if (auto p = BirthdaysPanel::last.lock()) p->close();
        set_fake_now(std::nullopt);
        MessagingFixture::TearDown();
    }
    BirthdaysPanel& open() {
        _birthdays_panel(*window);
        loop::settle();
        auto p = BirthdaysPanel::last.lock();
        EXPECT_TRUE(p);
        return *p;
    }
    static Texts ids(BirthdaysPanel& p) { return p.tree->items(); }
    static Texts cells(BirthdaysPanel& p, const std::string& iid) { return p.tree->values(iid); }
    static std::string text(ui::Widget* w) { return text_of(w->cget("text")); }
    Record coupons() { return json_or(text_of(db().get_meta("bday_coupons", "{}")), Record::object()); }
};

TEST_F(BirthdaysPanelTest, CellsOfARow) {
    const Record gift_used = {{"kind", "gift"}, {"used", "hediyye"}};
    const Record discount_used = {{"kind", "discount"}, {"used", "s1"}};
    const Record waiting = {{"kind", "discount"}, {"used", ""}};
    const struct {
        Record entry;
        Texts values;
        Texts tags;
    } cases[] = {
        {{{"id", "a"}, {"name", "A"}, {"phone", "1"}, {"in_days", 0}, {"next", "2025-05-10"}, {"age", 35},
          {"sent_on", "2025-05-04"}, {"coupon_code", "AD1"}, {"coupon", waiting}},
         {"Bu gün", "A", "1", "35", "✓ 04.05", "AD1 gözləyir"}, {"today"}},
        {{{"id", "b"}, {"name", "B"}, {"in_days", 1}, {"next", "2025-05-11"}, {"age", nullptr}, {"sent_on", ""},
          {"coupon_code", "AD2"}, {"coupon", gift_used}},
         {"Sabah", "B", "", "", "—", "✓ hədiyyə verilib"}, {}},
        {{{"id", "c"}, {"name", "C"}, {"in_days", 5}, {"next", "2025-05-15"}, {"age", 0}, {"coupon_code", "AD3"},
          {"coupon", discount_used}},
         {"15.05", "C", "", "", "—", "✓ istifadə olunub"}, {}},
        {{{"id", "d"}, {"name", "D"}, {"in_days", 2}, {"next", "2025-05-12"}, {"coupon", nullptr}},
         {"12.05", "D", "", "", "—", "—"}, {}},
    };
    for (const auto& c : cases) {
        const TableRow row = birthday_panel_row(c.entry);
        EXPECT_EQ(row.iid, text_of(c.entry["id"]));
        Texts values;
        for (const Record& v : row.values) values.push_back(text_of(v));
        EXPECT_EQ(values, c.values) << c.entry.dump();
        EXPECT_EQ(row.tags, c.tags) << c.entry.dump();
    }
    EXPECT_EQ(birthday_panel_stats(0, 2, Record{{"sent", 3}, {"used", 1}, {"sales", 25.5}}),
              "0 müştəri  •  göndərilməli: 2   |   bu ay: 3 təbrik, 1 kupon istifadə olunub, onların alışı " +
                  fmt_money(25.5));
}

TEST_F(BirthdaysPanelTest, EachPeriodListsItsBirthdays) {
    BirthdaysPanel& p = open();
    EXPECT_EQ(p.period->get(), "Bu həftə");
    EXPECT_EQ(ids(p), (Texts{"c1", "c2", "c3"}));
    EXPECT_EQ(cells(p, "c1"), (Texts{"Bu gün", "Aysel Məmmədova", "050 123 45 67", "35", "—", "—"}));
    EXPECT_EQ(cells(p, "c3"), (Texts{"13.05", "Elnur Həsənov", "+994 55 765 43 21", "40", "—", "—"}));
    const Texts c1_tags = ui::split_list(p.tree->call("item", {"c1", "-tags"}));
    EXPECT_NE(std::find(c1_tags.begin(), c1_tags.end(), "today"), c1_tags.end());
    EXPECT_EQ(text(p.stats).rfind("3 müştəri  •  göndərilməli: 2   |   bu ay: 0 təbrik", 0), 0u) << text(p.stats);
    EXPECT_EQ(text(p.next_button), "▶  Növbəti (2)");
    EXPECT_EQ(text(p.sel_button), "📋  Seçilənin mətnini köçür");
    EXPECT_FALSE(loop::screenshot("birthdays_panel", p.win->path()).empty());
    const std::pair<const char*, Texts> periods[] = {
        {"Bu gün", {"c1"}}, {"Sabah", {"c2"}}, {"Bu ay", {"c1", "c2", "c3", "c4"}}, {"Bu həftə", {"c1", "c2", "c3"}}};
    for (const auto& [label, expected] : periods) {
        p.period->set(label);
        p.fill();
        EXPECT_EQ(ids(p), expected) << label;
    }
    // No birthday in the period: an empty table; the next-in-turn button still follows
    // the customers due.
    db().conn().transaction([&] { db().conn().run("UPDATE customers SET active = 0 WHERE id = 'c2'"); });
    p.period->set("Sabah");
    p.fill();
    EXPECT_TRUE(ids(p).empty());
    EXPECT_EQ(text(p.stats).rfind("0 müştəri  •  göndərilməli: 1", 0), 0u) << text(p.stats);
    EXPECT_EQ(text(p.next_button), "▶  Növbəti (1)");
}

// With WhatsApp off each greeting is copied: the clipboard holds it, the customer is marked
// in the database with the session's user as the sender, and the row shows today's date.
TEST_F(BirthdaysPanelTest, InTurnWithWhatsAppOffCopiesAndMarks) {
    db().set_meta("wa_enabled", "0");
    db().set_actor("kassir1", "Kassir Bir");
    BirthdaysPanel& p = open();
    EXPECT_EQ(text(p.hint), "WhatsApp Servisdə açılmayıb — təbrik mətni köçürülür, SMS və ya mesaja yapışdırın.");
    p.next_button->invoke();
    EXPECT_EQ(ui::clipboard_get(), "Aysel Məmmədova, bu gün ad gününüz mübarək! Kod: " + coupons().items().begin().key());
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].rfind("info|Ad günü|Aysel Məmmədova — təbrik mətni köçürüldü.", 0), 0u);
    EXPECT_EQ(text_of(db().bday_sent_on("c1", "2025-05-10")), "2025-05-10");
    EXPECT_EQ(sender_of(db().conn(), "bday_sent", "c1"), "kassir1");
    EXPECT_EQ(cells(p, "c1")[4], "✓ 10.05");
    EXPECT_EQ(cells(p, "c1")[5], coupons().items().begin().key() + " gözləyir");
    EXPECT_EQ(text(p.next_button), "▶  Növbəti (1)");
    EXPECT_TRUE(browser.opened.empty());

    p.next_button->invoke();
    EXPECT_EQ(text_of(db().bday_sent_on("c2", "2025-05-11")), "2025-05-10");
    EXPECT_EQ(text(p.next_button), "✓ Hamısına göndərilib");
    EXPECT_EQ(p.next_button->cget("state"), "disabled");
    EXPECT_EQ(text(p.stats).rfind("3 müştəri  •  göndərilməli: 0   |   bu ay: 2 təbrik, 0 kupon", 0), 0u)
        << text(p.stats);
    EXPECT_TRUE(dialogs->questions.empty()) << "in turn never asks";
    EXPECT_FALSE(loop::screenshot("birthdays_panel_all_greeted", p.win->path()).empty());
}

// The chosen row is greeted with WhatsApp on (the fake browser gets the exact link); a refill
// leaves no current row; a second greeting asks first and carries the same coupon.
TEST_F(BirthdaysPanelTest, TheChosenRowWithWhatsAppOnAsksBeforeASecondGreeting) {
    db().set_meta("wa_enabled", "1");
    db().set_meta("bday_enabled", "1");
    db().set_meta("wa_mode", "web");
    BirthdaysPanel& p = open();
    EXPECT_EQ(text(p.sel_button), "📱  Seçilənə göndər");
    p.send_sel();
    EXPECT_TRUE(browser.opened.empty()) << "no current row";

    p.tree->select_only("c3");
    p.send_sel();
    ASSERT_EQ(coupons().size(), 1u);
    const std::string code = coupons().items().begin().key();
    EXPECT_EQ(browser.opened,
              Texts{"https://web.whatsapp.com/send?phone=994557654321&text=Elnur%20H%C9%99s%C9%99nov%2C%2013.05%20ad%20"
                    "g%C3%BCn%C3%BCn%C3%BCz%20m%C3%BCbar%C9%99k%21%20Kod%3A%20" + code});
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_EQ(cells(p, "c3")[4], "✓ 10.05");
    p.send_sel();
    EXPECT_EQ(browser.opened.size(), 1u) << "the refill left no current row";

    p.tree->select_only("c3");
    dialogs->answers = {false, true};
    p.send_sel();
    EXPECT_EQ(dialogs->questions, Texts{"Ad günü|Elnur Həsənov — artıq göndərilib. Yenidən göndərilsin?"});
    EXPECT_EQ(browser.opened.size(), 1u);
    p.tree->select_only("c3");
    p.send_sel();
    ASSERT_EQ(browser.opened.size(), 2u);
    EXPECT_EQ(browser.opened[1], browser.opened[0]);
    EXPECT_EQ(coupons().size(), 1u) << "the second greeting carries the first coupon";

    // A customer without a usable number is refused and the panel stays as it was.
    p.tree->select_only("c2");
    p.send_sel();
    EXPECT_EQ(dialogs->messages.back(), "warning|WhatsApp|Rəşad Quliyev: telefon nömrəsi düzgün deyil.");
    EXPECT_EQ(p.tree->focus_item(), "c2");
}

TEST_F(BirthdaysPanelTest, EscapeClosesAndTheReminderOpensItAgain) {
    BirthdaysPanel& p = open();
    ui::Toplevel* win = p.win;
    ASSERT_NE(win, nullptr);
    ui::Tk::get().call({"event", "generate", win->path(), "<Escape>"});
    loop::settle();
    EXPECT_TRUE(BirthdaysPanel::last.expired());
    _birthday_reminder(*window, true);
    loop::settle();
    auto again = BirthdaysPanel::last.lock();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->period->get(), "Bu həftə");
}

}  // namespace
}  // namespace varokan::app
