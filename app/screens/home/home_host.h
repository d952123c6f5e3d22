// What the two start pages (the tile home page and the blank start screen) ask of the main
// window while they are built, beyond a screen's context: the current view and the menu it
// shows, the line icons and the shop's name. The window makes one for each build; nothing
// the page leaves behind (its buttons' commands) keeps it.
//
// Window thread only.
#pragma once

#include <string>
#include <vector>

#include "app/shell/menu_model.h"
#include "ui/images.h"

namespace varokan::app {

class HomeHost {
  public:
    virtual ~HomeHost() = default;

    // ----- The window -----
    // Records `view` as the view shown now.
    virtual void set_view(const std::string& view) = 0;
    // Builds the shell's menu again (the tile bar follows the view shown).
    virtual void rebuild_menu() = 0;
    // The signed-in user's menu: the edition's sections kept to the allowed views.
    virtual std::vector<MenuSection> nav_items() const = 0;
    // A line icon of the window's set; empty when none can be drawn.
    virtual ui::ThemedImage ico(const std::string& kind, const std::string& color, int size) = 0;
    // The shop's name as its settings hold it ("" when it has none).
    virtual std::string business_name() const = 0;
};

}  // namespace varokan::app
