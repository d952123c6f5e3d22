// The technician's card of screen and feature switches: one box per view of the Admin
// role's default views (the locked ones ticked and disabled), one per feature of the
// edition's list (retail: FEATURE_ROWS) and, when the edition has them, one per on/off
// setting of its own under a heading. Saving stores the cleared ones for the whole shop
// through `set_service_toggles`, keeping switched off the stored features this card does not
// show, and writes each own setting as "1" or "0"; the users see the change at their next
// login.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store/record.h"
#include "ui/variable.h"

namespace varokan::ui {
class CheckBox;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// What the card lists: its texts, the features (title, key) and the edition's own meta
// switches ("1" on, anything else off).
struct ServiceCardRows {
    std::string note;
    std::string views_heading, features_heading;
    std::vector<std::pair<std::string, std::string>> features;
    struct MetaSwitch {
        std::string key, title;
    };
    std::string switches_heading;
    std::vector<MetaSwitch> switches;
};
// The retail card's rows.
ServiceCardRows retail_service_rows();

class ServiceTogglesCard {
  public:
    ServiceTogglesCard(AppContext& ctx, ui::Widget* container,
                       ServiceCardRows rows = retail_service_rows());
    void save();

    struct Box {
        std::string key;
        std::unique_ptr<ui::Variable> var;
        ui::CheckBox* box = nullptr;
    };
    std::vector<Box> views, features, switches;

  private:
    void build_switches(ui::Widget* column);
    AppContext& ctx_;
    ServiceCardRows rows_;
    Record stored_off_features_ = Record::array();  // as read when the card was built
};

}  // namespace varokan::app
