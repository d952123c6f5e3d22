// The header's sub line (cashier, shift and its sales) and clock, and where the keyboard
// focus goes on the sale screen.
#include <ctime>

#include "app/screens/pos/sale_till.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

void SaleTill::_pos_sub_refresh() {
    PosPage* p = live_page();
    if (!p || !p->pos_sub) return;
    const Record& user = ctx_.signed_in_user();
    std::string name = user.is_object() ? user.value("full_name", std::string()) : "";
    p->pos_sub->configure(Record{{"text", "👤 " + name}});
}

void SaleTill::_pos_clock_tick() {
    PosPage* p = live_page();
    if (!p || !p->pos_clock) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char clock[8];
    std::strftime(clock, sizeof clock, "%H:%M", &local);
    p->pos_clock->configure(Record{{"text", clock}});
    host_.schedule("_pos_clock_tick", 20000, [this] { _pos_clock_tick(); });
}

void SaleTill::_focus_search() {
    if (!_pos_alive()) return;
    try {
        live_page()->search_entry->focus();
    } catch (const std::exception&) {
    }
}

void SaleTill::_refocus_pos() {
    if (!_pos_alive()) return;
    try {
        host_.till_window().focus_force();
    } catch (const std::exception&) {
    }
    _focus_search();
}

void SaleTill::_pos_go_home() { ctx_._navigate("blank"); }

}  // namespace varokan::app
