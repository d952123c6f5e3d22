/*
 * Builds a modal table of reservations filtered by a segment switch, and closes the selected one
 * through the store. fill() is the centre: the segment, a finished new reservation and a
 * successful closing run it, and it rebuilds `rows` and the table together from one store read.
 * sel() turns the table's selection back into a record through `rows`, and close_reservation()
 * works on that record. The panel owns itself through `self_` from open() until close().
 */
#include "app/screens/reservations/reservations_panel.h"

#include <exception>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/list_tables/list_tables.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/lifecycle/access_rules.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/reservations/reservation_texts.h"
#include "app/screens/reservations/window_frame.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/quantity_text.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int PANEL_GRAB_MS = 100;
const char* const PANEL_TITLE = "Bron";

// panel_row() fills its values by position, so a column added or moved here needs the same change
// there.
ColumnDefs panel_columns() {
    return {{"m", "Mal", 220, "w", true},       {"q", "Say", 60, "e", false},      {"c", "Müştəri", 150, "w", true},
            {"ph", "Telefon", 110, "w", false}, {"d", "Beh", 80, "e", false},      {"u", "Bitir", 90, "center", false},
            {"s", "Vəziyyət", 150, "w", false}, {"w", "Kim", 100, "w", false}};
}

// The row's iid is the reservation id, the same key fill() uses in `rows`; sel() depends on the
// two matching.
TableRow panel_row(const Record& r, Day today) {
    TableRow row;
    row.iid = field(r, "id");
    row.values = Record::array({field(r, "product_name"), fmt_qty(member(r, "qty")), field(r, "customer_name"),
                                field(r, "phone"), panel_deposit_text(r), dmy_text(field(r, "until")),
                                panel_state_text(r, today), field(r, "user")});
    // Expired is tested first because an expired reservation can still have the status "active". A
    // row gets one tag at most: expired gives "exp", otherwise any status but "active" gives
    // "off", and an active one in time stays untagged.
    if (truth_of(member(r, "expired")))
        row.tags = {"exp"};
    else if (field(r, "status") != "active")
        row.tags = {"off"};
    return row;
}

}  // namespace

std::weak_ptr<ReservationsPanel> ReservationsPanel::last;

std::shared_ptr<ReservationsPanel> ReservationsPanel::open(AppContext& ctx, ReservationServices services,
                                                           std::function<void(std::function<void()>)> new_reservation) {
    std::shared_ptr<ReservationsPanel> p(new ReservationsPanel(ctx, std::move(services), std::move(new_reservation)));
    // The window's handlers hold only a bare `this`, so this reference to itself keeps the panel
    // alive once the caller drops the returned pointer. `last` is weak and does not prolong its
    // life.
    p->self_ = p;
    last = p;
    p->build();
    return p;
}

void ReservationsPanel::build() {
    Look& look = ctx_.look();
    const WindowFrame frame = open_window_frame(ctx_, "Bronlar", 16);
    win = frame.win;
    ui::Frame* card = frame.card;

    auto* head = card->make<ui::Frame>(TRANSPARENT);
    head->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({14, 8})}});
    head->make<ui::Label>(Record{{"text", "📌  Bronlar"}, {"font", font_spec(20, true)}, {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    segment = head->make<ui::SegmentedButton>(Record{{"values", Texts{"Aktiv", "Vaxtı keçib", "Bağlanıb"}}, {"height", 34}},
                                              [this](const std::string&) { fill(); });
    segment->set("Aktiv");
    segment->pack(Record{{"side", "left"}, {"padx", 16}});
    add = head->make<ui::Button>(Record{{"text", "＋  Yeni bron"}, {"height", 36}, {"corner_radius", 10},
                                        {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER},
                                        {"font", font_spec(13, true)}},
                                 [this] {
                                     // The dialog gets fill() as its follow-up, so a new
                                     // reservation shows up without reopening the panel.
                                     if (new_reservation_) new_reservation_([this] { fill(); });
                                 });
    add->pack(Record{{"side", "right"}});

    // The buttons and the summary go in first from the bottom, so that they keep their
    // place when the table has more rows than the window shows.
    auto* buttons = card->make<ui::Frame>(TRANSPARENT);
    buttons->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 16}, {"pady", Record::array({6, 14})}});
    refund = _btn2(look, buttons, "↩  Ləğv et — behi qaytar", [this] { close_reservation("refunded"); }, 38);
    refund->pack(Record{{"side", "left"}});
    // For anyone but an Admin `keep` stays null, so code that uses the button must check it first.
    if (ctx_._is_admin()) {
        keep = _btn2(look, buttons, "💰  Beh mağazada qalsın", [this] { close_reservation("kept"); }, 38);
        keep->pack(Record{{"side", "left"}, {"padx", 8}});
    }
    _btn2(look, buttons, "Bağla", [this] { close(); }, 38)->pack(Record{{"side", "right"}});
    summary = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()},
                                           {"anchor", "w"}, {"justify", "left"}, {"wraplength", 940}});
    summary->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 16}, {"pady", Record::array({6, 0})}});

    auto* area = card->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}});
    area->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 16}});
    auto [holder, table] = ctx_.tables()._fast_table(area, panel_columns());
    holder->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 6}, {"pady", 6}});
    tree = table;
    // The tag names must be those panel_row() sets, or the rows lose their colours.
    tree->call("tag", {"configure", "exp", "-foreground", COLOR_RED});
    tree->call("tag", {"configure", "off", "-foreground", look._muted()});

    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    win->protocol_close([this] { close(); });
    // fill() reads the segment and writes to the table and the summary, so it can run only after
    // all three exist.
    fill();
    DialogKit::_center_dialog(win, 1000, 560);
    grab_after(win, PANEL_GRAB_MS);
}

void ReservationsPanel::fill() {
    StoreInterface& store = *ctx_.shop_store();
    const std::string filter = panel_filter(segment->get());
    const Record found = store.reservations(filter);
    // Read once per refill, so that all rows are judged against the same day even around midnight.
    const Day today = local_today();
    // Emptied before the loop, so that sel() cannot find a reservation that has left the current
    // filter.
    rows.clear();
    std::vector<TableRow> table;
    for (const Record& r : found) {
        rows[field(r, "id")] = r;
        table.push_back(panel_row(r, today));
    }
    TableKit::_tree_fill(*tree, table);
    // The summary gives the expired count under every filter. Under "expired" the rows just read
    // are that count; otherwise a second query gets it. With 5 active rows shown and 2 expired
    // ones in the store, panel_summary() receives 5 and 2.
    const size_t expired = filter == "expired" ? table.size() : store.reservations("expired").size();
    summary->configure(Record{{"text", panel_summary(table.size(), expired)}});
    services_.res_map(true);
}

Record ReservationsPanel::sel() {
    const Texts chosen = tree->selection();
    if (chosen.empty()) return nullptr;
    const auto it = rows.find(chosen.front());
    // A selected id that is not in `rows` gives a null record, the same answer as no selection.
    return it == rows.end() ? Record() : it->second;
}

void ReservationsPanel::close_reservation(const std::string& action) {
    const Record r = sel();
    // Covers both an empty selection, where the record is null, and a reservation already closed.
    // Expired ones pass as long as their status is still "active".
    if (!r.is_object() || field(r, "status") != "active") return;
    Dialogs& asks = ctx_.dialogs().over(win);
    const bool keeping = action == "kept";
    // Checked here again although the button is missing for others, because this method is public
    // and takes the action as text.
    if (keeping && !ctx_._is_admin()) return asks.info(PANEL_TITLE, "Behi mağazada saxlamaq qərarını Admin verir.");
    // Keeping the deposit before the end day takes two confirmations, this one and the general one
    // below. Keeping it after expiry, or refunding at any time, takes only the general one.
    if (keeping && !truth_of(member(r, "expired")) &&
        !asks.ask_yes_no(PANEL_TITLE, "Bronun vaxtı hələ bitməyib. Yenə də beh mağazada qalsın və bron bağlansın?"))
        return;
    const std::string amount = fmt_money(member(r, "deposit"));
    const std::string outcome = keeping ? "Bron bağlansın, beh (" + amount + ") mağazada qalsın?"
                                        : "Bron ləğv olunsun və beh (" + amount + ") müştəriyə qaytarılsın?";
    if (!asks.ask_yes_no(PANEL_TITLE, field(r, "product_name") + " — " + field(r, "customer_name") + "\n\n" + outcome))
        return;
    const Record& user = ctx_.signed_in_user();
    // Without an open shift this is no object, and the store then gets a null shift id and decides
    // itself whether to accept that.
    const Record shift = open_shift_of(ctx_.shop_store(), user);
    try {
        ctx_.shop_store()->reserve_close(member(r, "id"), action, shift.is_object() ? member(shift, "id") : Record(),
                                         nullptr, field(user, "full_name"), field(user, "username"));
    } catch (const ValidationError& e) {
        // A refusal by the store returns before the drawer and the refill, so no money is handed
        // out and the table stays as it was.
        return asks.warning(PANEL_TITLE, e.what());
    } catch (const PermissionError& e) {
        return asks.warning(PANEL_TITLE, e.what());
    }
    // The drawer opens only when cash goes back to the customer. A deposit of 20 paid as "Nəğd"
    // and refunded opens it; the same deposit paid another way, a deposit of 0 or a kept one does
    // not.
    if (!keeping && number_of(member(r, "deposit")) != 0 && field(r, "deposit_method") == "Nəğd")
        services_.cash_drawer();
    fill();
}

// May release the last reference to this panel, so nothing may touch a member after it.
void ReservationsPanel::close() { end_window(win, self_); }

}  // namespace varokan::app
