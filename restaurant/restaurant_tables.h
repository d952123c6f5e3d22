// The restaurant window's fixed tables: the views and their titles, the top menu's groups
// and the sub-bar's short labels, the views of each role, and the values the restaurant
// puts in place of the retail ones (locked views, stock document kinds, settings pages,
// report periods and tabs, the rights' descriptions).
//
// The edition's value (restaurant_edition.h) is built from them; the top menu and the
// sub-bar read RS_NAV and RS_SUBLABELS directly, since the retail window has no such menu.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/fixed_tables/tables.h"

namespace varokan::restaurant {

// View id -> title ("home" "Xülasə" ... "fo_setup" "Front office (qurulma)").
const app::TextTable& RS_VIEW_LABELS();

// A group of the top menu: its key, its tab title and its views in sub-bar order.
struct RsNavGroup {
    std::string key;
    std::string title;
    Texts views;
};
const std::vector<RsNavGroup>& RS_NAV();
// Shorter sub-bar labels for the views whose title is too long there.
const app::TextTable& RS_SUBLABELS();
// The label of `view` on the sub-bar: its short label, else its title.
std::string rs_sublabel(const std::string& view);

// The fifteen views open to an administrator, in menu order.
const Texts& _ALL();
// Base role -> default views; "Super" (the service login) has _ALL and "service".
const app::RoleViews& RS_ROLE_VIEWS();

// The key of the first group of RS_NAV that lists `view`; none for "home", "frontoffice"
// and every view no group lists.
std::optional<std::string> _group_of_rs(std::string_view view);

// Values the restaurant puts in place of the retail ones.
const Texts& RS_SERVICE_LOCKED_VIEWS();
const std::vector<app::SdKind>& RS_SD_KINDS();
const std::vector<app::SetTab>& RS_SET_TABS();
const app::TextTable& RS_SET_DESC();
const Texts& RS_PERIODS();
const Texts& RS_SALES_TABS();
const app::TextTable& RS_ROLE_INFO();

}  // namespace varokan::restaurant
