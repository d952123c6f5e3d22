/*
 * Checks how shop settings are saved, read back with defaults, and turned into receipt templates
 * and social links. Tests on the fixture mostly write through save_settings or set_meta and then
 * check what the store reads back. save_settings answers nullopt when it accepts the data and a
 * message when it refuses, and a refusal must leave stored values untouched. The template table
 * and the link parsing are also tested directly, with no store open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/shop_settings.h"
#include "store/text_fold.h"
#include "tests/store/store_fixture.h"

namespace varokan {
namespace {

using testing::StoreTest;

const char* const kNameEmpty = "Biznesin adı boş ola bilməz";
const char* const kNameTooLong = "Biznesin adı ən çox 40 simvol ola bilər";

class SettingsTest : public StoreTest {
  protected:
    // The base fixture is set up first, then the store is opened, so each test body starts with a
    // usable store.
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
    }
    // Counts rows, so it reveals a key that was added, but not a value overwritten in place.
    int64_t meta_rows() { return store->conn().scalar("SELECT COUNT(*) FROM meta").get<int64_t>(); }
    // Replaces the whole service_off value with a JSON record that lists just this feature, so a
    // second call would drop the feature named by the first.
    void switch_off_feature(const std::string& name) {
        store->set_meta(
            "service_off",
            Record{{"views", Record::array()}, {"features", Record::array({name})}}.dump());
    }
};

// n counts pieces, not bytes: repeat("Ə", 40) is 40 characters but 80 bytes. Zero or a negative n
// gives an empty string.
std::string repeat(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

TEST_F(SettingsTest, FreshDatabaseReadsDefaultsAndIsNotConfigured) {
    const Record s = store->get_settings();
    // Asserted before the loop, because i walks SETTINGS_KEYS in step with the record; a record of
    // another size stops the test here.
    ASSERT_EQ(s.size(), 16u);
    size_t i = 0;
    for (const auto& [key, value] : s.items()) {
        EXPECT_EQ(key, DataStore::SETTINGS_KEYS[i++]);
        if (key == "receipt_footer")
            EXPECT_EQ(value, "Təşəkkür edirik!");
        else if (key == "receipt_template")
            EXPECT_EQ(value, "standart");
        else
            EXPECT_EQ(value, "") << key;
    }
    EXPECT_EQ(DataStore::SETTINGS_KEYS.front(), "business_name");
    EXPECT_EQ(DataStore::SETTINGS_KEYS.back(), "social_qr");
    EXPECT_FALSE(store->is_configured());
    EXPECT_EQ(store->receipt_template(), "standart");
}

TEST_F(SettingsTest, BusinessNameIsRequiredAndAtMostFortyCharacters) {
    const std::string forty = repeat("Ə", 40);  // two bytes a letter: characters count
    struct Case {
        Record data;
        std::optional<std::string> result;
    };
    // A missing, null or blank name counts as empty, even beside a valid key such as pos_pay_key.
    // The long name is 41 characters, one over the limit, and the phone sent with it must not be
    // stored either.
    const std::vector<Case> refused = {
        {Record::object(), kNameEmpty},
        {{{"pos_pay_key", "F9"}}, kNameEmpty},
        {{{"business_name", nullptr}, {"pos_pay_key", "F9"}}, kNameEmpty},
        {{{"business_name", " \t\n "}}, kNameEmpty},
        {{{"business_name", forty + "a"}, {"business_phone", "1"}}, kNameTooLong},
        {nullptr, kNameEmpty},
    };
    // Taken after the store is open, so rows written by opening it are not mistaken for a write by
    // a refused save.
    const int64_t before = meta_rows();
    for (const Case& c : refused) {
        EXPECT_EQ(store->save_settings(c.data), c.result) << c.data.dump();
        EXPECT_EQ(meta_rows(), before) << c.data.dump();
    }
    EXPECT_FALSE(store->is_configured());

    // Trimming comes before the length check: this name has 44 characters as sent and exactly 40
    // once the outer spaces are gone.
    EXPECT_EQ(store->save_settings({{"business_name", "  " + forty + "  "}}), std::nullopt);
    EXPECT_EQ(store->get_settings()["business_name"], forty);
    EXPECT_TRUE(store->is_configured());
}

TEST_F(SettingsTest, SaveTrimsGivenKeysKeepsOthersAndIgnoresForeignKeys) {
    ASSERT_EQ(store->save_settings({{"business_name", "Bazar"},
                                    {"business_address", "  Bakı, Nizami küç. 5 "},
                                    {"receipt_footer", "Sağ olun!\nYenə gəlin  "},
                                    {"social_qr", "1"}}),
              std::nullopt);
    // The second save shows the difference between a key left out, which keeps its value, and a
    // key given as null or blanks, which is cleared.
    ASSERT_EQ(store->save_settings({{"business_name", " Bazar 2 "},
                                    {"business_phone", nullptr},
                                    {"receipt_footer", "   "},
                                    {"pos_pay_key", " F9 "},
                                    {"logo_png", "not a setting"}}),
              std::nullopt);
    const Record s = store->get_settings();
    EXPECT_EQ(s["business_name"], "Bazar 2");
    EXPECT_EQ(s["business_address"], "Bakı, Nizami küç. 5");  // not given: kept
    EXPECT_EQ(s["business_phone"], "");
    EXPECT_EQ(s["pos_pay_key"], "F9");
    EXPECT_EQ(s["social_qr"], "1");
    // An empty footer is stored as empty and read as the default.
    EXPECT_EQ(store->get_meta("receipt_footer"), "");
    EXPECT_EQ(s["receipt_footer"], "Təşəkkür edirik!");
    EXPECT_TRUE(store->get_meta("logo_png").is_null());
    EXPECT_FALSE(s.contains("logo_png"));
    // A save writes no audit row.
    EXPECT_EQ(store->conn().scalar("SELECT COUNT(*) FROM audit_log"), 0);
}

// What the first-run form sends: the name, address and phone only. Refused or accepted,
// every other setting keeps its stored value.
TEST_F(SettingsTest, TheThreeKeysOfTheSetupFormLeaveEveryOtherSettingAlone) {
    // Each key gets its own non-default text, so a setting that was cleared, reset to a default or
    // mixed up with another shows in the comparison.
    for (const std::string& key : DataStore::SETTINGS_KEYS) store->set_meta(key, "köhnə " + key);
    const Record before = store->get_settings();
    auto form = [](const std::string& name) {
        return Record{
            {"business_name", name}, {"business_address", ""}, {"business_phone", " 050 "}};
    };
    // The prefix is 13 characters with its spaces, and 27 more letters make 40, the longest name
    // allowed.
    const std::string forty = "Şəki Çay Evi " + repeat("ğ", 27);
    ASSERT_EQ(char_count(forty), 40u);
    struct Case {
        std::string name, message;
    } refused[] = {{"", kNameEmpty},
                   {"  	 ", kNameEmpty},
                   {forty + "ı", kNameTooLong},
                   {"  " + forty + "x  ", kNameTooLong}};
    for (const Case& c : refused) {
        EXPECT_EQ(store->save_settings(form(c.name)), c.message) << c.name;
        EXPECT_EQ(store->get_settings(), before) << c.name;
    }

    ASSERT_EQ(store->save_settings(form(forty)), std::nullopt);
    // Starting from the earlier record and changing three fields makes the comparison cover the
    // untouched settings too. The empty address replaces the old one, and the phone loses its
    // spaces.
    Record expected = before;
    expected["business_name"] = forty;
    expected["business_address"] = "";
    expected["business_phone"] = "050";
    EXPECT_EQ(store->get_settings(), expected);
}

TEST_F(SettingsTest, FailedSaveWritesNothing) {
    ASSERT_EQ(store->save_settings({{"business_name", "Köhnə"}, {"business_phone", "111"}}),
              std::nullopt);
    // The trigger makes SQLite abort the phone write in the middle of a save whose data is valid.
    // BEFORE INSERT also fires for an insert that would replace an existing row, so the phone
    // stored above does not avoid it.
    store->conn().exec(
        "CREATE TRIGGER refuse_phone BEFORE INSERT ON meta WHEN NEW.key = 'business_phone' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // A database failure comes out as an exception, not as a returned message. The name must roll
    // back with the phone, or the shop would be left with half of the new settings.
    EXPECT_ANY_THROW(store->save_settings({{"business_name", "Yeni"}, {"business_phone", "222"}}));
    EXPECT_EQ(store->get_settings()["business_name"], "Köhnə");
    EXPECT_EQ(store->get_settings()["business_phone"], "111");
}

TEST_F(SettingsTest, ReceiptTemplateFallsBackToStandart) {
    const std::vector<std::string> all = {"standart", "58mm", "80mm"};
    EXPECT_EQ(store->receipt_templates(), all);

    store->set_meta("receipt_template", "80mm");
    EXPECT_EQ(store->receipt_template(), "80mm");

    store->set_meta("receipt_template", "110mm");
    EXPECT_EQ(store->get_settings()["receipt_template"], "110mm");  // returned as stored
    EXPECT_EQ(store->receipt_template(), "standart");

    // A known template is stored again before the feature goes off, so the fallback below can come
    // only from the switch. The stored choice itself survives.
    store->set_meta("receipt_template", "80mm");
    switch_off_feature("receipt_templates");
    EXPECT_EQ(store->receipt_templates(), std::vector<std::string>{"standart"});
    EXPECT_EQ(store->receipt_template(), "standart");
    EXPECT_EQ(store->get_settings()["receipt_template"], "80mm");
}

TEST(SettingsTemplates, TableAndLookup) {
    ASSERT_EQ(RECEIPT_TEMPLATES.size(), 3u);
    EXPECT_STREQ(RECEIPT_TEMPLATES[1].title, "Kompakt — 58 mm printer (32 simvol)");
    EXPECT_EQ(receipt_template_of("58mm").line_chars, 32);
    EXPECT_TRUE(receipt_template_of("80mm").detailed);
    EXPECT_EQ(receipt_template_of("80mm").line_chars, 48);
    // An unknown or empty key yields the standart entry, whose lines hold 40 characters.
    // EXPECT_STREQ compares the text of the C strings, not their pointers.
    EXPECT_STREQ(receipt_template_of("A4").key, "standart");
    EXPECT_EQ(receipt_template_of("").line_chars, 40);
}

std::vector<SocialLink> instagram(const std::string& name) {
    return {{"Instagram", "@" + name, "https://www.instagram.com/" + name}};
}
// Unlike the Instagram address, the TikTok one carries the @ in its path as well as in the shown
// name.
std::vector<SocialLink> tiktok(const std::string& name) {
    return {{"TikTok", "@" + name, "https://www.tiktok.com/@" + name}};
}

TEST(SettingsSocialLinks, InstagramValuesGiveTheProfileName) {
    struct Case {
        Record value;
        std::vector<SocialLink> expected;
    };
    const std::vector<Case> cases = {
        {"Bazar.Az", instagram("Bazar.Az")},
        {"  Bazar.Az \t", instagram("Bazar.Az")},
        {"@Bazar.Az", instagram("Bazar.Az")},
        {"@@Bazar.Az/", instagram("Bazar.Az")},
        {"Bazar.Az?igsh=abc", instagram("Bazar.Az")},
        {"Bazar   Market", instagram("Bazar Market")},
        {"https://www.instagram.com/Bazar.Az/", instagram("Bazar.Az")},
        {"HTTP://WWW.INSTAGRAM.COM/Bazar.Az?hl=az", instagram("Bazar.Az")},
        {"http://instagram.com/Bazar.Az", instagram("Bazar.Az")},
        {"www.Instagram.com/Bazar.Az/reels/", instagram("Bazar.Az")},
        {"instagram.com/@Bazar.Az", instagram("Bazar.Az")},
        {12345, instagram("12345")},
        {"@", {}},
        {"/", {}},
        {"https://", {}},
        {"https://www.instagram.com/", {}},
        {"   ", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(social_links({{"social_instagram", c.value}}), c.expected) << c.value.dump();
}

TEST(SettingsSocialLinks, TiktokValuesAndBothNetworksInOrder) {
    EXPECT_EQ(social_links({{"social_tiktok", "https://m.tiktok.com/@Bazar_Az/video/123?lang=az"}}),
              tiktok("Bazar_Az"));
    EXPECT_EQ(social_links({{"social_tiktok", "https://www.tiktok.com/@bazar"}}), tiktok("bazar"));
    EXPECT_EQ(social_links({{"social_tiktok", "@@bazar"}}), tiktok("bazar"));

    // The input below names TikTok first, yet Instagram must lead the result: the order of links
    // does not follow the order of keys.
    const std::vector<SocialLink> both = {instagram("a").front(), tiktok("b").front()};
    EXPECT_EQ(social_links({{"social_tiktok", "b"}, {"social_instagram", "a"}}), both);

    EXPECT_TRUE(social_links(nullptr).empty());
    EXPECT_TRUE(social_links(Record::object()).empty());
    EXPECT_TRUE(social_links({{"social_instagram", ""}, {"social_tiktok", ""}}).empty());
    EXPECT_TRUE(social_links(Record::array({1, 2})).empty());
}

// Joins the two halves: a link saved with outer spaces must still give the bare profile name when
// the record from get_settings goes straight into social_links.
TEST_F(SettingsTest, SocialLinksOfStoredSettings) {
    ASSERT_EQ(store->save_settings({{"business_name", "Bazar"},
                                    {"social_instagram", " https://instagram.com/Bazar/ "}}),
              std::nullopt);
    EXPECT_EQ(social_links(store->get_settings()), instagram("Bazar"));
}

}  // namespace
}  // namespace varokan
