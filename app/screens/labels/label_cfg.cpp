/*
 * Reads the label settings from the store into one record, and turns a label size into its menu
 * text and back into width and height.
 */
#include "app/screens/labels/label_cfg.h"

#include <vector>

#include "app/app_context.h"
#include "devices/label_style.h"
#include "store/text_fold.h"

namespace varokan::app {

Record _label_cfg(AppContext& ctx) {
    Record cfg = Record::object();
    for (const auto& [key, fallback] : devices::LABEL_DEFAULTS) {
        const std::string k(key);
        const Record stored = ctx._get_meta(k, "");
        const std::string text = stored.is_null() ? "" : text_of(stored);
        cfg[k] = text.empty() ? std::string(fallback) : text;
    }
    return cfg;
}

std::string label_size_text(const Record& cfg) {
    return text_of(member(cfg, "label_w")) + "×" + text_of(member(cfg, "label_h")) + " mm";
}

std::pair<std::string, std::string> split_label_size(const std::string& size) {
    std::string s = size;
    for (std::size_t at = s.find(" mm"); at != std::string::npos; at = s.find(" mm")) s.erase(at, 3);
    std::vector<std::string> parts;
    const std::string sign = "×";
    std::size_t from = 0;
    for (std::size_t at = s.find(sign); at != std::string::npos; at = s.find(sign, from)) {
        parts.push_back(s.substr(from, at - from));
        // The sign takes two bytes in UTF-8, so the step is its size, not 1.
        from = at + sign.size();
    }
    parts.push_back(s.substr(from));
    // Added after every split, so it counts only when no sign was found: "30×20 mm" gives 30, 20,
    // 20 and the last is ignored.
    parts.push_back("20");
    return {trim(parts[0]), trim(parts[1])};
}

}  // namespace varokan::app
