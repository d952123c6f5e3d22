// The restaurant's settings page "Görünüş": the colour scheme and full screen only, each
// applied the moment it is chosen (the page has no saver). Both start from the window's
// actual state and act only when the choice differs from it.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>

#include "app/screens/settings/settings_page.h"
#include "ui/variable.h"

namespace varokan::ui {
class SegmentedButton;
class Switch;
}  // namespace varokan::ui

namespace varokan::restaurant {

class RsLookPage : public app::SettingsPage {
  public:
    using SettingsPage::SettingsPage;
    void build(ui::ScrollableFrame* body) override;
    // The colour scheme's segment `value` chosen; full screen switched.
    void theme(const std::string& value);
    void fullscreen();

    ui::SegmentedButton* theme_seg = nullptr;
    ui::Switch* fs_switch = nullptr;
    std::unique_ptr<ui::Variable> fs_var;
};

}  // namespace varokan::restaurant
