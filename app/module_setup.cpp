#include "app/module_setup.h"

#include "ui/theme.h"

namespace varokan::app {

void module_setup() {
    ui::set_appearance_mode("light");
    ui::load_theme("green");
}

}  // namespace varokan::app
