// The shared widget kits that keep state for the whole window: the popup menu open now,
// the canvas a finger drags, the period bars' last presets and the range calendar open
// now, and the parts of the dialog or prompt open now, and the suggestion lists under entries. The
// window makes one and its context hands it to the screens; kits that keep nothing between calls
// are plain functions of a parent and a look.
//
// Window thread only.
#pragma once

#include <memory>

#include "app/dialogs/dialog_kit.h"
#include "app/kits/popup_menu.h"
#include "app/kits/suggest_list.h"
#include "app/kits/touch_scroll.h"
#include "app/periods/calendar_kit.h"
#include "ui/window.h"

namespace varokan::app {

class Look;

class WindowKits {
  public:
    // Kits of the window `owner`, painted with `look`; `icons` draws the popup rows' icons.
    WindowKits(ui::Window& owner, Look& look, PopupMenus::Icons icons)
        : popups_(std::make_unique<PopupMenus>(owner, look, std::move(icons))),
          calendar_(owner, look),
          dialog_kit_(owner, look),
          suggest_(owner, look) {}

    PopupMenus& popups() { return *popups_; }
    // Puts other popup menus in place (tests record the menus instead of opening them).
    void set_popups(std::unique_ptr<PopupMenus> popups) { popups_ = std::move(popups); }
    TouchScroll& touch() { return touch_; }
    CalendarKit& calendar() { return calendar_; }
    DialogKit& dialog_kit() { return dialog_kit_; }
    // The suggestion lists under entries (app/kits/suggest_list.h).
    SuggestKit& suggest() { return suggest_; }

  private:
    std::unique_ptr<PopupMenus> popups_;
    TouchScroll touch_;
    CalendarKit calendar_;
    DialogKit dialog_kit_;
    SuggestKit suggest_;
};

}  // namespace varokan::app
