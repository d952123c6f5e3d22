// The list picker window: its controls, keys, delayed search, modes, folders and
// right-click menu, and filling its table flat or in folders and picking from it.
#include "app/kits/list_picker.h"

#include <algorithm>
#include <exception>

#include "app/dialogs/dialog_kit.h"
#include "app/kits/folder_rows.h"
#include "app/kits/search_menu.h"
#include "app/kits/widget_ref.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "store/reading_order.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// The weight key is set only for bold, so a plain font record holds its size alone.
Record font_of(int size, bool bold = false) {
    Record f{{"size", size}};
    if (bold) f["weight"] = "bold";
    return f;
}

// Anything but an array gives no cells; fill_groups then leaves out the indent, since there is no
// first cell to move.
Texts cell_texts(const Record& values) {
    Texts out;
    if (!values.is_array()) return out;
    for (const auto& v : values) out.push_back(text_of(v));
    return out;
}

// Names in the Azerbaijani alphabet, upper and lower case together; names equal but for
// their case keep their order.
void sort_folder_names(Texts& names) {
    sort_for_reading(names, [](const std::string& n) { return n; });
}

// Raised once for each picker that has a category filter, so two pickers open together never share
// a Tcl variable; the first one uses ::_list_picker_cat1.
int picker_serial = 0;

}  // namespace

// Creation takes two steps because build hands out weak_from_this(), which works only once a
// shared_ptr owns the object; calling build from the constructor would give callbacks that never
// find their picker.
std::shared_ptr<ListPicker> ListPicker::_list_picker(TableKit& tables, Look& look,
                                                     const std::string& title,
                                                     const ColumnDefs& columns, RowsFn rows_fn,
                                                     OnPick on_pick, ListPickerOptions options) {
    std::shared_ptr<ListPicker> p(new ListPicker(tables, look, columns, std::move(rows_fn),
                                                 std::move(on_pick), std::move(options)));
    // The picker holds itself on purpose, so it outlives a caller that drops the handle. This
    // cycle is broken by close() or by the window's <Destroy> handler; a new way of ending the
    // window must break it too.
    p->self_ = p;
    p->build(title);
    return p;
}

// Only stores what it is given. The table kit and the look are kept by reference, so both must
// outlive the picker.
ListPicker::ListPicker(TableKit& tables, Look& look, ColumnDefs columns, RowsFn rows_fn,
                       OnPick on_pick, ListPickerOptions options)
    : tables_(tables),
      look_(look),
      columns_(std::move(columns)),
      rows_fn_(std::move(rows_fn)),
      on_pick_(std::move(on_pick)),
      opt_(std::move(options)) {}

// A non-null win is not enough: when the window is ended from outside, the <Destroy> handler drops
// self_ but leaves the widget pointers set. Hence the second check with the path saved in build;
// callbacks ask this before they touch a widget.
bool ListPicker::alive() const {
    return win && ref_live(&tables_.root(), WidgetRef{win, path_});
}

// Without group_fn, or when it answers "", the payload falls under NO_CATEGORY, so unnamed rows
// share one folder with rows whose category really has that name.
std::string ListPicker::folder_of(const Record& payload) const {
    const std::string name = opt_.group_fn ? opt_.group_fn(payload) : "";
    return name.empty() ? NO_CATEGORY : name;
}

// Trimming makes a search of spaces alone count as empty, which keeps folder mode on; the row
// source gets the text already in lower case.
std::string ListPicker::query() const { return pylower(trim(q->get())); }

// Runs the row source with an empty search, so each call costs a full answer. The set drops
// repeated names while the vector collects them for sorting.
Texts ListPicker::all_folders() {
    Texts names;
    std::set<std::string> seen;
    for (const PickerRow& r : rows_fn_(""))
        if (const std::string f = folder_of(r.payload); seen.insert(f).second) names.push_back(f);
    sort_folder_names(names);
    return names;
}

// The order matters: build_top makes the search entry and the category variable and build_table
// makes the table, and both bind_keys and the first fill use them.
void ListPicker::build(const std::string& title) {
    ui::Widget& main = tables_.root();
    win = main.make<ui::Toplevel>(Record{{"fg_color", look_._bg()}});
    path_ = win->path();
    win->title(title);
    win->transient(main);
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look_._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", 10}});
    build_top(card);
    // The bar is packed before the table so that the table, not the bar, gives up height.
    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 14}, {"pady", Record::array({8, 14})}});
    build_bar(bar);
    build_table(card);
    bind_keys();
    fill();
    DialogKit::_center_dialog(win, opt_.width, HEIGHT);
    std::weak_ptr<ListPicker> self = weak_from_this();
    // Tk refuses a grab on a window that is not on screen yet, so the grab waits GRAB_MS. The weak
    // pointer and alive() cover a picker closed within that time.
    win->after(GRAB_MS, [self] {
        auto me = self.lock();
        if (!me || !me->alive()) return;
        try {
            me->win->grab_set();
        } catch (const std::exception&) {
            // Not viewable yet: the picker works without the grab.
        }
        // Outside the try block, so the search entry gets the keyboard even when the grab failed.
        me->q->focus();
    });
}

void ListPicker::build_top(ui::Widget* card) {
    auto* top = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    top->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({14, 8})}});
    q = top->make<ui::Entry>(Record{{"height", 40},
                                    {"corner_radius", 10},
                                    {"font", font_of(14)},
                                    {"placeholder_text", "🔎  Mal axtar (ad, barkod...)"},
                                    {"fg_color", look_._bg()},
                                    {"border_color", COLOR_EMERALD},
                                    {"text_color", look_._text()}});
    q->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    // Without group_fn, cat_var stays empty and cat_menu null; fill tests group_fn before it reads
    // the variable.
    if (!opt_.group_fn) return;
    cat_var = "::_list_picker_cat" + std::to_string(++picker_serial);
    // Set before the menu is made and before the first fill, because reading an unset Tcl variable
    // is an error.
    ui::Tk::get().call({"set", cat_var, ALL_CATEGORIES});
    Texts values{ALL_CATEGORIES};
    // The choices are collected once, while the window is built; fill does not renew them.
    for (const std::string& f : all_folders()) values.push_back(f);
    std::weak_ptr<ListPicker> self = weak_from_this();
    cat_menu = top->make<SearchMenu>(
        look_, cat_var, values,
        [self](const std::string&) {
            if (auto me = self.lock(); me && me->alive()) me->fill();
        },
        240, 40);
    cat_menu->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
}

// Treeview's "extended" mode allows Ctrl and Shift selection, while "browse" keeps it to one row.
void ListPicker::build_table(ui::Widget* card) {
    auto [frame, table] = tables_._fast_table(card, columns_, opt_.multi ? "extended" : "browse");
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}});
    tree = table;
    info = card->make<ui::Label>(Record{
        {"text", ""}, {"font", font_of(12)}, {"text_color", look_._muted()}, {"anchor", "w"}});
    info->pack(Record{{"anchor", "w"}, {"padx", Record::array({14, 0})}, {"pady", Record::array({4, 0})}});

    // An error of the row source is swallowed here because open folders are only a starting state;
    // the first fill asks the source again and lets its error through.
    if (opt_.group_fn && opt_.groups_open) {
        try {
            const Texts all = all_folders();
            opened = std::set<std::string>(all.begin(), all.end());
        } catch (const std::exception&) {
            opened.clear();  // the folders start closed
        }
    }
    group = static_cast<bool>(opt_.group_fn);
    if (!opt_.group_fn || opt_.group_col.empty()) return;
    std::weak_ptr<ListPicker> self = weak_from_this();
    const std::string switch_cmd = tree->table_proc([self](const std::vector<std::string>&) {
        if (auto me = self.lock(); me && me->alive()) me->toggle_mode();
        return std::string();
    });
    // Only the first column whose id equals group_col gets the folder mark and the switch; when
    // none matches, the headings stay as they are.
    for (const ColumnDef& c : columns_) {
        if (c.id != opt_.group_col) continue;
        tree->call("heading", {c.id, "-text", c.heading + "  📁", "-command", switch_cmd});
        break;
    }
}

void ListPicker::build_bar(ui::Widget* bar) {
    std::weak_ptr<ListPicker> self = weak_from_this();
    // Captures this by plain pointer, which is fine because the lambda is used only while
    // build_bar runs. A width of 0 leaves the key out.
    auto plain = [this](const std::string& text, int width) {
        Record o{{"text", text},        {"height", 38},
                 {"corner_radius", 10}, {"font", font_of(13)},
                 {"fg_color", look_._bg()}, {"hover_color", look_._border()},
                 {"text_color", look_._text()}};
        if (width) o["width"] = width;
        return o;
    };
    // Buttons packed on the same side line up in packing order, so from the left come close,
    // folders and the extra button. With no_ok the close button moves to the right and the folders
    // button needs no left gap.
    close_btn = bar->make<ui::Button>(plain("Bağla", 110), [self] {
        if (auto me = self.lock()) me->close();
    });
    close_btn->pack(Record{{"side", opt_.no_ok ? "right" : "left"}});
    if (opt_.group_fn && !opt_.group_col.empty()) {
        folders_btn = bar->make<ui::Button>(plain("📁  Qovluqlar / siyahı", 10), [self] {
            if (auto me = self.lock(); me && me->alive()) me->toggle_mode();
        });
        folders_btn->pack(Record{{"side", "left"}, {"padx", Record::array({opt_.no_ok ? 0 : 8, 0})}});
    }
    if (opt_.extra_btn) {
        const auto fn = opt_.extra_btn->second;
        extra = bar->make<ui::Button>(Record{{"text", opt_.extra_btn->first},
                                             {"width", 10},
                                             {"height", 38},
                                             {"corner_radius", 10},
                                             {"fg_color", COLOR_BLUE},
                                             {"font", font_of(13, true)}},
                                      [self, fn] {
                                          auto me = self.lock();
                                          // The local shared_ptr keeps the picker in being even if
                                          // the caller's function closes the window.
                                          if (me && me->alive() && fn) fn(me->win);
                                      });
        extra->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
    }
    // From here ok_btn stays null with no_ok; rows can still be picked with Enter or a double
    // click.
    if (opt_.no_ok) return;
    ok_btn = bar->make<ui::Button>(Record{{"text", "✓  " + opt_.ok_text},
                                          {"width", 170},
                                          {"height", 38},
                                          {"corner_radius", 10},
                                          {"fg_color", COLOR_EMERALD},
                                          {"hover_color", COLOR_EMERALD_HOVER},
                                          {"font", font_of(13, true)}},
                                   [self] {
                                       if (auto me = self.lock(); me && me->alive()) me->pick();
                                   });
    ok_btn->pack(Record{{"side", "right"}});
}

void ListPicker::bind_keys() {
    using ui::Event;
    using ui::Flow;
    std::weak_ptr<ListPicker> self = weak_from_this();
    auto picking = [self](const Event&) {
        auto me = self.lock();
        return me && me->alive() ? me->pick() : Flow::Break;
    };
    q->bind("<KeyRelease>", [self](const Event& e) {
        // These keys do not change the search text. Without this test, releasing Return after a
        // pick that keeps the window open would schedule a needless refill.
        if (e.keysym == "Up" || e.keysym == "Down" || e.keysym == "Return") return Flow::Go;
        if (auto me = self.lock(); me && me->alive()) me->typed();
        return Flow::Go;
    });
    q->bind("<Return>", picking);
    q->bind("<Down>", [self](const Event&) {
        // Moves the keyboard from the search into the table, where the arrow keys then walk the
        // rows.
        if (auto me = self.lock(); me && me->alive()) me->tree->focus();
        return Flow::Break;
    });
    // A double click on the heading row is two clicks of its mode switch, never a pick.
    tree->bind("<Double-1>", [self, picking](const Event& e) {
        auto me = self.lock();
        if (!me || !me->alive()) return Flow::Break;
        const std::string region = me->tree->identify("region", e.x, e.y);
        // Go leaves the heading click to the table's other bindings.
        if (region == "heading" || region == "separator") return Flow::Go;
        return picking(e);
    });
    tree->bind("<Return>", picking);
    if (opt_.menu_fn) {
        // One menu widget serves the whole life of the window; ctx empties and refills it at each
        // right click.
        menu = win->make<ui::TkWidget>(
            "menu",
            ui::Words{"-tearoff", 0, "-font", ui::tk_font(ui::FontSpec{"Segoe UI", 11, false}, 1.0)});
        tree->bind("<Button-3>", [self](const Event& e) {
            if (auto me = self.lock(); me && me->alive()) me->ctx(e);
            return Flow::Go;
        });
    }
    win->bind("<Escape>", [self](const Event&) {
        if (auto me = self.lock()) me->close();
        return Flow::Break;
    });
    win->protocol_close([self] {
        if (auto me = self.lock()) me->close();
    });
    // A window ended from outside (its owner closing) lets the picker go too.
    win->bind(
        "<Destroy>",
        [self](const Event& e) {
            // Tk also delivers the <Destroy> of child widgets to a binding on their toplevel, so
            // the path is compared; otherwise the end of any child would release the picker. The
            // local me keeps the object valid until the handler returns.
            if (auto me = self.lock(); me && e.widget == me->path_) me->self_.reset();
            return Flow::Go;
        },
        true);
}

// Each key cancels the waiting refill and starts a new one: three letters typed 100 ms apart give
// a single fill, 200 ms after the last. fill clears job_id, so a timer that has run is not
// cancelled later.
void ListPicker::typed() {
    if (job_id) win->after_cancel(*job_id);
    std::weak_ptr<ListPicker> self = weak_from_this();
    job_id = win->after(TYPING_MS, [self] {
        if (auto me = self.lock(); me && me->alive()) me->fill();
    });
}

// Clearing the open folders also drops the start state of groups_open. While a search text or a
// category is set, fill shows the flat list in either mode, so the switch is seen only once both
// are cleared.
void ListPicker::toggle_mode() {
    group = !group;
    opened.clear();
    fill();
}

void ListPicker::toggle(const std::string& iid) {
    const std::string name = folder_of_row(iid);
    // erase gives 0 when the folder was not open, and only then is the name inserted, so one line
    // flips the state.
    if (!opened.erase(name)) opened.insert(name);
    fill();
    // The refill can leave the folder row out, for example when a search text was typed less than
    // 200 ms ago and the list is now flat, so the row is looked up before it is selected.
    if (tree->call("exists", {iid}) == "1") tree->select_only(iid);
}

void ListPicker::ctx(const ui::Event& e) {
    const std::string iid = tree->identify("row", e.x, e.y);
    const auto found = payloads.find(iid);
    // Folder rows have no entry in payloads, so a right click on one, or on empty space, opens no
    // menu.
    if (iid.empty() || found == payloads.end()) return;
    tree->select_only(iid);
    // Copied because menu_fn is the caller's code, and a refill during it would clear the map.
    const Record payload = found->second;
    menu->call("delete", {0, "end"});
    // Cleared together with the menu's own entries, so the numbers in the new commands match the
    // new vector.
    menu_entries_.clear();
    std::weak_ptr<ListPicker> self = weak_from_this();
    // Entry n runs menu_entries_[n]; the labels reach Tk as words of their own.
    const std::string run_entry = tree->table_proc([self](const std::vector<std::string>& args) {
        auto me = self.lock();
        if (!me || args.empty()) return std::string();
        const size_t n = std::stoul(args[0]);
        if (n < me->menu_entries_.size()) {
            // The copy keeps the function valid while it runs, even if a new right-click menu
            // clears menu_entries_ in the meantime.
            const auto fn = me->menu_entries_[n];
            fn();
        }
        return std::string();
    });
    for (PickerMenuEntry& entry : opt_.menu_fn(payload)) {
        const auto action = entry.action;
        menu_entries_.push_back([self, action] {
            auto me = self.lock();
            if (!me || !me->alive()) return;
            try {
                // The grab is given up first so that a window opened by the action can receive
                // input; done takes it back.
                me->win->grab_release();
            } catch (const std::exception&) {
                // The action runs whether or not the grab could be released.
            }
            auto done = [self] {
                auto again = self.lock();
                if (!again || !again->alive()) return;
                again->fill();
                try {
                    again->win->grab_set();
                } catch (const std::exception&) {
                    // Not viewable now: the picker goes on without the grab.
                }
            };
            if (action) action(done);
        });
        // The number is the index of the entry just pushed: after the first push the size is 1 and
        // the command ends in 0.
        menu->call("add", {"command", "-label", entry.label, "-command",
                           run_entry + " " + std::to_string(menu_entries_.size() - 1)});
    }
    tables_.dialogs()._table_popup(menu, e.x_root, e.y_root);
}

void ListPicker::close() {
    if (!alive()) return;
    // Destroying the window runs the <Destroy> handler, which drops self_; without this second
    // hold the object could be deleted in the middle of the method.
    auto keep = shared_from_this();
    win->release_and_destroy();
    // The widgets went with the window, so every pointer to them is cleared. A null win also makes
    // alive() false, and a second close() returns at once.
    win = nullptr;
    q = nullptr;
    tree = nullptr;
    info = nullptr;
    menu = nullptr;
    cat_menu = nullptr;
    close_btn = folders_btn = extra = ok_btn = nullptr;
    self_.reset();
}

void ListPicker::say(const std::string& text, const std::string& color) {
    info->configure(Record{{"text", text}, {"text_color", color}});
}

// Takes the count before the cut, so 2000 rows read as 2000 with a note that the first 1500 are
// shown. That number is written out in the text and must change together with FLAT_LIMIT.
std::string ListPicker::flat_status(size_t count) const {
    std::string s = std::to_string(count) + " sətir";
    if (count > static_cast<size_t>(FLAT_LIMIT)) s += " (ilk 1500 göstərilir)";
    if (opt_.multi) s += "  •  Ctrl / Shift — bir neçəsini seçmək";
    return s + "  •  iki klik / Enter — seç";
}

std::string ListPicker::folder_status(size_t folders, size_t rows) const {
    std::string s = std::to_string(folders) + " kateqoriya  •  " + std::to_string(rows) +
                    " mal  •  2 klik — qovluğu aç / bağla  •  axtarışa yazanda — bütün uyğun mallar";
    if (opt_.multi) s += "  •  Ctrl / Shift — bir neçəsi";
    return s;
}

// Chooses between three views: a chosen category gives a flat list of that category, folder mode
// with an empty search gives folders, and everything else gives the flat list.
void ListPicker::fill() {
    // A direct refill leaves a waiting timer running; only the note of it is dropped here.
    job_id.reset();
    const std::string text = query();
    PickerRows rows = rows_fn_(text);
    payloads.clear();
    const std::string category =
        opt_.group_fn ? ui::Tk::get().call({"set", cat_var}) : std::string(ALL_CATEGORIES);
    if (opt_.group_fn && category != ALL_CATEGORIES) {
        PickerRows kept;
        for (PickerRow& r : rows)
            if (folder_of(r.payload) == category) kept.push_back(std::move(r));
        rows = std::move(kept);
    } else if (opt_.group_fn && group && text.empty()) {
        fill_groups(rows);
        return;
    }
    std::vector<TableRow> shown;
    const size_t n = std::min(rows.size(), static_cast<size_t>(FLAT_LIMIT));
    shown.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        payloads[rows[i].iid] = rows[i].payload;
        shown.push_back(TableRow{rows[i].iid, rows[i].values, rows[i].tags});
    }
    TableKit::_tree_fill(*tree, shown);
    const Texts items = tree->items();
    // Selects the first row when nothing is selected, so Enter straight after a search picks the
    // top match; a selection that survived the fill is left alone.
    if (!items.empty() && tree->selection().empty()) {
        tree->call("selection", {"set", Texts{items.front()}});
        tree->call("focus", {items.front()});
    }
    say(flat_status(rows.size()), look_._muted());
}

void ListPicker::fill_groups(const PickerRows& rows) {
    Texts names;
    // The folders hold pointers into rows, so they are valid only during this call and rows must
    // not change meanwhile.
    std::map<std::string, std::vector<const PickerRow*>> folders;
    for (const PickerRow& r : rows) {
        const std::string f = folder_of(r.payload);
        auto& in = folders[f];
        // An empty vector means the name is met for the first time, so names gets each folder
        // once.
        if (in.empty()) names.push_back(f);
        in.push_back(&r);
    }
    sort_folder_names(names);

    // Selection and scroll position are read before the old rows are deleted, because both are
    // lost with them.
    const Texts was_selected = tree->selection();
    const std::set<std::string> selected(was_selected.begin(), was_selected.end());
    double top = 0.0;
    if (const Texts old = tree->items(); !old.empty()) {
        const Texts view = ui::split_list(tree->call("yview"));
        // yview answers with two fractions, the top and bottom of the visible part; the first is
        // enough to scroll back.
        if (!view.empty()) top = std::stod(view[0]);
        tree->call("delete", {old});
    }

    ui::Tk& tk = ui::Tk::get();
    const size_t extra_cols = columns_.empty() ? 0 : columns_.size() - 1;
    Texts again;
    for (const std::string& name : names) {
        const std::vector<const PickerRow*>& in = folders[name];
        const bool open = opened.count(name) > 0;
        const std::string fid = folder_row_id(name);
        Texts cells{(open ? "📂 " : "📁 ") + name + "   (" + std::to_string(in.size()) + ")"};
        // Pads the folder row with empty cells to the column count: three columns give 1 + 2 = 3
        // cells.
        cells.resize(1 + extra_cols);
        tk.call({tree->path(), "insert", "", "end", "-id", fid, "-values", cells, "-tags",
                 Texts{FOLDER_ROW_TAG}, "-open", open ? 1 : 0});
        if (selected.count(fid)) again.push_back(fid);
        // Rows of a closed folder are neither inserted nor put in payloads, so they cannot be
        // picked; opening the folder works through a refill.
        if (!open) continue;
        for (size_t i = 0; i < in.size(); ++i) {
            const PickerRow& r = *in[i];
            payloads[r.iid] = r.payload;
            Texts values = cell_texts(r.values);
            // The indent is added to a copy of the cells, so the caller's record stays unchanged.
            if (!values.empty()) values[0] = "      " + values[0];
            Texts tags = r.tags;
            // Striping starts anew in each folder: its second, fourth and later even rows get the
            // tag.
            if (i % 2 == 1) tags.push_back("odd");
            tk.call({tree->path(), "insert", fid, "end", "-id", r.iid, "-values", values, "-tags",
                     tags});
            if (selected.count(r.iid)) again.push_back(r.iid);
        }
    }
    // Only rows inserted again are listed, since Treeview raises an error for an unknown item id.
    if (!again.empty()) tree->call("selection", {"set", again});
    tree->call("yview", {"moveto", top});
    _cat_tag(*tree, look_);
    say(folder_status(names.size(), rows.size()), look_._muted());
}

ui::Flow ListPicker::pick() {
    Texts candidates = tree->selection();
    // With no selection, the row that has the table's focus stands in for it.
    if (candidates.empty()) {
        const std::string focused = tree->focus_item();
        if (!focused.empty()) candidates.push_back(focused);
    }
    // Only a folder row selected alone is opened or closed; among several selected rows, folders
    // are passed over below because they have no payload.
    if (candidates.size() == 1 && is_folder_row(candidates.front())) {
        toggle(candidates.front());
        return ui::Flow::Break;
    }
    Record picked = Record::array();
    for (const std::string& iid : candidates)
        if (auto it = payloads.find(iid); it != payloads.end()) picked.push_back(it->second);
    // Nothing to hand over, so the window stays open and on_pick is not called.
    if (picked.empty()) return ui::Flow::Break;

    auto keep = shared_from_this();  // closing drops the picker's own hold on itself
    // Closing first also ends the grab, so on_pick can open windows of its own. The picked
    // payloads are copies and do not depend on the table.
    if (!opt_.keep_open) close();
    const size_t count = picked.size();
    if (opt_.multi)
        on_pick_(picked);
    else
        on_pick_(picked[0]);
    // The callback may have closed the window itself, so alive() is asked again before the status
    // line is written.
    if (opt_.keep_open && alive()) picked_status(picked, count);
    return ui::Flow::Break;
}

void ListPicker::picked_status(const Record& picked, size_t count) {
    std::string s = "✓ " + std::to_string(count) + " mal əlavə olundu";
    if (count == 1) {
        const Record& p = picked[0];
        // A payload without a name leaves the text after the colon empty instead of failing.
        s += ": " + (p.is_object() && p.contains("name") ? text_of(p["name"]) : std::string());
    }
    say(s + "  •  növbətini seçin və ya «Bağla»", COLOR_EMERALD);
    std::weak_ptr<ListPicker> self = weak_from_this();
    // Runs after on_pick has returned, so the picker comes back in front of what the callback
    // raised, with the keyboard in the table for the next pick.
    win->after(REFOCUS_MS, [self] {
        auto me = self.lock();
        if (!me || !me->alive()) return;
        me->win->lift();
        me->win->focus_force();
        me->tree->focus();
    });
}

}  // namespace varokan::app
