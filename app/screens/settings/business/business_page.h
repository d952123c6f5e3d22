// The business page of the settings window (key `biz`): the business name, address,
// phone, tax number, receipt footer and the shop's Instagram and TikTok profiles with the
// choice of QR codes for them, all stored by the host's save button; the shop logo of the
// login screen, stored at once when chosen or removed; and a receipt-head preview that
// follows every key typed.
//
// Window thread only.
#pragma once

#include <map>
#include <string>

#include "app/screens/settings/business/business_host.h"
#include "app/screens/settings/settings_page.h"
#include "ui/variable.h"

namespace varokan::ui {
class Entry;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

class BusinessPage : public SettingsPage {
  public:
    // The settings keys of the fields, in page order.
    static const Texts& FIELD_KEYS();

    explicit BusinessPage(Env env);
    BusinessPage(Env env, BusinessHost host);
    void build(ui::ScrollableFrame* body) override;

    // The saver: the fields as typed and the QR switch to the store; "" when stored (the
    // window then takes the new settings in), else the store's refusal.
    std::string save();
    // Asks for a picture file, fits it (shop_logo_fit.h) and stores it at once under
    // `shop_logo`, with its audit row; a failure is told in a box and stores nothing.
    void pick_logo();
    // Stores no logo at once, without asking.
    void del_logo();
    // The logo tile shows the stored logo, or the sign when there is none.
    void show_logo();
    // The preview follows the fields and the switch.
    void upd();

    ui::Entry* field(const std::string& key) const;
    ui::Label* logo_tile() const { return logo_tile_; }
    ui::Label* preview() const { return preview_; }
    ui::Variable& qr() { return qr_; }

  private:
    void build_main_card(ui::Widget* body, const Record& settings);
    void build_logo_card(ui::Widget* body);
    void build_preview_card(ui::Widget* body);
    // Two fields side by side in the card, 12 px apart.
    void field_pair(ui::Widget* card, const Record& settings, const std::string& left,
                    const std::string& right);
    ui::Entry* add_field(ui::Widget* parent, const std::string& key, const Record& settings,
                         int padx);

    BusinessHost host_;
    std::map<std::string, ui::Entry*> fields_;
    ui::Variable qr_{"1"};
    ui::Label* logo_tile_ = nullptr;
    ui::Label* preview_ = nullptr;
    ui::ThemedImage logo_shown_;  // held while the tile shows it
};

}  // namespace varokan::app
