// The restaurant's card of screen and feature switches on the technician page: the
// restaurant's sections and features, and under them the two retail features the restaurant
// keeps off until the technician turns them on (label printing and loading scales from
// goods receiving, read through the window's `_rs_flag`).
//
// Window thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/screens/service/service_toggles_card.h"

namespace varokan::app {
class AppContext;
}
namespace varokan::ui {
class Widget;
}

namespace varokan::restaurant {

// The restaurant's features (title, key), in the card's order.
const std::vector<std::pair<std::string, std::string>>& RS_SERVICE_FEATURES();

app::ServiceCardRows rs_service_rows();

std::unique_ptr<app::ServiceTogglesCard> rs_service_toggles_card(app::AppContext& ctx,
                                                                 ui::Widget* container);

}  // namespace varokan::restaurant
