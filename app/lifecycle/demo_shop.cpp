// The demo shop: the progress window of its build, the switch of stores in both
// directions and the badge that leads back.
#include "app/lifecycle/demo_shop.h"

#include <mutex>

#include "app/app_context.h"
#include "app/background/background_work.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "store/demo_builder.h"
#include "store/installation.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int ENTRY_POLL_MS = 40;

// What the worker hands the window thread: the build's progress so far.
struct DemoHandover {
    std::mutex lock;  // guards fraction and text, which the worker writes
    double fraction = 0;
    std::string text;
};

}  // namespace

// One entry under way: the worker's job, its hand-over and the window showing it.
struct DemoShop::Entry {
    std::shared_ptr<DemoHandover> handover = std::make_shared<DemoHandover>();
    std::unique_ptr<BackgroundJob> job;
    ui::Toplevel* win = nullptr;
    ui::ProgressBar* bar = nullptr;
    ui::Label* line = nullptr;
};

DemoShop::DemoShop(ui::Widget& window, AppContext& ctx, DemoHost& host)
    : window_(window), ctx_(ctx), host_(host) {}

DemoShop::~DemoShop() { *alive_ = false; }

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

DemoShop::Preparer DemoShop::_demo_preparer() const {
    return [](const std::string& mode, const std::string& path,
              const std::function<void(double, const std::string&)>& progress) {
        prepare_demo(mode, path, progress);
    };
}

void DemoShop::show_progress_window(Entry& entry) {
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
    entry.line = body->make<ui::Label>(
        Record{{"text", "Nümunə mallar, müştərilər və son 2 ayın satışları yaradılır."},
               {"font", Record{{"size", 12}}},
               {"text_color", "#8da096"},
               {"anchor", "w"}});
    entry.line->pack(Record{{"anchor", "w"}, {"padx", 20}});
    entry.bar =
        body->make<ui::ProgressBar>(Record{{"width", 380}, {"progress_color", COLOR_EMERALD}});
    entry.bar->set(0);
    entry.bar->pack(Record{{"padx", 20}, {"pady", Record::array({14, 20})}});
    host_.demo_center(win, 440, 160);
    // The shop's own window takes no input while the demo is made ready: nobody signs in to
    // the own shop just before the demo takes its place.
    win->after(100, [win] {
        try {
            win->grab_set();
        } catch (const std::exception&) {
        }
    });
    entry.win = win;
}

void DemoShop::_demo_enter() {
    if (_demo_opening || in_demo()) return;
    _demo_opening = true;
    auto entry = std::make_shared<Entry>();
    show_progress_window(*entry);
    // The worker sees only the mode, the file and the entry's hand-over, never the window.
    const std::string mode = ctx_.mode();
    const std::string path = demo_db_path(mode);
    const Preparer prepare = _demo_preparer();
    entry->job = std::make_unique<BackgroundJob>([handover = entry->handover, mode, path, prepare] {
        prepare(mode, path, [&handover](double f, const std::string& text) {
            const std::lock_guard<std::mutex> hold(handover->lock);
            handover->fraction = f;
            if (!text.empty()) handover->text = text;
        });
        return Record(true);
    });
    poll_entry(entry);
}

// Shows what the worker handed over, until it has ended.
void DemoShop::poll_entry(std::shared_ptr<Entry> entry) {
    double fraction;
    std::string text;
    {
        const std::lock_guard<std::mutex> hold(entry->handover->lock);
        fraction = entry->handover->fraction;
        text = entry->handover->text;
    }
    try {
        entry->bar->set(fraction);
        if (!text.empty()) entry->line->configure(Record{{"text", text}});
    } catch (const std::exception&) {
        // the progress window is gone: the entry goes on without it
    }
    if (!entry->job->running()) {
        finish_entry(*entry);
        return;
    }
    window_.after(ENTRY_POLL_MS, [this, entry, alive = std::weak_ptr<bool>(alive_)] {
        if (const auto on = alive.lock(); on && *on) poll_entry(entry);
    });
}

void DemoShop::finish_entry(Entry& entry) {
    try {
        entry.win->release_and_destroy();
    } catch (const std::exception&) {
    }
    _demo_opening = false;
    std::unique_ptr<StoreInterface> demo;
    std::string error = text_of(member(entry.job->result(), "err"));
    if (error.empty()) {
        try {
            demo = std::make_unique<DemoStore>(ctx_.mode(), demo_db_path(ctx_.mode()));
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    if (!demo) {
        ctx_.dialogs().error(
            "Demo", "Demo mağaza açılmadı:\n" + (error.empty() ? "baza yaradılmadı" : error));
        return;
    }
    switch_to(std::move(demo));
}

void DemoShop::switch_to(std::unique_ptr<StoreInterface> demo) {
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
