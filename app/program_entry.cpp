#include "app/program_entry.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "analytics/question_entry.h"
#include "app/lifecycle/lan_server_start.h"
#include "app/look/restaurant_palette.h"
#include "app/main_window.h"
#include "app/module_setup.h"
#include "app/screens/maker_panel/shop_maker_panel.h"
#include "splash/splash.h"
#include "store/editions.h"
#include "store/installation.h"
#include "ui/tcl.h"

namespace varokan::app {

namespace fs = std::filesystem;

namespace {

// With VAROKAN_START_TIMES set, the start-up milestones are printed in milliseconds since
// the process began (for measuring start-up; nothing else changes).
void milestone(const char* what) {
    static const bool on = std::getenv("VAROKAN_START_TIMES") != nullptr;
    if (!on) return;
    std::ifstream stat("/proc/self/stat");
    std::string field;
    for (int i = 0; i < 22 && stat >> field; ++i) {
    }
    const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    timespec up{};
    clock_gettime(CLOCK_BOOTTIME, &up);
    std::cout << what << ": " << static_cast<long>((up.tv_sec + up.tv_nsec / 1e9 - started) * 1000)
              << " ms\n"
              << std::flush;
}

// Reports when the launch splash has gone, that is when the window with its first screen
// was revealed.
void report_reveal() {
    if (!splash::launch_splash()) {
        milestone("first screen");
        return;
    }
    ui::Tk::get().after(5, report_reveal);
}

}  // namespace

std::string new_installation_notice(const Installation& inst) {
    std::ostringstream text;
    text << "Yeni quraşdırma yaradıldı: " << INSTALLATION_FILE << "\n";
    if (!inst.starting_users.empty()) {
        const StartingUser& first = inst.starting_users.front();
        text << "İlk giriş: istifadəçi \"" << first.username << "\", başlanğıc şifrə \""
             << first.password << "\" (ilk girişdə dəyişdirilməlidir)\n";
    }
    if (!inst.new_service_code.empty())
        text << "Servis kodu (yalnız indi göstərilir, yazıb saxlayın): " << inst.new_service_code
             << "\n";
    if (!inst.new_fiscal_code.empty())
        text << "Vergi kassası ayarlarının parolu (yalnız indi göstərilir, yazıb saxlayın): "
             << inst.new_fiscal_code << "\n";
    return text.str();
}

void tell_new_installation(const Installation& inst, std::ostream& out) {
    out << new_installation_notice(inst) << std::flush;
    // std::cout writes through the C library's stdout, which holds everything back when
    // it is a pipe or a file; that buffer is emptied as well.
    std::fflush(stdout);
}

namespace {

// The data folder named on the command line, made when it does not exist yet, so that a
// new shop can start on a folder of its own choosing.
void use_data_folder(const std::string& arg) {
    const fs::path folder = fs::absolute(arg);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw std::runtime_error("Məlumat qovluğu yaradıla bilmədi: " + folder.string());
    set_data_dir(folder.string());
}

}  // namespace

int run_program(const std::string& mode, Edition edition, int argc, char** argv) {
    return run_program(
        mode, [&] { return std::make_unique<MainWindow>(mode, std::move(edition)); }, argc, argv);
}

int run_program(const std::string& mode,
                const std::function<std::unique_ptr<MainWindow>()>& make_window, int argc,
                char** argv) {
    splash::show_launch(mode, restaurant::splash_palette(mode));
    milestone("splash");
    int status = 0;
    try {
        if (argc > 1) use_data_folder(argv[1]);
        bool created = false;
        Installation inst = load_or_create_installation(data_dir(), &created);
        store_module_init(inst);
        analytics::use_question_engine();
        if (created) tell_new_installation(inst, std::cout);
        module_setup();
        std::unique_ptr<MainWindow> window = make_window();
        window->set_net_services(std::make_unique<LanServerServices>(*window));
        window->set_maker_panel(std::make_unique<ShopMakerPanel>(*window));
        // The dashboard's chat button and the maker panel's chat row open the chat window.
        window->chat_window_opener = [w = window.get()] { w->_vr_chat(); };
        window->start();
        report_reveal();
        ui::Tk::get().mainloop();
    } catch (const std::exception& e) {
        std::cerr << "Xəta: " << e.what() << "\n";
        status = 1;
    }
    splash::close_launch();
    return status;
}

}  // namespace varokan::app
