// The seller dialog of a return without a receipt: which seller had sold the goods that
// come back, so that the return is written under that seller and the seller's bonus on
// them is taken back. A modal window over the main window; Enter or the button gives the
// choice, Escape and the close box give none.
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "app/dialogs/dialog_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/sale_till.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/tcl.h"
#include "ui/window.h"
#include "app/screens/pos/seller_choice.h"

namespace varokan::app {

namespace {

constexpr int WIDTH = 400, HEIGHT = 230;
// The texts wrap inside the card (the window less its margin and the card's padding)
// rather than run past its edge in a wide font.
constexpr int TEXT_WIDTH = WIDTH - 2 * 10 - 2 * 16;
constexpr int GRAB_AFTER_MS = 100, REFOCUS_AFTER_MS = 80;

// The parts of the dialog inside its card, the button's action `confirm`.
SaleTill::ReturnSellerDialog build_seller_card(Look& look, ui::Toplevel* win,
                                               const std::vector<std::string>& names,
                                               std::function<void()> confirm) {
    SaleTill::ReturnSellerDialog dlg;
    dlg.win = win;
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", 10}});
    card->make<ui::Label>(
            Record{{"text", "\U0001F9D1\u200D\U0001F4BC  Bu mal hansı satıcı ilə satılmışdı?"},
                   {"font", font_spec(15, true)},
                   {"text_color", look._text()},
                   {"anchor", "w"},
                   {"justify", "left"},
                   {"wraplength", TEXT_WIDTH}})
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", Record::array({14, 2})}});
    card->make<ui::Label>(
            Record{{"text", "Satıcının adı qaytarmada yazılır, bonusu varsa ondan çıxılır."},
                   {"font", font_spec(12)},
                   {"text_color", look._muted()},
                   {"anchor", "w"},
                   {"justify", "left"},
                   {"wraplength", TEXT_WIDTH}})
        ->pack(Record{{"anchor", "w"}, {"padx", 16}});
    std::vector<std::string> values{NO_SELLER};
    values.insert(values.end(), names.begin(), names.end());
    dlg.menu = card->make<ui::OptionMenu>(
        Record{{"values", values}, {"height", 38}, {"corner_radius", 10}, {"font", font_spec(13)}});
    dlg.menu->set(NO_SELLER);
    dlg.menu->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({12, 6})}});
    dlg.ok = card->make<ui::Button>(Record{{"text", "Davam (Enter)"},
                                           {"height", 40},
                                           {"corner_radius", 10},
                                           {"fg_color", COLOR_EMERALD},
                                           {"hover_color", COLOR_EMERALD_HOVER},
                                           {"font", font_spec(13, true)}},
                                    std::move(confirm));
    dlg.ok->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({8, 14})}});
    return dlg;
}

}  // namespace

std::optional<std::string> SaleTill::_return_seller_dialog(const std::vector<std::string>& names) {
    ui::RootWindow& main = host_.till_window();
    auto* win = main.make<ui::Toplevel>(Record{{"fg_color", ctx_.look()._bg()}});
    win->title("Qaytarma — satıcı");
    win->transient(main);
    win->resizable(false, false);
    // Set only by the button or Enter; read once the window is gone.
    auto result = std::make_shared<std::optional<std::string>>();
    const ReturnSellerDialog outer = _ret_seller_dlg;
    try {
        _ret_seller_dlg = build_seller_card(ctx_.look(), win, names, [this, win, result] {
            const std::string v = _ret_seller_dlg.menu ? _ret_seller_dlg.menu->get() : NO_SELLER;
            *result = v == NO_SELLER ? std::string() : v;
            win->destroy();
        });
    } catch (...) {
        // A half-built dialog must not stay on the screen and take the grab.
        _ret_seller_dlg = outer;
        win->destroy();
        throw;
    }
    ui::Button* ok = _ret_seller_dlg.ok;
    win->bind("<Return>", [ok](const ui::Event&) {
        ok->invoke();
        return ui::Flow::Break;
    });
    win->bind("<Escape>", [win](const ui::Event&) {
        win->destroy();
        return ui::Flow::Break;
    });
    win->protocol_close([win] { win->destroy(); });
    // Its own size, taller only when the texts wrap to more lines than it holds.
    ui::Tk::get().update_idletasks();
    const double scale = win->scaling_factor() > 0 ? win->scaling_factor() : 1.0;
    const int content = static_cast<int>(std::ceil(win->req_height() / scale));
    DialogKit::_center_dialog(win, WIDTH, std::max(HEIGHT, content));
    win->after(GRAB_AFTER_MS, [win] {
        try {
            win->grab_set();
            win->focus_force();
        } catch (const std::exception&) {
            // Not yet viewable: the dialog works without the grab.
        }
    });
    win->wait_window();
    _ret_seller_dlg = outer;
    host_.schedule("_refocus_pos", REFOCUS_AFTER_MS, [this] { _refocus_pos(); });
    return *result;
}

}  // namespace varokan::app
