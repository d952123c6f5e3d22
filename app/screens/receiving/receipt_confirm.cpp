// Confirming the receipt being entered: the checks in their order (lines, an edit left
// unchanged, paid amount, readable lines, supplier, the right to change sale prices), then
// one of three roads: another store chosen as the target (receipt_posting.h), an open edit
// replacing its confirmed receipt after the user has seen what changes, or a new receipt
// written here under the invoice number the store takes as it writes. Afterwards the list
// tab with the banner. Any refusal leaves the form, its lines and an open edit as they
// were; the store writes a receipt in one transaction, so a refusal of the store leaves
// nothing behind. Also Enter in the paid field, which guards against a barcode scanned
// into it, and Ctrl+S, which saves the draft.
#include <cmath>
#include <optional>

#include "app/dialogs/dialogs_service.h"
#include "app/edition.h"
#include "app/kits/form_keys.h"
#include "app/look/colors.h"
#include "app/screens/receiving/receipt_totals.h"
#include "app/screens/receiving/receiving_screen.h"
#include "app/till_port.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/tcl.h"
#include "ui/widget.h"

namespace varokan::app {

namespace {

const char* const PAID_ADVICE = "\n\nXananı düzəldin (ödəniş olmayıbsa boş qoyun).";
// Prices closer than this are the same price (binary noise of typed decimals).
constexpr double SAME_PRICE = 0.004;
// The changes an edit's question lists at most.
constexpr std::size_t EDIT_CHANGES_SHOWN = 15;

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

// The items of the lines with what the edition adds to each.
Record ReceivingScreen::items_with_extras(const Record& items) const {
    Record out = items;
    const ReceivingLines& lines = state().recv_lines;
    for (std::size_t i = 0; i < out.size() && i < lines.size(); ++i) {
        const ReceivingLine& ln = lines[i];
        ctx_.edition()._recv_item_extra(
            Record{{"qty", ln.qty}, {"cost", ln.cost}, {"price", ln.price}, {"gift", ln.gift}, {"key", ln.key}},
            out[i]);
    }
    return out;
}

// The question that shows an edit's changes before it replaces the receipt; true for Yes.
bool ReceivingScreen::edit_accepted(const Record& items) {
    std::optional<Texts> changes;
    try {
        changes = ctx_.shop_store()->receipt_diff(text_of(state().edit.editing["id"]), items);
    } catch (const std::exception&) {
        changes.reset();  // asked without the list
    }
    std::string text;
    if (changes && changes->empty()) {
        text = "Mallarda (say / alış qiyməti) dəyişiklik yoxdur.\n\nQaimə yenə də yaddaşa verilsin?";
    } else {
        text = "Qaimədə bu dəyişikliklər edilib:\n\n";
        const std::size_t n = changes ? changes->size() : 0;
        for (std::size_t i = 0; i < n && i < EDIT_CHANGES_SHOWN; ++i) text += (i ? "\n" : "") + (*changes)[i];
        if (n > EDIT_CHANGES_SHOWN)
            text += "\n… və daha " + std::to_string(n - EDIT_CHANGES_SHOWN) + " dəyişiklik";
        text += "\n\nDəyişikliklər qəbul olunsun?";
    }
    return ctx_.dialogs().ask_yes_no("Qaimə düzəlişi", text);
}

void ReceivingScreen::_recv_confirm() {
    if (!ctx_.shop_store() || !form_.paid) return;
    if (state().recv_lines.empty()) {
        _recv_status("Qaimə boşdur", COLOR_AMBER);
        ctx_.till()._recv_flash("Qaimə boşdur", COLOR_AMBER);
        return;
    }
    if (state().edit.open() && !edit_form_._recv_edit_changed()) {
        edit_form_._recv_edit_cancel(false);
        _recv_banner("Qaimədə dəyişiklik edilmədi");
        return;
    }
    const std::optional<CheckedReceipt> checked = confirm_checks();
    if (!checked) return;
    const PostedHeader header{trim(form_.supplier_e->get()), form_.invoice->get(), form_.note->get(), checked->paid};
    if (const Record peer = state().edit.open() ? Record() : _recv_target_peer(); !peer.is_null()) {
        if (ctx_.dialogs().ask_yes_no(
                "Qəbulu təsdiqlə", "Qaimə \"" + text_of(member(peer, "name")) + "\" mağazasının bazasına yazılsın?\n\n" +
                                       std::to_string(checked->items.size()) + " mal, cəmi " + fmt_money(checked->total) +
                                       ".\nO mağazada olmayan mallar və firma avtomatik yaradılacaq."))
            posting_._recv_confirm_external(peer, checked->items, header);
        return;
    }
    confirm_here(*checked, header);
}

std::optional<ReceivingScreen::CheckedReceipt> ReceivingScreen::confirm_checks() {
    Dialogs& ask = ctx_.dialogs();
    const std::string paid_text = trim(form_.paid->get());
    if (const auto refusal = paid_refusal(paid_text)) {
        ask.warning("Ödənildi", *refusal + PAID_ADVICE);
        form_.paid->focus();
        return std::nullopt;
    }
    CheckedReceipt out;
    out.paid = money(_num(paid_text).value_or(0.0));
    const std::optional<double> total = _recv_recalc();
    out.total = total.value_or(0.0);
    if (out.paid > std::max(3 * out.total, out.total + 1000) &&
        !ask.ask_yes_no("Ödənildi", "Ödəniş " + fmt_money(out.paid) + ", qaimənin cəmi isə " + fmt_money(out.total) +
                                        ".\n\nBu qədər artıq ödəniş düzdür?")) {
        form_.paid->focus();
        return std::nullopt;
    }
    const std::optional<Record> read_items = receipt_items(state().recv_lines);
    if (!total || !read_items) {
        ask.warning("Qaimə", "Say və alış qiyməti düzgün doldurulmayıb.");
        return std::nullopt;
    }
    out.supplier_id = supplier_._recv_supplier_id();
    if (out.supplier_id.is_null()) {
        ask.warning("Firma seçilməyib",
                    "Qaiməni təsdiqləmək üçün firma seçilməlidir.\n\nFirma xanasına adın ilk hərflərini yazıb "
                    "siyahıdan seçin, yeni firmadırsa ＋ düyməsi ilə əlavə edin.");
        if (form_.supplier_e) form_.supplier_e->focus();
        return std::nullopt;
    }
    const std::optional<std::size_t> changed = changed_prices(*read_items);
    if (!changed) return std::nullopt;
    out.changed_prices = *changed;
    out.items = items_with_extras(*read_items);
    return out;
}

std::optional<std::size_t> ReceivingScreen::changed_prices(const Record& items) {
    const ProductList products = ctx_.shop_store()->products();
    const bool may_price = ctx_._perm("product_edit");
    std::size_t changed = 0;
    for (const Record& item : items) {
        const Record* product = product_by_id(products, text_of(member(item, "product_id")));
        if (!price_changes(item, product)) continue;
        if (!may_price) {
            ctx_.dialogs().warning("Qiymət", "\"" + text_of(member(*product, "name")) +
                                                 "\": satış qiymətini dəyişməyə hüququnuz yoxdur.\n\nKöhnə qiyməti "
                                                 "saxlayın (" +
                                                 fmt_money(member(*product, "price")) + ") və ya Admin-dən icazə istəyin.");
            return std::nullopt;
        }
        ++changed;
    }
    return changed;
}

void ReceivingScreen::confirm_here(const CheckedReceipt& checked, const PostedHeader& header) {
    ReceivingState& st = state();
    const bool editing = st.edit.open();
    const std::string location = ctx_._wh_on() ? (form_.loc == ReceiptForm::LOC_WAREHOUSE ? "wh" : "store") : "";
    if (editing && !edit_accepted(checked.items)) return;
    StoreInterface* store = ctx_.shop_store();
    const Record& user = ctx_.signed_in_user();
    const Record& sid = checked.supplier_id;
    Record written;
    try {
        written = editing ? store->edit_receipt(st.edit.editing["id"], checked.items, header.supplier,
                                                header.invoice_no, header.note, member(user, "full_name"),
                                                member(user, "username"), sid, checked.paid,
                                                location.empty() ? Record() : Record(location))
                          : store->add_receipt(checked.items, header.supplier, header.invoice_no, header.note,
                                               member(user, "full_name"), member(user, "username"), sid,
                                               checked.paid, location, true);
    } catch (const ValidationError& e) {
        ctx_.dialogs().warning("Qaimə", e.what());
        return;
    } catch (const PermissionError& e) {
        ctx_.dialogs().warning("Qaimə", e.what());
        return;
    }
    st.edit.editing = nullptr;
    st.edit.sig.reset();
    _recv_editing = false;
    st.recv_lines.clear();
    _recv_forget_header();
    if (!editing) drafts_._recv_saved_drop();
    set_tab("Qaimələr");
    show_receiving();
    const std::string banner = confirmed_banner(text_of(member(written, "invoice_no")), checked.items.size(),
                                                checked.total, checked.changed_prices);
    if (page_) page_->after(150, while_alive([this, banner] { _recv_banner(banner); }));
}

KeyAnswer ReceivingScreen::_recv_save_key(const ScreenKey& key) {
    if (key.what() != ScreenAction::Control || (key.event.keysym != "s" && key.event.keysym != "S"))
        return std::nullopt;
    if (ctx_.view_now() != "receiving" || recv_tab != "Yeni qəbul" || !page_) return std::nullopt;
    // Only a key of the main window itself: a dialog's Ctrl+S is its own.
    ui::Tk& tk = ui::Tk::get();
    try {
        if (tk.call({"winfo", "toplevel", key.event.widget}) != tk.call({"winfo", "toplevel", page_->path()}))
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    drafts_._recv_save(true);
    return ui::Flow::Break;
}

}  // namespace varokan::app
