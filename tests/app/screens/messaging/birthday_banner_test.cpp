// The till's birthday banner under Xvfb: the due customers one at a time, next going round,
// hide leaving the others, greet marking the customer and dropping them out, and a greeting
// refused (no usable number) leaving the banner as it was.
#include <gtest/gtest.h>

#include "app/look/colors.h"
#include "app/screens/messaging/birthday_banner.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/views_window.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {
namespace {

class BirthdayBannerTest : public varokan::testing::WindowFixture<varokan::testing::ViewsWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        open_own_store();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        set_fake_now(local_time(2025, 5, 10, 12, 0, 0));
        using varokan::testing::insert_customer;
        insert_customer(db(), "c1", "Aysel Məmmədova", Record{{"birthday", "1990-05-10"}});
        insert_customer(db(), "c2", "Rəşad Quliyev", Record{{"birthday", "05-11"}, {"phone", ""}});
        db().set_meta("bday_pos", "1");
        db().set_meta("wa_enabled", "0");
        window->geometry("900x300");
        host = window->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"width", 900}, {"height", 300}});
        host->place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1}});
        host->columnconfigure(0, Record{{"weight", 1}});
        banner = std::make_unique<BirthdayBanner>(*window, hidden, [this](const std::string& t, const std::string& c) {
            flashes.push_back(t + "|" + c);
        });
    }
    void TearDown() override {
        banner.reset();
        set_fake_now(std::nullopt);
        WindowFixture::TearDown();
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    std::string shown() {
        loop::settle();
        return banner->card ? text_of(banner->when_label->cget("text")) + " | " + text_of(banner->name_label->cget("text"))
                            : "";
    }
    varokan::testing::FakeDialogs* dialogs = nullptr;
    ui::Frame* host = nullptr;
    std::set<std::string> hidden;
    Texts flashes;
    std::unique_ptr<BirthdayBanner> banner;
};

TEST_F(BirthdayBannerTest, LinesOfTheCard) {
    const struct {
        Record c;
        int pos, count;
        std::string when, name;
    } cases[] = {
        {{{"in_days", 0}, {"name", "Aysel"}, {"age", 35}}, 0, 1, "Bu gün ad günüdür", "Aysel  ·  35 yaş"},
        {{{"in_days", 1}, {"name", "Rəşad"}, {"age", nullptr}}, 1, 2, "Sabah ad günüdür   ·   2 / 2", "Rəşad"},
        {{{"in_days", 3}, {"next", "2025-05-13"}, {"name", "Lalə"}}, 0, 3, "13.05 — ad günü   ·   1 / 3", "Lalə"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(birthday_banner_when(c.c, c.pos, c.count), c.when);
        EXPECT_EQ(birthday_banner_name(c.c), c.name);
    }
}

TEST_F(BirthdayBannerTest, NextGoesRoundAndHideLeavesTheOther) {
    banner->refresh(host, 0);
    EXPECT_EQ(shown(), "Bu gün ad günüdür   ·   1 / 2 | Aysel Məmmədova  ·  35 yaş");
    ASSERT_NE(banner->next_button, nullptr);
    EXPECT_EQ(text_of(banner->send_button->cget("text")), "📋  Mətni köçür");
    EXPECT_FALSE(loop::screenshot("till_birthday_banner").empty());
    banner->next_button->invoke();
    EXPECT_EQ(shown(), "Sabah ad günüdür   ·   2 / 2 | Rəşad Quliyev");
    banner->next_button->invoke();
    EXPECT_EQ(shown(), "Bu gün ad günüdür   ·   1 / 2 | Aysel Məmmədova  ·  35 yaş") << "after the last, the first";
    banner->close_button->invoke();
    EXPECT_EQ(shown(), "Sabah ad günüdür | Rəşad Quliyev");
    EXPECT_EQ(banner->next_button, nullptr);
    EXPECT_EQ(hidden, std::set<std::string>{"c1"});
    banner->close_button->invoke();
    EXPECT_EQ(shown(), "");
}

TEST_F(BirthdayBannerTest, GreetMarksAndDropsTheCustomer) {
    banner->refresh(host, 1);
    banner->send_button->invoke();
    EXPECT_EQ(shown(), "Bu gün ad günüdür | Aysel Məmmədova  ·  35 yaş");
    EXPECT_EQ(flashes, Texts{"🎂 Rəşad Quliyev — təbrik göndərildi|" + COLOR_EMERALD});
    EXPECT_EQ(text_of(db().bday_sent_on("c2", "2025-05-11")), "2025-05-10");

    // With WhatsApp on a customer without a usable number is refused: nothing changes.
    db().set_meta("wa_enabled", "1");
    db().set_meta("bday_enabled", "1");
    db().conn().transaction([&] { db().conn().run("UPDATE customers SET phone = '12' WHERE id = 'c1'"); });
    banner->refresh(host, 0);
    EXPECT_EQ(text_of(banner->send_button->cget("text")), "📱  Təbrik et");
    banner->send_button->invoke();
    EXPECT_EQ(shown(), "Bu gün ad günüdür | Aysel Məmmədova  ·  35 yaş");
    EXPECT_EQ(flashes.size(), 1u);
    EXPECT_EQ(dialogs->messages.back(), "warning|WhatsApp|Aysel Məmmədova: telefon nömrəsi düzgün deyil.");
}

TEST_F(BirthdayBannerTest, NothingWithTheTillSwitchOffOrRemindersOff) {
    const std::pair<Record, Record> cases[] = {{"0", ""}, {"", ""}, {"1", "0"}};
    for (const auto& [pos, enabled] : cases) {
        db().set_meta("bday_pos", pos);
        db().set_meta("bday_enabled", enabled);
        banner->refresh(host, 0);
        EXPECT_EQ(shown(), "") << pos.dump() << enabled.dump();
    }
}

}  // namespace
}  // namespace varokan::app
