// The maker's announcement of a newer version, kept in meta update_info by the maker
// panel's answers: given out only while it names a version above the running one.
#include <optional>
#include <vector>

#include "store/data_store.h"
#include "store/editions.h"
#include "store/panel_reply.h"

namespace varokan {

namespace {

// "1.10.2" as {1, 10, 2}; a part may have blanks around it and a sign ("1. 2", "1.+2"); a
// part that is not a whole number (empty, letters) makes the whole version the empty list,
// which is below every other version.
std::vector<long long> version_parts(const std::string& version) {
    std::vector<long long> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = version.find('.', start);
        const std::string part =
            version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        const std::optional<int64_t> n = integer_text(part);
        if (!n) return {};
        parts.push_back(*n);
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

}  // namespace

Record DataStore::update_available() {
    std::string text = text_of(get_meta("update_info", ""));
    if (text.empty()) text = "{}";
    const Record info = Record::parse(text, nullptr, false);
    // Only an object is an announcement; anything else stored there is ignored.
    if (!info.is_object()) return nullptr;
    const std::string version = text_of(member(info, "version"));
    if (version.empty()) return nullptr;
    // Lists compare element by element; a shorter one that starts a longer one is smaller.
    if (version_parts(version) > version_parts(app_version(mode()))) return info;
    return nullptr;
}

Record DataStore::vr_debt() { return debt_notice_of(get_meta("vr_debt", "")); }

}  // namespace varokan
