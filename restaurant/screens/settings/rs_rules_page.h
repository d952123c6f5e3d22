// The settings page "Restoranın qaydaları": the service charge percent a table's bill adds,
// the target food cost the costing screen and the sales report judge by, and whether selling
// may take raw stock below zero. One saver hands the three values, as typed, to the
// restaurant store, which checks them and gives the refusal the window shows.
//
// Window thread only.
#pragma once

#include <memory>

#include "app/screens/settings/settings_page.h"
#include "ui/variable.h"

namespace varokan::ui {
class Entry;
class Switch;
}  // namespace varokan::ui

namespace varokan::restaurant {

class RsRulesPage : public app::SettingsPage {
  public:
    using SettingsPage::SettingsPage;
    void build(ui::ScrollableFrame* body) override;
    // The saver: "" when stored, else the store's refusal.
    std::string save();

    ui::Entry* service = nullptr;
    ui::Entry* target = nullptr;
    ui::Switch* negative = nullptr;

  private:
    std::unique_ptr<ui::Variable> negative_var_;
};

}  // namespace varokan::restaurant
