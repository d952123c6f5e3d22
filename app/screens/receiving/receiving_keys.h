// The window keys of the receiving screen: Insert starts a new receipt from the list tabs
// and adds a new product while a receipt is composed; Escape leaves a confirmed receipt
// that is open for editing. The receiving screen derives from this, keeps its tab and
// editing state here and answers its keys with `_receiving_key`.
//
// Everything here runs on the window thread.
#pragma once

#include <string>

#include "app/screen.h"

namespace varokan::app {

class ReceivingKeys {
  public:
    virtual ~ReceivingKeys() = default;

    // The answer to a key the window handed to the receiving screen: none for a key that is
    // not the screen's (Escape outside editing closes the screen as elsewhere).
    KeyAnswer _receiving_key(const ScreenKey& key);

    std::string recv_tab;        // the receiving screen's tab ("Yeni qəbul" composes a receipt)
    bool _recv_editing = false;  // a confirmed receipt is open for editing
    virtual void _recv_start_new() {}
    virtual void _recv_new_product() {}
    virtual void _recv_edit_cancel() {}
};

}  // namespace varokan::app
