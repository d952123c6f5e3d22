// The restaurant's waiter right and its opening of the roles editor.
#include "restaurant/screens/roles/rs_roles_editor.h"

#include <exception>

#include "app/app_context.h"
#include "restaurant/screens/roles/rs_wording.h"
#include "store/store_interface.h"
#include "ui/widget.h"
#include "ui/window.h"

namespace varokan::restaurant {

void _rs_ensure_waiter_role(StoreInterface& store) {
    try {
        for (const Record& r : store.all_roles())
            if (text_of(r) == RS_WAITER_ROLE) return;
        // A refusal ("Bu adda rol artıq var" from a computer that made it meanwhile) is
        // as good as success.
        store.save_role(RS_WAITER_ROLE, "Kassir", Record::array({"frontoffice"}), nullptr);
    } catch (const std::exception&) {
    }
}

std::shared_ptr<app::RolesEditor> open_rs_roles_editor(app::AppContext& ctx,
                                                       std::function<void()> on_close) {
    if (StoreInterface* store = ctx.shop_store()) _rs_ensure_waiter_role(*store);
    if (!ctx._is_admin()) return nullptr;
    std::shared_ptr<app::RolesEditor> editor = app::RolesEditor::open(ctx, std::move(on_close));
    if (editor && editor->window()) {
        ui::Toplevel& win = *editor->window();
        const std::string title = win.title();
        win.title(title.empty() ? std::string(RS_ROLES_TITLE) : _rs_huquq(title));
        _rs_relabel(win);
    }
    return editor;
}

}  // namespace varokan::restaurant
