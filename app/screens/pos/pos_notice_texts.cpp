// The notice and shift-line texts of the sale screen.
#include "app/screens/pos/pos_notice_texts.h"

#include <cmath>

#include "app/kits/text_format.h"
#include "store/clock.h"
#include "store/text_fold.h"

namespace varokan::app {

std::optional<int> shift_open_days(const std::string& opened_at, TimePoint at) {
    const std::optional<TimePoint> opened = parse_iso_local(opened_at);
    if (!opened) return std::nullopt;
    const double hours = std::chrono::duration<double>(at - *opened).count() / 3600.0;
    // An opening time in the future makes the hours negative and ends here too. 49 hours pass, and
    // 49 / 24 = 2.04 gives 2 days.
    if (hours < 24) return std::nullopt;
    return static_cast<int>(std::floor(hours / 24));
}

std::string shift_age_text(int days) {
    return "⚠  Növbə " + std::to_string(days) + " gündür açıqdır — Z hesabatını vurun";
}

std::string promo_text(double pct) { return "🏷  Aksiya: −" + fmt_qty(pct) + "%"; }

std::string shift_line_text(const std::string& opened_at, std::optional<long long> sales) {
    std::string time;
    if (const std::optional<TimePoint> opened = parse_iso_local(opened_at))
        time = format_local(*opened, "%H:%M");
    std::string line = "növbə " + time + "-dən";
    if (sales) line += "  ·  " + std::to_string(*sales) + " çek";
    return line;
}

std::string fiscal_notice_text(const std::string& text) {
    // A text of 49 characters becomes 46 and the ellipsis, 47 in all, so a cut text is never
    // longer than the longest one shown whole.
    constexpr size_t WHOLE = 48, KEPT = 46;
    if (char_count(text) <= WHOLE) return text;
    std::string cut = cut_chars(text, KEPT);
    // If the kept part is all blanks, find_last_not_of returns npos, npos + 1 wraps to 0 and
    // everything is erased, leaving just the ellipsis.
    cut.erase(cut.find_last_not_of(" \t\r\n\f\v") + 1);
    return cut + "…";
}

}  // namespace varokan::app
