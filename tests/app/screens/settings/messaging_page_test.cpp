// The WhatsApp and birthday settings page: its first values with nothing stored, the numbers
// it refuses (nothing written) and the forms it stores them in, the kind switch with its
// template, and the birthday switch unticked stored as "0" so that reminders really go off
// while WhatsApp is off.
#include <gtest/gtest.h>

#include "app/fixed_tables/tables.h"
#include "app/main_window.h"
#include "app/screens/messaging/birthday_rules.h"
#include "app/screens/messaging/birthdays_panel.h"
#include "app/screens/settings/messaging/messaging_page.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/screens/settings/own_store_page_test.h"
#include "tests/app/window_fixture.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/textbox.h"

namespace varokan::app {
namespace {

class MessagingPageTest : public testing_pages::OwnStorePageTest {
  protected:
    MessagingPage& open() { return open_on<MessagingPage>(*window, "wa"); }
    std::string meta(const std::string& key) { return text_of(window->shop_store()->get_meta(key, "∅")); }
    static void type(ui::Entry* e, const std::string& text) {
        e->erase("0");
        e->insert("0", text);
    }
};

TEST_F(MessagingPageTest, NothingStoredShowsTheFirstValues) {
    MessagingPage& p = open();
    EXPECT_EQ(p.wa_var.get(), "0");
    EXPECT_EQ(p.mode->get(), "WhatsApp Web (brauzer / Chrome)");
    EXPECT_EQ(p.bday_var.get(), "0");
    EXPECT_EQ(p.kind->get(), "Endirim kodu (%)");
    EXPECT_EQ(p.pct->get(), "10");
    EXPECT_EQ(p.days->get(), "7");
    EXPECT_EQ(p.advance->get(), "1 gün əvvəl");
    EXPECT_EQ(p.text->get("1.0", "end-1c"), bday_default("discount"));
    EXPECT_FALSE(loop::screenshot("messaging_settings_page").empty());
}

TEST_F(MessagingPageTest, NumbersOutOfRangeWriteNothing) {
    MessagingPage& p = open();
    const std::pair<const char*, const char*> bad[] = {{"101", "7"}, {"-1", "7"}, {"abc", "7"},
                                                       {"10", "0"},  {"10", "366"}, {"10", "7.5"}};
    for (const auto& [percent, valid] : bad) {
        type(p.pct, percent);
        type(p.days, valid);
        EXPECT_FALSE(p.save()) << percent << " " << valid;
        EXPECT_EQ(text_of(p.msg->cget("text")), "Endirim 0–100, gün 1–365 olmalıdır");
        EXPECT_EQ(meta("bday_pct"), "∅");
        EXPECT_EQ(meta("wa_enabled"), "∅");
    }
}

TEST_F(MessagingPageTest, NumbersAreStoredInTheirForms) {
    MessagingPage& p = open();
    const struct {
        const char *percent, *valid, *stored_pct, *stored_days;
    } cases[] = {{"12,5", "30", "12.5", "30"}, {"10.0", "", "10", "7"}, {"", "365", "0", "365"}};
    for (const auto& c : cases) {
        type(p.pct, c.percent);
        type(p.days, c.valid);
        ASSERT_TRUE(p.save()) << c.percent;
        EXPECT_EQ(meta("bday_pct"), c.stored_pct);
        EXPECT_EQ(meta("bday_days"), c.stored_days);
        EXPECT_EQ(text_of(p.msg->cget("text")), "✓ Yadda saxlanıldı");
    }
}

// Unticked, the birthday switch is stored as "0": with WhatsApp off an empty value would
// read as on, and reminders could never be switched off.
TEST_F(MessagingPageTest, TheBirthdaySwitchUntickedTurnsRemindersOff) {
    MessagingPage& p = open();
    ASSERT_TRUE(p.save());
    EXPECT_EQ(meta("wa_enabled"), "");
    EXPECT_EQ(meta("bday_enabled"), "0");
    EXPECT_FALSE(_bday_on(*window));
    p.bday_var.set("1");
    p.wa_var.set("1");
    ASSERT_TRUE(p.save());
    EXPECT_TRUE(_bday_on(*window));
    const Record audit = window->shop_store()->list_audit(nullptr, nullptr);
    bool found = false;
    for (const Record& r : audit.is_array() ? audit : Record::array())
        found = found || text_of(r["details"]) == "aktiv, ad günü 10%";
    EXPECT_TRUE(found);
}

TEST_F(MessagingPageTest, TheGiftKindHasItsOwnTemplate) {
    window->shop_store()->set_meta("bday_text", "Endirim mətnimiz");
    MessagingPage& p = open();
    p.kind->set("Hədiyyə kodu (kassada hədiyyə verilir)");
    p.on_kind("Hədiyyə kodu (kassada hədiyyə verilir)");
    EXPECT_EQ(p.pct->cget("state"), "disabled");
    EXPECT_EQ(p.text->get("1.0", "end-1c"), bday_default("gift"));
    EXPECT_FALSE(loop::screenshot("messaging_settings_gift").empty());
    p.text->erase("1.0", "end");
    p.text->insert("1.0", "  Hədiyyə {kod}\n\n");
    ASSERT_TRUE(p.save());
    EXPECT_EQ(meta("bday_kind"), "gift");
    EXPECT_EQ(meta("bday_text_gift"), "Hədiyyə {kod}");
    EXPECT_EQ(meta("bday_text"), "Endirim mətnimiz");
}

// The panel button saves first; numbers the save refuses leave the settings as they were,
// and the birthdays panel opens all the same.
TEST_F(MessagingPageTest, ThePanelButtonOpensThePanelEvenWhenTheSaveRefuses) {
    MessagingPage& p = open();
    type(p.pct, "101");
    p.open_panel();
    loop::settle();
    EXPECT_EQ(text_of(p.msg->cget("text")), "Endirim 0–100, gün 1–365 olmalıdır");
    EXPECT_EQ(meta("bday_pct"), "∅");
    auto panel = BirthdaysPanel::last.lock();
    ASSERT_TRUE(panel);
    panel->close();
    type(p.pct, "15");
    p.open_panel();
    loop::settle();
    EXPECT_EQ(meta("bday_pct"), "15");
    panel = BirthdaysPanel::last.lock();
    ASSERT_TRUE(panel);
    panel->close();
}

}  // namespace
}  // namespace varokan::app
