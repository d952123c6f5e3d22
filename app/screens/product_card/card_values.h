// How the product card reads what was typed: the number rule of its price and stock
// fields, and the raw texts of its inputs, so that a save can tell which fields the user
// changed since the card opened.
//
// Window thread only (the inputs are read from the card's widgets).
#pragma once

#include <optional>
#include <string>

#include "app/screens/product_card/card_form.h"
#include "store/record.h"

namespace varokan::app {

// A price or stock field: every comma read as a point; an empty text is 0; otherwise an
// optional sign, digits and at most one point, blanks allowed only before and after. A text
// of blanks only, two points, inner blanks or anything else gives none.
std::optional<double> card_number(std::string text);

// The texts of the card's inputs, keyed by the product field each one feeds (an input the
// card does not have is absent).
Record card_inputs(const CardForm& f);

// Whether an input that feeds the product field `field` reads differently in `now` than in
// `before` (the extra barcodes also follow the barcode, the PLU the weighed box, and the
// three box fields go together).
bool input_changed(const std::string& field, const Record& before, const Record& now);

}  // namespace varokan::app
