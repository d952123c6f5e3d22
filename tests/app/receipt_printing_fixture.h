// The main window with its own store on a temporary folder, a fake print spooler (printers
// "Xprinter", the default, and "Zebra"), dialogs that record every box, a sale screen that
// records its flash messages, and the temporary folder of print files moved into the
// test's own folder. The signed-in session is the cashier "kassir1".
#pragma once

#include "app/receipts/print_file.h"

#include <gd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/lifecycle/error_log.h"
#include "app/main_window.h"
#include "app/look/colors.h"
#include "app/till_port.h"
#include "store/store_interface.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/window_fixture.h"
#include "tests/gd_pictures.h"
#include "tests/platform/fake_spooler.h"

namespace varokan::testing {

inline const std::string BOM = "\xEF\xBB\xBF";
// Why nothing prints while the fake spooler is missing for the reason "cupsd işləmir": the
// technician's words, which go to the error log.
inline const std::string NO_CUPS =
    "Çap xidməti (CUPS) əlçatan deyil: cupsd işləmir\n"
    "Quraşdırmaq üçün: sudo apt-get install cups cups-client";
// What the user reads of a printer that did not print: its name and what to check.
inline std::string printer_failed(const std::string& printer) {
    return "Printer açılmadı: " + printer + "\nPrinteri yoxlayın: qoşulub, açıqdır və kağızı var.";
}
// The one box of a text that nothing on this computer could print, as the fake dialogs
// record it: the printer missed, what to check, and the file the text waits in.
inline std::string unprinted_box(const std::string& printer, const std::filesystem::path& file) {
    return "error|Çap|Çapa göndərmək alınmadı:\n" + printer_failed(printer) +
           "\n\nSənəd bu faylda saxlanıldı:\n" + file.string();
}
// The program's error log as written so far; "" when there is none.
inline std::string error_log_text() {
    std::ifstream in(app::error_log_path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG picture of one colour, `red` its red share.
inline std::string picture(int width, int height, int red) {
    return one_colour_png(width, height, gdTrueColor(red, 20, 20));
}

// The sale screen as far as its message line goes: every flash is kept.
class FlashTill final : public app::TillPort {
  public:
    bool _pos_alive() const override { return true; }
    void _focus_search() override {}
    void _flash(const std::string& text, const std::string& color) override {
        flashes.push_back({text, color});
    }
    void _recv_flash(const std::string&, const std::string&, int = 2500) override {}
    void _fiscal_msg(bool ok, const std::string& text) override {
        flashes.push_back({text, ok ? app::COLOR_EMERALD : app::COLOR_RED});
    }
    app::TillState& till_state() override { return till_; }

    std::vector<std::pair<std::string, std::string>> flashes;  // (text, colour)

  private:
    app::TillState till_;
};

class ReceiptPrinterTest : public WindowFixture<app::MainWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        tmp = dir.path() / "tmp";
        std::filesystem::create_directories(tmp);
        if (const char* old = std::getenv("TMPDIR")) old_tmpdir = old;
        set_tmpdir(tmp.string());
        open_own_store();
        window->shop_store()->set_actor("kassir1", "Aysel Quliyeva");
        window->set_signed_in_user(
            Record{{"username", "kassir1"}, {"role", "Kassir"}, {"full_name", "Aysel Quliyeva"}});
        window->settings = window->shop_store()->get_settings();
        platform::Platform os = platform::system_platform();
        os.spooler = &spooler;
        window->set_os(os);
        dialogs = &install_fake_dialogs(*window);
        auto till = std::make_unique<FlashTill>();
        flash = till.get();
        window->set_till(std::move(till));
    }
    void TearDown() override {
        if (old_tmpdir)
            set_tmpdir(*old_tmpdir);
        else
            ::unsetenv("TMPDIR");
        WindowFixture::TearDown();
    }
    static void set_tmpdir(const std::string& path) { ::setenv("TMPDIR", path.c_str(), 1); }

    // The computer's receipt settings, as the settings page leaves them in the window.
    void set(const std::string& key, const std::string& value) { window->settings[key] = value; }
    // The shop's receipt template ("standart", "58mm", "80mm").
    void use_template(const std::string& key) {
        Record all = window->shop_store()->get_settings();
        all["business_name"] = "Çinar";
        all["receipt_template"] = key;
        ASSERT_EQ(window->shop_store()->save_settings(all), std::nullopt);
    }
    // The files in this user's print folder of the temporary folder, by name; that folder
    // is all the temporary folder holds.
    std::vector<std::string> temp_files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(tmp))
            if (entry.path() != app::print_folder()) names.push_back("outside: " + entry.path().filename().string());
        if (!std::filesystem::exists(app::print_folder())) return names;
        EXPECT_EQ(std::filesystem::status(app::print_folder()).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
        for (const auto& entry : std::filesystem::directory_iterator(app::print_folder()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    FakeSpooler spooler;
    FakeDialogs* dialogs = nullptr;
    FlashTill* flash = nullptr;
    std::filesystem::path tmp;
    std::optional<std::string> old_tmpdir;
};

}  // namespace varokan::testing
