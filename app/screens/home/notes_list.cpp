/*
 * Turns the store's note records into ordered lists and clickable rows, and carries a click on a
 * row back to the store. A list takes its notes from `_notes_sorted` and passes them to
 * `_note_row` together with its own redraw callback. The row's buttons lead to `_note_toggle` and
 * `_note_del`, its text to the note dialog. Both functions end in `_notes_refresh`, which redraws
 * the start screen's card first and the calling list second. No note is held here between calls,
 * so a redraw shows what the store then returns.
 */
#include "app/screens/home/notes_list.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/home/note_dialog.h"
#include "app/screens/home/notes_card.h"
#include "app/shell/screen_memory.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

constexpr size_t DELETE_QUESTION_CHARS = 120;

bool is_done(const Record& n) { return truth_of(member(n, "done")); }

std::string text_or(const Record& v, const std::string& otherwise) {
    const std::string t = text_of(v);
    return t.empty() ? otherwise : t;
}

// Throws when the context has no shop store, so callers get a usable reference and need no null
// check. The message is worded for the user, because `_note_toggle` shows it in its error box.
StoreInterface& store_of(AppContext& ctx) {
    StoreInterface* store = ctx.shop_store();
    if (!store) throw std::runtime_error("Mağazanın bazası açıq deyil");
    return *store;
}

}  // namespace

Records _notes_sorted(AppContext& ctx, bool include_done) {
    Records notes;
    for (const Record& n : store_of(ctx).notes_list())
        if (include_done || !is_done(n)) notes.push_back(n);
    // Dates as YYYY-MM-DD and times as ISO text order by time when compared as text.
    auto key = [](const Record& n) {
        // False sorts before true, which puts open notes first. A missing date becomes "9999",
        // which as text is greater than a date such as "2031-05-01", so undated notes follow the
        // dated ones.
        return std::make_tuple(is_done(n), text_or(member(n, "due"), "9999"), text_or(member(n, "created"), ""));
    };
    std::stable_sort(notes.begin(), notes.end(), [&](const Record& a, const Record& b) { return key(a) < key(b); });
    return notes;
}

NoteDue _note_due_txt(const std::string& due, Day today) {
    if (due.empty()) return {};
    const std::optional<Day> day = iso_day(due);
    if (!day) return {due, std::nullopt};
    // Whole days from today to the reminder, negative once it has passed: a day three days back
    // gives -3, shown with the sign turned as "3 gün gecikib".
    const long days = day_number(*day) - day_number(today);
    if (days < 0) return {std::to_string(-days) + " gün gecikib", COLOR_RED};
    if (days == 0) return {"bu gün", COLOR_AMBER};
    if (days == 1) return {"sabah", COLOR_BLUE};
    return {day_text(*day), std::nullopt};
}

void _note_row(AppContext& ctx, ui::Widget* parent, const Record& n, NoteRefresh refresh) {
    Look& look = ctx.look();
    const std::string text_color = look._text(), muted = look._muted();
    const bool done = is_done(n);
    auto* row = parent->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    row->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", 1}});
    // The callbacks hold their own copies of the note and of `refresh`, since the list the note
    // came from may be gone by the time of the click. `ctx` is held by reference and must outlive
    // the row.
    row->make<ui::Button>(Record{{"text", done ? "☑" : "☐"},
                                 {"width", 30},
                                 {"height", 28},
                                 {"font", Record{{"size", 18}}},
                                 {"fg_color", "transparent"},
                                 {"hover_color", look._border()},
                                 {"text_color", done ? COLOR_EMERALD : muted}},
                          [&ctx, n, refresh] { _note_toggle(ctx, n, refresh); })
        ->pack(Record{{"side", "left"}});
    // The right end is packed before the text, so that a long text never pushes the
    // delete button out of the row.
    row->make<ui::Button>(Record{{"text", "🗑"},
                                 {"width", 28},
                                 {"height", 26},
                                 {"fg_color", "transparent"},
                                 {"hover_color", look._border()},
                                 {"text_color", muted}},
                          [&ctx, n, refresh] { _note_del(ctx, n, refresh); })
        ->pack(Record{{"side", "right"}});
    // Packed to the right after the delete button, so the reminder stands to the left of it. A
    // done note shows no reminder, even when its date has passed.
    const NoteDue due = _note_due_txt(text_of(member(n, "due")));
    if (!due.text.empty() && !done)
        row->make<ui::Label>(Record{{"text", due.text},
                                    {"font", Record{{"size", 12}, {"weight", "bold"}}},
                                    {"text_color", due.color.value_or(muted)}})
            ->pack(Record{{"side", "right"}, {"padx", 6}});
    Record font{{"size", 14}};
    if (done) font["overstrike"] = true;
    auto* label = row->make<ui::Label>(Record{{"text", text_of(member(n, "text"))},
                                              {"font", font},
                                              {"text_color", done ? muted : text_color},
                                              {"anchor", "w"},
                                              {"justify", "left"},
                                              {"cursor", "hand2"}});
    label->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", Record::array({4, 6})}});
    label->bind("<Button-1>", [&ctx, n, refresh](const ui::Event&) {
        _note_dialog(ctx, n, refresh);
        return ui::Flow::Go;
    });
}

void _note_toggle(AppContext& ctx, const Record& n, NoteRefresh refresh) {
    Record flipped = n;
    flipped["done"] = !is_done(n);
    // The store is fetched inside the try, so a missing store is reported in the same box as a
    // refused save.
    try {
        store_of(ctx).note_save(flipped);
    } catch (const std::exception& e) {
        ctx.dialogs().error("Qeyd", e.what());
    }
    // Runs after a failed save too, so the row goes back to the state the store holds.
    _notes_refresh(ctx, std::move(refresh));
}

void _note_del(AppContext& ctx, const Record& n, NoteRefresh refresh) {
    const std::string question =
        "Qeyd silinsin?\n\n" + cut_chars(text_of(member(n, "text")), DELETE_QUESTION_CHARS);
    if (!ctx.dialogs().ask_yes_no("Qeyd", question)) return;
    // `n` may belong to the row's own callback, and the refresh destroys that row, so the note
    // must not be used after the refresh.
    store_of(ctx).note_delete(member(n, "id"));
    _notes_refresh(ctx, std::move(refresh));
}

void _notes_refresh(AppContext& ctx, NoteRefresh extra) {
    const WidgetRef& box = ctx.memory().home.notes_box;
    if (box.page) {
        // The remembered pointer may be stale, so it is only compared and never followed. The card
        // is refilled only when the widget now living at the path is that same one.
        ui::Widget* live = ui::find_live_widget(ctx.tables().root(), box.path);
        if (live == box.page) _home_notes_fill(ctx, live);
    }
    // Calling an empty `std::function` throws, hence the test.
    if (extra) extra();
}

}  // namespace varokan::app
