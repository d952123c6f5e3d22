// Plain receipt text on this computer's receipt printer: raw ESC/POS text, text set in a
// font through the printer's driver, or, when neither can be used, a text file in the
// temporary folder that is handed on to the print service.
#include <exception>
#include <string>

#include "app/dialogs_service.h"
#include "app/main_window.h"
#include "app/print_file.h"
#include "devices/printing.h"
#include "store/shop_settings.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

constexpr const char* PRINT_TITLE = "Çap";
constexpr const char* SEND_FAILED = "Çapa göndərmək alınmadı:\n";
constexpr const char* FILE_FAILED =
    "Çapa göndərmək alınmadı.\n\nWindows-da standart printer seçilməyib və ya printer "
    "əlçatan deyil.\nSistem mesajı: ";
constexpr const char* NO_PRINT_ACTION =
    "Birbaşa çap yalnız Windows-da işləyir.\nFaylı TXT kimi saxlayıb çap edə bilərsiniz.";
constexpr const char* UNKNOWN_ERROR = "naməlum xəta";
constexpr const char* FILE_WARNING_TITLE = "Çek Notepad ilə çap olunur";
constexpr const char* FILE_WARNING =
    "Çek printerinə birbaşa çap mümkün olmadı, ona görə çek kağıza düz oturmaya bilər.\n\n";

std::string setting_or(const Record& settings, const std::string& key,
                       const std::string& fallback) {
    const std::string value = text_of(member(settings, key));
    return value.empty() ? fallback : value;
}

// The characters a line of the shop's receipt template holds (40 for an unknown one).
int receipt_cols(StoreInterface* store) {
    return receipt_template_of(store ? store->receipt_template() : "").line_chars;
}

// A text set in a font: as wide as the receipt, the job named for its caller.
devices::TextPrintOptions font_options(int cols, const std::string& name) {
    devices::TextPrintOptions options;
    options.cols = cols;
    options.title = "Varokan " + name;
    return options;
}

}  // namespace

bool MainWindow::_print_text(const std::string& text, const std::string& name, ui::Widget*) {
    platform::Spooler& spooler = *os().spooler;
    int cols = 40;
    try {
        cols = receipt_cols(store.get());
        const std::string printer = setting_or(settings, "receipt_printer", "");
        const std::string mode = setting_or(settings, "receipt_print_mode", "escpos");
        if (mode == "escpos" && devices::has_win32print(spooler)) {
            devices::EscposOptions options;
            options.cols = cols;
            options.charset = setting_or(settings, "receipt_charset", "ascii");
            devices::print_escpos(printer, text, options, spooler);
            return true;
        }
        if (mode == "gdi" && devices::has_win32(spooler)) {
            devices::print_text(printer, text, font_options(cols, name), spooler);
            return true;
        }
    } catch (const devices::LabelError& e) {
        dialogs().error(PRINT_TITLE, e.what());
        return false;
    } catch (const std::exception& e) {
        dialogs().error(PRINT_TITLE, SEND_FAILED + std::string(e.what()));
        return false;
    } catch (...) {
        dialogs().error(PRINT_TITLE, SEND_FAILED + std::string(UNKNOWN_ERROR));
        return false;
    }
    return _print_text_file(text, name, cols);
}

// Until the styled road comes, a sale's receipt prints as its plain text.
bool MainWindow::_print_receipt(const Record& sale, ui::Widget* parent) {
    return _print_text(_receipt_text(sale), "Çek " + text_of(member(sale, "id")), parent);
}

// The way of last resort: the text goes into its file in the temporary folder, and the
// file is handed to the print service, which prints it in a font on the default printer
// (the receipt printer and its character set play no part, as with any document printed
// from a file). Without a print service the file stays for the user to print.
bool MainWindow::_print_text_file(const std::string& text, const std::string& name, int cols) {
    platform::Spooler& spooler = *os().spooler;
    const std::string problem = devices::win32_problem(spooler);
    if (!problem.empty() && !_notepad_warned) {
        _notepad_warned = true;
        dialogs().warning(FILE_WARNING_TITLE, FILE_WARNING + problem);
    }
    try {
        write_bom_text(print_file_path(name), text);
        if (!devices::has_win32(spooler)) {
            dialogs().info(PRINT_TITLE, NO_PRINT_ACTION);
            return false;
        }
        devices::print_text("", text, font_options(cols, name), spooler);
        return true;
    } catch (const std::exception& e) {
        dialogs().error(PRINT_TITLE, FILE_FAILED + std::string(e.what()));
        return false;
    } catch (...) {
        dialogs().error(PRINT_TITLE, FILE_FAILED + std::string(UNKNOWN_ERROR));
        return false;
    }
}

}  // namespace varokan::app
