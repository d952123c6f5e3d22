// The till services of the product tiles and the scan entry that the sale screen calls:
// the tile grid, typing and Enter in the search entry, the scan message line and the sash.
#include "app/screens/pos/sale_till.h"
#include "store/store_interface.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/variable.h"
#include "ui/window.h"

namespace varokan::app {

void SaleTill::_on_search_key(const ui::Event&) {}

void SaleTill::_on_search_enter() {}

void SaleTill::_clear_scan_error() { _scan_error_on = false; }

void SaleTill::_flash(const std::string& text, const std::string& color) {
    if (!_pos_alive() || _scan_error_on) return;
    PosPage* p = live_page();
    if (!p->scan_msg) return;
    p->scan_msg->configure(Record{{"text", text}, {"text_color", color}});
    if (!_flash_job.empty()) host_.till_window().after_cancel(_flash_job);
    _flash_job = host_.schedule("_flash_clear", 2500, [this] {
        _flash_job.clear();
        if (PosPage* q = live_page(); q && q->scan_msg) q->scan_msg->configure(Record{{"text", ""}});
    });
}

void SaleTill::_pos_clear_search() {
    _clear_scan_error();
    if (PosPage* p = live_page(); p && p->search_var) p->search_var->set("");
    _focus_search();
}

bool SaleTill::_pos_search_kept() const {
    PosPage* p = const_cast<SaleTill*>(this)->live_page();
    if (!p || !p->search_var) return false;
    return _pos_kept_q.find_first_not_of(" \t") != std::string::npos && p->search_var->get() == _pos_kept_q;
}

void SaleTill::_price_check() {}

void SaleTill::_select_search() {
    if (!_pos_alive()) return;
    PosPage* p = live_page();
    p->search_entry->focus();
    p->search_entry->call("select", {"range", "0", "end"});
}

bool SaleTill::_fiscal_on() { return false; }

void SaleTill::_fiscal_badge_refresh() {}

void SaleTill::_fiscal_panel() {}

std::string SaleTill::_gift_key() { return ""; }

}  // namespace varokan::app
