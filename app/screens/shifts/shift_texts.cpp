/*
 * Builds the texts of the shifts screen and of the closing dialogs, and reads back the cash the
 * cashier types. A closing goes through them in order: count_prompt_text, typed_cash,
 * difference_asked with its question, unsent_question, and after the store's close
 * safe_prompt_text with typed_amount_text as the suggested answer. DIFF_SHOWN is shared by the
 * difference's text, tag and question, so the three agree on what counts as no difference.
 */
#include "app/screens/shifts/shift_texts.h"

#include <chrono>
#include <cmath>

#include "app/kits/form_keys.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/shift_report_text.h"
#include "store/text_fold.h"
#include "store/z_report_parts.h"

namespace varokan::app {

namespace {

// Below this a difference is rounding noise, not cash that is missing or over.
constexpr double DIFF_SHOWN = 0.01;

bool present_not_zero(const Record& summ, const char* key) { return summary_figure(summ, key) != 0; }

}  // namespace

std::string shift_time(const Record& iso) {
    const auto at = parse_iso_local(text_of(iso));
    return at ? format_local(*at, "%d.%m %H:%M") : "";
}

// An unreadable start, or one not before `at`, counts as 0 minutes. Seconds are dropped and hours
// do not roll over into days: 25559 seconds are 425 minutes, shown as 7 saat 5 dəq.
std::string shift_duration(const Record& opened_at, TimePoint at) {
    long minutes = 0;
    if (const auto from = parse_iso_local(text_of(opened_at)); from && *from < at)
        minutes = static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(at - *from).count() / 60);
    return std::to_string(minutes / 60) + " saat " + std::to_string(minutes % 60) + " dəq";
}

std::string shift_cash_line(const Record& summ) {
    std::string line;
    if (present_not_zero(summ, "cash_in")) {
        line = "＋ Kassaya mədaxil: " + fmt_money(summ["cash_in"]) + " (" +
               count_text(summary_figure(summ, "cash_in_count")) + " dəfə)";
    }
    if (present_not_zero(summ, "paid_out")) {
        // The gap belongs between two parts only; a line with just the payout starts without it.
        if (!line.empty()) line += "     ";
        line += "−  Kassadan ödəniş: " + fmt_money(summ["paid_out"]);
    }
    return line;
}

std::string difference_text(double d) {
    // The fixed text keeps a tiny negative such as -0.004 from being shown with a sign.
    if (std::fabs(d) < DIFF_SHOWN) return "0.00 ₼";
    return d > 0 ? "+" + fmt_money(d) : fmt_money(d);
}

std::string difference_tag(double d) {
    if (std::fabs(d) < DIFF_SHOWN) return "";
    return d > 0 ? "plus" : "minus";
}

std::string fiscal_button_text(size_t unsent) {
    const std::string head = "🗎  Vergi kassası";
    if (unsent == 0) return head + "  ·  ✓ hamısı göndərilib";
    return head + "  ·  ⚠ " + std::to_string(unsent) + " çek göndərilməyib";
}

std::optional<double> typed_cash(const std::string& text) {
    std::string s = trim(text);
    // A blank answer is a count of zero, not a mistake, so the closing goes on with 0; an empty
    // optional is kept for refused input.
    if (s.empty()) return 0.0;
    // Cash is written in digits with one decimal separator: anything else (a sign, an
    // exponent, a word) is a slip of the hand, not an amount.
    int points = 0, digits = 0;
    // The loop changes s in place, so "12,5" reaches _num as "12.5". A minus sign or an inner
    // blank is refused at once.
    for (char& c : s) {
        if (c == ',') c = '.';
        if (c == '.')
            ++points;
        else if (c >= '0' && c <= '9')
            ++digits;
        else
            return std::nullopt;
    }
    // Refuses "1,234.50", where both marks count as points, and a lone ".".
    if (points > 1 || digits == 0) return std::nullopt;
    const std::optional<double> v = _num(s, 0.0);
    if (!v || *v > MAX_AMOUNT) return std::nullopt;
    return *v;
}

std::string count_prompt_text(double expected_cash) {
    return "Kassada olmalı: " + fmt_money(expected_cash) +
           "\n\nKassadakı nəğd pulu sayın və məbləği yazın (₼):";
}

bool difference_asked(double d) { return std::fabs(d) >= DIFF_SHOWN; }

// Meant for a difference that difference_asked has let through: the sign becomes the word and the
// amount loses it, and a d of 0 would read as a shortage.
std::string difference_question(double d) {
    return "Kassada " + fmt_money(std::fabs(d)) + " " + (d > 0 ? "artıq" : "əskik") +
           " pul var.\n\nYenə də növbəni bağlamaq istəyirsiniz?";
}

std::string unsent_question(size_t unsent) {
    return "Vergi kassasına göndərilməmiş " + std::to_string(unsent) +
           " çek var.\n\nNövbəni bağlamazdan əvvəl onları göndərmək lazımdır (Servis → Vergi "
           "kassası → «Vurulmamış çeklər»).\n\nYenə də bağlansın?";
}

std::string safe_prompt_text(double counted) {
    return "Növbə bağlandı. Sayılan nəğd: " + fmt_money(counted) +
           "\n\nSeyfə qoyulan məbləğ (₼)?\nKassada xırda pul saxlanırsa — onu çıxın.\nBoş və ya "
           "0 — seyfə yazılmasın.";
}

// Prefills the safe prompt, whose answer move_to_safe parses with _num, so the format must stay
// readable to it; accepting it unchanged offers the whole counted sum.
std::string typed_amount_text(double v) { return report_amount(v); }

}  // namespace varokan::app
