// The settings page "WhatsApp, ad günü": whether messages open in WhatsApp and where, and
// the birthday greeting (reminders, the till's banner, a discount or gift code with its
// percent and validity, when it falls due and its text). The card saves itself.
//
// Window thread only.
#pragma once

#include <string>

#include "app/screens/settings/settings_page.h"
#include "ui/variable.h"

namespace varokan::ui {
class Entry;
class Label;
class OptionMenu;
class Textbox;
}  // namespace varokan::ui

namespace varokan::app {

class MessagingPage : public SettingsPage {
  public:
    using SettingsPage::SettingsPage;
    void build(ui::ScrollableFrame* body) override;

    // The kind choice: the template box takes the new kind's text (unsaved edits are lost)
    // and the percent entry is enabled only for the discount.
    void on_kind(const std::string& label);
    // Checks the numbers, writes every key, the audit row and the message line; false
    // (with the red message, nothing written) for numbers out of range.
    bool save();
    // Save, then the birthdays panel, which opens even when the save refused.
    void open_panel();

    ui::Variable wa_var, bday_var, pos_var;
    ui::OptionMenu* mode = nullptr;
    ui::OptionMenu* kind = nullptr;
    ui::OptionMenu* advance = nullptr;
    ui::Entry* pct = nullptr;
    ui::Entry* days = nullptr;
    ui::Textbox* text = nullptr;
    ui::Label* msg = nullptr;
};

}  // namespace varokan::app
