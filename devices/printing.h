// Printing on this computer's printers through the print spooler: the printer list, raw
// receipt jobs in ESC/POS, the cash drawer pulse, and text set in a font. The spooler is
// the system's unless a caller (a test) hands in another.
//
// Each call waits for the spooler at most its time limit (platform/printing.h). Failures
// the user must see are LabelError with a complete message.
//
// Threads: any thread; the system spooler is made once, on first use, and each call opens a
// connection of its own to it. A call may wait on the calling thread up to its time limit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "devices/escpos.h"
#include "devices/label_error.h"
#include "platform/printing.h"

namespace varokan::devices {

inline constexpr const char* NO_RECEIPT_PRINTER =
    "Çek printeri seçilməyib (Parametrlər → Çek printeri).";
inline constexpr const char* NO_PRINTER =
    "Printer tapılmadı. Sistemdə standart printer seçin və ya Parametrlərdə çek printerini "
    "seçin.";
inline constexpr const char* JOB_TITLE = "Varokan";
// The printer as the user knows it when none is named: the system's default one.
inline constexpr const char* DEFAULT_PRINTER_NAME = "standart printer";
// What the user can do about a printer that did not print.
inline constexpr const char* CHECK_PRINTER = "Printeri yoxlayın: qoşulub, açıqdır və kağızı var.";

// Whether raw jobs can be printed on this computer (the spooler answers). Never throws.
bool has_win32print(platform::Spooler& spooler = platform::system_spooler());
// Whether text can also be printed with a font: raw printing works and a fixed-pitch font
// with the Azerbaijani letters is installed. Never throws.
bool has_win32(platform::Spooler& spooler = platform::system_spooler());
// Empty when raw printing works; otherwise a text of several lines for the log: that
// printing support is missing, the program, the spooler's reason and how to install it.
std::string win32_problem(platform::Spooler& spooler = platform::system_spooler());

// Empty when text can be set in a font and printed (has_win32); otherwise why not, for
// the log in a line or two: the print service out of reach with its reason, or the font
// missing, each with what installs it. Never throws.
std::string text_print_problem(platform::Spooler& spooler = platform::system_spooler());

// The printers in the spooler's order; empty when it cannot be asked. Never throws.
std::vector<std::string> list_printers(platform::Spooler& spooler = platform::system_spooler());
// The default printer; empty when there is none or it cannot be asked. Never throws.
std::string default_printer(platform::Spooler& spooler = platform::system_spooler());

// Sends `bytes` to `printer` as one raw job. A printer that cannot be reached or opened
// throws printer_failure (the spooler's reason as its detail); a failure after the job was
// made passes through as platform::SpoolerError.
void send_raw(const std::string& printer, const std::string& bytes,
              platform::Spooler& spooler = platform::system_spooler(),
              const std::string& title = JOB_TITLE);

// Prints the lines as one raw ESC/POS receipt (build_escpos_styled). An empty printer
// means the default printer; without one it throws LabelError NO_RECEIPT_PRINTER. Any
// spooler failure throws printer_failure.
void print_escpos_lines(const std::string& printer, const std::vector<EscposLine>& lines,
                        const EscposOptions& options = {},
                        platform::Spooler& spooler = platform::system_spooler());
// The same for a plain text, split into lines.
void print_escpos(const std::string& printer, const std::string& text,
                  const EscposOptions& options = {},
                  platform::Spooler& spooler = platform::system_spooler());
// Sends DRAWER_JOB to the printer, with the failures of print_escpos_lines.
void open_drawer(const std::string& printer,
                 platform::Spooler& spooler = platform::system_spooler());

struct TextPrintOptions {
    std::optional<int> cols;
    std::string title = JOB_TITLE;
    std::string font = "Consolas";
    double margin_mm = 1.5;
};

// Prints the text with a font, through the printer's driver, as one job named `title`:
// carriage returns dropped, split at line feeds, the font sized so that the larger of
// `cols` and the longest line fills the printable width. Throws printer_failure when text
// printing is not available (text_print_problem as its detail) and when the job fails, and
// LabelError NO_PRINTER when there is no printer.
void print_text(const std::string& printer, const std::string& text,
                const TextPrintOptions& options = {},
                platform::Spooler& spooler = platform::system_spooler());

// "Printer açılmadı: " + printer + "\n" + CHECK_PRINTER: what the user reads of a printer
// that did not print.
std::string open_failed(const std::string& printer);
// The error of a printer that did not print: open_failed as its message, `reason` (the
// print service's words) as its detail.
LabelError printer_failure(const std::string& printer, const std::string& reason);

}  // namespace varokan::devices
