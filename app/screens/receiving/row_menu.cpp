#include "app/screens/receiving/row_menu.h"

#include <algorithm>
#include <memory>

#include "app/look/colors.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/receiving/receipt_labels.h"
#include "app/screens/receiving/receipt_notice.h"
#include "app/screens/receiving/receipt_selection.h"
#include "app/screens/receiving/receiving_screen.h"
#include "store/text_fold.h"
#include "ui/dialogs.h"
#include "ui/fonts.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr std::size_t FLASH_NAME_CHARS = 40;

void popup(ui::Widget* menu, int x_root, int y_root) {
    try {
        ui::Tk::get().call({"tk_popup", menu->path(), x_root, y_root});
    } catch (const ui::TclError&) {
        // Nothing to show.
    }
}

}  // namespace

void RowMenu::bind(ListTable& tree) {
    menu_ = tree.make<ui::TkWidget>(
        "menu", ui::Words{"-tearoff", 0, "-font", ui::tk_font(ui::FontSpec{"Segoe UI", 11, false}, 1.0)});
    menu_path_ = menu_->path();
    // One command runs entry n of the menu as it was last filled.
    commands_ = std::make_shared<std::vector<ui::Callback>>();
    run_ = tree.table_proc([commands = commands_](const std::vector<std::string>& args) {
        const std::size_t n = args.empty() ? commands->size() : std::stoul(args[0]);
        if (n < commands->size()) {
            const ui::Callback fn = (*commands)[n];
            if (fn) fn();
        }
        return std::string();
    });
    for (const char* seq : {"<Control-c>", "<Control-C>"})
        tree.bind(seq, [this](const ui::Event&) { return _recv_copy_name(); }, true);
}

ui::Flow RowMenu::_recv_row_menu(const ui::Event& e) {
    ListTable* tree = screen_.recv_tree();
    if (!tree || !ui::window_exists(tree->path())) return ui::Flow::Go;
    const std::string iid = tree->identify("row", e.x, e.y);
    if (iid.empty()) return ui::Flow::Go;
    if (is_blank_row(iid)) {
        entries = blank_entries(iid);
        show(e);
        return ui::Flow::Break;
    }
    const Texts selected = tree->selection();
    // A click inside the selection acts on all of it; outside, on the clicked line alone.
    if (std::find(selected.begin(), selected.end(), iid) == selected.end()) {
        tree->call("selection", {"set", Texts{iid}});
        tree->call("focus", {iid});
    }
    ReceivingLines& lines = screen_.state().recv_lines;
    if (!_recv_line(lines, iid)) return ui::Flow::Break;
    Texts keys;
    for (const std::string& key : selected_line_rows(screen_))
        if (_recv_line(lines, key)) keys.push_back(key);
    entries = line_entries(iid, keys);
    show(e);
    return ui::Flow::Break;
}

std::vector<RowMenuEntry> RowMenu::blank_entries(const std::string& iid) {
    std::vector<RowMenuEntry> out;
    if (blank_open) out.push_back({"🔎  Mal əlavə et", [fn = blank_open, iid] { fn(iid); }});
    out.push_back({"✕  Boş sətri sil", [this, iid] {
                       ListTable* tree = screen_.recv_tree();
                       if (!tree || tree->call("exists", {iid}) != "1") return;
                       tree->call("selection", {"set", Texts{iid}});
                       screen_._recv_remove_selected();
                   }});
    return out;
}

std::vector<RowMenuEntry> RowMenu::line_entries(const std::string& iid, const Texts& keys) {
    std::vector<RowMenuEntry> out;
    std::string label = "🏷  Etiket çap et";
    if (keys.size() > 1) label += "  (" + std::to_string(keys.size()) + " mal)";
    // The lines are looked up when the entry is chosen, as they stand then; offered while
    // the window has its label printing.
    if (screen_.state().label_print && screen_._recv_tool_on("labels"))
        out.push_back({label, [this, keys] {
                           std::vector<const ReceivingLine*> lines;
                           for (const ReceivingLine* ln : lines_of(screen_.state().recv_lines, keys))
                               lines.push_back(ln);
                           labels_.print(lines);
                       }});
    if (clone)
        out.push_back({"⧉  Eynisini yarat (adın kopyası ilə yeni mal)", [this, fn = clone, iid] {
                           if (const ReceivingLine* ln = _recv_line(screen_.state().recv_lines, iid)) fn(*ln);
                       }});
    out.push_back({"", nullptr});
    out.push_back({"📋  Adı köçür (Ctrl+C)", [this] { _recv_copy_name(); }});
    if (screen_.products().card_ready())
        out.push_back({"✎  Mal kartı", [this, iid] { screen_.products()._recv_edit_product(iid); }});
    out.push_back({"🗑  Sətri sil (Delete)", [this] { screen_._recv_remove_selected(); }});
    return out;
}

void RowMenu::show(const ui::Event& e) {
    if (!menu_ || !ui::window_exists(menu_path_)) return;
    menu_->call("delete", {0, "end"});
    commands_->clear();
    for (const RowMenuEntry& entry : entries) {
        if (entry.text.empty()) {
            menu_->call("add", {"separator"});
            continue;
        }
        commands_->push_back(entry.command);
        // The command is our own word and a number; what it acts on travels in the closure.
        menu_->call("add", {"command", "-label", entry.text, "-command",
                            run_ + " " + std::to_string(commands_->size() - 1)});
    }
    if (post)
        post(menu_, e.x_root, e.y_root);
    else
        popup(menu_, e.x_root, e.y_root);
}

ui::Flow RowMenu::_recv_copy_name() {
    ReceivingLines& lines = screen_.state().recv_lines;
    Texts names;
    for (const std::string& key : selected_line_rows(screen_))
        if (const ReceivingLine* ln = _recv_line(lines, key)) names.push_back(text_of(member(ln->product, "name")));
    if (names.empty()) return ui::Flow::Break;
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : "\n") + name;
    ui::clipboard_set(joined);
    std::string note = "📋 Köçürüldü: " + cut_chars(names.front(), FLASH_NAME_CHARS);
    if (names.size() > 1) note += " (+" + std::to_string(names.size() - 1) + ")";
    receipt_notice(screen_, note, COLOR_EMERALD);
    return ui::Flow::Break;
}

void RowMenu::_recv_scroll_to(int idx) {
    ListTable* tree = screen_.recv_tree();
    if (!tree || !ui::window_exists(tree->path())) return;
    const Texts rows = tree->items();
    if (rows.empty()) return;
    const int last = static_cast<int>(rows.size()) - 1;
    tree->call("see", {rows[static_cast<std::size_t>(std::clamp(idx, 0, last))]});
}

}  // namespace varokan::app
