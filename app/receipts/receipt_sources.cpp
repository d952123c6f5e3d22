// The receipt layouts as the window uses them: the shop settings it holds, the customer
// and bonus facts from its store, and the note hooks an edition may fill.
#include <stdexcept>
#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/app_context.h"
#include "app/receipts/receipt_printer.h"
#include "store/bonus_codes.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

// Where the bonus page lives: the shop's meta setting `bonus_site` when it holds an
// address, else the maker's site.
std::string bonus_site_of(const Record& stored) {
    const std::string site = text_of(stored);
    return site.empty() ? std::string(VR_SITE_DEFAULT) : site;
}

}  // namespace

// The four closures that use this printer capture `this`, so the bundle must not outlive it;
// _receipt_text and _receipt_escpos below pass it as a temporary that lasts for one call.
ReceiptSources ReceiptPrinter::receipt_sources() {
    ReceiptSources src;
    src.settings = settings_.is_object() ? settings_ : Record::object();
    src.customer = [this](const Record& sale) { return _safe_customer(sale); };
    src.bonus_code = [this](const Record& customer) { return _bonus_web_code(customer); };
    // The store is looked up when the hash is asked for, not when the bundle is made. Without a
    // store this closure throws, unlike the bonus code's, which answers with empty text.
    src.phone_hash = [this](const Record& phone) {
        StoreInterface* store = ctx_.shop_store();
        if (!store) throw std::runtime_error("no store");
        return text_of(store->bonus_phone_hash(phone));
    };
    // A failed read of the setting must not stop a receipt, so it ends in the same default as an
    // empty one.
    try {
        src.bonus_site = bonus_site_of(ctx_._get_meta("bonus_site", ""));
    } catch (...) {
        src.bonus_site = std::string(VR_SITE_DEFAULT);
    }
    src.item_notes = [this](const Record& sale, const Record& it) {
        return _receipt_item_notes(sale, it);
    };
    src.sale_notes = [this](const Record& sale) { return _receipt_sale_notes(sale); };
    return src;
}

std::string ReceiptPrinter::_receipt_text(const Record& sale, const std::string& template_) {
    StoreInterface* store = ctx_.shop_store();
    // A template named by the caller wins, then the store's own; with neither, the key stays empty
    // and receipt_template_of decides.
    const std::string key =
        !template_.empty() ? template_ : store ? store->receipt_template() : std::string();
    return receipt_text(sale, receipt_template_of(key), receipt_sources());
}

std::vector<devices::EscposLine> ReceiptPrinter::_receipt_escpos(const Record& sale, int w) {
    return receipt_escpos(sale, w, receipt_sources());
}

Record ReceiptPrinter::_safe_customer(const Record& sale) {
    StoreInterface* shop = ctx_.shop_store();
    // With no store the helper gets no lookup function at all, only the sale.
    if (!shop) return safe_customer(nullptr, sale);
    return safe_customer([shop](const Record& cid) { return shop->get_customer(cid); }, sale);
}

std::string ReceiptPrinter::_bonus_web_code(const Record& customer) {
    StoreInterface* store = ctx_.shop_store();
    try {
        // The id test comes before `customer["id"]` is read below, so that read finds its key.
        // Every refusal and every exception gives "", and the text receipt then leaves out both
        // the code and the bonus address.
        if (!store || !customer.is_object() || text_of(member(customer, "id")).empty()) return "";
        if (bonus_phone9(member(customer, "phone")).empty()) return "";
        if (!truth_of(store->bonus_web_on())) return "";
        return text_of(store->bonus_code(customer["id"]));
    } catch (...) {
        return "";
    }
}

Texts ReceiptPrinter::_receipt_item_notes(const Record&, const Record&) { return {}; }

Texts ReceiptPrinter::_receipt_sale_notes(const Record&) { return {}; }

}  // namespace varokan::app
