// The login panel's note that the maker has announced a newer version of this edition,
// and the details box behind it.
#include "app/main_window.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "ui/label.h"
#include "ui/tcl.h"

namespace varokan::app {

void MainWindow::_login_update_refresh() {
    if (!_login_upd || !_login_upd->exists()) return;
    Record info;
    try {
        info = store ? store->update_available() : Record();
    } catch (const std::exception&) {
        info = nullptr;  // no announcement
    }
    if (info.is_object()) {
        _login_upd->configure(
            Record{{"text", "🔔  Yeni versiya " + text_of(member(info, "version")) +
                                " mövcuddur — ətraflı"}});
        if (_login_upd->manager().empty())
            _login_upd->pack(Record{{"pady", Record::array({6, 0})}});
    } else if (!_login_upd->manager().empty()) {
        _login_upd->pack_forget();  // kept for a later announcement
    }
}

void MainWindow::_login_update_info() {
    const Record info = store->update_available();
    if (!info.is_object()) return;
    const std::string message = text_of(member(info, "message")),
                      url = text_of(member(info, "url"));
    std::string text = "Varokan-nun yeni versiyası: " + text_of(member(info, "version")) +
                       " (sizdə " + app_version(mode_) + ").\n\n";
    if (!message.empty()) text += message + "\n\n";
    if (!url.empty()) text += "Yükləmək üçün: " + url + "\n\n";
    _inform("Yeni versiya", text);
    if (!url.empty()) _open_url(url);
}

}  // namespace varokan::app
