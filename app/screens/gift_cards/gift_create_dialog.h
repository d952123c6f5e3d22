// The window that makes a batch of unsold gift cards of one nominal: the nominal among the
// store's usual ones or typed, the count, and whether to print their labels. The store's
// refusal stands in the red line and the window stays open; a made batch closes it.
//
// Window thread only.
#pragma once

#include <memory>

#include "app/screens/gift_cards/gift_card_actions.h"

namespace varokan::ui {
class CheckBox;
class Entry;
class Label;
class SegmentedButton;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class Look;

// A muted caption over a field of the gift card dialogs, packed into `card`.
ui::Label* gift_dialog_caption(Look& look, ui::Widget* card, const std::string& text);

class GiftCreateDialog {
  public:
    // Opens the window and returns at once; it keeps itself while it is open.
    static std::shared_ptr<GiftCreateDialog> open(AppContext& ctx, GiftScreenHooks hooks);

    // Makes the batch through the screen's save step; a refusal stays in the red line.
    void save();
    // The nominal choice: the typed amount is editable only for "Başqa".
    void choose(const std::string& value);

    ui::Toplevel* win = nullptr;
    ui::SegmentedButton* nominal = nullptr;
    ui::Entry* other = nullptr;
    ui::Entry* count = nullptr;
    ui::CheckBox* labels = nullptr;
    ui::Label* err = nullptr;

  private:
    GiftCreateDialog(AppContext& ctx, GiftScreenHooks hooks);
    void build();
    void close();

    AppContext& ctx_;
    GiftCardActions actions_;
    std::shared_ptr<GiftCreateDialog> self_;
};

// The screen's "＋  Kart yarat".
void _gift_create_dialog(AppContext& ctx, const GiftScreenHooks& hooks);

}  // namespace varokan::app
