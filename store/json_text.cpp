/*
 * Turns records into one-line JSON text and back. A recursive writer spaces objects and arrays
 * itself and leaves the other values to dump. _jdump and _jload pass null through unchanged, and
 * of the two readers _jload throws on bad text while json_or falls back.
 */
#include "store/json_text.h"

#include <stdexcept>

namespace varokan {
namespace {

void write(const Record& v, std::string& out) {
    if (v.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : v.items()) {
            if (!first) out += ", ";
            first = false;
            // Wrapping the key in a record makes dump quote and escape it.
            out += Record(key).dump();
            out += ": ";
            write(value, out);
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            write(v[i], out);
        }
        out += ']';
    } else {
        // Invalid UTF-8 becomes the replacement character here, where dump's default handler would
        // throw.
        out += v.dump(-1, ' ', false, Record::error_handler_t::replace);
    }
}

}  // namespace

std::string json_line(const Record& v) {
    std::string out;
    write(v, out);
    return out;
}

Record _jdump(const Record& v) {
    if (v.is_null()) return nullptr;
    return json_line(v);
}

Record _jload(const Record& v) {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) throw std::invalid_argument("JSON text is required");
    const std::string& s = v.get_ref<const std::string&>();
    if (s.empty()) return nullptr;
    return Record::parse(s);
}

Record json_or(const std::string& text, Record fallback) {
    if (text.empty()) return fallback;
    // With exceptions off, bad text comes back as a discarded record.
    Record r = Record::parse(text, nullptr, false);
    return r.is_discarded() ? fallback : r;
}

}  // namespace varokan
