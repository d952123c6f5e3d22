// One win-back message over a real store: the settings record and its clamps, the form of
// address, placeholders filled once, the coupon kept across repeated messages, and the
// sending with WhatsApp on (the fake browser gets the link) and off (the clipboard).
#include <gtest/gtest.h>

#include "app/fixed_tables/tables.h"
#include "app/screens/messaging/winback_message.h"
#include "platform/platform.h"
#include "store/data_store.h"
#include "store/json_text.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_platform.h"
#include "tests/app/screens/messaging/messaging_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/dialogs.h"

namespace varokan::app {
namespace {

// Each test stores settings through meta, calls the message functions on the fixture's window and
// checks what comes out: the text and coupon code, the dialogs, the opened links, the sent marks
// and the audit lines. The settings live in the store, so a change takes effect at the next call
// without reopening anything.
class WinbackMessage : public varokan::testing::MessagingFixture {
  protected:
    // A null value deletes the row, so the settings reader meets a missing key; an empty string is
    // stored as such. The settings cases need both, since the two must lead to the same defaults.
    void meta(const std::string& key, const Record& value) {
        if (value.is_null())
            db().conn().transaction([&] { db().conn().run("DELETE FROM meta WHERE key = ?", {key}); });
        else
            db().set_meta(key, value);
    }
    // Coupons sit in one JSON object keyed by code under "bday_coupons", shared by several uses,
    // so only entries whose kind is "winback" are counted. A missing key reads as "{}" and gives
    // 0.
    int64_t winback_coupons() {
        int64_t n = 0;
        const Record all = json_or(text_of(db().get_meta("bday_coupons", "{}")), Record::object());
        for (const auto& [code, c] : all.items())
            if (text_of(member(c, "kind")) == "winback") ++n;
        return n;
    }
};

// The percent is held within 0 to 50 and the days within 1 to 60: "75" gives 50, "-5" gives 0, "0"
// days gives 1 and "90" gives 60. Text that is no number falls back to 10 and 7 instead of a
// limit. A percent with a comma, "12,5", also falls back to 10, while spaces around a number, as
// in " 14 ", are accepted.
TEST_F(WinbackMessage, SettingsAreClampedAndFallBack) {
    const struct {
        Record pct, days;
        double want_pct;
        long want_days;
    } cases[] = {
        {nullptr, nullptr, 10, 7}, {"", "", 10, 7},   {"75", "0", 50, 1},   {"-5", "90", 0, 60},
        {"abc", "7.5", 10, 7},     {"12,5", "x", 10, 7}, {"12.5", " 14 ", 12.5, 14},
    };
    for (const auto& c : cases) {
        meta("winback_pct", c.pct);
        meta("winback_days", c.days);
        const WinbackCfg cfg = _wb_cfg(*window);
        EXPECT_DOUBLE_EQ(cfg.pct, c.want_pct) << c.pct.dump();
        EXPECT_EQ(cfg.days, c.want_days) << c.days.dump();
    }
    // An empty stored template counts as not set and yields the built-in WB_TPL; a stored one is
    // taken as it is.
    meta("winback_tpl", "");
    meta("bonus_tpl", "Öz {ad}");
    EXPECT_EQ(_wb_cfg(*window).tpl, WB_TPL);
    EXPECT_EQ(_wb_cfg(*window).btpl, "Öz {ad}");
}

TEST_F(WinbackMessage, FormOfAddress) {
    const std::pair<Texts, std::string> cases[] = {
        {{"Leyla"}, ""},
        {{"Leyla", "Məmmədova"}, "xanım"},
        {{"Aysel", "Əli", "qızı"}, "xanım"},
        {{"Nigar", "QIZI"}, "xanım"},
        {{"Lalə", "Hüseynova"}, "xanım"},
        {{"Sevda", "Aliyeva"}, "xanım"},
        {{"Ольга", "Петровна"}, ""},
        {{"Zeynəb", "Rəhimovna"}, "xanım"},
        {{"Rəşad", "Əli", "oğlu"}, "bəy"},
        {{"Elçin", "MƏMMƏDOV"}, "bəy"},
        {{"Kamran", "Quliyev"}, "bəy"},
        {{"Иван", "Петрович"}, "bəy"},
        {{"John", "Smith"}, ""},
    };
    for (const auto& [words, want] : cases) EXPECT_EQ(_muraciet(words), want) << words.back();
}

// A value put in is never read again for placeholders: a name holding "{kod}" stays.
TEST_F(WinbackMessage, PlaceholdersAreFilledInOnePass) {
    // Two of the values look like placeholders themselves. With "{x}{ad}" the result is
    // "{ad}{kod}"; a second pass over it would go on to replace both.
    const std::map<std::string, std::string> v{{"ad", "{kod}"}, {"kod", "GD1"}, {"x", "{ad}"}};
    // In "{{ad}}" only the inner placeholder is replaced and the outer braces stay. An unknown
    // name and a brace that is never closed are left in the text unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"{ad} {kod}", "{kod} GD1"},
        {"{x}{ad}", "{ad}{kod}"},
        {"{{ad}}", "{{kod}}"},
        {"{yox} {ad", "{yox} {ad"},
        {"", ""},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(fill_placeholders(text, v), want) << text;
}

TEST_F(WinbackMessage, LapsedTextCarriesOneCouponAcrossRepeats) {
    // The fixed clock makes the coupon's last day predictable: 10 May plus 7 days is the 17.05
    // expected in the text.
    set_fake_now(local_time(2025, 5, 10, 12, 0, 0));
    meta("business_name", "Gül");
    meta("winback_pct", "12.5");
    meta("winback_days", "7");
    // The greeting takes the first word of the name and the last word decides "xanım", so the
    // "{kod}" in the middle reaches neither the text nor the coupon.
    const Record c{{"id", "c1"}, {"name", "Leyla {kod} Məmmədova"}, {"bonus", 3}};
    const auto [text, code] = _wb_text(*window, "lapsed", c);
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(text, "Salam, Leyla xanım! Sizə 12.5% endirim kuponumuz var — kod: " + code +
                        " (17.05 tarixinə qədər). Sizi gözləyirik — Gül 🙂");
    const auto again = _wb_text(*window, "lapsed", c);
    EXPECT_EQ(again.second, code) << "a repeated message reuses the unused coupon";
    EXPECT_EQ(winback_coupons(), 1);
    meta("winback_pct", "20");
    EXPECT_NE(_wb_text(*window, "lapsed", c).second, code) << "a new percent makes a new coupon";
    // At 0 percent the coupon sentence is left out, the returned code is empty and no coupon is
    // stored, so the count stays at the two made for 12.5 and 20 percent.
    meta("winback_pct", "0");
    const auto none = _wb_text(*window, "lapsed", Record{{"id", "c2"}, {"name", "Leyla"}});
    EXPECT_EQ(none, std::make_pair(std::string("Salam, Leyla! Sizi gözləyirik — Gül 🙂"), std::string()));
    EXPECT_EQ(winback_coupons(), 2);
    // The fake time is not held by the fixture object, so it is given back here for the tests that
    // follow.
    set_fake_now(std::nullopt);
}

TEST_F(WinbackMessage, BonusReminder) {
    // An empty business name is replaced by "Mağazamız".
    meta("business_name", "");
    // When {muraciet} is empty, the space left before "!" must go as well, and the double space
    // shrinks to one: "Rəşad !  Mağazamız" becomes "Rəşad! Mağazamız". A missing bonus is written
    // 0.00, and {kod} becomes a dash because this kind of message brings no coupon.
    meta("bonus_tpl", "{ad} {muraciet}!  {magaza}: {bonus} ₼, {kod}");
    EXPECT_EQ(_wb_text(*window, "bonus", Record{{"id", "c1"}, {"name", "Rəşad Quliyev"}, {"bonus", 12.5}}).first,
              "Rəşad bəy! Mağazamız: 12.50 ₼, —");
    EXPECT_EQ(_wb_text(*window, "bonus", Record{{"id", "c1"}, {"name", "Rəşad"}}).first,
              "Rəşad! Mağazamız: 0.00 ₼, —");
}

TEST_F(WinbackMessage, SendingWithWhatsAppOnAndOff) {
    using varokan::testing::audit_details;
    meta("winback_pct", "0");
    meta("wa_mode", "web");
    meta("wa_enabled", "1");
    // With WhatsApp on, "12" gives no usable number. The send must return false and leave neither
    // a link nor a mark, otherwise the customer would count as already written to.
    const Record bad{{"id", "c1"}, {"name", "Leyla"}, {"phone", "12"}};
    EXPECT_FALSE(_wb_send(*window, "lapsed", bad, nullptr));
    EXPECT_EQ(dialogs->messages.back(), "warning|WhatsApp|Leyla: telefon nömrəsi düzgün deyil.");
    EXPECT_TRUE(browser.opened.empty());
    EXPECT_FALSE(db().winback_sent_map("lapsed").contains("c1"));

    const Record good{{"id", "c1"}, {"name", "Leyla"}, {"phone", "050 123 45 67"}};
    EXPECT_TRUE(_wb_send(*window, "lapsed", good, nullptr));
    ASSERT_EQ(browser.opened.size(), 1u);
    // rfind with position 0 tests only whether the link starts with this text. The leading 0 of
    // the phone is replaced by 994, the spaces are dropped, and the message is percent-encoded.
    EXPECT_EQ(browser.opened[0].rfind("https://web.whatsapp.com/send?phone=994501234567&text=Salam%2C%20Leyla%21", 0), 0u)
        << browser.opened[0];
    EXPECT_TRUE(db().winback_sent_map("lapsed").contains("c1"));
    EXPECT_EQ(audit_details(db(), "Geri qaytarma mesajı"), Texts{"Leyla 050 123 45 67"});

    // With WhatsApp off the phone is not needed: the text goes to the clipboard, and the send
    // still counts, with a mark and an audit line. The earlier dialogs are cleared so that the
    // size check sees this send alone.
    meta("wa_enabled", "0");
    dialogs->messages.clear();
    const Record nophone{{"id", "c2"}, {"name", "Rəşad"}, {"bonus", 4}};
    EXPECT_TRUE(_wb_send(*window, "bonus", nophone, nullptr));
    const std::string text = _wb_text(*window, "bonus", nophone).first;
    EXPECT_EQ(ui::clipboard_get(), text);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0], "info|Mesaj|Rəşad — mətn köçürüldü.\n\nTelefon: —\nSMS və ya mesaja "
                                    "yapışdırın (Ctrl+V).\n\n" + text);
    EXPECT_TRUE(db().winback_sent_map("bonus").contains("c2"));
    // The audit detail is the name, a space and the phone, so the space stays at the end when
    // there is no phone.
    EXPECT_EQ(audit_details(db(), "Bonus xatırlatması"), Texts{"Rəşad "});
    EXPECT_EQ(browser.opened.size(), 1u);
}

}  // namespace
}  // namespace varokan::app
