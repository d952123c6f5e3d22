// The save of the product card: every check in a fixed order, the questions, one product
// record, then the writes (product, unit, picture), the close, the opener's callback and
// the label offer after a price change. Nothing is written before the last check passed.
#include <cctype>
#include <cmath>
#include <exception>
#include <functional>
#include <map>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/text_format.h"
#include "app/list_tables/list_tables.h"
#include "app/screens/product_card/card_label_offer.h"
#include "app/screens/product_card/card_values.h"
#include "app/screens/product_card/product_card.h"
#include "store/barcode_rules.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/product_fields.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

const char* const WARN = "Xəbərdarlıq";
const char* const NOT_A_NUMBER = "Qiymət və stok xanalarına yalnız rəqəm yazın.";
const char* const NEGATIVE = "Mənfi dəyər ola bilməz.";
const char* const AGAIN = "\n\nYenə də yadda saxlansın?";

std::string quoted(const Record& product) { return "\"" + text_of(member(product, "name")) + "\""; }

// A field the form leaves out reads as empty text, so a card without the extra barcodes' entry
// simply has no extra codes.
std::string text(const ui::Entry* e) { return e ? e->get() : ""; }

}  // namespace

// The card's input after the checks, with numbers parsed and texts trimmed or cleaned. The
// defaults stand for fields the form leaves out; `product_record` omits the optional ones among
// them.
struct ProductCard::Typed {
    std::string name, category, unit, barcode, plu, expiry, alt_barcodes, box_barcode;
    double price = 0, cost = 0, wholesale = 0, box_price = 0;
    long long min_stock = 0, box_qty = 0;
};

// Each step up to the unit question can end the save with the card still open and the store
// unchanged. The writes then run in order, because a new product gets its id from `write_product`
// and the picture needs that id. `after_save` must stay last, as it may destroy this object.
void ProductCard::save() {
    StoreInterface* store = ctx_.shop_store();
    if (!f.win || !store) return;
    std::optional<Typed> t = read_and_check();
    if (!t) return;
    if (editing() && !found()) {
        // The product left the list after the card opened (archived or deleted elsewhere):
        // nothing to change, and a second product must not be made in its place.
        ctx_.dialogs().warning(WARN, "Bu məhsul artıq siyahıda yoxdur — kartı bağlayıb yenidən açın.");
        return;
    }
    const Record record = product_record(*t);
    if (!confirm_unit(*t)) return;
    // The price the card was opened with, taken before the writes; `after_save` compares the new
    // price with it.
    const double old_price = number_of(member(f.product, "price"));
    const std::string id = write_product(*t, record);
    write_picture(id);
    after_save(id, old_price, t->price);
}

// Steps 1 to 12: the first failing check is shown and ends the run.
std::optional<ProductCard::Typed> ProductCard::read_and_check() {
    Typed t;
    t.name = trim(f.name_e->get());
    if (t.name.empty()) {
        ctx_.dialogs().warning(WARN, "Məhsul adı boş ola bilməz");
        return std::nullopt;
    }
    const auto price = card_number(f.price_e->get());
    const auto cost = card_number(f.cost_e->get());
    const auto min_stock = card_number(f.min_stock_e->get());
    // With no wholesale entry the value is 0.0, not empty, so the shared test below does not
    // mistake a missing field for a bad number.
    const auto ws = f.ws_e ? card_number(f.ws_e->get()) : std::optional<double>(0.0);
    if (!price || !cost || !min_stock || !ws) {
        ctx_.dialogs().warning(WARN, NOT_A_NUMBER);
        return std::nullopt;
    }
    t.price = *price;
    t.cost = *cost;
    // The minimum stock is kept as a whole number, cut toward zero: 2.9 becomes 2.
    t.min_stock = static_cast<long long>(std::trunc(*min_stock));
    t.wholesale = *ws;
    if (t.price < 0 || t.cost < 0 || t.min_stock < 0 || t.wholesale < 0) {
        ctx_.dialogs().warning(WARN, NEGATIVE);
        return std::nullopt;
    }
    if (!check_prices(t) || !check_plu(t) || !check_expiry(t)) return std::nullopt;
    // Must be set before the next two checks: the box code is compared with it, and the extra
    // barcodes leave it out.
    t.barcode = trim(f.barcode_e->get());
    if (!check_box(t) || !check_codes(t)) return std::nullopt;
    const std::string cat = trim(f.cat_e->get());
    t.category = cat.empty() ? "Digər" : cat;
    const std::string unit = trim(f.unit_e->get());
    t.unit = unit.empty() ? "ədəd" : unit;
    return t;
}

bool ProductCard::check_prices(const Typed& t) {
    Dialogs& d = ctx_.dialogs();
    // A cost of 5.00 against a price of 4.50 is a loss of 0.50 per sale: an existing product may
    // still be saved after a yes, a new one is refused. The 0.0001 margin absorbs floating-point
    // noise between equal amounts. A price of 0 is left to the question further down.
    if (t.price > 0 && t.cost - t.price > 0.0001) {
        const std::string loss = "Alış qiyməti (" + fmt_money(t.cost) + ") satış qiymətindən (" +
                                 fmt_money(t.price) + ") bahadır — hər satışda " + fmt_money(t.cost - t.price) +
                                 " zərər olar.";
        if (editing()) return d.ask_yes_no("Alış satışdan bahadır", loss + AGAIN);
        d.warning("Alış satışdan bahadır", loss + "\n\nQiymətləri düzəldin.");
        if (f.price_e) f.price_e->focus();
        return false;
    }
    if (!editing() && t.price == 0 && t.cost > 0)
        return d.ask_yes_no("Satış qiyməti", "Satış qiyməti yazılmayıb (0.00). Yenə də yadda saxlansın?");
    return true;
}

bool ProductCard::check_plu(Typed& t) {
    // For goods not sold by weight `t.plu` stays empty, whatever the PLU entry still holds.
    if (!f.weighed_var->on()) return true;
    f.plu = clean_plu(f.plu_e->get());
    t.plu = f.plu;
    if (t.plu.empty()) {
        ctx_.dialogs().warning("PLU", "Çəki malı üçün PLU kodu yazın.");
        return false;
    }
    const ProductList list = ctx_.shop_store()->products();
    if (auto other = list ? plu_conflict(*list, t.plu, f.pid) : std::nullopt) {
        ctx_.dialogs().warning("PLU", "PLU " + t.plu + " artıq " + quoted(*other) + " malındadır.");
        return false;
    }
    return true;
}

bool ProductCard::check_expiry(Typed& t) {
    if (!f.exp_e) return true;
    try {
        // The parser reports a bad date by throwing, and its message is what the user sees.
        t.expiry = DataStore::parse_expiry(f.exp_e->get());
    } catch (const std::exception& e) {
        ctx_.dialogs().warning("Son tarix", e.what());
        if (f.exp_e) f.exp_e->focus();
        return false;
    }
    return true;
}

bool ProductCard::check_box(Typed& t) {
    // This one entry stands for the whole box section: the price and barcode entries are read
    // below without a null test, so the form must create all three together.
    if (!f.box_e) return true;
    Dialogs& d = ctx_.dialogs();
    const auto qty = card_number(f.box_e->get());
    const auto price = card_number(f.boxp_e->get());
    if (!qty || !price) {
        d.warning("Qutu", "«Qutuda ədəd» və «Qutu qiyməti» xanalarına rəqəm yazın.");
        return false;
    }
    const auto n = static_cast<long long>(std::trunc(*qty));
    const std::string code = trim(f.boxbc_e->get());
    if (n < 0 || *price < 0) {
        d.warning("Qutu", NEGATIVE);
        return false;
    }
    // One piece is no box, and a price or code without a quantity is incomplete. A quantity of 0
    // with neither means the product has no box and passes.
    if (n == 1 || (n == 0 && (*price > 0 || !code.empty()))) {
        d.warning("Qutu", "Qutuda ən azı 2 ədəd olmalıdır (qutu yoxdursa xanaları boş saxlayın).");
        return false;
    }
    if (!code.empty() && code == t.barcode) {
        d.warning("Qutu", "Qutu barkodu malın öz barkodundan fərqli olmalıdır.");
        return false;
    }
    const ProductList list = ctx_.shop_store()->products();
    if (auto other = list && !code.empty() ? barcode_owner(*list, code, f.pid) : std::nullopt) {
        d.warning("Qutu", "Qutu barkodu " + code + " artıq " + quoted(*other) + " malındadır.");
        return false;
    }
    // Six pieces at 1.20 make 7.20, so a box at 7.50 brings up the question and one at 7.20 or
    // less does not. The 0.004 margin hides rounding noise yet still catches a difference of 0.01.
    const double pieces = t.price * static_cast<double>(n);
    if (n >= 2 && *price > 0 && t.price > 0 && *price - pieces > 0.004 &&
        !d.ask_yes_no("Qutu", "Qutu qiyməti (" + fmt_money(*price) + ") " + std::to_string(n) +
                                  " ədədin qiymətindən (" + fmt_money(pieces) + ") bahadır." + AGAIN))
        return false;
    // Only 0 or at least 2 gets this far; 0 clears the three box values together.
    const bool boxed = n >= 2;
    t.box_qty = boxed ? n : 0;
    t.box_price = boxed ? *price : 0;
    t.box_barcode = boxed ? code : "";
    return true;
}

// Steps 10 to 12: the extra barcodes, then the barcode itself.
bool ProductCard::check_codes(Typed& t) {
    Dialogs& d = ctx_.dialogs();
    const ProductList list = ctx_.shop_store()->products();
    // Gives `products` something to refer to when no list is loaded; no owner is found then.
    // Otherwise `list` keeps the records alive for as long as the reference is used.
    const Records none;
    const Records& products = list ? *list : none;
    std::string alts;
    for (const std::string& code : split_barcodes(text(f.alt_e))) {
        // The product's own barcode is dropped from the extras without a message. With barcode
        // 111, the entry "111, 222" is saved as "222"; with any other barcode it becomes
        // "111,222".
        if (code == t.barcode) continue;
        if (auto other = barcode_owner(products, code, f.pid)) {
            d.warning(WARN, "Əlavə barkod " + code + " artıq " + quoted(*other) + " məhsuluna aiddir.");
            return false;
        }
        alts += (alts.empty() ? "" : ",") + code;
    }
    t.alt_barcodes = alts;
    // A product may have no barcode at all, and then there is no owner to look for.
    if (!t.barcode.empty()) {
        if (auto other = barcode_owner(products, t.barcode, f.pid)) {
            d.warning(WARN, "Bu barkod artıq " + quoted(*other) + " məhsuluna aiddir.");
            return false;
        }
    }
    // Only a code of exactly 13 digits has its check digit tested; shorter codes and those with
    // letters pass. 1234567890128 is valid, while 1234567890127 brings up the question, and a no
    // ends the save. The cast to unsigned char is needed because `isdigit` is undefined for
    // negative values.
    const bool digits = t.barcode.size() == 13 &&
                        std::all_of(t.barcode.begin(), t.barcode.end(), [](unsigned char c) { return std::isdigit(c); });
    if (digits && !is_valid_ean13(t.barcode))
        return d.ask_yes_no("Barkod",
                            "EAN-13 yoxlama rəqəmi uyğun gəlmir — barkod səhv yazılmış ola bilər." + std::string(AGAIN));
    return true;
}

Record ProductCard::product_record(const Typed& t) const {
    Record r{{"name", t.name},
             {"category", t.category},
             {"price", t.price},
             {"cost", t.cost},
             {"min_stock", t.min_stock},
             {"unit", t.unit},
             {"barcode", t.barcode},
             {"weighed", f.weighed_var->on() ? 1 : 0},
             {"plu", f.weighed_var->on() ? t.plu : ""},
             {"alt_barcodes", t.alt_barcodes}};
    // Keys of fields the form leaves out are absent, not zero, so an update cannot overwrite
    // stored values the user never saw.
    if (f.ws_e) r["wholesale_price"] = t.wholesale;
    if (f.exp_e) r["expiry"] = t.expiry;
    if (f.box_e) {
        r["box_qty"] = t.box_qty;
        r["box_price"] = t.box_price;
        r["box_barcode"] = t.box_barcode;
    }
    r["discount_eligible"] = f.discount_var->on() ? 1 : 0;
    r["quick"] = f.quick_var->on() ? 1 : 0;
    r["bonus_eligible"] = f.bonus_var->on() ? 1 : 0;
    r["vat_eligible"] = f.vat_var->on() ? 1 : 0;
    return r;
}

// Step 14: a unit change of an existing product is asked first.
bool ProductCard::confirm_unit(const Typed& t) {
    // `save` has already turned away an existing product that left the list, so one not found here
    // is new and has no earlier unit to compare.
    if (!found() || f.unit_lock) return true;
    const std::string old = field("unit");
    if (t.unit == old) return true;
    // The same stock figure appears on both sides of the message, since changing the unit converts
    // nothing: 5 of the old unit become 5 of the new.
    const std::string stock = fmt_qty(member(f.product, "stock"));
    const std::string text = "\"" + field("name") + " malının vahidi dəyişsin?\n\n" + (old.empty() ? "—" : old) +
                             "  →  " + t.unit + "\n\nQalıq və köhnə sənədlərdəki rəqəmlər dəyişmir (məs. " +
                             stock + " " + old + " → " + stock + " " + t.unit +
                             "). Lazım olsa qalığı \"Anbar idarəetməsi\"ndə düzəldin.";
    return ctx_.dialogs().ask_yes_no("Ölçü vahidi", text);
}

// Step 15: the product, then its unit; the saved id.
std::string ProductCard::write_product(const Typed& t, const Record& record) {
    StoreInterface& store = *ctx_.shop_store();
    // A new product is stored from the full record, unit included. For an existing one
    // `changed_fields` leaves the unit out, and it goes through its own call below.
    if (!editing()) return store.add_product(record);
    const Record changed = changed_fields(record);
    if (!changed.empty()) store.update_product(f.pid, changed);
    // The same conditions as in `confirm_unit`, so an existing product's unit is written only
    // after a yes. If the call fails, the fields already written stay and the save goes on with a
    // warning.
    if (!f.unit_lock && t.unit != field("unit")) {
        try {
            store.set_product_unit(f.pid, t.unit);
        } catch (const std::exception& e) {
            ctx_.dialogs().warning("Ölçü vahidi", std::string("Vahid dəyişmədi: ") + e.what());
        }
    }
    return f.pid;
}

// Only what the user changed since the card opened goes to the store: a field left as it
// was must not write back over a cost or price another till or goods receiving changed
// meanwhile, nor meet a lock the user does not hold.
Record ProductCard::changed_fields(const Record& record) const {
    const Record now = card_inputs(f);
    Record out = Record::object();
    // If another till raised the cost from 1.00 to 1.20 while the user edited only the name, just
    // the name is sent and 1.20 stays. An empty result means `update_product` is not called.
    for (const auto& [key, value] : record.items())
        if (key != "unit" && input_changed(key, opening_, now)) out[key] = value;
    return out;
}

// Step 16: the pending picture; a failure is reported and the product stays saved.
void ProductCard::write_picture(const std::string& id) {
    StoreInterface& store = *ctx_.shop_store();
    try {
        // New bytes take precedence over a removal, and with neither the stored picture is left
        // alone. A removal writes empty bytes and applies only to an existing product, as a new
        // one has nothing stored.
        if (f.img_state.data)
            store.product_image_set(id, *f.img_state.data);
        else if (f.img_state.remove && editing())
            store.product_image_set(f.pid, Bytes{});
    } catch (const std::exception& e) {
        ctx_.dialogs().warning("Şəkil", std::string("Şəkil yazılmadı: ") + e.what());
    }
}

// Steps 17 to 19, on the main window once the card has gone.
void ProductCard::after_save(const std::string& id, double old_price, double new_price) {
    // What the later steps need is copied into locals first, because members must not be read
    // after `close`. That is also why `offer` is worked out before it.
    AppContext& ctx = ctx_;
    const ProductSaved done = f.on_saved;
    // Going from 2.50 to 2.51 counts as a change; floating-point noise below 0.004 does not. A new
    // product gets no offer.
    const bool offer = editing() && std::fabs(new_price - old_price) > 0.004;
    close();  // may end this object
    // The opener's callback takes the place of the refresh: the inventory view is reloaded only
    // when there is no callback and that view is showing.
    if (done) {
        done(id);
    } else if (ctx.view_now() == "inventory") {
        ctx._navigate("inventory");
    }
    // The timer belongs to the main window, so it outlives the card, and the lambda holds the
    // context and its own copy of the id but nothing of the card.
    if (offer)
        ctx.tables().root().after(LABEL_OFFER_MS, [&ctx, id] { _offer_price_labels(ctx, Texts{id}); });
}

}  // namespace varokan::app
