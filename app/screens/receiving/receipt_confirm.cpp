// Confirming the receipt being entered: the checks in their order (lines, paid amount,
// readable lines, supplier, the right to change sale prices, the target store), the one
// call that records the receipt in the store, and afterwards the list tab with the
// banner. Any refusal leaves the form, its lines and its fields as they were; the store
// writes a receipt in one transaction, so a refusal of the store leaves nothing behind.
// Also Enter in the paid field, which guards against a barcode scanned into it.
#include <cmath>
#include <optional>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/form_keys.h"
#include "app/look/colors.h"
#include "app/screens/receiving/receipt_totals.h"
#include "app/screens/receiving/receiving_screen.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/widget.h"

namespace varokan::app {

namespace {

const char* const PAID_ADVICE = "\n\nXananı düzəldin (ödəniş olmayıbsa boş qoyun).";
// Prices closer than this are the same price (binary noise of typed decimals).
constexpr double SAME_PRICE = 0.004;

const Record* product_by_id(const ProductList& list, const std::string& id) {
    if (!list) return nullptr;
    for (const Record& p : *list)
        if (text_of(member(p, "id")) == id) return &p;
    return nullptr;
}

bool price_changes(const Record& item, const Record* product) {
    const Record& sale = member(item, "sale_price");
    if (sale.is_null() || !product) return false;
    return std::fabs(number_of(sale) - number_of(member(*product, "price"))) > SAME_PRICE;
}

// The paid text's refusal, or none: a number (empty is 0) the store accepts, not a code.
std::optional<std::string> paid_refusal(const std::string& text) {
    const std::optional<double> amount = _num(text);
    if (!amount) return "«Ödənildi» xanasında məbləğ rəqəmlə yazılmalıdır (məsələn 12.50).";
    const Record refusal = DataStore::check_pay_amount(*amount);
    if (!refusal.is_null()) return text_of(refusal);
    if (_looks_barcode(text)) return "«Ödənildi» xanasında " + text + " yazılıb — bu, barkoda oxşayır.";
    return std::nullopt;
}

}  // namespace

void ReceivingScreen::_recv_paid_enter() {
    if (!form_.paid || !form_.search) return;
    const std::string text = trim(form_.paid->get());
    if (_looks_barcode(text)) {
        form_.paid->erase("0", "end");
        form_.search->erase("0", "end");
        form_.search->insert("0", text);
        form_.search->focus();
        _recv_recalc();
        _recv_add_from_search();
        return;
    }
    form_.search->focus();
}

void ReceivingScreen::_recv_confirm() {
    ReceivingState& st = state();
    StoreInterface* store = ctx_.shop_store();
    if (!store || !form_.paid) return;
    if (st.recv_lines.empty()) {
        _recv_status("Qaimə boşdur", COLOR_AMBER);
        return;
    }
    Dialogs& ask = ctx_.dialogs();
    const std::string paid_text = trim(form_.paid->get());
    if (const auto refusal = paid_refusal(paid_text)) {
        ask.warning("Ödənildi", *refusal + PAID_ADVICE);
        form_.paid->focus();
        return;
    }
    const double paid = money(_num(paid_text).value_or(0.0));
    const std::optional<double> total = _recv_recalc();
    const double running = total.value_or(0.0);
    if (paid > std::max(3 * running, running + 1000) &&
        !ask.ask_yes_no("Ödənildi", "Ödəniş " + fmt_money(paid) + ", qaimənin cəmi isə " + fmt_money(running) +
                                        ".\n\nBu qədər artıq ödəniş düzdür?")) {
        form_.paid->focus();
        return;
    }
    const std::optional<Record> items = receipt_items(st.recv_lines);
    if (!total || !items) {
        ask.warning("Qaimə", "Say və alış qiyməti düzgün doldurulmayıb.");
        return;
    }
    const Record sid = supplier_._recv_supplier_id();
    if (sid.is_null()) {
        ask.warning("Firma seçilməyib",
                    "Qaiməni təsdiqləmək üçün firma seçilməlidir.\n\nFirma xanasına adın ilk hərflərini yazıb "
                    "siyahıdan seçin, yeni firmadırsa ＋ düyməsi ilə əlavə edin.");
        if (form_.supplier_e) form_.supplier_e->focus();
        return;
    }
    const ProductList products = store->products();
    const bool may_price = ctx_._perm("product_edit");
    std::size_t changed = 0;
    for (std::size_t i = 0; i < items->size(); ++i) {
        const Record& item = (*items)[i];
        const Record* product = product_by_id(products, text_of(member(item, "product_id")));
        if (!price_changes(item, product)) continue;
        if (!may_price) {
            ask.warning("Qiymət", "\"" + text_of(member(*product, "name")) +
                                      "\": satış qiymətini dəyişməyə hüququnuz yoxdur.\n\nKöhnə qiyməti saxlayın (" +
                                      fmt_money(member(*product, "price")) + ") və ya Admin-dən icazə istəyin.");
            return;
        }
        ++changed;
    }
    if (!_recv_target_peer().is_null()) {
        ask.warning("Qəbulu təsdiqlə",
                    "Qaiməni başqa mağazanın bazasına yazmaq hələ mümkün deyil.\n\n«Hara» menyusunda bu "
                    "mağazanı seçin.");
        return;
    }
    const bool warehouse = ctx_._wh_on();
    const std::string location = warehouse ? (form_.loc == ReceiptForm::LOC_WAREHOUSE ? "wh" : "store") : "";
    const Record& user = ctx_.signed_in_user();
    Record written;
    try {
        written = store->add_receipt(*items, trim(form_.supplier_e->get()), form_.invoice->get(), form_.note->get(),
                                     member(user, "full_name"), member(user, "username"), sid, paid, location);
    } catch (const ValidationError& e) {
        ask.warning("Qaimə", e.what());
        return;
    }
    st.recv_lines.clear();
    _recv_forget_header();
    set_tab("Qaimələr");
    show_receiving();
    const std::string banner =
        confirmed_banner(text_of(member(written, "invoice_no")), items->size(), running, changed);
    if (page_) page_->after(150, while_alive([this, banner] { _recv_banner(banner); }));
}

}  // namespace varokan::app
