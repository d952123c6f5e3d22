/*
 * Builds three cards of switches, each bound through a heap-held record to one meta key, and
 * stores them in two ways. Switches made by sw write their key as soon as they are flipped,
 * through store_toggle. The two percent switches made by saved_switch only change their variable,
 * and mg_save, registered as a saver during build, writes them together. build must run before
 * mg_save, which looks both variables up by key.
 */
#include "app/screens/settings/product_form/product_form_page.h"

#include <exception>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/edition.h"
#include "app/kits/pct_labels.h"
#include "app/kits/settings_kit.h"
#include "store/store_interface.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {

namespace {

const char* const WRITE_FAILED = "Dəyişiklik yadda saxlanmadı:\n";

std::string stored(AppContext& ctx, const std::string& key) {
    return text_of(ctx._get_meta(key, ""));
}

}  // namespace

bool _scale_btn_on(AppContext& ctx) {
    if (!ctx.edition().HAS_SCALE) return false;
    try {
        return text_of(ctx._get_meta("hide_scale_btn", "")) != "1";
    } catch (const std::exception&) {
        // The edition was already checked above, so an unreadable setting leaves the buttons
        // showing.
        return true;
    }
}

ui::Variable* ProductFormPage::variable(const std::string& key) const {
    for (const auto& b : bound_)
        if (b->key == key) return b->var.get();
    return nullptr;
}

void ProductFormPage::build(ui::ScrollableFrame* body) {
    SettingsCard* fields = kit()._s_card(body, 0, 0, "📝  Mal formasındakı xanalar",
                                         "Lazım olmayanları gizlədin — forma sadə qalsın");
    sw(fields, "pf_alt_barcodes", "Əlavə barkodlar", "bir malın bir neçə barkodu olanda");
    // In other modes these two rows are not made and have no bound record, so variable() returns
    // null for their keys.
    if (ctx().mode() == "market") {
        sw(fields, "pf_expiry", "Son istifadə tarixi",
           "süd, kolbasa və s. — vaxtı yaxınlaşanda xəbərdarlıq (standart bağlı)");
        sw(fields, "pf_box", "Qutu (qutuda ədəd, qutu qiyməti, qutu barkodu)",
           "qutu və ədədlə satış (standart bağlı)");
    }

    SettingsCard* price = kit()._s_card(body, 0, 1, "💲  Qiymət",
                                        "Alış dəyişəndə satış qiyməti və cədvəllərdə faizlər");
    sw(price, "pf_keep_price", "Köhnə malda alış dəyişəndə satış qiyməti qalsın",
       "söndürülübsə (standart) natsenka qalır və satış qiyməti ona görə dəyişir; açıqdırsa "
       "satış qalır");
    // The pair comes as margin first, markup second, while the rows below are made in the opposite
    // order. mg_save compares against the same pair, so the order must match there too.
    const auto [margin, markup] = ctx().pct_labels()._pct_flags();
    saved_switch(price, "show_markup", markup, "Natsenka (%) görünsün",
                 "qazanc / alış qiyməti — Mal qəbulunda və Məhsullar siyahısında");
    saved_switch(price, "recv_show_margin", margin, "Marja (%) görünsün",
                 "qazanc / satış qiyməti — standart bağlı");
    kit()._set_savers.push_back([this] { return mg_save(); });

    SettingsCard* buttons = kit()._s_card(body, 1, 0, "🔘  Düymələr",
                                          "Məhsullar və Mal qəbulu bölmələrindəki əlavə düymələr", 2);
    if (ctx().edition().HAS_SCALE)
        sw(buttons, "hide_scale_btn", "«Tərəziyə yüklə» düymələri",
           "Məhsullar və Mal qəbulu bölmələrində", true);
    sw(buttons, "hide_sup_btn", "«🏢 Firmanın malları» düyməsi",
       "Mal qəbulunda — seçilən firmadan alınmış mallar", true);
}

void ProductFormPage::sw(SettingsCard* card, const std::string& key, const std::string& title,
                         const std::string& sub, bool inv) {
    const bool key_on = stored(ctx(), key) == "1";
    // The inequality flips the meaning for "hide" keys. With inv set, a stored "1" gives an off
    // switch and an empty value an on switch; without inv, "1" is on and empty is off.
    auto bound = std::make_unique<Bound>(
        Bound{key, inv, std::make_unique<ui::Variable>(key_on != inv ? "1" : "0")});
    // The command keeps this raw pointer. It stays valid while bound_ grows, because the vector
    // moves the unique_ptrs and not the records they own.
    Bound* b = bound.get();
    bound_.push_back(std::move(bound));
    kit()._s_switch(kit()._s_row(card, title, sub), b->var->name(), [this, b] { store_toggle(*b); });
}

ui::Variable& ProductFormPage::saved_switch(SettingsCard* card, const std::string& key, bool on,
                                            const std::string& title, const std::string& sub) {
    bound_.push_back(
        std::make_unique<Bound>(Bound{key, false, std::make_unique<ui::Variable>(on ? "1" : "0")}));
    ui::Variable& var = *bound_.back()->var;
    // No command is given, so flipping this switch stores nothing until the saver runs.
    kit()._s_switch(kit()._s_row(card, title, sub), var.name());
    return var;
}

void ProductFormPage::store_toggle(Bound& b) {
    // The variable already holds the new state here, so !on below is the state before the flip.
    const bool on = b.var->on();
    try {
        // The reverse of the mapping in sw: an inverted switch turned on stores "0", and turned
        // off stores "1".
        store().set_meta(b.key, on != b.inverted ? "1" : "0");
    } catch (const std::exception& e) {
        b.var->set_on(!on);  // the key kept its value: so does the switch
        ctx().dialogs().error("Məhsul forması", WRITE_FAILED + std::string(e.what()));
    }
}

std::string ProductFormPage::mg_save() {
    const bool margin = variable("recv_show_margin")->on();
    const bool markup = variable("show_markup")->on();
    PctLabels& pct = ctx().pct_labels();
    // Unchanged switches end here, so a save of other settings neither writes these keys nor
    // rebuilds the cached screens.
    if (pct._pct_flags() == std::pair<bool, bool>{margin, markup}) return "";
    // The goods tables ask for the switches anew and their screens are built again, also
    // when only the first of the two writes went through.
    auto forget = [&] {
        pct.drop_cache();
        ctx()._invalidate_views();
    };
    try {
        StoreInterface& shop = store();
        shop.set_meta("recv_show_margin", margin ? "1" : "0");
        shop.set_meta("show_markup", markup ? "1" : "0");
    } catch (...) {
        forget();
        // The failure goes on to the caller of the saver, after the caches were dropped.
        throw;
    }
    forget();
    return "";
}

}  // namespace varokan::app
