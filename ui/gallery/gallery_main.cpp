// Shows the widget gallery in a window: `ui_gallery [dark] [scaling]`.
#include <iostream>
#include <string>

#include "ui/gallery/gallery.h"
#include "ui/theme.h"
#include "ui/window.h"

int main(int argc, char** argv) {
    using namespace varokan::ui;
    try {
        if (argc > 1 && std::string(argv[1]) == "dark") set_appearance_mode("dark");
        RootWindow root(varokan::Record{{"title", "Varokan — vidcetlər"}});
        // The scaling is the second argument, so it needs a first one before it. Text that is not
        // a number makes std::stod throw, which ends in the message and exit code 1 below.
        if (argc > 2) root.set_scaling(std::stod(argv[2]));
        root.geometry("900x720");
        build_gallery(&root);
        Tk::get().mainloop();
    } catch (const std::exception& e) {
        std::cerr << "Xəta: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
