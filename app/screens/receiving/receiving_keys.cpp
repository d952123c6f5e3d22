/*
 * Turns Insert and Escape into calls of the virtual methods, answering Break for a key it used and
 * nothing for the others.
 */
#include "app/screens/receiving/receiving_keys.h"

namespace varokan::app {

KeyAnswer ReceivingKeys::_receiving_key(const ScreenKey& key) {
    if (key.what() == ScreenAction::Insert) {
        if (recv_tab != "Yeni qəbul")
            _recv_start_new();
        else
            _recv_new_product();
        return ui::Flow::Break;
    }
    if (key.what() == ScreenAction::Escape && _recv_editing) {
        _recv_edit_cancel();
        return ui::Flow::Break;
    }
    return std::nullopt;
}

}  // namespace varokan::app
