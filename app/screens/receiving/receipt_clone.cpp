/*
 * Adds a copied product to the store and its line to the receipt by one of two routes. The direct
 * route stores the product, reads it back, builds the line and inserts it in one pass. The card
 * route only opens the product form; the rest happens in the callback that receives the saved
 * product's id. Both routes place the line through insert_after, which finds its spot by line key,
 * and redraw the table once the line list is final.
 */
#include "app/screens/receiving/receipt_clone.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <set>
#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/receiving/receiving_products.h"
#include "app/screens/receiving/receiving_screen.h"
#include "store/errors.h"
#include "store/product_fields.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

const char* const TITLE = "Eynisini yarat";
const Texts CODE_FIELDS = {"barcode", "alt_barcodes", "box_barcode", "plu"};

std::string name_of(const Record& p) { return text_of(member(p, "name")); }

}  // namespace

Record clone_record(const Record& source) {
    Record copy = Record::object();
    for (const std::string& field : PRODUCT_FIELDS) copy[field] = member(source, field);
    // Set after the loop, like the codes and the stock below, so that it replaces the value just
    // copied. The cut follows the joining: a name of up to 112 characters keeps the whole
    // 8-character mark, while one of 115 makes 123 and ends in " (kop".
    copy["name"] = cut_chars(name_of(source) + " (kopya)", CLONE_NAME_MAX);
    for (const std::string& field : CODE_FIELDS) copy[field] = "";
    copy["stock"] = 0;
    return copy;
}

ReceivingLine clone_line(const ReceivingLine& source, const Record& copy) {
    ReceivingLine ln = _recv_new_line(copy);
    ln.qty = source.qty.empty() ? "1" : source.qty;
    if (!source.cost.empty()) ln.cost = source.cost;
    if (!source.price.empty()) ln.price = source.price;
    return ln;
}

void insert_after(ReceivingLines& lines, const std::string& after, ReceivingLine line) {
    auto at = std::find_if(lines.begin(), lines.end(), [&after](const ReceivingLine& ln) { return _recv_key(ln) == after; });
    // The step past the found line is taken only when there is one, since end() must not be
    // advanced.
    lines.insert(at == lines.end() ? lines.end() : at + 1, std::move(line));
}

bool ReceiptClone::direct() const { return ctx_.mode() == "market"; }

bool ReceiptClone::available() const { return direct() || screen_.products().card_ready(); }

void ReceiptClone::_recv_clone_product(const ReceivingLine& line) {
    const ReceivingLine source = line;
    if (direct())
        copy_now(source);
    else
        through_card(source);
}

void ReceiptClone::copy_now(const ReceivingLine& source) {
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    const Record original = screen_.products().clone_source(source);
    const Record fields = clone_record(original);
    std::string id;
    try {
        id = store->add_product(fields);
    } catch (const ValidationError& e) {
        ctx_.dialogs().warning(TITLE, e.what());
        return;
    }
    // The line is built from the record read back under the new id, not from the fields sent;
    // without that record the receipt stays as it was.
    const Record copy = screen_.products().cloned_record(id);
    if (copy.is_null()) return;
    ReceivingLine ln = clone_line(source, copy);
    // Taken before the line is moved into the list, because the row is looked up by it after the
    // redraw.
    const std::string key = _recv_key(ln);
    insert_after(screen_.state().recv_lines, _recv_key(source), std::move(ln));
    screen_._recv_redraw();
    show_line(key);
    // Comes after show_line, which catches its own display errors, so a row that cannot be shown
    // does not cost the audit entry.
    store->audit("Mal kopyalandı", name_of(original) + " → " + name_of(copy));
}

void ReceiptClone::show_line(const std::string& key) {
    try {
        ListTable* tree = screen_.recv_tree();
        if (!tree || tree->call("exists", {key}) != "1") return;
        tree->select_only(key);
        tree->call("see", {key});
        tree->focus();
    } catch (const std::exception&) {
        // The copy stands even when its row cannot be shown.
    }
}

void ReceiptClone::through_card(const ReceivingLine& source) {
    const ProductFormOpener& card = screen_.state().product_form;
    if (!card) return;
    ProductFormRequest request;
    request.hide_stock = true;
    request.preset = Record{{"name", name_of(source.product)}};
    const std::string after = _recv_key(source);
    const std::weak_ptr<int> life = screen_.life();
    card(request, [this, life, after](const std::string& id) {
        // The form can answer after the screen is gone, so this test must stay ahead of every use
        // of the captured this.
        if (life.expired()) return;
        // The saved product joins the receipt like any new one, then moves below the line
        // it was copied from.
        ReceivingLines& lines = screen_.state().recv_lines;
        // The added line is recognised by difference: the keys are noted before the call, and the
        // first line whose key is not among them is the new one. If no new key appears, nothing is
        // moved.
        std::set<std::string> before;
        for (const ReceivingLine& ln : lines) before.insert(_recv_key(ln));
        screen_.products()._recv_after_new_product(id);
        auto added = std::find_if(lines.begin(), lines.end(),
                                  [&before](const ReceivingLine& ln) { return !before.count(_recv_key(ln)); });
        if (added == lines.end()) return;
        ReceivingLine ln = std::move(*added);
        lines.erase(added);
        const std::string key = _recv_key(ln);
        insert_after(lines, after, std::move(ln));
        screen_._recv_redraw(key);
    });
}

}  // namespace varokan::app
