// The program-wide weight-scale barcode format and the comparable form of PLU numbers.
#include "store/scale_barcodes.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "store/data_store.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

constexpr int DEFAULT_CODE_LEN = 5;
// A scale barcode has 12 digits before its check digit; the weight needs at least four.
constexpr int BARCODE_BODY = 12;
constexpr int MIN_WEIGHT_DIGITS = 4;

std::mutex format_mutex;
ScaleFormat program_format{{"22"}, DEFAULT_CODE_LEN};

// The prefixes as one text: a list's items are joined with ",".
std::string prefix_text(const Record& prefixes) {
    if (!prefixes.is_array()) return text_of(prefixes);
    std::string out;
    for (const Record& item : prefixes) {
        if (!out.empty()) out += ',';
        out += text_of(item);
    }
    return out;
}

// Pieces of a text split at ",", ";" and whitespace.
Texts split_prefixes(const std::string& text) {
    Texts pieces;
    std::string piece;
    for (char c : text + ",") {
        if (c == ',' || c == ';' || std::isspace(static_cast<unsigned char>(c))) {
            if (!piece.empty()) pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    return pieces;
}

bool acceptable_prefix(const std::string& p) {
    return all_digits(p) && p.size() <= 2 && p.front() == '2';
}

// The code length: a whole number 4, 5 or 6; anything else gives 5.
int normalize_code_len(const Record& code_len) {
    long n = 0;
    if (code_len.is_number_integer()) {
        n = code_len.get<long>();
    } else if (code_len.is_number_float()) {
        double d = code_len.get<double>();
        if (d != static_cast<long>(d)) return DEFAULT_CODE_LEN;
        n = static_cast<long>(d);
    } else if (code_len.is_string()) {
        std::string s = trim(code_len.get<std::string>());
        if (s.size() > 1 && s.front() == '+') s.erase(0, 1);
        if (!all_digits(s) || s.size() > 9) return DEFAULT_CODE_LEN;
        n = std::stol(s);
    } else {
        return DEFAULT_CODE_LEN;
    }
    return n >= 4 && n <= 6 ? static_cast<int>(n) : DEFAULT_CODE_LEN;
}

}  // namespace

ScaleFormat normalize_scale_format(const Record& prefixes, const Record& code_len) {
    ScaleFormat f{{}, normalize_code_len(code_len)};
    for (const std::string& p : split_prefixes(prefix_text(prefixes))) {
        const bool room_for_weight =
            BARCODE_BODY - static_cast<int>(p.size()) - f.code_len >= MIN_WEIGHT_DIGITS;
        if (acceptable_prefix(p) && room_for_weight &&
            std::find(f.prefixes.begin(), f.prefixes.end(), p) == f.prefixes.end())
            f.prefixes.push_back(p);
    }
    if (f.prefixes.empty()) f.prefixes = {"22"};
    return f;
}

ScaleFormat set_scale_format(const Record& prefixes, const Record& code_len) {
    ScaleFormat f = normalize_scale_format(prefixes, code_len);
    std::lock_guard<std::mutex> lock(format_mutex);
    program_format = f;
    return f;
}

ScaleFormat current_scale_format() {
    std::lock_guard<std::mutex> lock(format_mutex);
    return program_format;
}

Record scale_format_record(const ScaleFormat& f) { return Record::array({f.prefixes, f.code_len}); }

std::string plu_key(const Record& plu) {
    // A negative zero read from a file is the PLU 0, not the text "-0.0".
    std::string s = trim(text_of(plu.is_number_float() ? Record(plu.get<double>() + 0.0) : plu));
    if (s.size() > 2 && s.ends_with(".0") && all_digits(s.substr(0, s.size() - 2)))
        s.resize(s.size() - 2);
    if (!all_digits(s)) return s;
    size_t first = s.find_first_not_of('0');
    return first == std::string::npos ? "0" : s.substr(first);
}

Record DataStore::scale_format() {
    return scale_format_record(
        normalize_scale_format(get_meta("scale_prefixes", "22"), get_meta("scale_code_len", "5")));
}

Record DataStore::apply_scale_format() {
    return scale_format_record(
        set_scale_format(get_meta("scale_prefixes", "22"), get_meta("scale_code_len", "5")));
}

std::string DataStore::scale_mode() { return SCALE_MODE; }

}  // namespace varokan
