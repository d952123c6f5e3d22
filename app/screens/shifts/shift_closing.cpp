#include "app/screens/shifts/shift_closing.h"

#include <exception>
#include <optional>
#include <string>

#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/form_keys.h"
#include "app/screens/shifts/shift_host.h"
#include "app/screens/shifts/shift_texts.h"
#include "store/money.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

// A safe amount may pass the counted cash by this much (rounding of what was typed).
constexpr double SAFE_SLACK = 0.004;

const char* const SAFE_TITLE = "Seyf";

std::string user_field(AppContext& ctx, const char* key) {
    const Record& user = ctx.signed_in_user();
    return user.is_object() ? text_of(user.value(key, Record(""))) : "";
}

// The questions before the close; false when the user stopped (the shift stays open).
bool may_close(AppContext& ctx, ShiftHost& host, double counted, double expected) {
    const double d = counted - expected;
    if (difference_asked(d) && !ctx.dialogs().ask_yes_no("Fərq var", difference_question(d)))
        return false;
    if (host._fiscal_on()) {
        const size_t unsent = host.fiscal_unsent();
        if (unsent > 0 && !ctx.dialogs().ask_yes_no("Vergi kassası", unsent_question(unsent)))
            return false;
    }
    return true;
}

// The backups after the close; a failure to start one is told, and the close goes on.
void start_backups(AppContext& ctx, ShiftHost& host) {
    try {
        host._extra_backup_async();
        host._cloud_backup(true);
    } catch (const std::exception& e) {
        ctx.dialogs().warning("Ehtiyat nüsxə", std::string("Ehtiyat nüsxə başlamadı: ") + e.what());
    }
}

}  // namespace

void move_to_safe(AppContext& ctx, Record& closed, double counted) {
    const std::optional<std::string> answer =
        ctx.dialogs().ask_value("Seyfə", safe_prompt_text(counted), typed_amount_text(counted));
    const double amount = answer ? _num(*answer, 0.0).value_or(0.0) : 0.0;
    if (amount == 0) return;
    if (amount < 0) {
        ctx.dialogs().warning(SAFE_TITLE, "Seyfə mənfi məbləğ qoymaq olmaz — seyfə yazılmadı.");
        return;
    }
    if (amount > counted + SAFE_SLACK) {
        ctx.dialogs().warning(SAFE_TITLE,
                              "Seyfə qoyulan məbləğ sayılan puldan çox ola bilməz — seyfə "
                              "yazılmadı (Seyf bölməsindən sonra yazmaq olar).");
        return;
    }
    try {
        ctx.shop_store()->safe_from_shift(closed["id"], amount, user_field(ctx, "full_name"),
                                          user_field(ctx, "username"));
        Record& summary = closed["summary"];
        if (!summary.is_object()) summary = Record::object();
        // A deposit the store kept with the shift already (a till's replay) is the one the
        // safe holds; the store wrote nothing new then.
        if (!summary.contains("to_safe")) summary["to_safe"] = money(amount);
    } catch (const std::exception& e) {
        ctx.dialogs().warning(SAFE_TITLE, std::string("Seyfə yazılmadı: ") + e.what());
    }
}

void close_shift_dialog(AppContext& ctx, const std::shared_ptr<ShiftHost>& host, const Record& shift) {
    StoreInterface& store = *ctx.shop_store();
    const Record s = store.shift_summary(shift);
    const double expected = number_of(s.value("expected_cash", Record(0)));
    const std::optional<std::string> typed =
        ctx.dialogs().ask_value("Növbəni bağla", count_prompt_text(expected));
    if (!typed) return;
    const std::optional<double> counted = typed_cash(*typed);
    if (!counted) {
        ctx.dialogs().error("Xəta", "Düzgün məbləğ daxil edin.");
        return;
    }
    if (!may_close(ctx, *host, *counted, expected)) return;

    Record res = store.close_shift(shift["id"], *counted);
    if (!res.is_object() || res.empty()) return;  // closed elsewhere meanwhile
    // From here on the shift is closed, whatever becomes of the steps below.
    host->_fiscal_z(res);
    if (*counted > SAFE_SLACK) move_to_safe(ctx, res, *counted);
    start_backups(ctx, *host);

    AppContext* c = &ctx;
    std::shared_ptr<ShiftHost> h = host;
    host->schedule("rebuild", SHIFT_REBUILD_MS, [c, h, res] {
        h->_build_sidebar();
        c->_navigate("shifts");
        c->desk()._show_shift_report(res, res.value("summary", Record::object()), true);
    });
}

}  // namespace varokan::app
