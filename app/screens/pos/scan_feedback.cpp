// The scan feedback of the sale screen: short coloured notices on the message line, the
// scan error that waits for the cashier's Enter (red message, red entry border, the alert
// sound) and the not-found card over the middle of the screen.
#include <exception>

#include "app/app_context.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/pos_page.h"
#include "app/screens/pos/scan_entry.h"
#include "app/screens/pos/till_host.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// The error text as the card shows it: without the "not found" prefix the message line
// carries, and without the blanks around what is left.
std::string card_detail(const std::string& text) {
    static const std::string prefix = "✗ Tapılmadı:";
    std::string out = text;
    for (auto at = out.find(prefix); at != std::string::npos; at = out.find(prefix, at))
        out.erase(at, prefix.size());
    const auto first = out.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return out.substr(first, out.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

void ScanEntry::_flash(const std::string& text, const std::string& color) {
    _flash_for(text, color, FLASH_MS);
}

void ScanEntry::_flash_for(const std::string& text, const std::string& color, int ms) {
    if (!host_._pos_alive() || _scan_error_on) return;
    PosPage* p = host_.live_page();
    if (!p->scan_msg) return;
    p->scan_msg->configure(Record{{"text", host_._pos_msg_fit(text)}, {"text_color", color}});
    if (!_flash_job.empty()) till_host_.till_window().after_cancel(_flash_job);
    // The clear leaves the colour and the job id as they are; it only touches the line it
    // was started for, not the line of a sale screen built since.
    _flash_job = till_host_.schedule("_flash_clear", ms, [this, line = p->scan_msg->path()] {
        if (PosPage* q = host_.live_page(); q && q->scan_msg && q->scan_msg->path() == line)
            q->scan_msg->configure(Record{{"text", ""}});
    });
}

// Works in any state, an error already shown included. Without a live page only the flag
// and the sound remain: nothing is drawn.
void ScanEntry::_scan_error(const std::string& text, bool popup) {
    _scan_error_on = true;
    if (popup) _scan_popup_show(text);
    if (!_flash_job.empty()) {
        till_host_.till_window().after_cancel(_flash_job);
        _flash_job.clear();
    }
    if (PosPage* p = host_.live_page()) {
        if (p->scan_msg)
            p->scan_msg->configure(
                Record{{"text", text + "   (Enter — davam)"}, {"text_color", COLOR_RED}});
        if (p->search_entry) p->search_entry->configure(Record{{"border_color", COLOR_RED}});
    }
    host_._alert_sound();
}

void ScanEntry::_scan_popup_show(const std::string& text) {
    _scan_popup_hide();
    PosPage* p = host_.live_page();
    if (!p || !p->pos_container) return;
    Look& look = ctx_.look();
    auto* card = p->pos_container->make<ui::Frame>(Record{{"fg_color", look._card()},
                                                          {"corner_radius", 22},
                                                          {"border_width", 3},
                                                          {"border_color", COLOR_RED}});
    card->make<ui::Label>(
            Record{{"text", "✗"}, {"font", font_spec(54, true)}, {"text_color", COLOR_RED}})
        ->pack(Record{{"pady", Record::array({22, 0})}, {"padx", 60}});
    card->make<ui::Label>(Record{{"text", "Məhsul tapılmadı"},
                                 {"font", font_spec(26, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"padx", 40}});
    card
        ->make<ui::Label>(Record{
            {"text", card_detail(text)}, {"font", font_spec(18)}, {"text_color", look._muted()}})
        ->pack(Record{{"padx", 40}, {"pady", Record::array({6, 0})}});
    card->make<ui::Label>(Record{{"text", "Davam etmək üçün  ENTER  basın"},
                                 {"font", font_spec(16, true)},
                                 {"text_color", "white"},
                                 {"fg_color", COLOR_RED},
                                 {"corner_radius", 10},
                                 {"height", 40},
                                 {"padx", 14}})
        ->pack(Record{{"padx", 40}, {"pady", Record::array({16, 24})}});
    card->place(Record{{"relx", 0.5}, {"rely", 0.45}, {"anchor", "center"}});
    card->lift();
    // Only the card itself: a click on one of its texts does not end the error.
    card->bind("<Button-1>", [this](const ui::Event&) {
        _clear_scan_error();
        return ui::Flow::Break;
    });
    p->_scan_popup = card;
    till_host_.schedule("_scan_popup_focus", 30, [this] { host_._focus_search(); });
}

// The card belongs to the page: a page built anew has none, so the first Enter after a
// rebuild is looked up and not taken for the card's acknowledgement.
void ScanEntry::_scan_popup_hide() {
    PosPage* p = host_.live_page();
    if (!p) return;
    ui::Widget* card = p->_scan_popup;
    p->_scan_popup = nullptr;
    if (!card) return;
    try {
        card->destroy();
    } catch (const std::exception&) {
        // Gone with its window already.
    }
}

void ScanEntry::_clear_scan_error() {
    _scan_popup_hide();
    if (!_scan_error_on) return;
    _scan_error_on = false;
    PosPage* p = host_.live_page();
    if (!p) return;
    if (p->scan_msg) p->scan_msg->configure(Record{{"text", ""}});
    if (p->search_entry) p->search_entry->configure(Record{{"border_color", COLOR_EMERALD}});
}

}  // namespace varokan::app
