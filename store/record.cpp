/*
 * Reads loosely typed values as text, number or truth by testing the stored type first and
 * converting only after that, so an unsuited type leads to a set result rather than a type error.
 * A member is looked up by reference, and its text is made from that lookup.
 */
#include "store/record.h"

#include <cstdlib>

namespace varokan {

std::string text_of(const Record& v) {
    if (v.is_string()) return v.get_ref<const std::string&>();
    if (v.is_null()) return "";
    if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
    return v.dump();
}

double number_of(const Record& v, double fallback) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (s.empty()) return fallback;
        char* end = nullptr;
        double d = std::strtod(s.c_str(), &end);
        while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
        // The number must reach the end of the text: "12 " gives 12, while "12abc" stops at 'a'
        // and gives the fallback.
        if (end && *end == '\0' && end != s.c_str()) return d;
    }
    return fallback;
}

bool truth_of(const Record& v) {
    if (v.is_null()) return false;
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0.0;
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        return !s.empty() && s != "0";
    }
    // Lists and objects are true once they hold something.
    return !v.empty();
}

const Record& member(const Record& r, const std::string& key) {
    // One lasting null, so a reference can be returned even when nothing was found.
    static const Record null_value;
    if (!r.is_object()) return null_value;
    auto it = r.find(key);
    return it == r.end() ? null_value : *it;
}

std::string field(const Record& r, const std::string& key) { return text_of(member(r, key)); }

}  // namespace varokan
