// The sale rules page (`rules`): selling below zero stock, warehouse mode, the general
// promotion, the till card (pay key, category chips, cart tools) and the discount limit of
// each role; in the retail-like modes the cart price card under them. The warehouse switch
// stores at once after its question; the rest waits for the save button, whose savers run
// in the order stock, promotion, till card, limits.
//
// Window thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/settings/settings_page.h"
#include "ui/variable.h"

namespace varokan::ui {
class Entry;
class OptionMenu;
}  // namespace varokan::ui

namespace varokan::app {

class PosPricesCard;
class SettingsCard;

// The JSON text the limits card stores: one member per role in order, each number in the
// shortest form that reads back the same with ".0" after a whole number, ", " between
// members and ": " after each name ({"Operator": 20.0, "Kassir": 7.5}).
std::string limits_json(const std::vector<std::pair<std::string, double>>& limits);
// A role's limit typed in the card as a number 0…100, or the refusal naming the role.
struct LimitRead {
    double value = 0;
    std::string error;
};
LimitRead read_limit(const std::string& role, const std::string& typed);

class RulesPage : public SettingsPage {
  public:
    explicit RulesPage(Env env);
    ~RulesPage() override;
    void build(ui::ScrollableFrame* body) override;

    // The warehouse switch's command, after the user flipped it.
    void wh_toggle();
    // The savers, as the save button runs them.
    std::string save_stock();
    std::string save_promo();
    std::string save_kassa();
    std::string save_limits();

    // What the page shows (tests read them).
    ui::Variable neg_var, wh_var, promo_var, cats_var, tools_var;
    ui::Entry* promo_pct = nullptr;  // null while the promotion is switched off by the technician
    ui::OptionMenu* pay_menu = nullptr;
    std::map<std::string, ui::Entry*> limit_entries;  // by role, Admin left out
    std::unique_ptr<PosPricesCard> prices;             // null outside the retail-like modes


  private:
    void build_stock(ui::Widget* body);
    void build_promo(ui::Widget* body);
    void build_kassa(ui::Widget* body);
    void build_limits(ui::Widget* body);
};

}  // namespace varokan::app
