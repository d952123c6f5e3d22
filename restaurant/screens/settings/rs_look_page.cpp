/*
 * Builds the two controls from the window's present state and passes a changed choice on to the
 * look host. The host is driven here through toggles, not through setters, so both handlers first
 * compare the choice with the real state; without that, choosing the current scheme again would
 * flip it to the other one.
 */
#include "restaurant/screens/settings/rs_look_page.h"

#include <exception>

#include "app/app_context.h"
#include "app/kits/settings_kit.h"
#include "app/look/look.h"
#include "app/screens/settings/look/look_host.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"
#include "ui/tcl.h"

namespace varokan::restaurant {

namespace {

// theme() recognises the dark choice by the moon sign at its start, so the sign must stay the same
// in both places.
constexpr const char* DARK_VALUE = "🌙  Tünd";
constexpr const char* LIGHT_VALUE = "☀  Açıq";

// The window's full-screen state; a state that cannot be read counts as off.
bool full_screen(app::LookHost* host) {
    try {
        // A missing host also counts as off, because the test stops before the call.
        return host && host->is_fullscreen();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void RsLookPage::build(ui::ScrollableFrame* body) {
    app::SettingsPageKit& k = kit();
    app::SettingsCard* scheme = k._s_card(body, 0, 0, "🎨  Tema", "Tünd və ya açıq görünüş");
    app::SettingsRow* row = k._s_row(scheme, "Rəng sxemi");
    theme_seg = row->make<ui::SegmentedButton>(
        Record{{"values", Record::array({DARK_VALUE, LIGHT_VALUE})}, {"height", 34}},
        [this](const std::string& value) { theme(value); });
    theme_seg->set(ctx().look()._is_dark() ? DARK_VALUE : LIGHT_VALUE);
    theme_seg->pack(Record{{"side", "right"}});

    app::SettingsCard* screen = k._s_card(
        body, 0, 1, "🖥  Ekran",
        "Bütöv ekranda Windows-un aşağı paneli və pəncərə düymələri gizlənir.");
    // The variable is made before the switch, which is tied to it by name; the page owns it.
    fs_var = std::make_unique<ui::Variable>(full_screen(ctx().look_host()) ? "1" : "0");
    fs_switch = k._s_switch(k._s_row(screen, "Bütöv ekran", "proqram açılanda da belə qalır"),
                            fs_var->name(), [this] { fullscreen(); });
}

void RsLookPage::theme(const std::string& value) {
    app::LookHost* host = ctx().look_host();
    // A search from position 0 backwards can match only at the start: the dark title gives 0, the
    // light one npos.
    const bool want_dark = value.rfind("🌙", 0) == 0;
    if (!host || want_dark == ctx().look()._is_dark()) return;
    // The switch rebuilds the window and this page with it: after the click.
    ui::Tk::get().after_idle([host] { host->toggle_theme(); });
}

void RsLookPage::fullscreen() {
    app::LookHost* host = ctx().look_host();
    if (host && fs_var->on() != full_screen(host)) host->toggle_fullscreen();
}

}  // namespace varokan::restaurant
