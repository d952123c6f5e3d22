/*
 * Edits a start and an end day held in st and hands the result to a callback. The constructor
 * builds the widgets once; later click, activate and step_month change st and call draw, which
 * derives the captions, colours and day cells from it. go puts the two days in order and passes
 * them to done, a ready period goes to done directly, and done closes before it calls back. The
 * constructor notes who had the keyboard and the input grab, and close tries to return both. The
 * widgets outlive close until the idle pass, so handlers check open_ first.
 */
#include "app/periods/range_calendar.h"

#include <algorithm>

#include "app/look/colors.h"
#include "app/look/look.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

constexpr int FOCUS_FIRST_MS = 50;
constexpr int FOCUS_AGAIN_MS = 300;
constexpr int GAP_BELOW_ANCHOR = 6;  // screen pixels
// Days inside the range between its two ends.
const char* const RANGE_FILL = "#1f4d33";
// Monday comes first, as in month_grid: head c stands over the cells whose index gives c modulo 7.
const char* const WEEKDAY_HEADS[] = {"B.e", "Ç.a", "Ç", "C.a", "C", "Ş", "B"};

Record font(int size, bool bold) {
    return Record{{"size", size}, {"weight", bold ? "bold" : "normal"}};
}

ui::Frame* transparent_row(ui::Widget* parent) {
    return parent->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
}

// Columns of one uniform group get widths in proportion to their weights. With weight 1 throughout
// they stay equally wide, however long their texts are.
void equal_columns(ui::Widget* row, int n, const std::string& group) {
    for (int i = 0; i < n; ++i) row->columnconfigure(i, Record{{"weight", 1}, {"uniform", group}});
}

}  // namespace

// today is declared before st and ready_, so it is set when they are computed from it, and the
// whole popup works with one date even past midnight. The parent is kept as a path, not a pointer,
// so close does not depend on that object.
RangeCalendar::RangeCalendar(ui::Widget* parent, Look& look, std::optional<Day> d1,
                             std::optional<Day> d2, RangePick on_pick)
    : ui::Toplevel(parent, Record{{"fg_color", look._border()}}),
      today(local_today()),
      st(open_state(d1, d2, today)),
      look_(look),
      owner_path_(parent->path()),
      on_pick_(std::move(on_pick)),
      text_(look._text()),
      muted_(look._muted()),
      ready_(ready_periods(today)) {
    // Hidden until it stands under its anchor, so that it never shows elsewhere first.
    withdraw();
    // There is no title bar to close the popup with; Escape, its buttons or a press outside must
    // do it.
    overrideredirect(true);
    try {
        attribute("-topmost", true);
    } catch (const ui::TclError&) {
        // A window system that refuses it: the calendar opens without it.
    }
    ui::Tk& tk = ui::Tk::get();
    // Focus and grab are noted before start_focus and place_under can change them, or close would
    // return them to the calendar itself. The grab's kind is noted too, since a global one has to
    // be set again as global.
    prev_focus_ = tk.call({"focus"});
    prev_grab_ = tk.call({"grab", "current"});
    prev_grab_global_ = !prev_grab_.empty() && tk.call({"grab", "status", prev_grab_}) == "global";
    body = make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 0}});
    // The one pixel left around the body lets the window's own border colour show as a thin frame.
    body->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 1}, {"pady", 1}});
    build_fields();
    build_navigation();
    build_days();
    build_presets();
    build_actions();
    // Comes after the build steps, because it configures the fields, the title and the cells they
    // create.
    draw();
    bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Go;
    });
    // Tk reports the main and the keypad Enter as different keys, so both are bound.
    for (const char* key : {"<Return>", "<KP_Enter>"})
        bind(key, [this](const ui::Event&) {
            go();
            return ui::Flow::Break;
        });
}

// ---- building (once per opening) ----

void RangeCalendar::build_fields() {
    auto* row = transparent_row(body);
    row->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({14, 8})}});
    equal_columns(row, 2, "fields");
    for (int i = 0; i < 2; ++i) {
        Field& f = fields[i];
        f.box = row->make<ui::Frame>(Record{{"fg_color", look_._bg()}, {"corner_radius", 10}});
        ui::Tk::get().call({f.box->path(), "configure", "-cursor", "hand2"});
        f.box->grid(Record{{"row", 0},
                           {"column", i},
                           {"sticky", "ew"},
                           {"padx", i == 0 ? Record::array({0, 4}) : Record::array({4, 0})}});
        f.caption = f.box->make<ui::Label>(Record{{"font", 11}, {"anchor", "w"}});
        f.caption->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", Record::array({6, 0})}});
        f.value = f.box->make<ui::Label>(
            Record{{"font", font(15, true)}, {"text_color", text_}, {"anchor", "w"}});
        f.value->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", Record::array({0, 6})}});
        const char field = i == 0 ? 'a' : 'b';
        // A press goes to the widget under the pointer and the labels cover much of the box, so
        // the box and both labels need the binding.
        for (ui::Widget* w : {static_cast<ui::Widget*>(f.box), static_cast<ui::Widget*>(f.caption),
                              static_cast<ui::Widget*>(f.value)})
            w->bind("<Button-1>", [this, field](const ui::Event&) {
                activate(field);
                return ui::Flow::Go;
            });
    }
}

void RangeCalendar::build_navigation() {
    auto* row = transparent_row(body);
    row->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({2, 4})}});
    const Record arrow{{"width", 36},
                       {"height", 32},
                       {"fg_color", look_._bg()},
                       {"hover_color", look_._border()},
                       {"text_color", text_}};
    Record look = arrow;
    look["text"] = "◀";
    prev = row->make<ui::Button>(look, [this] { step_month(-1); });
    look["text"] = "▶";
    next = row->make<ui::Button>(look, [this] { step_month(+1); });
    // The arrows are packed first and take the two sides; the title then expands into the space
    // between them.
    prev->pack(Record{{"side", "left"}});
    next->pack(Record{{"side", "right"}});
    title = row->make<ui::Label>(Record{{"font", font(15, true)}, {"text_color", text_}});
    title->pack(Record{{"side", "left"}, {"expand", true}});
}

void RangeCalendar::build_days() {
    auto* days = transparent_row(body);
    days->pack(Record{{"padx", 14}});
    for (int c = 0; c < 7; ++c)
        days->make<ui::Label>(Record{{"text", WEEKDAY_HEADS[c]},
                                     {"width", 46},
                                     {"font", font(12, true)},
                                     {"text_color", muted_}})
            ->grid(Record{{"row", 0}, {"column", c}, {"pady", Record::array({0, 4})}});
    // Filled before the loop, which takes each cell's first look from it.
    grid = month_grid(st.m);
    for (int i = 0; i < 42; ++i) {
        Record look = cell_look(grid[i]);
        look.update(Record{{"width", 46}, {"height", 36}, {"corner_radius", 8}});
        // The handler keeps the index, not the day: after a month change the same button must give
        // the day that now stands in grid.
        auto* cell = days->make<ui::Button>(look, [this, i] { click(grid[i]); });
        // Row 0 holds the heads. Cell 10 goes to row 1 + 10 / 7 = 2 and column 10 % 7 = 3, the
        // Thursday of the second week.
        cell->grid(Record{{"row", 1 + i / 7}, {"column", i % 7}, {"padx", 1}, {"pady", 1}});
        cells.push_back(cell);
    }
}

void RangeCalendar::build_presets() {
    auto* row = transparent_row(body);
    row->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({10, 0})}});
    equal_columns(row, 3, "presets");
    for (size_t i = 0; i < ready_.size(); ++i) {
        // The handler carries its own copy of the days and leaves st alone, so the fields never
        // show a ready period.
        auto* b = row->make<ui::Button>(Record{{"text", ready_[i].label},
                                               {"height", 30},
                                               {"corner_radius", 8},
                                               {"fg_color", look_._bg()},
                                               {"hover_color", look_._border()},
                                               {"text_color", text_},
                                               {"font", 12}},
                                        [this, days = ready_[i].days] { done(days); });
        b->grid(
            Record{{"row", i / 3}, {"column", i % 3}, {"sticky", "ew"}, {"padx", 2}, {"pady", 2}});
        presets.push_back(b);
    }
}

void RangeCalendar::build_actions() {
    auto* row = transparent_row(body);
    row->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({10, 14})}});
    equal_columns(row, 2, "actions");
    cancel = row->make<ui::Button>(Record{{"text", "İmtina"},
                                          {"height", 40},
                                          {"corner_radius", 10},
                                          {"fg_color", look_._bg()},
                                          {"hover_color", look_._border()},
                                          {"text_color", text_}},
                                   [this] { close(); });
    cancel->grid(
        Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 4})}});
    apply = row->make<ui::Button>(Record{{"text", "Göstər (Enter)"},
                                         {"height", 40},
                                         {"corner_radius", 10},
                                         {"fg_color", COLOR_EMERALD},
                                         {"hover_color", COLOR_EMERALD_HOVER},
                                         {"font", font(14, true)}},
                                  [this] { go(); });
    apply->grid(
        Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({4, 0})}});
}

// ---- showing ----

void RangeCalendar::place_under(ui::Widget* anchor, const ui::Widget& main) {
    try {
        // Lets Tk work out the pending layout, so that req_width is the popup's real width while
        // it is still hidden.
        ui::Tk::get().update_idletasks();
        if (anchor) {
            // An anchor at x 500, 32 wide, and a popup of 390 give 500 + 32 - 390 = 142; if the
            // main window starts at 200, x becomes 200.
            const int x = std::max(anchor->root_x() + anchor->width() - req_width(), main.root_x());
            const int y = anchor->root_y() + anchor->height() + GAP_BELOW_ANCHOR;
            geometry("+" + std::to_string(x) + "+" + std::to_string(y));
        }
    } catch (const std::exception&) {
        // It opens where the window system puts it.
    }
    // Stands outside the try, so the popup is shown even when measuring or placing failed.
    deiconify();
    // The grab is taken only when another window held one. Twenty retries 15 ms apart give the
    // window about 300 ms to become viewable; after that it stays open without the grab.
    if (!prev_grab_.empty()) take_grab(20);
}

void RangeCalendar::take_grab(int attempts_left) {
    if (!open_) return;
    try {
        ui::Tk::get().call({"grab", "set", path()});
    } catch (const ui::TclError&) {
        // Not viewable yet: shortly again.
        if (attempts_left > 0) after(15, [this, attempts_left] { take_grab(attempts_left - 1); });
    }
}

void RangeCalendar::give_back_grab() {
    ui::Tk& tk = ui::Tk::get();
    // Released only while it is still the calendar's, so a grab taken by another window since then
    // is left alone.
    if (tk.call({"grab", "current"}) == path()) tk.call({"grab", "release", path()});
    if (prev_grab_.empty() || ui::path_within(prev_grab_, path())) return;
    // The earlier holder may have been destroyed or hidden in the meantime, and Tk raises an error
    // for a grab on such a window.
    if (tk.call({"winfo", "exists", prev_grab_}) != "1" ||
        tk.call({"winfo", "viewable", prev_grab_}) != "1")
        return;
    if (prev_grab_global_)
        tk.call({"grab", "set", "-global", prev_grab_});
    else
        tk.call({"grab", "set", prev_grab_});
}

bool RangeCalendar::holds(const ui::Event& press) const {
    if (!ui::path_within(press.widget, path())) return false;
    // A press on a child widget is surely inside; only one reported for the window itself needs
    // its coordinates checked.
    if (press.widget != path()) return true;
    // While the calendar holds the grab, presses elsewhere come to its window itself.
    const int x = root_x(), y = root_y();
    // The right and bottom edges are exclusive: with x 100 and width 390, 489 is inside and 490 is
    // not.
    return press.x_root >= x && press.y_root >= y && press.x_root < x + width() &&
           press.y_root < y + height();
}

void RangeCalendar::start_focus() {
    // Timers of this window: a calendar ended in the meantime runs neither.
    after(FOCUS_FIRST_MS, [this] {
        if (!is_open()) return;
        lift();
        focus_force();
    });
    after(FOCUS_AGAIN_MS, [this] {
        if (!is_open()) return;
        deiconify();
        lift();
        focus_force();
    });
}

Record RangeCalendar::cell_look(Day d) const {
    const DayMark mark = day_mark(st, d, today);
    // The end test comes first, so an end day gets the strong green even if it also counts as
    // inside.
    const std::string fill = mark.end ? COLOR_EMERALD : mark.inside ? RANGE_FILL : "transparent";
    // Being in the range outranks the month: a selected day of a neighbouring month is white, not
    // muted.
    const std::string fg = mark.inside ? "white" : mark.shown_month ? text_ : muted_;
    // Cells are reused, so options are given even when off: without the border width of 0, a cell
    // that showed today would keep its ring in the next month.
    return Record{{"text", std::to_string(static_cast<unsigned>(d.day()))},
                  {"fg_color", fill},
                  {"hover_color", mark.inside ? COLOR_EMERALD_HOVER : look_._border()},
                  {"text_color", fg},
                  {"border_width", mark.today ? 2 : 0},
                  {"border_color", look_._accent()},
                  {"font", font(13, mark.today || mark.end)}};
}

void RangeCalendar::draw() {
    for (int i = 0; i < 2; ++i) {
        const bool active = st.f == (i == 0 ? 'a' : 'b');
        Field& f = fields[i];
        f.box->configure(Record{{"border_width", active ? 2 : 1},
                                {"border_color", active ? COLOR_EMERALD : look_._border()}});
        f.caption->configure(Record{
            {"text", std::string(i == 0 ? "BAŞLANĞIC" : "SON") + (active ? "  — seçin" : "")},
            {"text_color", active ? COLOR_EMERALD : muted_}});
        f.value->configure(Record{{"text", day_text(i == 0 ? st.a : st.b)}});
    }
    title->configure(Record{{"text", month_title(st.m)}});
    // Renewed together with the cells' looks, since click handlers read it: a stale grid would
    // select a day other than the one shown.
    grid = month_grid(st.m);
    for (size_t i = 0; i < cells.size(); ++i) cells[i]->configure(cell_look(grid[i]));
}

// ---- handlers ----

void RangeCalendar::click(Day d) {
    if (!open_) return;
    day_click(st, d);
    draw();
}

void RangeCalendar::activate(char field) {
    if (!open_) return;
    activate_field(st, field);
    draw();
}

void RangeCalendar::step_month(int direction) {
    if (!open_) return;
    // Only the month turns; both days and the active field stay, so a range can span months.
    st.m = direction < 0 ? prev_month(st.m) : next_month(st.m);
    draw();
}

void RangeCalendar::go() {
    // A start on the 20th and an end on the 5th are handed back as the 5th to the 20th.
    const auto [lo, hi] = ordered(st.a, st.b);
    done(DaySpan{lo, hi});
}

void RangeCalendar::done(const DaySpan& days) {
    // A second Enter or press before the idle pass stops here, so the callback runs at most once.
    if (!open_) return;
    RangePick pick = on_pick_;  // this calendar ends with close()
    // Copied because days may refer to a value inside a preset button's handler, which goes away
    // with the calendar.
    const DaySpan picked = days;
    // Closing first means the callback starts with the popup already closed, and is free to open a
    // window of its own.
    close();
    if (pick) pick(picked.first, picked.second);
}

void RangeCalendar::close() {
    if (!open_) return;
    // Set before the Tk calls, so a handler or grab retry that runs from now on finds the calendar
    // closed.
    open_ = false;
    ui::Tk& tk = ui::Tk::get();
    try {
        // The keyboard goes back to where it was before the calendar took it.
        const std::string focus_now = tk.call({"focus"});
        // The keyboard is moved only if nobody has it or the popup does; a user who has gone to
        // another widget keeps it there.
        if (focus_now.empty() || ui::path_within(focus_now, path())) {
            tk.call({"focus", ui::focus_return_target(prev_focus_, path(), owner_path_)});
        }
        give_back_grab();
        withdraw();
    } catch (const std::exception&) {
        // Already gone: nothing to hide.
    }
    // Outside the try, so the widgets are still ended when returning the focus or the grab failed.
    after_idle([this] { destroy(); });
}

}  // namespace varokan::app
