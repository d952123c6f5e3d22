// This computer's shell choice: the layout values of its network file read once, and the
// admin layout they give when it is a key of the layout table.
#include "app/shell/shell_choice.h"

#include <exception>

#include "app/main_window.h"
#include "store/editions.h"

namespace varokan::app {

namespace {

// A layout value of the network file as the layout tables compare it: nothing, false,
// zero and empty texts, lists and maps become ""; a text stays as it is; anything else
// becomes its JSON text, which matches no layout key (5 gives "5").
std::string layout_text(const Record& value) {
    if (value.is_null()) return "";
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "";
    if (value.is_number()) return value.get<double>() == 0 ? "" : value.dump();
    if (value.is_array() || value.is_object()) return value.empty() ? "" : value.dump();
    return value.dump();
}

}  // namespace

const Record& ShellChoice::_lay_cfg() {
    if (_lay_cache) return *_lay_cache;
    Record cfg = Record::object();
    try {
        cfg = w_._load_config();
        if (!cfg.is_object()) cfg = Record::object();
    } catch (const std::exception&) {
        // An unreadable file is a file without choices.
    }
    auto take = [&](const char* key) {
        return layout_text(cfg.contains(key) ? cfg[key] : Record());
    };
    _lay_cache = Record{{"pos", take("pos_layout")}, {"admin", take("admin_layout")}};
    return *_lay_cache;
}

std::string ShellChoice::_admin_layout() {
    if (w_._kiosk()) return "";
    return admin_layout_key(_lay_cfg()["admin"].get<std::string>());
}

}  // namespace varokan::app
