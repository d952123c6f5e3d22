// A Tcl event command owned by a kit object rather than by a widget: the kits that bind
// to every widget's presses (popup menus, the range calendar, touch scrolling) make one
// and it is deleted when the kit ends, while its interpreter still runs.
//
// Window thread only.
#pragma once

#include <string>

#include "ui/tcl.h"

namespace varokan::app {

class KitCommand {
  public:
    KitCommand() = default;
    KitCommand(const KitCommand&) = delete;
    KitCommand& operator=(const KitCommand&) = delete;
    ~KitCommand() {
        if (!name_.empty() && ui::Tk::exists() && ui::Tk::generation() == generation_)
            ui::Tk::get().forget(name_);
    }

    // Makes the command that runs `fn` and gives its script for `bind`.
    std::string make(ui::EventCallback fn) {
        if (!name_.empty() && ui::Tk::exists() && ui::Tk::generation() == generation_)
            ui::Tk::get().forget(name_);
        name_ = ui::Tk::get().event_command(std::move(fn));
        generation_ = ui::Tk::generation();
        return ui::Tk::bind_script(name_);
    }

  private:
    std::string name_;
    int generation_ = 0;
};

}  // namespace varokan::app
