// The Look page of the settings window ("Görünüş", key `look`): the light/dark appearance
// and, in the retail shop mode, the colour design; full screen; in the retail shop mode
// this computer's screen layouts; the dashboard's refresh; the colour themes of the sale
// screen's cart and right-hand side with their swatches, and product pictures.
//
// Every control acts at once and the page registers no saver. A control whose store write
// is refused (a LAN till may not change a shop-wide key) goes back to what is stored and
// the refusal is shown. The choosers and the appearance switch rebuild the window once the
// event loop is back, since the rebuild ends this page.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/screens/settings/look/design_chooser.h"
#include "app/screens/settings/look/layout_chooser.h"
#include "app/screens/settings/settings_page.h"
#include "ui/variable.h"

namespace varokan::ui {
class Frame;
class OptionMenu;
class SegmentedButton;
class Switch;
}  // namespace varokan::ui

namespace varokan::app {

class CustomerDisplayCard;
class LookHost;
class SettingsCard;

class LookPage : public SettingsPage {
  public:
    explicit LookPage(Env env);
    ~LookPage() override;
    void build(ui::ScrollableFrame* body) override;

    // The handlers of the page's controls, as the controls call them.
    void theme(const std::string& value);
    void fs();
    void ct_pick(const std::string& name);
    void gt_pick(const std::string& name);
    void pimg();
    void draw_sw();

    // The page body and the controls, for the window's tests.
    ui::ScrollableFrame* body = nullptr;
    ui::SegmentedButton* theme_seg = nullptr;
    ui::Switch* fs_switch = nullptr;
    ui::OptionMenu* cart_menu = nullptr;
    ui::OptionMenu* grid_menu = nullptr;
    ui::Frame* swatch_row = nullptr;
    std::vector<ui::Widget*> swatches() const;  // the swatches drawn last, in theme order
    ui::Switch* img_switch = nullptr;
    ui::Switch* dash_auto_switch = nullptr;
    ui::Switch* dash_btn_switch = nullptr;
    LayoutChooser& layouts() { return layouts_; }
    DesignChooser& designs() { return designs_; }
    // The customer display's card; null in the editions without the retail sale screen.
    CustomerDisplayCard* display_card() const { return display_card_.get(); }

  private:
    void theme_card(ui::Widget* body, bool market);
    void screen_card(ui::Widget* body);
    void layout_card(ui::Widget* body);
    void dashboard_card(ui::Widget* body);
    void cart_card(ui::Widget* body);
    // Stores a meta key; on refusal shows it and answers false.
    bool store(const std::string& key, const std::string& value);
    // A switch row storing `key` at once ("1" on, `off` off), `after` run once stored.
    ui::Switch* meta_switch(SettingsCard* card, const std::string& label, const std::string& sub,
                            const std::string& key, const std::string& off,
                            std::unique_ptr<ui::Variable>& var, void (LookPage::*after)());
    void after_dash_button();
    void pick_theme(const std::string& meta_key, const std::string& name, ui::OptionMenu* menu);

    LookHost* host_;
    DesignChooser designs_;
    LayoutChooser layouts_;
    std::unique_ptr<ui::Variable> fs_var_, img_var_, dash_auto_var_, dash_btn_var_;
    std::unique_ptr<CustomerDisplayCard> display_card_;
};

// The name of a theme key of CART_THEMES, "Hazırkı" (the first) for a key it lacks; and
// the first key of a name, "" for a name it lacks.
std::string cart_theme_name(const std::string& key);
std::string cart_theme_key_of(const std::string& name);

}  // namespace varokan::app
