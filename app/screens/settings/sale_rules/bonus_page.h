// The bonus page (`bonus`): the customer bonus (percent, minimum receipt, the bonus web
// page and its message), the sellers (their bonus percent, the products with a bonus of
// their own, the seller names) and, in the market mode, the gift-card section switch. The
// web and gift-card switches store at once with an audit row; the numbers, the message and
// the names wait for the save button (the message first, then the numbers and names).
//
// Window thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/screens/race/race_card.h"
#include "app/screens/settings/settings_page.h"
#include "ui/variable.h"

namespace varokan::ui {
class Entry;
class Label;
class Textbox;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// The state of the bonus web page as its status line tells it.
std::string bonus_web_status(AppContext& ctx);

class BonusPage : public SettingsPage {
  public:
    using SettingsPage::SettingsPage;
    void build(ui::ScrollableFrame* body) override;

    void bw_toggle();
    void gift_toggle();
    std::string save_message();
    std::string save_numbers_and_sellers();

    // Publishes the customers' balances now (with an empty list when `off`) and calls
    // `done` on the window thread when the publish has ended. Unless set before build, the
    // window's network services' forced send.
    std::function<void(bool off, std::function<void()> done)> publish;

    std::map<std::string, ui::Entry*> entries;  // customer_pct, customer_min, cashier_pct
    ui::Variable web_var, gift_var;
    ui::Label* web_status = nullptr;
    ui::Entry* web_msg = nullptr;
    ui::Textbox* sellers = nullptr;
    // The sales race's settings card (it saves each change itself).
    std::unique_ptr<RaceCard> race;

  private:
    void build_customer(ui::Widget* body, const Record& numbers);
    void build_sellers(ui::Widget* body, const Record& numbers);
    void build_gift(ui::Widget* body);
    void build_race(ui::Widget* body);
};

}  // namespace varokan::app
