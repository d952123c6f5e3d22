// The dashboard's header row.
#include "app/screens/dashboard/dash_header.h"

#include <sstream>

#include "app/app_context.h"
#include "app/look/look.h"
#include "app/look/window_look.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

// Names past this number are left out of the date line, which keeps it short in a shop with many
// open shifts.
constexpr std::size_t NAMED_SHIFTS = 4;

// Stream extraction skips leading white space and stops at the next, so "  Anar Quliyev" gives
// "Anar". Empty or blank text gives an empty word, which greeting_name relies on.
std::string first_word(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    in >> word;
    return word;
}

}  // namespace

// Compares with the text "1", so a setting that holds another text counts as off.
bool dash_meta_on(AppContext& ctx, const char* key) { return ctx._get_meta(key) == Record("1"); }

// The test is on the extracted word, not on the field, so a full name of spaces only also falls
// back to the user name.
std::string greeting_name(const Record& user) {
    const std::string full = first_word(field(user, "full_name"));
    return full.empty() ? first_word(field(user, "username")) : full;
}

// The null test has to come first: null is not an array either, and the second test would report
// unread shifts as "no open shift".
std::string header_date_line(TimePoint now, const Record& open_shifts) {
    const Day day = local_day(now);
    // Months count from 1 and the list of names from 0, so January reads index 0.
    std::string line = AZ_DAYS().at(weekday_index(day)) + ", " + std::to_string(unsigned(day.day())) + " " +
                       AZ_MONTHS().at(unsigned(day.month()) - 1);
    if (open_shifts.is_null()) return line + "  ·  növbələr oxunmadı";
    if (!open_shifts.is_array() || open_shifts.empty()) return line + "  ·  açıq növbə yoxdur";
    std::string names;
    for (std::size_t i = 0; i < open_shifts.size() && i < NAMED_SHIFTS; ++i)
        names += (i ? ", " : "") + first_word(field(open_shifts[i], "full_name"));
    return line + "  ·  açıq növbə: " + names;
}

std::string header_time_line(TimePoint now, bool live) {
    return std::string(live ? "avtomatik yenilənir · " : "yeniləndi · ") + format_local(now, "%H:%M:%S");
}

void dash_header(AppContext& ctx, ui::Widget* container, const Record& extra, TimePoint now,
                 ui::Callback refresh, const std::function<void(ui::Widget* row)>& chat_button) {
    Look& look = ctx.look();
    auto* top = container->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    top->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 14})}});
    auto* left = top->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    left->pack(Record{{"side", "left"}});
    left->make<ui::Label>(Record{{"text", "Salam, " + greeting_name(ctx.signed_in_user())},
                                 {"font", Record{{"size", 24}, {"weight", "bold"}}},
                                 {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}});
    // Unread extras say so; extras without the list have no open shift.
    const Record& listed = member(extra, "open_shifts");
    const Record shifts = extra.is_null() ? Record(nullptr) : listed.is_array() ? listed : Record::array();
    left->make<ui::Label>(Record{{"text", header_date_line(now, shifts)},
                                 {"font", Record{{"size", 13}}},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}});
    // Runs before the refresh button is packed, so a chat button packed at the right takes the
    // outer edge and the refresh controls line up to its left. It also stands before the return
    // below, so it does not depend on the refresh switch.
    if (chat_button && ctx._is_admin()) chat_button(top);
    // This switch governs both the button and the time label; with it off, `refresh` is dropped
    // unused.
    if (!dash_meta_on(ctx, "dash_refresh_btn")) return;
    top->make<ui::Button>(Record{{"text", "⟳  Yenilə (F5)"},
                                 {"height", 40},
                                 {"width", 130},
                                 {"corner_radius", 12},
                                 {"font", Record{{"size", 13}}},
                                 {"fg_color", look._card()},
                                 {"hover_color", look._border()},
                                 {"text_color", look._text()},
                                 {"border_width", 1},
                                 {"border_color", look._border()}},
                          std::move(refresh))
        ->pack(Record{{"side", "right"}, {"padx", Record::array({0, 10})}});
    // Packed after the button on the same side, so it lands to the button's left. The "dash_auto"
    // setting only chooses the wording here; nothing in this function starts a timer.
    top->make<ui::Label>(Record{{"text", header_time_line(now, dash_meta_on(ctx, "dash_auto"))},
                                {"font", Record{{"size", 11}}},
                                {"text_color", look._muted()}})
        ->pack(Record{{"side", "right"}, {"padx", 10}});
}

}  // namespace varokan::app
