// The scan and search entry of the sale screen: typing in it redraws the tiles a moment
// later, Enter resolves the text into a cart line or a scan error; clearing and selecting
// the search.
#include <exception>

#include "app/colors.h"
#include "app/screens/pos/sale_till.h"
#include "store/store_interface.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/variable.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// The search text without the blanks a keyboard or scanner may add around it.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

void SaleTill::_on_search_key(const ui::Event& e) {
    if (e.keysym == "Return" || e.keysym == "KP_Enter") return;
    _cancel_grid_job();
    _grid_job = host_.schedule("_grid_job", 300, [this] {
        _grid_job.clear();
        if (!_pos_alive()) return;
        pos_page = 0;
        _refresh_product_grid();
    });
}

std::string SaleTill::_scan_lookup(const std::string& code) {
    return _barcodes.find(store().products(), code);
}

// Enter in the scan entry. While a scan error shows, Enter with the failed text still in
// the entry only dismisses it ("Enter — davam"); any other text is looked up at once, so
// a scan made over the error is never lost.
void SaleTill::_on_search_enter() {
    PosPage* p = live_page();
    if (!p || !p->search_var) return;
    const std::string failed = _scan_error_on ? _scan_error_code : "";
    _clear_scan_error();
    const std::string code = trimmed(p->search_var->get());
    if (code.empty()) return;
    if (!failed.empty() && code == failed) {
        _pos_clear_search();
        return;
    }
    const std::string pid = _scan_lookup(code);
    if (pid.empty() || !_add_to_cart(pid)) {
        _show_scan_error(code);
        return;
    }
    _pos_kept_q.clear();
    p->search_var->set("");
    _pos_redraw_grid();  // the tiles the typed code had filtered show again
}

void SaleTill::_pos_redraw_grid() {
    _cancel_grid_job();
    pos_page = 0;
    _refresh_product_grid();
}

void SaleTill::_pos_clear_search() {
    _clear_scan_error();
    PosPage* p = live_page();
    if (!p || !p->search_var) return;
    const bool filtered = !p->search_var->get().empty() || !_grid_job.empty();
    p->search_var->set("");
    if (filtered) _pos_redraw_grid();
    _focus_search();
}

bool SaleTill::_pos_search_kept() const {
    PosPage* p = const_cast<SaleTill*>(this)->live_page();
    if (!p || !p->search_var) return false;
    return _pos_kept_q.find_first_not_of(" \t") != std::string::npos &&
           p->search_var->get() == _pos_kept_q;
}

void SaleTill::_select_search() {
    if (!_pos_alive()) return;
    PosPage* p = live_page();
    p->search_entry->focus();
    p->search_entry->select_all();
}

}  // namespace varokan::app
