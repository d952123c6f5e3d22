/*
 * Builds the notes window and keeps its list in step with the store. `open` creates the object,
 * lets it own itself through `self_` and then builds the widgets; `fill` redraws the rows whenever
 * the check box, a row or the editor asks for it. Callbacks given to others hold the object
 * weakly, so they cannot prolong its life. Closing and outside destruction both null `win` and
 * drop `self_`, which is how later calls know the window has gone.
 */
#include "app/screens/home/notes_window.h"

#include <utility>

#include "app/app_context.h"
#include "app/list_tables/list_tables.h"
#include "app/look/look.h"
#include "app/screens/home/note_dialog.h"
#include "app/screens/suppliers/window_parts.h"
#include "app/shell/window_places.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"

namespace varokan::app {

std::shared_ptr<NotesWindow> NotesWindow::open(AppContext& ctx) {
    std::shared_ptr<NotesWindow> w(new NotesWindow(ctx));
    // Must be set before `build`, whose first `fill` makes a refresher from `self_`.
    w->self_ = w;
    last_ = w;
    w->build();
    return w;
}

void NotesWindow::build() {
    Look& look = ctx_.look();
    ui::Widget& main = ctx_.tables().root();
    win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title("Qeydlər");
    win->transient(main);
    win_remember(ctx_, win, "notes", "680x560");
    // The path test ignores destroyed child widgets. Moving `self_` out may free this object at
    // the end of the block, so nothing after it touches a member.
    win->bind("<Destroy>", [this, path = win->path()](const ui::Event& e) {
        if (e.widget == path) {
            win = nullptr;
            std::shared_ptr<NotesWindow> keep = std::move(self_);
        }
        return ui::Flow::Go;
    });
    grab_later(win);

    auto* head = win->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    head->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({14, 6})}});
    head->make<ui::Label>(Record{{"text", "📝  Qeydlər"},
                                 {"font", Record{{"size", 18}, {"weight", "bold"}}},
                                 {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    list = win->make<ui::ScrollableFrame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
    list->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", Record::array({0, 14})}});
    new_btn = head->make<ui::Button>(Record{{"text", "＋  Yeni qeyd"}, {"width", 120}, {"fg_color", look._accent()}},
                                     [this] { _note_dialog(ctx_, nullptr, refresher()); });
    new_btn->pack(Record{{"side", "right"}});
    show_done = head->make<ui::CheckBox>(Record{{"text", "Bitənləri də göstər"}, {"text_color", look._text()}},
                                         [this] { fill(); });
    show_done->pack(Record{{"side", "right"}, {"padx", 12}});
    // Needs both `list` and `show_done`, so it comes after they are made.
    fill();
    win->protocol_close([this] { close(); });
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
}

void NotesWindow::fill() {
    if (!win) return;
    while (!list->children().empty()) list->children().back()->destroy();
    const Records notes = _notes_sorted(ctx_, show_done->get());
    if (notes.empty())
        list->make<ui::Label>(Record{{"text", "Qeyd yoxdur"}, {"text_color", ctx_.look()._muted()}})
            ->pack(Record{{"pady", 20}});
    const NoteRefresh refresh = refresher();
    for (const Record& n : notes) _note_row(ctx_, list, n, refresh);
}

// Locking the weak pointer also keeps the object alive while `fill` runs. Once `self_` has been
// dropped, a refresher made from it does nothing.
NoteRefresh NotesWindow::refresher() {
    return [weak = std::weak_ptr<NotesWindow>(self_)] {
        if (std::shared_ptr<NotesWindow> w = weak.lock(); w && w->win) w->fill();
    };
}

void NotesWindow::close() {
    ui::Toplevel* w = win;
    if (!w) return;
    win = nullptr;
    show_done = nullptr;
    list = nullptr;
    new_btn = nullptr;
    // `keep` holds the object until this function returns. The members are cleared first, so the
    // destroy handler that runs during the last call finds nothing left to release, and a second
    // `close` returns at once.
    std::shared_ptr<NotesWindow> keep = std::move(self_);
    w->release_and_destroy();
}

void _notes_window(AppContext& ctx) { NotesWindow::open(ctx); }

}  // namespace varokan::app
