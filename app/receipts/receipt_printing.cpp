// Receipts and other till texts on this computer's receipt printer: a sale's receipt in its
// styled ESC/POS layout with the shop logo, and plain text as raw ESC/POS text, as text set
// in a font through the printer's driver, or, when neither can be used, as a text file in
// the temporary folder that is handed on to the print service, or kept there for the user
// when nothing on this computer can print it.
#include <exception>
#include <filesystem>
#include <string>
#include <utility>

#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialogs_service.h"
#include "app/lifecycle/error_log.h"
#include "app/receipts/print_file.h"
#include "app/receipts/receipt_printer.h"
#include "devices/printing.h"
#include "platform/platform.h"
#include "store/shop_settings.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

constexpr const char* PRINT_TITLE = "Çap";
constexpr const char* SEND_FAILED = "Çapa göndərmək alınmadı:\n";
constexpr const char* FILE_KEPT = "\n\nSənəd bu faylda saxlanıldı:\n";
constexpr const char* FILE_NOT_KEPT = "\n\nSənədi fayla yazmaq da alınmadı: ";
constexpr const char* UNKNOWN_ERROR = "naməlum xəta";
constexpr const char* NOT_WRITTEN = "Sənəd çap faylına yazılmadı.";

std::string setting_or(const Record& settings, const std::string& key,
                       const std::string& fallback) {
    const std::string value = text_of(member(settings, key));
    return value.empty() ? fallback : value;
}

// The way of printing this computer is set to; not set means raw ESC/POS.
std::string print_mode(const Record& settings) {
    return setting_or(settings, "receipt_print_mode", "escpos");
}

// The printer a document failed to reach, as the user knows it: the receipt printer of
// this computer, else the system's default printer.
std::string shown_printer(const Record& settings, platform::Spooler& spooler) {
    const std::string printer = setting_or(settings, "receipt_printer", "");
    if (!printer.empty()) return printer;
    const std::string fallback = devices::default_printer(spooler);
    return fallback.empty() ? devices::DEFAULT_PRINTER_NAME : fallback;
}

// The characters a line of the shop's receipt template holds: 40 for an unknown template,
// and also when the store cannot say which one the shop chose.
int receipt_cols(StoreInterface* store) {
    try {
        return receipt_template_of(store ? store->receipt_template() : "").line_chars;
    } catch (...) {
        return receipt_template_of("").line_chars;
    }
}

// Receipts and pre-bills carry the shop logo; tickets and reports do not.
bool has_logo(const std::string& name) {
    return name.rfind("cek_", 0) == 0 || name.rfind("hesab_", 0) == 0;
}

// Raw ESC/POS options for this computer's receipt printer, `cols` columns a layout line.
devices::EscposOptions raw_options(const Record& settings, int cols) {
    devices::EscposOptions options;
    options.cols = cols;
    options.charset = setting_or(settings, "receipt_charset", "ascii");
    return options;
}

// A text set in a font: as wide as the receipt, the job named for its caller.
devices::TextPrintOptions font_options(int cols, const std::string& name) {
    devices::TextPrintOptions options;
    options.cols = cols;
    options.title = "Varokan " + name;
    return options;
}

// What the user reads of a print failure and what the log keeps of it: the printing
// service's own message with its detail, or, for any other failure, that `printer` did
// not print, with the failure's text as the detail.
struct Failure {
    std::string message, detail;
};
Failure failure_of(const std::exception& e, const std::string& printer) {
    if (const auto* label = dynamic_cast<const devices::LabelError*>(&e)) return {label->what(), label->detail()};
    return {SEND_FAILED + devices::open_failed(printer), e.what()};
}

// A message that begins with SEND_FAILED, as a document kept in its file is told.
std::string send_failed(const std::string& message) {
    return message.rfind(SEND_FAILED, 0) == 0 ? message : SEND_FAILED + message;
}

// Runs one print step. A failure is told once through `report` (failure_of). True when the
// step went through.
template <class Report, class Step>
bool done_or_reported(const std::string& printer, Report report, Step step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        report(failure_of(e, printer));
    } catch (...) {
        report(Failure{SEND_FAILED + devices::open_failed(printer), UNKNOWN_ERROR});
    }
    return false;
}

}  // namespace

ReceiptPrinter::ReceiptPrinter(AppContext& ctx, const Record& settings, FailureView show_failure)
    : ctx_(ctx), settings_(settings), show_failure_(std::move(show_failure)) {}

bool ReceiptPrinter::_print_receipt(const Record& sale, ui::Widget* parent) {
    platform::Spooler& spooler = *ctx_.os().spooler;
    const std::string name = "cek_" + text_of(member(sale, "id"));
    const std::string shown = shown_printer(settings_, spooler);
    const auto report = [&](const Failure& f) { told("", name, f.message, f.detail); };
    if (print_mode(settings_) == "escpos" && devices::has_win32print(spooler)) {
        // The styled receipt with the logo on top. The paper is cut after it and the drawer
        // is left alone (it opens after cash movements only). A failed job is reported and
        // not printed again as text.
        return done_or_reported(shown, report, [&] {
            const int cols = receipt_cols(ctx_.shop_store());
            devices::EscposOptions options = raw_options(settings_, cols);
            const std::vector<devices::EscposLine> lines = _receipt_escpos(sale, cols);
            options.logo = _receipt_logo(cols);
            devices::print_escpos_lines(setting_or(settings_, "receipt_printer", ""), lines,
                                        options, spooler);
        });
    }
    std::string text;
    if (!done_or_reported(shown, report, [&] { text = _receipt_text(sale); })) return false;
    // Through the window's cash desk, so that a window that prints text its own way
    // prints the receipt that way too.
    return ctx_.desk()._print_text(text, name, parent);
}

bool ReceiptPrinter::_print_text(const std::string& text, const std::string& name) {
    platform::Spooler& spooler = *ctx_.os().spooler;
    const int cols = receipt_cols(ctx_.shop_store());
    const std::string printer = setting_or(settings_, "receipt_printer", "");
    const std::string mode = print_mode(settings_);
    const std::string shown = shown_printer(settings_, spooler);
    const auto report = [&](const Failure& f) { told(text, name, f.message, f.detail); };
    if (mode == "escpos" && devices::has_win32print(spooler)) {
        // The caller's lines are laid out `cols` characters wide, and the printer prints as
        // many; the raw layer keeps the last column of its width free, so it is given one
        // more column and no full line loses its last character.
        return done_or_reported(shown, report, [&] {
            devices::print_escpos(printer, text, raw_options(settings_, cols + 1), spooler);
        });
    }
    if (mode == "gdi" && devices::has_win32(spooler)) {
        return done_or_reported(shown, report, [&] {
            devices::print_text(printer, text, font_options(cols, name), spooler);
        });
    }
    return _print_text_file(text, name, cols);
}

// The way of last resort: the text goes into its file in the temporary folder, and the
// file is handed to the print service, which prints it in a font on the default printer
// (the receipt printer and its character set play no part, as with any document printed
// from a file). When text cannot be printed at all (no print service, no font), the file
// stays for the user and one box says which printer was missed, why, and where the file is.
bool ReceiptPrinter::_print_text_file(const std::string& text, const std::string& name, int cols) {
    platform::Spooler& spooler = *ctx_.os().spooler;
    const std::string shown = shown_printer(settings_, spooler);
    const std::string problem = devices::text_print_problem(spooler);
    if (!problem.empty()) return kept_unprinted(text, name, devices::printer_failure(shown, problem));
    try {
        write_bom_text(print_file_path(name), text);
    } catch (const std::exception& e) {
        told(text, name, SEND_FAILED + std::string(NOT_WRITTEN), e.what());
        return false;
    }
    return done_or_reported(
        shown, [&](const Failure& f) { told(text, name, send_failed(f.message), f.detail); },
        [&] { devices::print_text("", text, font_options(cols, name), spooler); });
}

bool ReceiptPrinter::_print_failed(const std::string& text, const std::string& name,
                                   const std::exception& error) {
    return kept_unprinted(text, name, error);
}

bool ReceiptPrinter::kept_unprinted(const std::string& text, const std::string& name,
                                    const std::exception& error) {
    const Failure f = failure_of(error, shown_printer(settings_, *ctx_.os().spooler));
    std::string message = send_failed(f.message);
    try {
        const std::filesystem::path file = print_file_path(name);
        write_bom_text(file, text);
        message += FILE_KEPT + file.string();
    } catch (const std::exception& e) {
        message += FILE_NOT_KEPT + std::string(e.what());
    }
    told(text, name, message, f.detail);
    return false;
}

void ReceiptPrinter::told(const std::string& text, const std::string& name, const std::string& message,
                          const std::string& detail) {
    if (!detail.empty()) log_note(ctx_.mode(), "çap olunmadı: " + name + "\n" + detail);
    show_failure_(text, name, message);
}

int ReceiptPrinter::_receipt_cols() {
    return receipt_template_of(ctx_.shop_store()->receipt_template()).line_chars;
}

bool ReceiptPrinter::_print_lines(const std::vector<devices::EscposLine>& lines,
                                  const std::string& name, const std::string& printer) {
    const int cols = _receipt_cols();
    platform::Spooler& spooler = *ctx_.os().spooler;
    try {
        if (print_mode(settings_) == "escpos" && devices::has_win32print(spooler)) {
            devices::EscposOptions options = raw_options(settings_, cols);
            options.logo = has_logo(name) ? _receipt_logo(cols) : std::string();
            const std::string target =
                printer.empty() ? setting_or(settings_, "receipt_printer", "") : printer;
            devices::print_escpos_lines(target, lines, options, spooler);
            return true;
        }
    } catch (const std::exception& e) {
        // Not printed again another way: the text waits in its file, and one box (or, for
        // a report, the report on screen) says which printer failed and why.
        return _print_failed(lines_text(lines, cols), name, e);
    }
    const std::string text = lines_text(lines, cols);
    // A document for a printer of its own (a station's tickets) is set in a font on that
    // printer: handed to the receipt printer it would never reach the kitchen.
    if (printer.empty()) return ctx_.desk()._print_text(text, name);
    try {
        devices::print_text(printer, text, font_options(cols, name), spooler);
        return true;
    } catch (const std::exception& e) {
        return _print_failed(text, name, e);
    }
}

void ReceiptPrinter::_print_failure_box(const std::string& message) {
    ctx_.dialogs().error(PRINT_TITLE, message);
}

}  // namespace varokan::app
