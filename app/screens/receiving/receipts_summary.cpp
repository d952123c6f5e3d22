/*
 * Empties the strip and draws three fresh cards into columns 0 to 2.
 */
#include "app/screens/receiving/receipts_summary.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/kits/stat_tiles.h"
#include "app/look/colors.h"
#include "store/editions.h"
#include "ui/widget.h"

namespace varokan::app {

void draw_receipt_cards(Look& look, ui::Widget* strip, const Record& figures) {
    // The pointers are gathered first, so the loop does not walk the strip's child list while
    // destroying its children.
    std::vector<ui::Widget*> old;
    for (const auto& child : strip->children()) old.push_back(child.get());
    for (ui::Widget* w : old) w->destroy();
    const auto count = [&](const char* key) {
        // Without the cast to an integer, a count of 12 would read "12.000000".
        return std::to_string(static_cast<int64_t>(number_of(member(figures, key))));
    };
    _mini_stat(look, strip, 0, "📥  Qaimə sayı", count("completed"));
    _mini_stat(look, strip, 1, "💰  Ümumi məbləğ", fmt_money(member(figures, "total")), COLOR_EMERALD);
    _mini_stat(look, strip, 2, "✖  Ləğv edilib", count("cancelled"), COLOR_RED);
}

}  // namespace varokan::app
