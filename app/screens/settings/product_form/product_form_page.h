// The product form page of the settings window (key `pform`): which optional fields the
// product form shows, whether an existing product's sale price stays when its cost changes,
// which percent columns the goods tables show and which extra buttons the products and
// goods receiving screens show. Every option is a switch on a shop-wide meta key: most
// store their key when flipped (a write that fails puts the switch back and says why); the
// two percent columns are stored by the host's save button, which then drops the kept
// switches of the goods tables and the cached screens.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/screens/settings/settings_page.h"
#include "ui/variable.h"

namespace varokan::app {

class AppContext;
class SettingsCard;

// The scale upload buttons show: the edition has scale support and `hide_scale_btn` is not
// "1"; when the setting cannot be read, whether the edition has scale support.
bool _scale_btn_on(AppContext& ctx);

class ProductFormPage : public SettingsPage {
  public:
    using SettingsPage::SettingsPage;
    void build(ui::ScrollableFrame* body) override;

    // The page's saver: the two percent columns, written only when they changed.
    std::string mg_save();

    // The variable of the switch bound to `key`, or null (the two percent switches are
    // "show_markup" and "recv_show_margin").
    ui::Variable* variable(const std::string& key) const;

  private:
    struct Bound {
        std::string key;
        bool inverted;  // the key says "hide": "1" hides, so the switch is on unless "1"
        std::unique_ptr<ui::Variable> var;
    };
    // A switch row on `card` bound to `key`, stored at every toggle.
    void sw(SettingsCard* card, const std::string& key, const std::string& title,
            const std::string& sub, bool inv = false);
    // A switch row whose value the save button stores.
    ui::Variable& saved_switch(SettingsCard* card, const std::string& key, bool on,
                               const std::string& title, const std::string& sub);
    // Stores a toggled switch's key; on failure the switch goes back and the error is told.
    void store_toggle(Bound& bound);

    std::vector<std::unique_ptr<Bound>> bound_;
};

}  // namespace varokan::app
