// The not-found sound of this computer: its choice in the network file, playing it on a
// thread of its own so that the window never waits for a sound, the window's bell where no
// sound can be played, and the bell menu that chooses it.
#include <exception>

#include "app/app_context.h"
#include "app/background/background_work.h"
#include "app/desktop/alert_tones.h"
#include "app/look/colors.h"
#include "app/screens/pos/sale_till.h"
#include "net/network_config.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "ui/fonts.h"
#include "ui/tcl.h"
#include "ui/variable.h"
#include "ui/widget.h"
#include "ui/window.h"

namespace varokan::app {

// The bell menu: a Tk menu of the main window, its radio variable and the one command its
// entries run (forgotten with the menu, while the interpreter that made it still runs).
struct SaleTill::AlertMenu {
    ui::Widget* menu = nullptr;
    ui::Variable choice;
    std::string command;
    int generation = ui::Tk::generation();
    ~AlertMenu() {
        if (!command.empty() && ui::Tk::exists() && ui::Tk::generation() == generation)
            ui::Tk::get().forget(command);
    }
};

namespace {

// The stored value as a key: a missing, empty, false or zero value is "1", a whole number
// its digits, a text itself; anything else is no key.
std::string stored_alert(const Record& v) {
    if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) return "1";
    if (v.is_boolean()) return v.get<bool>() ? "" : "1";
    if (v.is_number_integer() || v.is_number_unsigned()) {
        const auto n = v.get<long long>();
        return n == 0 ? "1" : std::to_string(n);
    }
    if (v.is_number_float()) return v.get<double>() == 0.0 ? "1" : "";
    return v.is_string() ? v.get<std::string>() : "";
}

// The menu's label of a key: "1. İki ton" and the like; silence is only its title.
std::string alert_label(const std::string& key, const std::string& title) {
    return key == "0" ? title : key + ". " + title;
}

}  // namespace

std::string SaleTill::_alert_kind() {
    const Record cfg = net::load_config();
    const Record none;
    return alert_kind_of(stored_alert(cfg.contains("alert_sound") ? cfg["alert_sound"] : none));
}

void SaleTill::_alert_sound() {
    const std::string kind = _alert_kind();
    if (kind == "0") return;
    // The bytes are built (or taken from the cache) here; the thread gets its own copy.
    platform::Sound* sound = ctx_.os().sound;
    std::string wav = _alert_wav(kind);
    auto job = std::make_shared<BackgroundJob>([sound, wav = std::move(wav)] {
        return Record{{"played", sound != nullptr && sound->play_wav(wav)}};
    });
    _alert_after(job);
}

void SaleTill::_alert_after(std::shared_ptr<BackgroundJob> job) {
    if (job->running()) {
        host_.schedule("_alert_wait", ALERT_POLL_MS, [this, job] { _alert_after(job); });
        return;
    }
    if (member(job->result(), "played") == Record(true)) return;
    ui::Tk::get().try_call({"bell", "-displayof", host_.till_window().path()});
}

void SaleTill::_alert_pick(ui::Widget* anchor) {
    ui::Tk& tk = ui::Tk::get();
    ui::Widget& win = host_.till_window();
    if (!_alert_menu) {
        auto m = std::make_shared<AlertMenu>();
        m->menu = win.make<ui::TkWidget>(
            "menu", ui::Words{"-tearoff", 0, "-font",
                              ui::tk_font(ui::FontSpec{"Segoe UI", 11, false}, 1.0)});
        AlertMenu* raw = m.get();
        m->command = tk.command([this, raw](const std::vector<std::string>&) {
            ui::Tk::get().try_call({"grab", "release", raw->menu->path()});
            _alert_choose(raw->choice.get());
            return std::string();
        });
        m->menu->call("add", {"command", "-label", "Mal tapılmayanda səs:", "-state", "disabled"});
        for (const auto& [key, title] : ALERT_SOUNDS())
            m->menu->call("add", {"radiobutton", "-label", alert_label(key, title), "-value", key,
                                  "-variable", m->choice.name(), "-command", m->command});
        _alert_menu = m;
    }
    _alert_menu->choice.set(_alert_kind());
    ui::Widget& at = anchor ? *anchor : win;
    const std::string menu = _alert_menu->menu->path();
    try {
        tk.call({"tk_popup", menu, at.root_x(), at.root_y() + at.height()});
    } catch (const std::exception&) {
    }
    // On X11 the posted menu holds the grab until it closes: that grab is what closes it
    // on a click elsewhere, and Tk releases it then. A menu that did not come up leaves
    // no grab behind; a choice releases it too (see the entries' command).
    if (tk.call({"winfo", "ismapped", menu}) != "1") tk.try_call({"grab", "release", menu});
}

void SaleTill::_alert_choose(const std::string& key) {
    // A file that cannot be written, or cannot be read as settings, keeps the old choice;
    // the sound played below is then the old one.
    net::set_config_value("alert_sound", key);
    _alert_sound();
    const std::string* title = lookup(ALERT_SOUNDS(), key);
    _flash("🔔 Səs: " + (title ? *title : key), COLOR_EMERALD);
}

}  // namespace varokan::app
