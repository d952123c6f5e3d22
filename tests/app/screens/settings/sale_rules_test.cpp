// The sale rules page under a real window: a refused promotion still lets the stock switch,
// the till card and the limits be stored; the limits are stored as their exact JSON text
// with one audit row, and only when they change; warehouse mode switched off merges the
// warehouse stock into the shop floor, answered no it changes nothing; the till card sends
// the business name the store holds at saving; a promotion switched off by the technician
// shows no rows and is left as stored.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/kits/settings_kit.h"
#include "app/main_window.h"
#include "app/screens/service/pos_prices_card.h"
#include "app/screens/settings/sale_rules/rules_page.h"
#include "app/screens/settings/settings_screen.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/settings/page_on_window.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {
namespace {

// Checks the parsing and writing of discount limits on their own, then the rules page with its
// separate savers. A page test sets the variables and entries, runs save() or one handler, and
// reads back the meta keys, the audit log and the fake dialogs. The page reads the store when it
// opens, so stored values, service toggles and the signed-in user have to be in place before
// open_page. One saver's refusal is reported but does not stop the others. The last test builds
// the whole settings screen and counts the savers page by page.
TEST(DiscountLimits, TheStoredTextIsTheStandardJsonOfTheRolesInOrder) {
    EXPECT_EQ(limits_json({{"Operator", 20.0}, {"Kassir", 7.5}}), R"({"Operator": 20.0, "Kassir": 7.5})");
    EXPECT_EQ(limits_json({{"Operator", 0.0}, {"Kassir", 100.0}}), R"({"Operator": 0.0, "Kassir": 100.0})");
    EXPECT_EQ(limits_json({{"Operator", 12.345}, {"Kassir", 0.1}}), R"({"Operator": 12.345, "Kassir": 0.1})");
    // An empty error means the text is accepted. A decimal comma, outer spaces and an exponent are
    // allowed, and an empty field counts as 0. "0x10" is refused as a number although C's strtod
    // would read it. "nan" is read as a number and must then fail the range check, which a plain
    // test for below 0 or above 100 would let through.
    const struct {
        const char* typed;
        double value;
        const char* error;
    } cases[] = {
        {"25", 25, ""},           {" 7,5 ", 7.5, ""},   {"", 0, ""},         {"100", 100, ""},
        {"0", 0, ""},             {"100.5", 0, "range"}, {"-5", 0, "range"}, {"abc", 0, "number"},
        {"1e2", 100, ""},         {"0x10", 0, "number"}, {"nan", 0, "range"}, {"5%", 0, "number"},
    };
    for (const auto& c : cases) {
        const LimitRead r = read_limit("Kassir", c.typed);
        const std::string want = std::string(c.error) == "range"
                                     ? "Endirim limiti (Kassir): 0 ilə 100 arasında olmalıdır"
                                 : std::string(c.error) == "number" ? "Endirim limiti (Kassir): rəqəm yazın"
                                                                    : "";
        EXPECT_EQ(r.error, want) << c.typed;
        // The value is compared for accepted texts only, so nothing is promised about it after an
        // error.
        if (want.empty()) EXPECT_EQ(r.value, c.value) << c.typed;
    }
}

class RulesPageTest : public varokan::testing::WindowFixture<MainWindow>,
                      protected testing_pages::PageOnWindow {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        open_own_store();
        window->geometry("1280x900");
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}});
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        // The till card stores the pay key through the shop settings, which want a name.
        ASSERT_EQ(db().save_settings(Record{{"business_name", "Günəş Market"}}), std::nullopt);
    }
    void TearDown() override {
        // The page stands on the window, so it is closed before the base class takes the window
        // down.
        close_page();
        WindowFixture::TearDown();
    }
    DataStore& db() { return *dynamic_cast<DataStore*>(window->shop_store()); }
    // The "∅" stands for a missing key, so a test can tell a key never written from one stored as
    // empty text.
    std::string meta(const std::string& key) { return text_of(db().get_meta(key, "∅")); }
    int64_t audits(const std::string& action) {
        return db().conn().scalar("SELECT COUNT(*) FROM audit_log WHERE action = ?", {action}).get<int64_t>();
    }
    RulesPage& open_page() { return open_on<RulesPage>(*window, "rules"); }

    varokan::testing::FakeDialogs* dialogs = nullptr;
};

TEST_F(RulesPageTest, ARefusedPromotionStillStoresTheStockTheTillCardAndTheLimits) {
    RulesPage& p = open_page();
    EXPECT_FALSE(p.neg_var.on());
    EXPECT_EQ(p.promo_pct->get(), "");
    EXPECT_EQ(p.pay_menu->get(), "F5");
    EXPECT_FALSE(p.cats_var.on());
    EXPECT_FALSE(p.tools_var.on());
    EXPECT_EQ(p.limit_entries.at("Operator")->get(), "20");
    EXPECT_EQ(p.limit_entries.at("Kassir")->get(), "10");
    // Administrators get no entry because no limit is set for them here.
    EXPECT_EQ(p.limit_entries.count("Admin"), 0u);
    ASSERT_NE(p.prices, nullptr);  // the market mode shows the cart price card
    // One saver each for the stock switch, the promotion, the till card and the limits.
    EXPECT_EQ(kit->_set_savers.size(), 4u);
    EXPECT_FALSE(loop::screenshot("rules_page_fresh").empty());

    p.neg_var.set_on(true);
    p.promo_var.set_on(true);  // on, with no percent: refused
    p.pay_menu->set("F12");
    p.cats_var.set_on(true);
    p.tools_var.set_on(true);
    // The message is the promotion's refusal, while the checks below show that the other three
    // savers still ran.
    EXPECT_EQ(save(), "✗ Endirimi aktiv etmək üçün faiz 0-dan böyük olmalıdır.");
    EXPECT_FALSE(loop::screenshot("rules_page_refused_promo").empty());
    EXPECT_EQ(meta("allow_negative_stock"), "1");
    // The refused promotion leaves no trace, not even the switch that was turned on.
    EXPECT_EQ(meta("promo_active"), "∅");
    EXPECT_EQ(meta("pos_pay_key"), "F12");
    EXPECT_EQ(text_of(window->settings["pos_pay_key"]), "F12");  // the window's copy follows
    EXPECT_EQ(meta("pos_cats"), "1");
    EXPECT_EQ(meta("pos_cart_tools"), "1");
    // The entries still hold the defaults, but nothing was stored before, so this first save
    // writes them and adds an audit row.
    EXPECT_EQ(meta("disc_limits"), R"({"Operator": 20.0, "Kassir": 10.0})");
    EXPECT_EQ(audits("Endirim limitləri dəyişdi"), 1);

    // Unchanged limits are neither written again nor audited.
    p.promo_pct->insert("0", "12,5");
    p.cats_var.set_on(false);
    // The promotion is still switched on from before, and the percent now makes it valid. Typed
    // with a comma, it is stored with a point.
    EXPECT_EQ(save(), "✓ Yadda saxlanıldı");
    EXPECT_EQ(audits("Endirim limitləri dəyişdi"), 1);
    EXPECT_EQ(meta("promo_pct"), "12.5");
    EXPECT_EQ(meta("pos_cats"), "");  // off is the empty text

    RulesPage& again = open_page();
    EXPECT_EQ(again.promo_pct->get(), "12.5");
    EXPECT_FALSE(again.cats_var.on());
    EXPECT_EQ(again.pay_menu->get(), "F12");
    // The entry already holds 20, so it is cleared first; inserting alone would give 2520.
    again.limit_entries.at("Operator")->erase("0", "end");
    again.limit_entries.at("Operator")->insert("0", "25");
    again.limit_entries.at("Kassir")->erase("0", "end");
    again.limit_entries.at("Kassir")->insert("0", "7,5");
    EXPECT_EQ(save(), "✓ Yadda saxlanıldı");
    EXPECT_EQ(meta("disc_limits"), R"({"Operator": 25.0, "Kassir": 7.5})");
    // The audit text drops a zero fraction, 25% for the stored 25.0, but keeps 7.5%.
    EXPECT_EQ(text_of(db().conn().scalar(
                  "SELECT details FROM audit_log WHERE action = 'Endirim limitləri dəyişdi' "
                  "ORDER BY id DESC LIMIT 1")),
              "Operator 25%, Kassir 7.5%");
    // The first bad entry in role order is told; the stored limits stay.
    again.limit_entries.at("Operator")->erase("0", "end");
    again.limit_entries.at("Operator")->insert("0", "150");
    again.limit_entries.at("Kassir")->erase("0", "end");
    again.limit_entries.at("Kassir")->insert("0", "abc");
    EXPECT_EQ(save(), "✗ Endirim limiti (Operator): 0 ilə 100 arasında olmalıdır");
    EXPECT_EQ(meta("disc_limits"), R"({"Operator": 25.0, "Kassir": 7.5})");
}

TEST_F(RulesPageTest, WarehouseModeOffMergesTheWarehouseIntoTheShopFloorOnlyWhenConfirmed) {
    db().set_warehouse(true);
    const std::string pid = varokan::testing::add_product_with(
        db(), Record{{"name", "Un"}, {"price", 3.0}}, Record{{"stock", 10.0}, {"wh_stock", 7.0}});
    RulesPage& p = open_page();
    ASSERT_TRUE(p.wh_var.on());

    // The answer is queued before the handler runs, because wh_toggle asks its question and needs
    // the reply at once.
    dialogs->answers.push_back(false);
    // Setting the variable does not ask anything by itself, so the handler is called after it, as
    // a click on the switch would do.
    p.wh_var.set_on(false);
    p.wh_toggle();
    EXPECT_TRUE(p.wh_var.on());  // turned back
    EXPECT_EQ(meta("warehouse_on"), "1");
    EXPECT_EQ(db().conn().scalar("SELECT wh_stock FROM products WHERE id = ?", {pid}), 7.0);
    ASSERT_FALSE(dialogs->questions.empty());
    EXPECT_EQ(dialogs->questions.back(),
              "Anbar|Anbar rejimi bağlansın?\n\nAnbardakı qalıq mağaza qalığına birləşəcək (ümumi "
              "qalıq dəyişmir).");

    dialogs->answers.push_back(true);
    p.wh_var.set_on(false);
    p.wh_toggle();
    // This switch stores "0" for off, unlike the till card's switches, which store empty text.
    EXPECT_EQ(meta("warehouse_on"), "0");
    // The stock of 10 is the total and already includes the 7 in the warehouse, leaving 3 on the
    // shop floor. Merging must only clear the warehouse part; adding it would give 17.
    EXPECT_EQ(db().conn().scalar("SELECT stock FROM products WHERE id = ?", {pid}), 10.0);
    EXPECT_EQ(db().conn().scalar("SELECT wh_stock FROM products WHERE id = ?", {pid}), 0.0);
    EXPECT_EQ(text_of(db().conn().scalar(
                  "SELECT details FROM audit_log WHERE action = 'Anbar rejimi' ORDER BY id DESC LIMIT 1")),
              "bağlandı");
    // The window must answer by the new mode as well, not just the stored key.
    EXPECT_FALSE(window->_wh_on());
}

TEST_F(RulesPageTest, TheTillCardSendsTheBusinessNameTheStoreHoldsWhenSaving) {
    ASSERT_EQ(db().save_settings(Record{{"business_name", "Köhnə ad"}}), std::nullopt);
    RulesPage& p = open_page();
    // Renamed on another computer while this page stood open.
    ASSERT_EQ(db().save_settings(Record{{"business_name", "Yeni Market"}}), std::nullopt);
    p.pay_menu->set("Boşluq (Space)");
    // Empty text means success; otherwise save_kassa returns the message to show. The next line
    // would find "Köhnə ad" if the page sent the name it read when it opened.
    EXPECT_EQ(p.save_kassa(), "");
    EXPECT_EQ(meta("business_name"), "Yeni Market");
    EXPECT_EQ(meta("pos_pay_key"), "Space");
    // Without a name the shop settings refuse, and the card stores nothing of its own.
    db().set_meta("business_name", "");
    p.pay_menu->set("F4");
    p.cats_var.set_on(true);
    // The shop settings have to be saved before the card's own keys. In the other order pos_cats
    // would already be "1" when the refusal comes.
    EXPECT_EQ(p.save_kassa(), "Biznesin adı boş ola bilməz");
    EXPECT_EQ(meta("pos_pay_key"), "Space");
    EXPECT_EQ(meta("pos_cats"), "");  // as the first save left it
}

TEST_F(RulesPageTest, APromotionSwitchedOffByTheTechnicianIsNeitherShownNorStored) {
    ASSERT_EQ(db().save_promo(true, "10"), std::nullopt);
    // The second list holds what is switched off. It has to be set before the page opens, since
    // the rows are left out while it is built.
    db().set_service_toggles(Record::array(), Record::array({"promo_discount"}));
    RulesPage& p = open_page();
    EXPECT_EQ(p.promo_pct, nullptr);
    // With the promotion's saver missing, a save cannot reach its keys, so the 10 percent stored
    // above stays as it was.
    EXPECT_EQ(kit->_set_savers.size(), 3u);
    EXPECT_EQ(save(), "✓ Yadda saxlanıldı");
    EXPECT_EQ(meta("promo_active"), "1");
    EXPECT_EQ(meta("promo_pct"), "10");
    // The service login sees and saves it as usual.
    window->set_signed_in_user(Record{{"username", "SV"}, {"role", "Super"}, {"service", true}});
    // The page is opened again because the rows are chosen for the signed-in user when it is
    // built.
    RulesPage& sv = open_page();
    ASSERT_NE(sv.promo_pct, nullptr);
    EXPECT_EQ(sv.promo_pct->get(), "10");
}

TEST_F(RulesPageTest, TheCartPriceCardRewritesItsFourSwitchesWithOneAuditRow) {
    RulesPage& p = open_page();
    PosPricesCard& card = *p.prices;
    ASSERT_EQ(card.vars.size(), 4u);
    EXPECT_EQ(card.vars[0]->on(), false);
    EXPECT_EQ(card.vars[2]->on(), true);  // ws_last_price is on while missing
    // Nothing was changed, yet the save writes the missing keys out with the values shown, "0" and
    // "1", and adds an audit row.
    card.save();
    EXPECT_EQ(meta("pos_show_cost"), "0");
    EXPECT_EQ(meta("ws_last_price"), "1");
    card.vars[0]->set_on(true);
    card.vars[2]->set_on(false);
    card.save();
    EXPECT_EQ(text_of(card.msg->cget("text")), "✓ Yadda saxlanıldı");
    EXPECT_EQ(meta("pos_show_cost"), "1");
    EXPECT_EQ(meta("ws_last_price"), "0");
    // Two saves, two rows: the second changed two switches and still added just one.
    EXPECT_EQ(audits("Kassa səbəti ayarları"), 2);
    // ws_last_price is already off, so this leaves no switch on, and the audit text says so
    // instead of naming switches.
    card.vars[0]->set_on(false);
    card.save();
    EXPECT_EQ(text_of(db().conn().scalar(
                  "SELECT details FROM audit_log WHERE action = 'Kassa səbəti ayarları' ORDER BY id DESC LIMIT 1")),
              "hamısı söndürülüb");
    // A stored empty text is not the missing key: the box shows off.
    db().set_meta("ws_last_price", "");
    EXPECT_FALSE(open_page().prices->vars[2]->on());
}

TEST_F(RulesPageTest, TheSettingsWindowBuildsTheThreePagesWithTheirSavers) {
    auto* host = window->make<ui::Frame>(Record{{"corner_radius", 0}});
    host->pack(Record{{"fill", "both"}, {"expand", true}});
    host->columnconfigure(0, Record{{"weight", 1}});
    host->rowconfigure(0, Record{{"weight", 1}});
    SettingsScreen s(*window);
    s.build(host);
    loop::settle();
    const struct {
        const char* key;
        size_t savers;
    } pages[] = {{"rules", 4}, {"codes", 6}, {"bonus", 2}};
    for (const auto& p : pages) {
        s._set_open(p.key);
        loop::settle();
        EXPECT_EQ(s.current(), p.key);
        ASSERT_NE(s.kit(), nullptr);
        // Each page must start with savers of its own. If they piled up, "codes" would show 10
        // instead of 6, and a save would also run those of a page no longer open.
        EXPECT_EQ(s.kit()->_set_savers.size(), p.savers) << p.key;
    }
    s._set_open("rules");
    loop::settle();
    EXPECT_FALSE(loop::screenshot("settings_window_rules").empty());
    // Saves through the screen's own kit, without the fixture's helper. Untouched limits are
    // stored as their defaults.
    s.kit()->_set_save();
    EXPECT_EQ(text_of(db().get_meta("disc_limits", "")), R"({"Operator": 20.0, "Kassir": 10.0})");
}

}  // namespace
}  // namespace varokan::app
