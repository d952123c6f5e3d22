// Fiscal sending as the sale screen sees it: whether it is on for this edition and
// computer, the header's badge with the count of receipts the register has not taken yet,
// the fiscal panel behind the badge, and the shop's gift-sale key.
#include <exception>

#include "app/fixed_tables/tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/fiscal/fiscal_panel.h"
#include "app/screens/pos/sale_till.h"
#include "devices/fiscal/fiscal_journal.h"
#include "devices/fiscal/fiscal_manager.h"
#include "store/editions.h"
#include "ui/button.h"
#include "ui/frame.h"

namespace varokan::app {

bool SaleTill::_fiscal_on() {
    try {
        if (!contains(FISCAL_MODES, ctx_.mode())) return false;
        auto meta = fiscal::store_meta(store());
        const Record cfg{{"fiscal_on", meta->get_meta("fiscal_on")}, {"fiscal_ip", meta->get_meta("fiscal_ip")}};
        return fiscal::FiscalManager::is_enabled(cfg);
    } catch (const std::exception&) {
        return false;
    }
}

void SaleTill::_fiscal_badge_refresh() {
    PosPage* p = live_page();
    if (!p || !p->_fiscal_badge) return;
    try {
        _fiscal_badge_paint(*p->_fiscal_badge);
        // A wider badge may no longer leave the one line room: the lines are chosen anew.
        if (p->head_lines.head && p->scan_msg) _pos_head_fit(p->head_lines.head->width());
    } catch (const std::exception&) {
        // The badge is gone or cannot be painted: it keeps its last look.
    }
}

void SaleTill::_fiscal_badge_paint(ui::Button& badge) {
    size_t unsent = 0;
    try {
        unsent = fiscal::FiscalJournal(data_dir()).pending().size();
    } catch (const std::exception&) {
        // The journal cannot be read: the badge keeps its plain mark rather than claim
        // that every receipt reached the register.
        badge.configure(Record{{"text", "🗎"}});
        return;
    }
    Look& look = ctx_.look();
    if (unsent > 0)
        badge.configure(Record{{"text", "🗎  Göndərilməyən: " + std::to_string(unsent)},
                               {"fg_color", COLOR_RED},
                               {"hover_color", look._tint(COLOR_RED, 0.8)},
                               {"text_color", "white"},
                               {"border_color", COLOR_RED}});
    else
        badge.configure(Record{{"text", "🗎  Vergi ✓"},
                               {"fg_color", look._card()},
                               {"hover_color", look._bg()},
                               {"text_color", COLOR_EMERALD},
                               {"border_color", look._tint(COLOR_EMERALD, 0.45)}});
}

void SaleTill::_fiscal_panel() { open_fiscal_panel(ctx_); }

// A setting that cannot be read (an offline LAN till without it) gives no key and is
// not kept, so that it is asked again next time.
std::string SaleTill::_gift_key() {
    if (_gift_key_v) return *_gift_key_v;
    try {
        _gift_key_v = gift_key_of(text_of(ctx_._get_meta("pos_gift_key", "")));
    } catch (const std::exception&) {
        return "";
    }
    return *_gift_key_v;
}

std::string SaleTill::_gift_key_label(const std::string& key) {
    const std::string* label = lookup(GIFT_KEYS(), key);
    return label ? *label : "";
}

}  // namespace varokan::app
