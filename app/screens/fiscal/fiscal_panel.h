// The fiscal panel: this computer's fiscal journal in one window. The status line counts the
// receipts the register has not accepted; the list shows them (oldest first, each with its
// resend and delete buttons) above the newest accepted ones; the bar resends every unsent
// receipt, deletes them all, and opens or closes the register's shift with its Z report.
//
// Each opening makes an independent panel over the main window, not modal; nothing of it
// is kept on the window. The list and status line change only through `fill` (at opening
// and when one of the panel's jobs ends) and through the actions' own messages. A register
// job runs in the background and may end after the panel closed: its completion then
// touches no widget. Closing the panel brings the till's badge up to date and gives the
// keyboard back to the sale screen 80 ms later.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/screens/fiscal/fiscal_panel_host.h"
#include "store/record.h"
#include "ui/window.h"

namespace varokan::ui {
class Button;
class Frame;
class Label;
class ScrollableFrame;
}  // namespace varokan::ui

namespace varokan::app {

class FiscalPanel : public ui::Toplevel {
  public:
    static constexpr int WIDTH = 720;
    static constexpr int HEIGHT = 560;
    static constexpr int RECENT = 25;         // the newest journal records looked at
    static constexpr int CLOSED_MS = 80;      // badge and keyboard after closing
    static constexpr size_t RESEND_SHOWN = 200;  // characters of a resend's failure shown
    static constexpr size_t AUDIT_NUMBERS = 20;  // receipt numbers named in a deletion's audit

    // Made by `open_fiscal_panel`; `owner` is the main window, `fm` the manager of the moment.
    FiscalPanel(ui::Widget* owner, AppContext& ctx, std::shared_ptr<FiscalPanelHost> host,
                std::shared_ptr<fiscal::FiscalManager> fm);
    ~FiscalPanel() override;

    // Rebuilds the status line, the list and the delete-all button from the journal, then
    // the till's badge.
    void fill();
    // The status line in the muted colour: a job has started.
    void busy(const std::string& text);
    // Closes the panel ("Bağla", Escape, the window's close box).
    void close();

    // The actions (fiscal_panel_actions.cpp).
    // Sends one unsent receipt again; one whose fate at the register is unknown only after
    // the user confirms that the register does not hold it.
    void send_one(const Record& rec);
    // Takes the receipts off the unsent list without sending them, with an administrator's
    // consent and an audit record; nothing for an empty list.
    void delete_unsent(const Records& recs);
    // Opens (true) or closes with the Z report (false) the register's shift.
    void shift(bool opening);
    // Asks, then closes the register's shift with its Z report.
    void close_z();
    // The bar's resend of every unsent receipt.
    void send_all();
    // The bar's delete-all: the unsent receipts as the journal holds them at this moment.
    void delete_all();

    // One row of the list.
    struct Row {
        Record rec;
        ui::Frame* frame = nullptr;
        ui::Label* head = nullptr;
        ui::Label* detail = nullptr;
        ui::Button* send = nullptr;  // unsent rows only
        ui::Button* drop = nullptr;  // unsent rows only
    };

    // The panel's parts (tests read and drive them).
    ui::Label* title_label = nullptr;
    ui::Label* connection = nullptr;
    ui::Label* status = nullptr;
    ui::ScrollableFrame* lst = nullptr;
    ui::Label* empty_note = nullptr;  // "Hələ sənəd yoxdur" while the list is empty
    std::vector<Row> rows;
    ui::Frame* bar = nullptr;
    ui::Button* send_all_btn = nullptr;
    ui::Button* del_all = nullptr;  // packed only while unsent receipts exist
    ui::Button* open_btn = nullptr;
    ui::Button* z_btn = nullptr;
    ui::Button* close_btn = nullptr;

    fiscal::FiscalManager& manager() { return *fm_; }

  private:
    void build_head(ui::Widget* card);
    void build_bar(ui::Widget* card);
    // WIDTH, or wider when the bar's buttons need more to stand side by side.
    int panel_width();
    void add_row(const Record& rec);
    void show(const std::string& text, const std::string& color);
    // The yes/no question over the window; true for yes while the panel still lives.
    bool ask(const std::string& title, const std::string& question);
    // `fn` on this panel if it still lives when a job ends, else nothing.
    std::function<void(const fiscal::FiscalResult&)> on_panel(
        std::function<void(FiscalPanel&, const fiscal::FiscalResult&)> fn);
    // Starts a job of the panel; a job that cannot start is reported like a failed one.
    void run(FiscalPanelHost::Work work, std::function<void(const fiscal::FiscalResult&)> done);

    AppContext& ctx_;
    std::shared_ptr<FiscalPanelHost> host_;
    std::shared_ptr<fiscal::FiscalManager> fm_;
    // Points at the panel while it lives; the completions of its jobs hold a copy.
    std::shared_ptr<FiscalPanel*> self_;
    // A resend of this panel is under way: another waits for it, so that the same receipt
    // is never handed to the register twice at once from here.
    bool sending_ = false;
    bool shifting_ = false;
};

// Opens a new fiscal panel over the main window and returns it; null in an edition that
// never sends to a register (the restaurant) and for a context that is not the main window. A manager that cannot be
// made is shown as an error and opens nothing.
FiscalPanel* open_fiscal_panel(AppContext& ctx);

}  // namespace varokan::app
