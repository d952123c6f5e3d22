// The phone till page's cards under the till card: paired phones with their online dot,
// last use and removal; the sellers' phone PINs, refused unless 4 to 6 digits and removed
// only after a question; the phone printer's letters.
#include <gtest/gtest.h>

#include <string>

#include "devices/charsets.h"
#include "store/clock.h"
#include "store/phone_devices.h"
#include "tests/app/screens/settings/phone_till_page_fixture.h"
#include "ui/entry.h"
#include "ui/option_menu.h"

namespace varokan::app {
namespace {

// Checks the last-use text on bare Records, then works the cards through their widgets on the
// fixture's own store. Each page test fills the store before open_page, because the rows are built
// from it, and then presses buttons or saves. Results are read back from the store, from trial
// logins and from the labels. Answers to questions are queued in dialogs->answers before the press
// that asks.
TEST(PhoneTillLastUse, LastLoginAndSeller) {
    // Only a full date and time is reshaped: "2026-03-05T14:07:09" becomes "05.03 14:07". A bare
    // date or other text is shown unchanged, and an empty "last" says that nobody has logged in
    // yet. An empty or absent user drops the " · " part as well.
    const struct { Record device; const char* line; } cases[] = {
        {Record{{"last", ""}}, "son: hələ girilməyib"},
        {Record{{"last", ""}, {"user", "Aynur Həsənova"}}, "son: hələ girilməyib · Aynur Həsənova"},
        {Record{{"last", "2026-03-05T14:07:09"}, {"user", "Aynur Həsənova"}}, "son: 05.03 14:07 · Aynur Həsənova"},
        {Record{{"last", "dünən"}, {"user", ""}}, "son: dünən"},
        {Record{{"last", "2026-03-05"}}, "son: 2026-03-05"},
    };
    for (const auto& c : cases) EXPECT_EQ(phone_last_use_line(c.device), c.line) << c.device.dump();
}

class PhoneTillCardsTest : public PhoneTillPageTest {};

TEST_F(PhoneTillCardsTest, NoPhoneYetIsSaid) {
    open_page();
    EXPECT_TRUE(shows("📲  Telefonlar (0)"));
    EXPECT_TRUE(shows("Hələ telefon qoşulmayıb"));
    EXPECT_TRUE(shows("telefonda ünvanı açıb birləşmə kodunu yazın"));
}

TEST_F(PhoneTillCardsTest, PhonesShowTheirDotAndLastUseAndARemovalAsksFirstAndEndsTheLogins) {
    // The keys are kept to prove at the end which phone can still connect.
    const auto [first, key1] = mobile_add_device(db(), "Android 14");
    const auto [second, key2] = mobile_add_device(db(), "iPhone");
    mobile_touch_device(db(), field(second, "id"), "Aynur Həsənova");
    // Only the first phone is named online, so each dot colour appears once.
    services.online = {field(first, "id")};
    open_page();
    EXPECT_TRUE(shows("📲  Telefonlar (2)"));
    EXPECT_TRUE(shows("🟢 Telefon 1"));
    EXPECT_TRUE(shows("⚪ Telefon 2"));
    EXPECT_TRUE(shows("son: hələ girilməyib"));
    // The time of the touch is not fixed, so the expected text is made from the stored record;
    // index 1 is the second phone.
    EXPECT_TRUE(shows(phone_last_use_line(mobile_devices_shown(db())[1])));
    loop::screenshot("phone_till_cards_phones");

    // The running phone till hears of each removal and ends the phone's logins with it.
    std::vector<std::string> heard;
    // The callback holds a reference to `heard`, so the watch has to end before that vector goes
    // out of scope.
    const int watch = watch_device_removals([&heard](const std::string& id) { heard.push_back(id); });
    dialogs->answers = {false};
    first_under<ui::Button>(row_of("⚪ Telefon 2"))->invoke();
    EXPECT_EQ(mobile_devices(db()).size(), 2u) << "no: nothing changes";
    dialogs->answers = {true};
    first_under<ui::Button>(row_of("⚪ Telefon 2"))->invoke();
    end_device_removal_watch(watch);
    // Both presses asked; the assertion also guards the index on the next line.
    ASSERT_EQ(dialogs->questions.size(), 2u);
    EXPECT_EQ(dialogs->questions[1], "Telefonu sil|«Telefon 2» silinsin? Bu telefon bir daha qoşula bilməyəcək "
                                     "(yenidən birləşmə kodu ilə qoşmaq olar).");
    // One entry for two presses: the refused removal told nobody.
    EXPECT_EQ(heard, std::vector<std::string>{field(second, "id")});
    EXPECT_FALSE(mobile_check_device(db(), key2));
    EXPECT_TRUE(mobile_check_device(db(), key1));
    open_page();
    EXPECT_TRUE(shows("📲  Telefonlar (1)"));
    EXPECT_FALSE(shows("⚪ Telefon 2"));
}

TEST_F(PhoneTillCardsTest, PinRowsOfActiveUsersStoreOnlyFourToSixDigits) {
    db().add_user("kassir1", "parol123", "Kassir", "Nigar Məmmədova");
    db().add_user("kassir2", "parol123", "Kassir", "Orxan Əliyev");
    db().add_user("kohne", "parol123", "Kassir", "Köhnə İşçi");
    // This user does have a PIN, so the missing row can only come from being inactive.
    db().set_active("kohne", false);
    db().set_mobile_pin("kassir1", "1111");
    db().set_mobile_pin("kohne", "2222");
    open_page();
    EXPECT_FALSE(shows("Köhnə İşçi")) << "an inactive user has no row";
    // These pointers stay in use across the saves below, which work on the same open page.
    ui::Entry* nigar = first_under<ui::Entry>(row_of("Nigar Məmmədova"));
    ui::Entry* orxan = first_under<ui::Entry>(row_of("Orxan Əliyev"));
    ASSERT_TRUE(nigar && orxan);
    EXPECT_TRUE(shows("  ✓ kod var  "));  // the pills, padded
    EXPECT_TRUE(shows("  yoxdur  "));

    // One digit too few, one too many, and a right length with a letter in it.
    for (const char* bad : {"123", "1234567", "12a4"}) {
        // A refused save leaves the text in the entry, so it is emptied before the next try.
        nigar->erase("0", "end");
        nigar->insert("0", bad);
        EXPECT_EQ(save(), "✗ Nigar Məmmədova: 4–6 rəqəm olmalıdır") << bad;
        EXPECT_EQ(nigar->get(), bad) << "kept for correcting";
        // The old PIN still logs in, so the refused save wrote nothing.
        EXPECT_TRUE(mobile_login(db(), "kassir1", "1111").has_value()) << bad;
    }
    nigar->erase("0", "end");
    nigar->insert("0", "   ");
    orxan->insert("0", " 987654 ");
    EXPECT_EQ(save(), "✓ Yadda saxlanıldı");
    EXPECT_TRUE(mobile_login(db(), "kassir1", "1111").has_value()) << "blanks keep the old PIN";
    EXPECT_TRUE(mobile_login(db(), "kassir2", "987654").has_value()) << "blanks around a PIN are dropped";
    // The entry is emptied once its PIN is stored, so the digits do not stay on screen.
    EXPECT_EQ(orxan->get(), "");

    // "✕": asks, then deletes at once; on a user without a PIN it does nothing.
    db().set_mobile_pin("kassir2", "");
    // Picks the button by its text within one row, since every row with a cross would match on the
    // whole page.
    const auto cross = [this](const std::string& name) {
        for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(row_of(name)))
            if (text_of(b->cget("text")) == "✕") return b;
        // The cast gives both returns the same type, which the lambda's deduced return type
        // requires.
        return static_cast<ui::Button*>(nullptr);
    };
    dialogs->questions.clear();
    cross("Orxan Əliyev")->invoke();
    EXPECT_TRUE(dialogs->questions.empty());
    dialogs->answers = {true};
    cross("Nigar Məmmədova")->invoke();
    EXPECT_EQ(dialogs->questions, std::vector<std::string>{"Kod|«Nigar Məmmədova» silinsin?"});
    EXPECT_FALSE(db().mobile_pin_set("kassir1"));
    // Searched in this row only and without reopening the page: another user's row may show the
    // same pill, and the deletion itself must update this one.
    bool pill_off = false;
    for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(row_of("Nigar Məmmədova")))
        pill_off = pill_off || text_of(l->cget("text")) == "  yoxdur  ";
    EXPECT_TRUE(pill_off);
}

TEST_F(PhoneTillCardsTest, ThePrinterLettersShowTheStoredSetAndSaveIt) {
    // An empty or unknown stored value is shown as the Latin choice, and saving without touching
    // the menu writes "ascii" in its place.
    const struct { const char* stored; const char* shown; const char* saved; } cases[] = {
        {"cp857", "Türk kod cədvəli (ç ş ğ ı ö ü; ə→e)", "cp857"},
        {"", "Latın hərfləri (ə→e, ş→s ...) — bütün printerlərdə", "ascii"},
        {"utf8", "Latın hərfləri (ə→e, ş→s ...) — bütün printerlərdə", "ascii"},
    };
    // The page is opened again for each case so that the menu is built from the value just stored.
    for (const auto& c : cases) {
        db().set_meta("mobile_charset", c.stored);
        open_page();
        auto* menu = first_under<ui::OptionMenu>(row_of("Hərflər"));
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->get(), c.shown) << c.stored;
        EXPECT_EQ(save(), "✓ Yadda saxlanıldı");
        EXPECT_EQ(text_of(db().get_meta("mobile_charset", "")), c.saved) << c.stored;
    }
    loop::screenshot("phone_till_cards_all");
}

}  // namespace
}  // namespace varokan::app
