// The expenses screen: its page (heading, filters, tiles strip, table card and bars card),
// the row actions and the deletion.
#include "app/screens/expenses/expenses_screen.h"

#include <utility>
#include <vector>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/live_screens.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/expenses/expense_form.h"
#include "app/screens/expenses/expense_rows.h"
#include "app/screens/pos/font_spec.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/option_records.h"
#include "ui/scrollable_frame.h"
#include "ui/window_exists.h"

namespace varokan::app {

// Builds the expenses page inside the widget given to build() and refills it from the store.
// show_expenses() lays out the page, registers the screen with LiveScreens and runs the first
// refresh. After that a filter change, a pause in typing or a deletion leads to
// _expenses_refresh(), which reads the filters, queries the store and replaces tiles, bars, table
// rows and _exp_by_id together. The refresh and row callbacks hold the context, not the screen,
// and look the screen up through live(), so one that fires after the page has gone does nothing.
ExpensesScreen::~ExpensesScreen() { LiveScreens<ExpensesScreen>::leave(ctx_, this); }

// A registered screen counts as live only while its table does. exp_tree is a plain pointer that
// can outlast its widget, so the test asks for a window under the path saved by table() and does
// not follow the pointer.
ExpensesScreen* ExpensesScreen::live(const AppContext& ctx) {
    ExpensesScreen* screen = LiveScreens<ExpensesScreen>::of_context(ctx);
    if (screen == nullptr) return nullptr;
    return screen->exp_tree && ui::window_exists(screen->tree_path_) ? screen : nullptr;
}

// Callbacks that have only the context come in here. Inside ExpensesScreen the member of the same
// name hides this function, so calls to it there are written app::_expenses_refresh(ctx).
void _expenses_refresh(AppContext& ctx) {
    if (ExpensesScreen* screen = ExpensesScreen::live(ctx)) screen->_expenses_refresh();
}

void ExpensesScreen::build(ui::Widget* parent) {
    area_ = parent;
    show_expenses();
}

void ExpensesScreen::show_expenses() {
    ctx_._clear_content();
    // These point at widgets of the previous page. While exp_tree is null, live() does not return
    // this screen, so a refresh arriving before table() has run stops at its first check.
    exp_search = nullptr;
    exp_period = exp_cat = nullptr;
    exp_sum = nullptr;
    exp_tree = nullptr;
    exp_info = nullptr;
    exp_cats = nullptr;
    _exp_by_id.clear();
    if (!area_) return;
    auto* outer = area_->make<ui::Frame>(TRANSPARENT);
    outer->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 20},
                       {"pady", Record::array({14, 16})}});
    outer->columnconfigure(0, Record{{"weight", 1}});
    outer->rowconfigure(3, Record{{"weight", 1}});
    header(outer);
    filters(outer);
    exp_sum = outer->make<ui::Frame>(TRANSPARENT);
    exp_sum->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 10})}});
    body(outer);
    // Must follow body(), because live() needs the exp_tree and tree_path_ set there, and must
    // precede the refresh, which returns at once unless live() finds this screen.
    LiveScreens<ExpensesScreen>::enter(ctx_, this);
    _expenses_refresh();
}

void ExpensesScreen::header(ui::Widget* outer) {
    Look& look = ctx_.look();
    auto* head = outer->make<ui::Frame>(TRANSPARENT);
    head->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 10})}});
    head->make<ui::Label>(Record{{"text", "Sair xərclər"}, {"font", font_spec(22, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    head->make<ui::Label>(Record{{"text", "  komunal, icarə, əmək haqqı və digər ödənişlər"},
                                 {"font", font_spec(12)},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}, {"pady", Record::array({8, 0})}});
    AppContext& ctx = ctx_;
    head->make<ui::Button>(Record{{"text", "＋  Yeni xərc"}, {"width", 150}, {"height", 40},
                                  {"corner_radius", 12}, {"font", font_spec(13, true)},
                                  {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}},
                           [&ctx] { _expense_form(ctx); })
        ->pack(Record{{"side", "right"}});
}

void ExpensesScreen::filters(ui::Widget* outer) {
    Look& look = ctx_.look();
    AppContext& ctx = ctx_;
    auto* bar = outer->make<ui::Frame>(TRANSPARENT);
    bar->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 10})}});
    const auto refresh_now = [&ctx](const std::string&) { app::_expenses_refresh(ctx); };
    // The entry for all categories comes first; _expenses_refresh() compares the choice with this
    // same constant to leave the category condition empty. A refresh does not reread the list of
    // names.
    Texts categories{ALL_EXPENSE_CATEGORIES};
    for (const Record& name : ctx_.shop_store()->expense_categories()) categories.push_back(text_of(name));
    exp_cat = bar->make<ui::OptionMenu>(
        Record{{"values", categories}, {"width", 200}, {"height", 40}, {"corner_radius", 10}}, refresh_now);
    exp_cat->set(ALL_EXPENSE_CATEGORIES);
    // Packing order decides the places: this menu takes the right edge, the period menu stands to
    // its left, and the search field stretches over the rest.
    exp_cat->pack(Record{{"side", "right"}});
    exp_period = bar->make<ui::OptionMenu>(
        Record{{"values", EXPENSE_PERIODS()}, {"width", 140}, {"height", 40}, {"corner_radius", 10}},
        refresh_now);
    exp_period->set("Bu ay");
    exp_period->pack(Record{{"side", "right"}, {"padx", 10}});
    exp_search = bar->make<ui::Entry>(
        Record{{"placeholder_text", "Qeyd, kateqoriya və ya alt bölmə (məs. Tofiq) axtar..."},
               {"height", 40}, {"corner_radius", 12}, {"fg_color", look._card()},
               {"border_color", look._border()}, {"text_color", look._text()}});
    exp_search->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    // A burst of keys costs one refresh, the pause after the last of them.
    exp_search->bind("<KeyRelease>", [&ctx](const ui::Event&) {
        // The page may go within the SEARCH_MS wait; the late call then finds no live screen and
        // does nothing.
        ctx.tables()._debounced("exp", [&ctx] { app::_expenses_refresh(ctx); }, SEARCH_MS);
        return ui::Flow::Go;
    }, true);
}

void ExpensesScreen::body(ui::Widget* outer) {
    Look& look = ctx_.look();
    auto* body = outer->make<ui::Frame>(TRANSPARENT);
    body->grid(Record{{"row", 3}, {"column", 0}, {"sticky", "nsew"}});
    body->rowconfigure(0, Record{{"weight", 1}});
    // The shared uniform group holds the two cards at 3 to 2 whatever their contents ask for: a
    // width of 1000 splits into 600 and 400.
    body->columnconfigure(0, Record{{"weight", 3}, {"uniform", "exp"}});
    body->columnconfigure(1, Record{{"weight", 2}, {"uniform", "exp"}});
    auto* left = body->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    left->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", Record::array({0, 10})}});
    left->columnconfigure(0, Record{{"weight", 1}});
    left->rowconfigure(0, Record{{"weight", 1}});
    table(left);
    auto* right = body->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    right->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "nsew"}});
    right->make<ui::Label>(Record{{"text", "Kateqoriyalar üzrə"}, {"font", font_spec(16, true)},
                                  {"text_color", look._text()}, {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({14, 6})}});
    exp_cats = right->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    exp_cats->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 8}, {"pady", Record::array({0, 10})}});
}

void ExpensesScreen::table(ui::Widget* card) {
    TableKit& kit = ctx_.tables();
    auto [frame, tree] = kit._fast_table(card, expense_columns());
    frame->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 14},
                       {"pady", Record::array({14, 4})}});
    exp_tree = tree;
    kit._tree_fit_when_narrow(*tree, [] { return expense_narrow_columns(); });
    tree_path_ = tree->path();
    AppContext& ctx = ctx_;
    const auto edit_row = [&ctx](const std::string& id) {
        if (ExpensesScreen* s = live(ctx)) s->edit(id);
    };
    // The table hands back only an id, so the record for the question comes from _exp_by_id, as
    // the last refresh left it. An id that is no longer listed is ignored.
    const auto delete_row = [&ctx](const std::string& id) {
        ExpensesScreen* s = live(ctx);
        if (!s) return;
        const auto it = s->_exp_by_id.find(id);
        if (it != s->_exp_by_id.end()) s->_expense_delete(it->second);
    };
    // One list feeds both the row actions and the buttons under the table, so the two offer the
    // same tasks in the same order.
    const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> tasks = {
        {"✏️  Düzəlt", edit_row}, {"🗑  Sil", delete_row}};
    std::vector<TableKit::RowAction> actions;
    std::vector<TableKit::RowButton> buttons;
    for (const auto& [text, fn] : tasks) {
        actions.push_back({text, fn, {}});
        // rfind with position 0 can match only at the very start, which makes it a "begins with"
        // test: the delete button alone gets the red colour.
        buttons.push_back({text, fn, text.rfind("🗑", 0) == 0 ? COLOR_RED : ""});
    }
    // edit_row returns nothing, while this handler has to answer with a Flow, hence the wrapper.
    kit._tree_actions(*tree, actions, [edit_row](const std::string& id) {
        edit_row(id);
        return ui::Flow::Break;
    });
    auto* bar = card->make<ui::Frame>(TRANSPARENT);
    bar->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "ew"}, {"padx", 16}, {"pady", Record::array({2, 10})}});
    exp_info = bar->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", ctx_.look()._muted()}});
    exp_info->pack(Record{{"side", "left"}});
    kit._tree_buttons(bar, *tree, buttons, false);
}

// Today's date is taken at each call, so a page left open past midnight uses the new day from its
// next refresh on. Before the build there is no menu and an empty period name is passed.
std::pair<std::string, std::string> ExpensesScreen::_expense_range() const {
    return expense_period_bounds(exp_period ? exp_period->get() : "", local_today());
}

void ExpensesScreen::_expenses_refresh() {
    if (live(ctx_) != this) return;
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    // The children are copied to plain pointers first, because destroying one can change the very
    // list being walked.
    for (ui::Widget* holder : {static_cast<ui::Widget*>(exp_sum), static_cast<ui::Widget*>(exp_cats)}) {
        std::vector<ui::Widget*> old;
        for (const auto& child : holder->children()) old.push_back(child.get());
        for (ui::Widget* child : old) child->destroy();
    }
    const auto [start, end] = _expense_range();
    const std::string cat = exp_cat->get();
    const Record category = cat == ALL_EXPENSE_CATEGORIES ? Record("") : Record(cat);
    const Record q = trim(exp_search->get());
    // Both queries take the same period, category and search text, but only the list is limited.
    // If more than EXPENSE_LIST_ROWS expenses match, the table stops there while the sums cover
    // them all, and the line below the table is given both counts.
    const Records listed = store->list_expenses(start, end, category, q, EXPENSE_LIST_ROWS);
    const Record totals = store->expense_totals(start, end, category, q);
    // Checked again because the page may have gone during the store calls, and everything below
    // writes to its widgets.
    if (live(ctx_) != this) return;
    tiles(totals);
    bars(totals);
    _exp_by_id.clear();
    std::vector<TableRow> rows;
    rows.reserve(listed.size());
    for (const Record& e : listed) {
        // Keyed by the id as text, the form in which the row callbacks receive it. Should an id
        // come twice, the later record stays.
        _exp_by_id[text_of(member(e, "id"))] = e;
        rows.push_back(expense_table_row(e));
    }
    TableKit::_tree_fill(*exp_tree, rows);
    exp_info->configure(Record{
        {"text", expense_count_line(listed.size(), static_cast<int64_t>(number_of(totals["count"], 0)))}});
}

void ExpensesScreen::edit(const std::string& id) {
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    // Read afresh: the list may be older than the expense; one deleted meanwhile opens nothing.
    const Record e = store->get_expense(id);
    if (e.is_object()) _expense_form(ctx_, false, e);
}

// A refusal can arrive in two ways, as a non-null return value or as a PermissionError; both end
// up in refusal and are shown by the same error box. Null means the store did not refuse. Other
// exceptions pass on to the caller.
void ExpensesScreen::_expense_delete(const Record& e) {
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    Dialogs& dialogs = ctx_.dialogs();
    const std::string question = text_of(member(e, "category")) + " — " + fmt_money(member(e, "amount")) +
                                 "\n\nSilinsin?";
    if (!dialogs.ask_yes_no("Xərci sil", question)) return;
    // Held apart from the object so that the refresh after the error box goes by the context to
    // whichever screen is live then.
    AppContext& ctx = ctx_;
    Record refusal;
    try {
        refusal = store->delete_expense(member(e, "id"));
    } catch (const PermissionError& err) {
        refusal = err.what();
    }
    if (!refusal.is_null()) dialogs.error("Xəta", text_of(refusal));
    // Runs after a refusal too, so the table shows what the store holds now.
    app::_expenses_refresh(ctx);
}

}  // namespace varokan::app
