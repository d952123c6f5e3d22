/*
 * Turns one stored receipt into the texts and tags of a list row, and a period into other days or
 * store bounds. The row builder reads the record's fields as text or number. A phone mark found in
 * the note then decides both the status text and the tag of a receipt that is not cancelled. The
 * period functions start from an inclusive pair of days and count in whole days. Nothing is kept
 * between calls.
 */
#include "app/screens/receiving/receipts_rows.h"

#include <algorithm>

#include "app/screens/receipt/receipt_rows.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/opening_stock.h"
#include "store/note_text.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

const char* const NONE_SHOWN = "—";
const std::string PHONE_OPEN = "[📱";
constexpr size_t ID_CHARS = 8;
// A rest at or below this counts as paid.
constexpr double PAID_SLACK = 0.004;

std::string shown_or_dash(const Record& v) {
    const std::string text = text_of(v);
    return text.empty() ? NONE_SHOWN : text;
}

}  // namespace

std::string phone_marker(const std::string& note) {
    const size_t open = note.find(PHONE_OPEN);
    if (open == std::string::npos) return "";
    // A later "[📱" has no "]" after it either when this one has none.
    const size_t close = note.find(']', open);
    if (close == std::string::npos) return "";
    // Skips only the bracket, so the phone sign stays: "x [📱 Anar] y" gives "📱 Anar". Both cuts
    // fall at ASCII brackets, so no UTF-8 character is split.
    return note.substr(open + 1, close - open - 1);
}

std::string receipt_label(const Record& receipt) {
    const std::string no = text_of(member(receipt, "invoice_no"));
    if (!no.empty()) return no;
    return upper_ascii(cut_chars(text_of(member(receipt, "id")), ID_CHARS));
}

TableRow receipt_list_row(const Record& receipt) {
    const bool cancelled = text_of(member(receipt, "status")) == "cancelled";
    const double total = number_of(member(receipt, "total"));
    const double rest = receipt_unpaid(receipt);
    const std::string marker = phone_marker(text_of(member(receipt, "note")));
    std::string status = "Ləğv edilib";
    // Any status other than "cancelled", an empty one included, counts as in force here.
    if (!cancelled) status = "✓ " + (marker.empty() ? std::string("Qəbul edilib") : marker);
    TableRow row;
    row.iid = text_of(member(receipt, "id"));
    row.values = Record::array({receipt_rows::shown_date(member(receipt, "created_at")),
                                shown_or_dash(member(receipt, "supplier")),
                                shown_or_dash(member(receipt, "invoice_no")), fmt_money(total),
                                !cancelled && rest > PAID_SLACK ? fmt_money(rest) : NONE_SHOWN,
                                status});
    // Cancelling wins over the phone mark, so a cancelled phone receipt gets "off" alone; a plain
    // receipt in force has no tag.
    if (cancelled)
        row.tags = {"off"};
    else if (!marker.empty())
        row.tags = {"mob"};
    return row;
}

std::pair<Day, Day> stepped_period(const ReceiptPeriod& period, Day build_day, int k) {
    const auto [first, last] = period.value_or(std::make_pair(build_day, build_day));
    // Both ends are included, hence the + 1: 1 to 7 May spans 7 days, and k = -1 gives 24 to 30
    // April.
    const int span = static_cast<int>(day_number(last) - day_number(first)) + 1;
    return {add_days(first, k * span), add_days(last, k * span)};
}

std::pair<Record, Record> period_bounds(const ReceiptPeriod& period) {
    if (!period) return {nullptr, nullptr};
    // The end is the next midnight, so a receipt written at 23:59:59 on the last day still falls
    // inside.
    return {day_start_iso(period->first), day_start_iso(add_days(period->second, 1))};
}

}  // namespace varokan::app
