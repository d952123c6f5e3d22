// Moving the order on screen to another table: the dialog "Köçür / birləşdir" with a button
// per table of every hall, and the move itself. The store decides: to a free table the
// order moves whole, into a table's open bill the two bills merge.
#include <string>

#include "app/dialogs/dialogs_service.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/order_screen.h"
#include "restaurant/front_office/store_refusal.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/editions.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"

namespace varokan::restaurant::fo {

namespace {

// Table buttons to a row of the dialog.
constexpr int TABLES_PER_ROW = 5;
// The dialog's size: the table area scrolls, so the dialog is the same with many tables.
constexpr int MOVE_WIDTH = 640, MOVE_HEIGHT = 560;

}  // namespace

// Only builds and shows the dialog; the move happens in go() when a table is tapped. It stops
// before any widget is made when the offline block applies or no order is loaded.
void OrderScreen::_fo_move() {
    if (fo_._fo_offline_block("Stolu köçürmək / birləşdirmək")) return;
    const Record cur = fo_._fo_cur;
    if (cur.is_null()) return;
    ZidezizaDev& w = fo_.window();
    ZidezizaDev::RsDialog d = w._rs_dialog("Köçür / birləşdir");
    // Remembered together with its path so that move_dialog() can later tell whether the dialog
    // still exists before go() closes it.
    move_ = app::WidgetRef{d.win, d.win->path()};
    d.body
        ->make<ui::Label>(Record{{"text", text_of(cur["table_name"]) + " — hara?"},
                                 {"font", S(22)},
                                 {"text_color", w._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
    d.body
        ->make<ui::Label>(
            Record{{"text", "Boş stola — köçürülür.  Açıq hesabı olan stola — hesablar birləşir."},
                   {"font", F(12)},
                   {"text_color", w._muted()},
                   {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"pady", Record::array({2, 12})}});
    auto* area =
        d.body->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}, {"height", 380}});
    area->pack(Record{{"fill", "both"}, {"expand", true}});
    // Taken once here and bound into each table button, so a tap moves the order the dialog was
    // opened for, not whatever `_fo_oid` holds by then.
    const std::string oid = text_of(cur["id"]);
    const std::string own_table = text_of(member(cur, "table_id"));
    for (const Record& hall : fo_.rs().rs_halls()) move_hall(area, hall, own_table, oid);
    // The close button captures the window pointer itself, because `d` is a local that ends when
    // this method returns.
    ui::Toplevel* win = d.win;
    w.widgets()
        ._ghost_btn(
            d.body, "Bağla", [win] { win->destroy(); }, "", Record{{"width", 110}})
        ->pack(Record{{"anchor", "e"}, {"pady", Record::array({12, 0})}});
    w._rs_dialog_show(d.win, d.card, MOVE_WIDTH, MOVE_HEIGHT);
}

// Draws one hall: its name in capitals, then its tables in rows. The tables come from the store
// when the dialog opens, so the sums and free marks are those of that moment.
void OrderScreen::move_hall(ui::Widget* area, const Record& hall, const std::string& own_table,
                            const std::string& oid) {
    ZidezizaDev& w = fo_.window();
    area->make<ui::Label>(Record{{"text", az_upper(text_of(hall["name"]))},
                                 {"font", F(11, "bold")},
                                 {"text_color", w._muted()},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"pady", Record::array({8, 4})}});
    ui::Widget* row = nullptr;
    int shown = 0;
    auto new_row = [&] {
        row = area->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        row->pack(Record{{"fill", "x"}});
    };
    // The first row exists before the loop, so `row` is never null when a button is made. A hall
    // with no other table shows its name above an empty row.
    new_row();
    for (const Record& t : fo_.rs().rs_floor(hall["id"])) {
        // Skipped before the count goes up, so the order's own table leaves no gap in the row.
        if (text_of(t["id"]) == own_table) continue;
        // The test for zero avoids a second empty row at the start. With 12 tables, new rows begin
        // when `shown` is 5 and 10, giving rows of 5, 5 and 2.
        if (shown > 0 && shown % TABLES_PER_ROW == 0) new_row();
        ++shown;
        const Record& bill = member(t, "order");
        // A table counts as busy when its "order" is an object; the button is then filled and
        // shows the bill's sum, otherwise it reads "boş".
        const bool busy = bill.is_object();
        const Record look = busy ? Record{{"fg_color", ACCENT},
                                          {"hover_color", ACCENT_HOVER},
                                          {"text_color", "#FFFFFF"}}
                                 : Record{{"fg_color", w._bg()},
                                          {"hover_color", w._raise()},
                                          {"text_color", w._text()}};
        Record options{
            {"text", text_of(t["name"]) + "\n" + (busy ? fmt_money(member(bill, "sum")) : "boş")},
            {"width", 104},
            {"height", 60},
            {"corner_radius", 12},
            {"font", F(13)},
            {"border_width", 1},
            {"border_color", w._border()}};
        // Adds the three colours chosen by `busy` to the options common to both kinds of button.
        options.update(look);
        row->make<ui::Button>(options, [this, oid, t] { go(oid, t); })
            ->pack(Record{{"side", "left"}, {"padx", 4}, {"pady", 4}});
    }
}

void OrderScreen::go(const std::string& oid, const Record& t) {
    if (ui::Toplevel* win = move_dialog()) win->destroy();
    std::string target;
    // On a refusal `target` is not used: the warning is shown and the order screen is left as it
    // was.
    if (const auto refused = store_refusal(
            [&] { target = fo_.rs().rs_move_order(oid, text_of(t["id"]), fo_._fo_actor()); })) {
        fo_.dialogs().warning("Köçür", *refused);
        return;
    }
    // Opens the id the store answered with rather than `oid`, since after a merge the surviving
    // bill may be another one.
    fo_._fo_order(target);
}

}  // namespace varokan::restaurant::fo
