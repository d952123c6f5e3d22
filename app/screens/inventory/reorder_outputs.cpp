// The reorder list's outputs: the order text, its copy on the clipboard, the A4 order sheet,
// the printout on the receipt printer and the text file.
#include "app/a4/a4_open.h"
#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/screens/inventory/reorder_dialog.h"
#include "store/clock.h"
#include "ui/dialogs.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr const char* NOTHING_CHOSEN = "Heç nə seçilməyib";

std::string today(const char* fmt) { return format_local(now(), fmt); }

}  // namespace

std::string ReorderDialog::build_text() const {
    return reorder_text(chosen(), text_of(ctx_._get_meta("business_name", "")), today("%d.%m.%Y"));
}

void ReorderDialog::copy() {
    const std::string text = build_text();
    if (text.empty()) return say(NOTHING_CHOSEN, COLOR_AMBER);
    ui::clipboard_set(text);
    say("✓ Kopyalandı — WhatsApp-a yapışdıra bilərsiniz", COLOR_EMERALD);
}

void ReorderDialog::a4() {
    const ReorderLines lines = chosen();
    if (lines.empty()) return say(NOTHING_CHOSEN, COLOR_AMBER);
    _a4_open(ctx_, reorder_a4(lines, today("%d.%m.%Y"), today("%Y%m%d")));
}

void ReorderDialog::print() {
    const std::string text = build_text();
    if (!text.empty() && win) ctx_.desk()._print_text(text, "sifaris", win);
}

void ReorderDialog::save_txt() {
    const std::string text = build_text();
    if (!text.empty() && win) ctx_.tables()._save_text_file(text, "sifaris_" + today("%Y%m%d") + ".txt", win);
}

}  // namespace varokan::app
