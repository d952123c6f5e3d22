/*
 * Carries out what the user does with gift cards: checking, selling, voiding, refunding, labelling
 * and making a batch. Check, sale, refund, slip and labels read the card from the store at that
 * moment rather than from the table. Voiding and refunding ask first; the store then makes the
 * change, and the screen hears of it through its hooks. A refusal by the store arrives as an
 * exception and ends the operation before the refresh. The table rows kept in `_gift_rows` feed
 * the conditions of the row menu, so they must be refilled after a change for the menu to fit the
 * cards.
 */
#include "app/screens/gift_cards/gift_card_actions.h"

#include <cmath>
#include <exception>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/form_keys.h"
#include "app/lifecycle/access_rules.h"
#include "app/look/colors.h"
#include "app/screens/gift_cards/gift_card_texts.h"
#include "devices/label_jobs.h"
#include "devices/label_layouts.h"
#include "devices/label_style.h"
#include "platform/platform.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

const char* const CARD_TITLE = "Hədiyyə kartı";
// Compared byte for byte with the choice in `create_cards`, so the creation dialog must offer
// exactly this spelling; any other text is read as the nominal itself.
const char* const OTHER_NOMINAL = "Başqa";

// Requires a shop store in the context: the pointer is dereferenced without a test. Fetched again
// at each use, so nothing here holds on to it between operations.
StoreInterface& store_of(AppContext& ctx) { return *ctx.shop_store(); }

std::string user_name(AppContext& ctx) { return text_of(member(ctx.signed_in_user(), "full_name")); }

}  // namespace

// The quantity is fixed at 1 because a card code is unique to its card: a batch of five cards
// becomes five items, not one item with quantity 5.
Record gift_label_item(const Record& card, const std::string& store_name) {
    return Record{{"name", "HEDIYYE KARTI"},
                  {"price", plain_money(number_of(member(card, "nominal"))) + " AZN"},
                  {"barcode", member(card, "code")},
                  {"qty", 1},
                  {"store", store_name}};
}

// The id and the name are replaced even when the customer's are empty; the phone is the exception.
// With "050" typed and a customer without a phone, the window keeps "050" beside the new id and
// name.
void gift_buyer_picked(GiftBuyer& buyer, const Record& customer) {
    buyer.id = member(customer, "id");
    buyer.name = text_of(member(customer, "name"));
    const std::string phone = text_of(member(customer, "phone"));
    if (!phone.empty()) buyer.phone = phone;
}

// The rights are read once here, so a different user signing in later does not change `is_admin_`;
// the object has to be built anew for that.
GiftCardActions::GiftCardActions(AppContext& ctx, GiftScreenHooks hooks)
    : ctx_(ctx), hooks_(std::move(hooks)), is_admin_(ctx._is_admin()) {}

void GiftCardActions::_gift_check_dialog() {
    const auto typed =
        ctx_.dialogs().ask_secret("🎁 Hədiyyə kartı", "Kartı oxudun və ya kodunu yazın:", "");
    // A cancelled prompt and an empty answer both end the check silently; the store is not asked.
    if (!typed || typed->empty()) return;
    const Record card = store_of(ctx_).gift_get(*typed);
    if (!card.is_object()) {
        ctx_.dialogs().warning(CARD_TITLE,
                               "Kart tapılmadı: " + text_of(DataStore::gift_norm(*typed)));
        return;
    }
    // "new" is the stored status of an unsold card. The refresh is handed over instead of being
    // called here, since the table changes when the sale completes, not when the window opens.
    if (text_of(member(card, "status")) == "new") return hooks_.sell_dialog(card, hooks_.refresh);
    // Takes the code from the record rather than the typed text, so the history is looked up by
    // the stored spelling.
    hooks_.history(text_of(member(card, "code")));
}

void GiftCardActions::_gift_void(const std::string& code) {
    if (!ctx_.dialogs().ask_yes_no("Ləğv et",
                                   code + " — satılmamış kart ləğv edilsin (itib / zədələnib)?"))
        return;
    // Both kinds of refusal end in a warning without a refresh; an exception of any other type
    // passes on to the caller.
    try {
        store_of(ctx_).gift_void(code, user_name(ctx_));
    } catch (const ValidationError& e) {
        return ctx_.dialogs().warning(CARD_TITLE, e.what());
    } catch (const PermissionError& e) {
        return ctx_.dialogs().warning(CARD_TITLE, e.what());
    }
    hooks_.refresh();
}

// Checks run before the question: a card that no longer exists ends it silently, a missing shift
// ends it with a warning, and the yes/no box appears only once both are there. The shift's id is
// the one found before the question, and the refund is booked on it.
void GiftCardActions::_gift_unsell(const std::string& code) {
    StoreInterface& store = store_of(ctx_);
    const Record card = store.gift_get(code);
    const Record shift = open_shift_of(&store, ctx_.signed_in_user());
    if (!card.is_object()) return;
    if (!shift.is_object()) {
        ctx_.dialogs().warning("Növbə", "Pulu qaytarmaq üçün növbə açın (pul kassadan çıxır).");
        return;
    }
    // This fallback affects just the wording of the question. A card without a recorded method is
    // announced as "Nəğd", while the store call below still gets no method.
    std::string method = text_of(member(card, "sold_method"));
    if (method.empty()) method = "Nəğd";
    if (!ctx_.dialogs().ask_yes_no("Pulu qaytar",
                                   code + " — " + fmt_money(member(card, "nominal")) +
                                       "\n\nMüştəriyə pul (" + method +
                                       ") qaytarılsın, kart ləğv edilsin?"))
        return;
    try {
        // No method: the store pays back by the card's own sale method.
        store.gift_unsell(code, member(shift, "id"), user_name(ctx_), nullptr);
    } catch (const ValidationError& e) {
        return ctx_.dialogs().warning(CARD_TITLE, e.what());
    } catch (const PermissionError& e) {
        return ctx_.dialogs().warning(CARD_TITLE, e.what());
    }
    hooks_.refresh();
}

// The screen's hook wins when it is set. Otherwise the keys of LABEL_DEFAULTS are looked up in the
// stored meta values, and those found go through `label_settings`.
Record GiftCardActions::label_cfg() {
    if (hooks_.label_cfg) return hooks_.label_cfg();
    Record stored = Record::object();
    for (const auto& [key, fallback] : devices::LABEL_DEFAULTS) {
        const std::string k(key);
        const std::string v = text_of(ctx_._get_meta(k, ""));
        // An absent value and an empty one look the same here. Leaving both out keeps an empty
        // text from taking the place of a default.
        if (!v.empty()) stored[k] = v;
    }
    return devices::label_settings(stored);
}

void GiftCardActions::_gift_labels(const std::vector<std::string>& codes) {
    StoreInterface& store = store_of(ctx_);
    const std::string shop = text_of(member(store.get_settings(), "business_name"));
    std::vector<Record> items;
    // Codes without a card are skipped, so the confirmation counts the items, not the codes: five
    // codes with one unknown report 4 labels.
    for (const std::string& code : codes) {
        const Record card = store.gift_get(code);
        if (card.is_object()) items.push_back(gift_label_item(card, shop));
    }
    if (items.empty()) return;
    // Reading the label settings stands inside the try as well, so a failure there is told in the
    // same warning as a printer failure and does not reach the caller.
    try {
        Record cfg = label_cfg();
        cfg["label_kind"] = "gift";  // this job only; nothing is stored
        platform::Spooler* spooler = ctx_.os().spooler;
        const devices::LayoutChooser layouts = [](const std::string& kind, const Record& c) {
            return devices::label_layout_for(kind, c);
        };
        // The spooler is a pointer that may be null; the shorter call then leaves the choice of
        // spooler to `print_labels`.
        if (spooler)
            devices::print_labels(items, cfg, layouts, *spooler);
        else
            devices::print_labels(items, cfg, layouts);
        hooks_.flash("🏷 " + std::to_string(items.size()) + " kart etiketi çapa göndərildi",
                     COLOR_EMERALD);
    } catch (const std::exception& e) {
        ctx_.dialogs().warning("Etiket", std::string("Çap alınmadı: ") + e.what() +
                                             "\n\nEtiket printerini Parametrlərdə yoxlayın.");
    }
}

std::string GiftCardActions::create_cards(const std::string& choice, const std::string& other,
                                          const std::string& count, bool labels,
                                          const std::function<void()>& on_made) {
    const std::string nominal_text = choice == OTHER_NOMINAL ? other : choice;
    // Text that does not read as a number becomes 0 and still goes to the store, which judges the
    // nominal and the count; no limits are checked here.
    const double nominal = _num(nominal_text, 0.0).value_or(0.0);
    // Drops the fraction toward zero, so a typed "10.9" asks for 10 cards.
    const double n = std::trunc(_num(count, 0.0).value_or(0.0));
    Record codes;
    // A ValidationError becomes the dialog's error line, so the dialog can stay open for a
    // correction. Other exceptions leave the method.
    try {
        codes = store_of(ctx_).gift_create(nominal, n, user_name(ctx_));
    } catch (const ValidationError& e) {
        return std::string("✗ ") + e.what();
    }
    if (on_made) on_made();
    hooks_.refresh();
    hooks_.flash("🎁 " + std::to_string(codes.size()) + " kart yaradıldı", COLOR_EMERALD);
    // Labels come last, when the cards already exist. `_gift_labels` turns a print failure into a
    // warning of its own, so the result is still "" and the cards stay; their labels can be
    // printed later from the row menu.
    if (labels) {
        std::vector<std::string> list;
        for (const Record& c : codes) list.push_back(text_of(c));
        _gift_labels(list);
    }
    return "";
}

// The menu text is turned into months and stored as a decimal text under the key
// "gift_expiry_months".
void GiftCardActions::set_exp(const std::string& text) {
    store_of(ctx_).set_meta("gift_expiry_months", std::to_string(gift_validity_months(text)));
    hooks_.flash("Yeni satılan kartların müddəti: " + pylower(text), COLOR_EMERALD);
}

std::string GiftCardActions::validity_text() {
    const Record months = store_of(ctx_).gift_expiry_months();
    // An answer that is not a number counts as 12 months. A stored 0 is a number and passes
    // through as 0, so it is not mistaken for a missing setting.
    return gift_validity_text(months.is_number() ? months.get<int64_t>() : 12);
}

// A row command knows just the code, while the sale window needs the whole record, so it is
// fetched here. A card gone since the last refresh is ignored.
void GiftCardActions::sell(const std::string& code) {
    const Record card = store_of(ctx_).gift_get(code);
    if (!card.is_object()) return;
    hooks_.sell_dialog(card, hooks_.refresh);
}

// Answers from the rows of the last refresh without a store call, which keeps opening the menu
// cheap. An unknown code gives "", which equals none of the states asked for, so conditional
// actions are not offered for it.
std::string GiftCardActions::status_of(const std::string& code) const {
    const auto row = _gift_rows.find(code);
    return row == _gift_rows.end() ? "" : text_of(member(row->second, "status"));
}

// An empty third member means the action has no condition. The callbacks hold `this`, so the menu
// built from them must not outlive this object.
std::vector<TableKit::RowAction> GiftCardActions::row_actions() {
    const auto is = [this](std::initializer_list<const char*> states) {
        // The list is copied into a vector because the array behind an initializer_list ends with
        // the call, while the returned condition runs later.
        std::vector<std::string> wanted(states.begin(), states.end());
        return [this, wanted](const std::string& code) {
            const std::string s = status_of(code);
            for (const std::string& w : wanted)
                if (s == w) return true;
            return false;
        };
    };
    const bool admin = is_admin_;
    // Joins a state condition with the administrator flag: for anyone else the result is false
    // whatever the card's status.
    const auto admin_and = [admin](std::function<bool(const std::string&)> c) {
        return [admin, c](const std::string& code) { return admin && c(code); };
    };
    return {
        {"📜  Tarixçə", [this](const std::string& c) { hooks_.history(c); }, {}},
        {"💳  Sat", [this](const std::string& c) { sell(c); }, is({"new"})},
        {"🏷  Etiket çap", [this](const std::string& c) { _gift_labels({c}); }, {}},
        {"🧾  Qəbz çap",
         [this](const std::string& c) {
             const Record card = store_of(ctx_).gift_get(c);
             if (card.is_object()) hooks_.print_slip(card);
         },
         is({"sold", "used"})},
        {"↩  Pulu qaytar", [this](const std::string& c) { _gift_unsell(c); },
         admin_and(is({"sold"}))},
        {"🗑  Ləğv et", [this](const std::string& c) { _gift_void(c); }, admin_and(is({"new"}))},
    };
}

std::vector<TableKit::RowButton> GiftCardActions::row_buttons() {
    std::vector<TableKit::RowButton> out;
    for (TableKit::RowAction& a : row_actions()) {
        // The destructive actions are recognised by the emoji their titles begin with, so changing
        // the emoji in `row_actions` would cost the button its colour and its administrator check.
        const bool red = a.title.rfind("🗑", 0) == 0 || a.title.rfind("↩", 0) == 0;
        // The conditions are dropped for buttons, and the rights check inside them goes too; it
        // has to be made again here.
        if (red && !is_admin_) continue;
        out.push_back({a.title, a.fn, red ? COLOR_RED : ""});
    }
    return out;
}

}  // namespace varokan::app
