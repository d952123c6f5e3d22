// The scan feedback of the sale screen: short coloured notices on the message line, the
// blocking scan error with its red border and the not-found card.
#include "app/colors.h"
#include "app/screens/pos/sale_till.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

void SaleTill::_scan_error(const std::string& text, bool) { _show_scan_error(text); }

void SaleTill::_scan_popup_show(const std::string&) {}

void SaleTill::_scan_popup_hide() {}

void SaleTill::_show_scan_error(const std::string& code) {
    PosPage* p = live_page();
    if (!p) return;
    if (!_flash_job.empty()) {
        host_.till_window().after_cancel(_flash_job);
        _flash_job.clear();
    }
    _scan_error_on = true;
    _scan_error_code = code;
    if (p->scan_msg)
        p->scan_msg->configure(
            Record{{"text", "✗ Məhsul tapılmadı   (Enter — davam)"}, {"text_color", COLOR_RED}});
    if (p->search_entry) {
        p->search_entry->configure(Record{{"border_color", COLOR_RED}});
        p->search_entry->select_all();  // the next scan replaces the failed text
    }
}

void SaleTill::_clear_scan_error() {
    if (!_scan_error_on) return;
    _scan_error_on = false;
    _scan_error_code.clear();
    PosPage* p = live_page();
    if (!p) return;
    if (p->scan_msg) p->scan_msg->configure(Record{{"text", ""}});
    if (p->search_entry) p->search_entry->configure(Record{{"border_color", COLOR_EMERALD}});
}

void SaleTill::_flash(const std::string& text, const std::string& color) {
    if (!_pos_alive() || _scan_error_on) return;
    PosPage* p = live_page();
    if (!p->scan_msg) return;
    p->scan_msg->configure(Record{{"text", text}, {"text_color", color}});
    if (!_flash_job.empty()) host_.till_window().after_cancel(_flash_job);
    _flash_job = host_.schedule("_flash_clear", 2500, [this] {
        _flash_job.clear();
        if (_scan_error_on) return;  // the error took the line meanwhile
        if (PosPage* q = live_page(); q && q->scan_msg)
            q->scan_msg->configure(Record{{"text", ""}});
    });
}

}  // namespace varokan::app
