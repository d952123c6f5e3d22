// Sending a birthday greeting over a real store: the coupon by kind and percent, the
// template filled once, a repeated greeting carrying the same coupon, and the sending with
// WhatsApp on (the fake browser gets the link) and off (the clipboard and the box).
#include <gtest/gtest.h>

#include "app/screens/messaging/birthday_greeting.h"
#include "app/screens/receipt/whatsapp.h"
#include "platform/platform.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/json_text.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_platform.h"
#include "tests/app/screens/messaging/messaging_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/dialogs.h"

namespace varokan::app {
namespace {

class BirthdayGreeting : public varokan::testing::MessagingFixture {
  protected:
    void SetUp() override {
        MessagingFixture::SetUp();
        set_fake_now(local_time(2025, 5, 10, 12, 0, 0));
        db().set_meta("business_name", "Gül");
    }
    void TearDown() override {
        set_fake_now(std::nullopt);
        MessagingFixture::TearDown();
    }
    Record coupons() { return json_or(text_of(db().get_meta("bday_coupons", "{}")), Record::object()); }
    static Record customer(long in_days, const std::string& name = "Leyla", const std::string& phone = "0501234567") {
        return {{"id", "c1"}, {"name", name}, {"phone", phone}, {"next", "2025-05-" + std::to_string(10 + in_days)},
                {"in_days", in_days}};
    }
};

TEST_F(BirthdayGreeting, TextByDayAndPlaceholdersOnce) {
    db().set_meta("bday_text", "{ad}|{magaza}|{endirim}|{kod}|{tarix}|{nevaxt}|{ad}|{yox}");
    const std::pair<long, std::string> days[] = {{0, "bu gün"}, {1, "sabah"}, {2, "birigün"}, {5, "15.05"}};
    for (const auto& [in_days, when] : days)
        EXPECT_EQ(birthday_text(*window, customer(in_days), 12.5, "AD123456", "2025-05-17"),
                  "Leyla|Gül|12.5|AD123456|17.05.2025|" + when + "|Leyla|{yox}");
    db().set_meta("business_name", "");
    EXPECT_EQ(birthday_text(*window, customer(0, "{kod} {magaza}"), 10, "", ""),
              "{kod} {magaza}|Mağazamız|10|—|—|bu gün|{kod} {magaza}|{yox}");
}

TEST_F(BirthdayGreeting, CouponByKindAndPercent) {
    db().set_meta("wa_enabled", "0");
    const struct {
        Record kind, pct;
        size_t coupons;
        double pct_made;
    } cases[] = {{"discount", "", 0, 0}, {"discount", "0", 0, 0}, {"gift", "15", 1, 0}, {"discount", "12.5", 2, 12.5}};
    for (const auto& c : cases) {
        db().set_meta("bday_kind", c.kind);
        db().set_meta("bday_pct", c.pct);
        db().set_meta("bday_days", "7");
        ASSERT_TRUE(_bday_send(*window, customer(2), nullptr));
        const Record all = coupons();
        ASSERT_EQ(all.size(), c.coupons) << c.kind.dump() << c.pct.dump();
        if (!c.coupons) continue;
        bool seen = false;
        for (const auto& [code, made] : all.items())
            if (made["kind"] == c.kind) {
                seen = true;
                EXPECT_DOUBLE_EQ(number_of(made["pct"], -1), c.pct_made);
                EXPECT_EQ(text_of(made["until"]), "2025-05-19") << "seven days past a birthday in two days";
            }
        EXPECT_TRUE(seen);
    }
}

TEST_F(BirthdayGreeting, RepeatedGreetingReusesItsCoupon) {
    db().set_meta("wa_enabled", "0");
    db().set_meta("bday_kind", "discount");
    db().set_meta("bday_pct", "10");
    ASSERT_TRUE(_bday_send(*window, customer(0), nullptr));
    ASSERT_TRUE(_bday_send(*window, customer(0), nullptr));
    EXPECT_EQ(coupons().size(), 1u);
    const Texts audit = varokan::testing::audit_details(db(), "Ad günü təbriki (mətn köçürüldü)");
    ASSERT_EQ(audit.size(), 2u);
    EXPECT_EQ(audit[0], audit[1]);
    EXPECT_NE(audit[0].find(" • kupon AD"), std::string::npos) << audit[0];
    // A coupon used at the till is not handed out again.
    db().use_coupon(coupons().items().begin().key(), "s1");
    ASSERT_TRUE(_bday_send(*window, customer(0), nullptr));
    EXPECT_EQ(coupons().size(), 2u);
}

TEST_F(BirthdayGreeting, SendingWithWhatsAppOnAndOff) {
    db().set_meta("bday_kind", "discount");
    db().set_meta("bday_pct", "0");
    db().set_meta("bday_text", "Salam {ad}, {nevaxt}!");
    db().set_meta("wa_mode", "web");
    db().set_meta("wa_enabled", "1");
    EXPECT_FALSE(_bday_send(*window, customer(1, "Leyla", ""), nullptr));
    EXPECT_EQ(dialogs->messages.back(), "warning|WhatsApp|Leyla: telefon nömrəsi düzgün deyil.");
    EXPECT_TRUE(text_of(db().bday_sent_on("c1", "2025-05-11")).empty());
    EXPECT_TRUE(browser.opened.empty());

    EXPECT_TRUE(_bday_send(*window, customer(1), nullptr));
    EXPECT_EQ(browser.opened, Texts{"https://web.whatsapp.com/send?phone=994501234567&text=Salam%20Leyla%2C%20sabah%21"});
    EXPECT_EQ(text_of(db().bday_sent_on("c1", "2025-05-11")), "2025-05-10");
    EXPECT_EQ(varokan::testing::audit_details(db(), "Ad günü təbriki (WhatsApp)"), Texts{"Leyla 0501234567"});

    db().set_meta("wa_enabled", "0");
    dialogs->messages.clear();
    EXPECT_TRUE(_bday_send(*window, customer(0, "Aysel", ""), nullptr));
    EXPECT_EQ(ui::clipboard_get(), "Salam Aysel, bu gün!");
    EXPECT_EQ(dialogs->messages, Texts{"info|Ad günü|Aysel — təbrik mətni köçürüldü.\n\nTelefon: —\nMətni SMS və ya "
                                       "mesaja yapışdırın (Ctrl+V).\n\nSalam Aysel, bu gün!"});
    EXPECT_EQ(varokan::testing::audit_details(db(), "Ad günü təbriki (mətn köçürüldü)"), Texts{"Aysel "});
    EXPECT_EQ(browser.opened.size(), 1u);
}

// A chat that could not be opened is no greeting: the customer stays unmarked and
// unaudited, and the next try carries the coupon already made rather than a second one.
TEST_F(BirthdayGreeting, AChatThatDidNotOpenIsNotRecorded) {
    db().set_meta("wa_enabled", "1");
    db().set_meta("wa_mode", "web");
    db().set_meta("bday_kind", "discount");
    db().set_meta("bday_pct", "10");
    browser.refuse_urls = true;
    EXPECT_THROW(_bday_send(*window, customer(0), nullptr), WhatsAppOpenError);
    EXPECT_TRUE(text_of(db().bday_sent_on("c1", "2025-05-10")).empty());
    EXPECT_TRUE(varokan::testing::audit_details(db(), "Ad günü təbriki (WhatsApp)").empty());
    ASSERT_EQ(coupons().size(), 1u);
    const std::string code = coupons().items().begin().key();
    browser.refuse_urls = false;
    browser.opened.clear();
    ASSERT_TRUE(_bday_send(*window, customer(0), nullptr));
    EXPECT_EQ(coupons().size(), 1u);
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_NE(browser.opened[0].find(code), std::string::npos) << browser.opened[0];
    EXPECT_EQ(text_of(db().bday_sent_on("c1", "2025-05-10")), "2025-05-10");
}

}  // namespace
}  // namespace varokan::app
