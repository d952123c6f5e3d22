// The suppliers screen: its page, toolbar, search row, period bar, table with its row
// tasks, and the refresh that fills the cards and the table from the store.
#include "app/screens/suppliers/suppliers_screen.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/live_screens.h"
#include "app/kits/stat_tiles.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/periods/calendar_kit.h"
#include "app/periods/period_bar.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "app/screens/supplier_docs/movement_window.h"
#include "app/screens/supplier_docs/reconciliation_window.h"
#include "app/screens/supplier_docs/supplier_docs_window.h"
#include "app/screens/suppliers/supplier_card.h"
#include "app/screens/suppliers/supplier_windows.h"
#include "app/screens/suppliers/suppliers_rows.h"
#include "net/client_store.h"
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

// Also the title of the warning box in read_rows().
const char* const SUPPLIERS_TITLE = "Firmalar";
const char* const PERIOD_KEY = "suppliers";
// Said once per window when the server cannot give the figures of a period.
const char* const OLD_SERVER_TOLD = "_sup_old_server_told";
// Appended to the exception's own message, hence the leading blank line.
const char* const OLD_SERVER_TAIL = "\n\nHələlik firmalar dövrə görə yox, bütün vaxt üzrə göstərilir.";
// Beside the period bar on every fill that shows all time under a chosen period.
const char* const OLD_SERVER_NOTE = "köhnə server: bütün vaxt üzrə";

// The order must match the values array built by supplier_table_row(): name, purchases, paid,
// returns, debt, phone, address. A column added or moved here needs the same change there, or
// figures land under the wrong heading.
ColumnDefs supplier_columns() {
    return {{"n", "Firmalar", 240, "w", true},  {"pu", "Mal qəbulu", 120, "e", false},
            {"pa", "Ödəniş", 120, "e", false},  {"rt", "Qaytarılıb", 110, "e", false},
            {"d", "Borcumuz", 130, "e", false}, {"ph", "Telefon", 130, "w", false},
            {"a", "Ünvan", 200, "w", true}};
}

// Searching backwards from position 0 can match at the very start alone, so the rest of the text
// is not scanned.
bool starts_with(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// A bar button's text colour by the task's symbol: deletion red, payment green.
std::string task_color(const std::string& text) {
    // Compares the leading bytes of the text, so changing the symbol in row_tasks() also drops the
    // colour of its button.
    if (starts_with(text, "🗑")) return COLOR_RED;
    if (starts_with(text, "💵")) return COLOR_EMERALD;
    return "";
}

}  // namespace

// Takes the screen off the register that live() asks, so that callbacks still waiting do not reach
// a destroyed object.
SuppliersScreen::~SuppliersScreen() {
    LiveScreens<SuppliersScreen>::leave(ctx_, this);
}

SuppliersScreen* SuppliersScreen::live(const AppContext& ctx) {
    SuppliersScreen* screen = LiveScreens<SuppliersScreen>::of_context(ctx);
    if (screen == nullptr) return nullptr;
    // A set sup_tree is not enough: the pointer stays set when the widget is destroyed from
    // outside. The table's window path is checked instead, without touching the widget.
    return screen->sup_tree && ui::window_exists(screen->tree_path_) ? screen : nullptr;
}

// The area is remembered because show_suppliers() can be called again later to rebuild the page in
// the same place.
void SuppliersScreen::build(ui::Widget* parent) {
    area_ = parent;
    show_suppliers();
}

// ----- The tasks: one list each. A window of another part of the program joins its list
// with one line once it exists (the documents window, the reconciliation act, the movement
// table, the supplier return). -----

std::vector<SuppliersScreen::Task> SuppliersScreen::toolbar_tasks() const {
    // The tasks capture the context and not `this`, since a button may be pressed when the screen
    // object is already gone. The context must outlive every task handed out.
    AppContext& ctx = ctx_;
    std::vector<Task> tasks{
        {"＋  Yeni firma", [&ctx] { SupplierCard::_supplier_form(ctx, nullptr, {}); }},
        {"💵  Firmaya ödəniş", [&ctx] { _supplier_payment_dialog(ctx); }},
        {"📊  Hərəkət cədvəli", [&ctx] { _supplier_movement_dialog(ctx); }},
        {"↩  Firmaya qaytarma", [&ctx] { _supplier_return_pick(ctx); }},
    };
    // Asked when the list is made, so the button appears or not as of the moment the page is
    // built.
    if (ctx_._is_admin()) tasks.push_back({"📥  Firmaları yüklə", [&ctx] { _import_supplier_debts(ctx); }});
    return tasks;
}

std::vector<SuppliersScreen::RowTask> SuppliersScreen::row_tasks() const {
    AppContext& ctx = ctx_;
    // Looks the name up when the task runs, not when the menu is built, so it follows the latest
    // refresh. With no live screen, or an id not in the list, the task receives an empty name.
    auto name_of = [&ctx](const std::string& sid) {
        const SuppliersScreen* screen = live(ctx);
        return screen ? screen->name_of(sid) : std::string();
    };
    return {
        {"📄  Sənədlər", [&ctx](const std::string& sid) { _supplier_docs_window(ctx, sid); }},
        {"💵  Ödəniş", [&ctx](const std::string& sid) { _supplier_payment_dialog(ctx, sid); }},
        {"📋  Ödənişlər (düzəlt)", [&ctx](const std::string& sid) { _supplier_payments_window(ctx, sid); }},
        {"👁  Üzləşmə aktı", [&ctx](const std::string& sid) { _supplier_ledger_window(ctx, sid); }},
        {"↩  Qaytar", [&ctx, name_of](const std::string& sid) { _supplier_return_start(ctx, name_of(sid)); }},
        {"✏️  Düzəlt", [&ctx](const std::string& sid) { SupplierCard::_supplier_form(ctx, sid, {}); }},
        {"🗑  Sil",
         [&ctx, name_of](const std::string& sid) { _supplier_delete(ctx, sid, name_of(sid)); }},
    };
}

std::string SuppliersScreen::name_of(const std::string& sid) const {
    // A plain find, since operator[] would add an empty entry for an unknown id and is not
    // available in a const method.
    const auto it = _sup_names.find(sid);
    return it == _sup_names.end() ? std::string() : it->second;
}

// ----- Building the page -----

void SuppliersScreen::show_suppliers() {
    // The old page goes first, then the pointers into it are reset. From here until table() sets
    // sup_tree, live() gives null, so a refresh asked for in between does nothing. rows_ is kept
    // and is replaced by the reload at the end if that read succeeds.
    ctx_._clear_content();
    sup_sum = nullptr;
    sup_q = nullptr;
    sup_range = nullptr;
    sup_tree = nullptr;
    _sup_names.clear();
    if (!area_) return;
    Look& look = ctx_.look();
    auto* outer = area_->make<ui::Frame>(TRANSPARENT);
    outer->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 20},
                       {"pady", Record::array({14, 16})}});
    outer->columnconfigure(0, Record{{"weight", 1}});
    // The spare height goes to row 2, the table's card; the header and the summary cards keep
    // their own height.
    outer->rowconfigure(2, Record{{"weight", 1}});
    header(outer);
    sup_sum = outer->make<ui::Frame>(TRANSPARENT);
    sup_sum->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 10})}});
    // One column for each card that draw_cards() places; the shared "uniform" group keeps them
    // equally wide whatever their texts.
    for (int col = 0; col < 3; ++col)
        sup_sum->columnconfigure(col, Record{{"weight", 1}, {"uniform", "sup_sum"}});
    auto* card = outer->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "nsew"}});
    card->columnconfigure(0, Record{{"weight", 1}});
    card->rowconfigure(1, Record{{"weight", 1}});
    search_row(card);
    table(card);
    // Must come after table() and before the first fill: _suppliers_refresh() returns at once
    // unless live() already finds this screen with its table, and the page would open empty.
    LiveScreens<SuppliersScreen>::enter(ctx_, this);
    _suppliers_refresh();
}

void SuppliersScreen::header(ui::Widget* outer) {
    Look& look = ctx_.look();
    auto* head = outer->make<ui::Frame>(TRANSPARENT);
    head->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 12})}});
    // How each toolbar button looks, by its text; laid from the right edge leftwards.
    const std::map<std::string, Record> looks{
        {"＋  Yeni firma",
         Record{{"width", 150}, {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}}},
        {"💵  Firmaya ödəniş", Record{{"width", 170}, {"fg_color", COLOR_BLUE}}},
        {"📊  Hərəkət cədvəli", Record{{"width", 170}, {"fg_color", COLOR_TEAL}}},
        {"↩  Firmaya qaytarma", Record{{"width", 180}, {"fg_color", COLOR_AMBER}, {"hover_color", "#d97706"}}},
        {"📥  Firmaları yüklə", Record{{"width", 170},
                                       {"fg_color", look._card()},
                                       {"hover_color", look._border()},
                                       {"text_color", look._text()}}},
    };
    // Packed to the right one after another, so the first task ends up outermost and the last one
    // nearest the title.
    for (Task& task : toolbar_tasks()) {
        // at() throws for a text with no entry in `looks`. A task added to toolbar_tasks(), or one
        // whose text is changed, needs the same text as a key in the map above.
        Record options = looks.at(task.text);
        options["text"] = task.text;
        options["height"] = 40;
        options["corner_radius"] = 12;
        options["font"] = font_spec(13, true);
        // The task list is a temporary that lives for the whole loop, so its callbacks can be
        // moved into the buttons.
        head->make<ui::Button>(options, std::move(task.run))
            ->pack(Record{{"side", "right"}, {"padx", Record::array({8, 0})}});
    }
    // The title takes what the buttons leave, its subtitle under it rather than beside it:
    // the pair needs no wider room than the subtitle alone.
    auto* titles = head->make<ui::Frame>(TRANSPARENT);
    // Packed after the buttons, as packing order decides who gets room first: in a narrow window
    // the title gives way and the buttons stay whole.
    titles->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    titles->make<ui::Label>(Record{{"text", SUPPLIERS_TITLE}, {"font", font_spec(22, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}});
    auto* subtitle = titles->make<ui::Label>(Record{{"text", "təchizatçılar, ödənişlər və borclar"},
                                                    {"font", font_spec(12)},
                                                    {"justify", "left"},
                                                    {"text_color", look._muted()}});
    subtitle->pack(Record{{"anchor", "w"}});
    // Wrapped to the room the buttons leave, so that a narrow window shows it on two lines.
    titles->bind(
        "<Configure>",
        [titles, subtitle](const ui::Event& e) {
            // The event's width is in screen pixels while wraplength is given unscaled. A width of
            // 500 at scaling 1.25 gives 400 − 6 = 394; a width of 60 at scaling 1 would give 54
            // and is raised to 80. A scaling of 0 or less is taken as 1, which avoids dividing by
            // zero.
            const double s = titles->scaling() > 0 ? titles->scaling() : 1.0;
            subtitle->configure(Record{{"wraplength", std::max(80, static_cast<int>(e.width / s) - 6)}});
            return ui::Flow::Go;
        },
        true);
}

void SuppliersScreen::search_row(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* row = card->make<ui::Frame>(TRANSPARENT);
    row->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", 14}, {"pady", Record::array({12, 0})}});
    sup_q = row->make<ui::Entry>(Record{{"placeholder_text", "🔍  Firma axtar…"},
                                        {"width", 260},
                                        {"height", 32},
                                        {"corner_radius", 8},
                                        {"fg_color", look._bg()},
                                        {"border_color", look._border()},
                                        {"text_color", look._text()}});
    sup_q->pack(Record{{"side", "left"}});
    // The page's callbacks reach the screen through its context: the page may outlive it for
    // a moment when another screen opens.
    AppContext& ctx = ctx_;
    // On release the typed character is already in the field. The false argument narrows the rows
    // read last, so typing does not ask the store again.
    sup_q->bind("<KeyRelease>", [&ctx](const ui::Event&) {
        app::_suppliers_refresh(ctx, false);
        return ui::Flow::Go;
    }, true);
    row->make<ui::Button>(Record{{"text", "✕"},
                                 {"width", 32},
                                 {"height", 32},
                                 {"corner_radius", 8},
                                 {"fg_color", look._card()},
                                 {"hover_color", look._border()},
                                 {"text_color", look._text()}},
                          [&ctx] {
                              // The live screen is looked up at the press, and sup_q is used just
                              // when it is found.
                              if (SuppliersScreen* screen = live(ctx)) {
                                  screen->sup_q->erase("0", "end");
                                  // Erasing from code sends no key event, so the list is refilled
                                  // explicitly; the rows in memory are enough.
                                  screen->_suppliers_refresh(false);
                              }
                          })
        ->pack(Record{{"side", "left"}, {"padx", Record::array({4, 16})}});
    // A changed period changes the figures themselves, so this callback leaves `reload` at its
    // default of true and reads the store again, unlike the search field.
    sup_range = ctx_.kits().calendar()._date_range_bar(row, [&ctx] { app::_suppliers_refresh(ctx); }, "all", PERIOD_KEY);
    sup_range->pack(Record{{"side", "left"}});
}

void SuppliersScreen::table(ui::Widget* card) {
    TableKit& kit = ctx_.tables();
    auto [frame, tree] = kit._fast_table(card, supplier_columns());
    frame->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "nsew"}, {"padx", 14},
                       {"pady", Record::array({8, 4})}});
    sup_tree = tree;
    // The columns shrink to the window's width: there is no sideways scrolling to reach a cut one.
    kit._tree_fit_when_narrow(*tree, [] { return supplier_columns(); });
    // Kept as text so that live() can check the table's existence after the widget is gone.
    tree_path_ = tree->path();
    // The three names are those supplier_tag() returns. A row carries at most one of them, so the
    // colours do not compete, and an untagged row keeps the table's default.
    tree->call("tag", {"configure", "debt", "-foreground", COLOR_RED});
    tree->call("tag", {"configure", "adv", "-foreground", COLOR_EMERALD});
    tree->call("tag", {"configure", "off", "-foreground", ctx_.look()._muted()});
    std::vector<TableKit::RowAction> actions;
    std::vector<TableKit::RowButton> buttons;
    // One list feeds both the row menu and the bar below the table, so the two cannot drift apart.
    // The colour goes to the bar's buttons alone.
    for (const RowTask& task : row_tasks()) {
        actions.push_back({task.text, task.run, {}});
        buttons.push_back({task.text, task.run, task_color(task.text)});
    }
    AppContext& ctx = ctx_;
    kit._tree_actions(*tree, actions, [&ctx](const std::string& sid) {
        _supplier_docs_window(ctx, sid);
        return ui::Flow::Break;
    });
    auto* bar = card->make<ui::Frame>(TRANSPARENT);
    bar->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "ew"}, {"padx", 16}, {"pady", Record::array({0, 10})}});
    kit._tree_buttons(bar, *tree, buttons);
}

// ----- Filling -----

// The suppliers of the bar's period; none when the bar's days cannot be read (the bar says
// so and the list stays as it was). A server too old for a period gives all time, said
// once in a box and beside the bar on every such fill.
std::optional<Records> SuppliersScreen::read_rows() {
    StoreInterface* store = ctx_.shop_store();
    // No store is treated like an unreadable period: the caller gets nothing and leaves the list
    // as it is.
    if (!store) return std::nullopt;
    // Without a bar the range stays at its default and is handed on as such.
    DayRange period;
    if (sup_range) {
        const std::optional<DayRange> chosen = sup_range->get_range();
        if (!chosen) return std::nullopt;
        period = *chosen;
    }
    const auto [start, end] = period_records(period);
    try {
        // Both bounds travel as records, null for an open side.
        return store->list_suppliers(false, true, start, end);
    } catch (const net::ServerOutdated& e) {
        // The call without bounds is the one an older server can still answer. It runs inside the
        // handler, so an error it throws goes on to the caller.
        Records rows = store->list_suppliers();
        // The mark sits on the root window and not on the screen, so it survives rebuilding the
        // page and visiting other screens. The reference lets the same entry be tested and then
        // set.
        Record& told = ctx_.tables().root().attrs()[OLD_SERVER_TOLD];
        if (!truth_of(told)) {
            // Set before the box opens: other events may run while it is shown, and a second
            // refresh arriving then must not open another one.
            told = true;
            ctx_.dialogs().warning(SUPPLIERS_TITLE, e.what() + std::string(OLD_SERVER_TAIL));
        }
        // With both sides open, all time is exactly what was asked for, so no note is due.
        if (sup_range && (period.start || period.end))
            sup_range->err->configure(Record{{"text", OLD_SERVER_NOTE}});
        return rows;
    }
}

void SuppliersScreen::_suppliers_refresh(bool reload) {
    // Covers both a destroyed table and a context whose live screen is another one; past this line
    // sup_tree can be used.
    if (live(ctx_) != this) return;
    // A refresh without reload still reads when nothing was read before, so *rows_ below has a
    // value.
    if (reload || !rows_) {
        std::optional<Records> read = read_rows();
        // Rows, names, cards and table are all left untouched when the read gives nothing.
        if (!read) return;
        rows_ = std::move(read);
        if (live(ctx_) != this) return;  // a box shown meanwhile may have outlived the page
    }
    // These pointers lead into *rows_, so rows_ must not be assigned again before the table rows
    // are built from them.
    const std::vector<const Record*> shown = suppliers_matching(*rows_, sup_q ? sup_q->get() : "");
    draw_cards(shown);
    // Rebuilt from all rows, not the narrowed ones, so a task still finds the name of a supplier
    // the search has hidden meanwhile. If an id came twice, the later row's name would stay.
    _sup_names.clear();
    for (const Record& row : *rows_) _sup_names[text_of(member(row, "id"))] = text_of(member(row, "name"));
    std::vector<TableRow> table_rows;
    table_rows.reserve(shown.size());
    // Each table row holds its own texts, so the fill no longer depends on the records.
    for (const Record* row : shown) table_rows.push_back(supplier_table_row(*row));
    TableKit::_tree_fill(*sup_tree, table_rows);
}

void SuppliersScreen::draw_cards(const std::vector<const Record*>& shown) {
    if (!sup_sum) return;
    // The children are collected first, because destroying a widget while walking the list it
    // belongs to would upset the walk.
    std::vector<ui::Widget*> old;
    for (const auto& child : sup_sum->children()) old.push_back(child.get());
    for (ui::Widget* w : old) w->destroy();
    // Totals cover the narrowed rows, so the cards change with the search. The advance is already
    // positive here and needs no sign change.
    const SupplierTotals totals = supplier_totals(shown);
    Look& look = ctx_.look();
    _mini_stat(look, sup_sum, 0, "🏢  Firma sayı", std::to_string(totals.count));
    _mini_stat(look, sup_sum, 1, "📃  Ümumi borcumuz", fmt_money(totals.debt), COLOR_RED);
    _mini_stat(look, sup_sum, 2, "💵  Avans (artıq ödəniş)", fmt_money(totals.advance), COLOR_EMERALD);
}

// The entry for windows and page callbacks that hold just a context: it does nothing when no
// suppliers page is live.
void _suppliers_refresh(AppContext& ctx, bool reload) {
    if (SuppliersScreen* screen = SuppliersScreen::live(ctx)) screen->_suppliers_refresh(reload);
}

}  // namespace varokan::app
