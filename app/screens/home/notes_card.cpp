/*
 * Draws the start page's notes card: a head with the count and two buttons, then the first open
 * notes, a hint or an error line. Making the card and filling it are separate steps, so that the
 * same frame can be filled again after a note changes. The frame is recorded in the screen memory
 * with its path before the first filling. Each filling empties the frame and reads the notes
 * afresh, so nothing is carried over from the previous one.
 */
#include "app/screens/home/notes_card.h"

#include <exception>
#include <optional>
#include <string>

#include "app/app_context.h"
#include "app/lifecycle/error_log.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/home/note_dialog.h"
#include "app/screens/home/notes_list.h"
#include "app/screens/home/notes_window.h"
#include "app/shell/screen_memory.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

const char* const NO_NOTES = "Qeyd yoxdur — «＋ Yeni qeyd» ilə yazın (məs. «Sabah firmaya zəng et»).";
const char* const NOTES_UNREAD = "Qeydləri oxumaq alınmadı — bir azdan yenidən baxın.";

// The open notes, or none when the store could not give them (logged for support).
std::optional<Records> open_notes(AppContext& ctx) {
    // A failed read must not take the start page down with it. It becomes `nullopt`, which the
    // caller keeps apart from an empty list: one shows the error line, the other the invitation to
    // write a note.
    try {
        return _notes_sorted(ctx);
    } catch (const std::exception& e) {
        log_note(ctx.mode(), std::string("Başlanğıc ekranı: qeydlər oxunmadı\n") + e.what());
        return std::nullopt;
    }
}

void build_head(AppContext& ctx, ui::Widget* nb, size_t open_count) {
    Look& look = ctx.look();
    auto* head = nb->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    head->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({10, 2})}});
    std::string title = "📝  Qeydlər";
    // With no open notes the title carries no number. The same goes for a failed read, which
    // arrives here as 0, so the head never claims a count that was not read.
    if (open_count > 0) title += " (" + std::to_string(open_count) + ")";
    head->make<ui::Label>(Record{{"text", title},
                                 {"font", Record{{"size", 14}, {"weight", "bold"}}},
                                 {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}, {"padx", Record::array({4, 0})}});
    // Packed to the right before "Hamısı", so it takes the outer edge and the other button lands
    // to its left. Both callbacks hold the context by reference, so it must outlive the card.
    head->make<ui::Button>(Record{{"text", "＋  Yeni qeyd"},
                                  {"height", 28},
                                  {"width", 110},
                                  {"corner_radius", 8},
                                  {"fg_color", look._accent()},
                                  {"font", Record{{"size", 12}, {"weight", "bold"}}}},
                           [&ctx] { _note_dialog(ctx); })
        ->pack(Record{{"side", "right"}});
    head->make<ui::Button>(Record{{"text", "Hamısı"},
                                  {"height", 28},
                                  {"width", 70},
                                  {"corner_radius", 8},
                                  {"fg_color", "transparent"},
                                  {"hover_color", look._border()},
                                  {"text_color", look._muted()},
                                  {"font", Record{{"size", 12}}}},
                           [&ctx] { _notes_window(ctx); })
        ->pack(Record{{"side", "right"}, {"padx", Record::array({0, 6})}});
}

void hint_line(ui::Widget* nb, const std::string& text, const std::string& color, int size, const Record& pady) {
    nb->make<ui::Label>(Record{{"text", text}, {"font", Record{{"size", size}}}, {"text_color", color}, {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 22}, {"pady", pady}});
}

}  // namespace

// The old content is destroyed from the last child back, and the list is asked for again on each
// pass because every destruction shortens it. The frame itself stays, and with it its place on the
// page and the reference kept in the screen memory.
void _home_notes_fill(AppContext& ctx, ui::Widget* nb) {
    while (!nb->children().empty()) nb->children().back()->destroy();
    const std::optional<Records> notes = open_notes(ctx);
    const size_t count = notes ? notes->size() : 0;
    build_head(ctx, nb, count);
    // The head is drawn already, so a new note can still be started from the card when the list
    // could not be read.
    if (!notes) {
        hint_line(nb, NOTES_UNREAD, COLOR_RED, 13, Record::array({2, 12}));
        return;
    }
    if (count == 0) {
        hint_line(nb, NO_NOTES, ctx.look()._muted(), 13, Record::array({2, 12}));
        return;
    }
    // Stops at whichever comes first, the end of the list or the limit, and keeps the order
    // `_notes_sorted` gave.
    for (size_t i = 0; i < count && i < HOME_NOTES_SHOWN; ++i) _note_row(ctx, nb, (*notes)[i]);
    // Only the notes left out are counted: with three more than the limit, the line says 3, while
    // the title still gives the full number. At exactly the limit the line is omitted.
    if (count > HOME_NOTES_SHOWN)
        hint_line(nb, "… və daha " + std::to_string(count - HOME_NOTES_SHOWN) + " qeyd («Hamısı»)",
                  ctx.look()._muted(), 12, 0);
    // Kept off the card's rounded edge and border, which a full-width frame would cover.
    nb->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}, {"height", 8}})
        ->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({0, 2})}});
}

ui::Frame* _home_notes_card(AppContext& ctx, ui::Widget* parent) {
    Look& look = ctx.look();
    auto* nb = parent->make<ui::Frame>(Record{{"fg_color", look._card()},
                                              {"corner_radius", 16},
                                              {"border_width", 1},
                                              {"border_color", look._border()}});
    // Replaces the reference to any earlier card. The path is kept beside the pointer so that a
    // later refill can find out whether this frame still exists before touching it.
    ctx.memory().home.notes_box = WidgetRef{nb, nb->path()};
    _home_notes_fill(ctx, nb);
    // The frame is filled but not yet placed; it stays invisible until the caller packs or grids
    // it.
    return nb;
}

}  // namespace varokan::app
