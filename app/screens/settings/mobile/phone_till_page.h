// The phone till page (`mobile`): the till card with its switch, the addresses a phone
// opens (with QR codes of the first two), the HTTPS address, the join code and "Yeni kod";
// then the paired phones, the phone PINs, the branch links and the phone printer's letters.
// Built afresh at each opening; a switch, a new code, the HTTPS address or a phone removed
// opens it again. On a LAN client the settings are the server's and nothing is started here.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/settings/settings_page.h"
#include "store/record.h"
#include "ui/images.h"

namespace varokan::ui {
class Label;
class OptionMenu;
class Variable;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class NetServices;
class SettingsCard;

// "son: " and the last login of a paired phone ("dd.mm HH:MM", "hələ girilməyib" before the
// first, an unreadable time as stored), then " · " and the seller when one is known.
std::string phone_last_use_line(const Record& device);

// What the page asks of the computer; each unset one takes the real one (tests set them).
struct PhoneTillPageLinks {
    std::function<std::vector<std::string>()> local_ips;
    std::function<NetServices*()> services;  // the window's network services, or null
};
PhoneTillPageLinks& phone_till_page_links();

class PhoneTillPage : public SettingsPage {
  public:
    using SettingsPage::SettingsPage;
    ~PhoneTillPage() override;
    void build(ui::ScrollableFrame* body) override;

    // The switch and "Yeni kod" (public for the tests).
    void toggle();
    void new_code();
    // "Sil" of a paired phone: asks, removes it (its logins end with it) and opens again.
    void remove_phone(const std::string& id, const std::string& name);
    // "Qur" (`on`) or "Söndür" of the HTTPS address: the commands run in the background.
    void switch_https(bool on);

  private:
    bool remote_ = false;
    bool live_ = false;
    int port_ = 8780;
    std::unique_ptr<ui::Variable> on_;
    ui::Label* status_ = nullptr;
    SettingsCard* card_ = nullptr;
    std::vector<ui::ThemedImage> qr_;  // the QR pictures live as long as the page
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // gone with the page

    NetServices* services() const;
    void address_rows(const std::vector<std::string>& addresses);
    void https_row(bool stored);
    void code_row();
    void qr_codes(const std::vector<std::string>& addresses);
    // The cards below the till card (phone_till_cards.cpp).
    void phones_card(ui::ScrollableFrame* body);
    void pin_card(ui::ScrollableFrame* body);
    void printer_card(ui::ScrollableFrame* body);
    // The branch links card of a LAN client that knows two or more stores.
    void branches_card(ui::ScrollableFrame* body);
    void branch_link_qr(SettingsCard* card, const std::string& link);
    // The outcome of a HTTPS command run, on the window thread (phone_till_https.cpp):
    // stored and told; true when the page is to show it.
    void https_done(bool on, const Record& outcome);
    static bool https_outcome(AppContext& ctx, bool on, const Record& outcome);
    ui::OptionMenu* charset_menu_ = nullptr;
    bool https_running_ = false;
    void set_status(const std::string& text, const std::string& color);
};

}  // namespace varokan::app
