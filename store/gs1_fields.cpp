// Reading GS1 element strings as scanners type them.
#include "store/gs1_fields.h"

#include <map>

#include "store/clock.h"
#include "store/product_codes.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

constexpr char GS = '\x1d';
constexpr size_t GS1_SHORTEST = 18;
constexpr size_t GTIN_DIGITS = 14;
constexpr size_t VAR_LONGEST = 20;  // AI 10 and AI 21 hold at most 20 characters
constexpr size_t DATE_DIGITS = 6;

// The value length of a fixed-length AI; 0 for any other.
size_t gs1_fixed_len(const std::string& ai) {
    if (ai == "01") return GTIN_DIGITS;
    if (ai == "17" || ai == "11") return DATE_DIGITS;
    return 0;
}

bool gs1_variable(const std::string& ai) { return ai == "10" || ai == "21"; }

bool gs1_known(const std::string& ai) { return gs1_fixed_len(ai) > 0 || gs1_variable(ai); }

// Whether an expiry field (AI 17, six digits with a month 01..12) stands at `k` and is
// followed by the end of the text or by a known AI.
bool expiry_field_at(const std::string& t, size_t k) {
    if (t.compare(k, 2, "17") != 0 || k + 2 + DATE_DIGITS > t.size()) return false;
    const std::string date = t.substr(k + 2, DATE_DIGITS);
    if (!all_digits(date)) return false;
    const int month = std::stoi(date.substr(2, 2));
    if (month < 1 || month > 12) return false;
    const size_t after = k + 2 + DATE_DIGITS;
    return after == t.size() || (after + 2 <= t.size() && gs1_known(t.substr(after, 2)));
}

// Where a variable value that starts at `s` ends: the next GS, else a plausible expiry field
// within the value's longest reach, else the end of the text.
size_t variable_end(const std::string& t, size_t s) {
    const size_t gs = t.find(GS, s);
    if (gs != std::string::npos) return gs;
    for (size_t k = s + 1; k <= s + VAR_LONGEST && k < t.size(); ++k)
        if (expiry_field_at(t, k)) return k;
    return t.size();
}

// YYMMDD as "YYYY-MM-DD" in the years 2000..2099; "" when no such day exists. Day 00 is the
// day before the first of the month after MM (the last day of MM for a month 01..12).
std::string gs1_date(const std::string& yymmdd) {
    const int year = 2000 + std::stoi(yymmdd.substr(0, 2));
    const int month = std::stoi(yymmdd.substr(2, 2));
    const int day = std::stoi(yymmdd.substr(4, 2));
    if (day == 0) {
        const int next_year = month == 12 ? year + 1 : year;
        return iso_text(day_of_number(days_from_civil(next_year, month % 12 + 1, 1) - 1));
    }
    if (!valid_date(year, month, day)) return "";
    return iso_text(Day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                        std::chrono::day{static_cast<unsigned>(day)}});
}

// The text made ready for reading: stripped, its symbology identifier and leading group
// separators gone, every separator character read as GS.
std::string gs1_text(const std::string& code) {
    std::string t = strip_code(code);
    for (const char* id : {"]d2", "]C1", "]Q3"})
        if (t.starts_with(id)) {
            t.erase(0, 3);
            break;
        }
    for (char& ch : t)
        if (ch == '|' || ch == '~' || ch == '^') ch = GS;
    t.erase(0, std::min(t.size(), t.find_first_not_of(GS)));
    return t;
}

bool gs1_acceptable(const std::string& t) {
    if (t.size() < GS1_SHORTEST || !t.starts_with("01") || !all_digits(t.substr(2, GTIN_DIGITS)))
        return false;
    const std::string rest = t.substr(2 + GTIN_DIGITS);
    return rest.find("17") != std::string::npos || rest.find("21") != std::string::npos ||
           rest.find("10") != std::string::npos;
}

// The fields from the start of the text on, a later AI replacing an earlier one.
std::map<std::string, std::string> gs1_read_fields(const std::string& t) {
    std::map<std::string, std::string> fields;
    size_t at = 0;
    while (at < t.size()) {
        if (t[at] == GS) {
            ++at;
            continue;
        }
        if (at + 2 > t.size()) break;
        const std::string ai = t.substr(at, 2);
        const size_t s = at + 2;
        if (const size_t len = gs1_fixed_len(ai)) {
            if (s + len > t.size() || !all_digits(t.substr(s, len))) break;
            fields[ai] = t.substr(s, len);
            at = s + len;
        } else if (gs1_variable(ai)) {
            const size_t end = variable_end(t, s);
            fields[ai] = t.substr(s, std::min(end - s, VAR_LONGEST));
            at = end;
        } else {
            break;
        }
    }
    return fields;
}

}  // namespace

std::optional<Gs1Fields> parse_gs1(const std::string& code) {
    const std::string t = gs1_text(code);
    if (!gs1_acceptable(t)) return std::nullopt;
    const std::map<std::string, std::string> f = gs1_read_fields(t);
    const auto gtin = f.find("01");
    if (gtin == f.end()) return std::nullopt;
    Gs1Fields out;
    out.gtin = gtin->second;
    out.ean = out.gtin.front() == '0' ? out.gtin.substr(1) : out.gtin;
    if (const auto it = f.find("21"); it != f.end()) out.serial = it->second;
    if (const auto it = f.find("10"); it != f.end()) out.batch = it->second;
    if (const auto it = f.find("17"); it != f.end()) out.expiry = gs1_date(it->second);
    return out;
}

}  // namespace varokan
