// The fiscal settings card on the main window: what it shows of the stored settings (never a
// secret in the clear), what its save checks and stores (sealed secrets, the token dropped
// when the login changes, only the chosen register's fields), the settings-window switch,
// and the connection test against the fake registers with the window live meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cash_desk/fiscal_desk.h"
#include "app/main_window.h"
#include "app/screens/fiscal/fiscal_settings_card.h"
#include "devices/fiscal/fiscal_manager.h"
#include "devices/fiscal/secret_box.h"
#include "store/data_store.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_till.h"
#include "tests/app/window_fixture.h"
#include "tests/devices/fiscal/fake_azsmart.h"
#include "tests/devices/fiscal/fake_v2_register.h"
#include "tests/store/store_rows.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"

namespace varokan::app {
namespace {

using Card = FiscalSettingsCard;

// An empty text only clears the entry, which is how the tests leave a field blank.
void retype(ui::Entry* entry, const std::string& text) {
    entry->erase("0");
    if (!text.empty()) entry->insert("0", text);
}

// The tests work on the card's own controls: they type into the entries, call save() or test()
// directly, and read the message line. What was kept is then read in two ways, stored() through
// the manager and meta() straight from the store; a secret differs between them.
class FiscalCardWindow : public varokan::testing::WindowFixture<MainWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        open_own_store();
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}});
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        flash = &varokan::testing::install_fake_till(*window);
        // One second keeps the failing connection tests short; the silent register further down
        // answers only after 1.8 s, so that test runs into this limit.
        window->cash_desk().fiscal()._fiscal().set_timeout(1.0);
    }
    // The card built afresh, as at every opening of its page.
    Card* open_card() {
        // The old page is destroyed first, so a Card pointer or a reference to its controls from
        // an earlier call is dead after this one. exists() is asked because the page may already
        // be gone.
        if (box && box->exists()) box->destroy();
        box = window->make<ui::Frame>();
        box->pack(Record{{"fill", "both"}, {"expand", true}});
        window->cash_desk().fiscal()._service_fiscal_card(box);
        for (const auto& child : box->children())
            if (auto* card = dynamic_cast<Card*>(child.get())) return card;
        return nullptr;
    }
    // The raw value as the store keeps it, so a password is in its sealed form here, and a key
    // never stored gives an empty text.
    std::string meta(const std::string& key) { return text_of(window->shop_store()->get_meta(key, "")); }
    // The value as the manager reads it, with secrets opened again: for the same password this
    // gives the typed text where meta() gives the sealed one.
    std::string stored(const std::string& key) { return text_of(window->cash_desk().fiscal()._fiscal().cfg()[key]); }
    std::string msg(Card* card) { return text_of(card->controls().msg->cget("text")); }
    void say_nothing(Card* card) { card->controls().msg->configure(Record{{"text", ""}}); }
    std::string msg_color(Card* card) { return text_of(card->controls().msg->cget("text_color")); }
    // Waits until the message line shows something other than `now`.
    bool msg_leaves(Card* card, const std::string& now, int ms = 5000) {
        // Used with the text shown while a connection test runs, this ends on success and failure
        // alike; the caller must then check which of them came.
        return run_until([&] { return msg(card) != now; }, ms, 2);
    }
    // The two registers have separate entries even for the keys they share, such as fiscal_ip and
    // fiscal_port, so a test must name the right frame. An unknown key throws std::out_of_range.
    std::string omni(Card* card, const char* key) { return card->controls().ents.at(key)->get(); }
    std::string azs(Card* card, const char* key) { return card->controls().aents.at(key)->get(); }
    // show_type() is called after set() so that the frame on view matches the type just chosen.
    void choose(Card* card, const std::string& type) {
        card->controls().type->set(type);
        card->show_type();
    }
    Texts journal() {
        return varokan::testing::audit_details(dynamic_cast<DataStore&>(*window->shop_store()),
                                               "Servis: vergi kassası");
    }

    ui::Frame* box = nullptr;
    varokan::testing::FakeDialogs* dialogs = nullptr;
    varokan::testing::FakeTill* flash = nullptr;
};

TEST_F(FiscalCardWindow, ANewComputerIsOfferedTheOmnitechDefaultsWithEverythingOff) {
    Card* card = open_card();
    ASSERT_NE(card, nullptr);
    const auto& c = card->controls();
    EXPECT_EQ(c.type->get(), "Omnitech / WizarPOS");
    EXPECT_EQ(c.grid->manager(), "pack");
    EXPECT_EQ(c.agrid->manager(), "");
    EXPECT_EQ(text_of(c.info->cget("text")).rfind("Omnitech / WizarPOS aparatı (API v2).", 0), 0u);
    // The placeholder is shown in the entry but is not its value, so get() stays empty and a save
    // would see no address.
    EXPECT_EQ(omni(card, "fiscal_ip"), "");
    EXPECT_TRUE(c.ents.at("fiscal_ip")->placeholder_showing());
    EXPECT_EQ(omni(card, "fiscal_port"), "8989");
    EXPECT_EQ(omni(card, "fiscal_user"), "Api");
    EXPECT_EQ(omni(card, "fiscal_pass"), "");
    EXPECT_EQ(omni(card, "fiscal_vat"), "18");
    EXPECT_EQ(azs(card, "fiscal_port"), "8008");
    EXPECT_EQ(c.tax->get(), "ƏDV 18%");
    EXPECT_FALSE(c.on->get());
    EXPECT_FALSE(c.own->get());
    EXPECT_FALSE(c.menu->get());
    EXPECT_EQ(text_of(c.vat_note->cget("text")),
              "Bütün mallar ƏDV ilə gedir. Çörək, siqaret kimi ƏDV-siz malları buradan işarələyin.");
}

TEST_F(FiscalCardWindow, TheStoredSettingsShowWithThePasswordMaskedAndTheTokenNowhere) {
    window->cash_desk().fiscal()._fiscal().save_cfg(Record{{"fiscal_type", "azsmart"}, {"fiscal_port", "8008"},
                                      {"fiscal_ip", "10.0.0.7"}, {"fiscal_tax", "sade"},
                                      {"fiscal_merchant", "M-77"}, {"fiscal_pass", "gizli-şifrə"},
                                      {"fiscal_token", "TOKEN-XYZ"}, {"fiscal_on", "1"},
                                      {"fiscal_own_receipt", "1"}});
    Card* card = open_card();
    const auto& c = card->controls();
    EXPECT_EQ(c.type->get(), "AzSmart");
    EXPECT_EQ(c.agrid->manager(), "pack");
    EXPECT_EQ(c.grid->manager(), "");
    EXPECT_EQ(azs(card, "fiscal_ip"), "10.0.0.7");
    // A single address is stored and both frames show it, so changing the type keeps it.
    EXPECT_EQ(omni(card, "fiscal_ip"), "10.0.0.7");
    EXPECT_EQ(azs(card, "fiscal_port"), "8008");
    EXPECT_EQ(omni(card, "fiscal_port"), "8008");  // the stored port whatever the type
    EXPECT_EQ(azs(card, "fiscal_merchant"), "M-77");
    EXPECT_EQ(c.tax->get(), "Sadələşdirilmiş 2%");
    EXPECT_TRUE(c.on->get());
    EXPECT_TRUE(c.own->get());
    EXPECT_EQ(text_of(c.ents.at("fiscal_pass")->cget("show")), "•");
    // No label of the card holds a secret, and the token is in no entry.
    std::vector<ui::Widget*> todo{card};
    // Walks the whole tree below the card with its own stack, so a label nested in an inner frame
    // is looked at too. Entries are searched only for the token, because the password does stand
    // in its entry, hidden just by the mask.
    while (!todo.empty()) {
        ui::Widget* w = todo.back();
        todo.pop_back();
        for (const auto& child : w->children()) todo.push_back(child.get());
        if (auto* label = dynamic_cast<ui::Label*>(w)) {
            const std::string text = text_of(label->cget("text"));
            EXPECT_EQ(text.find("gizli"), std::string::npos) << text;
            EXPECT_EQ(text.find("TOKEN"), std::string::npos) << text;
        }
        if (auto* entry = dynamic_cast<ui::Entry*>(w)) {
            EXPECT_EQ(entry->get().find("TOKEN"), std::string::npos);
        }
    }

    // The Omnitech port of a stored Omnitech register is not offered to AzSmart.
    window->cash_desk().fiscal()._fiscal().save_cfg(Record{{"fiscal_type", "omnitech"}, {"fiscal_port", "8989"}});
    card = open_card();
    EXPECT_EQ(card->controls().type->get(), "Omnitech / WizarPOS");
    EXPECT_EQ(azs(card, "fiscal_port"), "8008");
    EXPECT_EQ(omni(card, "fiscal_port"), "8989");
}

TEST_F(FiscalCardWindow, SavingStoresTheChosenRegistersFieldsMendedAndTheSecretsSealed) {
    struct Case {
        std::string vat, port, user, stored_vat, stored_port, stored_user;
    };
    // A comma becomes a point and a percent sign is dropped; a VAT that is empty or no number
    // falls back to 18, while 150 and -5 are stored as typed. A blank port becomes 8989 and a
    // blank user Api. Spaces round the address and the user are cut off, but those in the password
    // are kept, since they may belong to it.
    const std::vector<Case> cases = {
        {"7,5", "  ", "", "7.5", "8989", "Api"},
        {"18%", "9000", " kassa ", "18", "9000", "kassa"},
        {"abc", "8989", "Api", "18", "8989", "Api"},
        {"", "8989", "Api", "18", "8989", "Api"},
        {" 150 ", "8989", "Api", "150", "8989", "Api"},
        {"-5", "8989", "Api", "-5", "8989", "Api"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.vat);
        Card* card = open_card();
        const auto& c = card->controls();
        retype(c.ents.at("fiscal_ip"), " 192.168.5.9 ");
        retype(c.ents.at("fiscal_port"), k.port);
        retype(c.ents.at("fiscal_user"), k.user);
        retype(c.ents.at("fiscal_pass"), "  açar 1 ");
        retype(c.ents.at("fiscal_vat"), k.vat);
        c.on->select();
        card->save();
        EXPECT_EQ(msg(card), "✓ Yadda saxlanıldı");
        EXPECT_EQ(msg_color(card), COLOR_EMERALD);
        EXPECT_EQ(stored("fiscal_type"), "omnitech");
        EXPECT_EQ(stored("fiscal_ip"), "192.168.5.9");
        EXPECT_EQ(stored("fiscal_port"), k.stored_port);
        EXPECT_EQ(stored("fiscal_user"), k.stored_user);
        EXPECT_EQ(stored("fiscal_pass"), "  açar 1 ");  // exactly as typed
        EXPECT_EQ(stored("fiscal_vat"), k.stored_vat);
        EXPECT_EQ(stored("fiscal_on"), "1");
        EXPECT_EQ(stored("fiscal_own_receipt"), "0");
    }
    // The password is kept sealed in the store, never in the clear.
    const std::string raw = meta("fiscal_pass");
    EXPECT_TRUE(fiscal::SecretBox::is_sealed(raw)) << raw;
    EXPECT_EQ(raw.find("açar"), std::string::npos);
    EXPECT_EQ(journal().back(), "açıq • 192.168.5.9:8989");

    // AzSmart chosen: only its fields are stored; the Omnitech login stays as it was.
    Card* card = open_card();
    const auto& c = card->controls();
    choose(card, "AzSmart");
    retype(c.aents.at("fiscal_merchant"), " M-1001 ");
    retype(c.aents.at("fiscal_port"), "");
    retype(c.ents.at("fiscal_user"), "başqa");  // typed in the hidden frame: dropped
    c.tax->set("Sadələşdirilmiş 2%");
    card->save();
    EXPECT_EQ(msg(card), "✓ Yadda saxlanıldı");
    EXPECT_EQ(stored("fiscal_type"), "azsmart");
    // A blank port takes the default of the chosen type, 8008 here, not the 8989 stored before.
    EXPECT_EQ(stored("fiscal_port"), "8008");
    EXPECT_EQ(stored("fiscal_merchant"), "M-1001");
    EXPECT_EQ(stored("fiscal_tax"), "sade");
    EXPECT_EQ(stored("fiscal_user"), "Api");
    EXPECT_EQ(stored("fiscal_pass"), "  açar 1 ");
    // Left by the last turn of the loop above; a save for AzSmart does not touch Omnitech's VAT.
    EXPECT_EQ(stored("fiscal_vat"), "-5");
    EXPECT_TRUE(fiscal::SecretBox::is_sealed(meta("fiscal_merchant")));
}

TEST_F(FiscalCardWindow, ARefusedSaveStoresNothingAndSendingOffStoresAnEmptyAddress) {
    Card* card = open_card();
    const auto& c = card->controls();
    c.on->select();
    retype(c.ents.at("fiscal_ip"), "   ");
    retype(c.ents.at("fiscal_port"), "9100");
    card->save();
    EXPECT_EQ(msg(card), "✗ IP ünvanını yazın");
    EXPECT_EQ(msg_color(card), COLOR_RED);
    // The port itself was acceptable, but the checks come before anything is written, so one
    // refused field keeps all the others out of the store.
    EXPECT_EQ(meta("fiscal_port"), "");
    EXPECT_EQ(meta("fiscal_on"), "");

    choose(card, "AzSmart");
    retype(c.aents.at("fiscal_ip"), "10.1.1.1");
    card->save();
    EXPECT_EQ(msg(card), "✗ AzSmart üçün Merchant ID yazın");
    EXPECT_EQ(meta("fiscal_type"), "");
    retype(c.aents.at("fiscal_ip"), "");
    card->save();
    EXPECT_EQ(msg(card), "✗ IP ünvanını yazın");  // the address is told first
    EXPECT_TRUE(journal().empty());

    // Switched off, the card no longer demands an address or a Merchant ID, so the save goes
    // through with both blank. It is also the first save here to leave an audit record, where the
    // empty address shows as ":8008".
    c.on->deselect();
    card->save();
    EXPECT_EQ(msg(card), "✓ Yadda saxlanıldı");
    EXPECT_EQ(stored("fiscal_type"), "azsmart");
    EXPECT_EQ(stored("fiscal_on"), "0");
    EXPECT_EQ(journal(), (Texts{"bağlı • :8008"}));

    // Only an administrator (or the technician) changes the register's settings.
    window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"}});
    // The card was opened by an administrator, so the refusal shows that the role is looked up at
    // the save and at the test, not once when the page is built.
    retype(c.aents.at("fiscal_ip"), "10.9.9.9");
    card->save();
    EXPECT_EQ(msg(card), "✗ Bunu yalnız Admin edə bilər.");
    EXPECT_EQ(stored("fiscal_ip"), "");
    // Both refusals have the same words. Without clearing the line, the last check would pass on
    // the text save() left there.
    say_nothing(card);
    card->test();
    EXPECT_EQ(msg(card), "✗ Bunu yalnız Admin edə bilər.");
}

TEST_F(FiscalCardWindow, TheTokenIsDroppedOnlyWhenTheAddressOrTheLoginChanges) {
    // Restores the starting state for a case, since the one before may have changed the address or
    // the login, or lost the token.
    auto saved_with_token = [&](const Record& settings) {
        Record all = settings;
        all["fiscal_token"] = "T-1";
        window->cash_desk().fiscal()._fiscal().save_cfg(all);
    };
    const Record omnitech{{"fiscal_type", "omnitech"}, {"fiscal_ip", "10.0.0.5"},
                          {"fiscal_port", "8989"},     {"fiscal_user", "Api"},
                          {"fiscal_pass", "p1"},       {"fiscal_on", "1"}};
    struct Case {
        const char* what;
        const char* type;
        const char* key;  // the field changed, in the chosen type's frame
        const char* value;
        bool kept;
    };
    // The address, the user and the password decide; the port and the VAT do not. Going to AzSmart
    // at the same address also moves the port from 8989 to 8008 and still keeps the token, since
    // the AzSmart address entry already shows the stored 10.0.0.5.
    const std::vector<Case> cases = {
        {"the port alone", "Omnitech / WizarPOS", "fiscal_port", "9999", true},
        {"the VAT alone", "Omnitech / WizarPOS", "fiscal_vat", "10", true},
        {"the address", "Omnitech / WizarPOS", "fiscal_ip", "10.0.0.6", false},
        {"the user", "Omnitech / WizarPOS", "fiscal_user", "Admin", false},
        {"the password", "Omnitech / WizarPOS", "fiscal_pass", "p2", false},
        {"to AzSmart at the same address", "AzSmart", "fiscal_merchant", "M-1", true},
        {"to AzSmart at another address", "AzSmart", "fiscal_ip", "10.0.0.9", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        saved_with_token(omnitech);
        Card* card = open_card();
        choose(card, k.type);
        const auto& c = card->controls();
        auto& frame = std::string(k.type) == "AzSmart" ? c.aents : c.ents;
        // A Merchant ID is filled in for each AzSmart case, or the save would be refused before
        // the token came into question.
        if (std::string(k.type) == "AzSmart") retype(c.aents.at("fiscal_merchant"), "M-1");
        retype(frame.at(k.key), k.value);
        card->save();
        ASSERT_EQ(msg(card), "✓ Yadda saxlanıldı");
        EXPECT_EQ(stored("fiscal_token"), k.kept ? "T-1" : "");
    }
}

TEST_F(FiscalCardWindow, TheSettingsWindowSwitchIsStoredAtOnce) {
    Card* card = open_card();
    // No save() is called: the switch writes by itself. On is stored as "1" and off as an empty
    // text, not "0"; the "true" put into the store below reads as off.
    card->controls().menu->toggle();
    EXPECT_EQ(meta("fiscal_menu"), "1");
    ASSERT_FALSE(flash->flashes.empty());
    EXPECT_EQ(flash->flashes.back(), "Parametrlərdə «Vergi kassası» bölməsi açıldı|" + COLOR_EMERALD);
    card = open_card();
    EXPECT_TRUE(card->controls().menu->get());
    card->controls().menu->toggle();
    EXPECT_EQ(meta("fiscal_menu"), "");
    EXPECT_EQ(flash->flashes.back(),
              "Parametrlərdə «Vergi kassası» bölməsi gizlədildi|" + COLOR_EMERALD);
    window->shop_store()->set_meta("fiscal_menu", "true");
    EXPECT_FALSE(open_card()->controls().menu->get());
}

TEST_F(FiscalCardWindow, TheCardCountsTheActiveGoodsThatGoToTheRegisterWithoutVat) {
    auto& store = dynamic_cast<DataStore&>(*window->shop_store());
    // Archived goods must not count: with these three the note at the end would read 6 instead of
    // 3.
    for (int i = 0; i < 3; ++i)
        varokan::testing::add_product_with(
            store, Record{{"name", "Köhnə " + std::to_string(i)}, {"price", 1.0}},
            Record{{"vat_eligible", 0}, {"archived", 1}});
    varokan::testing::add_product_with(store, Record{{"name", "Su"}, {"price", 1.0}},
                                       Record{{"vat_eligible", 1}});
    const std::string none =
        "Bütün mallar ƏDV ilə gedir. Çörək, siqaret kimi ƏDV-siz malları buradan işarələyin.";
    EXPECT_EQ(text_of(open_card()->controls().vat_note->cget("text")), none);
    for (const char* name : {"Çörək", "Siqaret", "Lavaş"})
        varokan::testing::add_product_with(store, Record{{"name", name}, {"price", 1.0}},
                                           Record{{"vat_eligible", 0}});
    EXPECT_EQ(text_of(open_card()->controls().vat_note->cget("text")),
              "ƏDV-siz mal: 3 — onlar vergi kassasına 0% gedir");
}

TEST(FiscalCardCounts, OnlyActiveGoodsMarkedExemptCountAndTheVatTextIsMended) {
    // The third has no flag and counts as taxed, while 0 and false both mean exempt, hence 2.
    const Records goods = {Record{{"vat_eligible", 0}}, Record{{"vat_eligible", 1}},
                           Record{{"name", "no flag"}}, Record{{"vat_eligible", false}}};
    EXPECT_EQ(vat_free_count(goods), 2);
    EXPECT_EQ(vat_free_count({}), 0);
    // 1,2,3 is no number even with its commas mended, so it falls back to 18 like abc, whereas 0
    // is a number and is kept.
    const std::vector<std::pair<std::string, std::string>> vat = {
        {"7,5", "7.5"}, {"18%", "18"}, {"", "18"}, {"  ", "18"}, {"abc", "18"},
        {"150", "150"}, {"0", "0"},    {"-5", "-5"}, {" 8.5 ", "8.5"}, {"1,2,3", "18"}};
    for (const auto& [typed, stored] : vat) EXPECT_EQ(fiscal_vat_text(typed), stored) << typed;
}

// ----- The connection test -----

TEST_F(FiscalCardWindow, TheTestLogsInToAnApiV2RegisterWithTheTypedValuesAndStoresNothing) {
    fiscal::testing::FakeV2Register reg;
    Card* card = open_card();
    const auto& c = card->controls();
    retype(c.ents.at("fiscal_ip"), "127.0.0.1");
    retype(c.ents.at("fiscal_port"), std::to_string(reg.port()));
    retype(c.ents.at("fiscal_pass"), "kassa-sirri");
    card->test();
    // test() returns before the register has answered. The result is shown through the event loop,
    // which does not run between these two lines, so this text is still there to be read.
    EXPECT_EQ(msg(card), "Yoxlanılır…");
    ASSERT_TRUE(msg_leaves(card, "Yoxlanılır…"));
    EXPECT_EQ(msg(card), "✓ Qoşuldu — vergi kassasına giriş alındı");
    EXPECT_EQ(msg_color(card), COLOR_EMERALD);
    EXPECT_TRUE(reg.faults_seen().empty());
    EXPECT_EQ(stored("fiscal_ip"), "");  // the typed values were not saved
    EXPECT_EQ(stored("fiscal_pass"), "");

    // Only the password changes, so the red message comes from the login being turned down, not
    // from the connection.
    retype(c.ents.at("fiscal_pass"), "yanlış");
    card->test();
    ASSERT_TRUE(msg_leaves(card, "Yoxlanılır…"));
    EXPECT_EQ(msg(card).rfind("✗ ", 0), 0u) << msg(card);
    EXPECT_EQ(msg_color(card), COLOR_RED);

    // Letters for a port: a red error, never an endless wait.
    retype(c.ents.at("fiscal_port"), "abc");
    card->test();
    ASSERT_TRUE(msg_leaves(card, "Yoxlanılır…"));
    EXPECT_EQ(msg(card).rfind("✗ ", 0), 0u) << msg(card);
}

TEST_F(FiscalCardWindow, TheTestOpensAnAzSmartRegistersShiftAndFindsItOpenTheSecondTime) {
    fiscal::testing::FakeAzSmart reg("M-1001");
    Card* card = open_card();
    const auto& c = card->controls();
    choose(card, "AzSmart");
    retype(c.aents.at("fiscal_ip"), "127.0.0.1");
    retype(c.aents.at("fiscal_port"), std::to_string(reg.port()));
    retype(c.aents.at("fiscal_merchant"), "M-1001");
    card->test();
    ASSERT_TRUE(msg_leaves(card, "Yoxlanılır…"));
    EXPECT_EQ(msg(card), "✓ Qoşuldu — növbə açıldı");
    // For AzSmart the connection test does change the register: the first one opened its shift,
    // which stays open, so the second finds it that way. For an API v2 register the test reports a
    // login instead.
    card->test();
    ASSERT_TRUE(msg_leaves(card, "Yoxlanılır…"));
    EXPECT_EQ(msg(card), "✓ Qoşuldu — növbə artıq açıqdır");
    EXPECT_TRUE(reg.faults().empty());

    // A blank address is caught before anything goes out.
    const size_t sent = reg.requests().size();
    retype(c.aents.at("fiscal_ip"), "   ");
    card->test();
    EXPECT_EQ(msg(card), "✗ IP ünvanını yazın");
    EXPECT_EQ(msg_color(card), COLOR_RED);
    EXPECT_EQ(reg.requests().size(), sent);
}

TEST_F(FiscalCardWindow, ASilentRegisterKeepsTheWindowLiveAndAClosedCardIsLeftAlone) {
    fiscal::testing::FakeAzSmart reg("M-1001");
    reg.answer_delay_ms = 1800;  // longer than the manager's time limit
    Card* card = open_card();
    const auto& c = card->controls();
    choose(card, "AzSmart");
    retype(c.aents.at("fiscal_ip"), "127.0.0.1");
    retype(c.aents.at("fiscal_port"), std::to_string(reg.port()));
    retype(c.aents.at("fiscal_merchant"), "M-1001");
    card->test();
    // The window answers while the register is silent: a timer of the window runs.
    bool ticked = false;
    // The timer fires after about 100 ms, well inside the one-second limit, so the check below
    // still finds the waiting text. If test() itself waited for the register, the timer could not
    // run until it had returned, and the message would already be the failure.
    window->after(100, [&] { ticked = true; });
    EXPECT_TRUE(run_until([&] { return ticked; }, 1000));
    EXPECT_EQ(msg(card), "Yoxlanılır…");
    ASSERT_TRUE(msg_leaves(card, "Yoxlanılır…", 6000));
    EXPECT_EQ(msg(card).rfind("✗ ", 0), 0u) << msg(card);

    // The card's page closed during a test: nothing is written when the answer comes.
    card->test();
    box->destroy();
    // A condition that is never true makes this run the event loop for the full 2.5 s, longer than
    // the 1.8 s answer, so the completion comes while the card is gone. The false result is
    // expected and not checked.
    run_until([] { return false; }, 2500, 5);
    EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
}

}  // namespace
}  // namespace varokan::app
