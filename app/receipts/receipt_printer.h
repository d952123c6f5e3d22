// This computer's receipt printer as the window uses it: the receipt of a sale (styled with
// the shop logo, or as plain text), plain till texts, the shop logo kept for the window's
// life, and documents that reached no printer. The window holds one and hands the cash
// desk's printing calls on to it.
//
// The settings `receipt_print_mode`, `receipt_printer`, `receipt_charset` and `cash_drawer`
// are this computer's own (a LAN client keeps them locally).
//
// Window thread only.
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/receipts/receipt_layout.h"
#include "devices/escpos.h"
#include "store/record.h"

namespace varokan::ui {
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

class ReceiptPrinter {
  public:
    // How a document that reached no printer is told: its text (possibly empty), its
    // name and the message naming the printer, the cause and where the file lies.
    using FailureView = std::function<void(const std::string& text, const std::string& name,
                                           const std::string& message)>;
    // Prints for the window `ctx` (its store, meta settings, dialogs and print service)
    // with this computer's `settings`, which the window keeps; `show_failure` tells the
    // user of a document that reached no printer.
    ReceiptPrinter(AppContext& ctx, const Record& settings, FailureView show_failure);
    virtual ~ReceiptPrinter() = default;

    // Prints plain text on the receipt printer as the document `name`: raw ESC/POS text in
    // the "escpos" mode, set in a font in the "gdi" mode, else through a text file of the
    // temporary folder. Each failure is told once through the failure view; true when the
    // text was handed to a printer or the file was handed on for printing.
    bool _print_text(const std::string& text, const std::string& name);
    // The receipt of a sale on this computer's receipt printer: in the "escpos" mode (also
    // when no mode is set) with raw printing available, the styled receipt with the logo,
    // in the template's width and the receipt character set; otherwise its plain text
    // through the window's `_print_text` (over `parent`) as "cek_" + the sale's id. Failures are boxes titled "Çap" (a
    // failed styled job is not printed again as text); true only when a printer or the
    // print service took the job.
    bool _print_receipt(const Record& sale, ui::Widget* parent = nullptr);
    // A document `name` that reached no printer: its text is kept in its file in the
    // temporary folder (print_file.h), and the failure view tells the user once which
    // printer did not print and what to check (the message of a devices::LabelError, else
    // this computer's receipt printer) and where the file lies, or why it could not be
    // written either; the technical detail goes to the error log. Always false: nothing
    // was printed.
    bool _print_failed(const std::string& text, const std::string& name, const std::exception& error);
    // The failure message in an error box titled "Çap".
    void _print_failure_box(const std::string& message);

    // -- Documents of styled lines (a restaurant's receipts, pre-bills, kitchen tickets and
    // reports).
    // The characters a line of the shop's receipt template holds (40 for an unknown
    // template); the store is asked each time, and a failure to read it is not caught.
    int _receipt_cols();
    // Prints `lines` as the document `name` ("cek_12", "hesab_12", "metbex_12",
    // "x_hesabat", "z_3", "test"): one ESC/POS job on `printer` (empty: the receipt
    // printer) in the "escpos" mode when raw printing works, receipts and pre-bills ("cek_",
    // "hesab_") with the shop logo; else as plain text (`lines_text`): set in a font on
    // `printer` when one is named, otherwise through the window's cash desk `_print_text`.
    // A document that reaches no printer waits in its text file and is told once
    // (`_print_failed`); true when the job was handed over. A failure to read the receipt
    // template is not caught.
    bool _print_lines(const std::vector<devices::EscposLine>& lines, const std::string& name,
                      const std::string& printer = "");

    // -- The receipt of a sale (receipt_sources.cpp): the layouts of receipt_layout.h fed
    // with the window's settings and store.
    // The plain-text receipt in the width of the template `template_`; "" means the
    // template the shop chose. A key not in the table lays it out as "standart".
    std::string _receipt_text(const Record& sale, const std::string& template_ = "");
    // The styled receipt for a printer of `w` columns.
    std::vector<devices::EscposLine> _receipt_escpos(const Record& sale, int w);
    // The payment lines under a receipt's total.
    static std::vector<PayLine> _pay_lines(const Record& sale) { return pay_lines(sale); }
    // The sale's customer through the store, or the fallback record when the store cannot
    // answer (see `safe_customer`).
    Record _safe_customer(const Record& sale);
    // The customer's code for the bonus page, when the shop publishes bonuses and the
    // customer has an id and a phone of nine digits; "" otherwise and on any failure.
    std::string _bonus_web_code(const Record& customer);
    // Notes under a sale line and text blocks after the refund block: none here; a printer
    // of an edition that prints more (a serial number, warranty terms) replaces them.
    virtual Texts _receipt_item_notes(const Record& sale, const Record& it);
    virtual Texts _receipt_sale_notes(const Record& sale);
    // What the layouts read beyond the sale, answered by the window's settings and store.
    ReceiptSources receipt_sources();
    // The shop's social links for a receipt `w` characters wide: empty without links, else
    // an empty line, "Bizi izləyin:" and a centred line per link, each followed by its QR
    // code when `qr` and the setting `social_qr` allow.
    std::vector<devices::EscposLine> _receipt_social_lines(int w, bool qr = true);

    // -- The shop logo (receipt_logo.cpp).
    // The logo settings as the store keeps them: on receipts, on A4 pages, and the size
    // ("S", "M" or "L").
    struct LogoConfig {
        bool receipt = false;
        bool a4 = false;
        std::string size = "M";
    };
    // The shop logo kept for the window's life: the PNG bytes (empty when none is stored,
    // and unread while both switches are off), its settings, and its raster bytes by dot
    // width, made once per width.
    struct LogoState {
        std::string png;
        LogoConfig cfg;
        std::map<int, std::string> rast;
    };
    // The kept logo, read from the store on first use; when the store cannot be read, no
    // logo (all switches off) until the cache is reset. Every caller shares one state.
    LogoState& _logo_state();
    // Empty until the first use; the receipt settings page resets it after changing the
    // logo or its settings, so that the next receipt reads the store again.
    std::shared_ptr<LogoState> _logo_cache;
    // The shop logo as ESC/POS raster bytes for the top of a receipt of `cols` characters
    // a line, when a logo is stored and the receipt logo is switched on; else empty.
    std::string _receipt_logo(int cols);
    // The logo's PNG bytes for a receipt shown on screen: the kept logo when one is stored
    // and the receipt logo is switched on; else empty.
    std::string _receipt_logo_png();

  private:
    // The last way of `_print_text`: the text file of `name` in the temporary folder,
    // handed to the print service when text can be printed; true when it was handed on.
    // When it cannot, the document goes to `_print_failed`.
    bool _print_text_file(const std::string& text, const std::string& name, int cols);
    bool kept_unprinted(const std::string& text, const std::string& name, const std::exception& error);
    // A failure told once: its detail, when it has one, into the error log, its message
    // through the failure view.
    void told(const std::string& text, const std::string& name, const std::string& message,
              const std::string& detail);
    AppContext& ctx_;
    const Record& settings_;
    FailureView show_failure_;
};

}  // namespace varokan::app
