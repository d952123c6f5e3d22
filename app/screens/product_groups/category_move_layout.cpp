/*
 * Builds the window that the pick dialogs share and carries out their one store write. A dialog
 * calls open(), then add_grid(), packs its own bottom row and calls finish(). From then on a key
 * release in the entry runs filt() and a size change of a grid button runs fit_button(), both
 * working by the index that `buttons` and texts_ share. When the window ends, the owner's on_gone_
 * callback runs and may destroy the object.
 */
#include "app/screens/product_groups/category_move_layout.h"

#include <cstdlib>
#include <exception>
#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/product_groups/dialog_open.h"
#include "app/screens/product_groups/fitted_text.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr int SIDE = 20;   // the card's widgets stand this far from its sides
constexpr size_t COLUMNS = 3;

// Cells run left to right, then down: button 7 lands in row 2, column 1 (7 / 3 and 7 % 3), both
// counted from 0.
Record cell_of(size_t i) {
    return Record{{"row", static_cast<int>(i / COLUMNS)},
                  {"column", static_cast<int>(i % COLUMNS)},
                  {"sticky", "ew"},
                  {"padx", 4},
                  {"pady", 4}};
}

}  // namespace

// Five products give three names and " və daha 2 mal"; exactly three give no tail, and an empty
// selection gives an empty line.
std::string picked_names_line(const Records& sel) {
    std::string line;
    for (size_t i = 0; i < sel.size() && i < 3; ++i) {
        if (i) line += ", ";
        line += text_of(member(sel[i], "name"));
    }
    if (sel.size() > 3) line += " və daha " + std::to_string(sel.size() - 3) + " mal";
    return line;
}

Record picked_ids(const Records& sel) {
    Record ids = Record::array();
    for (const Record& p : sel) ids.push_back(member(p, "id"));
    return ids;
}

// `done` and `name` are taken by value because closing the view may destroy the dialog whose
// members they came from. `write` is only a reference, so it has to run before the close.
void write_and_close(AppContext& ctx, PickDialog& view, const std::string& title,
                     const std::function<int64_t()>& write,
                     std::function<void(int64_t, const std::string&)> done, std::string name) {
    int64_t count = 0;
    try {
        count = write();
    } catch (const std::exception& e) {
        // The view is untouched on this path, so the typed text stays for another try, and `done`
        // does not run.
        ctx.dialogs().error(title, e.what());
        return;
    }
    view.close();  // may end the dialog; `done` and `name` are this call's own
    if (done) done(count, name);
}

void PickDialog::open(const PickDialogTexts& texts, ui::Callback action_cmd, ui::Callback on_gone) {
    Look& look = ctx_.look();
    ui::Widget& main = ctx_.tables().root();
    win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title(texts.title);
    win->transient(main);
    on_gone_ = std::move(on_gone);
    win_path_ = win->path();
    // The window's close box: the dialog ends with its window.
    win->bind("<Destroy>", [this, path = win->path()](const ui::Event& e) {
        // The <Destroy> events of child widgets arrive here too and are passed over. The widget
        // pointers are cleared before gone(), because this object may no longer exist after it.
        if (e.widget != path) return ui::Flow::Go;
        forget_widgets();
        gone();
        return ui::Flow::Go;
    });
    card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    header = card->make<ui::Label>(
        Record{{"text", texts.header}, {"font", font_spec(17, true)}, {"text_color", look._text()}});
    header->pack(Record{{"anchor", "w"}, {"padx", SIDE}, {"pady", Record::array({18, 4})}});
    names = card->make<ui::Label>(Record{{"text", texts.names},
                                         {"font", font_spec(12)},
                                         {"text_color", look._muted()},
                                         {"wraplength", 520},
                                         {"justify", "left"}});
    names->pack(Record{{"anchor", "w"}, {"padx", SIDE}});
    build_entry_row(texts, std::move(action_cmd));
}

void PickDialog::build_entry_row(const PickDialogTexts& texts, ui::Callback action_cmd) {
    Look& look = ctx_.look();
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", SIDE}, {"pady", Record::array({12, 8})}});
    Record button{{"text", texts.action},
                  {"width", 100},
                  {"height", 40},
                  {"corner_radius", 10},
                  {"fg_color", texts.action_color},
                  {"font", font_spec(14, true)}};
    if (texts.action_hover) button["hover_color"] = *texts.action_hover;
    action = row->make<ui::Button>(button, action_cmd);
    // The button is packed before the entry, so that the entry takes the width left over and is
    // the one to give way in a narrow row.
    action->pack(Record{{"side", "right"}, {"padx", Record::array({8, 0})}});
    entry = row->make<ui::Entry>(Record{{"height", 40},
                                        {"corner_radius", 10},
                                        {"font", font_spec(14)},
                                        {"fg_color", look._bg()},
                                        {"border_color", look._border()},
                                        {"text_color", look._text()},
                                        {"placeholder_text", texts.placeholder}});
    entry->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    entry->bind("<Return>", [action_cmd](const ui::Event&) {
        action_cmd();
        return ui::Flow::Break;
    });
}

void PickDialog::add_grid(const std::string& label, const std::vector<Choice>& choices,
                          const std::string& mark_color,
                          std::function<bool(size_t, const std::string&)> shown) {
    // Returns before the filter and its key binding are set, so a dialog without choices keeps a
    // plain entry.
    if (choices.empty()) return;
    Look& look = ctx_.look();
    grid_label = card->make<ui::Label>(
        Record{{"text", label}, {"font", font_spec(12)}, {"text_color", look._muted()}});
    grid_label->pack(Record{{"anchor", "w"}, {"padx", SIDE}, {"pady", Record::array({4, 4})}});
    const Record box{{"fg_color", look._bg()}, {"corner_radius", 12}};
    if (choices.size() > PLAIN_GRID_MAX) {
        Record scroll = box;
        scroll["height"] = SCROLL_HEIGHT;
        grid = card->make<ui::ScrollableFrame>(scroll);
    } else {
        grid = card->make<ui::Frame>(box);
    }
    grid->pack(Record{{"fill", "x"}, {"padx", SIDE}});
    // One uniform group keeps the three columns equally wide, which fit_button() relies on when it
    // divides the grid's width by COLUMNS.
    for (size_t c = 0; c < COLUMNS; ++c)
        grid->columnconfigure(static_cast<int>(c), Record{{"weight", 1}, {"uniform", "pick"}});
    buttons.reserve(choices.size());
    for (size_t i = 0; i < choices.size(); ++i) {
        const Choice& ch = choices[i];
        // No minimum width: the button asks for its text alone, which the fit measures.
        Record opts{{"text", ch.text + ch.tail},
                    {"width", 1},
                    {"height", 38},
                    {"corner_radius", 10},
                    {"anchor", "w"},
                    {"hover_color", look._border()},
                    {"font", font_spec(13, ch.marked)},
                    {"fg_color", ch.marked ? mark_color : look._card()},
                    {"text_color", ch.marked ? std::string("#ffffff") : look._text()}};
        ui::Button* b = grid->make<ui::Button>(opts, ch.command);
        b->grid(cell_of(i));
        buttons.push_back(b);
        texts_.emplace_back(ch.text, ch.tail);
        // Bound after both lists have grown, so index i is valid at the first event. It matches
        // the list position only because the grid is built once per dialog, from empty lists.
        b->bind("<Configure>", [this, i](const ui::Event&) {
            fit_button(i);
            return ui::Flow::Go;
        }, true);
    }
    shown_ = std::move(shown);
    entry->bind("<KeyRelease>", [this](const ui::Event&) {
        filt();
        return ui::Flow::Go;
    }, true);
}

// Must come after the dialog's last row is packed, since the window is fitted to the card as it
// stands then.
void PickDialog::finish() {
    DialogKit::_fit_dialog(win, card, WIDTH);
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    ui::Toplevel* w = win;
    ui::Entry* e = entry;
    grab_later(w, GRAB_MS);
    w->after(FOCUS_MS, [e] { e->focus(); });
}

// After close() `win` is null; when the window went with the main one, the stored path answers
// without reading the widget object.
bool PickDialog::is_open() const { return win && ui::window_exists(win_path_); }

std::string PickDialog::typed() const { return entry ? entry->get() : std::string(); }

// texts_ is kept when the widgets are forgotten, unlike `buttons`, and an index out of range
// throws.
std::string PickDialog::whole_text(size_t i) const { return texts_.at(i).first + texts_.at(i).second; }

// Runs at each <Configure> of button i. An event that comes after the buttons were forgotten fails
// the index test.
void PickDialog::fit_button(size_t i) {
    if (i >= buttons.size() || !ui::window_exists(buttons[i]->path())) return;
    ui::Button* b = buttons[i];
    ui::Tk& tk = ui::Tk::get();
    // The room comes from the grid's own width, never from the buttons' requests: a text
    // that changes what its button asks for cannot move the room it is fitted to.
    const int grid_w = std::atoi(tk.call({"winfo", "width", tk.call({"winfo", "parent", b->path()})}).c_str());
    if (grid_w <= 1) return;  // not laid out yet
    const auto& [text, tail] = texts_[i];
    // A grid 560 wide gives 560 / 3 = 186 for a cell, less the padding on both sides: where px(4)
    // is 4, text and tail get 178. The 4 matches the `padx` in cell_of() and must change with it.
    fit_text(*b, text, tail, grid_w / static_cast<int>(COLUMNS) - 2 * b->px(4), true);
}

void PickDialog::filt() {
    if (!entry || !shown_) return;
    // The query is folded with pylower(), so the filter given to add_grid() has to compare it with
    // names folded the same way.
    const std::string q = pylower(trim(entry->get()));
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Each button goes back to its own cell: hidden ones leave gaps, rows do not re-flow.
        if (q.empty() || shown_(i, q))
            buttons[i]->grid(cell_of(i));
        else
            buttons[i]->grid_remove();
    }
}

void PickDialog::close() {
    ui::Toplevel* w = win;
    // The pointers are forgotten before the window is destroyed, so handlers that run meanwhile
    // find a null entry and an empty button list. `w` keeps the one pointer still needed.
    forget_widgets();
    if (w) w->release_and_destroy();
    gone();
}

void PickDialog::gone() {
    // The callback is moved to a local first, because it may destroy this object and with it the
    // member it was stored in.
    ui::Callback fn = std::move(on_gone_);
    on_gone_ = nullptr;
    if (fn) fn();  // may end this object
}

void PickDialog::forget_widgets() {
    win = nullptr;
    card = nullptr;
    header = names = grid_label = nullptr;
    entry = nullptr;
    action = nullptr;
    grid = nullptr;
    buttons.clear();
}

}  // namespace varokan::app
