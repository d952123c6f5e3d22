// The restaurant's tables and the edition value built from them: the roles' views, the
// menu groups and the group of a view, the sub-bar labels, and what the restaurant puts
// in place of the retail values.
#include "restaurant/restaurant_tables.h"

#include <gtest/gtest.h>

#include "app/look/colors.h"
#include "restaurant/restaurant_edition.h"

namespace varokan::restaurant {
namespace {

TEST(RestaurantTables, RolesOpenTheirViews) {
    const Texts* admin = app::lookup(RS_ROLE_VIEWS(), "Admin");
    const Texts* super = app::lookup(RS_ROLE_VIEWS(), "Super");
    ASSERT_TRUE(admin && super);
    EXPECT_EQ(*admin, _ALL());
    EXPECT_EQ(admin->size(), 15u);
    Texts with_service = _ALL();
    with_service.push_back("service");
    EXPECT_EQ(*super, with_service);
    EXPECT_EQ(*app::lookup(RS_ROLE_VIEWS(), "Kassir"), (Texts{"home", "frontoffice"}));
    EXPECT_EQ(app::lookup(RS_ROLE_VIEWS(), "Operator")->size(), 8u);
    EXPECT_EQ(app::keys_of(RS_VIEW_LABELS()), with_service);
}

TEST(RestaurantTables, AViewBelongsToTheFirstGroupThatListsIt) {
    const struct {
        const char* view;
        std::optional<std::string> group;
    } cases[] = {{"rep_cash", "reports"},  {"rep_sales", "reports"},      {"rep_stock", "reports"},
                 {"products", "products"}, {"fo_setup", "admin"},         {"service", "admin"},
                 {"home", std::nullopt},   {"frontoffice", std::nullopt}, {"", std::nullopt},
                 {"pos", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(_group_of_rs(c.view), c.group) << c.view;
    Texts titles;
    for (const RsNavGroup& g : RS_NAV()) titles.push_back(g.title);
    EXPECT_EQ(titles, (Texts{"Məhsullar", "Kalkulyasiya", "Mal qəbulu", "İnventarizasiya", "Stok",
                             "Hesabatlar", "İdarə"}));
    const struct {
        const char *view, *label;
    } labels[] = {{"rep_cash", "Kassa"},          {"rep_sales", "Satış"},
                  {"rep_stock", "Stok hərəkəti"}, {"fo_setup", "Front office"},
                  {"users", "İstifadəçilər"},     {"audit", "Hərəkət jurnalı"}};
    for (const auto& c : labels) EXPECT_EQ(rs_sublabel(c.view), c.label);
}

TEST(RestaurantTables, TheEditionValueCarriesTheRestaurantTables) {
    // Making the value changes no retail colour: only the window puts the look in place.
    const std::string brand_light = app::COLOR_BRAND_LIGHT, red = app::COLOR_RED;
    const app::Edition e = restaurant_edition();
    EXPECT_EQ(app::COLOR_BRAND_LIGHT, brand_light);
    EXPECT_EQ(app::COLOR_RED, red);
    EXPECT_EQ(e.ROLE_VIEWS, RS_ROLE_VIEWS());
    EXPECT_EQ(e.VIEW_LABELS, RS_VIEW_LABELS());
    EXPECT_EQ(e.SERVICE_LOCKED_VIEWS, (Texts{"home", "frontoffice", "users", "settings"}));
    Texts kinds;
    for (const auto& k : e.SD_KINDS) kinds.push_back(k.id);
    EXPECT_EQ(kinds, (Texts{"inventory", "writeoff", "supplier_return"}));
    Texts tabs;
    for (const auto& t : e.SET_TABS) tabs.push_back(t.key);
    EXPECT_EQ(tabs, (Texts{"biz", "receipt", "rsrules", "backup", "network", "look"}));
    EXPECT_EQ(*app::lookup(e.SET_DESC, "biz"), "Giriş ekranında, yuxarı menyuda və çekdə görünür");
    EXPECT_EQ(*app::lookup(e.SET_DESC, "receipt"),
              "Çekin görünüşü, çek printeri, pul qutusu və A4 çap");
    EXPECT_EQ(*app::lookup(e.SET_DESC, "backup"),
              "Bazanın nüsxələri — kompüter xarab olsa da məlumat itməsin");
    EXPECT_EQ(*app::lookup(e.SET_DESC, "look"), "Proqramın görünüşü (bu kompüterdə)");
    // The retail group lookup finds no key: one unkeyed group per view of the service login.
    ASSERT_EQ(e.NAV_GROUPS.size(), 16u);
    for (const auto& g : e.NAV_GROUPS) {
        EXPECT_FALSE(g.key.has_value());
        ASSERT_EQ(g.entries.size(), 1u);
        EXPECT_EQ(g.entries[0].label, e.view_title(g.entries[0].view));
    }
    EXPECT_EQ(e.DEFAULT_THEME, "dark");
}

}  // namespace
}  // namespace varokan::restaurant
