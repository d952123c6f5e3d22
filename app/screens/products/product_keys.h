// What the product screen answers of the window: Insert opens a new product, and a new
// item asked for from outside (`Screen::new_item`, the top menu's quick button) opens the
// empty product form. The product screen derives from this and fills them in.
#pragma once

#include "app/screen.h"
#include "store/record.h"

namespace varokan::app {

class ProductKeys {
  public:
    virtual ~ProductKeys() = default;

    // Insert ends at the product screen; other keys are not its own.
    KeyAnswer _product_key(const ScreenKey& key) {
        if (key.what() != ScreenAction::Insert) return std::nullopt;
        _products_new();
        return ui::Flow::Break;
    }
    virtual void _products_new() {}
    // The product form: empty (`product_id` null) for a new product.
    virtual void _open_product_form(const Record& product_id = nullptr) { (void)product_id; }
};

}  // namespace varokan::app
