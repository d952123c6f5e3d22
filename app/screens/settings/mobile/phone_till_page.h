// The phone till page (`mobile`): the till card with its switch, the addresses a phone
// opens (with QR codes of the first two), the join code and "Yeni kod". Built afresh at each
// opening; a switch, a new code or a phone removed opens it again. On a LAN client the
// settings are the server's and nothing is started here.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/settings/settings_page.h"
#include "ui/images.h"

namespace varokan::ui {
class Label;
class Variable;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class NetServices;
class SettingsCard;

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
    void set_status(const std::string& text, const std::string& color);
};

}  // namespace varokan::app
