// Code rows: setting, keeping and removing till codes and phone PINs through the section
// save and the "✕" button, the code rule and its texts, and that a code never shows
// anywhere: not on screen, not in the store, not in the journal.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "store/data_store.h"
#include "store/editions.h"
#include "store/users_audit.h"
#include "tests/app/settings_page.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"

namespace varokan::app {
namespace {

using loop::settle;

class CodeRows : public kit_testing::SettingsPage {
  protected:
    void SetUp() override {
        // A plain database file, so that the test can read every byte the store wrote.
        varokan::testing::init_store_module(false);
        set_data_dir(dir.path().string());
        SettingsPage::SetUp();
        store = open_store("market");
        card =
            page->_s_card(body, 0, 0, "Kodlar", "Kassada icazə tələb edən əməliyyatların kodları.");
        msg = body->make<ui::Label>(Record{{"text", ""}, {"font", Record{{"size", 13}}}});
        msg->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "w"}});
        page->_set_msg = WidgetRef{msg, msg->path()};
    }
    void TearDown() override {
        SettingsPage::TearDown();
        store.reset();
        varokan::testing::init_store_module(true);
    }
    DataStore& db() { return *store; }

    // The parts of a code row: the entry, the pill and the clear button.
    struct Parts {
        ui::Entry* entry = nullptr;
        ui::Label* pill = nullptr;
        ui::Button* clear = nullptr;
    };
    Parts parts(SettingsRow* row) {
        Parts p;
        for (const auto& c : row->children()) {
            if (auto* e = dynamic_cast<ui::Entry*>(c.get()))
                p.entry = e;
            else if (auto* b = dynamic_cast<ui::Button*>(c.get()))
                p.clear = b;
            else if (auto* l = dynamic_cast<ui::Label*>(c.get()))
                p.pill = l;
        }
        return p;
    }
    // The till's rows, in their order: return, cart-delete, credit.
    std::vector<Parts> till_rows() {
        page->_s_till_code_rows(card, *store);
        settle();
        std::vector<Parts> out;
        for (const auto& c : card->children())
            if (auto* row = dynamic_cast<SettingsRow*>(c.get())) out.push_back(parts(row));
        return out;
    }
    void type(const Parts& p, const std::string& text) {
        p.entry->erase("0");
        p.entry->insert("0", text);
    }
    void save() {
        page->_set_save();
        settle();
    }
    std::string pill_text(const Parts& p) { return text_of_widget(p.pill); }
    std::string status() { return text_of_widget(msg); }
    std::string hash(const std::string& key) { return text_of(db().get_meta(key, "")); }
    // Every byte of every file the store keeps in the data folder, and every meta value
    // and journal row as the store reads them back.
    std::string everything_stored() {
        std::string all;
        for (const auto& f : std::filesystem::recursive_directory_iterator(dir.path()))
            if (f.is_regular_file()) {
                std::ifstream in(f.path(), std::ios::binary);
                all.append(std::istreambuf_iterator<char>(in), {});
            }
        for (const char* q : {"SELECT key || '=' || value FROM meta",
                              "SELECT action || ':' || details FROM audit_log"})
            for (const Record& v : db().conn().column(q)) all += text_of(v) + "\n";
        return all;
    }

    varokan::testing::TempDir dir;
    std::unique_ptr<DataStore> store;
    SettingsCard* card = nullptr;
    ui::Label* msg = nullptr;
};

TEST_F(CodeRows, TheTillsRowsStoreOnlyADigestOfTheCode) {
    const auto rows = till_rows();
    ASSERT_EQ(rows.size(), 3u);
    // A new shop has no codes: returns by receipt are closed, the others open to all.
    EXPECT_EQ(pill_text(rows[0]), "  bağlı  ");
    EXPECT_EQ(pill_text(rows[1]), "  icazəli  ");
    EXPECT_EQ(pill_text(rows[2]), "  icazəli  ");
    EXPECT_EQ(rows[0].entry->placeholder(), "məs. 4521");
    EXPECT_EQ(rows[1].entry->placeholder(), "məs. 1234");
    EXPECT_EQ(rows[2].entry->placeholder(), "məs. 5678");
    for (const Parts& p : rows) EXPECT_EQ(tk({p.entry->entry_path(), "cget", "-show"}), "•");

    // Long codes, so that no digest can hold one by chance.
    type(rows[0], "  4815162342 ");
    type(rows[1], "2718281828");
    type(rows[2], "1414213562");
    save();
    EXPECT_EQ(status(), "✓ Yadda saxlanıldı");
    EXPECT_EQ(msg->cget("text_color"), Record(COLOR_EMERALD));
    for (const Parts& p : rows) {
        EXPECT_EQ(p.entry->get(), "");
        EXPECT_EQ(pill_text(p), "  ✓ kod var  ");
    }
    // The store takes the codes (the return code without its spaces) and keeps digests.
    EXPECT_TRUE(truth_of(db().check_return_code("4815162342")));
    EXPECT_TRUE(truth_of(db().check_pos_code("cartdel", "2718281828")));
    EXPECT_TRUE(truth_of(db().check_pos_code("credit", "1414213562")));
    for (const char* key : {"return_code_hash", "cartdel_code_hash", "credit_code_hash"})
        EXPECT_EQ(hash(key).size(), 64u) << key;
    const std::string stored = everything_stored();
    for (const char* code : {"4815162342", "2718281828", "1414213562"})
        EXPECT_EQ(stored.find(code), std::string::npos) << code;
    EXPECT_EQ(varokan::testing::audit_details(db(), "Qaytarma kodu"), (Texts{"dəyişdirildi"}));
    EXPECT_EQ(varokan::testing::audit_details(db(), "Səbətdən silmə kodu"),
              (Texts{"dəyişdirildi"}));
}

TEST_F(CodeRows, AnEmptyEntryKeepsTheStoredCode) {
    db().set_pos_code("cartdel", "2468");
    const std::string before = hash("cartdel_code_hash");
    const auto rows = till_rows();
    EXPECT_EQ(pill_text(rows[1]), "  ✓ kod var  ");
    // The row shows that a code is stored, never the code: the entry starts empty.
    EXPECT_EQ(rows[1].entry->get(), "");
    for (const std::string typed : {"", "   "}) {
        type(rows[1], typed);
        save();
        EXPECT_EQ(status(), "✓ Yadda saxlanıldı");
        EXPECT_EQ(hash("cartdel_code_hash"), before);
        EXPECT_EQ(pill_text(rows[1]), "  ✓ kod var  ");
        EXPECT_EQ(pill_text(rows[0]), "  bağlı  ");
    }
    EXPECT_EQ(varokan::testing::audit_details(db(), "Səbətdən silmə kodu"),
              (Texts{"dəyişdirildi"}));
    // The saved note goes after 4 seconds.
    loop::run_for(4100);
    EXPECT_EQ(status(), "");
}

TEST_F(CodeRows, TheClearButtonRemovesTheCodeAtOnceAfterAQuestion) {
    db().set_return_code("4521");
    const auto rows = till_rows();
    // No code stored: no question, nothing changes.
    click(rows[2].clear);
    EXPECT_TRUE(dialogs->questions.empty());

    dialogs->answer = false;
    click(rows[0].clear);
    EXPECT_EQ(dialogs->questions, (std::vector<std::string>{"Kod|«Qaytarma kodu» silinsin?"}));
    EXPECT_FALSE(hash("return_code_hash").empty());
    EXPECT_EQ(pill_text(rows[0]), "  ✓ kod var  ");

    // Digits typed before stay in the entry through the removal; the next save stores them.
    type(rows[0], "9090");
    dialogs->answer = true;
    click(rows[0].clear);
    EXPECT_EQ(hash("return_code_hash"), "");
    EXPECT_EQ(pill_text(rows[0]), "  bağlı  ");
    EXPECT_EQ(rows[0].entry->get(), "9090");
    EXPECT_EQ(varokan::testing::audit_details(db(), "Qaytarma kodu"),
              (Texts{"dəyişdirildi", "söndürüldü"}));
    save();
    EXPECT_TRUE(truth_of(db().check_return_code("9090")));
    EXPECT_EQ(pill_text(rows[0]), "  ✓ kod var  ");
    EXPECT_EQ(rows[0].entry->get(), "");
}

TEST_F(CodeRows, TheCodeRuleAndItsTexts) {
    struct Case {
        std::string code;
        int maxlen;
        std::string error;  // "" : a valid code
    } cases[] = {
        {"1234", 0, ""},
        {" 1234 ", 0, ""},
        {"0000", 0, ""},
        {"12345678901234567890", 0, ""},
        {"123", 0, "Silmə kodu: ən azı 4 rəqəm olmalıdır"},
        {"12a4", 0, "Silmə kodu: ən azı 4 rəqəm olmalıdır"},
        {"12 34", 0, "Silmə kodu: ən azı 4 rəqəm olmalıdır"},
        {"١٢٣٤", 0, "Silmə kodu: ən azı 4 rəqəm olmalıdır"},  // digits of another script
        {"123456", 6, ""},
        {"1234567", 6, "Silmə kodu: 4–6 rəqəm olmalıdır"},
        {"123", 6, "Silmə kodu: 4–6 rəqəm olmalıdır"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + " / " + std::to_string(c.maxlen));
        EXPECT_EQ(SettingsPageKit::code_rule_error("Silmə kodu", c.code, c.maxlen), c.error);
    }

    // A refused code: the error on the status line, nothing stored, the entry as typed.
    const auto rows = till_rows();
    type(rows[1], "12a4");
    save();
    EXPECT_EQ(status(), "✗ Silmə kodu: ən azı 4 rəqəm olmalıdır");
    EXPECT_EQ(msg->cget("text_color"), Record(COLOR_RED));
    EXPECT_EQ(hash("cartdel_code_hash"), "");
    EXPECT_EQ(rows[1].entry->get(), "12a4");
    EXPECT_EQ(pill_text(rows[1]), "  icazəli  ");
    EXPECT_TRUE(varokan::testing::audit_details(db(), "Səbətdən silmə kodu").empty());
}

TEST_F(CodeRows, EveryValidRowIsSavedAndTheFirstErrorShows) {
    const auto rows = till_rows();
    type(rows[0], "55");
    type(rows[1], "2222");
    type(rows[2], "33x3");
    // Two rows may share a code: nothing is compared across rows.
    SettingsRow* extra = page->_s_code_row(
        card, "Əlavə kod", [] { return false; },
        [this](const std::string& c) { db().set_pos_code("credit", c); }, "kod");
    settle();
    type(parts(extra), "2222");
    save();
    EXPECT_EQ(status(), "✗ Qaytarma kodu: ən azı 4 rəqəm olmalıdır");
    EXPECT_EQ(hash("return_code_hash"), "");
    EXPECT_TRUE(truth_of(db().check_pos_code("cartdel", "2222")));
    EXPECT_TRUE(truth_of(db().check_pos_code("credit", "2222")));
    EXPECT_EQ(pill_text(rows[1]), "  ✓ kod var  ");
    EXPECT_EQ(pill_text(rows[2]), "  icazəli  ");
    EXPECT_EQ(rows[2].entry->get(), "33x3");
}

TEST_F(CodeRows, ASetterFailureIsThatRowsErrorAndATkErrorEndsTheSave) {
    // The store refuses an unknown kind: its message is the row's error, nothing changes.
    auto* row = page->_s_code_row(
        card, "Başqa kod", [] { return false; },
        [this](const std::string& c) { db().set_pos_code("discount", c); }, "kod");
    settle();
    const Parts p = parts(row);
    type(p, "7777");
    save();
    EXPECT_EQ(status(), "✗ Naməlum kod");
    EXPECT_EQ(p.entry->get(), "7777");
    EXPECT_EQ(pill_text(p), "  icazəli  ");

    // A saver that meets a Tk error stops the save: later savers do not run, the line stays.
    bool later_ran = false;
    page->_set_savers.insert(page->_set_savers.begin(),
                             []() -> std::string { throw ui::TclError("gone"); });
    page->_set_savers.push_back([&] {
        later_ran = true;
        return std::string();
    });
    save();
    EXPECT_FALSE(later_ran);
    EXPECT_EQ(status(), "✗ Naməlum kod");
}

// A phone till's PIN row for a user: at most 6 digits, "yoxdur" without a PIN. The phone
// till keeps a salted hash; this stand-in setter does the same.
TEST_F(CodeRows, APhonePinRowTakesFourToSixDigits) {
    std::string stored;
    auto* row = page->_s_code_row(
        card, "Kassir Bir", [&] { return !stored.empty(); },
        [&](const std::string& pin) {
            if (pin.empty()) return stored.clear();
            auto [salt, h] = hash_password("mpin-1:" + pin);
            stored = salt + "$" + h;
        },
        "PIN", "yoxdur", 6);
    settle();
    const Parts p = parts(row);
    EXPECT_EQ(pill_text(p), "  yoxdur  ");
    type(p, "1234567");
    save();
    EXPECT_EQ(status(), "✗ Kassir Bir: 4–6 rəqəm olmalıdır");
    EXPECT_TRUE(stored.empty());
    type(p, "123456");
    save();
    EXPECT_EQ(status(), "✓ Yadda saxlanıldı");
    EXPECT_EQ(stored.find("123456"), std::string::npos);
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(pill_text(p), "  ✓ kod var  ");
    click(p.clear);
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(pill_text(p), "  yoxdur  ");
}

TEST_F(CodeRows, CodeRowsOnScreen) {
    db().set_pos_code("cartdel", "1234");
    const auto rows = till_rows();
    page->_s_code_row(
        card, "Kassir Bir", [] { return true; }, [](const std::string&) {}, "PIN", "yoxdur", 6);
    page->_s_code_row(
        card, "Operator Bir", [] { return false; }, [](const std::string&) {}, "PIN", "yoxdur", 6);
    type(rows[2], "12");
    save();
    type(rows[0], "4521");  // typed, not saved yet: masked
    const std::string file = screenshot("code_rows");
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace varokan::app
