/*
 * Makes the button rows that stand at the bottom of the supplier dialogs. The cancel and save pair
 * is assembled from the other two helpers: a row of equal columns, then an emerald button placed
 * in its second column.
 */
#include "app/screens/suppliers/dialog_buttons.h"

#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "ui/button.h"
#include "ui/frame.h"

namespace varokan::app {

ui::Frame* bottom_button_row(ui::Widget* card, int columns, const Record& pack) {
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    Record options{{"side", "bottom"}, {"fill", "x"}};
    // The caller's options are merged over the defaults, so padding is added and a `side` or
    // `fill` given there would win.
    options.update(pack);
    row->pack(options);
    // Columns in one `uniform` group keep widths in proportion to their weights. With equal
    // weights the buttons come out equally wide, however long their captions are.
    for (int c = 0; c < columns; ++c)
        row->columnconfigure(c, Record{{"weight", 1}, {"uniform", "b"}});
    return row;
}

// The button is returned unplaced; it stays invisible until the caller grids or packs it.
ui::Button* emerald_button(ui::Widget* parent, const std::string& text, int font_size,
                           ui::Callback command) {
    return parent->make<ui::Button>(Record{{"text", text},
                                           {"height", 40},
                                           {"corner_radius", 12},
                                           {"font", font_spec(font_size, true)},
                                           {"fg_color", COLOR_EMERALD},
                                           {"hover_color", COLOR_EMERALD_HOVER}},
                                    std::move(command));
}

std::pair<ui::Button*, ui::Button*> cancel_save_row(Look& look, ui::Widget* card,
                                                    ui::Callback on_cancel, ui::Callback on_save) {
    ui::Frame* row = bottom_button_row(card, 2, Record{{"padx", 18}, {"pady", 16}});
    auto* cancel = row->make<ui::Button>(Record{{"text", "Ləğv et"},
                                                {"height", 40},
                                                {"corner_radius", 12},
                                                {"fg_color", look._bg()},
                                                {"hover_color", look._border()},
                                                {"text_color", look._text()}},
                                         std::move(on_cancel));
    // The inner paddings, 6 on the right here and 6 on the left of the save button, leave a gap of
    // 12 between the two while their outer edges stay flush with the row.
    cancel->grid(
        Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 6})}});
    ui::Button* save = emerald_button(row, "✓  Yadda saxla", 14, std::move(on_save));
    save->grid(
        Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({6, 0})}});
    return {cancel, save};
}

}  // namespace varokan::app
