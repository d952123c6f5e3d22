// The "📅" button beside a pair of day entries: it opens the range calendar on the
// entries' days and writes the picked range back into them.
#include "app/look/look.h"
#include "app/periods/calendar_kit.h"
#include "ui/button.h"
#include "ui/entry.h"

namespace varokan::app {

namespace {

bool path_exists(const std::string& path) {
    try {
        return ui::Tk::get().call({"winfo", "exists", path}) == "1";
    } catch (const ui::TclError&) {
        return false;
    }
}

// `e` while its window `path` still exists (the C++ widget ends with it), else null.
ui::Entry* live(ui::Entry* e, const std::string& path) { return path_exists(path) ? e : nullptr; }

// The entry's day; none for any text that is not one, or an entry that cannot tell.
std::optional<Day> read_entry(ui::Entry* e) {
    if (!e) return std::nullopt;
    try {
        return parse_day(e->get());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Writes `day` (none: nothing) into `e`, which may be disabled or read-only and is left so.
void write_entry(ui::Entry* e, std::optional<Day> day) {
    if (!e) return;
    try {
        const Record before = e->cget("state");
        e->configure(Record{{"state", "normal"}});
        e->erase("0", "end");
        if (day) e->insert("0", day_text(*day));
        e->configure(Record{{"state", before.is_string() ? before : Record("normal")}});
    } catch (const std::exception&) {
        // This entry may stay half written; the other one is still written.
    }
}

}  // namespace

ui::Button* CalendarKit::_cal_button(ui::Widget* parent, ui::Entry* e1, ui::Entry* e2,
                                     std::function<void()> on_apply, int height) {
    auto* button = parent->make<ui::Button>(Record{{"text", "📅"},
                                                   {"width", height + 6},
                                                   {"height", height},
                                                   {"corner_radius", 8},
                                                   {"fg_color", look_._card()},
                                                   {"hover_color", look_._border()},
                                                   {"text_color", look_._text()},
                                                   {"font", 16}});
    // The calendar outlives a screen rebuilt while it is open: its pick touches the
    // entries and the caller only while this button (and so its screen) still exists.
    const std::string own = button->path(), first = e1->path(), last = e2->path();
    auto pick = [own, first, last, e1, e2, on_apply](std::optional<Day> a, std::optional<Day> b) {
        if (!path_exists(own)) return;
        write_entry(live(e1, first), a);
        write_entry(live(e2, last), b);
        if (on_apply) on_apply();
    };
    button->set_command([this, button, first, last, e1, e2, pick] {
        _date_range_pick(button, read_entry(live(e1, first)), read_entry(live(e2, last)), pick);
    });
    return button;
}

}  // namespace varokan::app
