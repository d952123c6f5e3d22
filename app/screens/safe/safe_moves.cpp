// The safe screen's changes to the safe: a manual movement in or out, the hand-over of a
// closed shift's cash, and the deletion of a movement. Each asks in small boxes and leaves
// every rule about money (the balance, the once-per-shift hand-over, what may be deleted)
// to the store, which checks it inside its write; the screen reloads after a change.
#include <optional>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/form_keys.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/safe/safe_screen.h"
#include "app/screens/safe/safe_statement.h"
#include "app/cash_desk/cash_desk.h"
#include "store/clock.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "ui/segmented_button.h"

namespace varokan::app {

namespace {

const char* const TITLE = "Seyf";

// An amount answer: none for a cancelled box, an empty answer, or anything that is not a
// number above zero. Not rounded: the store rounds.
std::optional<double> amount_answer(const std::optional<std::string>& answer) {
    if (!answer) return std::nullopt;
    const std::optional<double> v = _num(*answer, std::nullopt);
    if (!v || *v <= 0) return std::nullopt;
    return v;
}

// Runs the store's `write`; its refusal (a rule about money or a right) is shown under the
// safe's title and gives false. Any other failure goes on to the window's handler.
template <class Write>
bool written(Dialogs& dialogs, Write&& write) {
    try {
        write();
        return true;
    } catch (const ValidationError& e) {
        dialogs.warning(TITLE, e.what());
    } catch (const PermissionError& e) {
        dialogs.warning(TITLE, e.what());
    }
    return false;
}

}  // namespace

void SafeScreen::_safe_move(const std::string& kind) {
    StoreInterface& store = *ctx_.shop_store();
    const bool in = kind == "in";
    std::string text = "Məbləğ (₼):";
    if (!in) text += "\nSeyfdə: " + fmt_money(store.safe_balance());
    const std::optional<double> amount =
        amount_answer(ctx_.dialogs().ask_value(std::string("Seyf — ") + (in ? "mədaxil" : "pul götürmək"), text));
    if (!amount) return;
    const std::optional<std::string> note = ctx_.dialogs().ask_value(
        "Qeyd", kind == "out" ? "Kim götürdü / nə üçün? (məs. Sahibkar, bank)" : "Haradan? (məs. bankdan, sahibkardan)");
    if (!note) return;
    const Record& user = ctx_.signed_in_user();
    if (written(ctx_.dialogs(), [&] {
            store.safe_add(kind, *amount, *note, text_of(member(user, "full_name")), text_of(member(user, "username")));
        }))
        _safe_refresh();
}

void SafeScreen::_safe_from_shift(const Record& sh) {
    const double counted = number_of(member(sh, "counted_cash"), 0.0);
    const std::string text = "Növbə: " + text_of(member(sh, "full_name")) + "\nSayılan nağd: " + fmt_money(counted) +
                             "\n\nSeyfə qoyulan (₼):";
    const std::optional<double> amount = amount_answer(ctx_.dialogs().ask_value(TITLE, text, plain_money(counted)));
    if (!amount) return;
    const Record& user = ctx_.signed_in_user();
    if (written(ctx_.dialogs(), [&] {
            ctx_.shop_store()->safe_from_shift(sh["id"], *amount, text_of(member(user, "full_name")),
                                               text_of(member(user, "username")));
        }))
        _safe_refresh();
}

void SafeScreen::_safe_delete_selected() {
    const Texts picked = safe_tree ? safe_tree->selection() : Texts{};
    if (picked.empty()) {
        ctx_.dialogs().info(TITLE, "Silmək üçün sətri seçin.");
        return;
    }
    if (!ctx_.dialogs().ask_yes_no(TITLE, "Seçilən yazı silinsin?")) return;
    const Record refusal = ctx_.shop_store()->safe_delete(picked.front());
    if (!refusal.is_null()) ctx_.dialogs().warning(TITLE, text_of(refusal));
    _safe_refresh();
}

void SafeScreen::_safe_print() {
    if (_safe_last_report.is_null()) return;
    const std::string shop = text_of(ctx_._get_meta("business_name", ""));
    const std::string text =
        safe_statement_text(_safe_last_report, _safe_last_period, shop, format_local(now(), "%d.%m.%Y %H:%M"));
    ctx_.desk()._print_text(text, "seyf", &ctx_.tables().root());
}

}  // namespace varokan::app
