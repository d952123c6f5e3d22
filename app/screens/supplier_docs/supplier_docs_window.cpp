/*
 * Builds and runs the window that lists one supplier's documents. Opening looks the supplier up,
 * lays out the header, the bottom bars and the table, and then fills them from the store. Each
 * fill rebuilds the map from row key to document together with the rows, and the row actions look
 * their document up in that map. Regaining focus runs the same fill and then refreshes the
 * suppliers screen. Closing clears the widget pointers first, which is how later calls notice that
 * the window is gone.
 */
#include "app/screens/supplier_docs/supplier_docs_window.h"

#include <algorithm>
#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receiving/receiving_lines.h"
#include "app/screens/supplier_docs/reconciliation_window.h"
#include "app/shell/screen_memory.h"
#include "app/screens/supplier_docs/supplier_docs_rows.h"
#include "app/screens/suppliers/supplier_dialog_frame.h"
#include "app/screens/suppliers/supplier_windows.h"
#include "app/screens/suppliers/window_parts.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

void _supplier_docs_window(AppContext& ctx, const Record& sid) { SupplierDocsWindow::open(ctx, sid); }

std::shared_ptr<SupplierDocsWindow> SupplierDocsWindow::open(AppContext& ctx, const Record& sid) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return nullptr;
    Record sup = store->get_supplier(sid);
    // Both a non-object answer and an empty object count as no supplier, so no window is built for
    // them.
    if (!sup.is_object() || sup.empty()) return nullptr;
    std::shared_ptr<SupplierDocsWindow> w(new SupplierDocsWindow(ctx, std::move(sup)));
    // The window owns itself from here, so it stays alive when the caller drops the returned
    // handle. Closing it, or the destruction of its dialog, ends that ownership.
    w->self_ = w;
    last_ = w;
    // Read once at opening and kept for the window's life; the edit and delete checks use this
    // copy. It must be set before the row actions can be used.
    w->admin_ = ctx._is_admin();
    w->build();
    return w;
}

SupplierDocsWindow::SupplierDocsWindow(AppContext& ctx, Record sup) : ctx_(ctx), sup_(std::move(sup)) {}

void SupplierDocsWindow::build() {
    Look& look = ctx_.look();
    const std::string name = text_of(member(sup_, "name"));
    // The callback covers a dialog destroyed by some way other than close(): it forgets the window
    // and drops the self-reference that keeps this object alive.
    const DialogFrame dialog = open_dialog_frame(ctx_, "Sənədlər — " + name, "980x620", [this] {
        win = nullptr;
        self_.reset();
    });
    win = dialog.win;
    win->resizable(true, true);
    ui::Frame* card = dialog.card;
    auto* head = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    head->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({14, 8})}});
    head->make<ui::Label>(Record{{"text", "📄  " + name + " — bütün sənədlər"},
                                 {"font", font_spec(18, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    // Starts empty; fill() sets both the text and the colour.
    debt = head->make<ui::Label>(
        Record{{"text", ""}, {"font", font_spec(15, true)}, {"text_color", COLOR_RED}});
    debt->pack(Record{{"side", "right"}});
    // Packed before the table on purpose: Tk's packer hands out space in packing order, so when
    // the window is made small the expanding table shrinks and the bottom bars keep their room.
    build_bottom(card);
    auto* holder = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    holder->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}});
    auto [table_frame, table] = ctx_.tables()._fast_table(holder, supplier_doc_columns());
    tree = table;
    table_frame->pack(Record{{"fill", "both"}, {"expand", true}});
    tree->call("tag", {"configure", OFF_TAG, "-foreground", look._muted()});
    // Needs both the table and the bar made by build_bottom, so it can only run after the two
    // exist.
    build_actions(actions_bar_);
    // Back from a dialog opened here (a payment): what it changed shows at once.
    win->bind("<FocusIn>", [this, path = win->path()](const ui::Event& e) {
        // A binding on a toplevel also receives the events of the widgets inside it. Comparing the
        // path lets only the window's own focus event through; otherwise moving the focus between
        // its buttons would reread the store each time. The path is captured by value because
        // `win` becomes null on closing.
        if (e.widget == path) on_change();
        return ui::Flow::Go;
    });
    win->protocol_close([this] { close(); });
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    fill();
    DialogKit::_center_dialog(win, WIDTH, HEIGHT);
    grab_later(win);
}

void SupplierDocsWindow::build_bottom(ui::Frame* card) {
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 14}, {"pady", Record::array({6, 12})}});
    row->make<ui::Label>(Record{{"text", "İki klik — sənəd açılır (qaimə tam ekranda, düzəliş üçün)"},
                                {"font", font_spec(12)},
                                {"text_color", ctx_.look()._muted()}})
        ->pack(Record{{"side", "left"}});
    // Placed from the right edge leftwards.
    statement_btn = side_button(row, "📋  Üzləşmə aktı", false, [this] { statement(); });
    // Without the right to the receiving screen the button is not made and `receipt_btn` stays
    // null, so users of that pointer must test it.
    const std::vector<std::string> views = ctx_._allowed_views();
    if (std::find(views.begin(), views.end(), "receiving") != views.end())
        receipt_btn = side_button(row, "📥  Yeni mal qəbulu", false, [this] { new_receipt(); });
    pay_btn = side_button(row, "💵  Ödəniş et", true, [this] { pay(); });
    // The table's own bar, just under it: the row actions and the export (built with the
    // table).
    actions_bar_ = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    // Packed to the bottom after the button row, so it takes the edge that is left and lands just
    // above that row.
    actions_bar_->pack(
        Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 14}, {"pady", Record::array({6, 4})}});
}

ui::Button* SupplierDocsWindow::side_button(ui::Frame* row, const std::string& text, bool pay_colours,
                                            ui::Callback command) {
    Look& look = ctx_.look();
    Record options{{"text", text}, {"height", 34}, {"corner_radius", 10}, {"font", font_spec(12, true)}};
    if (pay_colours) {
        options.update(Record{{"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER},
                              {"text_color", "#ffffff"}});
    } else {
        options.update(
            Record{{"fg_color", look._bg()}, {"hover_color", look._border()}, {"text_color", look._text()}});
    }
    auto* b = row->make<ui::Button>(options, std::move(command));
    // Padding goes on the left side only: the first button sits flush with the row's right end and
    // the next ones follow with a gap of 6.
    b->pack(Record{{"side", "right"}, {"padx", Record::array({6, 0})}});
    return b;
}

void SupplierDocsWindow::fill() {
    StoreInterface* store = ctx_.shop_store();
    // close() nulls `tree`, so a refresh arriving after it ends here instead of touching destroyed
    // widgets.
    if (!store || !tree || !ui::window_exists(tree->path())) return;
    const Record& sid = member(sup_, "id");
    const Records docs = store->list_supplier_documents(sid);
    // Cleared before refilling, so a document that has left the store's list is no longer found by
    // its key and an action on it does nothing.
    docs_.clear();
    for (const Record& doc : docs) docs_[doc_key(doc)] = doc;
    TableKit::_tree_fill(*tree, supplier_doc_rows(docs, store->supplier_ledger(sid)));
    // A positive debt is what the shop owes and shows red; an advance and a settled account both
    // show emerald.
    const DebtLine line = debt_line(number_of(member(store->supplier_balance(sid), "debt")));
    debt->configure(Record{{"text", line.text}, {"text_color", line.owed ? COLOR_RED : COLOR_EMERALD}});
}

void suppliers_refresh_quietly(AppContext& ctx) {
    try {
        _suppliers_refresh(ctx);
    } catch (const std::exception&) {
        // The window that asked is up to date; the screen catches up on its next refresh.
    }
}

void SupplierDocsWindow::on_change() {
    // The window's own rows come first, so they are current even when refreshing the suppliers
    // screen fails.
    fill();
    suppliers_refresh_quietly(ctx_);
}

void SupplierDocsWindow::statement() {
    if (!win) return;
    // While this window holds the grab, Tk keeps pointer input from the application's other
    // windows, so it is released before the next one opens. pay() does the same.
    win->grab_release();
    _supplier_ledger_window(ctx_, member(sup_, "id"));
}

void SupplierDocsWindow::pay() {
    if (!win) return;
    win->grab_release();
    _supplier_payment_dialog(ctx_, member(sup_, "id"));
}

void SupplierDocsWindow::new_receipt() {
    close();
    // A receipt already begun (or a receipt being corrected) keeps its supplier; an empty
    // one is started for this supplier.
    ReceivingState& recv = ctx_.memory().recv;
    if (!recv.edit.open() && recv.recv_lines.empty())
        recv._recv_last_supplier = text_of(member(sup_, "name"));
    recv.recv_new_next = true;
    ctx_._navigate("receiving");
}

void SupplierDocsWindow::close() {
    ui::Toplevel* w = win;
    // A second call finds `win` null and returns, so closing twice is harmless.
    if (!w) return;
    win = nullptr;
    tree = nullptr;
    debt = nullptr;
    statement_btn = receipt_btn = pay_btn = export_btn = nullptr;
    actions_bar_ = nullptr;
    // Moving the self-reference into a local keeps this object alive until the function ends. The
    // destruction callback resets `self_` during the next call; by then it is empty, so the object
    // is not deleted in the middle of its own method.
    std::shared_ptr<SupplierDocsWindow> keep = std::move(self_);
    w->release_and_destroy();
}

}  // namespace varokan::app
