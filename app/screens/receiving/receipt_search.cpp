#include "app/screens/receiving/receipt_search.h"

#include <algorithm>

#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/suggest_list.h"
#include "app/kits/text_format.h"
#include "app/kits/window_kits.h"
#include "app/look/colors.h"
#include "app/screens/receiving/receiving_products.h"
#include "app/screens/receiving/receiving_screen.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

// A scanner's barcode: eight digits or more never reach the suggestions or the names.
constexpr std::size_t SCANNED_CODE_LEN = 8;

std::string name_of(const Record& p) { return text_of(member(p, "name")); }

Texts words_of(const std::string& folded) {
    Texts words;
    std::size_t at = 0;
    while (at < folded.size()) {
        const std::size_t end = folded.find(' ', at);
        if (end != at) words.push_back(folded.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return words;
}

bool starts_with(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

// Every query word begins some word of the name.
bool words_begin(const Texts& query, const Texts& name) {
    return std::all_of(query.begin(), query.end(), [&name](const std::string& q) {
        return std::any_of(name.begin(), name.end(), [&q](const std::string& w) { return starts_with(w, q); });
    });
}

// Whether the text reads like a scanned code rather than a name: 6 to 14 digits, or 8
// characters or more without a blank of which at least half are digits.
bool looks_like_barcode(const std::string& t) {
    const auto digits = static_cast<std::size_t>(
        std::count_if(t.begin(), t.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }));
    if (!t.empty() && digits == t.size() && t.size() >= 6 && t.size() <= 14) return true;
    return t.size() >= 8 && t.find(' ') == std::string::npos && digits >= 1 && digits >= t.size() / 2;
}

}  // namespace

NameMatch match_by_name(const Records& list, const std::string& text) {
    const std::string folded = sfold(text);
    NameMatch found;
    if (folded.empty()) return found;
    auto note = [&found](const Record& p) {
        if (++found.count == 1) found.product = p;
    };
    for (const Record& p : list)
        if (sfold(name_of(p)) == folded) note(p);
    if (found.count == 0)
        for (const Record& p : list)
            if (nmatch(folded, member(p, "name")) ||
                pylower(text_of(member(p, "barcode"))).find(folded) != std::string::npos)
                note(p);
    if (found.count != 1) found.product = nullptr;
    return found;
}

std::vector<Record> product_suggestions(const Records& list, const std::string& q, std::size_t limit) {
    const std::string folded = sfold(q);
    std::vector<Record> items;
    if (folded.empty()) return items;
    const Texts query = words_of(folded);
    // A single word with a digit may be the start of a barcode.
    const bool code_like = folded.find(' ') == std::string::npos &&
                           std::any_of(folded.begin(), folded.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
    for (const Record& p : list) {
        if (items.size() >= limit) break;
        const std::string barcode = pylower(text_of(member(p, "barcode")));
        if (!words_begin(query, words_of(sfold(name_of(p)))) && !(code_like && starts_with(barcode, folded)))
            continue;
        const std::string label = name_of(p) + "   ·   " + fmt_qty(member(p, "stock")) + "   ·   " +
                                  fmt_money(number_of(member(p, "price")));
        items.push_back(Record{{"product", p}, {"label", label}});
    }
    return items;
}

// ----- The box -----

void ReceiptSearch::attach(ui::Entry* search) {
    for (const char* seq : {"<Return>", "<KP_Enter>"})
        search->bind(seq, [this](const ui::Event&) {
            _recv_add_from_search();
            return ui::Flow::Break;
        });
    ctx_.kits().suggest()._attach_suggest(
        search,
        [this](const std::string& q) {
            StoreInterface* store = ctx_.shop_store();
            const ProductList list = store ? store->products() : nullptr;
            std::vector<Record> items = list ? product_suggestions(*list, q) : std::vector<Record>{};
            screen_._recv_suggestions_edition(items);
            return items;
        },
        [this](const Record& item) { screen_._recv_pick_product(member(item, "product")); });
}

void ReceiptSearch::_recv_flash(const std::string& text, const std::string& color, int ms) {
    if (color != COLOR_EMERALD) ui::Tk::get().try_call({"bell"});
    ui::Label* line = screen_.message();
    if (!line || !ui::window_exists(line->path())) return;
    line->configure(Record{{"text", text}, {"text_color", color}});
    const int seq = ++flash_seq_;
    const std::weak_ptr<int> life = screen_.life();
    const std::string path = line->path();
    line->after(ms, [this, life, seq, line, path] {
        if (life.expired() || seq != flash_seq_ || !ui::window_exists(path)) return;
        line->configure(Record{{"text", ""}});
    });
}

Record ReceiptSearch::by_code(const std::string& code) {
    StoreInterface* store = ctx_.shop_store();
    if (!store) return nullptr;
    // A code with letters is found in any letter case: as typed first, then in capitals and
    // in small letters.
    Texts variants = {code};
    for (const std::string& v : {pyupper(code), pylower(code)})
        if (!contains(variants, v)) variants.push_back(v);
    const ProductList list = store->products();
    for (const std::string& v : variants) {
        Record found = store->find_by_barcode(v);
        if (!found.is_object() || found.empty()) {
            const Record resolved = store->resolve_barcode(v);
            found = resolved.is_array() && !resolved.empty() ? resolved[0] : Record();
        }
        if (found.is_object() && !found.empty()) return found;
        // A delivery's boxes carry their own code: the box's product, one unit of it.
        if (const Record* box = list ? box_codes_.of(list).by_box(v) : nullptr) return *box;
    }
    return nullptr;
}

void ReceiptSearch::unknown_code(const std::string& code) {
    if (screen_.products().card_ready()) {
        screen_.products()._recv_unknown_barcode(code);
        return;
    }
    _recv_flash("«" + code + "» barkodu ilə mal yoxdur", COLOR_AMBER);
}

bool ReceiptSearch::added(const Record& product) {
    if (ui::Entry* search = screen_.recv_search()) search->erase("0", "end");
    return screen_._recv_add_product(product);
}

void ReceiptSearch::_recv_add_from_search() {
    ui::Entry* search = screen_.recv_search();
    if (!search) return;
    const std::string text = trim(search->get());
    if (!text.empty()) {
        const Record product = by_code(text);
        if (!product.is_null()) {
            ctx_.kits().suggest()._suggest_hide(search);
            // A refusal has already said why on the message line.
            if (added(product)) _recv_flash("✓ " + name_of(product), COLOR_EMERALD);
            return;
        }
        if (all_digits(text) && text.size() >= SCANNED_CODE_LEN) {
            unknown_code(text);
            return;
        }
    }
    if (ctx_.kits().suggest()._suggest_enter(search)) return;
    // The suggestion may have ended the form.
    search = screen_.recv_search();
    const std::string again = search ? trim(search->get()) : "";
    if (again.empty()) return;
    StoreInterface* store = ctx_.shop_store();
    const ProductList list = store ? store->products() : nullptr;
    const NameMatch match = list ? match_by_name(*list, again) : NameMatch{};
    if (match.count > 1) {
        _recv_flash(std::to_string(match.count) + " məhsul tapıldı — dəqiqləşdirin", COLOR_AMBER);
        return;
    }
    if (match.count == 1) {
        added(match.product);
        return;
    }
    if (looks_like_barcode(again)) {
        unknown_code(again);
        return;
    }
    _recv_flash("✗ Tapılmadı — 'Yeni məhsul' ilə əlavə edin", COLOR_RED);
}

}  // namespace varokan::app
