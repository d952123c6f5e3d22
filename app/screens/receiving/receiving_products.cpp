/*
 * Opens the product card for a new or an existing product and brings the saved result back onto
 * the receipt. The card answers through a callback with the product id; the record is then read
 * anew from the store's list, so a saved product not found there leaves the receipt as it was. A
 * scanned code passes through a yes/no question before its card opens. Both card callbacks check
 * the screen's life token before touching it.
 */
#include "app/screens/receiving/receiving_products.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/window_kits.h"
#include "app/look/colors.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receiving/receiving_screen.h"
#include "app/shell/screen_memory.h"
#include "store/pricing.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/tcl.h"

namespace varokan::app {

bool ReceivingProducts::card_ready() const {
    return static_cast<bool>(ctx_.memory().recv.product_form);
}

void ReceivingProducts::add_button(ui::Widget* row) {
    if (!card_ready()) return;
    row->make<ui::Button>(Record{{"text", "＋ Yeni mal"},
                                 {"height", 46},
                                 {"width", 10},
                                 {"corner_radius", 12},
                                 {"font", font_spec(12, true)},
                                 {"fg_color", COLOR_BLUE}},
                          [this] { _recv_new_product(); })
        ->pack(Record{{"side", "left"}, {"padx", Record::array({6, 0})}});
}

// True means the question was put, whichever way it was answered. "1234567" has seven digits and
// gives false, "12345678" asks, and "1234567A" gives false for its letter.
bool ReceivingProducts::offer_new(const std::string& code) {
    // A scanner's barcode: eight digits or more.
    const bool barcode = code.size() >= 8 && std::all_of(code.begin(), code.end(), [](unsigned char c) {
                             // isdigit is undefined for negative values, which a plain char can
                             // hold for non-ASCII text, hence the unsigned char parameter.
                             return std::isdigit(c);
                         });
    if (!barcode || !card_ready()) return false;
    _recv_unknown_barcode(code);
    return true;
}

Record ReceivingProducts::listed(const std::string& pid) const {
    StoreInterface* store = ctx_.shop_store();
    const ProductList list = store ? store->products() : nullptr;
    // An empty id finds nothing, even if some record's own id reads as empty text.
    if (!list || pid.empty()) return nullptr;
    for (const Record& p : *list)
        if (text_of(member(p, "id")) == pid) return p;
    return nullptr;
}

void ReceivingProducts::_recv_unknown_barcode(const std::string& code) {
    ui::Entry* search = screen_.recv_search();
    if (search) ctx_.kits().suggest()._suggest_hide(search);
    ui::Tk::get().try_call({"bell"});
    // On no, the code stays in the search box.
    if (!ctx_.dialogs().ask_yes_no("Mal tapılmadı",
                                   "«" + code + "» barkodu ilə mal yoxdur.\n\nYeni mal kimi qəbul edək?"))
        return;
    // The question may have outlived the form: its box is asked for again.
    if (ui::Entry* box = screen_.recv_search()) box->erase("0", "end");
    _recv_new_product(code);
}

void ReceivingProducts::_recv_new_product(const std::string& barcode) {
    const ProductFormOpener& card = ctx_.memory().recv.product_form;
    if (!card) return;
    ProductFormRequest request;
    request.barcode = barcode;
    // The token expires with the screen, so a save answered after that is dropped instead of
    // reaching a destroyed object.
    std::weak_ptr<int> life = screen_.life();
    card(request, [this, life](const std::string& id) {
        if (!life.expired()) _recv_after_new_product(id);
    });
}

void ReceivingProducts::_recv_after_new_product(const std::string& pid) {
    // The id the save answered, not the last product of the list: on a shop network
    // another till may have added one meanwhile.
    const Record product = listed(pid);
    if (!product.is_null()) screen_._recv_add_product(product);
}

void ReceivingProducts::_recv_edit_product(const std::string& key) {
    const ProductFormOpener& card = ctx_.memory().recv.product_form;
    const ReceivingLine* ln = _recv_line(screen_.state().recv_lines, key);
    if (!card || !ln) return;
    // The id and the price are copied now because the callback runs later, when ln may no longer
    // point at this line.
    const std::string pid = line_pid(*ln);
    const std::string old_price = num_txt(member(ln->product, "price"));
    ProductFormRequest request;
    request.pid = pid;
    std::weak_ptr<int> life = screen_.life();
    card(request, [this, life, pid, old_price](const std::string&) {
        if (!life.expired()) refresh_lines(pid, old_price);
    });
}

void ReceivingProducts::refresh_lines(const std::string& pid, const std::string& old_price) {
    const Record fresh = listed(pid);
    if (fresh.is_null()) return;
    // Prices are compared and written as the lines write them (at most four decimals), so
    // a price is never cut to six significant digits.
    const std::string new_price = num_txt(member(fresh, "price"));
    // With old_price "2.5" and new_price "3", a line at "2.5" or with no price becomes "3", while
    // one at "2.8" stays. A typed price equal to the old one cannot be told apart and follows too.
    // The product record is replaced in all three cases.
    for (ReceivingLine& ln : screen_.state().recv_lines) {
        if (line_pid(ln) != pid) continue;
        // A price the user typed stays; one the line took from the product follows it.
        if (ln.price.empty() || ln.price == old_price) ln.price = new_price;
        ln.product = fresh;
    }
    screen_._recv_redraw();
}

Record ReceivingProducts::clone_source(const ReceivingLine& ln) const {
    // A product gone from the list can still be copied, from the record its line holds.
    const Record now = listed(line_pid(ln));
    return now.is_null() ? ln.product : now;
}

Record ReceivingProducts::cloned_record(const std::string& new_id) const { return listed(new_id); }

}  // namespace varokan::app
