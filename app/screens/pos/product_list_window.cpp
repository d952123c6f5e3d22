// The product list window (F1): every product searchable in one list by name, barcode or
// PLU and by category, added to the cart from there with Enter, a double click or the add
// button; the window stays open beside the sale screen after each add. At most one is
// open; it reads the store's product list and changes nothing but the cart.
//
// Quick with a big catalogue: a refill walks the list once, makes at most PLIST_LIMIT rows
// and runs 150 ms after the last key, not on every key.
#include <algorithm>
#include <set>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/kits/text_format.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/sale_till.h"
#include "store/editions.h"
#include "store/reading_order.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

// Serves both as the menu's first entry and as the value that turns the category filter off:
// _plist_rows compares the menu's text with this constant, so both uses have to keep the same
// text.
const std::string ALL_CATEGORIES = "Bütün kateqoriyalar";
// Stands in for an empty category in the menu and in the filter; a product whose stored category
// is this very word falls into the same group.
const std::string NO_CATEGORY = "Digər";
constexpr int PLIST_FOCUS_MS = 150;
constexpr int PLIST_COLOUR_BACK_MS = 1800;

// The order here is the order in which _plist_rows fills row.values, so a column added or moved
// here has to be added or moved there too.
const ColumnDefs& plist_columns() {
    static const ColumnDefs cols{{"n", "Mal", 330, "w", true},
                                 {"c", "Kateqoriya", 150, "w", false},
                                 {"b", "Barkod / PLU", 140, "w", false},
                                 {"p", "Qiymət", 100, "e", false},
                                 {"s", "Qalıq", 110, "e", false}};
    return cols;
}

// Menu and filter both go through this function, so a product without a category can be found
// under NO_CATEGORY, while its table cell shows the empty field itself.
std::string category_of(const Record& p) {
    const std::string c = field(p, "category");
    return c.empty() ? NO_CATEGORY : c;
}

// "0042" gives "42"; "000" and "" both give "".
std::string without_leading_zeros(const std::string& s) {
    const size_t i = s.find_first_not_of('0');
    return i == std::string::npos ? "" : s.substr(i);
}

// Whether product `p` matches the query `q` (trimmed, lower case, not empty).
bool plist_match(const std::string& q, const Record& p) {
    // Name and barcode match on a part, the PLU only as a whole: for PLU "0042" the queries "42"
    // and "0042" match, "4" does not. A PLU of zeros only strips to "", which a non-empty query
    // cannot equal, so it is found just by typing it exactly as stored.
    if (nmatch(q, p.value("name", Record("")))) return true;
    if (field(p, "barcode").find(q) != std::string::npos) return true;
    const std::string plu = field(p, "plu");
    return (!plu.empty() && q == without_leading_zeros(plu)) || q == plu;
}

// The category menu's values: all categories first, then the distinct ones in reading order.
Texts category_values(const Records& products) {
    // The set drops duplicates; its own order is by bytes, which is why the names are sorted again
    // for reading.
    std::set<std::string> cats;
    for (const Record& p : products) cats.insert(category_of(p));
    Texts sorted(cats.begin(), cats.end());
    sort_for_reading(sorted);
    Texts values{ALL_CATEGORIES};
    values.insert(values.end(), sorted.begin(), sorted.end());
    return values;
}

}  // namespace

// Gives the open window's state, or null. A window destroyed by some way other than _plist_close
// leaves _plist with pointers to dead widgets; the path check notices that and drops the state.
// Handlers and timers therefore ask here each time they run and keep no pointer from an earlier
// call.
SaleTill::ProductListWin* SaleTill::_pos_plist() {
    if (_plist && _plist->win && !ui::window_exists(_plist->win->path())) _plist.reset();
    return _plist.get();
}

KeyAnswer SaleTill::_pos_products_dialog() {
    if (ProductListWin* open = _pos_plist()) {
        open->win->lift();
        open->win->focus_force();
        return ui::Flow::Break;
    }
    Look& look = ctx_.look();
    ui::RootWindow& main = host_.till_window();
    _plist = std::make_unique<ProductListWin>();
    ProductListWin& pl = *_plist;
    pl.win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    pl.win->title("Mallar");
    pl.win->transient(main);

    auto* card = pl.win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    auto* head = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    head->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({16, 6})}});
    head
        ->make<ui::Label>(Record{
            {"text", "📋  Mallar"}, {"font", font_spec(20, true)}, {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    // The values are taken from the products at this moment; _plist_fill does not rebuild them. A
    // choice refills at once, without the typing delay.
    pl.category = head->make<ui::OptionMenu>(
        Record{{"values", category_values(*store().products())}, {"width", 220}},
        [this](const std::string&) { _plist_fill(); });
    pl.category->set(ALL_CATEGORIES);
    pl.category->pack(Record{{"side", "right"}});

    pl.search = card->make<ui::Entry>(Record{
        {"height", 42},
        {"corner_radius", 12},
        {"font", font_spec(14)},
        {"placeholder_text", "🔎  Ad, barkod və ya PLU yazın…  (Enter — səbətə, Esc — bağla)"},
        {"fg_color", look._bg()},
        {"border_color", COLOR_EMERALD},
        {"border_width", 2},
        {"text_color", look._text()}});
    pl.search->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({0, 8})}});

    auto* area = card->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}});
    area->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 18}});
    auto [frame, table] = ctx_.tables()._fast_table(area, plist_columns(), "browse");
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 6}, {"pady", 6}});
    pl.table = table;
    // The tag names are the ones _plist_rows puts on its rows.
    table->call("tag", {"configure", "out", "-foreground", COLOR_RED});
    table->call("tag", {"configure", "low", "-foreground", COLOR_AMBER});

    pl.status = card->make<ui::Label>(Record{
        {"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()}, {"anchor", "w"}});
    pl.status->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({6, 0})}});

    // Bound to the release because the entry takes the character in on the press, so its text is
    // already up to date here.
    pl.search->bind("<KeyRelease>", [this](const ui::Event& e) {
        _plist_on_key(e);
        return ui::Flow::Go;
    });
    // Tk reports the main and the keypad Enter as different keys, so each needs its own binding.
    for (const char* key : {"<Return>", "<KP_Enter>"})
        pl.search->bind(key, [this](const ui::Event&) { return _plist_add(); });
    // The arrows move the table's selection while the cursor stays in the search field, so typing,
    // choosing and adding need no change of focus.
    pl.search->bind("<Down>", [this](const ui::Event&) { return _plist_move(1); });
    pl.search->bind("<Up>", [this](const ui::Event&) { return _plist_move(-1); });
    for (const char* key : {"<Double-1>", "<Return>"})
        table->bind(key, [this](const ui::Event&) { return _plist_add(); });

    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({8, 14})}});
    pl.add_btn = bar->make<ui::Button>(Record{{"text", "＋  Səbətə əlavə et"},
                                              {"height", 42},
                                              {"corner_radius", 12},
                                              {"fg_color", COLOR_EMERALD},
                                              {"hover_color", COLOR_EMERALD_HOVER},
                                              {"font", font_spec(14, true)}},
                                       [this] { _plist_add(); });
    pl.add_btn->pack(Record{{"side", "left"}});
    pl.close_btn = bar->make<ui::Button>(Record{{"text", "Bağla (Esc)"},
                                                {"height", 42},
                                                {"width", 120},
                                                {"corner_radius", 12},
                                                {"fg_color", look._bg()},
                                                {"hover_color", look._border()},
                                                {"text_color", look._text()}},
                                         [this] { _plist_close(); });
    pl.close_btn->pack(Record{{"side", "right"}});

    // A binding on the toplevel also receives keys pressed in the widgets inside it, so these work
    // wherever the focus is in the window.
    for (const char* key : {"<Escape>", "<F1>"})
        pl.win->bind(key, [this](const ui::Event&) {
            _plist_close();
            return ui::Flow::Break;
        });
    pl.win->protocol_close([this] { _plist_close(); });

    // Has to come after all widgets are made: the fill reads the search field and the menu and
    // writes the table and the status label.
    _plist_fill();
    DialogKit::_center_dialog(pl.win, 900, 620);
    // The window may be closed before the delay ends, so the callback looks it up again.
    host_.schedule("_plist_focus", PLIST_FOCUS_MS, [this] {
        if (ProductListWin* open = _pos_plist()) {
            open->win->focus_force();
            open->search->focus();
        }
    });
    return ui::Flow::Break;
}

std::vector<TableRow> SaleTill::_plist_rows(const std::string& query, const std::string& category,
                                            size_t& matched) {
    matched = 0;
    std::vector<std::pair<std::string, TableRow>> rows;  // lower-cased name, row
    // Held in a local because p refers into the list; a temporary inside the range expression
    // would be destroyed before the first pass.
    const ProductList products = store().products();
    for (const Record& p : *products) {
        if (category != ALL_CATEGORIES && category_of(p) != category) continue;
        if (!query.empty() && !plist_match(query, p)) continue;
        // Counted before the limit is tested, so the status line can tell the full number of
        // matches. The limit also applies before the sort: the rows made are the first matches in
        // the store's order, sorted among themselves.
        ++matched;
        if (rows.size() >= static_cast<size_t>(PLIST_LIMIT)) continue;
        const double sell = _sell_qty(p);
        const double min_stock = number_of(p.value("min_stock", Record(0)));
        TableRow row;
        // The row's id is the product's id; _plist_add finds the product again by it.
        row.iid = field(p, "id");
        const std::string bc = field(p, "barcode");
        const std::string plu = field(p, "plu");
        row.values = Record::array({field(p, "name"), field(p, "category"),
                                    !bc.empty()    ? bc
                                    : !plu.empty() ? "PLU " + plu
                                                   : "",
                                    fmt_money(p.value("price", Record(0))),
                                    fmt_qty(sell) + " " + field(p, "unit")});
        // With a minimum of 5, a stock of 0 is "out", 5 is "low" and 5.5 has no tag. A minimum of
        // 0 switches "low" off.
        if (sell <= 0)
            row.tags = {"out"};
        else if (min_stock > 0 && sell <= min_stock)
            row.tags = {"low"};
        // The key is computed once per row here, not at every comparison of the sort.
        rows.emplace_back(reading_key(field(p, "name")), std::move(row));
    }
    // Stable, so products with equal keys keep the store's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TableRow> out;
    out.reserve(rows.size());
    for (auto& r : rows) out.push_back(std::move(r.second));
    return out;
}

void SaleTill::_plist_fill() {
    ProductListWin* pl = _pos_plist();
    if (!pl) return;
    // The timer that led here is spent, so its id is forgotten and the next key does not cancel
    // it.
    pl->job.clear();
    size_t matched = 0;
    const std::vector<TableRow> rows =
        _plist_rows(pylower(trim(pl->search->get())), pl->category->get(), matched);
    TableKit::_tree_fill(*pl->table, rows);
    // Selecting the first row lets Enter add the top match straight after typing. The id goes in
    // as a list of one, since the command reads its argument as a list and would split an id with
    // a space. The focus item is separate from the selection in this widget and is set to the same
    // row.
    if (!rows.empty()) {
        pl->table->call("selection", {"set", ui::Words::value_type(Texts{rows.front().iid})});
        pl->table->call("focus", {rows.front().iid});
    }
    std::string status = std::to_string(matched) + " mal";
    if (matched > static_cast<size_t>(PLIST_LIMIT))
        status += " — ilk " + std::to_string(PLIST_LIMIT) + "-i göstərilir, axtarışı dəqiqləşdirin";
    status += "   •   Enter və ya iki klik — səbətə əlavə olunur, pəncərə açıq qalır";
    pl->status->configure(Record{{"text", status}});
}

void SaleTill::_plist_on_key(const ui::Event& e) {
    static const std::set<std::string> ignored{"Up", "Down", "Return", "KP_Enter", "Escape"};
    // These keys act through their own bindings. If their release caused a refill, the selection
    // would jump back to the first row shortly after each arrow key, and the message of an add
    // would be overwritten.
    if (ignored.count(e.keysym)) return;
    ProductListWin* pl = _pos_plist();
    if (!pl) return;
    // Each key replaces the waiting refill: with a delay of 150 ms, keys at 0, 100 and 200 ms give
    // one refill, at 350 ms.
    if (!pl->job.empty()) pl->win->after_cancel(pl->job);
    pl->job = pl->win->after(PLIST_REFILL_MS, [this] { _plist_fill(); });
}

ui::Flow SaleTill::_plist_move(int step) {
    ProductListWin* pl = _pos_plist();
    if (!pl) return ui::Flow::Break;
    const Texts rows = pl->table->items();
    // Also keeps the clamp below valid, as its upper bound would be -1 for an empty table.
    if (rows.empty()) return ui::Flow::Break;
    const Texts sel = pl->table->selection();
    // With nothing selected, both directions land on row 0: Down gives -1 + 1 = 0, Up gives -2,
    // clamped to 0. At either end the selection stays where it is.
    int cur = -1;
    if (!sel.empty()) {
        const auto it = std::find(rows.begin(), rows.end(), sel.front());
        if (it != rows.end()) cur = static_cast<int>(it - rows.begin());
    }
    const int next = std::clamp(cur + step, 0, static_cast<int>(rows.size()) - 1);
    pl->table->select_only(rows[static_cast<size_t>(next)]);
    return ui::Flow::Break;
}

ui::Flow SaleTill::_plist_add() {
    ProductListWin* pl = _pos_plist();
    if (!pl) return ui::Flow::Break;
    const Texts sel = pl->table->selection();
    if (sel.empty()) return ui::Flow::Break;
    Record product;
    // The product is looked up in the current list, so one that has left the store since the last
    // refill is not added.
    const ProductList products = store().products();
    for (const Record& p : *products)
        if (field(p, "id") == sel.front()) {
            product = p;
            break;
        }
    if (product.is_null() || !_add_to_cart(field(product, "id"))) return ui::Flow::Break;
    // Looked up again because the window may have gone while the product was being added.
    if (!(pl = _pos_plist())) return ui::Flow::Break;
    pl->status->configure(
        Record{{"text", "✓  " + field(product, "name") + " — səbətə əlavə olundu"},
               {"text_color", COLOR_EMERALD}});
    // The path is copied now because the label may be destroyed before the timer fires; the
    // pointer is used only once the path is known to exist.
    host_.schedule("_plist_status_colour", PLIST_COLOUR_BACK_MS,
                   [this, status = pl->status, path = pl->status->path()] {
                       if (ui::window_exists(path))
                           status->configure(Record{{"text_color", ctx_.look()._muted()}});
                   });
    return ui::Flow::Break;
}

void SaleTill::_plist_close() {
    if (ProductListWin* pl = _pos_plist()) {
        // The window's pointer is copied first because reset frees pl. The state goes before the
        // widgets, so a callback run during destroy finds no open list, and a refill still waiting
        // ends at its null check.
        ui::Toplevel* win = pl->win;
        _plist.reset();
        win->destroy();
    }
    _refocus_pos();
}

}  // namespace varokan::app
