// The order screen: opening an order (gathering the table's bills, taking the lock) and
// building the screen's widgets.
#include "restaurant/front_office/order_screen.h"

#include <string>

#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/order_lines.h"
#include "restaurant/front_office/order_menu.h"
#include "restaurant/front_office/store_refusal.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"

namespace varokan::restaurant::fo {

namespace {

// What a manager is asked before taking a bill another terminal holds. Every change is
// written to the store when it is made, so nothing the other terminal did is lost: it
// only can no longer change the bill.
const char* const TAKE_OVER_QUESTION =
    "\n\nYenə də açılsın? (o terminalda yazılanlar hesabda qalır, amma o terminal bu hesabı "
    "artıq dəyişə bilməyəcək)";

// Who holds `order`'s lock and since when, as the busy answer of the store says it.
std::string busy_message(const Record& order, const Record& holder) {
    // Called again after a failed takeover, so the text names the holder from the store's latest
    // answer.
    return text_of(order["table_name"]) + " hazırda başqa terminalda açıqdır:\n" +
           text_of(holder["name"]) + " (" + text_of(holder["seconds"]) + " saniyə əvvəl).";
}

}  // namespace

OrderScreen::OrderScreen(FrontOffice& fo)
    : fo_(fo), menu_(std::make_unique<OrderMenu>(fo)), lines_(std::make_unique<OrderLines>(fo)) {}

// Defined here, where the includes above make OrderMenu and OrderLines complete types; unique_ptr
// needs that to delete them.
OrderScreen::~OrderScreen() = default;

// The card stands for the whole screen: it is looked up as a live widget under the layer, so the
// answer turns false once the layer has been cleared, without a flag to keep in step.
bool OrderScreen::shown() const { return app::ref_live(fo_.layer(), card_) != nullptr; }

// Null when no dialog was opened or it has been closed since; the cast passes a null pointer
// through.
ui::Toplevel* OrderScreen::move_dialog() const {
    return dynamic_cast<ui::Toplevel*>(app::ref_live(&fo_.window(), move_));
}

// ----- Opening -----

void OrderScreen::show(const std::string& oid) {
    // Both steps run before the screen is touched. When either fails it has already told the user
    // or gone to the floor, so there is nothing left to do but return.
    const Record order = gathered(oid);
    if (order.is_null() || !take_lock(order)) return;
    const std::string id = text_of(order["id"]);
    // Runs while `_fo_oid` still names the previous order, so it must stay ahead of the assignment
    // below. The new lock is already held by then; a failed opening never gets here.
    if (fo_._fo_view == "order" && !fo_._fo_oid.empty() && fo_._fo_oid != id) fo_._fo_release();
    // Not "order" while the layer is cleared: reopening the order on screen keeps the lock
    // just renewed.
    fo_._fo_view = "opening";
    fo_._fo_clear();
    fo_._fo_view = "order";
    fo_._fo_oid = id;
    // Must come before the next two calls: build() attaches the frames the menu draws into and
    // sets the card that shown() looks for, without which the refresh would load the order but
    // draw nothing.
    build();
    menu()._fo_menu_cats();
    _fo_refresh_order();
    fo_._fo_arm(30000, [this] { fo_._fo_heartbeat(); });
}

// Returns the bill to open for the order `oid`, which may be a different one, or null when opening
// must stop. Null needs no further message from the caller, since each path to it has shown the
// refusal or gone to the floor.
Record OrderScreen::gathered(const std::string& oid) {
    RestoranInterface& rs = fo_.rs();
    Record order = rs.rs_order(oid);
    if (order.is_null() || text_of(order["status"]) != "open") {
        fo_._fo_floor();
        return nullptr;
    }
    const std::string table_id = text_of(member(order, "table_id"));
    // An order without a table has no neighbours to merge with and is opened as read.
    if (table_id.empty()) return order;
    Record first;
    if (const auto refused =
            store_refusal([&] { first = rs.rs_merge_table(table_id, fo_._fo_actor()); })) {
        refuse_open("Front office", *refused);
        return nullptr;
    }
    // The store answers with the id of the bill that remains. If order 17 was asked for and the
    // answer is 12, order 12 is read and opened instead. With the same id the earlier copy is
    // kept, though it predates the merge: only its id and table name are used before
    // _fo_refresh_order() reads it again.
    if (first.is_string() && text_of(first) != text_of(order["id"])) {
        order = rs.rs_order(text_of(first));
        if (order.is_null()) fo_._fo_floor();
    }
    return order;
}

// Asks for the lock at most twice: first without force, then, if a manager agrees, with force. A
// null answer means this terminal has the lock; anything else describes the holder. On false the
// user has already been told through refuse_open().
bool OrderScreen::take_lock(const Record& order) {
    RestoranInterface& rs = fo_.rs();
    const std::string id = text_of(order["id"]);
    const std::string term = fo_._fo_term_id();
    const std::string name = text_of(member(fo_._fo_staff, "name"));
    Record holder;
    // The false argument asks without taking over, so a lock held elsewhere comes back as a holder
    // record instead of being broken.
    if (const auto refused = store_refusal([&] {
            holder =
                rs.rs_lock_order(id, term, name + " · " + fo_._fo_host, false, fo_._fo_actor());
        })) {
        refuse_open("Front office", *refused);
        return false;
    }
    if (holder.is_null()) return true;
    const std::string busy = busy_message(order, holder);
    // The role is tested first, so staff other than managers never see the question and go
    // straight to the busy message.
    if (text_of(member(fo_._fo_staff, "role")) == "manager" &&
        fo_.dialogs().ask_yes_no("Stol məşğuldur", busy + TAKE_OVER_QUESTION)) {
        Record taken;
        // The true argument takes the lock from its holder. The answer is still checked, because
        // the store may refuse or name a holder again.
        if (const auto refused = store_refusal(
                [&] { taken = rs.rs_lock_order(id, term, name, true, fo_._fo_actor()); })) {
            refuse_open("Front office", *refused);
            return false;
        }
        if (taken.is_null()) return true;
        // Still busy (a terminal without its server may only look at another's bill): the
        // bill is not this terminal's, so it is not opened for changes.
        holder = taken;
    }
    // Reached by staff who may not take over, by a manager who said no, and after a takeover that
    // left the bill busy.
    refuse_open("Stol məşğuldur",
                busy_message(order, holder) + "\n\nOrada bağlanandan sonra açın.");
    return false;
}

// Shows the message, then leaves for the floor unless that is the current view. An order already
// on screen is therefore left as well when opening another one is refused.
void OrderScreen::refuse_open(const std::string& title, const std::string& message) {
    fo_.dialogs().info(title, message);
    if (fo_._fo_view != "floor") fo_._fo_floor();
}

// ----- Building -----

void OrderScreen::build() {
    // Column 0 holds the order card at no less than 460 and does not grow; column 1, the menu,
    // takes the spare width. Row 1 takes the spare height below the top bar.
    ui::Widget* layer = fo_.layer();
    layer->columnconfigure(0, Record{{"weight", 0}, {"minsize", 460}});
    layer->columnconfigure(1, Record{{"weight", 1}});
    layer->rowconfigure(1, Record{{"weight", 1}});
    // The labels of an earlier build may be gone with the cleared layer. Nulling them first means
    // draw_header() skips them unless title() has made new ones.
    _fo_title = _fo_subtitle = nullptr;
    fo_._fo_topbar([this](ui::Widget* left, ui::Widget* mid) { title(left, mid); });

    ZidezizaDev& w = fo_.window();
    auto* card = layer->make<ui::Frame>(Record{{"fg_color", w._card()}, {"corner_radius", 14}});
    card->grid(Record{{"row", 1},
                      {"column", 0},
                      {"sticky", "nsew"},
                      {"padx", Record::array({20, 10})},
                      {"pady", 16}});
    card->columnconfigure(0, Record{{"weight", 1}});
    // Card rows from the top: guests, line keys, line list, totals, actions. Only the list's row
    // has weight, so it alone absorbs a change in height.
    card->rowconfigure(2, Record{{"weight", 1}});
    // From here on shown() can be true; the redraw and the selection methods depend on it.
    card_ = app::WidgetRef{card, card->path()};
    build_guests(card);
    build_line_buttons(card);
    build_lines(card);
    // Left empty here: draw_totals() clears and refills it on each redraw, since the discount and
    // service rows come and go.
    _fo_tot = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    _fo_tot->grid(Record{{"row", 3},
                         {"column", 0},
                         {"sticky", "ew"},
                         {"padx", 20},
                         {"pady", Record::array({12, 4})}});
    build_actions(card);
    build_menu_column(layer);
}

// Called by the top bar with its left and middle areas. Both labels start empty and get their text
// from draw_header() at the first refresh.
void OrderScreen::title(ui::Widget* left, ui::Widget* mid) {
    ZidezizaDev& w = fo_.window();
    left->make<ui::Button>(Record{{"text", "←  Zal"},
                                  {"width", 10},
                                  {"height", 38},
                                  {"corner_radius", 19},
                                  {"font", F(13, "bold")},
                                  {"fg_color", w._raise()},
                                  {"hover_color", w._border()},
                                  {"text_color", w._text()}},
                           [this] {
                               // The floor opens only if _fo_leave_order() agrees; on false the
                               // order stays on screen.
                               if (fo_._fo_leave_order()) fo_._fo_floor();
                           })
        ->pack(Record{{"side", "left"}});
    auto* box = mid->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    box->pack(Record{{"side", "left"}, {"padx", Record::array({6, 0})}});
    _fo_title = box->make<ui::Label>(
        Record{{"text", ""}, {"font", S(21)}, {"text_color", w._text()}, {"anchor", "w"}});
    _fo_title->pack(Record{{"anchor", "w"}});
    _fo_subtitle = box->make<ui::Label>(
        Record{{"text", ""}, {"font", F(12)}, {"text_color", w._muted()}, {"anchor", "w"}});
    _fo_subtitle->pack(Record{{"anchor", "w"}});
}

void OrderScreen::build_guests(ui::Widget* card) {
    ZidezizaDev& w = fo_.window();
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->grid(Record{{"row", 0},
                     {"column", 0},
                     {"sticky", "ew"},
                     {"padx", 18},
                     {"pady", Record::array({14, 6})}});
    row->make<ui::Label>(Record{{"text", "Qonaq"}, {"font", F(13)}, {"text_color", w._muted()}})
        ->pack(Record{{"side", "left"}});
    // Packed from the right: "+" outermost, then "−", then the count.
    for (const auto& [text, step] : {std::pair{"+", 1}, std::pair{"−", -1}}) {
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        const int s = step;
        row->make<ui::Button>(Record{{"text", text},
                                     {"width", 34},
                                     {"height", 30},
                                     {"corner_radius", 15},
                                     {"font", F(16)},
                                     {"fg_color", w._raise()},
                                     {"hover_color", w._border()},
                                     {"text_color", w._text()}},
                              [this, s] { _fo_guests(s); })
            ->pack(Record{{"side", "right"}, {"padx", Record::array({4, 0})}});
    }
    // Only the label is made here; the count is written by _fo_refresh_order(), so it shows the
    // store's figure.
    _fo_guests_lbl = row->make<ui::Label>(
        Record{{"text", ""}, {"font", F(15, "bold")}, {"text_color", w._text()}, {"width", 36}});
    _fo_guests_lbl->pack(Record{{"side", "right"}});
}

// The keys hold no line of their own: each goes through lines(), which acts on the line selected
// at the time of the tap.
void OrderScreen::build_line_buttons(ui::Widget* card) {
    RsWidgets w = fo_.window().widgets();
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->grid(Record{{"row", 1},
                     {"column", 0},
                     {"sticky", "ew"},
                     {"padx", 14},
                     {"pady", Record::array({0, 6})}});
    struct LineButton {
        const char* text;
        int width;
        ui::Callback command;
    };
    const LineButton buttons[] = {
        {"−", 52, [this] { lines()._fo_line_step(-1); }},
        {"+", 52, [this] { lines()._fo_line_step(1); }},
        {"Qeyd", 80, [this] { lines()._fo_line_note(); }},
        {"Sil / ləğv", 100, [this] { lines()._fo_line_remove(); }},
    };
    // Drops the pointers to the buttons of an earlier build before the new ones are added.
    _fo_line_btns.clear();
    for (const LineButton& b : buttons) {
        const std::string text = b.text;
        // Size and colour are chosen by comparing the label itself, so a changed label changes the
        // look too. The minus is the sign "−", not a hyphen, and must match the one in the table
        // above. A label that begins with "Sil" gets the BRICK colour.
        const bool sign = text == "−" || text == "+";
        ui::Button* btn =
            w._ghost_btn(row, text, b.command, text.rfind("Sil", 0) == 0 ? BRICK : "",
                         Record{{"width", b.width}, {"height", 40}, {"font", F(sign ? 15 : 13)}});
        btn->pack(Record{{"side", "left"}, {"padx", Record::array({0, 6})}});
        _fo_line_btns.push_back(btn);
    }
}

void OrderScreen::build_lines(ui::Widget* card) {
    auto* box = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    box->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "nsew"}, {"padx", 10}});
    box->columnconfigure(0, Record{{"weight", 1}});
    box->rowconfigure(0, Record{{"weight", 1}});
    // The order must match the three values line_row() gives for each line: text, quantity,
    // amount. A void line has an empty amount.
    const app::ColumnDefs columns = {{"name", "Sifariş", 230, "w", true},
                                     {"qty", "Say", 54, "center", false},
                                     {"sum", "Məbləğ", 90, "e", false}};
    // The frame is what gets placed in the card; the tree inside it is kept for filling and for
    // the selection.
    auto [frame, tree] = fo_.window().tables()._fast_table(box, columns);
    frame->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
    _fo_tree = tree;
    // A small request: the list takes what the card's other rows leave, so the totals and the
    // order actions stay on a touch screen of any height.
    tree->call("configure", {"-height", 3});
    // The tag names are those line_row() puts on unsent and void lines; a name changed on one side
    // only would lose the colour.
    tree->call("tag", {"configure", "new", "-foreground", ACCENT});
    tree->call("tag", {"configure", "void", "-foreground", fo_.window()._muted()});
    // Fires for a tap and also when the selection is set from code, so the stored selection
    // follows the list either way.
    tree->bind("<<TreeviewSelect>>", [this](const ui::Event&) {
        lines()._fo_sel_changed();
        return ui::Flow::Go;
    });
    // The same path as the "Sil / ləğv" key, so an unsent line is deleted and a sent one goes to
    // voiding here too.
    tree->bind("<Delete>", [this](const ui::Event&) {
        lines()._fo_line_remove();
        return ui::Flow::Break;
    });
}

void OrderScreen::build_actions(ui::Widget* card) {
    RsWidgets w = fo_.window().widgets();
    auto* box = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    box->grid(Record{{"row", 4},
                     {"column", 0},
                     {"sticky", "ew"},
                     {"padx", 14},
                     {"pady", Record::array({6, 16})}});
    // Four equal columns, one shared grid for all rows: two keys of span 2, then four of span 1,
    // then the payment key across all four.
    for (int c = 0; c < 4; ++c) box->columnconfigure(c, Record{{"weight", 1}, {"uniform", "act"}});
    auto place = [](ui::Widget* b, int row, int column, int span) {
        b->grid(Record{{"row", row},
                       {"column", column},
                       {"columnspan", span},
                       {"sticky", "ew"},
                       {"padx", 3},
                       {"pady", 3}});
    };
    // Kept as a member because draw_send() changes its text and colours with the number of unsent
    // lines; the label given here lasts until the first refresh.
    _fo_send_btn = w._accent_btn(
        box, "Mətbəxə göndər", [this] { _fo_send(); }, Record{{"height", 48}});
    place(_fo_send_btn, 0, 0, 2);
    place(w._ghost_btn(
              box, "Hesab çapı", [this] { fo_._fo_prebill(); }, "",
              Record{{"height", 48}}),
          0, 2, 2);
    struct Action {
        const char* text;
        ui::Callback command;
    };
    // The position in this array is the column, and the loop below runs to 4: a fifth action needs
    // a new place in the grid as well as an entry here.
    const Action second_row[] = {
        {"Endirim", [this] { fo_._fo_discount(); }},
        {"Köçür", [this] { _fo_move(); }},
        {"Böl", [this] { fo_._fo_split(); }},
        // "Qeyd" is the line's key above: the bill's own note has a label of its own.
        {"Hesab qeydi", [this] { lines()._fo_order_note(); }},
    };
    for (int c = 0; c < 4; ++c)
        place(w._ghost_btn(box, second_row[c].text, second_row[c].command, "",
                           Record{{"height", 44}}),
              1, c, 1);
    // Made directly rather than through the shared button helpers, for its own colour, height and
    // font.
    auto* pay = box->make<ui::Button>(Record{{"text", "Ödəniş"},
                                             {"height", 56},
                                             {"corner_radius", 10},
                                             {"font", F(17, "bold")},
                                             {"fg_color", SAGE},
                                             {"hover_color", "#5A7560"},
                                             {"text_color", "#FFFFFF"}},
                                      [this] { fo_._fo_pay(); });
    pay->grid(Record{{"row", 2},
                     {"column", 0},
                     {"columnspan", 4},
                     {"sticky", "ew"},
                     {"padx", 3},
                     {"pady", Record::array({8, 3})}});
}

// Rows from the top: search entry, chips, tiles. Only the tile row has weight, so the chips take
// the height they need and the scrolling tiles get the rest.
void OrderScreen::build_menu_column(ui::Widget* layer) {
    ZidezizaDev& w = fo_.window();
    auto* col = layer->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    col->grid(Record{{"row", 1},
                     {"column", 1},
                     {"sticky", "nsew"},
                     {"padx", Record::array({10, 20})},
                     {"pady", 16}});
    col->columnconfigure(0, Record{{"weight", 1}});
    col->rowconfigure(2, Record{{"weight", 1}});
    _fo_q = col->make<ui::Entry>(Record{{"placeholder_text", "Menyuda axtar"},
                                        {"height", 42},
                                        {"corner_radius", 21},
                                        {"font", F(14)},
                                        {"fg_color", w._card()},
                                        {"border_color", w._border()},
                                        {"border_width", 1},
                                        {"text_color", w._text()}});
    _fo_q->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}});
    // On release the typed character is already in the entry, so the filter sees the full text.
    // Only the tiles are redrawn, which leaves the chips and the chosen category as they are for
    // when the query is cleared.
    _fo_q->bind("<KeyRelease>", [this](const ui::Event&) {
        menu()._fo_menu_items();
        return ui::Flow::Go;
    });
    _fo_cats = col->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    _fo_cats->grid(
        Record{{"row", 1}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({12, 8})}});
    _fo_grid = col->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    _fo_grid->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "nsew"}});
    // Hands over the new widgets after all three exist; show() draws the menu right after build(),
    // and it must not find those of an earlier build.
    menu().attach(_fo_q, _fo_cats, _fo_grid);
}

// ----- The selected line -----

std::optional<std::string> OrderScreen::selected_line() const {
    // The pointer alone does not tell whether the list still exists, so shown() is asked first.
    if (!shown() || !_fo_tree) return std::nullopt;
    const Texts sel = _fo_tree->selection();
    if (sel.empty()) return std::nullopt;
    // With several lines selected only the first counts.
    return sel.front();
}

void OrderScreen::select_line(const std::string& id) {
    // An id that is not in the list changes nothing, for example when the remembered line has been
    // deleted since; draw_lines() relies on this when it restores the selection after refilling
    // the list.
    if (!shown() || !_fo_tree) return;
    for (const std::string& iid : _fo_tree->items())
        if (iid == id) {
            _fo_tree->select_only(id);
            return;
        }
}

}  // namespace varokan::restaurant::fo
