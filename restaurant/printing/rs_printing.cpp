// The front office's print path: every document it prints is a list of styled lines that
// goes to the receipt printer (or a preparation station's printer) as one job. A document
// that reaches no printer is kept as a text file, and told once.
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "app/dialogs/dialogs_service.h"
#include "devices/printing.h"
#include "restaurant/zidezizadev.h"
#include "store/shop_settings.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

// The setting `key` of this computer, or `fallback` when it is empty.
std::string setting_or(const Record& settings, const std::string& key,
                       const std::string& fallback) {
    const std::string value = text_of(member(settings, key));
    return value.empty() ? fallback : value;
}

// Receipts and pre-bills carry the shop logo; tickets and reports do not.
bool has_logo(const std::string& name) {
    return name.rfind("cek_", 0) == 0 || name.rfind("hesab_", 0) == 0;
}

// `text` centred in `cols` characters; a text that fills the line stays as it is. An odd
// gap on an odd line width puts the extra space on the left.
std::string centred(const std::string& text, int cols) {
    const int len = static_cast<int>(char_count(text));
    if (len >= cols) return text;
    const int missing = cols - len;
    const int left = missing / 2 + (missing % 2 == 1 && cols % 2 == 1 ? 1 : 0);
    return std::string(left, ' ') + text + std::string(missing - left, ' ');
}

// The lines as plain text: barcodes and QR codes left out, centred lines centred, every
// other line as it stands.
std::string plain_text(const std::vector<devices::EscposLine>& lines, int cols) {
    std::string text;
    bool first = true;
    for (const devices::EscposLine& line : lines) {
        if (line.style == "BAR" || line.style == "QR") continue;
        if (!first) text += '\n';
        first = false;
        text += line.style.find('C') != std::string::npos ? centred(line.text, cols) : line.text;
    }
    return text;
}

// The plain text of a document for a printer of its own (a station's tickets), set in a
// font on that printer; a failure keeps the text in its file and is told once.
bool print_text_on(ZidezizaDev& w, const std::string& printer, const std::string& text,
                   const std::string& name, int cols) {
    try {
        devices::TextPrintOptions options;
        options.cols = cols;
        options.title = std::string(devices::JOB_TITLE) + " " + name;
        devices::print_text(printer, text, options, *w.os().spooler);
        return true;
    } catch (const std::exception& e) {
        return w.receipt_printer()._print_failed(text, name, e);
    }
}

}  // namespace

int ZidezizaDev::_rs_cols() {
    return receipt_template_of(shop_store()->receipt_template()).line_chars;
}

void ZidezizaDev::_rs_pair(std::vector<devices::EscposLine>& out, int w, const std::string& label,
                           const std::string& val, const std::string& style) {
    const int room = w - static_cast<int>(char_count(val));
    const std::string left = cut_chars(label, static_cast<size_t>(std::max(1, room - 1)));
    const int pad = std::max(0, room - static_cast<int>(char_count(left)));
    out.push_back({left + std::string(pad, ' ') + val, style});
}

bool ZidezizaDev::_rs_print(const std::vector<devices::EscposLine>& lines, const std::string& name,
                            const std::string& printer) {
    const int cols = _rs_cols();
    platform::Spooler& spooler = *os().spooler;
    try {
        const std::string mode = setting_or(settings, "receipt_print_mode", "escpos");
        if (mode == "escpos" && devices::has_win32print(spooler)) {
            devices::EscposOptions options;
            options.cols = cols;
            options.charset = setting_or(settings, "receipt_charset", "ascii");
            options.logo = has_logo(name) ? receipt_printer()._receipt_logo(cols) : std::string();
            const std::string target =
                printer.empty() ? text_of(member(settings, "receipt_printer")) : printer;
            devices::print_escpos_lines(target, lines, options, spooler);
            return true;
        }
    } catch (const std::exception& e) {
        // Not printed again another way: the text waits in its file, and one box (or, for
        // a report, the report on screen) says which printer failed and why.
        return receipt_printer()._print_failed(plain_text(lines, cols), name, e);
    }
    // A document for a printer of its own (a station's tickets) is set in a font on that
    // printer: handed to the receipt printer it would never reach the kitchen.
    if (!printer.empty()) return print_text_on(*this, printer, plain_text(lines, cols), name, cols);
    return cash_desk()._print_text(plain_text(lines, cols), name);
}

}  // namespace varokan::restaurant
