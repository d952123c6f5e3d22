// The phone app's settings page (`vrmobil`): the link to the maker's relay switched on and
// off (meta "mb_on", which starts and stops this computer's bridge) with how the link goes,
// the paired phones with the employee each works as and its last contact ("Ayır" removes
// one), a new phone paired for a chosen employee through the pairing QR window, and the
// number of stock counts waiting with the window that approves them. Everything acts at
// once; the page is read when it is built and built again after each change.
//
// The relay calls (pairing, removing) run on a worker under the busy window; while one runs
// the bridge is not switched off under it.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/settings/settings_page.h"
#include "store/record.h"

namespace varokan::ui {
class Label;
class OptionMenu;
class Variable;
}  // namespace varokan::ui

namespace varokan::app {

class SettingsCard;

// The last contact of a phone seen at `seen` (seconds since 1970; 0: never) at `now_s`:
// "● indi" under 3 minutes (and for a time ahead), "N dəq əvvəl" under an hour, else the
// local "dd.mm HH:MM"; "" for never.
std::string phone_last_contact(double seen, double now_s);

// The text shown when a relay action is asked of a computer that runs no bridge.
inline constexpr const char* NO_BRIDGE_TEXT =
    "Varokan Mobil əlaqəsi bu kompüterdə işləmir — açarı yandırın (bazası olan kompüterdə).";

class PhoneAppPage : public SettingsPage {
  public:
    using SettingsPage::SettingsPage;
    ~PhoneAppPage() override;
    void build(ui::ScrollableFrame* body) override;

    // The page's actions (public for the tests).
    void toggle();
    void rm(const std::string& dev, const std::string& name);
    void pair();

    // What the pairing window runs 4 s after "Hazırdır": this page built again, while it
    // still lives and is the page shown.
    std::function<void()> rebuild_when_shown();

    ui::Label* status() const { return status_; }
    ui::OptionMenu* chooser() const { return chooser_; }
    // Relay calls running now, from every page: the switch waits for them.
    static int relay_calls_running();

  private:
    std::unique_ptr<ui::Variable> on_;
    std::unique_ptr<ui::Variable> chosen_;
    ui::Label* status_ = nullptr;
    ui::OptionMenu* chooser_ = nullptr;
    Records employees_;  // active, in the store's order
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    void relay_status(SettingsCard* card);
    void phones_card(ui::ScrollableFrame* body);
    void phone_row(SettingsCard* card, const std::string& dev, const Record& phone, const Record& online);
    void pair_bar(SettingsCard* card);
    void counts_card(ui::ScrollableFrame* body);
    // Reopens the page `ms` later while it is still the page shown.
    void reopen_later(int ms);
    bool still_shown() const;
};

}  // namespace varokan::app
