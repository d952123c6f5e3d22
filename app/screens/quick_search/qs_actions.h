// What a quick search hit leads to: the product form, goods receiving (the product added to
// the receipt being entered, the supplier's receipts or a new receipt for it), the label
// dialog, the products and suppliers screens, the supplier payment dialog, the customer
// card, the receipt document, a section of the program, or a new product form filled from
// the typed text. An action that goes to another screen closes the popup first; one that
// opens a dialog lets go of the popup's grab and leaves it open behind the dialog. An
// action the user has no right to, or that does not fit the hit, does nothing.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/screens/quick_search/qs_state.h"
#include "app/screens/receiving/product_form_opener.h"

namespace varokan::app {

// The windows the actions open, each the program's own unless a test put a double in place.
struct QsTargets {
    std::function<void(AppContext&, const ProductFormRequest&, ProductSaved)> product_form;
    std::function<void(AppContext&, const Record& product)> label_one;
    std::function<void(AppContext&, const Record& supplier_id)> supplier_pay;
    std::function<void(AppContext&, const Record& customer)> customer_card;
    std::function<void(AppContext&, const Record& receipt)> receipt_doc;  // as get_receipt gives it
    std::function<void(AppContext&, const std::string& receipt_id)> receipt_edit;
};
QsTargets& qs_targets();
void reset_qs_targets();

// The code a new product is given from the typed text: the digits when the text (trimmed,
// inner blanks removed) is all digits and at least 6 long with its inner blanks; else "".
std::string qs_new_barcode(const std::string& typed);

// Carries out `which` ("main", "card", "recv", "label", "plist", "recv_list", "recv_new",
// "pay", "slist", "edit") on the hit.
void _qs_do(const std::shared_ptr<QsState>& st, const QsRow& hit, const std::string& which);

}  // namespace varokan::app
