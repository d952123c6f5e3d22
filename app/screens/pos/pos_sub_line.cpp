// The header's shift line and clock, where the keyboard focus goes on the sale screen, and
// the way from the till to the home page.
#include "app/dialogs/dialogs_service.h"
#include "app/screens/pos/pos_notice_texts.h"
#include "app/screens/pos/sale_till.h"
#include "store/store_interface.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

void SaleTill::_pos_sub_refresh() {
    PosPage* p = live_page();
    if (!p || !p->pos_sub) return;
    const Record shift = host_.my_shift();
    if (shift.is_null()) {
        p->pos_sub->configure(Record{{"text", SHIFT_CLOSED_LINE}});
        return;
    }
    std::optional<long long> sales;
    try {
        sales = static_cast<long long>(number_of(member(store().shift_summary(shift), "sales_count")));
    } catch (const std::exception&) {
        // The line goes without its count.
    }
    p->pos_sub->configure(Record{{"text", shift_line_text(text_of(member(shift, "opened_at")), sales)}});
    _race_pos_refresh();
}

void SaleTill::_pos_clock_tick() {
    PosPage* p = live_page();
    if (!p || !p->pos_clock) return;
    p->pos_clock->configure(Record{{"text", format_local(now(), "%H:%M")}});
    host_.schedule("_pos_clock_tick", CLOCK_EVERY_MS, [this] { _pos_clock_tick(); });
}

void SaleTill::_focus_search() {
    if (!_pos_alive()) return;
    live_page()->search_entry->focus();
}

void SaleTill::_refocus_pos() {
    if (!_pos_alive()) return;
    try {
        host_.till_window().focus_force();
        live_page()->search_entry->focus();
    } catch (const std::exception&) {
        // The window may be closing.
    }
}

void SaleTill::_pos_go_home() {
    if (host_.kiosk() || ctx_.mode() == "restoran") return;
    if (!cart().empty() &&
        !ctx_.dialogs().ask_yes_no("Əsas səhifə",
                                   "Səbətdə mal var. Əsas səhifəyə keçilsin?\n"
                                   "(Səbət saxlanır — kassaya qayıdanda yerində olacaq.)")) {
        _focus_search();
        return;
    }
    ctx_._navigate("blank");
}

}  // namespace varokan::app
