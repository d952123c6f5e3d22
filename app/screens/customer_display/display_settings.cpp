/*
 * Stores the display's settings as a JSON file and interprets them leniently. Reading lays the
 * stored object over the defaults without checking types, so the accessors test the type and fall
 * back themselves. The placement table links menu labels and stored values in both directions. The
 * card's input is normalised before it is written, but a file edited by hand can hold other
 * values, so the accessors do not rely on the card's limits.
 */
#include "app/screens/customer_display/display_settings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "store/record.h"
#include "store/text_fold.h"

namespace varokan::app::cdisp {

namespace {

std::filesystem::path settings_path(const std::string& dir) {
    return std::filesystem::path(dir) / SETTINGS_FILE;
}

// A whole decimal number with optional blanks around it and an optional sign; none for
// anything else. One too large to hold counts as the largest that can be held.
std::optional<long long> whole_number(const std::string& typed) {
    std::string t = trim_ascii(typed);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty() || t[0] == '+') return std::nullopt;
    long long v = 0;
    const char* end = t.data() + t.size();
    const auto [ptr, ec] = std::from_chars(t.data(), end, v);
    // On overflow from_chars still moves past all the digits, so this test refuses stray text
    // first and leaves a pure but oversized number for the range check.
    if (ptr != end) return std::nullopt;
    if (ec == std::errc::result_out_of_range)
        return t[0] == '-' ? std::numeric_limits<long long>::min()
                           : std::numeric_limits<long long>::max();
    if (ec != std::errc()) return std::nullopt;
    return v;
}

}  // namespace

Record default_settings() {
    return Record{{"on", false},
                  {"where", "auto"},
                  {"folder", ""},
                  {"secs", 6},
                  {"welcome", DEFAULT_WELCOME}};
}

Record read_settings(const std::string& dir) {
    Record cfg = default_settings();
    std::ifstream in(settings_path(dir), std::ios::binary);
    if (!in) return cfg;
    std::stringstream text;
    text << in.rdbuf();
    const Record stored = Record::parse(text.str(), nullptr, false);
    // Keys are laid over one by one: a file holding just secs changes the seconds and keeps the
    // other four defaults, while unknown keys and nulls come through as stored.
    if (stored.is_object())
        for (auto it = stored.begin(); it != stored.end(); ++it) cfg[it.key()] = it.value();
    return cfg;
}

void write_settings(const std::string& dir, const Record& settings) {
    const std::filesystem::path path = settings_path(dir);
    std::filesystem::path fresh = path;
    fresh += ".new";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error(std::generic_category().message(errno));
        out << settings.dump(1);
        // Flushing brings a buffered write error out here, where it can still be thrown; the
        // stream's destructor would drop it.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(fresh, ignored);
            throw std::runtime_error(std::generic_category().message(errno ? errno : EIO));
        }
    }
    std::error_code ec;
    // The scope above has closed the stream, so the whole text is out before the new file takes
    // the old one's name.
    std::filesystem::rename(fresh, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(fresh, ignored);
        throw std::runtime_error(ec.message());
    }
}

bool display_on(const Record& settings) { return truth_of(settings.value("on", Record(false))); }

int slide_seconds(const Record& settings) {
    const Record secs = settings.value("secs", Record());
    double n = 0.0;
    if (secs.is_number()) {
        n = secs.get<double>();
    } else if (secs.is_string()) {
        const std::string t = trim_ascii(secs.get<std::string>());
        char* end = nullptr;
        n = t.empty() ? 0.0 : std::strtod(t.c_str(), &end);
        if (t.empty() || end != t.c_str() + t.size()) n = 0.0;
    }
    if (!std::isfinite(n)) n = 0.0;
    // 7.9 gives 7, 2 and -4 give 3, but 0.5 truncates to 0 and so gives 6. The clamp comes before
    // the cast because converting a double outside int's range is undefined.
    const double whole = std::trunc(n);
    if (whole == 0.0) return 6;
    return static_cast<int>(std::clamp(whole, 3.0, 86400.0));
}

std::string welcome_text(const Record& settings) {
    const Record w = settings.value("welcome", Record());
    const std::string t = w.is_string() ? w.get<std::string>() : "";
    return t.empty() ? DEFAULT_WELCOME : t;
}

std::string advert_folder(const Record& settings) {
    const Record f = settings.value("folder", Record());
    return f.is_string() ? f.get<std::string>() : "";
}

const std::vector<Placement>& placements() {
    // The first entry is the fallback of both lookups below, so "auto" must stay first.
    static const std::vector<Placement> list = {{"Avtomatik", "auto"},
                                                {"Sağdakı monitor", "right"},
                                                {"Soldakı monitor", "left"},
                                                {"Pəncərə", "window"}};
    return list;
}

std::string placement_label(const Record& where) {
    for (const Placement& p : placements())
        if (where.is_string() && where.get<std::string>() == p.where) return p.label;
    return placements().front().label;
}

std::string placement_where(const std::string& label) {
    for (const Placement& p : placements())
        if (label == p.label) return p.where;
    return placements().front().where;
}

Record card_settings(bool on, const std::string& label, const std::string& folder,
                     const std::string& secs_typed, const std::string& welcome_typed) {
    // Typed 500 gives 120, 1 gives 3, and 2.5 is no whole number and gives 6. An oversized number
    // arrives as the largest value held and so ends at 120.
    const std::optional<long long> typed = whole_number(secs_typed.empty() ? "6" : secs_typed);
    const long long secs = std::clamp<long long>(typed.value_or(6), 3, 120);
    // Blanks alone do not count as empty here: they are trimmed to an empty greeting, which
    // welcome_text turns into the default when read.
    const std::string welcome =
        cut_chars(trim(welcome_typed.empty() ? DEFAULT_WELCOME : welcome_typed), 60);
    return Record{{"on", on},
                  {"where", placement_where(label)},
                  {"folder", folder},
                  {"secs", secs},
                  {"welcome", welcome}};
}

}  // namespace varokan::app::cdisp
