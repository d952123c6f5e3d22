// The store's side of adding a clothing PDF order, without the window: each model of the
// order found (by name in any letter case, or by article) and given the variants it lacks,
// or made, then the receipt lines of every variant the order brings gathered apart, so that
// the caller puts them into the receipt in one step. A model the store refuses leaves its
// lines out and names itself in the errors.
//
// The thread of the store's connection.
#pragma once

#include <string>
#include <vector>

#include "app/screens/receiving/pdf_order/pdf_order_models.h"

namespace varokan {
class StoreInterface;
}  // namespace varokan

namespace varokan::clothing {
class GeyimInterface;
}  // namespace varokan::clothing

namespace varokan::app {

struct GatheredOrder {
    std::vector<OrderReceiptLine> lines;
    int new_models = 0;
    std::vector<std::string> errs;  // "model: the store's message", in the order of the models
};

// `store` is the shop's store, `gy` its clothing operations; `category` the category box's
// text for new models.
GatheredOrder gather_order_lines(StoreInterface& store, clothing::GeyimInterface& gy,
                                 const std::vector<pdf::PdfOrderRow>& rows, const std::vector<std::string>& sizes,
                                 const std::vector<LinePrice>& prices, const std::string& category);

// The report after adding: the lines added, the models made, what to do next, and the
// first 8 errors under "Xətalar:".
std::string order_report(int added, int new_models, const std::vector<std::string>& errs);

}  // namespace varokan::app
