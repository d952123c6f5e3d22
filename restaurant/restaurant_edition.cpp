#include "restaurant/restaurant_edition.h"

#include "app/look/look.h"
#include "app/screens/audit/audit_screen.h"
#include "app/screens/service/service_screen.h"
#include "app/screens/settings/settings_screen.h"
#include "app/screens/suppliers/suppliers_screen.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/restaurant_tables.h"
#include "restaurant/screens/costing/rs_costing_screen.h"
#include "restaurant/screens/fo_setup/fo_setup_screen.h"
#include "restaurant/screens/home/rs_home_screen.h"
#include "restaurant/screens/products/rs_products_screen.h"
#include "restaurant/screens/receiving/rs_receiving_screen.h"
#include "restaurant/screens/reports/rs_cash_report.h"
#include "restaurant/screens/reports/rs_sales_report.h"
#include "restaurant/screens/reports/rs_stock_report.h"
#include "restaurant/screens/roles/rs_roles_editor.h"
#include "restaurant/screens/service/rs_service_card.h"
#include "restaurant/screens/settings/rs_look_page.h"
#include "restaurant/screens/settings/rs_rules_page.h"
#include "restaurant/screens/stock/rs_stock_screen.h"
#include "restaurant/screens/stockdocs/rs_stock_docs_screen.h"
#include "restaurant/screens/users/rs_user_form_style.h"
#include "restaurant/screens/users/rs_users_screen.h"
#include "restaurant/store/restoran_store.h"

namespace varokan::restaurant {

namespace {

// The retail group lookup finds no key for any view: one unkeyed group per view of the
// service login's list. The restaurant's own menu groups are RS_NAV.
std::vector<app::NavGroup> unkeyed_groups() {
    std::vector<app::NavGroup> groups;
    for (const std::string& view : *app::lookup(RS_ROLE_VIEWS(), "Super"))
        groups.push_back(
            {std::nullopt, std::nullopt, {{view, *app::lookup(RS_VIEW_LABELS(), view)}}});
    return groups;
}

std::vector<app::ScreenRoute> view_routes() {
    std::vector<app::ScreenRoute> routes;
    for (const auto& [view, title] : RS_VIEW_LABELS()) routes.push_back({view, false, {}});
    for (app::ScreenRoute& route : routes)
        if (route.view == "home")
            route.make = rs_home_factory();
        else if (route.view == "fo_setup")
            route.make = fs::fo_setup_factory();
        else if (route.view == "products")
            route.make = rs_products_factory();
        else if (route.view == "recipes")
            route.make = rs_costing_factory();
        else if (route.view == "receiving")
            route.make = rs_receiving_factory();
        else if (route.view == "stockdocs")
            route.make = rs_stock_docs_factory();
        else if (route.view == "suppliers")
            route.make = [](app::AppContext& ctx) { return std::make_unique<app::SuppliersScreen>(ctx); };
        else if (route.view == "audit")
            route.make = [](app::AppContext& ctx) { return std::make_unique<app::AuditScreen>(ctx); };
    for (app::ScreenRoute& route : routes)
        if (route.view == "rep_cash")
            route.make = rs_cash_report_factory();
        else if (route.view == "rep_sales")
            route.make = rs_sales_report_factory();
        else if (route.view == "rep_stock")
            route.make = rs_stock_report_factory();
    // The users, settings and technician screens, the shared ones with the edition's hooks.
    for (app::ScreenRoute& route : routes)
        if (route.view == "users")
            route.make = rs_users_factory();
        else if (route.view == "settings")
            route.make = [](app::AppContext& ctx) { return std::make_unique<app::SettingsScreen>(ctx); };
        else if (route.view == "service")
            route.make = [](app::AppContext& ctx) { return std::make_unique<app::ServiceScreen>(ctx); };
    for (app::ScreenRoute& route : routes)
        if (route.view == "stock") route.make = rs_stock_factory();
    return routes;
}

// The users and rights screens speak of rights and know the waiter right (its card always
// reads the restaurant's own description); the selected settings page wears the accent.
void set_users_and_settings(app::Edition& e) {
    e.ROLE_DESCRIPTIONS = app::RoleDescriptions{&RS_ROLE_INFO(), {RS_WAITER_ROLE}};
    e._users_prepare = [](app::AppContext& ctx) {
        if (StoreInterface* store = ctx.shop_store()) _rs_ensure_waiter_role(*store);
    };
    e._roles_editor = open_rs_roles_editor;
    e.USER_FORM = rs_user_form_style();
    e._set_mark = [](const app::Look& look) {
        return app::Edition::SetMark{look._tint(ACCENT, 0.16), look._tint(ACCENT, 0.3)};
    };
    e.SET_PAGES.push_back({"rsrules", app::settings_page<RsRulesPage>()});
    e.SET_PAGES.push_back({"look", app::settings_page<RsLookPage>()});
    e._service_toggles_card = rs_service_toggles_card;
}

}  // namespace

app::Edition restaurant_edition() {
    // The edition's database is opened as the restaurant store wherever a store of this
    // computer is opened for the mode "restoran".
    register_restoran_store();
    app::Edition e = app::retail_edition();
    e.VIEW_LABELS = RS_VIEW_LABELS();
    e.SERVICE_LOCKED_VIEWS = RS_SERVICE_LOCKED_VIEWS();
    e.NAV_SECTIONS.clear();
    e.NAV_GROUPS = unkeyed_groups();
    e.SD_KINDS = RS_SD_KINDS();
    e.SET_TABS = RS_SET_TABS();
    e.SET_DESC = RS_SET_DESC();
    e.ROLE_VIEWS = RS_ROLE_VIEWS();
    e.VIEW_ROUTES = view_routes();
    e.make_till = nullptr;  // the restaurant has no retail sale screen
    e.SETUP_NAME_HINT = "məs. Dadlı Ocaq";
    e.STOCK_GOODS_FIELDS = Record{{"rs_kind", "raw"}, {"rs_menu", 0}};
    set_users_and_settings(e);
    e._recv_tool_on = rs_recv_tool_on;
    return e;
}

}  // namespace varokan::restaurant
