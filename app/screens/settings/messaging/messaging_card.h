// The WhatsApp and birthday greeting card: whether messages open in WhatsApp and where,
// and the birthday greeting (reminders, the till's banner, a discount or gift code with its
// percent and validity, when it falls due and its text), with its own save and the button
// to the birthdays panel. The settings page "WhatsApp, ad günü" and the technician's page
// both show it.
//
// Window thread only.
#pragma once

#include <string>

#include "ui/variable.h"

namespace varokan::ui {
class Entry;
class Label;
class OptionMenu;
class Textbox;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

class MessagingCard {
  public:
    explicit MessagingCard(AppContext& ctx);
    virtual ~MessagingCard() = default;
    MessagingCard(const MessagingCard&) = delete;
    MessagingCard& operator=(const MessagingCard&) = delete;

    // The title "WhatsApp" and the card, packed into `container`, filled from the stored
    // settings.
    void build_card(ui::Widget* container);

    // The kind choice: the template box takes the new kind's text (unsaved edits are lost)
    // and the percent entry is enabled only for the discount.
    void on_kind(const std::string& label);
    // Checks the numbers, writes every key, the audit row and the message line; false
    // (with the red message, nothing written) for numbers out of range. Throws
    // std::runtime_error ("Baza açıq deyil") without a store.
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

  private:
    AppContext& card_ctx_;
};

}  // namespace varokan::app
