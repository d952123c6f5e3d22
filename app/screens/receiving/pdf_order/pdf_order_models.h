// What adding a clothing PDF order to the goods receipt does, without the window: the
// model name and colour corrected on the order's lines, the lines grouped by model with
// the sizes of their variants, the record of a new model, and the receipt lines gathered
// apart for every variant the order brings, then put into the open receipt in one step,
// where a product already there keeps one line at the quantity-weighted cost.
//
// Pure functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "app/screens/receiving/pdf_order/pdf_order_pricing.h"
#include "app/screens/receiving/receiving_lines.h"
#include "clothing/store/geyim_store.h"
#include "pdf/pdf_order.h"
#include "store/record.h"

namespace varokan::app {

// The renaming of line `at`: every line of exactly its model takes the name `model` (no
// longer one the reader made up) and the line itself the colour `color`, both trimmed.
// The refusal's text when the name is shorter than 2 characters, else "".
std::string rename_model(std::vector<pdf::PdfOrderRow>& rows, std::size_t at, const std::string& model,
                         const std::string& color);

// The texts as a list record.
Record text_list(const std::vector<std::string>& items);

// The size of the variant for a size of the order: 2XL is XXL, XXXL is 3XL.
std::string variant_size(const std::string& size);

// The lines of one model, with the colours in line order and the variant sizes that bring
// a quantity, in the order's column order.
struct ModelGroup {
    std::string name;
    std::vector<std::string> colors;
    std::vector<std::string> sizes;
    std::vector<std::size_t> lines;  // positions in the order's lines
};
std::vector<ModelGroup> group_models(const std::vector<pdf::PdfOrderRow>& rows, const std::vector<std::string>& sizes);

// Whether a model name serves as its article: 2 to 24 letters, digits, "_", "-", "." or
// "/", and not made up by the reader.
bool is_article(const std::string& name, bool auto_model);

// The record of a new model of `g`: its name, article, category ("Digər" when none), the
// grid the sizes suit, the highest sale price (1 when none) and purchase price of its
// lines, its colours and sizes.
Record new_model_record(const ModelGroup& g, const std::vector<pdf::PdfOrderRow>& rows,
                        const std::vector<LinePrice>& prices, const std::string& category);

// One receipt line the order brings: a variant's product, its pieces and unit prices.
struct OrderReceiptLine {
    Record product;
    double qty = 0;
    double cost = 0;
    double sale = 0;
};
// The lines of group `g` whose variants `variants` (the model card's {color, size,
// product_id}) has and whose product is in `products` (the product list by id); zero
// quantities bring none.
std::vector<OrderReceiptLine> group_receipt_lines(const ModelGroup& g, const std::vector<pdf::PdfOrderRow>& rows,
                                                  const std::vector<LinePrice>& prices, const Record& variants,
                                                  const clothing::ProductIndex& products);

// Puts `add` into `lines`: a product's first line takes the pieces with the cost averaged by
// quantity and the order's sale price; otherwise a new line at the end. Numbers are written
// in full.
void merge_receipt_lines(ReceivingLines& lines, const std::vector<OrderReceiptLine>& add);

}  // namespace varokan::app
