// What the stock screen answers of the window's keys: Insert adds a product to the count.
// The stock screen derives from this and fills in the adding.
#pragma once

#include "app/screen.h"

namespace varokan::app {

class InventoryKeys {
  public:
    virtual ~InventoryKeys() = default;

    // Insert ends at the stock screen; other keys are not its own.
    KeyAnswer _inventory_key(const ScreenKey& key) {
        if (key.what() != ScreenAction::Insert) return std::nullopt;
        _try_add_product();
        return ui::Flow::Break;
    }
    virtual void _try_add_product() {}
};

}  // namespace varokan::app
