/*
 * Shows one employee's pairing code in a modal window, at most one at a time. A static slot owns
 * the window object: opening a new one first closes the one still shown, then replaces the object
 * and wakes the bridge if this computer has one. Every way of closing meets in one clean-up that
 * destroys the Tk window, clears the widget pointers and drops the picture. Only the button goes
 * on to start the caller's callback, by a timer on the main window.
 */
#include "app/screens/settings/vrmobil/pairing_qr_window.h"

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/modal_window.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/phone_counts/phone_bridge_of.h"
#include "app/screens/pos/font_spec.h"
#include "net/vrbridge_bridge.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/qr_picture.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr int QR_GRAB_AFTER_MS = 120;
constexpr int TEXT_WRAP = 360;

// The slot keeps the last object even after its window closed, so a filled slot does not mean a
// window is on screen; callers ask open() as well.
std::unique_ptr<PairingQrWindow>& qr_window_slot() {
    static std::unique_ptr<PairingQrWindow> slot;
    return slot;
}

}  // namespace

PairingQrWindow::PairingQrWindow(AppContext& ctx, const std::string& text, const std::string& uname,
                                 std::function<void()> after_ready)
    : ctx_(ctx), after_ready_(std::move(after_ready)) {
    build(text, uname);
}

// No Tk call here: the window ends with the program's windows, and the object may outlive
// the interpreter.
PairingQrWindow::~PairingQrWindow() = default;

// Tk can destroy the window along with its parent without end() running, which leaves win set. The
// saved path is therefore checked too, and win is not followed here.
bool PairingQrWindow::open() const { return win && ui::window_exists(path_); }

void PairingQrWindow::build(const std::string& text, const std::string& uname) {
    Look& look = ctx_.look();
    win = modal_toplevel(ctx_, "Varokan Mobil — telefon qoş");
    // Without a window the widget pointers stay null and the path empty, so open() answers false.
    if (!win) return;
    path_ = win->path();
    win->resizable(false, false);
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    card->make<ui::Label>(
            Record{{"text", "📲  Telefonla oxudun"}, {"font", font_spec(20, true)}, {"text_color", look._text()}})
        ->pack(Record{{"pady", pad(18, 2)}});
    who = card->make<ui::Label>(Record{{"text", "Varokan Mobil → «QR ilə qoşul». İşçi: " + uname +
                                                    "\nKod 10 dəqiqə etibarlıdır, bir dəfə işləyir."},
                                       {"font", font_spec(13)},
                                       {"text_color", look._muted()},
                                       {"wraplength", TEXT_WRAP},
                                       {"justify", "center"}});
    who->pack();
    // A text too long for a QR code gives no pixels; image_ then stays unset and the red line
    // takes the picture's place, while the rest of the window is built as usual.
    const ui::Pixels qr = ui::qr_pixels(text, QR_SIDE);
    if (!qr.empty()) image_ = ui::ThemedImage::from_pixels(qr, QR_SIDE, QR_SIDE);
    if (image_) {
        picture = card->make<ui::Label>(Record{{"text", ""}, {"image", image_.option_for(*card)}});
        picture->pack(Record{{"padx", 24}, {"pady", 14}});
    } else {
        picture = card->make<ui::Label>(Record{{"text", "QR çəkilmədi: mətn QR koda sığmadı"},
                                               {"font", font_spec(13)},
                                               {"text_color", COLOR_RED},
                                               {"wraplength", 360}});
        picture->pack(Record{{"padx", 24}, {"pady", 20}});
    }
    card->make<ui::Label>(Record{{"text", "Bu QR-ı başqalarına göstərməyin — mağazanın açarıdır."},
                                 {"font", font_spec(12, true)},
                                 {"text_color", COLOR_AMBER},
                                 {"wraplength", TEXT_WRAP},
                                 {"justify", "center"}})
        ->pack();
    ready_btn = card->make<ui::Button>(Record{{"text", "Hazırdır"},
                                              {"height", 40},
                                              {"corner_radius", 12},
                                              {"fg_color", COLOR_EMERALD},
                                              {"hover_color", COLOR_EMERALD_HOVER},
                                              {"font", font_spec(14, true)}},
                                       [this] { ready(); });
    ready_btn->pack(Record{{"fill", "x"}, {"padx", 24}, {"pady", pad(12, 18)}});
    win->bind("<Escape>", [this](const ui::Event&) {
        dismiss();
        return ui::Flow::Break;
    });
    win->protocol_close([this] { dismiss(); });
    // 420 across; as tall as the texts wrapped beside the code need (560 cut the button off).
    DialogKit::_fit_dialog(win, card, 420);
    modal_after(win, QR_GRAB_AFTER_MS);
}

void PairingQrWindow::end() {
    // A second call finds win null and destroys nothing, so closing twice does no more than
    // closing once.
    if (open()) win->release_and_destroy();
    win = nullptr;
    picture = who = nullptr;
    ready_btn = nullptr;
    image_ = {};  // the picture of the key goes with the window
}

void PairingQrWindow::ready() {
    // The timer gets its own copy of the callback, so it still fires if a newer pairing window has
    // replaced this object meanwhile. It is set on the main window because end() destroys win
    // first.
    std::function<void()> then = after_ready_;
    ui::Widget* root = dynamic_cast<ui::Widget*>(&ctx_);
    end();
    if (then && root) root->after(READY_AFTER_MS, then);
}

void PairingQrWindow::dismiss() { end(); }

PairingQrWindow& open_pairing_qr(AppContext& ctx, const std::string& text, const std::string& uname,
                                 std::function<void()> after_ready) {
    auto& slot = qr_window_slot();
    // dismiss() closes the old window without starting its callback. The assignment below then
    // frees the old object, so a reference returned earlier ends with the next call.
    if (slot && slot->open()) slot->dismiss();
    slot = std::make_unique<PairingQrWindow>(ctx, text, uname, std::move(after_ready));
    if (net::MobileBridge* bridge = phone_bridge_of(ctx)) bridge->push_now();
    return *slot;
}

PairingQrWindow* pairing_qr_open() {
    auto& slot = qr_window_slot();
    return slot && slot->open() ? slot.get() : nullptr;
}

}  // namespace varokan::app
