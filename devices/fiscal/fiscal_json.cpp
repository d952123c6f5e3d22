/*
 * Converts records to JSON text and back, tolerating invalid UTF-8 one way and malformed text the
 * other.
 */
#include "devices/fiscal/fiscal_json.h"

namespace varokan::fiscal {

std::string json_text(const Record& r) {
    return r.dump(-1, ' ', false, Record::error_handler_t::replace);
}

Record json_record(const std::string& text) {
    Record r = Record::parse(text, nullptr, false);
    // Valid JSON that is not an object, such as `[1]`, also gives an empty record.
    if (r.is_discarded() || !r.is_object()) return Record::object();
    return r;
}

}  // namespace varokan::fiscal
