// The supplier documents window's row actions: open, edit, re-activate and delete, each
// handed to the documents journal's own operations, which check the user's rights.
#include <utility>

#include "app/app_context.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/screens/documents/docs_journal.h"
#include "app/screens/documents/documents_actions.h"
#include "app/screens/receiving/receipt_cancel.h"
#include "app/screens/receiving/receipt_editing.h"
#include "app/screens/supplier_docs/supplier_docs_rows.h"
#include "app/screens/supplier_docs/supplier_docs_window.h"
#include "app/screens/suppliers/supplier_windows.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/tcl.h"

namespace varokan::app {
namespace {

// How long the journal's refresh stays pointed at the window after an action returned:
// long enough for the refresh an action asks for on its way out.
constexpr int REDIRECT_MS = 800;

bool is_stock_doc(const Record& doc) { return text_of(member(doc, "ref")) == "stockdoc"; }

// The window's refresh while it lives; the suppliers screen's alone after it closed.
std::function<void()> refresher(AppContext& ctx, std::weak_ptr<SupplierDocsWindow> weak) {
    return [weak = std::move(weak), &ctx] {
        if (auto w = weak.lock())
            w->on_change();
        else
            suppliers_refresh_quietly(ctx);
    };
}

}  // namespace

void SupplierDocsWindow::build_actions(ui::Frame* bar) {
    TableKit& kit = ctx_.tables();
    auto listed = [this](const std::string& key) { return !doc_of(key).is_null(); };
    const std::vector<TableKit::RowAction> actions{
        {"👁  Aç", [this](const std::string& k) { open_doc(k); }, {}},
        {"✏️  Düzəlt", [this](const std::string& k) { edit_doc(k); },
         [this](const std::string& k) { return ok_edit(k); }},
        {"↺  Yenidən aktiv et", [this](const std::string& k) { restore_doc(k); },
         [this, listed](const std::string& k) {
             return ctx_._is_admin() && listed(k) && text_of(member(doc_of(k), "kind")) == "Qaimə ləğvi";
         }},
        {"🗑  Sil", [this](const std::string& k) { delete_doc(k); },
         [this, listed](const std::string& k) { return admin_ && listed(k) && !is_stock_doc(doc_of(k)); }}};
    kit._tree_actions(*tree, actions, [this](const std::string& k) {
        open_doc(k);
        return ui::Flow::Break;
    });
    std::vector<TableKit::RowButton> buttons;
    for (const TableKit::RowAction& a : actions)
        buttons.push_back({a.title, a.fn, a.title == "🗑  Sil" ? COLOR_RED : ""});
    kit._tree_buttons(bar, *tree, buttons, false);
    for (const auto& child : bar->children())
        if (auto* b = dynamic_cast<ui::Button*>(child.get()); b && text_of(b->cget("text")) == "📥  Excel")
            export_btn = b;
}

Record SupplierDocsWindow::doc_of(const std::string& key) const {
    const auto it = docs_.find(key);
    return it == docs_.end() ? Record() : it->second;
}

bool SupplierDocsWindow::ok_edit(const std::string& key) const {
    const Record doc = doc_of(key);
    return admin_ && !doc.is_null() && doc_editable(doc);
}

void SupplierDocsWindow::act(const std::string& key,
                             const std::function<void(AppContext&, const Record&)>& op) {
    const Record doc = doc_of(key);
    if (doc.is_null()) return;
    std::shared_ptr<SupplierDocsWindow> keep = shared_from_this();  // the operation may close it
    AppContext& ctx = ctx_;
    if (!redirect_) redirect_ = std::make_shared<DocsRefreshOverride>(ctx, refresher(ctx, keep));
    const int turn = ++redirect_turn_;
    auto put_back = [keep, turn] {
        ui::Tk::get().after(REDIRECT_MS, [keep, turn] {
            if (keep->redirect_turn_ == turn) keep->redirect_.reset();
        });
    };
    try {
        op(ctx, doc);
    } catch (...) {
        put_back();
        throw;
    }
    put_back();
}

void SupplierDocsWindow::open_doc(const std::string& key) {
    const Record doc = doc_of(key);
    if (doc.is_null()) return;
    if (text_of(member(doc, "ref")) == "receipt" && ok_edit(key) && ctx_._perm("recv_edit")) {
        const std::string id = text_of(member(doc, "id"));
        close();
        ReceiptEditOpener(ctx_)._recv_edit_open(id);
        return;
    }
    act(key, _open_document);
}

void SupplierDocsWindow::edit_doc(const std::string& key) {
    const Record doc = doc_of(key);
    if (doc.is_null()) return;
    // The stock document editor is a screen of the main window: this window makes way
    // first, also when the editor then refuses.
    if (is_stock_doc(doc)) {
        std::shared_ptr<SupplierDocsWindow> keep = shared_from_this();
        close();
        keep->act(key, _doc_edit);
        return;
    }
    act(key, _doc_edit);
}

void SupplierDocsWindow::restore_doc(const std::string& key) {
    const Record doc = doc_of(key);
    if (doc.is_null() || !ctx_._is_admin()) return;
    _recv_restore(ctx_, text_of(member(doc, "id")), refresher(ctx_, weak_from_this()));
}

void SupplierDocsWindow::delete_doc(const std::string& key) {
    const Record doc = doc_of(key);
    if (doc.is_null() || is_stock_doc(doc)) return;
    act(key, _doc_delete);
}

}  // namespace varokan::app
