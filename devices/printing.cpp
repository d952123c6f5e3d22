/*
 * Prints through the spooler handed in by the caller, as raw ESC/POS bytes or as text rendered to
 * a PDF. The print calls settle on a printer name, build the whole job in memory and then hand it
 * over in one spooler call. Queries turn spooler exceptions into false, an empty result or a
 * reason text, while the print calls turn them into LabelErrors the user can read. Since a failed
 * query for the default printer looks the same as having none, print_text checks that printing is
 * available before it picks a printer.
 */
#include "devices/printing.h"

#include "devices/text_pdf.h"
#include "platform/autostart.h"

namespace varokan::devices {

using platform::SpoolerError;

namespace {

constexpr const char* INSTALL_COMMAND = "sudo apt-get install cups cups-client";
constexpr const char* NO_TEXT_FONT =
    "Şriftlə çap üçün lazım olan şrift quraşdırılmayıb.\n"
    "Quraşdırmaq üçün: sudo apt-get install fonts-noto-mono";

// The spooler's reason for being out of reach; empty when it answers.
std::string spooler_problem(platform::Spooler& spooler) {
    // A thrown error counts as a reason too, so callers need only test the result for being empty.
    try {
        return spooler.problem();
    } catch (const std::exception& e) {
        return e.what();
    }
}

std::string program_path() {
    try {
        return platform::running_program();
    } catch (const std::exception&) {
        return "varokan";
    }
}

// The printer to use: the one named, else the default one; empty when there is neither.
std::string chosen_printer(const std::string& printer, platform::Spooler& spooler) {
    // A given name is not checked against the printer list; a wrong one shows up only when the job
    // is sent.
    return printer.empty() ? default_printer(spooler) : printer;
}

// Sends a job, every spooler failure given to the user as the printer not opening.
template <class Send>
void send_reported(const std::string& printer, Send send) {
    // Only SpoolerError is translated, whatever its stage; other exceptions from `send` pass
    // through unchanged.
    try {
        send();
    } catch (const SpoolerError& e) {
        throw printer_failure(printer, e.reason());
    }
}

// Splits with the same plain_lines as print_escpos, so both ways of printing break a text at the
// same places; only the text of each line is kept.
std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    for (const EscposLine& line : plain_lines(text)) lines.push_back(line.text);
    return lines;
}

TextPage page_of(const std::string& printer, platform::Spooler& spooler) {
    const std::optional<platform::PageSize> size = spooler.page_size(printer);
    // A printer that reports no page size still prints, on the default page.
    if (!size) return DEFAULT_TEXT_PAGE;
    return TextPage{size->width, size->height, size->left, size->right};
}

}  // namespace

std::string open_failed(const std::string& printer) {
    return "Printer açılmadı: " + printer + "\n" + CHECK_PRINTER;
}

LabelError printer_failure(const std::string& printer, const std::string& reason) {
    return LabelError(open_failed(printer), reason);
}

bool has_win32print(platform::Spooler& spooler) {
    try {
        return spooler.available();
    } catch (...) {
        return false;
    }
}

bool has_win32(platform::Spooler& spooler) {
    try {
        // The font is looked for only once the spooler has answered.
        return has_win32print(spooler) && text_font_available();
    } catch (...) {
        return false;
    }
}

std::string win32_problem(platform::Spooler& spooler) {
    const std::string reason = spooler_problem(spooler);
    if (reason.empty()) return {};
    return "Bu proqramda çap dəstəyi işləmir: çap xidməti (CUPS) əlçatan deyil.\n"
           "Proqram: " +
           program_path() +
           "\n"
           "Xəta: " +
           reason +
           "\n"
           "Quraşdırmaq üçün: " +
           INSTALL_COMMAND;
}

std::string text_print_problem(platform::Spooler& spooler) {
    if (has_win32(spooler)) return {};
    // has_win32 has just failed, so if raw printing works, the font is what is missing.
    if (has_win32print(spooler)) return NO_TEXT_FONT;
    return "Çap xidməti (CUPS) əlçatan deyil: " + spooler_problem(spooler) +
           "\nQuraşdırmaq üçün: " + INSTALL_COMMAND;
}

std::vector<std::string> list_printers(platform::Spooler& spooler) {
    try {
        return spooler.printers();
    } catch (...) {
        return {};
    }
}

std::string default_printer(platform::Spooler& spooler) {
    try {
        return spooler.default_printer();
    } catch (...) {
        return {};
    }
}

void send_raw(const std::string& printer, const std::string& bytes, platform::Spooler& spooler,
              const std::string& title) {
    try {
        spooler.send_raw(printer, title, bytes);
    } catch (const SpoolerError& e) {
        // Only a failure to open becomes the user's message; a later one is rethrown as it is, so
        // the caller can still read its stage.
        if (e.stage() == SpoolerError::Stage::Open) throw printer_failure(printer, e.reason());
        throw;
    }
}

void print_escpos_lines(const std::string& printer, const std::vector<EscposLine>& lines,
                        const EscposOptions& options, platform::Spooler& spooler) {
    const std::string name = chosen_printer(printer, spooler);
    if (name.empty()) throw LabelError(NO_RECEIPT_PRINTER);
    // Built outside send_reported, so an error in building the receipt is not blamed on the
    // printer.
    const std::string job = build_escpos_styled(lines, options);
    send_reported(name, [&] { spooler.send_raw(name, JOB_TITLE, job); });
}

void print_escpos(const std::string& printer, const std::string& text, const EscposOptions& options,
                  platform::Spooler& spooler) {
    print_escpos_lines(printer, plain_lines(text), options, spooler);
}

void open_drawer(const std::string& printer, platform::Spooler& spooler) {
    const std::string name = chosen_printer(printer, spooler);
    if (name.empty()) throw LabelError(NO_RECEIPT_PRINTER);
    send_reported(name, [&] { spooler.send_raw(name, JOB_TITLE, std::string(DRAWER_JOB)); });
}

void print_text(const std::string& printer, const std::string& text,
                const TextPrintOptions& options, platform::Spooler& spooler) {
    const std::string problem = text_print_problem(spooler);
    // Comes before the choice of printer: with the service down and no name given, the user reads
    // of "standart printer" with the true cause as detail, not NO_PRINTER.
    if (!problem.empty()) throw printer_failure(printer.empty() ? DEFAULT_PRINTER_NAME : printer, problem);
    const std::string name = chosen_printer(printer, spooler);
    if (name.empty()) throw LabelError(NO_PRINTER);
    // Without `cols` the width is 0, which leaves the longest line to set the font size.
    const TextLayout layout{options.cols.value_or(0), options.font, options.margin_mm,
                            options.title};
    std::string pdf;
    // Covers the page size query as well as the rendering; either failure is reported under the
    // chosen printer's name, and nothing has been sent yet.
    try {
        pdf = render_text_pdf(text_lines(text), page_of(name, spooler), layout);
    } catch (const std::exception& e) {
        throw printer_failure(name, e.what());
    }
    send_reported(name, [&] { spooler.send_pdf(name, options.title, pdf); });
}

}  // namespace varokan::devices
