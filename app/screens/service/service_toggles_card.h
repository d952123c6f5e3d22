// The technician's card of screen and feature switches: one box per view of the Admin
// role's default views (the locked ones ticked and disabled) and one per feature of
// FEATURE_ROWS. Saving stores the cleared ones for the whole shop through
// `set_service_toggles`; the users see the change at their next login.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/variable.h"

namespace varokan::ui {
class CheckBox;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

class ServiceTogglesCard {
  public:
    ServiceTogglesCard(AppContext& ctx, ui::Widget* container);
    void save();

    struct Box {
        std::string key;
        std::unique_ptr<ui::Variable> var;
        ui::CheckBox* box = nullptr;
    };
    std::vector<Box> views, features;

  private:
    AppContext& ctx_;
};

}  // namespace varokan::app
