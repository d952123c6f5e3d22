// What the sale screen answers its tile grid: a picked tile's product into the cart and a
// tile's stock text.
#include <exception>
#include <string>

#include "app/screens/pos/sale_till.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/variable.h"

namespace varokan::app {

// The product goes into the cart (its checks and messages are the cart's); the search
// text stays, selected, so that the same results stay on screen for the next pick while
// the next scan or key replaces the text.
void SaleTill::_pos_pick(const std::string& pid) {
    _add_to_cart(pid);
    _focus_search();
    PosPage* p = live_page();
    scan_._pos_kept_q = p && p->search_var ? p->search_var->get() : std::string();
    if (trim(scan_._pos_kept_q).empty()) return;
    try {
        if (p->search_entry && p->search_entry->exists()) p->search_entry->select_all();
    } catch (const std::exception&) {
        // The entry went while the cart worked: the pick stands without the selection.
    }
}

std::string SaleTill::grid_stock_text(double sq, const std::string& prefix) {
    return _stock_txt(Record(sq), prefix);
}

}  // namespace varokan::app
