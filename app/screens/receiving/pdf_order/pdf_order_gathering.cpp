/*
 * Turns the rows of an order into receipt lines in two passes over its models. The first finds or
 * creates each model in the store and keeps the group with its model id; a model that throws
 * becomes an error text and the others go on. The second runs after the product list has been
 * read, so new variants are in it, and matches each group's rows to products. The receipt itself
 * is not touched here.
 */
#include "app/screens/receiving/pdf_order/pdf_order_gathering.h"

#include <utility>

#include "clothing/store/geyim_interface.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

// The model of `g`: the one found, given the variants it lacks, else a new one.
std::string model_of_group(clothing::GeyimInterface& gy, const ModelGroup& g, const std::vector<pdf::PdfOrderRow>& rows,
                           const std::vector<LinePrice>& prices, const std::string& category, int& new_models) {
    const Record found = gy.gy_find_model(g.name);
    if (!found.is_null()) {
        const std::string mid = text_of(found);
        gy.gy_add_variants(mid, text_list(g.colors), text_list(g.sizes));
        return mid;
    }
    // A throw from the store skips the count below, so only models really created are counted.
    const std::string mid = gy.gy_create_model(new_model_record(g, rows, prices, category));
    ++new_models;
    return mid;
}

}  // namespace

GatheredOrder gather_order_lines(StoreInterface& store, clothing::GeyimInterface& gy,
                                 const std::vector<pdf::PdfOrderRow>& rows, const std::vector<std::string>& sizes,
                                 const std::vector<LinePrice>& prices, const std::string& category) {
    GatheredOrder out;
    std::vector<std::pair<ModelGroup, std::string>> made;  // each group whose model step went through, its model
    // The groups are taken by reference because each is moved into the kept list once its model
    // step has succeeded; after a failed step the group is still whole, and its name can head the
    // error.
    for (ModelGroup& g : group_models(rows, sizes)) {
        try {
            std::string mid = model_of_group(gy, g, rows, prices, category, out.new_models);
            made.emplace_back(std::move(g), std::move(mid));
        } catch (const std::exception& e) {
            out.errs.push_back(g.name + ": " + e.what());
        }
    }
    // The product list once for the whole order, with every variant made above.
    const ProductList products = store.products();
    const clothing::ProductIndex index = clothing::index_products(*products);
    // No exception is caught in this pass: a store failure here ends the whole gathering and the
    // caller gets no lines.
    for (const auto& [g, mid] : made) {
        const std::vector<OrderReceiptLine> lines =
            group_receipt_lines(g, rows, prices, member(gy.gy_model(mid), "variants"), index);
        out.lines.insert(out.lines.end(), lines.begin(), lines.end());
    }
    return out;
}

std::string order_report(int added, int new_models, const std::vector<std::string>& errs) {
    std::string text = "Mal qəbuluna " + std::to_string(added) + " sətir əlavə olundu (yeni model: " +
                       std::to_string(new_models) + ").\nFirmanı seçin, yoxlayın və «Qəbulu təsdiqlə» basın.";
    if (!errs.empty()) {
        text += "\n\nXətalar:";
        // With 10 errors the first 8 are listed; the added and new model counts above are
        // unaffected.
        for (std::size_t i = 0; i < errs.size() && i < 8; ++i) text += "\n" + errs[i];
    }
    return text;
}

}  // namespace varokan::app
