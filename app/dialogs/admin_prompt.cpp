// The administrator's consent before a guarded action: an administrator confirms it, any
// other user presents the Admin card or the till code of that very action. Wrong codes
// are journaled; the store counts them and locks a code kind after too many.
#include "app/dialogs/admin_prompt.h"

#include "app/dialogs/dialogs_service.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "ui/tcl.h"
#include "ui/widget.h"

namespace varokan::app {

namespace {

const char* const NOTHING_SET = "Admin kartı / kodu təyin olunmayıb — bunu yalnız Admin edə bilər.";
const char* const CARD_PROMPT = "Admin kartını oxudun və ya Admin kodunu yazın:";
const char* const CARD_UNTESTABLE = "Bunu yalnız Admin edə bilər.";
const Texts CODE_KINDS = {"cartdel", "credit", "return"};

}  // namespace

AdminPrompt::AdminPrompt(AppContext& ctx, std::function<void()> bell)
    : ctx_(ctx), bell_(std::move(bell)) {}

void AdminPrompt::warn(ui::Widget* parent, const std::string& title, const std::string& message) {
    ctx_.dialogs().over(parent).warning(title, message);
}

void AdminPrompt::bell(ui::Widget* parent) {
    if (bell_) {
        bell_();
        return;
    }
    ui::Tk::get().try_call({"bell", "-displayof", parent ? parent->path() : "."});
}

bool AdminPrompt::_admin_perm(const std::string& title, const std::string& text, ui::Widget* parent,
                              const std::string& kind) {
    if (ctx_._is_admin())
        return ctx_.dialogs().over(parent).ask_yes_no(title, text);

    // Only the code of the action asked for counts, and the Admin card; the code of another
    // action (a cashier who knows the cart-delete code) authorises nothing else.
    StoreInterface& store = *ctx_.shop_store();
    const bool own_code = contains(CODE_KINDS, kind) && truth_of(store.pos_code_set(kind));
    const bool card = !text_of(store.get_meta("return_card_hash", "")).empty();
    if (!own_code && !card) {
        warn(parent, title, NOTHING_SET);
        return false;
    }
    // The action's own kind checks its code and the card. An action without a code of its
    // own checks the card through a kind that has no code set, where nothing but the card
    // can match; when every kind has a code the store cannot tell the card apart, and only
    // an administrator may go ahead.
    std::string check_kind = contains(CODE_KINDS, kind) ? kind : "";
    for (const std::string& k : CODE_KINDS)
        if (check_kind.empty() && !truth_of(store.pos_code_set(k))) check_kind = k;
    if (check_kind.empty()) {
        warn(parent, title, CARD_UNTESTABLE);
        return false;
    }

    const std::optional<std::string> typed =
        ctx_.dialogs().ask_secret(title, text + "\n\n" + CARD_PROMPT);
    if (!typed) return false;
    try {
        if (truth_of(store.check_pos_code(check_kind, *typed))) return true;
    } catch (const ValidationError& e) {
        warn(parent, title, e.what());  // too many wrong codes: the kind is locked for a while
        return false;
    }
    const Record& user = ctx_.signed_in_user();
    const std::string who =
        user.is_object() ? text_of(user.value("username", Record(""))) : std::string();
    store.audit(title + ": kod səhv", who);
    bell(parent);
    return false;
}

}  // namespace varokan::app
