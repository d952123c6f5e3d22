/*
 * Runs the dialog that puts stocked products into the open receipt, with at most one picker
 * registered for each window. A static map owns the picker; typing, changing the kind and adding
 * each lead to fill(), which reads the receipt's lines and the store's products anew. The
 * receiving screen is looked up at each such action, and the picker closes when another view has
 * taken its place. The window's end erases the map's entry, so methods that may close the window
 * first take a shared pointer to their own object.
 */
#include "restaurant/screens/receiving/rs_recv_picker.h"

#include <algorithm>
#include <map>

#include "app/app_context.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "app/screens/receiving/receiving_screen.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/stock/rs_stock_memory.h"
#include "restaurant/screens/stock/rs_stock_rows.h"
#include "restaurant/store/product_kinds.h"
#include "restaurant/zidezizadev.h"
#include "store/money.h"
#include "store/quantity_text.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/segmented_button.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::restaurant {

namespace {

const std::string MARK = "✓  ";

std::map<const app::AppContext*, std::shared_ptr<RsRecvPicker>>& pickers() {
    static std::map<const app::AppContext*, std::shared_ptr<RsRecvPicker>> of;
    return of;
}

// `q` must come lowercased, as fill() passes it, because only the category is folded here before
// the substring search.
bool listed_by(const std::string& q, const Record& p) {
    if (q.empty() || nmatch(q, member(p, "name"))) return true;
    return pylower(text_of(member(p, "category"))).find(q) != std::string::npos;
}

std::string without_leading_blanks(const std::string& s) {
    const std::size_t at = s.find_first_not_of(" \t");
    return at == std::string::npos ? "" : s.substr(at);
}

// Gives a null record when there is no store, no list or no such id; add() then does nothing.
Record product_by_id(app::AppContext& ctx, const std::string& id) {
    StoreInterface* store = ctx.shop_store();
    if (const ProductList list = store ? store->products() : nullptr)
        for (const Record& p : *list)
            if (text_of(member(p, "id")) == id) return p;
    return nullptr;
}

}  // namespace

app::ColumnDefs rs_pick_columns() {
    // The order must match the value array built in rs_pick_rows, which fills the cells by
    // position.
    return {{"name", "Ad", 220, "w", true},
            {"cat", "Kateqoriya", 120, "w", false},
            {"unit", "Vahid", 60, "center", false},
            {"stock", "Qalıq", 80, "e", false},
            {"cost", "Maya", 80, "e", false}};
}

std::vector<app::TableRow> rs_pick_rows(const Records& list, const Texts& kinds, const std::string& q,
                                        const std::set<std::string>& in_receipt) {
    struct Row {
        std::string key;
        app::TableRow row;
    };
    std::vector<Row> rows;
    for (const Record& p : list) {
        if (std::find(kinds.begin(), kinds.end(), rs_kind_of(p)) == kinds.end() || !listed_by(q, p)) continue;
        const std::string id = text_of(member(p, "id"));
        const std::string name = text_of(member(p, "name"));
        // A product already in the receipt stays in the list, marked and tagged "off", and add()
        // does not turn it away.
        const bool taken = in_receipt.count(id) > 0;
        const double cost = number_of(member(p, "cost"));
        // The product's id serves as the row's id, which is how add() gets from the chosen row
        // back to the product.
        app::TableRow row{id,
                          Record::array({(taken ? MARK : "") + name, text_of(member(p, "category")),
                                         text_of(member(p, "unit")), fmt_qty(member(p, "stock")),
                                         cost == 0 ? std::string("—") : fmt_money(cost)}),
                          taken ? Texts{"off"} : Texts{}};
        // The key is made from the name without MARK, so a row keeps its place once it is added:
        // "Un" turns into "✓  Un" on the screen but still sorts as "un".
        rows.push_back({pylower(without_leading_blanks(name)), std::move(row)});
    }
    // Names with equal keys, such as "Su" and " su", keep the store's order, so they do not swap
    // places between refills.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    std::vector<app::TableRow> out;
    out.reserve(rows.size());
    for (Row& r : rows) out.push_back(std::move(r.row));
    return out;
}

// ----- opening -----

std::shared_ptr<RsRecvPicker> RsRecvPicker::open(app::AppContext& ctx, ZidezizaDev& window) {
    if (RsRecvPicker* open_now = current(ctx)) return open_now->shared_from_this();
    std::shared_ptr<RsRecvPicker> picker(new RsRecvPicker(ctx, window));
    // Entered before build(), whose <Destroy> binding erases this entry; entered afterwards, it
    // could outlast its window. The local `picker` keeps the object alive until the return.
    pickers()[&ctx] = picker;
    picker->build();
    return picker;
}

RsRecvPicker* RsRecvPicker::current(const app::AppContext& ctx) {
    const auto& of = pickers();
    const auto it = of.find(&ctx);
    // An entry whose window no longer exists counts as none, and open() then puts a new picker in
    // its place.
    if (it == of.end() || !ui::window_exists(it->second->win_path_)) return nullptr;
    return it->second.get();
}

void RsRecvPicker::build() {
    const ZidezizaDev::RsDialog d = window_._rs_dialog(TITLE);
    win = d.win;
    win_path_ = win->path();
    win->bind(
        "<Destroy>",
        [this](const ui::Event& e) {
            // A binding on a toplevel also receives the <Destroy> of the widgets inside it, so the
            // path is compared to react to the window's own end only. The erase may release the
            // last owner, so nothing of `this` is used after it.
            if (e.widget == win_path_) pickers().erase(&ctx_);
            return ui::Flow::Go;
        },
        true);
    build_top(d.body);
    build_buttons(d.body);
    build_table(d.body);
    bind_keys();
    // Comes after all the builders, because it reads the kind filter and the search field and
    // writes to the table.
    fill();
    window_._rs_dialog_show(win, d.card, WIDTH, HEIGHT);
    // The path is copied into the timer so that the check in it needs nothing from the picker;
    // `search` is reached through `this` only once the field is known to exist.
    const std::string path = search->path();
    win->after(FOCUS_MS, [this, path] {
        if (ui::window_exists(path)) search->focus();
    });
}

void RsRecvPicker::build_top(ui::Widget* body) {
    const app::Look& look = ctx_.look();
    body->make<ui::Label>(Record{{"text", TITLE}, {"font", S(24)}, {"text_color", look._text()}, {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}});
    body->make<ui::Label>(Record{{"text", HINT},
                                 {"font", F(12)},
                                 {"text_color", look._muted()},
                                 {"anchor", "w"},
                                 {"justify", "left"}})
        ->pack(Record{{"fill", "x"}, {"pady", pad(2, 12)}});
    auto* row = body->make<ui::Frame>(TRANSPARENT);
    row->pack(Record{{"fill", "x"}, {"pady", pad(0, 10)}});
    // The search first: the kind filter's segments share what the search leaves.
    search = row->make<ui::Entry>(Record{{"width", 200},
                                         {"height", 34},
                                         {"corner_radius", 17},
                                         {"font", F(13)},
                                         {"placeholder_text", "Axtar"},
                                         {"fg_color", look._bg()},
                                         {"border_color", look._border()},
                                         {"border_width", 1},
                                         {"text_color", look._text()}});
    search->pack(Record{{"side", "right"}, {"padx", pad(12, 0)}});
    app::AppContext& ctx = ctx_;
    kind = row->make<ui::SegmentedButton>(
        Record{{"values", rs_stock_titles()}, {"height", 34}, {"font", F(12)}}, [this, &ctx](const std::string& v) {
            // Stored in the window's stock memory, which outlives the picker, so the next opening
            // starts with the same kind.
            rs_stock_memory(ctx)._recv_pick_kind = v;
            fill();
        });
    const std::string& kept = rs_stock_memory(ctx_)._recv_pick_kind;
    // With nothing remembered the first title is chosen. This is done before build() fills the
    // table, so the first list already follows the filter.
    kind->set(kept.empty() ? rs_stock_titles().front() : kept);
    kind->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
}

// Packed after the buttons and the status line, which take the bottom edge first, so the
// list gives up room before they do on a small screen.
void RsRecvPicker::build_table(ui::Widget* body) {
    auto* area = body->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 400}});
    area->pack(Record{{"fill", "both"}, {"expand", true}});
    auto [frame, t] = ctx_.tables()._fast_table(area, rs_pick_columns(), "browse");
    frame->pack(Record{{"fill", "both"}, {"expand", true}});
    tree = t;
    // Gives the tag "off", set by rs_pick_rows on products already in the receipt, its muted
    // colour.
    tree->call("tag", {"configure", "off", "-foreground", ctx_.look()._muted()});
}

void RsRecvPicker::build_buttons(ui::Widget* body) {
    const RsWidgets w = window_.widgets();
    auto* bar = body->make<ui::Frame>(TRANSPARENT);
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"pady", pad(12, 0)}});
    w._accent_btn(bar, "Bitdi", [this] { close(); }, Record{{"width", 130}})->pack(Record{{"side", "right"}});
    w._ghost_btn(bar, "Əlavə et", [this] { add(); }, "", Record{{"width", 110}})
        ->pack(Record{{"side", "right"}, {"padx", 8}});
    w._ghost_btn(bar, "+ Yeni məhsul", [this] { new_product(); }, "", Record{{"width", 130}})
        ->pack(Record{{"side", "left"}});
    // Packed to the bottom after the button bar, so it lies just above the buttons.
    status = body->make<ui::Label>(Record{{"text", ""}, {"font", F(12)}, {"text_color", SAGE}, {"anchor", "w"}});
    status->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"pady", pad(8, 0)}});
}

void RsRecvPicker::bind_keys() {
    tree->bind("<Double-1>", [this](const ui::Event& e) {
        // A double click outside the cells, on a heading for instance, adds nothing and is passed
        // on.
        return tree->identify("region", e.x, e.y) == "cell" ? add() : ui::Flow::Go;
    });
    tree->bind("<Return>", [this](const ui::Event&) { return add(); });
    // Bound to the release, when the field already holds the typed character; at the key press
    // fill() would still read the old text.
    search->bind("<KeyRelease>", [this](const ui::Event&) {
        fill();
        return ui::Flow::Go;
    });
    // Leads from the search to the first listed row, so Down and then Return adds the first match
    // without the mouse. Break keeps the field from handling the key as well.
    search->bind("<Down>", [this](const ui::Event&) {
        tree->focus();
        const Texts rows = tree->items();
        if (!rows.empty()) tree->select_only(rows.front());
        return ui::Flow::Break;
    });
    win->protocol_close([this] { close(); });
}

// ----- working -----

app::ReceivingScreen* RsRecvPicker::screen_or_close() {
    // On null the picker has been told to close, so a caller must stop using its widgets and needs
    // its own shared pointer to outlive the call.
    auto* s = dynamic_cast<app::ReceivingScreen*>(window_.current_screen());
    if (!s) close();
    return s;
}

void RsRecvPicker::close() {
    const auto keep = shared_from_this();  // the window's end lets the picker go
    // The check makes a repeated call do nothing, which new_product() relies on when
    // screen_or_close() has already closed the window.
    if (ui::window_exists(win_path_)) win->release_and_destroy();
}

void RsRecvPicker::fill() {
    const auto keep = shared_from_this();
    app::ReceivingScreen* s = screen_or_close();
    if (!s) return;
    std::set<std::string> in_receipt;
    for (const app::ReceivingLine& ln : s->state().recv_lines) in_receipt.insert(app::line_pid(ln));
    StoreInterface* store = ctx_.shop_store();
    const ProductList list = store ? store->products() : nullptr;
    const Texts kinds = rs_segment_kinds(kind->get());
    // "  UN " becomes "un", the form listed_by expects; a search of blanks alone becomes empty and
    // lists everything of the chosen kind.
    const std::string q = pylower(trim(search->get()));
    // Without a store or a list the table is filled with no rows, so no old ones remain.
    app::TableKit::_tree_fill(*tree, list ? rs_pick_rows(*list, kinds, q, in_receipt) : std::vector<app::TableRow>{});
}

ui::Flow RsRecvPicker::add() {
    const auto keep = shared_from_this();
    app::ReceivingScreen* s = screen_or_close();
    if (!s) return ui::Flow::Break;
    // The focused row wins over the selected one; the selection counts only when no row has the
    // focus, and with neither nothing is added.
    std::string iid = tree->focus_item();
    if (iid.empty()) {
        const Texts sel = tree->selection();
        if (!sel.empty()) iid = sel.front();
    }
    if (iid.empty()) return ui::Flow::Break;
    // Read from the store at this moment, since the product may have changed or gone since the
    // table was filled.
    const Record p = product_by_id(ctx_, iid);
    if (p.is_null()) return ui::Flow::Break;
    s->_recv_add_product(p);
    // Control was with the receiving screen, so the window is checked again before the status line
    // and the table are touched.
    if (!ui::window_exists(win_path_)) return ui::Flow::Break;
    status->configure(Record{{"text", "✓ " + text_of(member(p, "name")) + " qaiməyə əlavə olundu"}});
    fill();
    // The refill replaces the rows, so the chosen one is selected again, provided the filters
    // still list it.
    const Texts rows = tree->items();
    if (std::find(rows.begin(), rows.end(), iid) != rows.end()) tree->select_only(iid);
    return ui::Flow::Break;
}

void RsRecvPicker::new_product() {
    const auto keep = shared_from_this();
    app::ReceivingScreen* s = screen_or_close();
    // The screen is fetched before closing and belongs to the window, not to the picker, so it can
    // still be used when the picker's dialog is gone.
    close();
    if (s) s->_recv_new_product();
}

}  // namespace varokan::restaurant
