// The restaurant's settings window (its six pages, search and accent highlight), its rules
// page stored through the restaurant store and read back, its look page, and the
// technician's switches of the restaurant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/kits/settings_kit.h"
#include "app/look/look.h"
#include "app/screens/service/service_screen.h"
#include "app/screens/service/service_toggles_card.h"
#include "app/screens/settings/settings_screen.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/settings/rs_look_page.h"
#include "restaurant/screens/settings/rs_rules_page.h"
#include "store/data_store.h"
#include "store/guarded_meta.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"
#include "ui/theme.h"

namespace varokan::restaurant {
namespace {

// Holds the helpers the settings tests share. The window comes from the base fixture; the helpers
// look up the store, the screen and the page anew at each call instead of keeping them, because
// navigating or changing the theme can put another object in their place. After such a step a test
// asks shown() again and leaves the old reference alone.
class RsSettings : public RsWindowTest {
  protected:
    StoreInterface& store() { return *window->shop_store(); }
    // The cast reaches the database connection, which journal() and the journal test query
    // directly. A store of another type would throw std::bad_cast and fail the test.
    DataStore& db() { return dynamic_cast<DataStore&>(store()); }
    // The "?" default marks a key that was never stored, so a test can tell "nothing written" from
    // a stored "0".
    std::string meta(const std::string& key) { return text_of(store().get_meta(key, "?")); }
    // Counts entries whose action text matches exactly, from the start of the test's database. The
    // numbers therefore add up over a test: a save that must write nothing is checked by the count
    // staying the same.
    int64_t journal(const std::string& action) {
        return db()
            .conn()
            .scalar("SELECT COUNT(*) FROM audit_log WHERE action = ?", {action})
            .get<int64_t>();
    }
    // Signs in straight onto the settings view. The reference belongs to the screen now shown, so
    // it should not be used once the window has navigated elsewhere.
    app::SettingsScreen& settings(const std::string& role = "Admin") {
        sign_in(role, "settings");
        return shown();
    }
    // Casting to a reference throws if another screen is open, so a test stops there instead of
    // reading the wrong one.
    app::SettingsScreen& shown() {
        return dynamic_cast<app::SettingsScreen&>(*window->current_screen());
    }
    // Walks the edition's tab list and keeps the keys that have a button, so the result comes in
    // the edition's order whatever container holds the buttons.
    Texts listed(app::SettingsScreen& s) {
        Texts keys;
        for (const app::SetTab& tab : window->edition().SET_TABS)
            if (s._set_tab_btns.count(tab.key)) keys.push_back(tab.key);
        return keys;
    }
    // Signs in as Admin at each call and opens the rules page from there. The loop settles before
    // the page is looked up, and the page is taken from shown() for the same reason.
    RsRulesPage& rules() {
        app::SettingsScreen& s = settings();
        s._set_open("rsrules");
        app::loop::settle();
        return dynamic_cast<RsRulesPage&>(*shown().page());
    }
    // The footer text under the page: the result of the last save, or the page's own standing
    // note.
    std::string message() {
        return text_of(shown().kit()->_set_msg.page->cget("text"));
    }
    // Replaces the whole text. Without the erase, the new value would be put in front of the old
    // one: "12" before "0" would read "120". Nothing is stored until _set_save() runs.
    static void put(ui::Entry* e, const std::string& value) {
        e->erase("0", "end");
        e->insert("0", value);
    }
};

TEST_F(RsSettings, SixPagesForAnAdministratorFiveForOthersAndTheSearch) {
    app::SettingsScreen& s = settings();
    EXPECT_EQ(listed(s), (Texts{"biz", "receipt", "rsrules", "backup", "network", "look"}));
    // The words of a query must all fit the same page. "printer" alone finds the receipt page, yet
    // "ekran printer" finds none, while "ekran tema" finds the look page.
    const std::vector<std::pair<std::string, Texts>> searches = {
        {"printer", {"receipt"}},
        {"food", {"rsrules"}},
        {"vöen", {"biz"}},
        {"ekran tema", {"look"}},
        {"ekran printer", {}},
    };
    for (const auto& [query, keys] : searches) EXPECT_EQ(s.filt(query), keys) << query;
    s.filt("");
    window->_navigate("home");
    // The views are set before the Operator signs in, so that settings can be opened in that role
    // and the comparison below is about its pages.
    window->allowed = Texts{"home", "settings"};
    app::SettingsScreen& other = settings("Operator");
    // The network page is the one the Operator lacks; the other five keep their order.
    EXPECT_EQ(listed(other), (Texts{"biz", "receipt", "rsrules", "backup", "look"}));
}

TEST_F(RsSettings, OnlyTheSelectedEntryWearsTheAccentTint) {
    app::SettingsScreen& s = settings();
    const app::Look& look = window->look();
    // The second round also proves that the tint leaves the entry selected before. "look" comes
    // last because the checks after the loop need the look page open.
    for (const char* key : {"rsrules", "look"}) {
        s._set_open(key);
        app::loop::settle();
        for (const auto& [k, item] : s._set_tab_btns) {
            const bool on = k == key;
            // The row and its icon are tinted separately: 0.16 of the accent for the row and 0.3
            // for the icon. Unselected, the row is transparent, but the icon takes the window
            // background.
            EXPECT_EQ(text_of(item.row->cget("fg_color")),
                      on ? look._tint(ACCENT, 0.16) : std::string("transparent"))
                << key << " " << k;
            EXPECT_EQ(text_of(item.icon->cget("fg_color")),
                      on ? look._tint(ACCENT, 0.3) : look._bg())
                << key << " " << k;
        }
    }
    // The look page acts at once: no saver, and its footer says so.
    EXPECT_TRUE(s.kit()->_set_savers.empty());
    EXPECT_EQ(message(), "Dəyişikliklər dərhal tətbiq olunur");
    EXPECT_NE(dynamic_cast<RsLookPage*>(s.page()), nullptr);
    // Reopening the view returns to the page opened last.
    window->_navigate("home");
    window->_navigate("settings");
    app::loop::settle();
    EXPECT_EQ(shown().current(), "look");
    app::loop::wait(400);
    app::loop::screenshot("rs_settings_look", window->path());
}

TEST_F(RsSettings, RulesAreCheckedStoredAndReadBack) {
    RsRulesPage& p = rules();
    // With nothing stored yet, the fields show the defaults: no service charge and a 30% target.
    EXPECT_EQ(p.service->get(), "0");
    EXPECT_EQ(p.target->get(), "30");
    EXPECT_EQ(meta("allow_negative_stock"), "1");  // a new restaurant allows it
    // A single saver handles the whole page, which is how one bad field can hold back the other.
    EXPECT_EQ(shown().kit()->_set_savers.size(), 1u);
    // The rows run in order on one store, so a refused row expects what the last accepted row
    // left: "30" and "5" from 30.004 and 5. Moving or adding an accepted row changes the
    // expectations below it. Rounding comes before the range check, with two decimals for the
    // charge and one for the target: 4.96 becomes 5 and passes, 30.004 becomes 30 and passes,
    // 30.01 stays over the limit.
    const struct {
        const char *service, *target, *error, *stored_pct, *stored_fc;
    } cases[] = {
        {"12,5", "27.35", "", "12.5", "27.4"},
        {"10.456", "4.96", "", "10.46", "5"},
        {"", "80", "", "0", "80"},
        {"30.004", "5", "", "30", "5"},
        {"30.01", "30", "Xidmət haqqı 0 ilə 30% arasında olmalıdır", "30", "5"},
        {"-1", "30", "Xidmət haqqı 0 ilə 30% arasında olmalıdır", "30", "5"},
        {"on", "30", "Xidmət haqqı rəqəm olmalıdır", "30", "5"},
        // A valid service with a bad target stores nothing at all.
        {"15", "", "Hədəf food cost rəqəm olmalıdır", "30", "5"},
        {"15", "4.9", "Hədəf food cost 5 ilə 80% arasında olmalıdır", "30", "5"},
        {"15", "80.5", "Hədəf food cost 5 ilə 80% arasında olmalıdır", "30", "5"},
    };
    for (const auto& c : cases) {
        RsRulesPage& page = dynamic_cast<RsRulesPage&>(*shown().page());
        put(page.service, c.service);
        put(page.target, c.target);
        // Both fields are filled before the one save, so each row tests the pair together.
        shown()._set_save();
        app::loop::settle();
        const std::string error = c.error;
        EXPECT_EQ(message(), error.empty() ? "✓ Yadda saxlanıldı" : "✗ " + error)
            << c.service << " " << c.target;
        // Both keys are read after refusals too, since an error in one field must leave the two
        // stored values untouched.
        EXPECT_EQ(meta("rs_service_pct"), c.stored_pct) << c.service;
        EXPECT_EQ(meta("rs_target_fc"), c.stored_fc) << c.target;
        // For example, "12,5" keeps its comma in the field while the store holds "12.5".
        EXPECT_EQ(page.service->get(), c.service);  // the typed text stays
    }
    // Read back when the page opens again.
    shown()._set_open("look");
    // The detour through the look page makes the rules page open again. The last typed values, 15
    // and 80.5, were refused, so the fields must show the stored 30 and 5.
    shown()._set_open("rsrules");
    app::loop::settle();
    RsRulesPage& again = dynamic_cast<RsRulesPage&>(*shown().page());
    EXPECT_EQ(again.service->get(), "30");
    EXPECT_EQ(again.target->get(), "5");
    app::loop::wait(400);
    app::loop::screenshot("rs_settings_rules", window->path());
}

TEST_F(RsSettings, OnlyAChangeOfChargeOrNegativeStockIsJournaled) {
    RsRulesPage& p = rules();
    put(p.service, "10");
    shown()._set_save();
    // The charge went from the default 0 to 10, which is a change worth one entry.
    EXPECT_EQ(journal("Restoran qaydaları"), 1);
    // This page is used on both sides of the next save, so the test relies on a save leaving the
    // open page in place.
    RsRulesPage& q = dynamic_cast<RsRulesPage&>(*shown().page());
    put(q.target, "35");
    shown()._set_save();
    EXPECT_EQ(journal("Restoran qaydaları"), 1);  // the target alone writes nothing
    // Negative stock starts allowed, so one toggle forbids it, and the save below stores "0".
    q.negative->toggle();
    app::loop::settle();
    shown()._set_save();
    EXPECT_EQ(meta("allow_negative_stock"), "0");
    EXPECT_EQ(journal("Restoran qaydaları"), 2);
    // Newest first, so the single row read is the entry of the last save.
    const Record last = db().conn().query_one(
        "SELECT details FROM audit_log WHERE action = 'Restoran qaydaları' ORDER BY id DESC");
    // The entry states both rules as they now stand, including the 10% charge that this save did
    // not change.
    EXPECT_EQ(text_of(last["details"]), "xidmət haqqı 10%, mənfi stok qadağan");
}

TEST_F(RsSettings, AnUnreadableTargetShowsTheDefault) {
    for (const char* stored : {"", "otuz"}) {
        // Stored before the page opens, because the field is filled on opening. "otuz" is a word,
        // not digits, and must not reach the field.
        store().set_meta("rs_target_fc", stored);
        EXPECT_EQ(rules().target->get(), "30") << stored;
    }
}

TEST_F(RsSettings, TheLookPageActsOnlyOnAChange) {
    // The theme and the full-screen flag are set before the page opens, so its controls start from
    // known positions.
    ui::set_appearance_mode("dark");
    window->full_screen = false;
    app::SettingsScreen& s = settings();
    s._set_open("look");
    app::loop::settle();
    auto& p = dynamic_cast<RsLookPage&>(*s.page());
    EXPECT_EQ(p.theme_seg->get(), "🌙  Tünd");
    EXPECT_FALSE(p.fs_var->on());
    // Choosing the theme already in use must not write the key, which the "?" below confirms.
    p.theme("🌙  Tünd");
    app::loop::settle();
    EXPECT_EQ(meta("ui_theme"), "?");
    p.theme("☀  Açıq");
    app::loop::settle();
    EXPECT_EQ(ui::appearance_mode(), "light");
    // The real change is both applied at once and stored, under the mode's name and not the
    // button's title.
    EXPECT_EQ(meta("ui_theme"), "light");
    EXPECT_EQ(shown().current(), "look");
    // Taken again from the screen after the theme change; the earlier reference is not used any
    // more.
    auto& again = dynamic_cast<RsLookPage&>(*shown().page());
    EXPECT_EQ(again.theme_seg->get(), "☀  Açıq");
    // The switch already agreeing with the window stores nothing.
    again.fullscreen();
    EXPECT_EQ(meta("ui_fullscreen"), "?");
}

TEST(RsGuardedKeys, TheRestaurantsRulesAndSwitchesAreForAdministrators) {
    for (const char* key : {"rs_target_fc", "rs_svc_labels", "rs_svc_scale", "rs_service_pct",
                            "allow_negative_stock"})
        EXPECT_TRUE(is_admin_written_meta_key(key)) << key;
    // The counterexample: the look page is offered to an Operator as well, so its theme key must
    // stay writable without administrator rights.
    EXPECT_FALSE(is_admin_written_meta_key("ui_theme"));
}

// ----- The technician's switches -----

class RsServiceCard : public RsSettings {
  protected:
    // The signed-in user is replaced by one with the service mark before the layout is built and
    // the service view opened. Each call opens the view again, so a second call shows what was
    // stored in between.
    app::ServiceTogglesCard& card() {
        window->set_signed_in_user(Record{{"username", "Super"}, {"role", "Super"}, {"full_name", ""}, {"service", true}});
        window->_build_layout();
        window->_navigate("service");
        app::loop::settle();
        auto& s = dynamic_cast<app::ServiceScreen&>(*window->current_screen());
        EXPECT_NE(s.toggles, nullptr);
        return *s.toggles;
    }
    // Returns a reference into the caller's list, so that a test can change the box itself. An
    // unknown key throws, which fails the test with the key's name.
    static app::ServiceTogglesCard::Box& box(std::vector<app::ServiceTogglesCard::Box>& boxes,
                                              const std::string& key) {
        for (auto& b : boxes)
            if (b.key == key) return b;
        throw std::runtime_error("no box " + key);
    }
};

TEST_F(RsServiceCard, ListsTheRestaurantsSectionsFeaturesAndRetailSwitches) {
    app::ServiceTogglesCard& c = card();
    Texts views, features, switches;
    for (auto& b : c.views) views.push_back(b.key);
    for (auto& b : c.features) features.push_back(b.key);
    for (auto& b : c.switches) switches.push_back(b.key);
    EXPECT_EQ(views, *app::lookup(window->edition().ROLE_VIEWS, "Admin"));
    EXPECT_EQ(features, (Texts{"stock_docs", "supplier_return", "reports", "edit_docs", "excel",
                               "audit_log", "manual_backup", "cloud_backup", "cabinet"}));
    EXPECT_EQ(switches, (Texts{"rs_svc_labels", "rs_svc_scale"}));
    // Nothing stored: every section and feature ticked, both retail switches off.
    for (auto& b : c.views) EXPECT_TRUE(b.var->on()) << b.key;
    for (auto& b : c.features) EXPECT_TRUE(b.var->on()) << b.key;
    for (auto& b : c.switches) EXPECT_FALSE(b.var->on()) << b.key;
    // These sections cannot be switched off, so their boxes are ticked and disabled.
    for (const char* locked : {"home", "frontoffice", "users", "settings"})
        EXPECT_EQ(text_of(box(c.views, locked).box->cget("state")), "disabled") << locked;
    app::loop::wait(400);
    app::loop::screenshot("rs_service_card", window->path());

    // Saving unchanged writes every value and one journal entry with zero counts.
    c.save();
    // The stored lists name what is switched off, so a card with everything ticked saves two empty
    // lists.
    EXPECT_EQ(store().service_toggles(),
              (Record{{"views", Record::array()}, {"features", Record::array()}}));
    // The switches are written even when untouched: "0" here, where a key never stored would read
    // "?".
    EXPECT_EQ(meta("rs_svc_labels"), "0");
    EXPECT_EQ(meta("rs_svc_scale"), "0");
    EXPECT_EQ(journal("Servis: menyu / funksiyalar"), 1);
}

TEST_F(RsServiceCard, SavedChoicesKeepUnshownFeaturesAndLockedViews) {
    // Three different starting points: "users" is a locked section, "pos_cash" is a feature this
    // card has no box for, and "excel" is an ordinary feature that is off.
    store().set_service_toggles(Record::array({"users"}), Record::array({"pos_cash", "excel"}));
    app::ServiceTogglesCard& c = card();
    EXPECT_FALSE(box(c.features, "excel").var->on());
    EXPECT_TRUE(box(c.views, "users").var->on());  // locked: always on
    box(c.views, "products").var->set("0");
    box(c.features, "excel").var->set("1");
    box(c.features, "cabinet").var->set("0");
    box(c.switches, "rs_svc_labels").var->set("1");
    c.save();
    // The locked "users" drops out and "products" goes in. "excel" was ticked again and leaves the
    // list, "cabinet" joins it, and "pos_cash" is carried over, since saving must not switch on a
    // feature the card cannot show.
    EXPECT_EQ(store().service_toggles(),
              (Record{{"views", Record::array({"products"})},
                      {"features", Record::array({"cabinet", "pos_cash"})}}));
    EXPECT_EQ(meta("rs_svc_labels"), "1");
    EXPECT_EQ(meta("rs_svc_scale"), "0");
    EXPECT_TRUE(window->_rs_flag("rs_svc_labels"));
    // The next opening reads the stored values.
    app::ServiceTogglesCard& again = card();
    EXPECT_FALSE(box(again.views, "products").var->on());
    EXPECT_TRUE(box(again.switches, "rs_svc_labels").var->on());
    // An administrator signing in afterwards has no products section.
    sign_in("Admin");
    // Products is among the Admin's sections in the edition, so its absence here comes from the
    // technician's choice.
    const Texts allowed = window->_allowed_views();
    EXPECT_EQ(std::find(allowed.begin(), allowed.end(), "products"), allowed.end());
}

}  // namespace
}  // namespace varokan::restaurant
