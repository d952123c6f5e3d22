#include "app/screens/suppliers/window_parts.h"

#include "app/app_context.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/window.h"

namespace varokan::app {

namespace {
constexpr int GRAB_MS = 100;
}  // namespace

ui::Toplevel* modal_window(AppContext& ctx, const std::string& title,
                           std::function<void()> on_destroyed) {
    ui::Widget& main = ctx.tables().root();
    auto* win = main.make<ui::Toplevel>(Record{{"fg_color", ctx.look()._bg()}});
    win->title(title);
    win->transient(main);
    win->after(GRAB_MS, [win] { win->grab_set(); });
    win->bind("<Destroy>",
              [done = std::move(on_destroyed), path = win->path()](const ui::Event& e) {
                  if (e.widget == path) done();
                  return ui::Flow::Go;
              });
    return win;
}

ui::Frame* bottom_button_row(ui::Widget* card, int columns, const Record& pack) {
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    Record options{{"side", "bottom"}, {"fill", "x"}};
    options.update(pack);
    row->pack(options);
    for (int c = 0; c < columns; ++c)
        row->columnconfigure(c, Record{{"weight", 1}, {"uniform", "b"}});
    return row;
}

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
    cancel->grid(
        Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 6})}});
    ui::Button* save = emerald_button(row, "✓  Yadda saxla", 14, std::move(on_save));
    save->grid(
        Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({6, 0})}});
    return {cancel, save};
}

}  // namespace varokan::app
