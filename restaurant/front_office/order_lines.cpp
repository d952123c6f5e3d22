#include "restaurant/front_office/order_lines.h"

#include <algorithm>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/text_format.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/order_screen.h"
#include "restaurant/front_office/refusal_box.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/store/staff_actions.h"
#include "restaurant/zidezizadev.h"

namespace varokan::restaurant::fo {

namespace {

// Ends the session of a PIN typed for one action when the action's scope ends, whichever
// way it leaves.
struct BorrowedSession {
    FrontOffice& fo;
    const Record& who;
    ~BorrowedSession() { fo.end_borrowed_session(who); }
};

const Texts NOTE_CHOICES = {"az duzlu",   "acısız",       "soğansız",
                            "tez gəlsin", "sonra gəlsin", "paketlə"};
const Texts VOID_REASONS = {"Qonaq imtina etdi", "Səhv vurulub", "Gecikdi", "Keyfiyət"};

bool is_void(const Record& it) { return truth_of(member(it, "void")); }
bool is_sent(const Record& it) { return truth_of(member(it, "sent")); }
double qty_of(const Record& it) { return number_of(member(it, "qty")); }

}  // namespace

bool OrderLines::still_on(const std::string& oid) const {
    return fo_._fo_view == "order" && fo_._fo_oid == oid;
}

void OrderLines::redraw() { fo_.order_screen()._fo_refresh_order(); }

Record OrderLines::_fo_sel_item_row() {
    const std::optional<std::string> id = fo_.order_screen().selected_line();
    if (!id) return nullptr;
    const Record& items = member(fo_._fo_cur, "items");
    if (!items.is_array()) return nullptr;
    for (const Record& it : items)
        if (text_of(member(it, "id")) == *id) return it;
    return nullptr;
}

void OrderLines::_fo_sel_changed() {
    const Record it = _fo_sel_item_row();
    if (it.is_null())
        fo_._fo_sel_item.reset();
    else
        fo_._fo_sel_item = text_of(it["id"]);
}

void OrderLines::_fo_line_step(int step) {
    const Record it = _fo_sel_item_row();
    if (it.is_null() || is_void(it)) return;
    if (step <= 0 && is_sent(it)) {
        _fo_void(it, 1);
        return;
    }
    RestoranInterface& rs = fo_.rs();
    passed_or_warned(fo_, "Front office", [&] {
        if (step > 0 && (is_sent(it) || !text_of(member(it, "note")).empty())) {
            // A sent line or one with a note takes no more: the unit goes to a plain
            // unsent line of the dish, which the list then selects.
            fo_._fo_sel_item =
                rs.rs_add_item(fo_._fo_oid, text_of(it["product_id"]), fo_._fo_actor(), 1);
        } else {
            rs.rs_set_item_qty(it["id"], qty_of(it) + (step > 0 ? 1 : -1), nullptr,
                               fo_._fo_actor());
        }
    });
    redraw();
}

void OrderLines::_fo_line_remove() {
    const Record it = _fo_sel_item_row();
    if (it.is_null() || is_void(it)) return;
    if (is_sent(it)) {
        _fo_void(it, qty_of(it));
        return;
    }
    if (passed_or_warned(fo_, "Front office",
                         [&] { fo_.rs().rs_set_item_qty(it["id"], 0, nullptr, fo_._fo_actor()); }))
        fo_._fo_sel_item.reset();
    redraw();
}

void OrderLines::_fo_line_note() {
    const Record it = _fo_sel_item_row();
    if (it.is_null() || is_void(it)) return;
    if (is_sent(it)) {
        fo_.dialogs().info("Qeyd", "Mətbəxə göndərilib — qeydi dəyişmək olmaz.");
        return;
    }
    const std::string oid = fo_._fo_oid;
    const std::optional<std::string> note =
        fo_.window().dialogs().ask_quick("Qeyd", text_of(it["name"]) + " — mətbəx üçün qeyd",
                                         text_of(member(it, "note")), NOTE_CHOICES, false);
    if (!note || !still_on(oid)) return;
    passed_or_warned(fo_, "Qeyd",
                     [&] { fo_.rs().rs_set_item_note(it["id"], *note, nullptr, fo_._fo_actor()); });
    redraw();
}

void OrderLines::_fo_void(const Record& it, double qty) {
    const std::string oid = fo_._fo_oid;
    const Record who = fo_._fo_authorize(staff_action_name(StaffAction::Void), "Ləğv");
    // The manager's PIN opened a session for this void alone: it ends with it.
    const BorrowedSession borrowed{fo_, who};
    if (who.is_null() || !still_on(oid)) return;
    const double amount = std::min(qty, qty_of(it));
    const std::optional<std::string> reason = fo_.window().dialogs().ask_quick(
        "Ləğv", text_of(it["name"]) + " × " + app::fmt_qty(amount) + " — ləğvin səbəbi", "",
        VOID_REASONS, false);
    if (!reason || reason->empty() || !still_on(oid)) return;
    passed_or_warned(fo_, "Ləğv",
                     [&] { fo_.rs().rs_void_item(it["id"], amount, *reason, fo_._fo_actor(who)); });
    redraw();
}

void OrderLines::_fo_order_note() {
    const std::string oid = fo_._fo_oid;
    const std::optional<std::string> note =
        fo_.window().dialogs().ask_quick("Hesabın qeydi",
                                         "Bütün hesab üçün qeyd (məs. ad günü, rezerv adı)",
                                         text_of(member(fo_._fo_cur, "note")), {}, false);
    if (!note || !still_on(oid)) return;
    passed_or_warned(fo_, "Hesabın qeydi", [&] {
        fo_.rs().rs_set_order(oid, nullptr, *note, nullptr, nullptr, nullptr, fo_._fo_actor());
    });
    redraw();
}

}  // namespace varokan::restaurant::fo
