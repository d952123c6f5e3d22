// The frame the cart's line dialogs share (quantity, price, box unit): a modal window over
// the main window, not resizable, one rounded card, the entry filled and selected, Enter
// confirms, Escape and the close box close without a change, the grab and the focus 100 ms
// after opening, and the search entry focused again 80 ms after every close. Errors of the
// typed value show in red on the dialog's own hint line.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/dialogs/dialog_kit.h"
#include "app/kits/widget_ref.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/cart_lines.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/sale_till.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {

CartLine* SaleTill::_cart_line_of(const std::string& pid) {
    if (pid.empty()) return nullptr;
    for (CartLine& line : cart().lines)
        if (line_pid(line) == pid) return &line;
    return nullptr;
}

ui::Frame* SaleTill::_line_dialog_open(const std::string& title, const std::string& kind,
                                       const std::string& pid) {
    // A second dialog never stacks over the first: the first closes without a change.
    if (_line_dialog_win()) _line_dialog_close();
    Look& look = ctx_.look();
    auto* win = host_.till_window().make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title(title);
    win->transient(host_.till_window());
    win->resizable(false, false);
    _line_dlg = LineDialog{};
    _line_dlg.win = win;
    _line_dlg.win_path = win->path();
    _line_dlg.kind = kind;
    _line_dlg.pid = pid;
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", 10}});
    return card;
}

void SaleTill::_line_dialog_entry(ui::Frame* card, const std::string& text, int pad_y) {
    auto* entry = card->make<ui::Entry>(Record{{"height", 46}, {"width", 200}, {"corner_radius", 10},
                                               {"justify", "center"}, {"font", font_spec(22, true)}});
    entry->pack(Record{{"padx", 16}, {"pady", pad_y}});
    entry->insert("0", text);
    entry->select_all();
    _line_dlg.entry = entry;
}

void SaleTill::_line_dialog_ok(ui::Frame* card, std::function<void()> ok) {
    auto* button = card->make<ui::Button>(Record{{"text", "OK (Enter)"}, {"height", 40}, {"corner_radius", 10},
                                                 {"fg_color", COLOR_EMERALD},
                                                 {"hover_color", COLOR_EMERALD_HOVER},
                                                 {"font", font_spec(13, true)}},
                                          ok);
    button->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({8, 14})}});
    _line_dlg.ok = button;
    for (const char* key : {"<Return>", "<KP_Enter>"})
        _line_dlg.entry->bind(key, [ok](const ui::Event&) {
            ok();
            return ui::Flow::Break;
        });
}

void SaleTill::_line_dialog_show(int width, int height) {
    ui::Toplevel* win = _line_dlg.win;
    win->bind("<Escape>", [this, win](const ui::Event&) {
        if (_line_dlg.win == win) _line_dialog_close();
        return ui::Flow::Break;
    });
    win->protocol_close([this, win] {
        if (_line_dlg.win == win) _line_dialog_close();
    });
    // The dialog's own size, taller only when its texts wrap to more lines than it holds.
    ui::Tk::get().update_idletasks();
    const double scale = win->scaling_factor() > 0 ? win->scaling_factor() : 1.0;
    const int content = static_cast<int>(std::ceil(win->req_height() / scale));
    DialogKit::_center_dialog(win, width, std::max(height, content));
    win->after(100, [win, entry = _line_dlg.entry] {
        try {
            win->grab_set();
        } catch (const std::exception&) {
            // Not yet viewable: the dialog works without the grab.
        }
        entry->focus();
    });
}

ui::Toplevel* SaleTill::_line_dialog_win() {
    if (!_line_dlg.win) return nullptr;
    if (!ref_live(&host_.till_window(), WidgetRef{_line_dlg.win, _line_dlg.win_path})) {
        _line_dlg = LineDialog{};
        return nullptr;
    }
    return _line_dlg.win;
}

void SaleTill::_line_dialog_close() {
    ui::Toplevel* win = _line_dialog_win();
    _line_dlg = LineDialog{};
    if (!win) return;
    win->release_and_destroy();
    host_.schedule("_refocus_pos", 80, [this] { _refocus_pos(); });
}

void SaleTill::_line_dialog_error(const std::string& text) {
    if (_line_dlg.hint) _line_dlg.hint->configure(Record{{"text", text}, {"text_color", COLOR_RED}});
}

}  // namespace varokan::app
