// The customers screen: its page, header buttons, search entry, debtors filter, table with
// its row tasks, and the refresh that fills the totals line and the table from the store.
#include "app/screens/customers/customers_screen.h"

#include <utility>

#include "app/app_context.h"
#include "app/kits/live_screens.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/customers/customer_rows.h"
#include "app/screens/customers/customer_windows.h"
#include "app/screens/messaging/birthdays_panel.h"
#include "app/screens/messaging/winback_panel.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receipt/whatsapp.h"
#include "app/shell/screen_memory.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/option_records.h"
#include "ui/label.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned. The comparison is by bytes, which also works for an emoji prefix in UTF-8.
bool starts_with(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

// Ends the registration that show_customers() makes with enter(), so a timer or window that
// outlives this object no longer finds it through live().
CustomersScreen::~CustomersScreen() {
    LiveScreens<CustomersScreen>::leave(ctx_, this);
}

// Callbacks keep the context and ask here for the screen when they run, instead of holding a
// screen pointer. The table is checked by its remembered path and not through cust_tree, because
// that pointer stays non-null after the page's widgets are destroyed and must not be followed
// then.
CustomersScreen* CustomersScreen::live(const AppContext& ctx) {
    CustomersScreen* screen = LiveScreens<CustomersScreen>::of_context(ctx);
    if (screen == nullptr) return nullptr;
    return screen->cust_tree && ui::window_exists(screen->tree_path_) ? screen : nullptr;
}

void CustomersScreen::build(ui::Widget* parent) {
    area_ = parent;
    show_customers();
}

// An id that the last refresh did not bring gives a record holding the id alone. The caller
// therefore always gets an object with an id, never a null record.
Record CustomersScreen::record_of(const std::string& cid) const {
    const auto it = _cust_by_id.find(cid);
    return it == _cust_by_id.end() ? Record{{"id", cid}} : it->second;
}

std::vector<CustomersScreen::RowTask> CustomersScreen::row_tasks() const {
    // The tasks capture the context and not this screen, since they are stored in widgets and may
    // run after the screen has been replaced.
    AppContext& ctx = ctx_;
    // Each task takes the row's record as the list shows it now.
    auto with_record = [&ctx](void (*open)(AppContext&, const Record&)) {
        // The record is looked up at the click, not when the task is made, so a refresh in between
        // is taken into account. Without a live screen the window still opens with the bare id.
        return [&ctx, open](const std::string& cid) {
            const CustomersScreen* screen = live(ctx);
            open(ctx, screen ? screen->record_of(cid) : Record{{"id", cid}});
        };
    };
    // The order and the texts matter to table(): it takes the first task as the row's opening
    // action and recognises the debt task by its leading emoji.
    std::vector<RowTask> tasks{
        {"👁  Alış tarixçəsi", with_record(&_customer_card)},
        {"✎  Düzəlt", with_record(&_customer_form)},
        {"💰  Borc / ödəniş", with_record(&_customer_debt_card)},
    };
    if (ctx_._is_admin()) tasks.push_back({"🎁  Bonus balansı", with_record(&_customer_set_bonus)});
    return tasks;
}

void CustomersScreen::show_customers() {
    ctx_._clear_content();
    // The old page's widget pointers are dropped before anything new is built. With cust_tree
    // null, live() does not return this screen while the page is half made. Forgetting the timer
    // id does not cancel the timer; if it fires later it goes through live() like every other
    // callback.
    cust_search = nullptr;
    cust_debtors = nullptr;
    cust_info = nullptr;
    cust_tree = nullptr;
    search_job_.clear();
    _cust_by_id.clear();
    if (!area_) return;
    auto* outer = area_->make<ui::Frame>(TRANSPARENT);
    outer->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 20},
                       {"pady", Record::array({14, 16})}});
    outer->columnconfigure(0, Record{{"weight", 1}});
    // Only the third row, the card with the table, takes spare height. The header and the search
    // entry keep their own.
    outer->rowconfigure(2, Record{{"weight", 1}});
    header(outer);
    Look& look = ctx_.look();
    cust_search = outer->make<ui::Entry>(Record{{"placeholder_text", "Ad və ya telefon nömrəsi axtar..."},
                                                {"height", 40},
                                                {"corner_radius", 12},
                                                {"fg_color", look._card()},
                                                {"border_color", look._border()},
                                                {"text_color", look._text()}});
    cust_search->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 10})}});
    AppContext& ctx = ctx_;
    // The release of a key is used because the entry already contains the typed character by then.
    cust_search->bind("<KeyRelease>", [&ctx](const ui::Event&) {
        if (CustomersScreen* screen = live(ctx)) screen->on_key();
        return ui::Flow::Go;
    }, true);
    auto* card = outer->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "nsew"}});
    card->columnconfigure(0, Record{{"weight", 1}});
    card->rowconfigure(1, Record{{"weight", 1}});
    table(card);
    // Registration comes after table(), which sets the pointer and path that live() tests, and
    // before the first refresh, which returns at once unless live() gives this very screen. In
    // another order the list would open empty.
    LiveScreens<CustomersScreen>::enter(ctx_, this);
    _customers_refresh();
}

void CustomersScreen::header(ui::Widget* outer) {
    Look& look = ctx_.look();
    auto* head = outer->make<ui::Frame>(TRANSPARENT);
    head->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 8})}});
    AppContext& ctx = ctx_;
    // The title is packed first, so a narrow window squeezes the subtitle, not the title.
    head->make<ui::Label>(Record{{"text", "Müştərilər"}, {"font", font_spec(22, true)}, {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    // From the right edge inwards.
    const std::vector<std::pair<Record, std::function<void()>>> buttons{
        {Record{{"text", "＋  Yeni müştəri"}, {"width", 150}, {"fg_color", COLOR_EMERALD},
                {"hover_color", COLOR_EMERALD_HOVER}},
         [&ctx] { _customer_form(ctx, nullptr); }},
        {Record{{"text", "🎂  Ad günləri"}, {"width", 130}, {"fg_color", WA_GREEN}, {"hover_color", WA_GREEN_HOVER}},
         [&ctx] { _birthdays_panel(ctx); }},
        {Record{{"text", "🔔  Geri qaytar"}, {"width", 140}, {"fg_color", COLOR_AMBER},
                {"hover_color", "#d97706"}, {"text_color", "#1a1203"}},
         [&ctx] { _winback_panel(ctx); }},
        {Record{{"text", "📥  Excel-dən"}, {"width", 120}, {"fg_color", COLOR_BLUE}},
         [&ctx] { _customers_import(ctx); }},
    };
    for (const auto& [options, run] : buttons) {
        // Each button starts from its own options and gets the shared size and font on a copy,
        // because the list is const.
        Record kw = options;
        kw["height"] = 40;
        kw["corner_radius"] = 12;
        kw["font"] = font_spec(13, true);
        head->make<ui::Button>(kw, run)->pack(Record{{"side", "right"}, {"padx", Record::array({8, 0})}});
    }
    // A one-shot request of the dashboard's debtors tile.
    bool& preset = ctx_.memory().dash.page.cust_preset_debtors;
    // The flag is copied and reset through the reference before the check box exists, so the next
    // visit starts unfiltered unless it is requested again.
    const bool debtors_first = preset;
    preset = false;
    // Inside the class the plain name means the member without arguments, so the free function
    // needs its app:: qualifier. It finds the live screen itself.
    cust_debtors = head->make<ui::CheckBox>(
        Record{{"text", "Yalnız borclular"}, {"font", font_spec(12)}, {"checkbox_width", 20},
               {"checkbox_height", 20}, {"text_color", look._text()}},
        [&ctx] { app::_customers_refresh(ctx); });
    // The box is ticked before show_customers() runs its first refresh, so the first query already
    // carries the filter.
    if (debtors_first) cust_debtors->select();
    cust_debtors->pack(Record{{"side", "right"}, {"padx", Record::array({0, 14})}});
    static const char* const SUBTITLE = "  bonus balansları və alış tarixçəsi";
    auto* sub = head->make<ui::Label>(Record{{"text", SUBTITLE}, {"font", font_spec(12)}, {"text_color", look._muted()}});
    sub->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
    // The subtitle shows whole or not at all: a narrow window would leave a piece of it.
    const int whole = sub->req_width();
    head->bind(
        "<Configure>",
        [head, sub, whole](const ui::Event& e) {
            int others = 0;
            // Every other child counts with its requested width plus 10 scaled pixels for its
            // padding. With a header of 1000, others adding up to 780 and a subtitle of 230, only
            // 220 remain and the subtitle goes blank; at 1010 it returns.
            for (const auto& child : head->children())
                if (child.get() != sub) others += child->req_width() + child->px(10);
            const std::string want = e.width - others >= whole ? SUBTITLE : "";
            // Changing the text can cause another layout event, so it is set only when it differs;
            // otherwise the handler could keep triggering itself.
            if (sub->cget("text") != want) sub->configure(Record{{"text", want}});
            return ui::Flow::Go;
        },
        true);
}

void CustomersScreen::table(ui::Widget* card) {
    TableKit& kit = ctx_.tables();
    auto [frame, tree] = kit._fast_table(card, customer_columns());
    frame->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "nsew"}, {"padx", 14},
                       {"pady", Record::array({14, 4})}});
    cust_tree = tree;
    // The columns shrink to the window's width: there is no sideways scrolling to reach a cut one.
    kit._tree_fit_when_narrow(*tree, [] { return customer_columns(); });
    tree_path_ = tree->path();
    tree->call("tag", {"configure", "debt", "-foreground", COLOR_RED});
    tree->call("tag", {"configure", "bonus", "-foreground", COLOR_EMERALD});
    std::vector<TableKit::RowAction> actions;
    std::vector<TableKit::RowButton> buttons;
    // The row menu and the button bar are filled from one list, so both offer the same tasks to
    // the same user.
    for (const RowTask& task : row_tasks()) {
        actions.push_back({task.text, task.run, {}});
        buttons.push_back({task.text, task.run, starts_with(task.text, "💰") ? COLOR_RED : ""});
    }
    // front() needs a non-empty list, and row_tasks() gives at least three entries. The function
    // is copied because the local vector ends with this method.
    const auto open_card = actions.front().fn;
    kit._tree_actions(*tree, actions, [open_card](const std::string& cid) {
        open_card(cid);
        return ui::Flow::Break;
    });
    // The totals line stands over the buttons: with all of them a narrow window has no room
    // for it beside them.
    cust_info = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", ctx_.look()._muted()}});
    cust_info->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "w"}, {"padx", 18}, {"pady", Record::array({2, 4})}});
    auto* bar = card->make<ui::Frame>(TRANSPARENT);
    bar->grid(Record{{"row", 3}, {"column", 0}, {"sticky", "ew"}, {"padx", 16}, {"pady", Record::array({0, 10})}});
    kit._tree_buttons(bar, *tree, buttons, false);
}

void CustomersScreen::on_key() {
    ui::Widget& root = ctx_.tables().root();
    // Each key replaces the waiting timer. Keys at 0, 100 and 200 ms lead to a single refresh at
    // about 450 ms. The timer belongs to the root window, so it does not depend on the page's
    // widgets.
    if (!search_job_.empty()) root.after_cancel(search_job_);
    AppContext& ctx = ctx_;
    search_job_ = root.after(SEARCH_MS, [&ctx] {
        if (CustomersScreen* screen = live(ctx)) {
            // The id is forgotten before the refresh because this timer has fired; the next key
            // must not try to cancel it.
            screen->search_job_.clear();
            screen->_customers_refresh();
        }
    });
}

void CustomersScreen::_customers_refresh() {
    if (live(ctx_) != this) return;
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    const Record overview = store->customers_overview(trim(cust_search->get()), cust_debtors->get());
    // Checked again after the store call, because the widgets are used from here on and must still
    // belong to the page on screen.
    if (live(ctx_) != this) return;
    cust_info->configure(Record{{"text", customers_totals_line(overview)}});
    // The map is rebuilt from the same rows as the table, so record_of() answers with what the
    // list shows. Keys are the ids as text, the form in which row tasks receive them.
    _cust_by_id.clear();
    std::vector<TableRow> rows;
    for (const Record& c : overview["rows"]) {
        _cust_by_id[text_of(member(c, "id"))] = c;
        rows.push_back(customer_table_row(c));
    }
    TableKit::_tree_fill(*cust_tree, rows);
}

void _customers_refresh(AppContext& ctx) {
    if (CustomersScreen* screen = CustomersScreen::live(ctx)) screen->_customers_refresh();
}

}  // namespace varokan::app
