/*
 * Supplies the plain defaults behind the window's virtual hooks, so a derived window overrides
 * only what it changes, and detaches the Tk error report on destruction.
 */
#include "app/app.h"

#include "store/data_store.h"

namespace varokan::app {

App::App(const std::string& mode) : ui::RootWindow(), mode_(mode) {}

App::~App() {
    // Runs before the base window is torn down, so a late Tk error cannot reach a half-destroyed
    // App.
    if (ui::Tk::exists()) ui::Tk::get().set_error_report(nullptr);
}

std::unique_ptr<DataStore> App::open_local_store(const std::string& mode) const {
    return open_store(mode);
}

const Record& App::LOGIN_STYLE() const {
    // Static because the caller gets a reference that must outlive this call.
    static const Record none;
    return none;
}

std::string App::SETUP_NAME_HINT() const { return "məs. Bərəkət Market"; }

void App::_recv_line_extra(Record&, const Record&) const {}
void App::_recv_item_extra(const Record&, Record&) const {}
// A default-constructed Record would be null, not an empty list.
Record App::_recv_sig_extra(const Record&) const { return Record::array(); }
std::string App::_label_old_price(const Record&) const { return ""; }
void App::_recv_flash(const std::string&, const std::string&, int) {}

}  // namespace varokan::app
