/*
 * Turns a shift record and its finished summary into lines of fixed width for print.
 * shift_report_text reads the two figures it cannot do without, takes the body from z_parts, and
 * lets add_head, add_turnover and add_cash append to one vector in print order before joined makes
 * it a single text. A missing field throws on the way, so a caller gets the whole report or none.
 * Nothing is kept between calls; the only outside input is the clock, read for the X report.
 */
#include "store/shift_report_text.h"

#include <algorithm>
#include <cmath>

#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/text_fold.h"
#include "store/z_report_parts.h"

namespace varokan {
namespace {

// One character but several bytes in UTF-8; the columns stay straight because report_line pads by
// char_count and not by size().
const char* const NO_TIME = "—";
// The typographic minus that a cash line may carry as its sign; add_cash compares against it.
const char* const MINUS = "\u2212";

std::string separator() { return std::string(REPORT_WIDTH, '-'); }

// Never returns, so the checks below can call it and go straight on to use the value. `what` is
// the Azerbaijani name of the missing field, placed in the user's message.
[[noreturn]] void incomplete(const std::string& what) {
    throw ValidationError("Növbənin hesabatı qurulmadı: " + what + " yoxdur");
}

// A field the report cannot go without: present in the record, whatever its value.
const Record& required(const Record& r, const char* key, const char* what) {
    // Only an absent key, or a record that is no object, is refused; a key holding null passes and
    // is left to the caller. The result refers into `r`, so `r` must outlive it.
    if (!r.is_object() || !r.contains(key)) incomplete(what);
    return r[key];
}

// An amount the report cannot go without: present and a number (or a numeric text).
double required_amount(const Record& summ, const char* key, const char* what) {
    // NAN marks "no number" because 0 is a genuine amount: a shift without sales must print 0.00
    // and not be refused. It needs isnan, as NAN compares unequal even to itself.
    const double v = number_of(required(summ, key, what), NAN);
    if (std::isnan(v)) incomplete(what);
    return v;
}

// Does the summary hold `key` with a value? A null counts as not held.
bool holds(const Record& summ, const char* key) { return !member(summ, key).is_null(); }

// The cut follows az_upper, so it measures the text that is printed, and precedes the centring,
// which would let a longer name overrun the line.
std::string shop_line(const std::string& business_name) {
    const std::string name = business_name.empty() ? "Varokan" : business_name;
    return report_centred(cut_chars(az_upper(name), REPORT_WIDTH));
}

// Name and opening time are demanded through required(), while closed_at is read with member(): a
// Z report without a closing time still prints, with the dash in its place.
void add_head(std::vector<std::string>& out, const Record& shift, const Record& summ, bool final,
              const std::string& business_name) {
    const std::string cashier = text_of(required(shift, "full_name", "kassirin adı"));
    const Record& opened = required(shift, "opened_at", "açılış vaxtı");
    out.push_back(shop_line(business_name));
    out.push_back(report_centred(final ? "Z HESABAT · növbə bağlandı" : "X HESABAT · aralıq"));
    out.push_back(separator());
    out.push_back(report_line("Kassir", cashier));
    out.push_back(report_line("Açılış", report_time(opened)));
    if (final)
        out.push_back(report_line("Bağlanış", report_time(member(shift, "closed_at"))));
    else
        out.push_back(report_line("Çap", report_time(iso_seconds(now()))));
    // Marks the figures as preliminary and limited to this till. The second notice is 39
    // characters long, so it has room for just one more before the line outgrows the paper width.
    if (truth_of(member(summ, "offline"))) {
        out.push_back(report_centred("** OFLAYN — İLKİN HESAB **"));
        out.push_back(report_centred("bu kassanın satışları; dəqiq Z serverdə"));
    }
    out.push_back(separator());
}

void add_turnover(std::vector<std::string>& out, const Record& summ, double total,
                  const ZReportParts& parts) {
    out.push_back(report_line("DÖVRİYYƏ", report_amount(total)));
    out.push_back(report_line("Satış sayı", count_text(summary_figure(summ, "sales_count"))));
    for (const TurnoverLine& pay : parts.pays) {
        std::string label = "  " + pay.label;
        // The count is tested for presence before it is read; an absent or zero count adds no
        // brackets. A count of 3 gives "  label (3)". Being at the end of the label, the brackets
        // are the first thing lost when report_line has to cut.
        if (pay.count && *pay.count != 0) label += " (" + count_text(*pay.count) + ")";
        out.push_back(report_line(label, report_amount(pay.amount)));
    }
    out.push_back(separator());
}

// The counted cash, the difference and the safe deposit of a closed shift.
void add_count(std::vector<std::string>& out, const Record& summ) {
    // Both figures are read before any line is added. The caller has only ruled out a null
    // counted_cash, so a text that is no number is still refused here.
    const double counted = required_amount(summ, "counted_cash", "sayılan pul");
    const double difference = required_amount(summ, "difference", "fərq");
    out.push_back(report_line("Sayılan", report_amount(counted)));
    out.push_back(report_line("Fərq", report_signed_amount(difference)));
    const double to_safe = summary_figure(summ, "to_safe");
    // Without a deposit the block ends here; the closing rule is added by add_cash, so it is
    // printed either way.
    if (to_safe == 0) return;
    out.push_back(report_line("Seyfə qoyuldu", report_amount(to_safe)));
    // What stays in the drawer is worked out from the count, not from the expected cash: 500
    // counted and 450 moved to the safe leave 50.00.
    out.push_back(report_line("Kassada qaldı", report_amount(counted - to_safe)));
}

void add_cash(std::vector<std::string>& out, const Record& summ, bool final, double expected,
              const ZReportParts& parts) {
    out.push_back("KASSADAKI NAĞD");
    for (const CashLine& line : parts.cash) {
        // The typographic minus becomes a plain hyphen; any other sign passes unchanged. Both are
        // one character, so the columns do not move.
        const std::string sign = line.sign == MINUS ? "-" : line.sign;
        // A line without a sign gets no leading space either, so its label starts at the left
        // edge.
        const std::string prefix = sign.empty() ? "" : sign + " ";
        out.push_back(report_line(prefix + line.label, report_amount(line.amount)));
    }
    out.push_back(report_line("OLMALI", report_amount(expected)));
    // An X report leaves the count out even if the summary holds one, and a Z report without a
    // count skips the block instead of failing.
    if (final && holds(summ, "counted_cash")) add_count(out, summ);
    out.push_back(separator());
}

// The break goes before each line once there is text, which leaves none at the end. An empty first
// line would lose its break; here the first is the padded shop line.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

}  // namespace

std::string report_line(const std::string& label, const std::string& value) {
    // Signed on purpose: a value longer than the line makes `room` negative, where size_t would
    // wrap to a huge number. A 7-character value leaves 33 columns, 32 of them for the label.
    const long room = static_cast<long>(REPORT_WIDTH) - static_cast<long>(char_count(value));
    std::string out = cut_chars(label, static_cast<size_t>(std::max(1L, room - 1)));
    // Counted again after the cut, since the label may be shorter than its limit. A 10-character
    // label beside a 7-character value gets 23 spaces; zero or less adds none.
    const long pad = room - static_cast<long>(char_count(out));
    if (pad > 0) out.append(static_cast<size_t>(pad), ' ');
    return out + value;
}

std::string report_centred(const std::string& text) {
    const size_t n = char_count(text);
    // Also guards the unsigned subtractions below, which would wrap for a longer text.
    if (n >= REPORT_WIDTH) return text;
    // The division rounds down, so 7 characters get 16 spaces on the left and 17 on the right.
    const size_t left = (REPORT_WIDTH - n) / 2;
    return std::string(left, ' ') + text + std::string(REPORT_WIDTH - n - left, ' ');
}

std::string report_time(const Record& v) {
    if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) return NO_TIME;
    // A value that is not text becomes an empty string here and so ends in the refusal below.
    std::string t = v.is_string() ? v.get<std::string>() : std::string();
    // Shorter stored forms are completed step by step: a bare date gets midnight, a space becomes
    // "T", then missing seconds are added, so "2025-03-05 09:07" becomes "2025-03-05T09:07:00".
    // These steps look only at length and the one separator; is_iso_datetime judges the result.
    if (t.size() == 10) t += "T00:00:00";
    if (t.size() > 10 && t[10] == ' ') t[10] = 'T';
    if (t.size() == 16) t += ":00";
    if (!is_iso_datetime(t))
        throw ValidationError("Növbənin vaxtı düzgün yazılmayıb: " + cut_chars(text_of(v), 40));
    return dmy_hm_text(t);
}

std::string report_amount(double v) { return plain_money(money(v)); }

std::string report_signed_amount(double v) {
    // The sign is taken from the finished text and not from `v`, so it agrees with the figure
    // after rounding.
    const std::string text = report_amount(v);
    return text.front() == '-' ? text : "+" + text;
}

std::string shift_report_text(const Record& shift, const Record& summ, bool final,
                              const std::string& business_name) {
    // Read before any line is built, so a summary lacking either figure is refused first, whatever
    // else is wrong with the shift.
    const double total = required_amount(summ, "total", "dövriyyə");
    const double expected = required_amount(summ, "expected_cash", "kassada olmalı məbləğ");
    const ZReportParts parts = z_parts(summ);
    std::vector<std::string> lines;
    add_head(lines, shift, summ, final, business_name);
    add_turnover(lines, summ, total, parts);
    add_cash(lines, summ, final, expected, parts);
    for (const ExtraLine& line : parts.extra)
        lines.push_back(report_line(line.label, report_amount(line.amount)));
    // Closes the extra lines and is printed even when there are none; it then directly follows the
    // rule that ended the cash block.
    lines.push_back(separator());
    return joined(lines);
}

}  // namespace varokan
