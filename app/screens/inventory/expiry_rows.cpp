/*
 * Turns records of goods with an expiry date into table cells, headings and sentences, and reads
 * the warning window from its setting. The sign of a product's `left` decides its status text, its
 * row tag and its side of the split: below zero is past, zero and above is not. The same small
 * helpers feed the panel and the split window, so both show a product alike. Rows are matched to
 * columns by position alone, so a cell added to a row builder needs a column at the same place in
 * its column list.
 */
#include "app/screens/inventory/expiry_rows.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "app/app_context.h"
#include "app/kits/text_format.h"
#include "store/clock.h"
#include "store/editions.h"

namespace varokan::app {

namespace {

// Also the answer for an unknown preset label, so it has to agree with the "3 gün" that
// expiry_preset_label falls back to.
constexpr int DEFAULT_DAYS = 3;
constexpr int MAX_DAYS = 90;

// The unit follows one space, so a stock of 5 with the unit "kq" reads as the formatted 5, a space
// and "kq".
std::string qty_with_unit(const Record& item) {
    return fmt_qty(number_of(member(item, "stock"))) + " " + text_of(member(item, "unit"));
}

// The cast drops any fraction towards zero, so -0.5 would count as 0, which is today and not past.
int64_t left_of(const Record& item) { return static_cast<int64_t>(number_of(member(item, "left"))); }

}  // namespace

// Trims blanks at both ends, takes one optional sign and then accepts digits only. " +7 " gives 7,
// "250" gives 90, "-4" gives 0, while "7.5" and "12a" give 3.
int exp_days_of(const Record& stored) {
    std::string text = text_of(stored);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    // The view points into `text`, which therefore must not change from here on. For a text of
    // blanks only, the first loop has already emptied it, `start` is 0 and the view is empty.
    std::string_view digits = std::string_view(text).substr(start);
    bool negative = false;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    // Catches the empty text and a lone sign, which would otherwise pass the digit loop untouched
    // and come out as 0.
    if (digits.empty()) return DEFAULT_DAYS;
    // Held at 1000 after each digit, so the next step makes at most 10009 and no length of input
    // can overflow it. The loop still runs to the end, so a wrong character after many digits is
    // noticed.
    long value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return DEFAULT_DAYS;
        // Past the top of the window every further digit changes nothing.
        value = std::min<long>(value * 10 + (c - '0'), 1000);
    }
    // Checked after the loop, so that "-5" gives 0 but "-x" has already gone back as the default.
    if (negative) return 0;
    return static_cast<int>(std::min<long>(value, MAX_DAYS));
}

int _exp_days(AppContext& ctx) { return exp_days_of(ctx._get_meta(EXPIRY_DAYS_KEY, "")); }

std::string expiry_status(int64_t left) {
    // The minus sign is turned round for the text: -3 reads "keçib (3 gün)".
    if (left < 0) return "keçib (" + std::to_string(-left) + " gün)";
    if (left == 0) return "bu gün bitir";
    return std::to_string(left) + " gün qalıb";
}

std::string expiry_dmy(const std::string& stored) { return dmy_text(stored); }

// A stock below zero gives a negative value, which lowers the total in expiry_panel_info.
double expiry_value(const Record& item) {
    return number_of(member(item, "cost"), 0) * number_of(member(item, "stock"), 0);
}

const std::vector<std::pair<std::string, int>>& EXPIRY_PRESETS() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<std::pair<std::string, int>> presets = {
        {"Keçənlər", -1}, {"3 gün", 3}, {"7 gün", 7}, {"14 gün", 14}, {"30 gün", 30}};
    return presets;
}

// -1 gives "Keçənlər" and 14 gives "14 gün"; a count between the presets, such as 5, also gives "3
// gün", so the label does not always lead back to the same number.
std::string expiry_preset_label(int days) {
    for (const auto& [label, value] : EXPIRY_PRESETS())
        if (value == days) return label;
    return "3 gün";
}

int expiry_preset_days(const std::string& label) {
    for (const auto& [l, value] : EXPIRY_PRESETS())
        if (l == label) return value;
    return DEFAULT_DAYS;
}

ColumnDefs expiry_panel_columns() {
    return {{"n", "Mal", 260, "w", true},          {"c", "Kateqoriya", 130, "w", false},
            {"b", "Barkod", 130, "w", false},      {"q", "Qalıq", 90, "e", false},
            {"e", "Son tarix", 100, "center", false}, {"l", "Vəziyyət", 130, "w", false},
            {"v", "Maya × qalıq", 110, "e", false}};
}

TableRow expiry_panel_row(const Record& item) {
    const int64_t left = left_of(item);
    // The cells follow the order of expiry_panel_columns. The tag splits at the same zero as the
    // status text, so a product that ends today is still "near".
    return TableRow{text_of(member(item, "id")),
                    Record::array({text_of(member(item, "name")), text_of(member(item, "category")),
                                   text_of(member(item, "barcode")), qty_with_unit(item),
                                   expiry_dmy(text_of(member(item, "expiry"))), expiry_status(left),
                                   fmt_money(expiry_value(item))}),
                    {left < 0 ? "old" : "near"}};
}

std::string expiry_panel_info(const Records& items) {
    if (items.empty())
        return "✓ Son tarixi keçən və yaxınlaşan mal yoxdur. (Tarix Məhsullar → malı aç → \"Son istifadə "
               "tarixi\" xanasında yazılır.)";
    size_t expired = 0;
    double total = 0;
    for (const Record& item : items) {
        // The comparison adds 1 or 0: goods with 2, 0 and -1 days left count as one expired, while
        // all three enter the total.
        expired += left_of(item) < 0;
        total += expiry_value(item);
    }
    return std::to_string(items.size()) + " mal  •  keçib: " + std::to_string(expired) + "  •  maya dəyəri ilə " +
           fmt_money(total) +
           ".   Yaxınlaşanı endirimə qoyun, keçmişi \"Anbar idarəetməsi → Silinmə aktı\" ilə silin. Yeni partiya "
           "gələndə malı açıb tarixi yeniləyin.";
}

ColumnDefs expiry_split_columns() {
    return {{"n", "Mal", 280, "w", true},       {"b", "Barkod", 130, "w", false},
            {"q", "Qalıq", 90, "e", false},     {"e", "Son tarix", 100, "center", false},
            {"l", "Vəziyyət", 130, "w", false}, {"v", "Maya × qalıq", 110, "e", false}};
}

std::vector<TableRow> expiry_split_rows(const Records& items) {
    // The placeholder has six cells like any other row of this table. Its id "_none" is what the
    // split window looks for to avoid opening it as a product, so the two spellings must stay the
    // same.
    if (items.empty()) return {TableRow{"_none", Record::array({"✓ Yoxdur", "", "", "", "", ""}), {}}};
    std::vector<TableRow> rows;
    for (const Record& item : items)
        rows.push_back(TableRow{text_of(member(item, "id")),
                                Record::array({text_of(member(item, "name")), text_of(member(item, "barcode")),
                                               qty_with_unit(item), expiry_dmy(text_of(member(item, "expiry"))),
                                               expiry_status(left_of(item)), fmt_money(expiry_value(item))}),
                                {}});
    return rows;
}

std::pair<Records, Records> expiry_split(const Records& items) {
    std::pair<Records, Records> out;
    // The conditional picks the list itself and not a value, so each product goes into exactly one
    // of the two.
    for (const Record& item : items) (left_of(item) >= 0 ? out.first : out.second).push_back(item);
    return out;
}

std::string expiry_soon_heading(int days, size_t count) {
    return "⏳  " + std::to_string(days) + " gün içində bitənlər — " + std::to_string(count) + " mal";
}

std::string expiry_past_heading(size_t count) {
    return "⛔  Son tarixi keçmiş mallar — " + std::to_string(count) + " mal";
}

}  // namespace varokan::app
