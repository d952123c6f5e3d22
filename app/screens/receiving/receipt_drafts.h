// The draft of the receipt being entered: a copy of its lines and header fields kept in
// the shop's settings under the signed-in user's own key ("recv_saved_" and the user name),
// so that an unconfirmed receipt survives closing the program, a crash or a power cut, and
// comes back the next time that user opens an empty form. The draft is saved 1500 ms after
// the last change (and at once by "💾 Qeyd et" or Ctrl+S), never while a confirmed receipt
// is open for editing; a save that finds the receipt unchanged writes nothing.
//
// A save still pending when the form is taken down runs with the header the form showed
// last, never with empty fields. Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/screens/receiving/receipt_memory.h"
#include "app/screens/receiving/receiving_lines.h"
#include "store/record.h"

namespace varokan::app {

class AppContext;
class SupplierChoice;
struct ReceiptFormWidgets;

class ReceiptDrafts {
  public:
    static constexpr int AUTOSAVE_MS = 1500;

    // `life` ends with the screen; `form` is the screen's record of its form widgets.
    ReceiptDrafts(AppContext& ctx, ReceivingState& state, std::weak_ptr<int> life,
                  const ReceiptFormWidgets& form);

    // The settings key of the signed-in user's draft.
    std::string _recv_saved_key() const;
    static std::string saved_key_of(const Record& user);
    // Schedules an automatic save, unless another screen or tab is shown, an edit is open
    // or a draft is being restored.
    void _recv_autosave();
    // Saves now; a manual save always writes and reports a failure in a warning box.
    void _recv_save(bool manual = false);
    // The stored draft when it is a JSON object with lines; null otherwise.
    Record _recv_saved_get() const;
    // Puts the stored draft into the form built now: the lines whose products are still
    // active, and the supplier, note, paid and location typed. A draft none of whose
    // products is left is dropped.
    void _recv_saved_restore(ReceiptFormWidgets& form, SupplierChoice& supplier);
    // Cancels a pending save and empties the stored draft (written only when not empty).
    void _recv_saved_drop();
    // The same for the signed-in user, from any screen.
    static void drop_saved(AppContext& ctx);

    // Typing in the form's supplier and note boxes schedules a save too, as a change of
    // the lines does.
    void bind_header();

    // Window-free: the draft of `lines` and `header` saved at `t` ("%d.%m.%Y %H:%M"), its
    // stored text, and its signature (the same receipt gives the same signature at any time).
    static Record draft_of(const ReceivingLines& lines, const DraftHeader& header, const std::string& t);
    static std::string draft_signature(const Record& draft);
    // A line of a stored draft made a receipt line with `product`'s current record.
    static ReceivingLine line_of(const Record& saved, const Record& product);

  private:
    // The header of the live form, or none once it is taken down.
    std::optional<DraftHeader> live_header() const;
    // One save under `key`; `live` is the form's header when the form still stands.
    static void save(AppContext& ctx, ReceivingState& state, const std::string& key, bool manual,
                     const std::optional<DraftHeader>& live);
    static void drop(AppContext& ctx, ReceivingState& state, const std::string& key);

    AppContext& ctx_;
    ReceivingState& state_;
    std::weak_ptr<int> life_;
    const ReceiptFormWidgets& form_;
};

}  // namespace varokan::app
