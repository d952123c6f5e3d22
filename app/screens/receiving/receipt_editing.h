// Correcting a confirmed goods receipt: opening it for editing (the user's right, the
// receipt still in force, the receipt being composed that it replaces, products deleted or
// archived since), the receipt loaded into the "Yeni qəbul" form under an amber edit bar,
// the signature that tells whether anything was changed, and closing the edit unsaved.
// Nothing is written until the edit is confirmed (receipt_confirm.cpp); an open edit is
// never saved as a draft, and closing it leaves the user's draft of a new receipt alone.
//
// Window thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/screens/receiving/receiving_lines.h"
#include "store/record.h"

namespace varokan::app {

class AppContext;
class SupplierChoice;
struct ReceiptFormWidgets;

// Opens a receipt for editing from any screen: the receiving screen's own list, or the
// documents, journals and search of other screens.
class ReceiptEditOpener {
  public:
    // `show` brings the receiving screen up on its "Yeni qəbul" tab; by default the
    // window navigates to it (the receiving screen rebuilds itself instead).
    ReceiptEditOpener(AppContext& ctx, std::function<void()> show = nullptr);

    void _recv_edit_open(const std::string& rid);

    // Window-free: the record handed to the form for the receipt `rec` (as get_receipt
    // gives it) and its supplier row (null when none), and the table lines of one of its
    // lines with the product's current record `p`. Figures are written out in full.
    static Record edit_record(const Record& rec, const Record& supplier_row);
    static ReceivingLines _recv_draft_lines(const Record& draft, const Record& ln, const Record& p);

  private:
    // Whether the receipt's products may be used: all active, or the archived ones brought
    // back after asking. False after the box that says why not.
    bool products_ready(const Record& rec);
    // The receipt being composed is emptied after asking; false when the user says No.
    bool may_replace_lines();
    void report_not_opened(const Record& rec);

    AppContext& ctx_;
    std::function<void()> show_;
};

// The form's side of an edit: taking the handed receipt over when the form is built, the
// change signature, and closing the edit.
class ReceiptEditForm {
  public:
    ReceiptEditForm(AppContext& ctx, ReceivingState& state, ReceiptFormWidgets& form,
                    SupplierChoice& supplier, std::function<void()> rebuild);

    // At the end of a form build: a handed receipt becomes the open edit and its lines
    // the table's; an open edit shows its bar and its header again. True when an edit is
    // open afterwards.
    bool take_over();
    // The signature of the form now; none when it cannot be read.
    std::optional<std::string> _recv_sig() const;
    bool _recv_edit_changed() const;
    // Closes the edit unsaved (asking first when `ask` and something was changed) and
    // shows the receipts list.
    void _recv_edit_cancel(bool ask = true);

  private:
    void edit_bar();
    void fill_header(const Record& hdr);
    void load_lines(const Record& hdr);

    AppContext& ctx_;
    ReceivingState& state_;
    ReceiptFormWidgets& form_;
    SupplierChoice& supplier_;
    std::function<void()> rebuild_;
};

}  // namespace varokan::app
