#include "app/kits/held_window.h"

#include <utility>

#include "app/app_context.h"
#include "app/list_tables/list_tables.h"
#include "app/look/look.h"
#include "ui/window.h"

namespace varokan::app {

ui::Toplevel* HeldWindow::open(AppContext& ctx, const std::string& title, std::shared_ptr<void> keep,
                               std::function<void()> on_gone) {
    ui::Widget& main = ctx.tables().root();
    auto* win = main.make<ui::Toplevel>(Record{{"fg_color", ctx.look()._bg()}});
    win->title(title);
    win->transient(main);
    state_->win = win;
    state_->keep = std::move(keep);
    state_->on_gone = std::move(on_gone);
    // The binding holds the state, not this object, which may be gone by the time it runs.
    win->bind("<Destroy>", [state = state_, path = win->path()](const ui::Event& e) {
        if (e.widget == path) state->gone();
        return ui::Flow::Go;
    });
    return win;
}

void HeldWindow::State::gone() {
    if (!win) return;
    win = nullptr;
    // Let go last: the owner, and this state with it, may end here.
    std::shared_ptr<void> last = std::move(keep);
    std::function<void()> bye = std::move(on_gone);
    if (bye) bye();
}

void HeldWindow::close() {
    std::shared_ptr<State> state = state_;
    ui::Toplevel* w = state->win;
    if (!w) return;
    state->gone();
    w->release_and_destroy();
}

}  // namespace varokan::app
