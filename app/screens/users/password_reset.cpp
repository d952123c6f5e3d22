// The administrator's password reset: the choice of the way, the generated password and the
// typed one, each stored with the must-change flag set.
#include "app/screens/users/password_reset.h"

#include <optional>
#include <vector>

#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/window_kits.h"
#include "app/look/colors.h"
#include "app/screens/login/password_change.h"
#include "store/digest.h"
#include "store/errors.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

constexpr size_t GENERATED_DIGITS = 6;
const char* const NO_USER = "İstifadəçi tapılmadı";

// The store call of both ways: the new password, to be changed by the user at login.
std::string store_reset(StoreInterface& store, const std::string& username,
                        const std::string& password) {
    try {
        if (!truth_of(store.change_password(username, password, true))) return NO_USER;
    } catch (const ValidationError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

void PasswordReset::_reset_user_password(const std::string& username) {
    const Record user = ctx_.shop_store()->get_user(username);
    if (!user.is_object() || user.empty()) return;
    const std::string full_name = text_of(user.value("full_name", Record("")));
    const std::vector<DialogKit::ChoiceOption> options = {
        {"auto", "🎲  Avtomatik yarat (6 rəqəm)",
         "Proqram yeni şifrə yaradır və bir dəfə göstərir — işçiyə təhvil verin. Köhnə şifrə "
         "dərhal işləmir.",
         COLOR_EMERALD, COLOR_EMERALD_HOVER},
        {"manual", "✎  Özüm yazım", "Yeni şifrəni özünüz təyin edirsiniz.", COLOR_BLUE,
         COLOR_BLUE}};
    const std::optional<Record> choice = ctx_.kits().dialog_kit()._choice_dialog(
        "Şifrə — " + full_name, full_name + " üçün yeni şifrə", options);
    if (!choice) return;
    if (*choice == Record("auto"))
        reset_automatic(username, full_name);
    else
        reset_typed(username, full_name);
}

void PasswordReset::reset_automatic(const std::string& username, const std::string& full_name) {
    StoreInterface& store = *ctx_.shop_store();
    // Lives only in this call: stored as its hash, shown once, never journaled.
    const std::string password = random_digits(GENERATED_DIGITS);
    if (const std::string problem = store_reset(store, username, password); !problem.empty()) {
        ctx_.dialogs().error("Xəta", problem);
        return;
    }
    store.audit("Şifrə sıfırlandı", full_name + " (" + username + ") — avtomatik");
    ctx_.dialogs().info("Yeni şifrə", full_name + "\nGiriş adı:  " + username +
                                          "\n\nYeni şifrə:  " + password +
                                          "\n\nBu şifrə yalnız indi göstərilir — işçiyə təhvil "
                                          "verin.\nİşçi ilk girişdə öz şifrəsini təyin edəcək.");
    if (users_changed_) users_changed_();
}

void PasswordReset::reset_typed(const std::string& username, const std::string& full_name) {
    // The dialog outlives this call: its steps hold the context and the callback, not `this`.
    AppContext& ctx = ctx_;
    const std::function<void()> users_changed = users_changed_;
    dialog_._password_dialog(
        "Yeni şifrə — " + full_name, "İşçinin yeni şifrəsini təyin edin.", false,
        [&ctx, username](const std::string& fresh, const std::optional<std::string>&) {
            return store_reset(*ctx.shop_store(), username, fresh);
        },
        [&ctx, users_changed, full_name] {
            ctx.dialogs().info("Şifrə dəyişdirildi",
                               full_name +
                                   " üçün yeni şifrə təyin olundu.\nYeni şifrəni işçiyə "
                                   "təhvil verin.\nİşçi ilk girişdə öz şifrəsini təyin edəcək.");
            if (users_changed) users_changed();
        });
}

}  // namespace varokan::app
