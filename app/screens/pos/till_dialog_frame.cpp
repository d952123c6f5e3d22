/*
 * Builds the window, card and stacked widgets of a till dialog and wires up how it ends. The
 * constructor makes the window and its destroy handler, the label and place calls fill the card
 * from top to bottom in call order, and finish comes last with Escape, size, grab and focus.
 * Handlers capture plain pointers or moved callbacks, not the frame, because they run after it is
 * gone.
 */
#include "app/screens/pos/till_dialog_frame.h"

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/list_tables/list_tables.h"
#include "app/look/look.h"
#include "app/screens/pos/sale_till.h"
#include "app/screens/pos/till_host.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

TillDialogFrame::TillDialogFrame(SaleTill& till, const std::string& title, int refocus_ms,
                                 std::function<void()> ended)
    : till_(till) {
    Look& look = till.ctx().look();
    ui::Window& main = till.host().till_window();
    win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title(title);
    win->transient(main);
    win->resizable(false, false);
    SaleTill* t = &till;
    win->bind("<Destroy>", [t, refocus_ms, ended = std::move(ended), path = win->path()](const ui::Event& e) {
        // The destruction of each inner widget reaches this binding too.
        if (e.widget != path) return ui::Flow::Go;
        // Scheduled on the root because win is being destroyed and cannot carry the timer.
        t->ctx().tables().root().after(refocus_ms, [t] { t->_refocus_pos(); });
        ended();
        return ui::Flow::Go;
    });
    card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
}

ui::Label* TillDialogFrame::label(const std::string& text, const Record& font, const std::string& color,
                                  std::pair<int, int> pady) {
    // The label's own anchor places the text inside it, the one given to pack places the label in
    // the card.
    auto* l = card->make<ui::Label>(
        Record{{"text", text}, {"font", font}, {"text_color", color}, {"justify", "left"}, {"anchor", "w"}});
    l->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({pady.first, pady.second})}});
    return l;
}

void TillDialogFrame::release_later(SaleTill& till, std::shared_ptr<void> holder) {
    // The callback does nothing; it carries the pointer, which is let go when the event loop drops
    // the finished callback.
    till.ctx().tables().root().after(0, [holder = std::move(holder)] {});
}

// With the card's 12 px margin and 20 px here on both sides, a window 420 wide leaves 420 - 24 -
// 40 = 356 for the widget.
void TillDialogFrame::place(ui::Widget* w, std::pair<int, int> pady) {
    w->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({pady.first, pady.second})}});
}

void TillDialogFrame::finish(int width, int height, int grab_ms, ui::Entry* first, std::function<void()> close) {
    win->bind("<Escape>", [close = std::move(close)](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    DialogKit::_center_dialog(win, width, height);
    ui::Toplevel* w = win;
    // Tk refuses a grab on a window that is not viewable yet, hence the delay.
    w->after(grab_ms, [w, first] {
        w->grab_set();
        first->focus();
    });
}

}  // namespace varokan::app
