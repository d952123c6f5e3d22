// The till's customer picker (a stand-in until it is built: it closes at once, choosing
// nobody).
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

void SaleTill::_open_customer_dialog() { _open_customer_dialog({}, "Müştəri seçin"); }

void SaleTill::_open_customer_dialog(std::function<void(const Record&)>, const std::string&,
                                     std::function<void()> on_close) {
    if (on_close) on_close();
}

}  // namespace varokan::app
