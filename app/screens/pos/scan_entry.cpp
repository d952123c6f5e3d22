// The scan and search entry of the sale screen: typing in it redraws the tiles once typing
// pauses; Enter takes the text apart in a fixed order (the not-found card, a coupon, a gift
// card, a box barcode, a product or scale barcode, a product name, a product the LAN server
// knows, a receipt number) and ends in a cart line, a return or a not-found report; the
// clear button, the kept text of a tile pick and the reset after a sale.
#include <exception>
#include <memory>
#include <stdexcept>

#include "app/app_context.h"
#include "app/background/background_work.h"
#include "app/look/colors.h"
#include "app/screens/pos/pos_page.h"
#include "app/screens/pos/receipt_lookup.h"
#include "app/screens/pos/scan_entry.h"
#include "app/screens/pos/tile_grid.h"
#include "app/screens/pos/tile_page.h"
#include "app/screens/pos/till_host.h"
#include "net/client_store.h"
#include "store/data_store.h"
#include "store/product_codes.h"
#include "store/sale_number.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/variable.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int GRID_DELAY_MS = 300;   // typing pauses this long before the grid follows
constexpr int RETURN_DELAY_MS = 10;  // the receipt's return opens after Enter has returned
constexpr int SERVER_POLL_MS = 50;   // looks at the server's answer in flight
constexpr int SERVER_LIMIT_MS = 20000;  // an answer later than this counts as none

std::string ascii_case(std::string s, bool up) {
    for (char& c : s)
        if (up && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (!up && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
std::string upper(const std::string& s) { return ascii_case(s, true); }

const char* const SEVERAL_FOUND = " məhsul tapıldı — birini seçin";
const char* const NOT_FOUND = "✗ Tapılmadı: ";

// "AD" or "GD" in any case, then six digits.
bool is_coupon(const std::string& code) {
    if (code.size() != 8) return false;
    const std::string head = upper(code.substr(0, 2));
    if (head != "AD" && head != "GD") return false;
    for (size_t i = 2; i < 8; ++i)
        if (code[i] < '0' || code[i] > '9') return false;
    return true;
}

// The lookup's answer carried back from the thread that asked the server.
Record lookup_record(const SaleLookup& found) {
    return Record{{"sale", found.sale}, {"named", static_cast<int64_t>(found.named)}};
}
SaleLookup lookup_of(const Record& r) {
    if (!r.is_object()) return {};
    return SaleLookup{member(r, "sale"), static_cast<std::size_t>(number_of(member(r, "named"), 0.0))};
}

}  // namespace

StoreInterface& ScanEntry::store() const {
    StoreInterface* s = ctx_.shop_store();
    if (!s) throw std::runtime_error("Mağazanın bazası açılmayıb");
    return *s;
}

// ===== Typing =====

void ScanEntry::_on_search_key(const ui::Event& e) {
    if (e.keysym == "Return" || e.keysym == "KP_Enter") return;
    grid_._cancel_grid_job();
    grid_.pos_page = 0;
    grid_._grid_job = till_host_.schedule("_grid_job", GRID_DELAY_MS, [this] {
        grid_._grid_job.clear();
        if (host_._pos_alive()) _scan_redraw();
    });
}

void ScanEntry::_scan_redraw() {
    PosPage* p = host_.live_page();
    _scan_grid_q = p && p->search_var ? trim(p->search_var->get()) : std::string();
    grid_._refresh_product_grid();
}

void ScanEntry::_pos_redraw_grid() {
    grid_._cancel_grid_job();
    grid_.pos_page = 0;
    _scan_redraw();
}

// ===== Enter =====

void ScanEntry::_on_search_enter() {
    PosPage* p = host_.live_page();
    if (!p || !p->search_var) return;
    const std::string typed = p->search_var->get();
    const bool scanned = _search_typed_by_scanner(typed);
    const std::string code = trim(typed);
    const bool error_was_on = _scan_error_on;
    const bool popup_was_open = p->_scan_popup != nullptr;
    const std::string last_bad = _scan_error_code;
    _clear_scan_error();
    // The Enter closes the card. A code typed or scanned while the card stood is the next
    // one and is looked up like any other: only the code not found, scanned again, is the
    // cashier's acknowledgement and goes.
    if (popup_was_open) {
        host_._focus_search();
        if (code.empty() || code == last_bad) return _scan_empty_entry();
    }
    if (code.empty()) return;
    if (error_was_on && code == last_bad) return _scan_empty_entry();
    if (is_coupon(code)) return host_._apply_coupon(upper(code));
    if (host_._gift_on_till() && truth_of(DataStore::gift_looks(code)) && host_._gift_scan(code))
        return _scan_empty_entry();
    if (_scan_box(code)) return _scan_empty_entry();
    auto [product, qty] = _scan_resolve(code);
    grid_._cancel_grid_job();
    // A scanner types whole codes: a code it sent that no product has is never taken for
    // the part of a name or of another product's barcode.
    if (!product && !scanned) {
        bool several = false;
        product = _scan_by_name(several);
        qty = 1.0;
        if (several) return;
    }
    if (!product && _scan_ask_server(code)) return;
    _scan_finish(code, product, qty);
}

bool ScanEntry::_search_typed_by_scanner(const std::string& typed) {
    const std::optional<ScannedCode> burst = _search_scanned();
    return burst && burst->code == trim(typed);
}

void ScanEntry::_scan_empty_entry() {
    if (PosPage* p = host_.live_page(); p && p->search_var) p->search_var->set("");
}

bool ScanEntry::_scan_box(const std::string& code) {
    if (store().mode() != "market") return false;
    const Record* p = _barcodes.codes(store().products()).by_box(code);
    if (!p || host_._mk_box(*p) == 0) return false;
    // One box, at the box price, into the product's box line.
    host_._add_to_cart(text_of(member(*p, "id")), Record("box"));
    return true;
}

std::pair<const Record*, double> ScanEntry::_scan_resolve(const std::string& code) {
    const ProductCodes::Resolved r =
        _barcodes.codes(store().products()).resolve(code, current_scale_format());
    return {r.product, r.qty};
}

const Record* ScanEntry::_scan_by_name(bool& several) {
    PosPage* p = host_.live_page();
    const ProductList products = store().products();
    if (!p || !p->search_var || !products) return nullptr;
    const ProductFoldList folds = store().product_folds();
    const TilePage two =
        tile_page(*products, TileFilter{host_.grid_chip(), p->search_var->get()}, 0, 2, folds.get());
    if (two.total == 1) return two.items.front();
    if (two.total > 1) {
        several = true;
        _flash(std::to_string(two.total) + SEVERAL_FOUND, COLOR_AMBER);
        grid_.pos_page = 0;
        _scan_redraw();
    }
    return nullptr;
}

void ScanEntry::_scan_finish(const std::string& code, const Record* product, double qty) {
    if (!product) {
        if (_scan_receipt(code, sale_of_receipt_number(store(), code))) return;
        return _scan_not_found(code);
    }
    const std::string pid = text_of(member(*product, "id"));  // the record may go with the add
    host_._add_to_cart(pid, qty);
    _scan_empty_entry();
    if (!_scan_grid_q.empty()) _pos_redraw_grid();
}

bool ScanEntry::_scan_receipt(const std::string& code, const SaleLookup& found, bool empty_entry) {
    if (found.named > 1) {
        // The shown number is too short to tell these sales apart: the receipt's whole
        // number does. The entry keeps the number, so that it can be written out.
        _flash(std::to_string(found.named) + " çekin nömrəsi " + *typed_sale_number(code) +
                   " ilə başlayır — çekdəki tam nömrəni yazın",
               COLOR_AMBER);
        return true;
    }
    const Record sale = found.sale;
    if (found.named != 1 || !sale.is_object()) return false;
    if (empty_entry) _scan_empty_entry();
    till_host_.schedule("_receipt_return", RETURN_DELAY_MS, [this, sale] {
        if (host_._pos_alive()) host_._receipt_return(sale);
    });
    return true;
}

void ScanEntry::_scan_not_found(const std::string& code, bool empty_entry) {
    _scan_error(NOT_FOUND + code, true);
    _scan_error_code = code;
    if (empty_entry) _scan_empty_entry();
    if (!_scan_grid_q.empty()) _pos_redraw_grid();
}

// ===== A code only the LAN server knows =====

// The client's list lacks the code: the server is asked on a thread of its own (its reply
// also brings the client's product list up to date), with the receipt number asked in the
// same go, so the window never waits for the network. The entry is emptied at once, so
// the next scan can follow; the answer is acted on when it comes, if the sale screen is
// still the one that asked.
bool ScanEntry::_scan_ask_server(const std::string& code) {
    StoreInterface* st = ctx_.shop_store();
    const net::ClientLink* link = net::client_link(st);
    if (!st || !link || link->offline()) return false;
    _scan_empty_entry();
    auto job = std::make_shared<BackgroundJob>([st, code] {
        const Record found = st->resolve_barcode(code);
        const bool has = found.is_array() && !found.empty() && found[0].is_object();
        const SaleLookup sale = has ? SaleLookup{} : sale_of_receipt_number(*st, code);
        return Record{{"found", found}, {"sale", lookup_record(sale)}};
    });
    _scan_server_wait(job, st, code, SERVER_LIMIT_MS);
    return true;
}

void ScanEntry::_scan_server_wait(std::shared_ptr<BackgroundJob> job, StoreInterface* asked,
                                 const std::string& code, int ms_left) {
    if (job->running() && ms_left > 0) {
        till_host_.schedule("_scan_server_wait", SERVER_POLL_MS, [this, job, asked, code, ms_left] {
            _scan_server_wait(job, asked, code, ms_left - SERVER_POLL_MS);
        });
        return;
    }
    if (ctx_.shop_store() != asked || !host_._pos_alive()) return;  // the answer is nobody's now
    const Record none;
    const Record& r = job->running() ? none : job->result();
    const Record& found = r.is_object() ? member(r, "found") : none;
    const Record& product = found.is_array() && !found.empty() ? found[0] : none;
    if (!product.is_object()) {
        // What was typed since stays: the entry was emptied when the server was asked.
        if (_scan_receipt(code, lookup_of(r.is_object() ? member(r, "sale") : none), false)) return;
        return _scan_not_found(code, false);
    }
    // The reply brought the new goods: the sale screen's version check need not redraw
    // for them again.
    host_.note_products_version(asked->products_ver());
    try {
        _pos_redraw_grid();
    } catch (const std::exception&) {
        // The product is added all the same.
    }
    host_._add_to_cart(text_of(member(product, "id")), number_of(found[1], 1.0));
}

// ===== Clear, kept text and reset =====

void ScanEntry::_pos_clear_search() {
    _clear_scan_error();
    PosPage* p = host_.live_page();
    if (!p || !p->search_var) return;
    const bool held_text = !p->search_var->get().empty();
    p->search_var->set("");
    if (held_text || !_scan_grid_q.empty()) _pos_redraw_grid();
    host_._focus_search();
}

bool ScanEntry::_pos_search_kept() const {
    PosPage* p = host_.live_page();
    if (!p || !p->search_var) return false;
    return _pos_kept_q.find_first_not_of(" \t") != std::string::npos &&
           p->search_var->get() == _pos_kept_q;
}

void ScanEntry::_pos_reset_search() {
    _pos_kept_q.clear();
    PosPage* p = host_.live_page();
    if (!p || !p->search_var || p->search_var->get().empty()) return;
    p->search_var->set("");
    grid_.pos_page = 0;
}

void ScanEntry::_select_search() {
    if (!host_._pos_alive()) return;
    PosPage* p = host_.live_page();
    p->search_entry->focus();
    p->search_entry->select_all();
}

// The product id of a code as the list knows it (main or additional barcode, its twin, the
// GTIN of a GS1 text).
std::string ScanEntry::_scan_lookup(const std::string& code) {
    return _barcodes.find(store().products(), code);
}

}  // namespace varokan::app
