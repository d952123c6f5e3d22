// One supplier's documents ("Sənədlər — <name>"): every goods receipt, payment and return to
// the supplier, newest first, with the running debt after each and the supplier's debt in
// the header; from it the reconciliation statement, a payment, a new goods receipt and the
// export of the list. The documents are read by the supplier itself, every one of them, so
// an old document of a busy supplier is never left out.
//
// The window is modal over the main window until the statement or the payment dialog is
// opened from it. It reads the store when it opens and whenever it gets the focus back
// (after a payment, for example), then refreshes the suppliers screen too. It writes
// nothing itself.
//
// Window thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/kits/open_now.h"
#include "store/record.h"
#include "ui/widget.h"

namespace varokan::ui {
class Button;
class Frame;
class Label;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class DocsRefreshOverride;
class ListTable;

class SupplierDocsWindow : public std::enable_shared_from_this<SupplierDocsWindow>,
                           public OpenNow<SupplierDocsWindow> {
  public:
    static constexpr int WIDTH = 980, HEIGHT = 620;

    // Opens the window for the supplier `sid` and returns at once; nothing for an id of no
    // supplier. The window keeps itself while it is open; the handle is for tests.
    static std::shared_ptr<SupplierDocsWindow> open(AppContext& ctx, const Record& sid);

    // Reads the documents, the ledger and the debt, and refills the table and the header.
    void fill();
    // `fill`, then the suppliers screen.
    void on_change();
    void statement();
    void pay();
    void new_receipt();
    void close();

    // The row actions on the document of row `key` (supplier_docs_actions.cpp): opening it
    // (a receipt the user may correct goes to the receipt editor), editing, re-activating a
    // cancelled receipt and deleting a receipt or payment. A key no longer listed does
    // nothing.
    void open_doc(const std::string& key);
    void edit_doc(const std::string& key);
    void restore_doc(const std::string& key);
    void delete_doc(const std::string& key);
    // The document listed under `key`; null when none.
    Record doc_of(const std::string& key) const;

    ui::Toplevel* win = nullptr;
    ListTable* tree = nullptr;
    ui::Label* debt = nullptr;
    ui::Button* statement_btn = nullptr;
    ui::Button* receipt_btn = nullptr;  // only for a user who may open the receiving screen
    ui::Button* pay_btn = nullptr;
    ui::Button* export_btn = nullptr;  // the table bar's "📥  Excel"

  private:
    SupplierDocsWindow(AppContext& ctx, Record sup);
    void build();
    void build_bottom(ui::Frame* card);
    ui::Button* side_button(ui::Frame* row, const std::string& text, bool pay_colours,
                            ui::Callback command);
    void build_actions(ui::Frame* bar);
    // Runs `op` on the document of `key` with the documents journal's refresh pointed at
    // this window until 800 ms after it returns, so what it changes shows here.
    void act(const std::string& key, const std::function<void(AppContext&, const Record&)>& op);
    bool ok_edit(const std::string& key) const;

    AppContext& ctx_;
    Record sup_;
    ui::Frame* actions_bar_ = nullptr;
    bool admin_ = false;
    std::map<std::string, Record> docs_;  // row key -> the document listed in that row
    // The journal's refresh pointed here while an action runs, and the latest action's turn.
    std::shared_ptr<DocsRefreshOverride> redirect_;
    int redirect_turn_ = 0;
    std::shared_ptr<SupplierDocsWindow> self_;  // held while the window is open
};

// The suppliers screen refreshed; a failure there waits for its next refresh.
void suppliers_refresh_quietly(AppContext& ctx);

// Opens the documents window of the supplier `sid` (the suppliers screen's row action).
void _supplier_docs_window(AppContext& ctx, const Record& sid);

}  // namespace varokan::app
