// The stock document viewer: its text, its buttons and what they do.
#include "app/screens/stock_doc_view/stock_doc_window.h"

#include <vector>

#include "app/a4/a4_documents.h"
#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/stock_doc_view/stock_doc_text.h"
#include "app/screens/stock_doc_view/transfer_sending.h"
#include "app/screens/whmove/whmove_editing.h"
#include "store/stock_docs.h"
#include "store/store_interface.h"

namespace varokan::app {
namespace {

const char* const CANCEL_ASK = "Sənəd ləğv edilsin? Onun stok dəyişiklikləri geri qaytarılacaq.";
const char* const RESTORE_ASK =
    "Sənəd yenidən aktiv edilsin? Stok dəyişiklikləri yenidən tətbiq olunacaq.";
// Said when the shop a transfer went to still holds it.
const char* const BOOKED_THERE = "O mağazada əvvəlcə «Mağazadan qəbul» sənədini ləğv edin.";

// The cancel question when the shop a transfer went to could not be asked: the user may
// know better (the shop is closed for good, the goods came back), but is told the risk.
std::string unasked_question(const std::string& shop, const std::string& why) {
    // `why` goes into the question word for word, so it has to be text the user can read.
    return "\"" + shop + "\" mağazasından malın qəbul edilib-edilmədiyi soruşula bilmədi: " + why +
           "\n\nMal o mağazada qəbul edilibsə, ləğvdən sonra iki mağazada birdən sayılacaq.\n\n" +
           "Sənəd yenə də ləğv edilsin? Onun stok dəyişiklikləri geri qaytarılacaq.";
}

bool is_move(const std::string& kind) { return kind == "wh_out" || kind == "wh_in"; }

bool is_editor_kind(const std::string& kind) {
    return kind == "supplier_return" || kind == "writeoff" || kind == "inventory";
}

// Tells whether `cancelled_by` ends with EDIT_MARK. The size test must come first, because the
// subtraction would wrap for a shorter name; with 12 bytes and a 5-byte mark the comparison starts
// at byte 7.
bool replaced_by_edit(const Record& doc) {
    const std::string by = text_of(member(doc, "cancelled_by"));
    const std::string mark = EDIT_MARK;
    return by.size() >= mark.size() && by.compare(by.size() - mark.size(), mark.size(), mark) == 0;
}

}  // namespace

// The holder is created on the first call, so it can be assigned to even during static
// initialisation. It stays empty until some code does so.
StockDocEditorOpen& stock_doc_editor_open() {
    static StockDocEditorOpen open;
    return open;
}

// An empty result means that no editor is registered, and may_edit() then refuses the kinds that
// need one. Otherwise the returned function reads the holder again at each call and keeps a
// reference to `ctx`, which must outlive it.
StockDocEdit stock_doc_editor(AppContext& ctx) {
    if (!stock_doc_editor_open()) return {};
    return [&ctx](const std::string& did) { stock_doc_editor_open()(ctx, did); };
}

StockDocWindow::StockDocWindow(ui::Widget* owner, AppContext& ctx, Record doc,
                               std::function<void()> on_change, StockDocEdit edit)
    : DocTextWindow(owner, ctx.look(), TITLE, WIDTH, HEIGHT),
      ctx_(ctx),
      doc_(std::move(doc)),
      on_change_(std::move(on_change)),
      edit_(std::move(edit)) {
    // The newest window becomes the open one, whichever was there before.
    open_ = this;
    set_text(_stock_doc_text(doc_));
    show_actions();
}

StockDocWindow::~StockDocWindow() {
    // An older window may be destroyed after a newer one has registered itself; the test keeps it
    // from clearing the newer one's pointer.
    if (open_ == this) open_ = nullptr;
}

// The buttons follow the status of `doc_`, so this must run again after each change of it. Cancel
// and restore never appear together, as one needs "completed" and the other "cancelled".
void StockDocWindow::show_actions() {
    std::vector<Action> actions = a4_print_actions(ctx_, [this] { print(); }, [this] { _a4_stock_doc(ctx_, doc_); });
    if (may_cancel()) actions.push_back({CANCEL, COLOR_RED, [this] { cancel_doc(); }});
    if (may_restore()) actions.push_back({RESTORE, COLOR_BLUE, [this] { restore_doc(); }});
    if (may_edit()) actions.push_back({EDIT, COLOR_AMBER, [this] { edit(); }});
    if (may_resend()) actions.push_back({RESEND, COLOR_BLUE, [this] { resend(); }});
    set_actions(actions);
}

bool StockDocWindow::may_cancel() const {
    return ctx_._is_admin() && text_of(member(doc_, "status")) == "completed";
}

// A document whose cancellation carries the edit mark stays cancelled; no restore is offered for
// it.
bool StockDocWindow::may_restore() const {
    return ctx_._is_admin() && text_of(member(doc_, "status")) == "cancelled" &&
           !replaced_by_edit(doc_);
}

// Moves are edited in the warehouse move screen and need no `edit_`; the other editable kinds are
// offered only when an editor was passed in.
bool StockDocWindow::may_edit() const {
    const std::string kind = text_of(member(doc_, "kind"));
    return ctx_._is_admin() && text_of(member(doc_, "status")) == "completed" &&
           (is_move(kind) || (is_editor_kind(kind) && edit_));
}

bool StockDocWindow::may_resend() const {
    return ctx_._is_admin() && text_of(member(doc_, "kind")) == "transfer_out" &&
           text_of(member(doc_, "status")) == "completed";
}

void StockDocWindow::print() {
    ctx_.desk()._print_text(_stock_doc_text(doc_), "sened_" + text_of(member(doc_, "id")), this);
}

void StockDocWindow::cancel_doc() {
    // The right is tested again here because the method can be reached without its button, and the
    // status may have changed since the bar was built.
    if (!may_cancel()) return;
    if (text_of(doc_["kind"]) == "transfer_out") return cancel_transfer();
    change(CANCEL_ASK, &StoreInterface::cancel_stock_doc);
}

// A transfer is cancelled only after the receiving shop has been asked whether it booked the
// goods. Booked refuses with a warning, Unknown asks the longer question with its reason, and
// other states ask the ordinary one.
void StockDocWindow::cancel_transfer() {
    AppContext& ctx = ctx_;
    ask_transfer_booked(ctx_, doc_, this, [this, &ctx, life = std::weak_ptr<int>(life_)](DeliveryState state,
                                                                                const std::string& why) {
        // The answer comes through a callback, possibly after the window has closed. The weak
        // pointer must be tested before anything that goes through `this`.
        if (life.expired()) return;
        if (state == DeliveryState::Booked) return ctx.dialogs().warning(TITLE, BOOKED_THERE);
        change(state == DeliveryState::Unknown ? unasked_question(transfer_target(doc_), why) : CANCEL_ASK,
               &StoreInterface::cancel_stock_doc);
    });
}

// When resending is not allowed, this returns without calling `on_end`.
void StockDocWindow::resend(std::function<void(DeliveryState)> on_end) {
    if (!may_resend()) return;
    send_transfer_again(ctx_, doc_, this, std::move(on_end));
}

void StockDocWindow::restore_doc() {
    if (may_restore()) change(RESTORE_ASK, &StoreInterface::restore_stock_doc);
}

// Shared by cancelling and restoring: `step` names the store method to run once the user agrees.
// It receives the document's id and the full name of the signed-in user. A null return means done;
// other values are shown as the refusal, and the window keeps its text and buttons.
void StockDocWindow::change(const std::string& question,
                            Record (StoreInterface::*step)(const Record&, const Record&)) {
    Dialogs& dialogs = ctx_.dialogs();
    if (!dialogs.ask_yes_no(TITLE, question)) return;
    const Record refusal =
        (ctx_.shop_store()->*step)(doc_["id"], text_of(member(ctx_.signed_in_user(), "full_name")));
    if (!refusal.is_null()) {
        dialogs.warning(TITLE, text_of(refusal));
        return;
    }
    changed();
}

void StockDocWindow::changed() {
    Record fresh = ctx_.shop_store()->get_stock_doc(doc_["id"]);
    // If the store no longer returns the document, the last known copy stays on show.
    if (!fresh.is_null()) doc_ = std::move(fresh);
    set_text(_stock_doc_text(doc_));
    // The pressed button is still running: the bar is rebuilt once it has returned.
    after_idle([this] { show_actions(); });
    if (on_change_) on_change_();
}

void StockDocWindow::edit() {
    if (!may_edit()) return;
    // close() ends this object, so everything needed afterwards is copied to locals first. Using a
    // member after that call would read a destroyed window.
    const Record doc = doc_;
    const StockDocEdit edit = edit_;
    AppContext& ctx = ctx_;
    close();
    // The window is gone from here on.
    if (is_move(text_of(doc["kind"])))
        _whm_edit_open(ctx, doc);
    else
        edit(text_of(doc["id"]));
}

// Returns null, and leaves a viewer already open untouched, when there is no main window content,
// no store or no such document. The old viewer is closed only after the new document has been
// read, so at most one is shown at a time.
StockDocWindow* _show_stock_doc(AppContext& ctx, const std::string& did,
                                std::function<void()> on_change, StockDocEdit edit) {
    ui::Widget* content = ctx.content_parent();
    if (!content || !ctx.shop_store()) return nullptr;
    Record doc = ctx.shop_store()->get_stock_doc(did);
    if (doc.is_null()) return nullptr;
    if (StockDocWindow* open = StockDocWindow::open_now()) open->close();
    return content->window()->make<StockDocWindow>(ctx, std::move(doc), std::move(on_change),
                                                   std::move(edit));
}

}  // namespace varokan::app
