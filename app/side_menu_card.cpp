// The user card near the foot of the side menu: initials in a green circle, the name with
// the sign-out button, and the role with the state of the user's shift. Also the name and
// initials that the side menu and the icon rail show for the signed-in user.
#include <cctype>

#include "app/app.h"
#include "app/colors.h"
#include "app/text_format.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

const Record TRANSPARENT{{"fg_color", "transparent"}, {"corner_radius", 0}};

bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && blank(s[a])) ++a;
    while (b > a && blank(s[b - 1])) --b;
    return s.substr(a, b - a);
}

bool digits(const std::string& s, size_t at, size_t n) {
    if (s.size() < at + n) return false;
    for (size_t i = at; i < at + n; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

}  // namespace

std::string App::menu_display_name(const Record& user) {
    if (!user.is_object() || user.empty()) return "";
    std::string name = text_of(user.value("full_name", Record("")));
    if (name.empty()) name = text_of(user.value("username", Record("")));
    return trimmed(name);
}

std::string App::menu_initials(const std::string& name) {
    std::string out;
    size_t at = 0;
    for (int words = 0; words < 2; ++words) {
        while (at < name.size() && blank(name[at])) ++at;
        if (at >= name.size()) break;
        const std::string first = first_chars(name.substr(at), 1);
        // The plain Unicode capital: i gives I here, not the Azerbaijani İ.
        out += first == "i" ? "I" : az_cap(Record(first));
        while (at < name.size() && !blank(name[at])) ++at;
    }
    return out.empty() ? "?" : out;
}

std::pair<std::string, bool> App::shift_state_text(const Record& shift) {
    if (!shift.is_object() || shift.empty()) return {"○ növbə bağlı", false};
    // opened_at is a local ISO timestamp: the clock time stands after the date.
    const std::string at = text_of(shift.value("opened_at", Record("")));
    if (at.size() >= 16 && (at[10] == 'T' || at[10] == ' ') && digits(at, 11, 2) && at[13] == ':' &&
        digits(at, 14, 2))
        return {"● növbə açıq (" + at.substr(11, 5) + ")", true};
    return {"● növbə açıq", true};
}

void App::_side_user_card(const std::string& accent) {
    auto* card = sidebar->make<ui::Frame>(Record{{"fg_color", _card()},
                                                 {"corner_radius", 12},
                                                 {"border_width", 1},
                                                 {"border_color", _border()}});
    card->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 10}, {"pady", 4}});
    if (!current_user.is_object() || current_user.empty()) return;
    auto* top = card->make<ui::Frame>(TRANSPARENT);
    top->pack(Record{{"fill", "x"}, {"padx", 10}, {"pady", Record::array({8, 4})}});
    const std::string name = menu_display_name(current_user);
    top->make<ui::Label>(Record{{"text", menu_initials(name)},
                                {"width", 34},
                                {"height", 34},
                                {"corner_radius", 17},
                                {"fg_color", COLOR_EMERALD},
                                {"text_color", "white"},
                                {"font", Record{{"size", 13}, {"weight", "bold"}}}})
        ->pack(Record{{"side", "left"}});
    auto* middle = top->make<ui::Frame>(TRANSPARENT);
    middle->pack(
        Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", Record::array({8, 0})}});

    auto* name_row = middle->make<ui::Frame>(TRANSPARENT);
    name_row->pack(Record{{"fill", "x"}});
    name_row
        ->make<ui::Button>(Record{{"text", "Çıxış"},
                                  {"width", 52},
                                  {"height", 24},
                                  {"corner_radius", 7},
                                  {"fg_color", "transparent"},
                                  {"border_width", 1},
                                  {"border_color", _tint(COLOR_RED, 0.55)},
                                  {"hover_color", _tint(COLOR_RED, 0.2)},
                                  {"text_color", COLOR_RED},
                                  {"font", Record{{"size", 11}, {"weight", "bold"}}}},
                           [this] { _logout(); })
        ->pack(Record{{"side", "right"}});
    name_row
        ->make<ui::Label>(Record{{"text", first_chars(name, 18)},
                                 {"font", Record{{"size", 13}, {"weight", "bold"}}},
                                 {"text_color", _text()},
                                 {"anchor", "w"},
                                 {"height", 24}})
        ->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});

    Record shift;
    try {
        if (store) shift = _my_shift();
    } catch (const std::exception&) {
        // A shift that cannot be read shows as none; the menu is built all the same.
    }
    const auto [shift_text, open] = shift_state_text(shift);
    std::string role = text_of(current_user.value("role_name", Record("")));
    if (role.empty()) role = text_of(current_user.value("role", Record("")));
    middle
        ->make<ui::Label>(Record{{"text", role + "  " + shift_text},
                                 {"font", Record{{"size", 11}}},
                                 {"text_color", open ? accent : _muted()},
                                 {"anchor", "w"},
                                 {"height", 18}})
        ->pack(Record{{"fill", "x"}});
}

}  // namespace varokan::app
