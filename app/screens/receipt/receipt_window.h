// The receipt window "Çek": a stored sale (or a return receipt of the same fields) shown as
// its receipt, with printing, A4, a text file, WhatsApp and closing.
//
// The window is a snapshot: it reads the sale record and the shop settings once, while it
// is built, and never changes the sale. Every action goes to the operation that owns it
// (the receipt printer, the A4 page, the text file, WhatsApp), which reports its own
// failures. It is modal (the input grab 100 ms after it opens, the keyboard focus at
// 200 ms) and gives the focus back to the sale screen's scan entry 80 ms after it closes.
//
// A child of the main window that ends with it. Window thread only.
#pragma once

#include <string>

#include "app/app_context.h"
#include "app/receipts/receipt_layout.h"
#include "store/record.h"
#include "ui/images.h"
#include "ui/window.h"

namespace varokan::ui {
class Button;
class Frame;
class Label;
class ScrollableFrame;
}  // namespace varokan::ui

namespace varokan::app {

class ReceiptWindow : public ui::Toplevel {
  public:
    static constexpr int GRAB_MS = 100;
    static constexpr int FOCUS_MS = 200;
    static constexpr int CLOSE_AFTER_PRINT_MS = 400;
    static constexpr int REFOCUS_MS = 80;
    static constexpr int LOGO_WIDTH = 220;

    // Made by `open_receipt_window`; `owner` is the main window.
    ReceiptWindow(ui::Widget* owner, AppContext& ctx, const Record& sale);

    // The main button, Enter: the A4 page in A4 mode, else the receipt printer; the window
    // closes 400 ms after that call has returned.
    void do_print();
    // The second button: the other way of printing; the window stays open.
    void print_other();
    // The text receipt saved where the user chooses, as "cek_<id>.txt".
    void save_text();
    // The number dialog of the receipt by WhatsApp (only while sending is switched on).
    void send_whatsapp();
    // Ends the window; the sale screen gets the focus back 80 ms later.
    void close();

    bool refunded() const { return refunded_; }
    bool a4_mode() const { return a4_; }

    // What tests read: the body, the logo label (null without a logo) and the buttons
    // (`whatsapp` null while sending is off).
    ui::ScrollableFrame* body = nullptr;
    ui::Label* logo = nullptr;
    ui::Button* print_button = nullptr;
    ui::Button* other_button = nullptr;
    ui::Button* text_button = nullptr;
    ui::Button* close_button = nullptr;
    ui::Button* whatsapp = nullptr;

  private:
    void build();
    void build_bar(ui::Frame* bar);
    void bind_keys();
    // The rows of the body, top to bottom.
    void build_head();
    void build_logo();
    void build_items();
    void build_totals();
    void build_foot();
    // A plain Tk label of the body's texts and the pixel its packing adds below it.
    struct Text {
        ui::Widget* label;
        int odd;
    };
    // A text label in `parent`, with Tk options `extra`.
    Text text_label(ui::Widget* parent, const std::string& text, const Record& font,
                    const std::string& color, ui::Words extra = {});
    // Packs `text` with Tk pack options `options` and the logical padding `padx` and `pady`
    // (a number or [above, below]).
    void pack_text(const Text& text, ui::Words options, int padx, const Record& pady);
    // A centred text of the body.
    ui::Widget* line(const std::string& text, int size, const std::string& color, bool bold = false,
                     const Record& pady = 1);
    // A full-width text of the body on the left, wrapping at 330.
    ui::Widget* left_line(const std::string& text, int size, const std::string& color,
                          const Record& pady = 1);
    // A row of a text on the left and one on the right.
    void pair_row(const std::string& left, const std::string& right, const Record& left_font,
                  const Record& right_font, const std::string& left_color,
                  const std::string& right_color, const Record& pady = 1);
    void separator(int pady);
    // The text receipt in the shop's template.
    std::string receipt_text_of() const;

    AppContext& ctx_;
    Record sale_;
    Record shop_;  // the shop settings as the window held them at opening
    ReceiptSources sources_;
    bool refunded_ = false;
    bool returned_ = false;  // a negative total: a return without a receipt or a return slip
    bool a4_ = false;
    ui::ThemedImage logo_image_;  // the logo's photos live as long as the window
};

// The main window that owns the receipt windows and their dialogs; null while the window
// has no page area (nothing is built yet).
ui::Window* receipt_owner(AppContext& ctx);

// Opens the modal receipt window for `sale` over the main window; returns once it is
// built, without waiting for it to close. Null when there is no main window.
ReceiptWindow* open_receipt_window(AppContext& ctx, const Record& sale);

}  // namespace varokan::app
