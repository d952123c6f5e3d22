// The receipts tab: its layout, the search and period controls, the row actions and the
// refresh that fills the cards and the table from the store.
#include "app/screens/receiving/receipts_history.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/periods/calendar_kit.h"
#include "app/screens/documents/receipt_doc.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receiving/receipt_cancel.h"
#include "app/screens/receiving/receipt_labels.h"
#include "app/screens/receiving/receiving_lines.h"
#include "app/shell/screen_memory.h"
#include "app/screens/receiving/receipts_summary.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/window_exists.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

// At most this many receipts are listed, the newest first.
constexpr int LIST_LIMIT = 1000;
// The refresh queries the store twice, so typing waits for this pause and does not query at every
// key.
constexpr int SEARCH_DEBOUNCE_MS = 250;
const char* const NOTICE_TITLE = "Qaimə";

// Built at the first call and kept for the program's life, so the reference handed out stays
// valid.
const ColumnDefs& receipt_columns() {
    static const ColumnDefs cols{{"t", "Tarix", 120, "w", false},
                                 {"s", "Firma", 200, "w", true},
                                 {"no", "Qaimə №", 90, "w", false},
                                 {"a", "Məbləğ", 100, "e", false},
                                 {"d", "Ödənilmədi", 100, "e", false},
                                 {"st", "Status", 190, "w", false}};
    return cols;
}

// Asks for the window by its stored path before giving out the pointer, which may lead to a
// destroyed widget once the tab is rebuilt. Callers take null as nothing to do.
template <class W>
W* alive(W* w, const std::string& path) {
    return w && ui::window_exists(path) ? w : nullptr;
}

}  // namespace

ui::Entry* ReceiptsHistory::recv_hist_search() const { return alive(search_, search_path_); }
ui::Button* ReceiptsHistory::_rh_date_btn() const { return alive(date_btn_, date_btn_path_); }
ui::Frame* ReceiptsHistory::recv_hist_sum() const { return alive(sum_, sum_path_); }
ListTable* ReceiptsHistory::recv_hist_tree() const { return alive(tree_, tree_path_); }

// The callback carries a copy of the shared cell self_, not `this`, and looks into it only when it
// runs. A timer or dialog that ends late therefore does nothing when the cell is empty.
ui::Callback ReceiptsHistory::while_alive(std::function<void(ReceiptsHistory&)> fn) {
    return [self = self_, fn = std::move(fn)] {
        if (*self) fn(**self);
    };
}

// Handed to the typing delay and to the cancel and restore steps, which may finish when the tab is
// no longer there.
std::function<void()> ReceiptsHistory::refresher() {
    return while_alive([](ReceiptsHistory& h) { h._recv_history_refresh(); });
}

// The map holds just the rows of the last refresh; an id that is not among them matches no status.
bool ReceiptsHistory::status_is(const std::string& i, const char* status) const {
    const auto it = status_.find(i);
    return it != status_.end() && it->second == status;
}

// ----- Building the tab -----

void ReceiptsHistory::_recv_history(ui::Widget* body) {
    // The former build's pointers are dropped before anything else, so that a return for a null
    // body leaves no tree and a later refresh stops at once.
    search_ = nullptr;
    date_btn_ = nullptr;
    sum_ = nullptr;
    tree_ = nullptr;
    status_.clear();
    build_day_ = local_today();
    // A new build starts on the single day of today, both ends of the range being the same; an
    // earlier period is not kept.
    range_ = std::make_pair(build_day_, build_day_);
    // The rights are read once per build and must be known before build_table, which chooses the
    // bar buttons by them. A right changed later shows when the tab is built again.
    adm_ = ctx_._perm("recv_edit");
    is_admin_ = ctx_._is_admin();
    if (!body) return;
    body->columnconfigure(0, Record{{"weight", 1}});
    body->rowconfigure(0, Record{{"weight", 1}});
    auto* frame = body->make<ui::Frame>(TRANSPARENT);
    frame->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
    frame->columnconfigure(0, Record{{"weight", 1}});
    // Row 2, the table, takes all spare height, while the top bar and the cards keep their own.
    frame->rowconfigure(2, Record{{"weight", 1}});
    build_top_bar(frame);
    sum_ = frame->make<ui::Frame>(TRANSPARENT);
    sum_->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 10})}});
    // The shared "uniform" group holds the three columns to one width whatever their cards
    // contain.
    for (int col = 0; col < 3; ++col) sum_->columnconfigure(col, Record{{"weight", 1}, {"uniform", "rh"}});
    sum_path_ = sum_->path();
    build_table(frame);
    // Runs last because it needs the tree that build_table stores; without one it returns and the
    // tab would stay empty.
    _recv_history_refresh();
}

void ReceiptsHistory::build_top_bar(ui::Widget* frame) {
    Look& look = ctx_.look();
    auto* bar = frame->make<ui::Frame>(TRANSPARENT);
    bar->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 10})}});
    // The period bar is packed first and keeps its width; on a narrow window the search
    // field gives way, its clear button staying whole beside it.
    build_period(bar);
    auto* find = bar->make<ui::Frame>(TRANSPARENT);
    find->pack(Record{{"side", "left"}});
    find->make<ui::Button>(Record{{"text", "✕"},
                                  {"width", 40},
                                  {"height", 40},
                                  {"corner_radius", 12},
                                  {"fg_color", look._card()},
                                  {"hover_color", look._border()},
                                  {"text_color", look._text()}},
                           [this] {
                               // Erasing by code releases no key, so the refresh is called
                               // directly, which also spares the user the typing delay.
                               if (ui::Entry* box = recv_hist_search()) box->erase("0", "end");
                               _recv_history_refresh();
                           })
        ->pack(Record{{"side", "right"}, {"padx", Record::array({4, 0})}});
    search_ = find->make<ui::Entry>(Record{{"placeholder_text", "🔎  Firma, qaimə № və ya mal axtar..."},
                                          {"font", font_spec(14)},
                                          {"height", 40},
                                          {"width", 330},
                                          {"corner_radius", 12},
                                          {"fg_color", look._card()},
                                          {"border_color", look._border()},
                                          {"text_color", look._text()}});
    search_->pack(Record{{"side", "left"}});
    search_path_ = search_->path();
    // The delayed call goes through refresher(), so it may come due after the tab has gone. Go
    // lets the key release reach other handlers as well.
    search_->bind("<KeyRelease>", [this](const ui::Event&) {
        ctx_.tables()._debounced("rh", refresher(), SEARCH_DEBOUNCE_MS);
        return ui::Flow::Go;
    });
}

void ReceiptsHistory::build_period(ui::Widget* bar) {
    Look& look = ctx_.look();
    auto* nav = bar->make<ui::Frame>(TRANSPARENT);
    nav->pack(Record{{"side", "right"}});
    const Record step_look{{"width", 40},
                           {"height", 40},
                           {"corner_radius", 12},
                           {"fg_color", look._card()},
                           {"hover_color", look._border()},
                           {"text_color", look._text()}};
    // This helper captures the locals by reference and may be called only within this function.
    // The handler it gives to the button outlives the function, so it copies `k`: -1 for the left
    // arrow, 1 for the right.
    const auto step_button = [&](const char* text, int k) {
        Record options = step_look;
        options["text"] = text;
        nav->make<ui::Button>(options, [this, k] { rh_step(k); })->pack(Record{{"side", "left"}});
    };
    step_button("◀", -1);
    // The caption stays empty until _recv_history_refresh writes the period into it, at the end of
    // the build and after each change of period.
    date_btn_ = nav->make<ui::Button>(Record{{"text", ""},
                                             {"width", 300},
                                             {"height", 40},
                                             {"corner_radius", 12},
                                             {"font", font_spec(14, true)},
                                             {"fg_color", look._card()},
                                             {"hover_color", look._border()},
                                             {"text_color", look._text()},
                                             {"border_width", 1},
                                             {"border_color", look._border()}},
                                      [this] { rh_pick(); });
    date_btn_->pack(Record{{"side", "left"}, {"padx", 6}});
    date_btn_path_ = date_btn_->path();
    step_button("▶", 1);
    nav->make<ui::Button>(Record{{"text", "Bu gün"},
                                 {"width", 76},
                                 {"height", 40},
                                 {"corner_radius", 12},
                                 {"fg_color", COLOR_EMERALD},
                                 {"hover_color", COLOR_EMERALD_HOVER}},
                          [this] { rh_today(); })
        ->pack(Record{{"side", "left"}, {"padx", Record::array({10, 0})}});
}

void ReceiptsHistory::build_table(ui::Widget* frame) {
    Look& look = ctx_.look();
    auto* card = frame->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "nsew"}});
    card->columnconfigure(0, Record{{"weight", 1}});
    card->rowconfigure(0, Record{{"weight", 1}});
    auto [table_frame, tree] = ctx_.tables()._fast_table(card, receipt_columns());
    table_frame->grid(Record{{"row", 0},
                             {"column", 0},
                             {"sticky", "nsew"},
                             {"padx", 14},
                             {"pady", Record::array({14, 4})}});
    tree_ = tree;
    tree_path_ = tree->path();
    // These tags colour the text of the rows that carry them; a row with neither keeps the table's
    // own colour.
    tree->call("tag", {"configure", "off", "-foreground", COLOR_RED});
    tree->call("tag", {"configure", "mob", "-foreground", COLOR_BLUE});
    auto* bar = card->make<ui::Frame>(TRANSPARENT);
    bar->grid(Record{{"row", 1},
                     {"column", 0},
                     {"sticky", "ew"},
                     {"padx", 16},
                     {"pady", Record::array({0, 10})}});
    attach_actions(*tree, bar);
}

// Opening, viewing, labels, the supplier return and editing join the menu and the bar
// with the windows they open.
void ReceiptsHistory::attach_actions(ListTable& tree, ui::Widget* bar) {
    // Cancel and restore get a new refresher at each click, so the table and cards can be filled
    // again once the step is done.
    const auto cancel = [this](const std::string& i) {
        _recv_cancel(ctx_, i, refresher());
    };
    const auto restore = [this](const std::string& i) {
        _recv_restore(ctx_, i, refresher());
    };
    const auto is_live = [this](const std::string& i) { return live(i); };
    const auto view = [this](const std::string& i) { view_doc(i); };
    const auto ret = [this](const std::string& i) { _supplier_return_from_receipt(ctx_, i); };
    const auto label = [this](const std::string& i) { label_doc(i); };
    // The label entry appears only if an opener was set when the tab was built; label_doc tests
    // the opener again when it runs.
    const bool labels = static_cast<bool>(ctx_.memory().recv.label_print);
    // A receipt in force opens for editing where the user may edit it; any other shows its
    // document.
    const auto open_doc = [this](const std::string& i) {
        // The status is asked at the click, not when the menu is built, so a receipt found
        // cancelled by the last refresh opens as a document.
        if (edit_open && live(i))
            edit_open(i);
        else
            view_doc(i);
    };
    TableKit& kit = ctx_.tables();
    // The third member is the entry's test on the row's receipt; empty braces leave the entry
    // without one.
    std::vector<TableKit::RowAction> actions{{"📂  Aç", open_doc, {}}, {"👁  Qaiməyə bax", view, {}}};
    if (labels) actions.push_back({"🏷  Etiket çap et", label, {}});
    actions.push_back({"↩  Firmaya qaytar", ret, [this](const std::string& i) { return completed(i); }});
    if (edit_open) actions.push_back({"✎  Düzəlt", edit_open, is_live});
    actions.push_back({"✖  Ləğv et", cancel, is_live});
    // Unlike the bar button, this entry is added for every user, and its test turns it down for
    // those who are not administrators.
    actions.push_back({"↺  Yenidən aktiv et", restore, [this](const std::string& i) { return is_admin_ && cancelled(i); }});
    // Opening a row directly takes the same way as the first menu entry, and Break stops further
    // handling of the event.
    kit._tree_actions(tree, actions, [open_doc](const std::string& i) {
        open_doc(i);
        return ui::Flow::Break;
    });
    // Labels are in the row menu only: one more button would not fit the bar of a window as
    // narrow as a modest screen beside the menu.
    std::vector<TableKit::RowButton> buttons{
        {"📂  Aç", open_doc, ""}, {"👁  Çap görünüşü", view, ""}, {"↩  Qaytar", ret, ""}};
    if (adm_ && edit_open) buttons.push_back({"✎  Düzəlt", edit_open, COLOR_AMBER});
    // Bar buttons have no row test as menu entries do, so cancel_button and restore_button check
    // the status themselves and tell the user why nothing is done.
    if (adm_) buttons.push_back({"✖  Ləğv et", [this](const std::string& i) { cancel_button(i); }, COLOR_RED});
    if (is_admin_)
        buttons.push_back({"↺  Aktiv et", [this](const std::string& i) { restore_button(i); }, COLOR_EMERALD});
    kit._tree_buttons(bar, tree, buttons, true);
}

void ReceiptsHistory::view_doc(const std::string& i) {
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    // Read afresh by id, so the document shows the receipt as stored now and not as the row was
    // drawn. An empty answer opens nothing.
    const Record receipt = store->get_receipt(i);
    if (receipt.is_object() && !receipt.empty()) _show_receipt_doc(ctx_, receipt);
}

void ReceiptsHistory::label_doc(const std::string& i) {
    StoreInterface* store = ctx_.shop_store();
    // The opener is tested before the receipt and the products are read, so nothing is queried
    // when there is nowhere to send the labels.
    const LabelPrintOpener& open = ctx_.memory().recv.label_print;
    if (!store || !open) return;
    const Record receipt = store->get_receipt(i);
    const ProductList list = store->products();
    if (!list) return;
    LabelRequests requests;
    for (const Record& ln : member(receipt, "items")) {
        // Both ids pass through text_of, so the comparison does not depend on the type in which
        // each is stored.
        const std::string pid = text_of(member(ln, "product_id"));
        const auto found = std::find_if(list->begin(), list->end(),
                                        [&pid](const Record& p) { return text_of(member(p, "id")) == pid; });
        // A line whose product is no longer in the list is left out and the others still get
        // labels; the count comes from the quantity on the line.
        if (found != list->end()) requests.push_back({*found, label_count(text_of(member(ln, "quantity")))});
    }
    // When no line finds its product, the label window is not opened at all.
    if (!requests.empty()) open(requests);
}

void ReceiptsHistory::cancel_button(const std::string& i) {
    // The test uses the status of the last refresh, so a row that was cancelled meanwhile brings
    // the notice and not a second cancel.
    if (!live(i)) {
        ctx_.dialogs().info(NOTICE_TITLE, "Bu qaimə artıq ləğv edilib / düzəldilib.");
        return;
    }
    _recv_cancel(ctx_, i, refresher());
}

void ReceiptsHistory::restore_button(const std::string& i) {
    // Only a cancelled receipt can be restored; for one in force the user gets the notice and the
    // store is left alone.
    if (!cancelled(i)) {
        ctx_.dialogs().info(NOTICE_TITLE, "Bu qaimə ləğv edilməyib.");
        return;
    }
    _recv_restore(ctx_, i, refresher());
}

// ----- The period -----

void ReceiptsHistory::rh_set(std::optional<Day> d1, std::optional<Day> d2) {
    // A first day alone stands for both ends: the 5th without a second day gives the 5th to the
    // 5th. Without a first day the range is dropped, whatever `d2` holds, and the list has no
    // chosen period.
    if (d1)
        range_ = ordered(*d1, d2.value_or(*d1));
    else
        range_.reset();
    _recv_history_refresh();
}

void ReceiptsHistory::rh_step(int k) {
    // range_ may be unset here, so the day of the build is passed along with it. The result goes
    // through rh_set, which stores it and refreshes.
    const auto [first, last] = stepped_period(range_, build_day_, k);
    rh_set(first, last);
}

void ReceiptsHistory::rh_today() {
    // Asked from the clock and not taken from build_day_, so a tab left open past midnight still
    // goes to the current day.
    const Day today = local_today();
    rh_set(today, today);
}

void ReceiptsHistory::rh_pick() {
    ui::Button* btn = _rh_date_btn();
    if (!btn) return;
    // Both days stay unset when no period is chosen, and the calendar is opened without a preset
    // range.
    std::optional<Day> a, b;
    if (range_) {
        a = range_->first;
        b = range_->second;
    }
    // The pick returns through the self_ cell because the tab may be gone by then; while_alive
    // does not serve here, as its callbacks take no arguments.
    ctx_.kits().calendar()._date_range_pick(
        btn, a, b, [self = self_](std::optional<Day> first, std::optional<Day> last) {
            if (*self) (*self)->rh_set(first, last);
        });
}

// ----- Filling the tab -----

void ReceiptsHistory::_recv_history_refresh() {
    ListTable* tree = recv_hist_tree();
    StoreInterface* store = ctx_.shop_store();
    // The tree and the store are required. The search box, the period button and the card strip
    // are each optional, and a missing one is skipped.
    if (!tree || !store) return;
    const ui::Entry* box = recv_hist_search();
    const std::string search = box ? trim(box->get()) : std::string();
    // A blank search is passed as null and not as empty text, so the store sees that nothing is
    // searched for.
    const Record q = search.empty() ? Record() : Record(search);
    const auto [start, end] = period_bounds(range_);
    if (ui::Button* btn = _rh_date_btn()) {
        // With no range the span keeps its default value, and the calendar kit words that case.
        DaySpan span;
        if (range_) span = {range_->first, range_->second};
        btn->configure(Record{{"text", "📅  " + ctx_.kits().calendar()._date_range_text(span)}});
    }
    const Records receipts = store->list_receipts(start, end, q, LIST_LIMIT);
    // The cards have their own query with the same period and search but without LIST_LIMIT, so
    // their figures are not derived from the rows listed.
    const Record figures = store->receipts_summary(start, end, q);
    if (ui::Frame* strip = recv_hist_sum()) draw_receipt_cards(ctx_.look(), strip, figures);
    // Emptied and filled in step with the rows, because the menu tests and bar buttons judge a
    // receipt by this map. An id left from an earlier period would still pass as live.
    status_.clear();
    std::vector<TableRow> rows;
    rows.reserve(receipts.size());
    for (const Record& r : receipts) {
        status_[text_of(member(r, "id"))] = text_of(member(r, "status"));
        rows.push_back(receipt_list_row(r));
    }
    TableKit::_tree_fill(*tree, rows);
    // The first row is chosen only if the fill left nothing selected, so that the bar buttons have
    // a receipt to act on and a selection still standing is not moved.
    if (!rows.empty() && tree->selection().empty()) tree->select_only(rows.front().iid);
}

}  // namespace varokan::app
