/*
 * Builds a window with two tables and keeps the lower one in step with the selection in the upper
 * one. Data runs from the store through fill() into the upper table; a selection change leads to
 * diff(), which plans the chosen ids and compares the plan with the store's products. approve()
 * and remove() act on the same selection and, when they go through, end in fill() so that the
 * tables show what the store now holds. One static slot owns the window object; close() destroys
 * the widgets but leaves the object there.
 */
#include "app/screens/phone_counts/phone_counts_window.h"

#include <algorithm>
#include <exception>
#include <set>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/dialogs/modal_window.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/phone_counts/count_difference.h"
#include "app/screens/phone_counts/phone_bridge_of.h"
#include "app/screens/pos/font_spec.h"
#include "net/vrbridge.h"
#include "net/vrbridge_bridge.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/tcl.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr const char* COUNTS_TITLE = "Sayım";
constexpr int GRAB_AFTER_MS = 120;

// A closed window's object stays in this slot until the next open_phone_counts, so a filled slot
// alone does not mean that a window is on screen.
std::unique_ptr<PhoneCountsWindow>& counts_window_slot() {
    static std::unique_ptr<PhoneCountsWindow> slot;
    return slot;
}

// The order of the columns must match the values count_row puts in its array: zone, user, time,
// number of lines.
const ColumnDefs& count_columns() {
    static const ColumnDefs cols = {
        {"z", "Yer / zona", 200, "w", true},
        {"u", "Kim saydı", 170, "w", false},
        {"d", "Vaxt", 140, "center", false},
        {"n", "Mal sayı", 90, "e", false},
    };
    return cols;
}

const ColumnDefs& difference_columns() {
    static const ColumnDefs cols = {
        {"n", "Məhsul", 320, "w", true},
        {"s", "Proqramda", 110, "e", false},
        {"c", "Sayıldı", 110, "e", false},
        {"f", "Fərq", 110, "e", false},
    };
    return cols;
}

// "2026-12-30T14:05:09" -> "2026-12-30 14:05".
std::string count_time_text(const std::string& ts) {
    // A text shorter than 16 characters is taken whole, and an empty one stays empty, because
    // substr throws only for a start beyond the end.
    std::string t = ts.substr(0, 16);
    std::replace(t.begin(), t.end(), 'T', ' ');
    return t;
}

// The count's cid becomes the row's id, so the table's selection can go straight to plan_counts,
// apply_counts and the filter in remove(). The user column falls back from uname to user, and
// items that are no array count as 0 lines.
TableRow count_row(const Record& c) {
    std::string who = text_of(member(c, "uname"));
    if (who.empty()) who = text_of(member(c, "user"));
    const Record& items = member(c, "items");
    const size_t lines = items.is_array() ? items.size() : 0;
    return TableRow{text_of(member(c, "cid")),
                    Record::array({text_of(member(c, "zone")), who, count_time_text(text_of(member(c, "ts"))),
                                   static_cast<int64_t>(lines)}),
                    {}};
}

}  // namespace

// When build() gets no window, win stays null and open() is false, so fill, diff, approve and
// remove return at once.
PhoneCountsWindow::PhoneCountsWindow(AppContext& ctx, OnClose on_close)
    : ctx_(ctx), on_close_(std::move(on_close)) {
    build();
}

// No Tk call here: the window ends with the program's windows, and the object may outlive
// the interpreter.
PhoneCountsWindow::~PhoneCountsWindow() = default;

// win alone is not enough: if the window goes down without close(), the pointer stays set. The
// path is kept as a copy so that this check need not touch the widget.
bool PhoneCountsWindow::open() const { return win && ui::window_exists(path_); }

void PhoneCountsWindow::build() {
    Look& look = ctx_.look();
    win = modal_toplevel(ctx_, "Telefondan sayımlar");
    if (!win) return;
    path_ = win->path();
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", 10}});
    card->make<ui::Label>(
            Record{{"text", "🧮  Telefondan sayımlar"}, {"font", font_spec(18, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", pad(14, 0)}});
    card->make<ui::Label>(Record{{"text", "Yuxarıda sayımları seçin (Ctrl / Shift ilə bir neçəsini) — eyni mal bir "
                                          "neçə yerdə sayılıbsa toplanır. Aşağıda fərqi görün, «Təsdiq et» — "
                                          "inventarizasiya sənədi yaranır."},
                                 {"font", font_spec(12)},
                                 {"text_color", look._muted()},
                                 {"wraplength", 860},
                                 {"justify", "left"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", pad(2, 8)}});

    // The button bar and the summary are packed before the difference table, which takes
    // what height is left: a short screen shrinks the table, never the buttons.
    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 14}, {"pady", pad(8, 14)}});
    summary = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(13, true)}, {"text_color", look._text()}});
    summary->pack(Record{{"side", "bottom"}, {"anchor", "w"}, {"padx", 14}, {"pady", pad(6, 0)}});

    TableKit& tables = ctx_.tables();
    auto [count_frame, counts] = tables._fast_table(card, count_columns(), "extended");
    counts_tree = counts;
    // The upper table asks for six rows and does not expand, which leaves the spare height to the
    // difference table below it.
    counts_tree->call("configure", {"-height", 6});
    count_frame->pack(Record{{"fill", "x"}, {"padx", 14}});
    auto [diff_frame, differences] = tables._fast_table(card, difference_columns());
    diff_tree = differences;
    diff_tree->call("tag", {"configure", "minus", "-foreground", COLOR_RED});
    diff_tree->call("tag", {"configure", "plus", "-foreground", COLOR_EMERALD});
    diff_frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", pad(8, 0)}});

    const Record plain{{"height", 38},
                       {"corner_radius", 10},
                       {"fg_color", look._bg()},
                       {"hover_color", look._border()},
                       {"font", font_spec(13)}};
    Record close_opts = plain;
    close_opts["text"] = "Bağla";
    close_opts["width"] = 110;
    close_opts["text_color"] = look._text();
    close_btn = bar->make<ui::Button>(close_opts, [this] { close(); });
    close_btn->pack(Record{{"side", "left"}});
    Record delete_opts = plain;
    delete_opts["text"] = "🗑  Sil";
    delete_opts["width"] = 100;
    delete_opts["text_color"] = COLOR_RED;
    delete_btn = bar->make<ui::Button>(delete_opts, [this] { remove(); });
    delete_btn->pack(Record{{"side", "left"}, {"padx", pad(8, 0)}});
    approve_btn = bar->make<ui::Button>(Record{{"text", "✓  Təsdiq et"},
                                               {"width", 170},
                                               {"height", 38},
                                               {"corner_radius", 10},
                                               {"fg_color", COLOR_EMERALD},
                                               {"hover_color", COLOR_EMERALD_HOVER},
                                               {"font", font_spec(13, true)}},
                                        [this] { approve(); });
    approve_btn->pack(Record{{"side", "right"}});

    // Every way of changing the selection, by mouse, by keyboard or by the "selection set" in
    // fill(), comes through this event, so the differences follow without a refresh button.
    counts_tree->bind(
        "<<TreeviewSelect>>",
        [this](const ui::Event&) {
            diff();
            return ui::Flow::Go;
        },
        true);
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    win->protocol_close([this] { close(); });

    // Must come after the tables and the summary are made: fill() and diff() use those pointers
    // without a null check of their own.
    fill();
    int screen_h = 0;
    try {
        // stoi throws when Tk's answer is not a number; the height then counts as 0 and the window
        // gets its smallest size.
        screen_h = std::stoi(ui::Tk::get().call({"winfo", "screenheight", win->path()}));
    } catch (const std::exception&) {
        screen_h = 0;
    }
    // Leaves 120 pixels of the screen free but keeps the height between 560 and 720: a screen of
    // 768 gives 648, one of 1080 gives 720, and an unknown height of 0 gives 560.
    DialogKit::_center_dialog(win, 900, std::min(720, std::max(560, screen_h - 120)));
    modal_after(win, GRAB_AFTER_MS);
}

// Replaces the whole upper table and selects every row again, so an earlier partial choice does
// not survive a refill. Without a store the table is simply emptied.
void PhoneCountsWindow::fill() {
    if (!open()) return;
    StoreInterface* store = ctx_.shop_store();
    const Records waiting = store ? net::vrbridge::counts(*store) : Records{};
    std::vector<TableRow> rows;
    rows.reserve(waiting.size());
    // Walks the list backwards, so the count stored last stands at the top.
    for (auto c = waiting.rbegin(); c != waiting.rend(); ++c) rows.push_back(count_row(*c));
    TableKit::_tree_fill(*counts_tree, rows);
    if (!rows.empty()) counts_tree->call("selection", {"set", counts_tree->items()});
    // With no rows nothing gets selected above, and this direct call is what clears the lower
    // table and sets the summary to zero.
    diff();
}

void PhoneCountsWindow::diff() {
    if (!open()) return;
    StoreInterface* store = ctx_.shop_store();
    const Texts chosen = counts_tree->selection();
    // Stays at its defaults when there is no store or nothing is chosen, so both the table and the
    // summary below are still rewritten instead of showing the previous choice.
    CountDifference d;
    if (store && !chosen.empty()) {
        const net::vrbridge::CountPlan plan = net::vrbridge::plan_counts(*store, chosen);
        const ProductList products = store->products();
        d = count_difference(plan.products, products ? *products : Records{});
    }
    TableKit::_tree_fill(*diff_tree, count_difference_rows(d));
    summary->configure(Record{{"text", "Sayılan mal: " + std::to_string(d.counted) +
                                           " · fərqi olan: " + std::to_string(d.differing)}});
}

// Tells the user why when the answer is no, so callers just return. They test for an empty
// selection first, and a click with nothing chosen therefore brings up no message.
bool PhoneCountsWindow::may_change() {
    if (ctx_._is_admin()) return true;
    ctx_.dialogs().over(win).warning(COUNTS_TITLE, "Sayımı yalnız Admin təsdiq edə və ya silə bilər.");
    return false;
}

void PhoneCountsWindow::approve() {
    if (!open()) return;
    // The ids are taken before the question is asked, so the answer applies to the counts that
    // were selected at that moment.
    const Texts chosen = counts_tree->selection();
    if (chosen.empty() || !may_change()) return;
    Dialogs& boxes = ctx_.dialogs().over(win);
    if (!boxes.ask_yes_no(COUNTS_TITLE, "Seçilmiş sayımlar təsdiq edilsin?\nSayılan malların qalığı sayılan "
                                        "miqdara bərabərləşəcək."))
        return;
    StoreInterface* store = ctx_.shop_store();
    // The window or the store may have gone while the question was up, so both are checked again
    // before anything is booked.
    if (!store || !open()) return;
    const Record& user = ctx_.signed_in_user();
    std::optional<std::string> doc;
    // A refusal by the store is shown as a warning and ends the method before fill(), which leaves
    // the selection as it was for another try. Exceptions of other kinds pass on to the caller.
    try {
        doc = net::vrbridge::apply_counts(*store, chosen, text_of(member(user, "full_name")),
                                          text_of(member(user, "username")));
    } catch (const ValidationError& e) {
        boxes.warning(COUNTS_TITLE, e.what());
        return;
    } catch (const PermissionError& e) {
        boxes.warning(COUNTS_TITLE, e.what());
        return;
    }
    boxes.info(COUNTS_TITLE, doc ? "✓ Inventarizasiya sənədi yaradıldı." : "Fərq yoxdur — qalıqlar onsuz da düzdür.");
    // Runs only after a booking that did not throw, and also when no document was needed; a
    // computer without a bridge skips it.
    if (net::MobileBridge* bridge = phone_bridge_of(ctx_)) bridge->push_now();
    fill();
}

void PhoneCountsWindow::remove() {
    if (!open()) return;
    const Texts chosen = counts_tree->selection();
    if (chosen.empty() || !may_change()) return;
    if (!ctx_.dialogs().over(win).ask_yes_no(
            COUNTS_TITLE, std::to_string(chosen.size()) + " sayım silinsin (təsdiq edilmədən)?"))
        return;
    StoreInterface* store = ctx_.shop_store();
    if (!store || !open()) return;
    // Only the ids are kept from before the question; the list itself is read again below. With A,
    // B and C waiting and B chosen, a count D that arrives during the question is kept too: A, C
    // and D are written back. A chosen id that has vanished meanwhile does no harm.
    const std::set<std::string> gone(chosen.begin(), chosen.end());
    Records kept;
    for (const Record& c : net::vrbridge::counts(*store))
        if (!gone.count(text_of(member(c, "cid")))) kept.push_back(c);
    net::vrbridge::set_counts(*store, kept);
    fill();
}

// The number is read and reported first and the widgets go last, and an exception derived from
// std::exception in either of the first two steps cannot keep the window open.
void PhoneCountsWindow::close() {
    size_t waiting = 0;
    bool counted = false;
    try {
        if (StoreInterface* store = ctx_.shop_store()) {
            waiting = net::vrbridge::counts(*store).size();
            counted = true;
        }
    } catch (const std::exception&) {
        counted = false;  // the window closes all the same
    }
    // counted tells a true zero from a number that could not be read: an empty list is reported as
    // 0, while a missing store or a failed read reports nothing.
    if (counted && on_close_) {
        try {
            on_close_(waiting);
        } catch (const std::exception&) {
            // a button that cannot be updated does not keep the window open
        }
    }
    // Skipped when the window is already gone. The pointers are cleared in either case, since the
    // widgets they name end with the window.
    if (open()) win->release_and_destroy();
    win = nullptr;
    counts_tree = diff_tree = nullptr;
    summary = nullptr;
    close_btn = delete_btn = approve_btn = nullptr;
}

// An open window is destroyed directly, not through close(), so its own on_close_ is not run from
// here. The slot is emptied before the new object is built and filled only afterwards, so
// phone_counts_open() answers null during construction. The returned reference is valid until the
// next call of this function.
PhoneCountsWindow& open_phone_counts(AppContext& ctx, PhoneCountsWindow::OnClose on_close) {
    auto& slot = counts_window_slot();
    if (slot && slot->open()) slot->win->destroy();  // one window at a time
    slot.reset();
    slot = std::make_unique<PhoneCountsWindow>(ctx, std::move(on_close));
    return *slot;
}

PhoneCountsWindow* phone_counts_open() {
    auto& slot = counts_window_slot();
    return slot && slot->open() ? slot.get() : nullptr;
}

}  // namespace varokan::app
