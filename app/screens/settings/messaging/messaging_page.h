// The settings page "WhatsApp, ad günü": the WhatsApp and birthday greeting card
// (messaging_card.h) across both columns of the page. The card saves itself: the page
// registers nothing with the window's save button.
//
// Window thread only.
#pragma once

#include "app/screens/settings/messaging/messaging_card.h"
#include "app/screens/settings/settings_page.h"

namespace varokan::app {

class MessagingPage : public SettingsPage, public MessagingCard {
  public:
    explicit MessagingPage(Env env) : SettingsPage(env), MessagingCard(env.ctx) {}
    void build(ui::ScrollableFrame* body) override;
};

}  // namespace varokan::app
