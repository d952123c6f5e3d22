// The stock document viewer: one stored document as text, printed on the receipt printer;
// for an administrator also cancelling it, restoring a cancelled one (a refusal of the store
// shown as a warning) and editing it (a return, write-off or stocktake in the stock
// documents editor, which the caller hands in; a move in the warehouse move screen).
//
// A child window of the main window, modal (the grab 100 ms after it opens); Escape
// closes it. It reads the document once when it opens and again after a change; the
// caller's `on_change` runs after each cancel or restore that went through. It ends with
// its window. Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/screens/stock_doc_view/doc_text_window.h"
#include "store/record.h"
#include "store/transfer_delivery.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

class AppContext;

// Opens the editor on the stored document `did` (a return, write-off or stocktake).
using StockDocEdit = std::function<void(const std::string& did)>;

// How the stock documents editor opens a stored document for `ctx`: put in place by the
// editor's module; empty until it is, and then no return, write-off or stocktake is edited.
using StockDocEditorOpen = std::function<void(AppContext& ctx, const std::string& did)>;
StockDocEditorOpen& stock_doc_editor_open();
// The editor's opening for `ctx` as a StockDocEdit; empty while there is none.
StockDocEdit stock_doc_editor(AppContext& ctx);

class StockDocWindow : public DocTextWindow {
  public:
    static constexpr const char* TITLE = "Sənəd";
    static constexpr int WIDTH = 560, HEIGHT = 640;
    static constexpr const char* PRINT = "🖨  Çap";
    static constexpr const char* CANCEL = "✕  Ləğv et";
    static constexpr const char* RESTORE = "↺  Bərpa et";
    static constexpr const char* EDIT = "✎  Düzəlt";
    static constexpr const char* RESEND = "⇄  Yenidən göndər";

    // Made by `_show_stock_doc`; `owner` is the main window, `doc` as get_stock_doc gives it.
    StockDocWindow(ui::Widget* owner, AppContext& ctx, Record doc, std::function<void()> on_change,
                   StockDocEdit edit);
    ~StockDocWindow() override;

    // The actions of the buttons.
    void print();
    void cancel_doc();
    void restore_doc();
    void edit();
    // A transfer-out sent again to its shop under its own reference; `on_end` (may be
    // empty) gets the state reached.
    void resend(std::function<void(DeliveryState)> on_end = {});

    const Record& doc() const { return doc_; }
    // The viewer open now, if any (for tests and for closing before an edit).
    static StockDocWindow* open_now() { return open_; }

  private:
    // The buttons as the document stands now, built anew after a change.
    void show_actions();
    // Asks `question`, then runs the store's `step` on the document: its refusal as a
    // warning, else the change shown.
    void change(const std::string& question, Record (StoreInterface::*step)(const Record&, const Record&));
    // Reads the document again after a change, shows it and tells the caller.
    void changed();
    // What an administrator may do with the document as it stands now.
    bool may_cancel() const;
    bool may_restore() const;
    bool may_edit() const;
    bool may_resend() const;
    // A transfer-out is refused while the shop it went to holds it; cancelled after the plain
    // question once that shop said it holds nothing, after a warning when it cannot be asked.
    void cancel_transfer();

    AppContext& ctx_;
    Record doc_;
    std::function<void()> on_change_;
    StockDocEdit edit_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);  // ends with the window
    static inline StockDocWindow* open_ = nullptr;
};

// Opens the viewer of the stock document `did` over the main window and returns at once;
// nothing when the store has no such document or no window is built. `on_change` may be
// empty; without `edit` a return, write-off or stocktake offers no edit.
StockDocWindow* _show_stock_doc(AppContext& ctx, const std::string& did,
                                std::function<void()> on_change = {}, StockDocEdit edit = {});

}  // namespace varokan::app
