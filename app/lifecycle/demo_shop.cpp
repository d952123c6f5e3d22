// The demo shop: the progress window of its build, the switch of stores in both
// directions and the badge that leads back.
#include "app/lifecycle/demo_shop.h"

#include <filesystem>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "store/clock.h"
#include "store/demo_builder.h"
#include "store/installation.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {

DemoShop::DemoShop(ui::Widget& window, AppContext& ctx, DemoHost& host)
    : window_(window), ctx_(ctx), host_(host) {}

DemoShop::~DemoShop() = default;

bool DemoShop::in_demo() const {
    const StoreInterface* store = ctx_.shop_store();
    return store && store->is_demo();
}

ui::Widget* DemoShop::badge() const {
    if (!badge_) return nullptr;
    for (const auto& child : window_.children())
        if (child.get() == badge_ && child->path() == badge_path_)
            return child->exists() ? badge_ : nullptr;
    return nullptr;
}

std::unique_ptr<StoreInterface> DemoShop::_demo_open(
    const std::function<void(double, const std::string&)>& progress) {
    const std::string& mode = ctx_.mode();
    const std::string path = demo_db_path(mode);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        try {
            auto existing = std::make_unique<DemoStore>(mode, path);
            const std::string built = text_of(existing->get_meta("demo_built", ""));
            const std::string limit = iso_seconds(now() - std::chrono::hours(24 * DEMO_KEEP_DAYS));
            if (!built.empty() && built >= limit) return existing;
            existing->close();
        } catch (const std::exception&) {
            // A damaged demo file is built anew.
        }
    }
    return build_demo(mode, path, 60, progress);
}

void DemoShop::_demo_enter() {
    if (_demo_opening || in_demo()) return;
    _demo_opening = true;
    auto* win = window_.make<ui::Toplevel>(Record{{"fg_color", "#111713"}});
    win->title("Demo mağaza");
    win->transient(window_);
    win->resizable(false, false);
    auto* body = win->make<ui::Frame>(Record{{"fg_color", "#111713"}, {"corner_radius", 16}});
    body->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", 10}});
    body->make<ui::Label>(Record{{"text", "🎬  Demo mağaza hazırlanır…"},
                                 {"font", Record{{"size", 17}, {"weight", "bold"}}},
                                 {"text_color", "#e9f0ec"},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({18, 4})}});
    auto* line = body->make<ui::Label>(
        Record{{"text", "Nümunə mallar, müştərilər və son 2 ayın satışları yaradılır."},
               {"font", Record{{"size", 12}}},
               {"text_color", "#8da096"},
               {"anchor", "w"}});
    line->pack(Record{{"anchor", "w"}, {"padx", 20}});
    auto* bar =
        body->make<ui::ProgressBar>(Record{{"width", 380}, {"progress_color", COLOR_EMERALD}});
    bar->set(0);
    bar->pack(Record{{"padx", 20}, {"pady", Record::array({14, 20})}});
    host_.demo_center(win, 440, 160);
    ui::Tk::get().try_call({"update"});

    auto progress = [bar, line](double f, const std::string& text) {
        try {
            bar->set(f);
            if (!text.empty()) line->configure(Record{{"text", text}});
            ui::Tk::get().update();
        } catch (const std::exception&) {
            // The window is gone: the build goes on without it.
        }
    };
    std::unique_ptr<StoreInterface> demo;
    std::string error;
    try {
        demo = _demo_open(progress);
    } catch (const std::exception& e) {
        error = e.what();
    }
    win->destroy();
    _demo_opening = false;
    if (!demo) {
        ctx_.dialogs().error(
            "Demo", "Demo mağaza açılmadı:\n" + (error.empty() ? "baza yaradılmadı" : error));
        return;
    }
    StoreInterface& opened = *demo;
    _demo_real = host_.demo_swap_store(std::move(demo));
    Record user;
    try {
        user = opened.authenticate("admin1", DEMO_PASSWORD());
    } catch (const std::exception&) {
        user = nullptr;  // locked out inside the demo: its login panel instead
    }
    if (user.is_object() && !user.empty())
        host_.demo_sign_in(user);
    else
        host_.demo_show_login();
}

void DemoShop::_demo_badge() {
    if (!in_demo()) return;
    if (ui::Widget* shown = badge()) {
        shown->lift();
        return;
    }
    auto* badge = window_.make<ui::Frame>(Record{{"fg_color", "#7c2d12"},
                                                 {"corner_radius", 14},
                                                 {"border_width", 1},
                                                 {"border_color", "#fb923c"}});
    badge
        ->make<ui::Label>(Record{{"text", "🎬  DEMO — nümunə məlumatlar"},
                                 {"font", Record{{"size", 13}, {"weight", "bold"}}},
                                 {"text_color", "#ffedd5"}})
        ->pack(Record{{"side", "left"}, {"padx", Record::array({14, 8})}, {"pady", 8}});
    badge
        ->make<ui::Button>(Record{{"text", "Öz bazama qayıt"},
                                  {"width", 130},
                                  {"height", 30},
                                  {"corner_radius", 10},
                                  {"fg_color", "#ea580c"},
                                  {"hover_color", "#c2410c"}},
                           [this] { _demo_exit_ask(); })
        ->pack(Record{{"side", "left"}, {"padx", Record::array({0, 8})}, {"pady", 8}});
    // A row of its own at the window's foot, under the shell's two rows (the menu bar or
    // column and the page area), at the right: the page area gives it the room, so the
    // badge stands over none of the page's keys and buttons.
    badge->grid(Record{{"row", 2},
                       {"column", 0},
                       {"columnspan", 2},
                       {"sticky", "e"},
                       {"padx", 18},
                       {"pady", Record::array({4, 6})}});
    badge_ = badge;
    badge_path_ = badge->path();
    _demo_badge_raise();
}

void DemoShop::_demo_badge_raise() {
    ui::Widget* shown = badge();
    if (!shown || !in_demo()) return;
    shown->lift();
    shown->after(DEMO_RAISE_MS, [this] { _demo_badge_raise(); });
}

void DemoShop::_demo_exit_ask() {
    if (!ctx_.dialogs().ask_yes_no("Demo",
                                   "Demo mağazadan çıxıb öz bazanıza qayıdırsınız?\n\nDemo-da "
                                   "etdiyiniz dəyişikliklər öz bazanıza düşmür."))
        return;
    host_.demo_clear_cart();
    _demo_exit();
}

void DemoShop::_demo_exit() {
    if (!_demo_real || !in_demo()) return;
    try {
        ctx_.shop_store()->close();
    } catch (const std::exception&) {
    }
    // The demo store ends here; the shop's own store is back in force.
    host_.demo_swap_store(std::move(_demo_real));
    _demo_real.reset();
    if (ui::Widget* shown = badge()) shown->destroy();
    badge_ = nullptr;
    host_.demo_show_login();
}

}  // namespace varokan::app
