/*
 * Converts record trees to and from a JSON form in which bytes, dates and date-times are
 * one-member tag records. encode_tagged and decode_tagged walk arrays and objects recursively and
 * build a new tree, leaving the input untouched. On the way back read_tag decides whether an
 * object is a tag and checks its value, and a bad value throws ValidationError out of the whole
 * walk. int_keys is separate from that walk and rewrites just the top-level keys of one record.
 */
#include "net/tagged_json.h"

#include <cctype>
#include <cstdint>
#include <optional>

#include "store/clock.h"
#include "store/digest.h"
#include "store/errors.h"

namespace varokan::net {

namespace {

constexpr const char* TAG_DATETIME = "__dt__";
constexpr const char* TAG_DATE = "__d__";
constexpr const char* TAG_BYTES = "__b__";

bool two_digits(const std::string& s, size_t at) {
    return at + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[at])) &&
           std::isdigit(static_cast<unsigned char>(s[at + 1]));
}

// "+HH:MM" or "-HH:MM" at the end of a date-time, as a zone offset.
bool zone_offset_at(const std::string& s, size_t at) {
    // The length test comes first, so the offset has to end the text and the indexes up to at + 5
    // exist. stoi then sees two digits and cannot throw: "+04:00" passes, "+24:00" does not.
    return s.size() == at + 6 && (s[at] == '+' || s[at] == '-') && two_digits(s, at + 1) &&
           s[at + 3] == ':' && two_digits(s, at + 4) && std::stoi(s.substr(at + 1, 2)) < 24 &&
           std::stoi(s.substr(at + 4, 2)) < 60;
}

bool valid_datetime_text(const std::string& s) {
    size_t end = s.size();
    if (end > 19) {
        // Starting at index 19, just past "YYYY-MM-DDTHH:MM:SS", keeps the hyphens of the date
        // from being taken for a zone sign. With "+04:00" appended the sign is found at 19, and
        // the first 19 characters go on to is_iso_datetime; a fraction before the sign would go
        // with them.
        const size_t zone = s.find_first_of("+-", 19);
        if (zone != std::string::npos) {
            if (!zone_offset_at(s, zone)) return false;
            end = zone;
        }
    }
    return is_iso_datetime(s.substr(0, end));
}

bool valid_date_text(const std::string& s) { return iso_day(s).has_value(); }

[[noreturn]] void bad_tag(const std::string& tag) {
    throw ValidationError("Yanlış məlumat: " + tag + " dəyəri oxunmadı");
}

const std::string& tag_text(const Record& v, const std::string& tag) {
    // Checked before get_ref, so a wrong type surfaces as ValidationError and not as the JSON
    // library's own type error. The returned reference points into `v` and must not outlive it.
    if (!v.is_string()) bad_tag(tag);
    return v.get_ref<const std::string&>();
}

// The value of a one-member tag record, or nothing when `rec` is no tag.
std::optional<Record> read_tag(const Record& rec) {
    // This also rules out the empty record, for which begin() could not be read.
    if (rec.size() != 1) return std::nullopt;
    const auto member = rec.begin();
    const std::string& key = member.key();
    const Record& value = member.value();
    if (key == TAG_DATETIME) {
        if (!valid_datetime_text(tag_text(value, key))) bad_tag(key);
        return value;
    }
    if (key == TAG_DATE) {
        if (!valid_date_text(tag_text(value, key))) bad_tag(key);
        return value;
    }
    if (key == TAG_BYTES) {
        const auto bytes = base64_decode(tag_text(value, key));
        if (!bytes) bad_tag(key);
        // Held as the binary kind, which is what encode_tagged tests for, so the bytes can be
        // encoded again.
        return Record::binary(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
    }
    return std::nullopt;
}

// A whole decimal integer in `key` (sign, digits, white space around), written plainly.
std::optional<std::string> integer_key(const std::string& key) {
    size_t b = key.find_first_not_of(" \t\r\n\f\v");
    if (b == std::string::npos) return std::nullopt;
    const size_t e = key.find_last_not_of(" \t\r\n\f\v") + 1;
    bool negative = false;
    if (key[b] == '+' || key[b] == '-') negative = key[b++] == '-';
    if (b == e) return std::nullopt;
    for (size_t i = b; i < e; ++i)
        if (!std::isdigit(static_cast<unsigned char>(key[i]))) return std::nullopt;
    // The number stays text, so its length has no limit. For " -007 " b stands at the first zero
    // and `first` at the 7, giving "-7". For "-00 " the search stops at the blank, at e, so the
    // digits were all zeros and the result is "0" without a sign.
    const size_t first = key.find_first_not_of('0', b);
    if (first == std::string::npos || first >= e) return std::string("0");
    return (negative ? "-" : "") + key.substr(first, e - first);
}

}  // namespace

Record encode_tagged(const Record& value) {
    if (value.is_binary()) {
        const auto& bin = value.get_binary();
        return Record{{TAG_BYTES, base64_encode(std::string(bin.begin(), bin.end()))}};
    }
    if (value.is_array()) {
        Record out = Record::array();
        for (const Record& item : value) out.push_back(encode_tagged(item));
        return out;
    }
    if (value.is_object()) {
        Record out = Record::object();
        for (const auto& [key, item] : value.items()) out[key] = encode_tagged(item);
        return out;
    }
    return value;
}

Record decode_tagged(const Record& value) {
    if (value.is_array()) {
        Record out = Record::array();
        for (const Record& item : value) out.push_back(decode_tagged(item));
        return out;
    }
    if (value.is_object()) {
        // Tested before the members are walked, so the value inside a tag is not decoded a second
        // time.
        if (auto tagged = read_tag(value)) return *tagged;
        Record out = Record::object();
        for (const auto& [key, item] : value.items()) out[key] = decode_tagged(item);
        return out;
    }
    return value;
}

Record tagged_datetime(const std::string& iso) { return Record{{TAG_DATETIME, iso}}; }
Record tagged_date(const std::string& iso) { return Record{{TAG_DATE, iso}}; }

Record int_keys(const Record& value) {
    if (!value.is_object()) return value;
    Record out = Record::object();
    // A key that is no number, such as "7a", stays itself. {" 007": 1, "x": 2, "7": 3} becomes
    // {"7": 3, "x": 2}.
    for (const auto& [key, item] : value.items()) out[integer_key(key).value_or(key)] = item;
    return out;
}

}  // namespace varokan::net
