// The quick search actions and the windows they lead to.
#include "app/screens/quick_search/qs_actions.h"

#include "app/app_context.h"
#include "app/main_window.h"
#include "app/screens/customers/customer_windows.h"
#include "app/screens/documents/receipt_doc.h"
#include "app/screens/labels/label_dialog.h"
#include "app/screens/product_card/product_card.h"
#include "app/screens/products/products_screen.h"
#include "app/screens/quick_search/qs_card.h"
#include "app/screens/quick_search/qs_panel.h"
#include "app/screens/receiving/receipt_editing.h"
#include "app/screens/receiving/receiving_screen.h"
#include "app/screens/suppliers/supplier_windows.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

// The default wiring of the windows the actions open. Those actions call through the table and not
// the windows directly, so an entry can be replaced without touching them.
QsTargets program_targets() {
    QsTargets t;
    t.product_form = [](AppContext& ctx, const ProductFormRequest& request, ProductSaved saved) {
        ProductCard::_open_product_form(ctx, request, std::move(saved));
    };
    t.label_one = [](AppContext& ctx, const Record& product) {
        // The label window takes a list of rows, so the single product is wrapped as one row with
        // quantity 1.
        LabelDialog::_label_dialog(ctx, Records{Record{{"product", product}, {"qty", 1}}});
    };
    t.supplier_pay = [](AppContext& ctx, const Record& id) { _supplier_payment_dialog(ctx, id); };
    t.customer_card = [](AppContext& ctx, const Record& c) { _customer_card(ctx, c); };
    t.receipt_doc = [](AppContext& ctx, const Record& r) { _show_receipt_doc(ctx, r); };
    t.receipt_edit = [](AppContext& ctx, const std::string& id) { ReceiptEditOpener(ctx)._recv_edit_open(id); };
    return t;
}

// Null when the context is not the main window or when another kind of screen is showing, for
// example because the navigation did not lead there. Callers must check it.
template <class S>
S* shown_screen(AppContext& ctx) {
    auto* w = dynamic_cast<MainWindow*>(&ctx);
    return w ? dynamic_cast<S*>(w->current_screen()) : nullptr;
}

// The small steps the actions share, over the panel as it was when the action started.
struct QsSteps {
    std::shared_ptr<QsState> st;
    AppContext& ctx;

    // Asks by the stored path first, so the plain popup pointer is not followed once its window is
    // gone.
    ui::Toplevel* popup() const {
        if (!st->popup || !ui::window_exists(st->popup_path)) return nullptr;
        return dynamic_cast<ui::Toplevel*>(st->popup);
    }
    // The pointer is cleared before the window is destroyed, so code that runs during the
    // destruction, or a second close, finds no popup.
    void close() const {
        if (ui::Toplevel* w = popup()) {
            st->popup = nullptr;
            w->release_and_destroy();
        }
    }
    // Keeps the panel open but gives up its grab, which would otherwise hold back input from the
    // window opened next.
    void release() const {
        if (ui::Toplevel* w = popup()) w->grab_release();
    }
    // The search again once a product was saved, as a key let go in the entry starts it.
    // The handler is called itself: a generated key event would go to whichever window has
    // the keyboard after the product form closed, not necessarily this entry.
    ProductSaved refresh() const {
        // The product form may be saved long after the panel closed. The weak pointer lets the
        // panel's state go in the meantime, and the callback then does nothing.
        std::weak_ptr<QsState> weak = st;
        return [weak](const std::string&) {
            std::shared_ptr<QsState> s = weak.lock();
            if (!s || !s->qs->entry || !ui::window_exists(s->qs->entry->entry_path())) return;
            qs_keys::changed(s, "");
        };
    }
    // The panel closes before the navigation. A new receipt is started only when coming from
    // another tab, so one already begun in the new-receipt tab is not started over.
    ReceivingScreen* to_recv_new() const {
        close();
        ctx._navigate("receiving");
        auto* rs = shown_screen<ReceivingScreen>(ctx);
        if (rs && rs->recv_tab != "Yeni qəbul") rs->_recv_start_new();
        return rs;
    }
};

bool may_view(AppContext& ctx, const std::string& view) { return ctx._may_open(view); }

// Writes the text only; each caller starts the matching search or refresh itself afterwards.
void fill_entry(ui::Entry* e, const std::string& text) {
    e->erase("0");
    e->insert("0", text);
}

// "main" is turned into a concrete action first: the card if the user may edit products, else
// receiving if that view is allowed, else the label. Someone with receiving but no "product_edit"
// right gets "recv". The card and receiving branches check the right again, as they can also be
// asked for by name.
void product_action(const QsSteps& s, const Record& hit, std::string which) {
    AppContext& ctx = s.ctx;
    const Record p = qs_current_product(ctx, hit);
    const bool card_ok = may_view(ctx, "products") && ctx._perm("product_edit");
    if (which == "main") which = card_ok ? "card" : may_view(ctx, "receiving") ? "recv" : "label";
    if (which == "card") {
        if (!card_ok) return;
        s.release();
        ProductFormRequest request;
        request.pid = field(p, "id");
        qs_targets().product_form(ctx, request, s.refresh());
    } else if (which == "recv") {
        if (!may_view(ctx, "receiving")) return;
        if (ReceivingScreen* rs = s.to_recv_new()) rs->_recv_add_product(Record(p));
    } else if (which == "label") {
        s.release();
        qs_targets().label_one(ctx, p);
    } else if (which == "plist") {
        s.close();
        ctx._navigate("products");
        try {
            auto* ps = shown_screen<ProductsScreen>(ctx);
            if (!ps || !ps->pr_q) return;
            // The barcode is preferred as the search text; the name is used only when the product
            // has none.
            const std::string code = field(p, "barcode");
            fill_entry(ps->pr_q, code.empty() ? field(p, "name") : code);
            ps->_products_refresh();
        } catch (const std::exception&) {
            // the products screen stays open unfiltered
        }
    }
}

// The tab is switched before the history's search entry is asked for. If there is no entry, the
// action ends with the tab open and its filter untouched.
void supplier_list(const QsSteps& s, const Record& sup) {
    s.close();
    s.ctx._navigate("receiving");
    auto* rs = shown_screen<ReceivingScreen>(s.ctx);
    if (!rs) return;
    if (rs->recv_tab != "Qaimələr") rs->_switch_recv_tab("Qaimələr");
    ReceiptsHistory& h = rs->history();
    ui::Entry* search = h.recv_hist_search();
    if (!search) return;
    fill_entry(search, field(sup, "name"));
    h.rh_set(std::nullopt, std::nullopt);
    h._recv_history_refresh();
}

// With both rights "main" opens the supplier's receipts; with only "suppliers" it falls through to
// the payment window. With neither right nothing happens and the panel stays open.
void supplier_action(const QsSteps& s, const Record& sup, const std::string& which) {
    AppContext& ctx = s.ctx;
    const bool recv = may_view(ctx, "receiving"), sups = may_view(ctx, "suppliers");
    if ((which == "main" || which == "recv_list") && recv) {
        supplier_list(s, sup);
    } else if (which == "recv_new" && recv) {
        ReceivingScreen* rs = s.to_recv_new();
        // A receipt being edited, or one that already has lines, keeps its supplier; only an empty
        // new one is filled in.
        if (!rs || rs->state().edit.open() || !rs->state().recv_lines.empty()) return;
        if (ui::Entry* box = rs->supplier().box()) {
            fill_entry(box, field(sup, "name"));
            rs->supplier()._recv_supplier_changed();
        }
    } else if ((which == "main" || which == "pay") && sups) {
        s.release();
        qs_targets().supplier_pay(ctx, member(sup, "id"));
        s.st->sups.reset();  // the next search reads the balances anew
    } else if (which == "slist" && sups) {
        s.close();
        ctx._navigate("suppliers");
    }
}

// Any action other than "edit" shows the document. Editing needs just the id, while the document
// is read from the store again, so it shows the receipt as it is now.
void receipt_action(const QsSteps& s, const Record& r, const std::string& which) {
    if (which == "edit") {
        s.close();
        qs_targets().receipt_edit(s.ctx, field(r, "id"));
        return;
    }
    StoreInterface* store = s.ctx.shop_store();
    const Record rec = store ? store->get_receipt(member(r, "id")) : Record();
    if (!rec.is_object()) return;  // gone since the search
    s.release();
    qs_targets().receipt_doc(s.ctx, rec);
}

// What was typed becomes either the barcode or the name of the new product, never both: text that
// qs_new_barcode turns down is trimmed and preset as the name.
void new_product(const QsSteps& s, const std::string& typed) {
    s.release();
    ProductFormRequest request;
    const std::string code = qs_new_barcode(typed);
    if (!code.empty())
        request.barcode = code;
    else
        request.preset = Record{{"name", trim(typed)}};
    qs_targets().product_form(s.ctx, request, s.refresh());
}

}  // namespace

// Filled at first use and returned by reference, so a changed entry stays in force until
// reset_qs_targets() assigns the defaults into the same object.
QsTargets& qs_targets() {
    static QsTargets targets = program_targets();
    return targets;
}

void reset_qs_targets() { qs_targets() = program_targets(); }

// An empty answer means the text is not a barcode. Otherwise only the spaces are taken out, so an
// accepted "4760 0012" gives "47600012".
std::string qs_new_barcode(const std::string& typed) {
    const std::string t = trim(typed);
    if (!qs_barcode_query(t)) return "";
    std::string digits;
    for (char c : t)
        if (c != ' ') digits += c;
    return digits;
}

void _qs_do(const std::shared_ptr<QsState>& st_in, const QsRow& hit_in, const std::string& which_in) {
    // Copies: the action may end the page, and the handler that called this with it.
    const std::shared_ptr<QsState> st = st_in;
    const QsRow hit = hit_in;
    const std::string which = which_in;
    // Holds a share of the panel's state, so the state lasts until the action returns even if the
    // panel closes midway.
    const QsSteps s{st, *st->ctx};
    if (hit.kind == "product")
        product_action(s, hit.obj, which);
    else if (hit.kind == "supplier")
        supplier_action(s, hit.obj, which);
    else if (hit.kind == "customer") {
        s.release();
        qs_targets().customer_card(s.ctx, hit.obj);
    } else if (hit.kind == "receipt")
        receipt_action(s, hit.obj, which);
    else if (hit.kind == "view") {
        // For a view hit, obj is the view's name itself and not a record. A kind that matches no
        // branch does nothing.
        s.close();
        s.ctx._navigate(text_of(hit.obj));
    } else if (hit.kind == "new")
        new_product(s, text_of(hit.obj));
}

}  // namespace varokan::app
