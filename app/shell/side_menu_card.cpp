// The user card near the foot of the side menu: initials in a green circle, the name and
// the state of the user's shift, and the role with the sign-out button. Also the name and
// initials that the side menu and the icon rail show for the signed-in user.
#include <cctype>

#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/shell/menu_texts.h"
#include "app/shell/side_menu.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

const Record CARD_TRANSPARENT{{"fg_color", "transparent"}, {"corner_radius", 0}};

// The width the role keeps beside "Çıxış" in the 240 px menu: a longer role name wraps.
constexpr int ROLE_WRAP = 130;

bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool digits(const std::string& s, size_t at, size_t n) {
    if (s.size() < at + n) return false;
    for (size_t i = at; i < at + n; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// Pixels `font` takes for `text` on the screen of `window`.
int text_width(const std::string& font, const std::string& window, const std::string& text) {
    return std::stoi(ui::Tk::get().call({"font", "measure", font, "-displayof", window, text}));
}

// The longest start of `text`, in whole characters, that `font` draws within `width`
// screen pixels (at least its first character).
std::string fitting_start(const std::string& text, const std::string& font,
                          const std::string& window, int width) {
    std::string fit = text;
    while (char_count(fit) > 1 && text_width(font, window, fit) > width)
        fit = first_chars(fit, char_count(fit) - 1);
    return fit;
}

// Keeps `label` showing as much of `text` as its width holds, cut at a whole character
// (no mark of the cut), whenever its width changes.
void cut_to_width(ui::Label* label, const std::string& text, const std::string& font) {
    label->bind(
        "<Configure>",
        [label, text, font](const ui::Event& e) {
            try {
                const std::string shown = text_of(label->cget("text"));
                const std::string path = label->path();
                // What the label adds around its text stays the same whatever the text.
                const int pad = label->req_width() - text_width(font, path, shown);
                const std::string fit = fitting_start(text, font, path, e.width - pad);
                if (fit != shown) label->configure(Record{{"text", fit}});
            } catch (const std::exception&) {
                // The label keeps the text it has.
            }
            return ui::Flow::Go;
        },
        true);
}

}  // namespace

std::string menu_display_name(const Record& user) {
    if (!user.is_object() || user.empty()) return "";
    std::string name = text_of(user.value("full_name", Record("")));
    if (name.empty()) name = text_of(user.value("username", Record("")));
    return trim_ascii(name);
}

std::string menu_initials(const std::string& name) {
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

std::pair<std::string, bool> shift_state_text(const Record& shift) {
    if (!shift.is_object() || shift.empty()) return {"○ növbə bağlı", false};
    // opened_at is a local ISO timestamp: the clock time stands after the date.
    const std::string at = text_of(shift.value("opened_at", Record("")));
    if (at.size() >= 16 && (at[10] == 'T' || at[10] == ' ') && digits(at, 11, 2) && at[13] == ':' &&
        digits(at, 14, 2))
        return {"● növbə açıq (" + at.substr(11, 5) + ")", true};
    return {"● növbə açıq", true};
}

void SideMenu::_side_user_card(const std::string& accent) {
    auto* card = w_.sidebar->make<ui::Frame>(Record{{"fg_color", w_._card()},
                                                 {"corner_radius", 12},
                                                 {"border_width", 1},
                                                 {"border_color", w_._border()}});
    card->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 10}, {"pady", 4}});
    if (!w_.signed_in_user().is_object() || w_.signed_in_user().empty()) return;
    // Laid out so that nothing is cut in the narrow menu: the avatar with the name and the
    // shift state beside it, then the role and "Çıxış" on a line across the whole card.
    auto* top = card->make<ui::Frame>(CARD_TRANSPARENT);
    top->pack(Record{{"fill", "x"}, {"padx", 10}, {"pady", Record::array({8, 2})}});
    const std::string name = menu_display_name(w_.signed_in_user());
    top->make<ui::Label>(Record{{"text", menu_initials(name)},
                                {"width", 34},
                                {"height", 34},
                                {"corner_radius", 17},
                                {"fg_color", COLOR_EMERALD},
                                {"text_color", "white"},
                                {"font", Record{{"size", 13}, {"weight", "bold"}}}})
        ->pack(Record{{"side", "left"}});
    auto* middle = top->make<ui::Frame>(CARD_TRANSPARENT);
    middle->pack(
        Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", Record::array({8, 0})}});
    const Record name_font{{"size", 13}, {"weight", "bold"}};
    auto* name_label = middle->make<ui::Label>(Record{{"text", first_chars(name, 18)},
                                                      {"font", name_font},
                                                      {"text_color", w_._text()},
                                                      {"anchor", "w"},
                                                      {"height", 22}});
    name_label->pack(Record{{"fill", "x"}});
    cut_to_width(name_label, first_chars(name, 18),
                 ui::tk_font(ui::font_spec(name_font), w_.scaling_factor()));

    Record shift;
    try {
        if (w_.shop_store()) shift = w_.access()._my_shift();
    } catch (const std::exception&) {
        // A shift that cannot be read shows as none; the menu is built all the same.
    }
    const auto [shift_text, open] = shift_state_text(shift);
    const std::string color = open ? accent : w_._muted();
    middle
        ->make<ui::Label>(Record{{"text", shift_text},
                                 {"font", Record{{"size", 11}}},
                                 {"text_color", color},
                                 {"anchor", "w"},
                                 {"height", 18}})
        ->pack(Record{{"fill", "x"}});

    std::string role = text_of(w_.signed_in_user().value("role_name", Record("")));
    if (role.empty()) role = text_of(w_.signed_in_user().value("role", Record("")));
    auto* foot = card->make<ui::Frame>(CARD_TRANSPARENT);
    foot->pack(Record{{"fill", "x"}, {"padx", 10}, {"pady", Record::array({2, 8})}});
    foot->make<ui::Button>(Record{{"text", "Çıxış"},
                                  {"width", 52},
                                  {"height", 24},
                                  {"corner_radius", 7},
                                  {"fg_color", "transparent"},
                                  {"border_width", 1},
                                  {"border_color", w_._tint(COLOR_RED, 0.55)},
                                  {"hover_color", w_._tint(COLOR_RED, 0.2)},
                                  {"text_color", COLOR_RED},
                                  {"font", Record{{"size", 11}, {"weight", "bold"}}}},
                           [this] { w_.closing()._logout(); })
        ->pack(Record{{"side", "right"}, {"padx", Record::array({6, 0})}});
    // A role name too long for its place wraps onto a second line.
    foot->make<ui::Label>(Record{{"text", role},
                                 {"font", Record{{"size", 11}}},
                                 {"text_color", color},
                                 {"anchor", "w"},
                                 {"justify", "left"},
                                 {"wraplength", ROLE_WRAP}})
        ->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
}

}  // namespace varokan::app
