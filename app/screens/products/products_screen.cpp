// The product screen's layout, its filling in the four views, its selection and info line.
#include "app/screens/products/products_screen.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "app/edition.h"
#include "app/kits/cards.h"
#include "app/kits/folder_rows.h"
#include "app/kits/pct_labels.h"
#include "app/kits/search_menu.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/settings/product_form/product_form_page.h"
#include "app/shell/screen_memory.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window_exists.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

// The reference leads to one shared object that is filled anew at each call, so a result must be
// used or copied before the next call, which may carry another percent heading or stock width.
// With wh set the stock column is 220 wide, otherwise 90.
const ColumnDefs& product_columns(bool wh, const std::string& pct_head) {
    static ColumnDefs cols;
    cols = ColumnDefs{{"n", "№", 50, "w", false},
                      {"name", "Malın adı", 320, "w", true},
                      {"cat", "Kateqoriya", 140, "w", true},
                      {"barcode", "Barkod", 130, "w", false},
                      {"cost", "Alış", 80, "e", false},
                      {"mk", pct_head, 100, "e", false},
                      {"price", "Satış", 80, "e", false},
                      {"vat", "ƏDV", 64, "center", false},
                      {"stock", "Say", wh ? 220 : 90, "e", false},
                      {"plu", "PLU", 60, "center", false},
                      {"sup", "Firma", 140, "w", true}};
    return cols;
}

// Milliseconds: the wait before the search entry takes the keyboard, the time a notice stays on
// view, and the quiet time after a resize before the toolbar is fitted.
constexpr int FOCUS_MS = 300;
constexpr int NOTICE_MS = 2500;
constexpr int FIT_MS = 120;

// Decides, together with the window entries, whether the scale button and the VAT list button are
// built.
bool is_market_like(const std::string& mode) {
    return std::find(MARKET_LIKE.begin(), MARKET_LIKE.end(), mode) != MARKET_LIKE.end();
}

}  // namespace

// One registry for the whole program, made at the first call. The screen tests its entries while
// building, so an entry set later gets its button only at the next build.
ProductWindows& product_windows() {
    static ProductWindows windows;
    return windows;
}

// Empties the pointer that waiting callbacks share. They hold the shared cell themselves, so they
// can still look into it after the screen is gone and find null there.
ProductsScreen::~ProductsScreen() { *self_ = nullptr; }

// The closure owns a share of the cell, not of the screen: the outer pointer stays valid as long
// as the callback does, and the inner one tells whether the screen still exists. A timer that
// fires after the destructor therefore does nothing.
ui::Callback ProductsScreen::while_alive(std::function<void(ProductsScreen&)> fn) {
    return [self = self_, fn = std::move(fn)] {
        if (*self) fn(**self);
    };
}

const ProductWindows& ProductsScreen::windows() const { return product_windows(); }

// False before the first build, when pr_tree is still null, and once no window answers to the
// table's path. The refill, the selection reader and the count line all return early on it.
bool ProductsScreen::table_alive() const { return pr_tree && ui::window_exists(pr_tree->path()); }

// ----- Building -----

void ProductsScreen::show_products(ui::Widget* parent) {
    // Without a store there is no catalogue to show.
    if (!parent || !ctx_.shop_store()) return;
    auto* container = parent->make<ui::Frame>(transparent());
    container->grid(Record{{"row", 0},
                           {"column", 0},
                           {"sticky", "nsew"},
                           {"padx", 20},
                           {"pady", Record::array({14, 16})}});
    container->columnconfigure(0, Record{{"weight", 1}});
    // Only row 2, the table's card, takes spare height; the toolbar in row 0 keeps its own.
    container->rowconfigure(2, Record{{"weight", 1}});
    // Both lists hold plain pointers to buttons and are only ever appended to while building, so
    // entries of an earlier build have to go before the toolbar adds new ones.
    hbtns.clear();
    buttons.clear();
    row_menu_ = RowMenuState{};
    _pr_view = VIEW_LIST;
    _pr_open.clear();
    _pr_job.reset();
    // The order matters: the toolbar makes the search entry and the filter variables, the table
    // makes pr_tree and pr_info, and the supplier index must be loaded before the first refill
    // filters and writes cells with it.
    build_toolbar(container);
    build_table(container);
    load_suppliers();
    _products_refresh();
    // The screen can outlive its widgets during the delay, so the entry is checked again as well
    // as the screen itself.
    container->after(FOCUS_MS, while_alive([](ProductsScreen& s) {
                         if (s.pr_q && ui::window_exists(s.pr_q->path())) s.pr_q->focus();
                     }));
}

// Makes a toolbar button and enters it in both lists: hbtns with its full and short label, buttons
// under the full label alone.
ui::Button* ProductsScreen::small(const std::string& text, ui::Callback cmd,
                                  const std::optional<std::string>& color,
                                  const std::string& short_text) {
    ui::Button* b = _btn2(ctx_.look(), head, text, std::move(cmd), 34, 10, color);
    b->configure(Record{{"corner_radius", 10}, {"font", font_spec(12, true)}});
    // Without a given short label, the text before the first double space is used: "⚖  Tərəziyə
    // yüklə" becomes "⚖". A text with no double space gives npos, and substr then returns it
    // whole.
    const size_t gap = text.find("  ");
    hbtns.push_back({b, text, short_text.empty() ? text.substr(0, gap) : short_text});
    buttons.emplace_back(text, b);
    return b;
}

// Buttons are packed to the right, so the first one packed stands at the far right and each later
// one to its left. The search and filters are packed to the left only after them, so in a narrow
// window the buttons get their room first.
void ProductsScreen::build_toolbar(ui::Widget* container) {
    StoreInterface& store = *ctx_.shop_store();
    const ProductWindows& w = windows();
    head = container->make<ui::Frame>(transparent());
    head->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 10})}});
    const auto right = [](ui::Widget* b, int gap) {
        b->pack(Record{{"side", "right"}, {"padx", Record::array({0, gap})}});
    };
    // Copies the function into the callback, so a later change in the registry does not reach a
    // button already built. These actions do not touch the screen and need no while_alive.
    const auto run = [](const std::function<void()>& fn) { return [fn] { fn(); }; };

    // The short label is given here because the usual cut at the double space would leave a bare
    // plus sign.
    if (w.new_category) right(small("＋  Kateqoriya", run(w.new_category), std::nullopt, "＋📁"), 0);
    if (ctx_._is_admin() && w.archive_dialog) {
        size_t archived = 0;
        // A failed count leaves zero, so the button is still built and reads "(0)".
        try {
            archived = store.archived_products().size();
        } catch (const std::exception&) {
            // The count is only a hint on the button.
        }
        right(small("🗄  Arxiv (" + std::to_string(archived) + ")", run(w.archive_dialog)), 6);
    }
    if (is_market_like(ctx_.mode()) && w.scale_dialog && _scale_btn_on(ctx_)) right(small("⚖  Tərəziyə yüklə", run(w.scale_dialog)), 6);
    size_t similar = 0;
    // Here a failure has the opposite effect to the archive count: similar stays zero and the
    // button is left out.
    try {
        similar = store.similar_categories().size();
    } catch (const std::exception&) {
        // No warning when the question cannot be answered.
    }
    if (similar && w.merge_categories)
        right(small("⚠  Oxşar kateqoriyalar (" + std::to_string(similar) + ")", run(w.merge_categories),
                    COLOR_AMBER),
              6);
    if (w.product_form) {
        auto* add = head->make<ui::Button>(Record{{"text", "＋  Yeni mal  (Ins)"},
                                                  {"height", 34},
                                                  {"corner_radius", 10},
                                                  {"fg_color", COLOR_EMERALD},
                                                  {"hover_color", COLOR_EMERALD_HOVER},
                                                  {"font", font_spec(12, true)}},
                                           while_alive([](ProductsScreen& s) { s._products_new(); }));
        right(add, 6);
        // This button does not go through small(), so it is entered in both lists by hand. Its
        // short label keeps the words and drops only the key hint.
        hbtns.push_back({add, "＋  Yeni mal  (Ins)", "＋  Yeni mal"});
        buttons.emplace_back("＋  Yeni mal  (Ins)", add);
    }

    build_search();
    build_filters();
    // Dragging a window edge sends a stream of these events. Each one cancels the waiting job and
    // starts another, so fit() runs once, 120 ms after the last event, with the width read at that
    // moment.
    head->bind("<Configure>", [this](const ui::Event&) {
        if (!fit_job_.empty()) head->after_cancel(fit_job_);
        fit_job_ = head->after(FIT_MS, while_alive([](ProductsScreen& s) { s.fit(s.head->width()); }));
        return ui::Flow::Go;
    });
}

// Builds the search entry and its clear button. Nothing is filtered here: the keys are handed to
// on_search_key and scan_enter, and the refill reads the entry's text itself.
void ProductsScreen::build_search() {
    Look& look = ctx_.look();
    pr_q = head->make<ui::Entry>(Record{{"height", 34},
                                        {"width", 320},
                                        {"corner_radius", 10},
                                        {"placeholder_text", "Ad, barkod və ya PLU ilə axtar..."},
                                        {"fg_color", look._card()},
                                        {"border_color", look._border()},
                                        {"text_color", look._text()}});
    pr_q->pack(Record{{"side", "left"}, {"padx", Record::array({0, 4})}});
    auto* clear = head->make<ui::Button>(Record{{"text", "✕"},
                                                {"width", 34},
                                                {"height", 34},
                                                {"corner_radius", 10},
                                                {"fg_color", look._card()},
                                                {"hover_color", look._border()},
                                                {"text_color", look._muted()},
                                                {"border_width", 1},
                                                {"border_color", look._border()},
                                                {"font", font_spec(14, true)}},
                                         while_alive([](ProductsScreen& s) { s.pr_clear(); }));
    clear->pack(Record{{"side", "left"}, {"padx", Record::array({0, 8})}});
    // Escape does the same as the clear button, then lets the event go on to other bindings.
    pr_q->bind("<Escape>", [this](const ui::Event&) {
        pr_clear();
        return ui::Flow::Go;
    });
    pr_q->bind("<KeyRelease>", [this](const ui::Event& e) {
        on_search_key(e.keysym);
        return ui::Flow::Go;
    });
    // The main and the keypad Enter are separate keys in Tk, so both are bound. scan_enter's own
    // answer decides whether the event goes on.
    pr_q->bind("<Return>", [this](const ui::Event&) { return scan_enter(); });
    pr_q->bind("<KP_Enter>", [this](const ui::Event&) { return scan_enter(); });

}

void ProductsScreen::build_filters() {
    Look& look = ctx_.look();
    StoreInterface& store = *ctx_.shop_store();
    const Texts cats = category_choices(store);
    // The menu is given only the variable's name, so the screen has to own the variable for as
    // long as the menu uses it.
    pr_cat = std::make_unique<ui::Variable>(PR_ALL_CATEGORIES);
    // The chosen text is ignored because the refill reads both filter variables itself, whichever
    // menu changed.
    const auto refill = [this](const std::string&) { _products_refresh(); };
    pr_cat_menu = head->make<SearchMenu>(look, pr_cat->name(), cats, refill, 170);
    pr_cat_menu->pack(Record{{"side", "left"}});
    // These two choices stand if the supplier list cannot be read; a successful read replaces
    // them.
    Texts sups{PR_ALL_SUPPLIERS, PR_NO_SUPPLIER};
    try {
        sups = supplier_values(store.list_suppliers(true, false));
    } catch (const std::exception&) {
        // The two fixed choices still filter.
    }
    pr_sup = std::make_unique<ui::Variable>(PR_ALL_SUPPLIERS);
    pr_sup_menu = head->make<SearchMenu>(look, pr_sup->name(), sups, refill, 160);
    pr_sup_menu->pack(Record{{"side", "left"}, {"padx", Record::array({6, 0})}});
    // Empty until notice() writes to it, and emptied again by that method's timer.
    pr_notice = head->make<ui::Label>(
        Record{{"text", ""}, {"font", font_spec(12, true)}, {"text_color", COLOR_RED}});
    pr_notice->pack(Record{{"side", "left"}, {"padx", Record::array({10, 0})}});
}

// Makes the card with the table in its stretching row 0 and the footer in row 1. The footer is
// built last, yet pr_info must exist before the first refill, which show_products starts only
// after this returns.
void ProductsScreen::build_table(ui::Widget* container) {
    Look& look = ctx_.look();
    auto* card = container->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "nsew"}});
    card->columnconfigure(0, Record{{"weight", 1}});
    card->rowconfigure(0, Record{{"weight", 1}});
    PctLabels& pct = ctx_.pct_labels();
    auto [tf, tree] = ctx_.tables()._fast_table(card, product_columns(ctx_._wh_on(), pct._pct_head()),
                                                "extended");
    pr_tree = tree;
    const auto [margin, markup] = pct._pct_flags();
    // With neither percentage switched on, every column except "mk" is listed for display. The
    // column stays defined in the table and is only kept out of sight.
    if (!margin && !markup) {
        try {
            TableKit::_col_set_display(*tree, {"n", "name", "cat", "barcode", "cost", "price",
                                               "vat", "stock", "plu", "sup"});
        } catch (const std::exception&) {
            // The column stays in view.
        }
    }
    tf->grid(Record{{"row", 0},
                    {"column", 0},
                    {"sticky", "nsew"},
                    {"padx", 14},
                    {"pady", Record::array({14, 4})}});
    bind_table();
    // In a window narrower than the columns, the columns are fitted into it rather than
    // cut off at the right (the firm and PLU would be out of sight).
    ctx_.tables()._tree_fit_when_narrow(*pr_tree, [this] {
        // The columns are asked for at each fitting instead of being captured, since the stock
        // width and the percent heading depend on settings that are read at the call.
        return product_columns(ctx_._wh_on(), ctx_.pct_labels()._pct_head());
    });
    build_footer(card);
}

// Footer buttons are entered in buttons but not in hbtns, so they have no short label.
ui::Button* ProductsScreen::fbtn(ui::Widget* foot, const std::string& text, ui::Callback cmd) {
    Look& look = ctx_.look();
    auto* b = foot->make<ui::Button>(Record{{"text", text},
                                            {"width", 10},
                                            {"height", 30},
                                            {"corner_radius", 8},
                                            {"fg_color", look._bg()},
                                            {"hover_color", look._border()},
                                            {"text_color", look._text()},
                                            {"border_width", 1},
                                            {"border_color", look._border()},
                                            {"font", font_spec(12)}},
                                     std::move(cmd));
    buttons.emplace_back(text, b);
    return b;
}

void ProductsScreen::build_footer(ui::Widget* card) {
    Look& look = ctx_.look();
    const ProductWindows& w = windows();
    auto* foot = card->make<ui::Frame>(transparent());
    foot->grid(Record{{"row", 1},
                      {"column", 0},
                      {"sticky", "ew"},
                      {"padx", 16},
                      {"pady", Record::array({0, 10})}});
    // As in the toolbar, the first button packed ends up furthest to the right.
    const auto right = [](ui::Widget* b, int gap) {
        b->pack(Record{{"side", "right"}, {"padx", Record::array({0, gap})}});
    };
    if (w.product_form) {
        auto* edit = foot->make<ui::Button>(Record{{"text", "✎  Düzəlt"},
                                                   {"width", 110},
                                                   {"height", 30},
                                                   {"corner_radius", 8},
                                                   {"fg_color", look._bg()},
                                                   {"hover_color", look._border()},
                                                   {"text_color", look._text()}},
                                            while_alive([](ProductsScreen& s) { s._products_edit_selected(); }));
        right(edit, 0);
        buttons.emplace_back("✎  Düzəlt", edit);
    }
    if (w.label_dialog) {
        auto* labels = foot->make<ui::Button>(
            Record{{"text", "🏷  Etiket"},
                   {"width", 110},
                   {"height", 30},
                   {"corner_radius", 8},
                   {"fg_color", COLOR_AMBER},
                   {"hover_color", "#d97706"},
                   {"text_color", "white"}},
            while_alive([](ProductsScreen& s) { s._products_label_selected(); }));
        right(labels, 8);
        buttons.emplace_back("🏷  Etiket", labels);
    }
    // The function is copied at build time but the category is read at the click, so the list
    // follows the filter as it stands then.
    if (w.a4_list)
        right(fbtn(foot, "🖨  A4 çap",
                   while_alive([fn = w.a4_list](ProductsScreen& s) { fn(s.pr_cat ? s.pr_cat->get() : PR_ALL_CATEGORIES); })),
              8);
    right(fbtn(foot, "📥  Excel", while_alive([](ProductsScreen& s) { s._products_export(); })), 8);
    // Needs both a market-like mode and a window to open. The callback uses nothing of the screen,
    // so it runs without the while_alive check.
    if (is_market_like(ctx_.mode()) && w.vat_list)
        right(fbtn(foot, "📋  ƏDV siyahısı", [fn = w.vat_list] { fn(); }), 8);
    // Packed after the buttons, so that a long line is cut rather than the buttons.
    pr_info = foot->make<ui::Label>(
        Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()}, {"anchor", "w"}});
    pr_info->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
}

void ProductsScreen::load_suppliers() {
    // A LAN client reuses the map it fetched from the same store a moment ago.
    _pr_suppliers = ctx_.memory().supplier_map.map_of(*ctx_.shop_store());
    // The index has to be rebuilt with each new map, because the filter and the supplier cells
    // read the index and not the map. If the fetch throws, the assignment above does not happen
    // and both keep their earlier content.
    sup_index_ = supplier_index(_pr_suppliers);
}

// ----- Filling -----

ProductCellTexts ProductsScreen::cell_texts() {
    // The result borrows from the screen: it points at sup_index_ and refers to the context's
    // percent labels. It is meant for one refill and must not be kept beyond the screen or across
    // a change of the index.
    ProductCellTexts t;
    t.vat_label = _vat_pct_label(
        [this](const std::string& key, const Record& def) { return ctx_._get_meta(key, def); });
    t.wh = ctx_._wh_on();
    PctLabels& pct = ctx_.pct_labels();
    t.pct = [&pct](std::optional<double> cost, std::optional<double> price) {
        return pct._pct_txt(cost, price);
    };
    t.suppliers = &sup_index_;
    return t;
}

// Filters the catalogue once, then hands the kept records to the current view. The list,
// newest-first and PLU views go through the common table fill, while the folder view rebuilds its
// rows itself.
void ProductsScreen::_products_refresh() {
    if (!table_alive()) return;
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    // The kept records below are pointers, not copies, so this handle must stay in scope until the
    // rows are written.
    const ProductList list = store->products();
    ProductFilter f;
    // A missing entry or filter variable is no error: the query is then empty and the filter keeps
    // its default.
    f.q = pr_q ? pr_q->get() : "";
    if (pr_cat) f.category = pr_cat->get();
    if (pr_sup) f.supplier = pr_sup->get();
    const ProductFoldList folds = store->product_folds();
    const std::vector<const Record*> kept = kept_products(*list, f, sup_index_, folds.get());
    try {
        // All three headings are written at each refill, not just the one in use, so that leaving
        // a view also removes its mark.
        pr_tree->call("heading", {"n", "-text", _pr_view == VIEW_DESC ? "№ ▼" : "№"});
        pr_tree->call("heading", {"cat", "-text", _pr_view == VIEW_CATS ? "📁 Kateqoriya ✕" : "Kateqoriya"});
        pr_tree->call("heading", {"plu", "-text", _pr_view == VIEW_PLU ? "PLU ▲" : "PLU"});
    } catch (const std::exception&) {
        // A heading keeps its old text; the rows are what counts.
    }
    const ProductCellTexts t = cell_texts();
    // The folder view writes its own info line, so it returns before the selection count at the
    // end could replace it.
    if (_pr_view == VIEW_CATS) {
        refill_cats(kept, t);
        return;
    }
    if (_pr_view == VIEW_PLU) {
        // The PLU view narrows the kept records once more, and its info line is made from that
        // smaller list, not from everything the filters let through.
        const std::vector<const Record*> listed = plu_products(kept);
        TableKit::_tree_fill(*pr_tree, plu_rows(listed, t));
        pr_info->configure(Record{{"text", plu_info(listed)}, {"text_color", ctx_.look()._muted()}});
        return;
    }
    TableKit::_tree_fill(*pr_tree, _pr_view == VIEW_DESC ? desc_rows(kept, t) : list_rows(kept, t));
    _products_sel_info();
}

// Rows are deleted and inserted anew, which would lose the selection and the scroll place. Both
// are therefore read first and put back after the last insert.
void ProductsScreen::refill_cats(const std::vector<const Record*>& kept, const ProductCellTexts& t) {
    const Texts was = pr_tree->selection();
    const std::set<std::string> selected(was.begin(), was.end());
    const Texts old_rows = pr_tree->items();
    double top = 0.0;
    if (!old_rows.empty()) {
        // Tk answers with two fractions, the top and bottom of the visible part. From "0.25 0.5"
        // the 0.25 is kept, so the view returns to a quarter of the way down; if the number of
        // rows changed, that may be another row.
        const Texts view = ui::split_list(pr_tree->call("yview"));
        if (!view.empty()) top = std::stod(view[0]);
        // Only the top-level rows are named, as Tk removes their children with them.
        pr_tree->call("delete", {old_rows});
    }
    Record rules = Record::object();
    try {
        rules = ctx_.shop_store()->cat_rules();
    } catch (const std::exception&) {
        // Folders without their discount and bonus texts.
    }
    ui::Tk& tk = ui::Tk::get();
    const auto cells = [](const Record& values) {
        Texts out;
        for (const Record& v : values) out.push_back(text_of(v));
        return out;
    };
    Texts again;
    // Collects only ids that were inserted again. Tk raises an error when asked to select a row it
    // does not have, for example a product the new search has filtered out.
    const auto keep_selected = [&](const std::string& iid) {
        if (selected.count(iid)) again.push_back(iid);
    };
    const std::vector<ProductFolder> folders = product_folders(kept);
    int counter = 0, number = 0;
    for (const ProductFolder& folder : folders) {
        // Open folders are remembered by name in _pr_open, since the table rows that showed their
        // state have just been deleted.
        const bool open = _pr_open.count(folder.name) > 0;
        // A folder without a rule gets a null record; the lookup is made only when the name is
        // known to be there.
        const Record rule = rules.is_object() && rules.contains(folder.name) ? rules[folder.name] : Record();
        const FolderRow fr = folder_row(folder, ++number, open, rule, t, counter);
        tk.call({pr_tree->path(), "insert", "", "end", "-id", fr.row.iid, "-values", cells(fr.row.values),
                 "-tags", fr.row.tags, "-open", open ? 1 : 0});
        keep_selected(fr.row.iid);
        for (const TableRow& c : fr.children) {
            tk.call({pr_tree->path(), "insert", fr.row.iid, "end", "-id", c.iid, "-values",
                     cells(c.values), "-tags", c.tags});
            keep_selected(c.iid);
        }
    }
    // With nothing to restore the call can be skipped, because deleting the rows has already
    // emptied the selection.
    if (!again.empty()) pr_tree->call("selection", {"set", again});
    // Must follow the inserts: an empty table has nothing to scroll.
    pr_tree->call("yview", {"moveto", top});
    _cat_tag(*pr_tree, ctx_.look());
    pr_info->configure(
        Record{{"text", cats_info(folders.size(), kept.size())}, {"text_color", ctx_.look()._muted()}});
}

// ----- Selection and the info line -----

Records ProductsScreen::_products_selected() const {
    // Looks the selected row ids up in the store's current list, so the records are as they are
    // now, not as at the last refill. Ids not found there are skipped, which drops folder rows and
    // goods that have left the list. The result holds copies.
    Records out;
    if (!table_alive() || !ctx_.shop_store()) return out;
    const ProductList list = ctx_.shop_store()->products();
    std::unordered_map<std::string, const Record*> by_id;
    // Should an id occur twice, emplace keeps the first record.
    for (const Record& p : *list) by_id.emplace(text_of(member(p, "id")), &p);
    for (const std::string& iid : pr_tree->selection())
        if (const auto it = by_id.find(iid); it != by_id.end()) out.push_back(*it->second);
    return out;
}

// Needs a built table, as pr_tree is used unchecked. A folder row is replaced by its children: a
// folder holding 12 and 15, in that order, adds "12" and "15" but not its own id.
Texts ProductsScreen::_pr_visible() const {
    Texts out;
    for (const std::string& iid : pr_tree->items()) {
        if (!is_folder_row(iid)) {
            out.push_back(iid);
            continue;
        }
        for (const std::string& child : pr_tree->items(iid)) out.push_back(child);
    }
    return out;
}

void ProductsScreen::_products_sel_info() {
    if (!table_alive() || !pr_info) return;
    size_t picked = 0;
    for (const std::string& iid : pr_tree->selection())
        if (!is_folder_row(iid)) ++picked;
    // Selecting only a folder, or nothing, leaves the folder and product totals that refill_cats
    // wrote. In the other views zero selected still rewrites the line.
    if (_pr_view == VIEW_CATS && picked == 0) return;
    pr_info->configure(Record{{"text", selection_info(_pr_visible().size(), picked)},
                              {"text_color", ctx_.look()._muted()}});
}

// Replaces the selection instead of adding to it, so folder rows selected before are dropped.
void ProductsScreen::select_visible() {
    pr_tree->call("selection", {"set", _pr_visible()});
    _products_sel_info();
}

// A second notice takes over the label and gets its full time: shown at 0 ms and 2000 ms, the text
// goes at 4500 ms. Without the cancel, the first timer would wipe it at 2500 ms.
void ProductsScreen::notice(const std::string& text) {
    if (!pr_notice) return;
    if (!notice_job_.empty()) pr_notice->after_cancel(notice_job_);
    pr_notice->configure(Record{{"text", text}});
    // The job id is cleared first, so the next notice does not try to cancel a timer that has
    // already fired.
    notice_job_ = pr_notice->after(NOTICE_MS, while_alive([](ProductsScreen& s) {
                                       s.notice_job_.clear();
                                       if (s.pr_notice && ui::window_exists(s.pr_notice->path()))
                                           s.pr_notice->configure(Record{{"text", ""}});
                                   }));
}

}  // namespace varokan::app
