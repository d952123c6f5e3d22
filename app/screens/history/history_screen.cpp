// The sales history screen: its layout, controls and row actions, and the refresh that
// fills its figures and its list from the store.
#include "app/screens/history/history_screen.h"

#include <algorithm>
#include <vector>

#include "app/background/background_work.h"
#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/menu_width.h"
#include "app/kits/stat_tiles.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/history/sale_undo.h"
#include "app/screens/pos/font_spec.h"
#include "store/editions.h"
#include "store/sales_reading.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/window_exists.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

// Builds the page in show_history; from then on a change of search, menu or calendar ends in
// _refresh_history, which makes a filter of the controls and reads the sales. A text search is
// read by a background job that collect polls when the store gives a reader path; other reads run
// on the spot in read_here. Both ways meet in show_read, which fills the tiles, the list and the
// info line. _hist_asked numbers the refreshes so that an overtaken read is dropped. Row actions
// fetch the sale again by its row id before they hand it on.
constexpr int SEARCH_DEBOUNCE_MS = 250;
// How often a search read in the background is looked at.
constexpr int READ_POLL_MS = 15;

const ColumnDefs& history_columns() {
    static const ColumnDefs cols{{"t", "Tarix", 110, "w", false},
                                 {"id", "Çek №", 100, "w", false},
                                 {"it", "Məhsullar", 360, "w", true},
                                 {"c", "Kassir", 130, "w", false},
                                 {"p", "Ödəniş", 90, "w", false},
                                 {"s", "Məbləğ", 100, "e", false},
                                 {"st", "Status", 170, "w", false}};
    return cols;
}

constexpr int MENU_WIDTH = 150;   // a filter menu's width, at least

}  // namespace

// Clears the pointer that self_ shares, not self_ itself: callbacks still waiting hold copies of
// self_ and find null from now on.
HistoryScreen::~HistoryScreen() { *self_ = nullptr; }

// The callback captures a copy of self_ instead of `this`, so it can outlive the screen and then
// does nothing. Test and call are not locked together, so it has to run on the thread that
// destroys the screen.
ui::Callback HistoryScreen::while_alive(std::function<void(HistoryScreen&)> fn) {
    return [self = self_, fn = std::move(fn)] {
        if (*self) fn(**self);
    };
}

void HistoryScreen::build(ui::Widget* parent) { show_history(parent); }

// The order matters: sees_all_ is set before build_header picks its subtitle, the two rights
// before build_list picks its buttons, and the refresh comes last because it fills the summary,
// the tree and the info label made above it.
void HistoryScreen::show_history(ui::Widget* parent) {
    if (!parent) return;
    auto* page = parent->make<ui::Frame>(transparent());
    page->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 24}, {"pady", 24}});
    page->columnconfigure(0, Record{{"weight", 1}});
    // Row 3 holds the list card, which takes the spare height; the header, filters and tiles keep
    // their own.
    page->rowconfigure(3, Record{{"weight", 1}});
    const std::string role = ctx_._role();
    sees_all_ = sees_all(role);
    build_header(page);
    build_filters(page);
    hist_summary = page->make<ui::Frame>(transparent());
    hist_summary->grid(
        Record{{"row", 2}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 12})}});
    // One column for each tile of fill_summary; the shared "uniform" group keeps them equally wide
    // whatever their texts.
    for (int col = 0; col < 4; ++col)
        hist_summary->columnconfigure(col, Record{{"weight", 1}, {"uniform", "hs"}});
    may_refund_ = can_refund(role);
    is_admin_ = ctx_._is_admin();
    build_list(page);
    // _refresh_history returns early without a store, and the ids of an earlier list would then
    // stay behind.
    _hist_refunded.clear();
    _refresh_history();
}

void HistoryScreen::build_header(ui::Widget* page) {
    Look& look = ctx_.look();
    auto* head = page->make<ui::Frame>(transparent());
    head->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}});
    head->make<ui::Label>(Record{
            {"text", "Satış Tarixçəsi"}, {"font", font_spec(26, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}});
    const std::string subtitle = sees_all_ ? "Bütün satışlar, çeklər və qaytarmalar"
                                           : "Sizin satışlarınız və çekləriniz";
    head->make<ui::Label>(
            Record{{"text", subtitle}, {"font", font_spec(14)}, {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"pady", Record::array({2, 14})}});
}

void HistoryScreen::build_filters(ui::Widget* page) {
    Look& look = ctx_.look();
    auto* bar = page->make<ui::Frame>(transparent());
    bar->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 12})}});

    // The entry is given just the variable's name; the object lives in the member, from which
    // _history_filters reads the text.
    hist_search_var = std::make_unique<ui::Variable>("");
    search_entry = bar->make<ui::Entry>(Record{{"textvariable", hist_search_var->name()},
                                               {"placeholder_text", "Çek № və ya məhsul adı..."},
                                               {"font", font_spec(14)},
                                               {"height", 40},
                                               {"corner_radius", 12},
                                               {"fg_color", look._card()},
                                               {"border_color", look._border()},
                                               {"text_color", look._text()}});
    search_entry->pack(Record{
        {"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", Record::array({0, 10})}});
    // The refresh is delayed, so it goes through while_alive: the screen may be gone when its time
    // comes. The menus below refresh at once.
    search_entry->bind("<KeyRelease>", [this](const ui::Event&) {
        ctx_.tables()._debounced("hist", while_alive([](HistoryScreen& s) { s._refresh_history(); }),
                                 SEARCH_DEBOUNCE_MS);
        return ui::Flow::Go;
    });

    // `var` refers to the member itself, so each call fills the variable that _history_filters
    // reads later. The first value is the starting choice, which is the one without a condition
    // for payment and status, and today for the period.
    auto menu = [&](std::unique_ptr<ui::Variable>& var, const Texts& values) {
        var = std::make_unique<ui::Variable>(values.front());
        auto* m = bar->make<ui::OptionMenu>(Record{{"values", values},
                                                   {"variable", var->name()},
                                                   {"width", menu_width(values, font_spec(13), bar->scaling(), MENU_WIDTH)},
                                                   {"height", 40},
                                                   {"corner_radius", 12},
                                                   {"font", font_spec(13)}},
                                            [this](const std::string&) { _refresh_history(); });
        m->pack(Record{{"side", "left"}, {"padx", Record::array({0, 8})}});
        return m;
    };
    period_menu = menu(hist_period_var, HIST_PERIODS());
    // The period menu has just gone back to today, so a range picked on an earlier page must not
    // come up in the calendar.
    _hist_range.reset();
    // The handler reads range_button when pressed, not when made, so the assignment is done by
    // then.
    range_button = bar->make<ui::Button>(Record{{"text", "📅"},
                                                {"width", 46},
                                                {"height", 40},
                                                {"corner_radius", 12},
                                                {"fg_color", look._card()},
                                                {"hover_color", look._border()},
                                                {"text_color", look._text()},
                                                {"font", font_spec(16)}},
                                         [this] { hist_open(range_button); });
    range_button->pack(Record{{"side", "left"}, {"padx", Record::array({0, 8})}});
    pay_menu = menu(hist_pay_var, HIST_PAYMENTS());
    status_menu = menu(hist_status_var, HIST_STATUSES());
}

void HistoryScreen::build_list(ui::Widget* page) {
    Look& look = ctx_.look();
    auto* card =
        page->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->grid(Record{{"row", 3}, {"column", 0}, {"sticky", "nsew"}});
    card->columnconfigure(0, Record{{"weight", 1}});
    card->rowconfigure(1, Record{{"weight", 1}});

    TableKit& kit = ctx_.tables();
    auto [frame, tree] = kit._fast_table(card, history_columns());
    hist_tree = tree;
    frame->grid(Record{{"row", 1},
                       {"column", 0},
                       {"sticky", "nsew"},
                       {"padx", 14},
                       {"pady", Record::array({14, 4})}});

    // The row menu and the buttons under the list share these three handlers, so both ways of
    // starting an action obey the same checks.
    const auto view = [this](const std::string& iid) { _hist_view(iid); };
    const auto refund = [this](const std::string& iid) { _hist_refund(iid); };
    const auto del = [this](const std::string& iid) { _hist_del(iid); };
    // The refund entry carries _hist_may_refund to be asked about the row. The button further down
    // has no such test, which is why _hist_refund asks again.
    std::vector<TableKit::RowAction> actions{
        {"👁  Çekə bax", view, {}},
        {"↩  Qaytar", refund, [this](const std::string& iid) { return _hist_may_refund(iid); }}};
    if (is_admin_) actions.push_back({"🗑  Çeki sil", del, {}});
    kit._tree_actions(*tree, actions, [this](const std::string& iid) {
        _hist_view(iid);
        return ui::Flow::Break;
    });

    auto* bar = card->make<ui::Frame>(transparent());
    bar->grid(Record{{"row", 2},
                     {"column", 0},
                     {"sticky", "ew"},
                     {"padx", 16},
                     {"pady", Record::array({0, 10})}});
    hist_info = bar->make<ui::Label>(
        Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", look._muted()}});
    hist_info->pack(Record{{"side", "left"}});
    // Here the right decides whether a button exists at all; the state of the chosen row is left
    // to the handlers.
    std::vector<TableKit::RowButton> buttons{{"👁  Çek", view, ""}};
    if (may_refund_) buttons.push_back({"↩  Qaytar", refund, COLOR_RED});
    if (is_admin_) buttons.push_back({"🗑  Sil", del, COLOR_RED});
    kit._tree_buttons(bar, *tree, buttons, false);
}

// ----- The controls -----

void HistoryScreen::hist_open(ui::Widget* btn) {
    std::optional<Day> a, b;
    // The range picked last is offered again, even if a preset was chosen since.
    if (_hist_range) {
        a = _hist_range->first;
        b = _hist_range->second;
    }
    // The answer may come after the screen is gone, so the handler holds self_ and tests it.
    // while_alive does not fit here because its callback takes no days.
    ctx_.kits().calendar()._date_range_pick(
        btn, a, b, [cb = self_](std::optional<Day> first, std::optional<Day> last) {
            if (*cb) (*cb)->hist_pick(first, last);
        });
}

void HistoryScreen::hist_pick(std::optional<Day> a, std::optional<Day> b) {
    // No first day means the range was given up: the list goes to all time, not back to today.
    if (!a) {
        _hist_range.reset();
        hist_period_var->set(std::string(HIST_ALL_TIME));
    } else {
        // A single picked day stands for both ends.
        const auto [first, last] = ordered(*a, b.value_or(*a));
        _hist_range = std::make_pair(first, last);
        // This label equals no preset, and that is how history_filters knows to use the range. The
        // range and the label must therefore change together.
        hist_period_var->set(range_label(first, last));
    }
    _refresh_history();
}

Record HistoryScreen::_history_filters() const {
    HistoryControls c;
    // A control that is not built yet counts as its starting value, so this can be called at any
    // stage of the build.
    c.period = hist_period_var ? hist_period_var->get() : std::string(HIST_TODAY);
    c.range = _hist_range;
    if (hist_pay_var) c.payment = hist_pay_var->get();
    if (hist_status_var) c.status = hist_status_var->get();
    if (hist_search_var) c.search = hist_search_var->get();
    // Role, login and today's date are read at each call, so "today" moves on when the screen
    // stays open past midnight.
    return history_filters(c, ctx_._role(), text_of(member(ctx_.signed_in_user(), "username")),
                           local_today());
}

// ----- Filling the screen -----

void HistoryScreen::_refresh_history() {
    // A refresh can arrive when the screen object still lives but its tree is already destroyed.
    if (!hist_tree || !ui::window_exists(hist_tree->path())) return;
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    const Record f = _history_filters();
    // Raised before the way of reading is chosen, so that a read on the spot also retires a
    // background search still running. Otherwise the older search would overwrite the newer list.
    const int asked = ++_hist_asked;
    const std::string path = store->reader_path();
    // An empty path means there is nothing to read apart from the store, and the search then runs
    // here like the rest.
    if (!f["q"].is_null() && !path.empty()) {
        read_apart(path, f, asked);
        return;
    }
    read_here(*store, f);
}

void HistoryScreen::read_here(StoreInterface& store, const Record& f) {
    // The figures cover all matching sales, while the query below stops at HISTORY_LIMIT. The info
    // line needs both to say that the list was cut.
    const Record stats =
        store.sales_stats(f["start"], f["end"], f["payment"], f["status"], f["username"], f["q"]);
    const Records sales = store.query_sales(f["start"], f["end"], f["payment"], f["status"],
                                            f["username"], f["q"], HISTORY_LIMIT);
    show_read(stats, sales);
}

void HistoryScreen::read_apart(const std::string& path, const Record& f, int asked) {
    // The values are taken by position, in the same order as in read_here; both readings must use
    // the same conditions.
    const SalesFilter filter{f["start"], f["end"], f["payment"], f["status"], f["username"], f["q"]};
    // The job gets copies of the path and the filter and touches neither the store object nor the
    // screen, so it does not depend on how long they live.
    auto job = std::make_shared<BackgroundJob>(
        [path, filter] { return read_history_apart(path, filter, HISTORY_LIMIT); });
    // The timer holds the job's shared pointer, which keeps the job alive between looks. `f` and
    // `asked` travel along for the fallback and for the test of age.
    hist_tree->after(READ_POLL_MS, while_alive([job, f, asked](HistoryScreen& s) {
                         s.collect(job, f, asked);
                     }));
}

void HistoryScreen::collect(const std::shared_ptr<BackgroundJob>& job, const Record& f, int asked) {
    // A later refresh (another search, a menu, the calendar) has the say now.
    if (asked != _hist_asked || !hist_tree || !ui::window_exists(hist_tree->path())) return;
    // Sets a new timer instead of waiting, so the window stays responsive during a long search.
    if (job->running()) {
        hist_tree->after(READ_POLL_MS, while_alive([job, f, asked](HistoryScreen& s) {
                             s.collect(job, f, asked);
                         }));
        return;
    }
    const Record& read = job->result();
    if (read.contains("err")) {
        // The file could not be read apart: the store reads it, and reports what fails.
        if (StoreInterface* store = ctx_.shop_store()) read_here(*store, f);
        return;
    }
    const Record& sales = member(read, "sales");
    show_read(member(read, "stats"), Records(sales.begin(), sales.end()));
}

// Clearing and refilling happen in one go on the window's thread, so the tiles, rows and info line
// come from the same reading.
void HistoryScreen::show_read(const Record& stats, const Records& sales) {
    StoreInterface* store = ctx_.shop_store();
    fill_summary(stats);

    Look& look = ctx_.look();
    // The tag names must match those set in sale_row and return_row. The colours are set again at
    // each fill, so they follow what the look gives now.
    hist_tree->call("tag", {"configure", "ref", "-foreground", look._muted()});
    hist_tree->call("tag", {"configure", "retrow", "-foreground", COLOR_RED});
    hist_tree->call("tag", {"configure", "mob", "-foreground", COLOR_BLUE});
    _hist_refunded.clear();
    // Called during history_rows for refunded sales whose reason names a new receipt. Without a
    // store it gives null, and returned_part then shows the refund as whole.
    HistoryRows list = history_rows(sales, [store](const std::string& id) {
        return store ? store->get_sale(id) : Record();
    });
    // _hist_may_refund tests this set, so it has to be replaced together with the rows filled
    // next.
    _hist_refunded = std::move(list.refunded);
    TableKit::_tree_fill(*hist_tree, list.rows);
    // The first number is that of the sales, to compare with the matching sales. Ten sales with
    // two return rows fill twelve rows and still count as ten.
    hist_info->configure(Record{
        {"text", history_info(static_cast<int64_t>(sales.size()),
                              static_cast<int64_t>(number_of(member(stats, "rows"))))}});
}

void HistoryScreen::fill_summary(const Record& stats) {
    // The children are copied out first, because destroying one while walking the list would
    // change the list underneath the loop.
    std::vector<ui::Widget*> old;
    for (const auto& child : hist_summary->children()) old.push_back(child.get());
    for (ui::Widget* w : old) w->destroy();
    const auto count = [&](const char* key) {
        return std::to_string(static_cast<int64_t>(number_of(member(stats, key))));
    };
    const auto money_of = [&](const char* key) { return fmt_money(member(stats, key)); };
    Look& look = ctx_.look();
    _mini_stat(look, hist_summary, 0, "📄  Satış sayı", count("count"));
    _mini_stat(look, hist_summary, 1, "💰  Dövriyyə", money_of("revenue"), COLOR_EMERALD);
    _mini_stat(look, hist_summary, 2, "💳  Kartla", money_of("card"));
    _mini_stat(look, hist_summary, 3, "↩  Qaytarılıb (" + count("refund_count") + ")",
               money_of("refund_total"), COLOR_RED);
}

// ----- The row actions -----

bool HistoryScreen::_hist_may_refund(const std::string& row_id) const {
    // A return row needs its own test: its id carries the prefix and so is not found among the
    // refunded sale ids.
    return may_refund_ && !is_return_row(row_id) && !_hist_refunded.count(row_id);
}

Record HistoryScreen::current_sale(const std::string& row_id) const {
    StoreInterface* store = ctx_.shop_store();
    // Either kind of row id will do, since row_sale_id takes the prefix off. On null the user has
    // already been told, and the callers just refresh so that the stale row can go.
    Record sale = store ? store->get_sale(row_sale_id(row_id)) : Record();
    if (sale.is_object()) return sale;
    // Deleted meanwhile from another computer, or not in a client's offline journal.
    ctx_.dialogs().info("Çek", "Bu çek artıq tapılmadı — başqa kompüterdən silinmiş ola bilər.");
    return nullptr;
}

void HistoryScreen::_hist_view(const std::string& row_id) {
    const Record sale = current_sale(row_id);
    if (sale.is_null()) {
        _refresh_history();
        return;
    }
    // From a return row this shows the receipt of the sale it belongs to.
    ctx_.desk()._show_receipt(sale);
}

void HistoryScreen::_hist_refund(const std::string& row_id) {
    if (!_hist_may_refund(row_id)) return;
    const Record sale = current_sale(row_id);
    if (sale.is_null()) {
        _refresh_history();
        return;
    }
    // The refund asks its questions before it calls back, and the screen may be closed by then,
    // hence while_alive.
    refund_from_history(ctx_, sale, while_alive([](HistoryScreen& s) { s._refresh_history(); }));
}

void HistoryScreen::_hist_del(const std::string& sid) {
    // current_sale would take the prefix off and find the sale, so without this test deleting a
    // return row would delete the original receipt.
    if (is_return_row(sid)) {
        ctx_.dialogs().info("Çeki sil", "Bu, qaytarma sətridir. Silmək üçün əsl çeki seçin.");
        return;
    }
    // This right was read when the page was built; delete_from_history asks for it afresh.
    if (!is_admin_) return;
    const Record sale = current_sale(sid);
    if (sale.is_null()) {
        _refresh_history();
        return;
    }
    delete_from_history(ctx_, sale, while_alive([](HistoryScreen& s) { s._refresh_history(); }));
}

}  // namespace varokan::app
