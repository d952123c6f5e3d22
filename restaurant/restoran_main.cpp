// Entry of the restaurant edition: the splash first, then the window, built unseen,
// which reveals itself when its first screen stands.
#include <filesystem>
#include <iostream>

#include "app/app.h"
#include "app/module_setup.h"
#include "splash/splash.h"
#include "store/editions.h"
#include "store/installation.h"
#include "ui/tcl.h"

namespace fs = std::filesystem;
using namespace varokan;

namespace {

// A new installation's first password and service code exist in the clear only now; they
// are shown once, on the terminal that started the program, and kept nowhere.
void tell_new_installation(const Installation& inst) {
    std::cout << "Yeni quraşdırma yaradıldı: " << INSTALLATION_FILE << "\n"
              << "İlk giriş: istifadəçi \"" << DEFAULT_USERS().front().username
              << "\", başlanğıc şifrə \"" << DEFAULT_USERS().front().password
              << "\" (ilk girişdə dəyişdirilməlidir)\n";
    if (!inst.new_service_code.empty())
        std::cout << "Servis kodu (yalnız indi göstərilir, yazıb saxlayın): " << inst.new_service_code
                  << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    splash::show_launch("restoran");
    int status = 0;
    try {
        if (argc > 1) set_data_dir(fs::absolute(argv[1]).string());
        bool created = false;
        Installation inst = load_or_create_installation(data_dir(), &created);
        store_module_init(inst);
        if (created) tell_new_installation(inst);
        app::module_setup();
        auto window = std::make_unique<app::App>("restoran");
        window->start();
        ui::Tk::get().mainloop();
    } catch (const std::exception& e) {
        std::cerr << "Xəta: " << e.what() << "\n";
        status = 1;
    }
    splash::close_launch();
    return status;
}
