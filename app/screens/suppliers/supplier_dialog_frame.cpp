/*
 * Supplies the shared parts of the supplier dialogs: a framed window, a cancel and save row, an
 * amount entry, a red message line and the final showing. open_dialog_frame() comes first and
 * yields the window and the card that the other helpers fill. show_dialog_frame() belongs after
 * the content, because it fits the window to the card and then makes it modal. Nothing is kept
 * here between calls; the caller holds the returned pointers.
 */
#include "app/screens/suppliers/supplier_dialog_frame.h"

#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

DialogFrame open_dialog_frame(AppContext& ctx, const std::string& title, const std::string& geometry,
                              std::function<void()> on_gone) {
    Look& look = ctx.look();
    ui::Widget& main = ctx.tables().root();
    DialogFrame frame;
    frame.win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    frame.win->title(title);
    frame.win->geometry(geometry);
    frame.win->resizable(false, false);
    frame.win->transient(main);
    // Tk delivers a child's <Destroy> to bindings on its toplevel as well, so the path is
    // compared. Without that, `on_gone` would run for a single destroyed label or button and its
    // owner could be dropped while the window still stood.
    frame.win->bind("<Destroy>", [gone = std::move(on_gone), path = frame.win->path()](const ui::Event& e) {
        if (e.widget == path && gone) gone();
        return ui::Flow::Go;
    });
    frame.card = frame.win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    frame.card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    return frame;
}

ui::Button* add_button_row(Look& look, ui::Widget* card, const ButtonRow& row,
                           std::function<void()> on_cancel, std::function<void()> on_save) {
    auto* btns = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    // Tk's packer gives out space in packing order. The payment dialog and the supplier card add
    // this row before their fields, so when the card is too low the fields lose room and the
    // buttons do not.
    btns->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", row.padx}, {"pady", row.pady}});
    // The shared `uniform` group keeps both columns equally wide, whatever the length of the save
    // text.
    btns->columnconfigure(0, Record{{"weight", 1}, {"uniform", "b"}});
    btns->columnconfigure(1, Record{{"weight", 1}, {"uniform", "b"}});
    btns->make<ui::Button>(Record{{"text", "Ləğv et"},
                                  {"height", row.height},
                                  {"corner_radius", 12},
                                  {"fg_color", look._bg()},
                                  {"hover_color", look._border()},
                                  {"text_color", look._text()}},
                           std::move(on_cancel))
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, row.gap})}});
    auto* save = btns->make<ui::Button>(Record{{"text", row.save_text},
                                               {"height", row.height},
                                               {"corner_radius", 12},
                                               {"font", font_spec(14, true)},
                                               {"fg_color", COLOR_EMERALD},
                                               {"hover_color", COLOR_EMERALD_HOVER}},
                                        std::move(on_save));
    // Each button brings `gap` on its inner side, so a gap of 6 leaves 12 between them.
    save->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({row.gap, 0})}});
    return save;
}

ui::Entry* add_amount_field(Look& look, ui::Widget* card, std::function<void()> on_return) {
    auto* entry = card->make<ui::Entry>(Record{{"corner_radius", 10},
                                               {"fg_color", look._bg()},
                                               {"border_color", look._border()},
                                               {"text_color", look._text()},
                                               {"height", 42},
                                               {"justify", "right"},
                                               {"font", font_spec(16)}});
    entry->pack(Record{{"fill", "x"}, {"padx", 20}});
    // Break ends the handling of the key here, so no later binding, such as one on the window,
    // sees the same Return.
    entry->bind("<Return>", [run = std::move(on_return)](const ui::Event&) {
        run();
        return ui::Flow::Break;
    });
    return entry;
}

ui::Label* add_message_line(ui::Widget* card) {
    auto* line = card->make<ui::Label>(Record{{"text", ""},
                                              {"font", font_spec(12)},
                                              {"text_color", COLOR_RED},
                                              {"wraplength", 400},
                                              {"justify", "left"},
                                              {"anchor", "w"}});
    line->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({8, 0})}});
    return line;
}

void show_dialog_frame(const DialogFrame& frame, int width, ui::Entry* first) {
    DialogKit::_fit_dialog(frame.win, frame.card, width);
    ui::Toplevel* w = frame.win;
    // Tk refuses a grab on a window that is not yet viewable, hence the delay. The focus is set 50
    // ms after the grab, so that the first entry takes the keys in a window that is already modal.
    w->after(100, [w] { w->grab_set(); });
    w->after(150, [first] { first->focus(); });
}

}  // namespace varokan::app
