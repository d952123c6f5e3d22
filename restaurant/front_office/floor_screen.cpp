/*
 * Builds the floor of one hall and keeps it current. `show` reads the halls, settles the current
 * one and builds the top bar, tile area and legend; `_fo_draw_tiles` then fills the area and goes
 * back to `show` when the link to the server has changed. The current hall, the view's name and
 * the open bill's id live in the FrontOffice, shared with the other screens. This object keeps its
 * widgets together with their paths, so that a pointer to a destroyed one is recognised. A tap
 * either settles on a bill id for `_fo_order` or leaves the floor with a message.
 */
#include "restaurant/front_office/floor_screen.h"

#include "app/dialogs/dialogs_service.h"
#include "net/client_store.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/table_tiles.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/store/staff_actions.h"
#include "restaurant/zidezizadev.h"
#include "store/editions.h"
#include "store/errors.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"

namespace varokan::restaurant::fo {

namespace {

// The number of grid columns set at each drawing, whether or not the window has room for that many
// tiles.
constexpr int MAX_COLUMNS = 8;
// The legend's line while the terminal works without the server.
constexpr const char* OFFLINE_NOTE = "📴 Oflayn: yalnız bu kompüterdə açılmış stollar dəyişdirilir";
// A free table tapped offline on a terminal that never got the hall's tables from the server.
constexpr const char* TABLE_NOT_OPENED_OFFLINE =
    "Serverlə əlaqə yoxdur və bu stolun məlumatı bu kompüterdə saxlanmayıb — hesab açıla "
    "bilmir.\n\nƏlaqə qayıdanda yenidən cəhd edin.";

// Relies on `destroy` taking the child out of its parent's list, which is what ends the loop. The
// list is read afresh each round, since it changes under the loop.
void clear_children(ui::Widget* w) {
    while (!w->children().empty()) w->children().back()->destroy();
}

}  // namespace

// ----- The floor -----

void FloorScreen::show(const std::string& flash) {
    fo_._fo_clear();
    // Set before the tiles are drawn, as `_fo_draw_tiles` does nothing in another view. Together
    // with the emptied bill id it also tells an action still waiting on a dialog, such as the
    // discount, that its bill has left the screen.
    fo_._fo_view = "floor";
    fo_._fo_oid.clear();
    ui::Widget* layer = fo_.layer();
    if (!layer) return;
    layer->columnconfigure(0, Record{{"weight", 1}});
    // Row 1 holds the tiles and takes the spare height; the legend in row 2 keeps its own.
    layer->rowconfigure(1, Record{{"weight", 1}});
    try {
        // The halls are read before the top bar is built, because `title` makes its pills from
        // `halls_` and marks the one settled here.
        halls_ = fo_.rs().rs_halls();
        settle_hall(halls_);
    } catch (const net::ServerUnavailable&) {
        // A terminal that never read the halls: the hall it remembers stays, without pills.
        halls_.clear();
    }
    // Must be noted before `_fo_draw_tiles` runs below. That method calls `show` when the link
    // differs from this value, so with an old value the two would call each other again and again.
    shown_link_ = link_state();
    fo_._fo_topbar([this](ui::Widget* left, ui::Widget* mid) { title(left, mid); });

    auto* area = layer->make<ui::ScrollableFrame>(
        Record{{"fg_color", "transparent"}, {"corner_radius", 0}, {"border_width", 0}});
    area->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "nsew"}, {"padx", 26},
                      {"pady", pad(20, 6)}});
    _fo_tiles = area;
    tiles_path_ = area->path();
    build_legend(layer, flash);
    _fo_draw_tiles();
}

// The remembered hall wins while it is still in the list. With "3" remembered and halls "1" and
// "2" left, "1" becomes current; with no halls at all none is current, and the tile area then says
// there are no tables.
void FloorScreen::settle_hall(const Records& halls) {
    for (const Record& h : halls)
        if (fo_._fo_hall && text_of(h["id"]) == *fo_._fo_hall) return;
    if (halls.empty())
        fo_._fo_hall.reset();
    else
        fo_._fo_hall = text_of(halls.front()["id"]);
}

void FloorScreen::build_legend(ui::Widget* layer, const std::string& flash) {
    ZidezizaDev& w = fo_.window();
    auto* legend = layer->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    legend->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "ew"}, {"padx", 32},
                        {"pady", pad(0, 14)}});
    // The colours come from the window's look when the floor is built, so the legend has to be
    // rebuilt to follow a change of them.
    const std::pair<std::string, const char*> entries[] = {{w._card(), "boş"},
                                                           {ACCENT, "açıq hesab"},
                                                           {OCHRE, "hesab verilib"},
                                                           {w._raise(), "başqa ofisiantın"}};
    for (const auto& [colour, label] : entries) {
        legend
            ->make<ui::Frame>(Record{{"width", 14},
                                     {"height", 14},
                                     {"corner_radius", 4},
                                     {"fg_color", colour},
                                     {"border_width", 1},
                                     {"border_color", w._border()}})
            ->pack(Record{{"side", "left"}});
        legend->make<ui::Label>(Record{{"text", label}, {"font", F(12)}, {"text_color", w._muted()}})
            ->pack(Record{{"side", "left"}, {"padx", pad(6, 18)}});
    }
    // Packed to the right before the offline line, so the note keeps the outer edge and the
    // offline line stands to its left. It is made even without a text, so that `flash_label` has a
    // label to give while the floor is shown.
    auto* note = legend->make<ui::Label>(
        Record{{"text", flash}, {"font", F(13, "bold")}, {"text_color", SAGE}});
    note->pack(Record{{"side", "right"}});
    if (fo_._fo_offline())
        legend->make<ui::Label>(Record{{"text", OFFLINE_NOTE}, {"font", F(12)}, {"text_color", OCHRE}})
            ->pack(Record{{"side", "right"}, {"padx", pad(0, 18)}});
    _fo_flash_lbl = note;
    flash_path_ = note->path();
    // The note's own timer: it ends with the label, so a floor built meanwhile is untouched.
    if (!flash.empty()) note->after(FLASH_MS, [note] { note->configure(Record{{"text", ""}}); });
}

// ----- The top bar's title: shop name and hall chooser -----

void FloorScreen::title(ui::Widget* left, ui::Widget* mid) {
    ZidezizaDev& w = fo_.window();
    left->make<ui::Label>(Record{{"text", "●"}, {"font", F(13)}, {"text_color", ACCENT}})
        ->pack(Record{{"side", "left"}});
    left->make<ui::Label>(Record{{"text", shop_name()}, {"font", S(19)}, {"text_color", w._text()}})
        ->pack(Record{{"side", "left"}, {"padx", pad(10, 0)}});
    // No pills appear when the halls could not be read, since `halls_` is empty then. Each pill's
    // callback holds its own copy of the id, as the loop's variable is gone by the time of a tap.
    for (const Record& h : halls_) {
        const std::string id = text_of(h["id"]);
        const bool current = fo_._fo_hall && *fo_._fo_hall == id;
        auto* pill = mid->make<ui::Button>(
            Record{{"text", text_of(h["name"])},
                   {"width", 10},
                   {"height", 36},
                   {"corner_radius", 18},
                   {"font", F(14, current ? "bold" : "normal")},
                   {"fg_color", current ? w._raise() : std::string("transparent")},
                   {"text_color", current ? std::string(ACCENT) : w._muted()},
                   {"hover_color", w._raise()}},
            [this, id] { choose_hall(id); });
        pill->pack(Record{{"side", "left"}, {"padx", 3}});
    }
}

// The id belongs to the tapped pill's callback, so it is copied into the FrontOffice before the
// floor is built again and the pill goes.
void FloorScreen::choose_hall(const std::string& id) {
    fo_._fo_hall = id;
    fo_._fo_floor();
}

std::string FloorScreen::shop_name() const {
    const std::string name = text_of(member(fo_.window().settings, "business_name"));
    return name.empty() ? "Restoran" : name;
}

// ----- The tiles -----

void FloorScreen::_fo_draw_tiles() {
    // Also reached from the timer, when the floor may have been left: without a live area or in
    // another view it returns without arming, which ends the refreshing.
    ui::Widget* area = tiles();
    if (!area || fo_._fo_view != "floor") return;
    // The server went away or came back, or queued writes were sent: the top bar and the
    // legend are built again with the tiles, so the floor never says it is offline online.
    if (link_state() != shown_link_) return show();
    // The old tiles go before the hall is read, so both the tiles and a message start from an
    // empty area.
    clear_children(area);
    Records rows;
    try {
        if (fo_._fo_hall) rows = fo_.rs().rs_floor(*fo_._fo_hall);
    } catch (const net::ServerUnavailable& e) {
        // Nothing of this hall is kept here: said in the tile area, and looked at again
        // on the next refresh.
        empty_message(area, e.what());
        // The pending job is cancelled before a new one is armed, so a drawing that did not come
        // from the timer does not add a second chain of refreshes.
        fo_._fo_cancel_job();
        fo_._fo_arm(REFRESH_MS, [this] { _fo_draw_tiles(); });
        return;
    }
    if (rows.empty()) {
        empty_message(area, "Bu zalda stol yoxdur");
        return;
    }
    const int cols = tile_columns(window_width());
    // Columns beyond the present count are reset as well, since the area outlives a drawing. When
    // a window shrinks from 6 tiles across to 4, columns 4 and 5 would otherwise keep their weight
    // and leave a gap on the right.
    for (int c = 0; c < MAX_COLUMNS; ++c)
        area->columnconfigure(c, c < cols ? Record{{"weight", 1}, {"uniform", "tile"}}
                                          : Record{{"weight", 0}, {"uniform", ""}});
    // Made once per drawing, so all tiles are judged by the same staff member, right and moment.
    const TileContext ctx{text_of(member(fo_._fo_staff, "id")),
                          fo_._fo_can(staff_action_name(StaffAction::Others)), now()};
    const auto tap = [this](const Record& t) { _fo_table_click(t); };
    // Tiles fill row by row: with 5 columns, the tile at index 7 lands in row 1, column 2.
    for (size_t i = 0; i < rows.size(); ++i)
        build_tile(fo_.window(), area, rows[i], ctx, static_cast<int>(i) / cols,
                   static_cast<int>(i) % cols, tap);
    fo_._fo_cancel_job();
    fo_._fo_arm(REFRESH_MS, [this] { _fo_draw_tiles(); });
}

void FloorScreen::empty_message(ui::Widget* area, const std::string& text) const {
    area->make<ui::Label>(
            Record{{"text", text}, {"font", S(22)}, {"text_color", fo_.window()._muted()}})
        ->pack(Record{{"pady", 60}});
}

// Real pixels divided by the scaling: 1500 px at 1.25 give 1200. A failure is passed on as no
// width, leaving `tile_columns` to choose a count without it.
std::optional<double> FloorScreen::window_width() const {
    try {
        const ZidezizaDev& w = fo_.window();
        return w.width() / w.scaling();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// `w` may point to a widget already destroyed, so it is not touched until the layer has found the
// same address under the remembered path. Only then is it asked whether it exists.
ui::Widget* FloorScreen::live(ui::Widget* w, const std::string& path) const {
    ui::Widget* layer = fo_.layer();
    if (!w || !layer) return nullptr;
    return ui::find_widget(*layer, path) == w && w->exists() ? w : nullptr;
}

// Compared as a whole: a floor built at {true, 3} is rebuilt at {true, 2}, when one queued write
// has gone, as well as when the server is back.
std::pair<bool, int64_t> FloorScreen::link_state() const {
    return {fo_._fo_offline(), fo_.window()._store_pending_counts().first};
}

ui::Widget* FloorScreen::tiles() const { return live(_fo_tiles, tiles_path_); }
ui::Widget* FloorScreen::flash_label() const { return live(_fo_flash_lbl, flash_path_); }

// ----- Opening a table -----

void FloorScreen::_fo_table_click(const Record& t) {
    // A table whose "order" is not an object is free; the checks below concern occupied tables
    // only.
    const Record& order = member(t, "order");
    app::Dialogs& dialogs = fo_.dialogs();
    const std::string name = text_of(member(t, "name"));
    // Checked before the rights, because a bill marked read-only stays closed even to its own
    // waiter and to staff who may open others' tables.
    if (order.is_object() && truth_of(member(order, "ro"))) {
        dialogs.info("Oflayn rejim",
                     "🔒 " + name + " başqa kompüterdə açılıb (" +
                         text_of(member(order, "waiter_name")) + ", " +
                         fmt_money(number_of(member(order, "sum"))) +
                         ").\n\nOflayn rejimdə yalnız bu kompüterdə açılmış stollar dəyişdirilir "
                         "— əlaqə qayıdanda açın.");
        return;
    }
    // The waiter's own bill passes without the right; a colleague's needs StaffAction::Others.
    if (order.is_object() &&
        text_of(member(order, "waiter_id")) != text_of(member(fo_._fo_staff, "id")) &&
        !fo_._fo_can(staff_action_name(StaffAction::Others))) {
        dialogs.info("Front office", name + " — " + text_of(member(order, "waiter_name")) +
                                         " ofisiantının stoludur.");
        return;
    }
    std::string oid;
    if (order.is_object()) {
        oid = text_of(member(order, "id"));
    } else {
        // Opening the bill is a write that can be refused. Each refusal caught here shows its
        // message and returns, so `_fo_order` is not called with an empty id.
        try {
            oid = fo_.rs().rs_open_order(text_of(member(t, "id")), fo_._fo_actor(), 1);
        } catch (const ValidationError& e) {
            dialogs.warning("Front office", e.what());
            return;
        } catch (const PermissionError& e) {
            dialogs.warning("Front office", e.what());
            return;
        } catch (const net::ServerUnavailable&) {
            // The server is away and this computer kept nothing to open the table from:
            // the waiter is told so instead of the tap doing nothing.
            dialogs.warning("Front office", TABLE_NOT_OPENED_OFFLINE);
            return;
        }
    }
    // Reached only with the id of a bill already on the table or of the one just opened.
    fo_._fo_order(oid);
}

}  // namespace varokan::restaurant::fo
