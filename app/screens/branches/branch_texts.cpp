// The branches window's texts that depend on no widget.
#include <algorithm>
#include <cstdio>

#include "app/screens/branches/branches_window.h"
#include "store/clock.h"

namespace varokan::app {

std::pair<std::string, bool> br_ago(const std::string& iso) {
    if (iso.empty()) return {"—", true};
    const auto t = parse_iso_local(iso.substr(0, 19));
    if (!t) return {iso, true};
    const long m = static_cast<long>(std::chrono::duration_cast<std::chrono::minutes>(now() - *t).count());
    if (m < 1) return {"indicə", false};
    if (m < 60) return {std::to_string(m) + " dəq əvvəl", m > 25};
    if (m < 1440) return {std::to_string(m / 60) + " saat əvvəl", true};
    return {std::to_string(m / 1440) + " gün əvvəl", true};
}

std::string last_contact_text(const std::string& t) {
    if (t.size() < 16) return "Hələ əlaqə olmayıb";
    return "Son əlaqə: " + t.substr(8, 2) + "." + t.substr(5, 2) + " " + t.substr(11, 5);
}

std::string invite_left_text(long rem) {
    if (rem <= 0) return "Vaxtı keçdi — yeni kod yaradın";
    char s[8];
    std::snprintf(s, sizeof s, "%02ld", rem % 60);
    return "⏱ " + std::to_string(rem / 60) + ":" + s + " qalıb";
}

std::string code_digits(const std::string& typed) {
    std::string d;
    for (char ch : typed)
        if (ch >= '0' && ch <= '9') d += ch;
    return d;
}

std::string invite_qr_text(const std::string& code) { return "varokan-filial:" + code; }

std::string grouped_code(const std::string& code) {
    return code.size() > 3 ? code.substr(0, 3) + " " + code.substr(3) : code;
}

Record sorted_devices(const Record& items) {
    std::vector<Record> v;
    if (items.is_array())
        for (const Record& d : items) v.push_back(d);
    std::stable_sort(v.begin(), v.end(), [](const Record& a, const Record& b) {
        const bool ra = member(a, "revoked") == true, rb = member(b, "revoked") == true;
        if (ra != rb) return !ra;
        return field(a, "branch") < field(b, "branch");
    });
    Record out = Record::array();
    for (Record& d : v) out.push_back(std::move(d));
    return out;
}

std::string copy_time_text(const std::string& n) {
    if (n.size() < 13) return "";
    return n.substr(6, 2) + "." + n.substr(4, 2) + "." + n.substr(0, 4) + " " + n.substr(9, 2) + ":" + n.substr(11, 2);
}

std::string copy_size_text(double bytes) {
    char s[32];
    std::snprintf(s, sizeof s, "%.1f MB", bytes / 1048576.0);
    return s;
}

}  // namespace varokan::app
