/*
 * Shows the reorder lines in a window and lets the user tick them, change quantities and narrow
 * the list. The lines in `items` are the data and the table is a view of them: a tick or an edit
 * changes the line first and then redraws its row. Table rows carry the product id, and `by_id`
 * leads from it back to the line. The search text and the check box together decide what the
 * table, the counts and chosen() take in. Closing the window clears `win` and `tree`, which later
 * calls test before they touch the table.
 */
#include "app/screens/inventory/reorder_dialog.h"

#include <algorithm>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/kits/text_format.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/product_groups/dialog_open.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"
#include "ui/window_exists.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

constexpr int REORDER_GRAB_MS = 100;
constexpr int SEARCH_MS = 200;
constexpr int REORDER_WIDTH = 840, REORDER_HEIGHT = 680;

}  // namespace

std::shared_ptr<ReorderDialog> ReorderDialog::_reorder_dialog(AppContext& ctx) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return nullptr;
    const Record grouped = store->reorder_list();
    // Shared ownership has to exist before build(), which calls shared_from_this(). The
    // constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<ReorderDialog> d(new ReorderDialog(ctx));
    last_ = d;
    d->items = reorder_lines(grouped);
    // The map points into `items`, so the list must be complete here and must not grow, shrink or
    // be reordered while the dialog is in use. If two lines had the same id, the later one would
    // win.
    for (ReorderLine& line : d->items) d->by_id[line.pid()] = &line;
    d->build();
    return d;
}

// The null tests come first because the last one dereferences `tree`. It asks the toolkit whether
// the table widget still exists.
bool ReorderDialog::alive() const { return win && tree && ui::window_exists(tree->path()); }

void ReorderDialog::build() {
    Look& look = ctx_.look();
    win = held_.open(ctx_, TITLE, shared_from_this(), [this] {
        // The waiting search timer holds a bare `this`, so it is cancelled when the window goes.
        // This must come before `win` is cleared, since the cancel goes through it.
        if (job) win->after_cancel(*job);
        win = nullptr;
        tree = nullptr;
    });
    grab_later(win, REORDER_GRAB_MS);
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    card->make<ui::Label>(
            Record{{"text", "📋  Sifariş siyahısı"}, {"font", font_spec(18, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({18, 0})}});
    card->make<ui::Label>(Record{{"text", "Stoku minimumda və ya aşağı olan mallar, son alındığı firmaya görə. ✓ — "
                                          "sifarişə daxildir (klik / Boşluq), miqdarı dəyişmək üçün iki dəfə basın."},
                                 {"font", font_spec(12)},
                                 {"text_color", look._muted()},
                                 {"wraplength", 760},
                                 {"justify", "left"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({2, 8})}});
    // Creates `q_e` and `all_var`, which the first fill() below reads through shown_by().
    build_search(card);
    // The bottom rows go in first so that they stay in view however long the list is.
    build_buttons(card);
    // With side "bottom" the widget packed first sits lowest, so from the bottom up come the
    // buttons, this message line and the counts.
    msg = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", COLOR_EMERALD}});
    msg->pack(Record{{"side", "bottom"}, {"anchor", "w"}, {"padx", 20}, {"pady", Record::array({4, 0})}});
    info = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()}});
    info->pack(Record{{"side", "bottom"}, {"anchor", "w"}, {"padx", 20}, {"pady", Record::array({6, 0})}});
    auto* body = card->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}});
    body->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 20}});
    auto [frame, table] = ctx_.tables()._fast_table(body, reorder_columns(), "extended");
    tree = table;
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 8}, {"pady", 8}});
    // Unticked rows get the "off" tag from row_tags() and so appear in the muted colour.
    tree->call("tag", {"configure", "off", "-foreground", look._muted()});
    bind_table();
    fill();
    DialogKit::_center_dialog(win, REORDER_WIDTH, REORDER_HEIGHT);
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    win->protocol_close([this] { close(); });
}

void ReorderDialog::build_search(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* row = card->make<ui::Frame>(transparent());
    row->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({0, 6})}});
    // Starts unticked. The variable must exist before the check box, which is tied to it by name.
    all_var = std::make_unique<ui::Variable>("0");
    all_box = row->make<ui::CheckBox>(Record{{"text", "Minimumu olmayan tükənmişlər də"},
                                             {"font", font_spec(12)},
                                             {"variable", all_var->name()},
                                             {"checkbox_width", 20},
                                             {"checkbox_height", 20}},
                                      [this] { fill(); });
    // Packed before the search entry, so the box keeps its place on the right and the entry
    // stretches over what remains.
    all_box->pack(Record{{"side", "right"}, {"padx", Record::array({12, 0})}});
    q_e = row->make<ui::Entry>(Record{{"height", 34},
                                      {"corner_radius", 10},
                                      {"placeholder_text", "Axtar: mal və ya firma..."},
                                      {"fg_color", look._bg()},
                                      {"border_color", look._border()},
                                      {"text_color", look._text()}});
    q_e->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    // On release the entry already holds the typed character, so the later refill reads the new
    // text.
    q_e->bind("<KeyRelease>", [this](const ui::Event&) {
        on_key();
        return ui::Flow::Go;
    });
}

void ReorderDialog::build_buttons(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* bar = card->make<ui::Frame>(transparent());
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}, {"pady", Record::array({8, 18})}});
    // An empty `hover` or `text_color` means the option is not passed at all, leaving the button's
    // own default.
    struct ButtonDef {
        const char* text;
        std::string color, hover, text_color;
        ui::Callback cmd;
    };
    const std::vector<ButtonDef> defs = {
        {"📋  Kopyala", COLOR_EMERALD, COLOR_EMERALD_HOVER, "", [this] { copy(); }},
        {"📄  A4", COLOR_AMBER, "#d97706", "", [this] { a4(); }},
        {"🖨  Çek", COLOR_BLUE, "", "", [this] { print(); }},
        {"💾  TXT", COLOR_BLUE, "", "", [this] { save_txt(); }},
        {"Bağla", look._bg(), look._border(), look._text(), [this] { close(); }},
    };
    for (size_t c = 0; c < defs.size(); ++c) {
        const ButtonDef& s = defs[c];
        Record options{{"text", s.text}, {"height", 40}, {"corner_radius", 12}, {"fg_color", s.color}};
        if (!s.hover.empty()) options["hover_color"] = s.hover;
        if (!s.text_color.empty()) options["text_color"] = s.text_color;
        auto* b = bar->make<ui::Button>(options, s.cmd);
        // The outer edges get no gap: with five buttons the paddings are (0, 4), then (4, 4) three
        // times, then (4, 0).
        const int left = c == 0 ? 0 : 4, right = c + 1 == defs.size() ? 0 : 4;
        b->grid(Record{{"row", 0}, {"column", static_cast<int>(c)}, {"sticky", "ew"}, {"padx", Record::array({left, right})}});
        // Columns in the same uniform group keep equal widths, whatever the length of the button
        // texts.
        bar->columnconfigure(static_cast<int>(c), Record{{"weight", 1}, {"uniform", "reorder"}});
        buttons.emplace_back(s.text, b);
    }
}

void ReorderDialog::bind_table() {
    using ui::Event;
    using ui::Flow;
    // Only a cell of the first column ticks. Break then keeps the table's default click handling
    // from changing the selection, while clicks elsewhere go on to it.
    tree->bind("<Button-1>", [this](const Event& e) {
        if (tree->identify("region", e.x, e.y) != "cell" || !TableKit::_is_first_col(*tree, e.x)) return Flow::Go;
        toggle({tree->identify("row", e.x, e.y)});
        return Flow::Break;
    });
    // A double click in any column but the first edits the quantity, whichever cell was hit.
    tree->bind("<Double-1>", [this](const Event& e) {
        if (tree->identify("region", e.x, e.y) != "cell" || TableKit::_is_first_col(*tree, e.x)) return Flow::Go;
        edit(tree->identify("row", e.x, e.y));
        return Flow::Break;
    });
    // Acts on the whole selection, so several chosen rows are ticked or unticked in one go.
    tree->bind("<space>", [this](const Event&) {
        toggle(tree->selection());
        return Flow::Break;
    });
    tree->bind("<Return>", [this](const Event&) {
        edit(tree->focus_item());
        return Flow::Break;
    });
}

// The one source of the filter state for fill(), upd_info() and chosen(), which keeps the rows,
// the counts and the result in agreement.
std::pair<std::string, bool> ReorderDialog::shown_by() const {
    return {reorder_query(q_e ? q_e->get() : ""), all_var && all_var->get() == "1"};
}

// `position` is the row's zero-based place in the table, so rows 1, 3, 5 get "odd". fill() passes
// none; refresh() must pass it, because setting the tags replaces the old set and the stripe would
// be lost.
Texts ReorderDialog::row_tags(const ReorderLine& line, std::optional<size_t> position) const {
    Texts tags;
    if (!line.on) tags.push_back("off");
    if (position && *position % 2 == 1) tags.push_back("odd");
    return tags;
}

void ReorderDialog::fill() {
    // Once the timer has fired its id is spent, so it is forgotten before on_key() could try to
    // cancel it.
    job.reset();
    if (!alive()) return;
    std::vector<TableRow> rows;
    const auto [query, every] = shown_by();
    for (const ReorderLine& line : items)
        if (reorder_visible(line, query, every)) rows.push_back(TableRow{line.pid(), reorder_row_vals(line), row_tags(line, std::nullopt)});
    TableKit::_tree_fill(*tree, rows);
    // Must come before the empty-list text below, which overwrites the counts. That text tells an
    // empty list apart from filters that match nothing.
    upd_info();
    if (rows.empty())
        info->configure(Record{{"text", items.empty() ? "✓ Azalan mal yoxdur" : "Uyğun mal tapılmadı"}});
}

// Does not apply the filters again: a line without a row is skipped, and an existing row keeps its
// place and selection.
void ReorderDialog::refresh(const Texts& pids) {
    if (!alive()) return;
    for (const std::string& pid : pids) {
        const auto line = by_id.find(pid);
        // Asked of the table row by row: a tick costs the same in a long list as in a short one.
        if (line == by_id.end() || tree->call("exists", {pid}) != "1") continue;
        const size_t position = std::stoul(tree->call("index", {pid}));
        Texts values;
        for (const Record& v : reorder_row_vals(*line->second)) values.push_back(text_of(v));
        tree->call("item", {pid, "-values", values, "-tags", row_tags(*line->second, position)});
    }
    upd_info();
}

void ReorderDialog::upd_info() {
    if (!info) return;
    size_t vis = 0, on = 0, hidden = 0;
    const auto [query, every] = shown_by();
    for (const ReorderLine& line : items) {
        // Counted before the visibility test, so it covers the whole list, while `vis` and `on`
        // cover shown lines only. With one shown ticked line, one relevant line filtered out and
        // one irrelevant line not shown, the result is vis 1, on 1, hidden 1.
        hidden += !line.relevant();
        if (!reorder_visible(line, query, every)) continue;
        ++vis;
        on += line.on;
    }
    info->configure(Record{{"text", reorder_info(vis, on, hidden, every)}});
}

void ReorderDialog::toggle(const Texts& pids) {
    Texts kept;
    std::vector<const ReorderLine*> lines;
    for (const std::string& pid : pids) {
        const auto found = by_id.find(pid);
        if (found == by_id.end()) continue;
        kept.push_back(pid);
        lines.push_back(found->second);
    }
    if (kept.empty()) return;
    // The new state is decided once, from all the lines before any of them changes, so a mixed
    // group ends up alike.
    const bool to = reorder_toggle_to(lines);
    for (const std::string& pid : kept) by_id[pid]->on = to;
    refresh(kept);
}

void ReorderDialog::edit(const std::string& pid) {
    const auto found = by_id.find(pid);
    if (found == by_id.end() || !alive()) return;
    ReorderLine* line = found->second;
    // Returns false and leaves the line untouched when the text gives no quantity. Otherwise the
    // quantity also sets the tick: 5 ticks the line, 0 unticks it. `pid` is captured by copy
    // because the caller's string may be gone by the time the editor commits.
    const auto commit = [this, pid, line](const std::string& typed) {
        const std::optional<double> n = reorder_typed_qty(typed);
        if (!n) return false;
        line->qty = fmt_qty(*n);
        line->on = *n > 0;
        refresh({pid});
        return true;
    };
    const auto move = [this](const std::string& iid, int step) {
        if (!alive()) return;
        // Steps follow the rows as the table shows them now, not the order of `items`.
        const Texts ids = tree->items();
        const auto at = std::find(ids.begin(), ids.end(), iid);
        if (at == ids.end()) return;
        // Signed, because a step of -1 from the first row gives -1. With three rows, +1 from index
        // 2 gives 3, and both cases leave the list.
        const long i = (at - ids.begin()) + step;
        if (i < 0 || i >= static_cast<long>(ids.size())) {
            // The editor closed at the end of the list: the keys go back to the table.
            tree->focus();
            return;
        }
        tree->call("selection", {"set", ids[i]});
        // Opens a new editor on the neighbouring row, so the user can go through the list without
        // the mouse.
        edit(ids[i]);
    };
    ctx_.tables()._tree_edit_cell(*tree, pid, "qty", line->qty, commit, move);
}

// Each key restarts the wait: keys at 0, 150 and 300 ms lead to a single refill at about 500 ms.
void ReorderDialog::on_key() {
    if (!win) return;
    if (job) win->after_cancel(*job);
    job = win->after(SEARCH_MS, [this] { fill(); });
}

// Returns copies, so later edits in the window do not alter a result already taken. A ticked line
// hidden by the search is left out.
ReorderLines ReorderDialog::chosen() const {
    ReorderLines out;
    const auto [query, every] = shown_by();
    for (const ReorderLine& line : items)
        if (line.on && reorder_visible(line, query, every)) out.push_back(line);
    return out;
}

void ReorderDialog::say(const std::string& text, const std::string& color) {
    if (msg) msg->configure(Record{{"text", text}, {"text_color", color}});
}

void ReorderDialog::close() { held_.close(); }

}  // namespace varokan::app
