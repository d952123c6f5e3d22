// Row actions of the list tables: the right-click menu of a row, the default action on
// double click and Enter, and the button bar under a table with its export button.
#include <memory>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "ui/button.h"
#include "ui/fonts.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

// The entries of `items` the host offers: all of them, or those whose caption (`caption`
// of an entry) is no label-printing action.
template <class Item, class Caption>
std::vector<Item> offered(TableHost& host, const std::vector<Item>& items, Caption caption) {
    if (host.table_label_printing()) return items;
    std::vector<Item> kept;
    for (const Item& item : items)
        if (!is_label_action(caption(item))) kept.push_back(item);
    return kept;
}

}  // namespace

void TableKit::_tree_actions(ListTable& tree, const std::vector<RowAction>& all_actions,
                             RowDefault default_) {
    const std::vector<RowAction> actions =
        offered(host_, all_actions, [](const RowAction& a) { return a.title; });
    ListTable* t = &tree;
    auto* menu = tree.make<ui::TkWidget>(
        "menu",
        ui::Words{"-tearoff", 0, "-font", ui::tk_font(ui::FontSpec{"Segoe UI", 11, false}, 1.0)});
    tree.row_menu = menu;
    // The entries of the menu as it was last filled; one command runs entry n.
    auto entries = std::make_shared<std::vector<ui::Callback>>();
    const std::string run_entry = tree.table_proc([entries](const std::vector<std::string>& args) {
        const size_t n = args.empty() ? entries->size() : std::stoul(args[0]);
        if (n < entries->size()) {
            const ui::Callback fn = (*entries)[n];
            fn();
        }
        return std::string();
    });

    using ui::Event;
    using ui::Flow;
    tree.bind(
        "<Button-3>",
        [this, t, menu, actions, entries, run_entry](const Event& e) {
            const std::string iid = t->identify("row", e.x, e.y);
            if (iid.empty()) return Flow::Go;
            t->call("selection", {"set", Texts{iid}});
            t->call("focus", {iid});
            menu->call("delete", {0, "end"});
            entries->clear();
            for (const RowAction& a : actions) {
                if (a.condition && !a.condition(iid)) continue;
                const auto fn = a.fn;
                entries->push_back([fn, iid] { fn(iid); });
                // The command is our own word and a number; the row id travels in the closure.
                menu->call("add", {"command", "-label", a.title, "-command",
                                   run_entry + " " + std::to_string(entries->size() - 1)});
            }
            if (menu->call("index", {"end"}) != "none")
                dialogs_->_table_popup(menu, e.x_root, e.y_root);
            return Flow::Go;
        },
        true);

    if (!default_) return;
    tree.bind("<Double-1>", [t, default_](const Event& e) {
        if (t->identify("region", e.x, e.y) != "cell") return Flow::Go;
        const std::string iid = t->identify("row", e.x, e.y);
        if (iid.empty()) return Flow::Go;
        const RowDefault fn = default_;
        return fn(iid);
    });
    tree.bind("<Return>", [t, default_](const Event&) {
        const std::string iid = t->focus_item();
        if (iid.empty()) return Flow::Go;
        const RowDefault fn = default_;
        return fn(iid);
    });
}

namespace {

void fit_hint(ui::Widget* bar, ui::Label* label) {
    // The hint wraps into the room the buttons leave it; with less than a short line of
    // room it steps aside rather than show a cut text. The same keys are in the row menu.
    constexpr int HINT_MIN = 120;
    bar->bind(
        "<Configure>",
        [bar, label](const ui::Event& e) {
            if (!label->exists()) return ui::Flow::Go;
            const double s = bar->scaling() > 0 ? bar->scaling() : 1.0;
            int taken = 0;
            for (const auto& child : bar->children())
                if (child.get() != label) taken += child->req_width() + static_cast<int>(6 * s);
            const int room = static_cast<int>((e.width - taken) / s) - 8;
            const bool shown = ui::Tk::get().call({"winfo", "manager", label->path()}) == "pack";
            if (room < HINT_MIN) {
                if (shown) label->pack_forget();
                return ui::Flow::Go;
            }
            label->configure(Record{{"wraplength", room}});
            if (!shown) label->pack(Record{{"side", "left"}});
            return ui::Flow::Go;
        },
        true);
}

}  // namespace

void TableKit::_tree_buttons(ui::Widget* bar, ListTable& tree,
                             const std::vector<RowButton>& all_buttons, bool hint) {
    const std::vector<RowButton> buttons =
        offered(host_, all_buttons, [](const RowButton& b) { return b.text; });
    const std::string tree_path = tree.path();
    auto make_button = [this, bar](const std::string& text, const std::string& color,
                                   ui::Callback command) {
        auto* b =
            bar->make<ui::Button>(Record{{"text", text},
                                         {"height", 32},
                                         {"width", 10},
                                         {"corner_radius", 8},
                                         {"fg_color", look_._bg()},
                                         {"hover_color", look_._border()},
                                         {"text_color", color.empty() ? look_._text() : color},
                                         {"font", Record{{"size", 13}}}},
                                  std::move(command));
        b->pack(Record{{"side", "right"}, {"padx", Record::array({6, 0})}});
    };
    // The table may be rebuilt while the bar lives on: it is found again by its path.
    auto current_row = [this, tree_path]() -> std::string {
        ListTable* t = table_at(tree_path);
        if (!t) return "";
        if (std::string f = t->focus_item(); !f.empty()) return f;
        const Texts sel = t->selection();
        return sel.empty() ? "" : sel.front();
    };
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        const auto fn = it->fn;
        make_button(it->text, it->color, [this, fn, current_row] {
            const std::string iid = current_row();
            if (iid.empty()) {
                dialogs_->_table_box(&root_, false, "Seçim", "Əvvəlcə cədvəldə sətri seçin.");
                return;
            }
            fn(iid);
        });
    }
    make_button("📥  Excel", "", [this, tree_path] {
        if (ListTable* t = table_at(tree_path)) _tree_excel(*t);
    });
    if (hint) {
        auto* label = bar->make<ui::Label>(Record{{"text", "İki klik / Enter — aç  •  sağ klik — əməliyyatlar"},
                                                  {"anchor", "w"},
                                                  {"justify", "left"},
                                                  {"font", Record{{"size", 12}}},
                                                  {"text_color", look_._muted()}});
        label->pack(Record{{"side", "left"}});
        fit_hint(bar, label);
    }
}


}  // namespace varokan::app
