/*
 * Builds the statement as a list of lines, a centred head, the opening balance, the movements and
 * the totals, and joins them at the end. Each movement goes through `add_move`, and lines with a
 * figure through `safe_statement_row`, which sets the figure flush right. Widths are measured with
 * `receipt::width` and not in bytes, because a letter such as "ə" takes two bytes in UTF-8 and
 * would shift the columns.
 */
#include "app/screens/safe/safe_statement.h"

#include "app/receipts/receipt_fields.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

constexpr size_t W = SAFE_STATEMENT_WIDTH;

std::string figure(const Record& report, const char* key) { return receipt::amount(receipt::num(member(report, key))); }

// Gives a movement two lines, or three when it has a note: time and kind, the indented note, then
// the signed amount with the balance after it. Long kinds and notes are cut at the paper's width,
// not wrapped.
void add_move(Texts& lines, const Record& row) {
    const std::string at = text_of(member(row, "created_at"));
    lines.push_back(receipt::cut(stored_time_part(at, 9, 10) + "." + stored_time_part(at, 6, 7) + " " + stored_time_part(at, 12, 16) + " " +
                                     text_of(member(row, "kind_name")),
                                 W));
    if (const std::string note = text_of(member(row, "note")); !note.empty())
        lines.push_back(receipt::cut("  " + note, W));
    const bool in = receipt::num(member(row, "sign")) > 0;
    // The sign is put in front here, as the amount itself is printed as stored: sign 1, amount 50
    // and balance 120 read as plus 50, then "=", then 120.
    lines.push_back(safe_statement_row("", std::string(in ? "+" : "-") + figure(row, "amount") + "  = " +
                                               figure(row, "balance")));
}

}  // namespace

// Positions count from 1, so 12 to 16 of "2024-05-07 14:30:00" starts at index 11, takes five
// characters and gives "14:30".
std::string stored_time_part(const std::string& at, size_t from, size_t to) {
    return at.size() >= to ? at.substr(from - 1, to - from + 1) : std::string();
}

std::string safe_statement_row(const std::string& label, const std::string& value) {
    const size_t v = receipt::width(value);
    // Keeps one column for the blank: a value 8 wide leaves 31 for the label, and one of 39 or
    // more leaves none.
    const size_t room = v + 1 < W ? W - v - 1 : 0;
    const std::string shown = label.empty() ? std::string() : receipt::cut(label, room);
    const size_t used = receipt::width(shown) + v;
    // A value wider than the line is not cut; it gets no padding and the line runs over.
    return shown + std::string(used < W ? W - used : 0, ' ') + value;
}

std::string safe_statement_text(const Record& report, const std::string& period, const std::string& business,
                                const std::string& printed_at) {
    // Upper case the Azerbaijani way, as every title the program prints.
    const std::string shop = receipt::cut(az_upper(business.empty() ? "Varokan" : business), W);
    Texts lines = {receipt::centred(shop, W), receipt::centred("SEYF HESABATI", W), receipt::centred(period, W),
                   receipt::centred("Çap: " + printed_at, W), receipt::rule(W),
                   safe_statement_row("Dövrün əvvəli:", figure(report, "opening"))};
    // Keeps the report's own order, the reverse of the table on the screen.
    for (const Record& row : member(report, "rows")) add_move(lines, row);
    lines.push_back(receipt::rule(W));
    lines.push_back(safe_statement_row("Mədaxil:", figure(report, "in")));
    lines.push_back(safe_statement_row("Məxaric:", figure(report, "out")));
    lines.push_back(safe_statement_row("Dövrün sonu:", figure(report, "closing")));
    lines.push_back(safe_statement_row("Seyfdə indi:", figure(report, "balance_now")));
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

}  // namespace varokan::app
