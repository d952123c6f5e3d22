// How the receiving screen opens the product card: the window's card is reached through
// one function kept in the receiving state, so the screen needs nothing of the card
// itself. Until the window sets one, no card opens and the screen offers none.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "store/record.h"

namespace varokan::app {

// What the card is opened for.
struct ProductFormRequest {
    std::string pid;         // the product to edit; "" for a new product
    bool hide_stock = true;  // the card never lets the stock be typed
    std::string barcode;     // written into a new card's barcode field
    Record preset;           // a new card's initial name from its `name`; null none
};

// Called once the card has saved, with the id the save itself answered (never a guess
// such as the last product of the list); not called when the card closes unsaved.
using ProductSaved = std::function<void(const std::string& id)>;
// Opens the card; empty while the window has no card.
using ProductFormOpener = std::function<void(const ProductFormRequest& request, ProductSaved on_saved)>;

}  // namespace varokan::app
