// The race settings card of the settings window: the two races on or off, the till's race
// line and its period, administrators in the cashiers' race, and the month's prize. Every
// change is saved at once; the card has no save button of its own.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "app/screens/race/race_settings.h"
#include "ui/variable.h"

namespace varokan::ui {
class Entry;
class SegmentedButton;
}  // namespace varokan::ui

namespace varokan::app {

class Look;
class SettingsCard;
class SettingsPageKit;

class RaceCard {
  public:
    // `reopen` builds the settings section that holds the card afresh.
    RaceCard(RaceData data, std::function<void()> reopen);
    RaceCard(const RaceCard&) = delete;
    RaceCard& operator=(const RaceCard&) = delete;

    // Adds the six rows to `card`, their controls set from the stored settings.
    void _race_settings(SettingsPageKit& kit, Look& look, SettingsCard* card);

    // What the controls do.
    void switched(const std::string& key);
    void period_chosen(const std::string& label);
    void prize_confirmed();

    ui::Variable cashiers_var, sellers_var, pos_var, admins_var;
    ui::SegmentedButton* period = nullptr;
    ui::Entry* prize = nullptr;

  private:
    ui::Variable& var_of(const std::string& key);
    RaceData data_;
    std::function<void()> reopen_;
};

}  // namespace varokan::app
