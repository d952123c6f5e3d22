// What the X/Z report window writes of a shift: its name, the head lines, the counts
// line, the payment tiles' captions and share bars, the counted-cash tiles and the plain
// amount format of its rows. Pure functions of the shift record and its summary (no
// store, no widgets), so that each rule is tested without a display; the window only
// places their answers.
#pragma once

#include <string>
#include <vector>

#include "store/clock.h"
#include "store/money.h"
#include "store/record.h"
#include "store/z_report_parts.h"

namespace varokan::app {

// The colours a report window captures when it opens.
struct ReportColors {
    std::string accent;  // the design's accent at that moment
    std::string text;
    std::string muted;
};

// "X hesabat" or "Z hesabat": the window's title and its head title.
std::string report_title(bool final);

// The report's name: "Z" or "X", "_hesabat_" and the local time `at` as %Y%m%d_%H%M
// (Z_hesabat_20240305_2215). It names the print job and, with ".txt", the saved file.
std::string report_name(bool final, TimePoint at);

// The shop name ("Varokan" when empty), " · Kassir: " and the shift's cashier.
std::string shop_cashier_line(const std::string& business_name, const Record& shift);

// The opening time, "  →  " and the closing time (Z) or "indi" (X); a missing or empty
// time shows "—". Throws ValidationError for a time that is not the store's date-time.
std::string period_line(const Record& shift, bool final);

// The sales count and " satış"; then, when there were refunds, their count and total;
// then the discount when it is above 0.004; the parts joined by " · ".
std::string counts_line(const Record& summ);

// A payment tile's caption: icon, a blank and the label, and "  (count)" when the line
// has a non-zero count.
std::string pay_caption(const TurnoverLine& pay);

// The fill colour of a payment tile's bar, by the line's label.
std::string pay_bar_color(const std::string& label, const std::string& accent);

// The sum of the payment amounts by their absolute values; 1 when that sum is 0 (no
// payments), so that every bar is then empty.
double share_total(const std::vector<TurnoverLine>& pays);
// One bar's fill: |amount| / total, held within 0…1.
double share_of(double amount, double total);

// One counted-cash tile of a Z report.
struct CountTile {
    std::string caption;
    std::string value;
    std::string color;
};

// Whether a report shows the counted-cash tiles: a Z report whose summary holds the
// counted cash (a null there counts as not counted, as on the printed report).
bool shows_counted_cash(const Record& summ, bool final);

// "Sayılan", "Fərq" and, when cash went to the safe, "Seyfə qoyuldu", in that order.
std::vector<CountTile> counted_tiles(const Record& summ, const ReportColors& colors);

}  // namespace varokan::app
