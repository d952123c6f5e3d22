// The product screen's keys, mouse and scanner: the delayed search while typing, Enter as
// a scanned code, keys typed on the table moved to the search, the view headings, opening
// folders, and the toolbar fitted to a narrow window.
#include <algorithm>
#include <exception>

#include "app/kits/folder_rows.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/products/products_screen.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

// The wait starts again with each key: keys at 0, 100 and 200 ms lead to one refresh at about 450
// ms.
constexpr int TYPING_MS = 250;
constexpr int FIT_MIN_PX = 50;
constexpr int TIGHT_PX = 1250;
constexpr int NARROW_PX = 1050;

// These keys leave the search text as it is. Return is among them because scan_enter refreshes by
// itself.
bool key_starts_no_search(const std::string& keysym) {
    static const Texts keys{"Return",  "KP_Enter", "Escape",    "Up",        "Down",     "Left",
                            "Right",   "Shift_L",  "Shift_R",   "Control_L", "Control_R"};
    return std::find(keys.begin(), keys.end(), keysym) != keys.end();
}

// Looks at the first byte only, which is enough to rule out control characters such as "\r". The
// cast keeps the bytes of UTF-8 letters from counting as negative.
bool printable(const std::string& text) {
    return !text.empty() && static_cast<unsigned char>(text[0]) >= 0x20 && text != "\x7f";
}

}  // namespace

void ProductsScreen::bind_table() {
    using ui::Event;
    using ui::Flow;
    // `fn` is captured by value because the command runs on later clicks, long after bind_table
    // has returned.
    const auto heading = [this](const char* col, void (ProductsScreen::*fn)()) {
        pr_tree->call("heading", {col, "-command", pr_tree->table_proc([this, fn](const auto&) {
                                      (this->*fn)();
                                      return std::string();
                                  })});
    };
    heading("n", &ProductsScreen::head_n);
    heading("cat", &ProductsScreen::head_cat);
    heading("plu", &ProductsScreen::head_plu);
    pr_tree->bind("<Double-1>", [this](const Event& e) {
        if (pr_tree->identify("region", e.x, e.y) != "cell") return Flow::Go;
        const std::string iid = pr_tree->identify("row", e.x, e.y);
        // Break keeps the tree's own double-click handling from toggling the folder a second time.
        if (is_folder_row(iid)) {
            toggle_folder(folder_of_row(iid));
            return Flow::Break;
        }
        _products_edit_selected();
        return Flow::Go;
    });
    pr_tree->bind("<Return>", [this](const Event&) {
        _products_edit_selected();
        return Flow::Break;
    });
    for (const char* seq : {"<Control-p>", "<Control-P>"})
        pr_tree->bind(seq, [this](const Event&) { return _products_label_selected(); });
    pr_tree->bind("<F2>", [this](const Event&) {
        // F2 acts on the row with the keyboard focus, not on the selection, and does nothing on a
        // product row or while there is no rename window.
        const std::string iid = pr_tree->focus_item();
        if (is_folder_row(iid) && windows().rename_category) windows().rename_category(folder_of_row(iid));
        return Flow::Break;
    });
    pr_tree->bind(
        "<Button-3>",
        [this](const Event& e) {
            _products_menu(e.y, e.x_root, e.y_root);
            return Flow::Go;
        },
        true);
    for (const char* seq : {"<Control-a>", "<Control-A>"})
        pr_tree->bind(seq, [this](const Event&) {
            select_visible();
            return Flow::Break;
        });
    pr_tree->bind(
        "<<TreeviewSelect>>",
        [this](const Event&) {
            _products_sel_info();
            return Flow::Go;
        },
        true);
    // Keys the table's own type-ahead lets pass (Alt held) still go to the search.
    pr_tree->bind(
        "<Key>",
        [this](const Event& e) {
            // The typed character replaces the old search text, and the focus moves along so that
            // the following keys land in the field. Control combinations and the space bar stay
            // with the table.
            if (e.control() || !printable(e.text) || e.keysym == "space") return Flow::Go;
            pr_q->erase("0");
            pr_q->insert("0", e.text);
            pr_q->focus();
            try {
                pr_q->icursor("end");
            } catch (const std::exception&) {
                // The cursor stays where the widget put it.
            }
            return Flow::Break;
        },
        true);
}

void ProductsScreen::on_search_key(const std::string& keysym) {
    if (key_starts_no_search(keysym)) return;
    // Dropping the waiting refresh first leaves at most one pending, however fast the typing.
    if (_pr_job) pr_q->after_cancel(*_pr_job);
    _pr_job = pr_q->after(TYPING_MS, while_alive([](ProductsScreen& s) { s._products_refresh(); }));
}

// The waiting refresh is cancelled and run at once, because the checks below ask the table for its
// rows and must see those of the scanned code.
ui::Flow ProductsScreen::scan_enter() {
    if (_pr_job) {
        pr_q->after_cancel(*_pr_job);
        _pr_job.reset();
    }
    _products_refresh();
    const std::string code = trim(pr_q->get());
    Record found;
    if (!code.empty() && ctx_.shop_store()) found = ctx_.shop_store()->find_by_barcode(code);
    const std::string pid = found.is_object() ? text_of(member(found, "id")) : "";
    // The store may know a product that the category or supplier filter hides, so the table itself
    // is asked for the row. The notice appears only for an empty table, since the text may also be
    // a name that found rows.
    if (!pid.empty() && pr_tree->call("exists", {pid}) == "1") {
        const std::string parent = pr_tree->call("parent", {pid});
        // A row inside a folder would be selected out of sight if its folder were closed.
        if (!parent.empty()) pr_tree->call("item", {parent, "-open", 1});
        pr_tree->select_only(pid);
    } else if (!code.empty() && pr_tree->items().empty()) {
        notice("Barkod tapılmadı: " + code);
    }
    try {
        // With the whole text selected, the next scan replaces this one.
        pr_q->select_all();
    } catch (const std::exception&) {
        // The next scan then adds to the text; the table is already right.
    }
    return ui::Flow::Break;
}

void ProductsScreen::pr_clear() {
    pr_q->erase("0");
    _products_refresh();
    pr_q->focus();
}

// A second click returns to the plain list; a click from another view goes straight to newest
// first.
void ProductsScreen::head_n() {
    _pr_view = _pr_view == VIEW_DESC ? VIEW_LIST : VIEW_DESC;
    _products_refresh();
}

void ProductsScreen::head_cat() {
    _pr_view = _pr_view == VIEW_CATS ? VIEW_LIST : VIEW_CATS;
    // Cleared on entering and on leaving, so the folder view starts with every folder closed.
    _pr_open.clear();
    _products_refresh();
}

void ProductsScreen::head_plu() {
    _pr_view = _pr_view == VIEW_PLU ? VIEW_LIST : VIEW_PLU;
    _products_refresh();
}

void ProductsScreen::toggle_folder(const std::string& name) {
    // erase returns how many names it removed: 0 means the folder was closed, so it is added as
    // open.
    if (!_pr_open.erase(name)) _pr_open.insert(name);
    _products_refresh();
}

// A window not yet laid out reports a width of about 1 pixel, which must not shrink the toolbar.
// At 1250 the buttons have full texts, at 1100 short ones with the search field still 320 wide,
// and at 1000 the field drops to 220.
void ProductsScreen::fit(int w) {
    if (w < FIT_MIN_PX) return;
    const bool tight = w < TIGHT_PX;
    for (const HeadButton& b : hbtns)
        if (ui::window_exists(b.button->path()))
            b.button->configure(Record{{"text", tight ? b.short_text : b.full}});
    if (pr_q) pr_q->configure(Record{{"width", w < NARROW_PX ? 220 : 320}});
}

}  // namespace varokan::app
