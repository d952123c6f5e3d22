/*
 * Asks for confirmation, has the store delete the supplier and then runs the given refresh. The
 * shorter overload supplies the refresh of the suppliers list.
 */
#include "app/screens/suppliers/supplier_delete.h"

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/screens/suppliers/supplier_windows.h"
#include "store/store_interface.h"

namespace varokan::app {

void _supplier_delete(AppContext& ctx, const Record& sid, const std::string& name,
                      const std::function<void()>& refresh) {
    StoreInterface* store = ctx.shop_store();
    // Tested before the question, so without a store the user is not asked at all.
    if (!store) return;
    if (!ctx.dialogs().ask_yes_no("Firmanı sil", "«" + name + "» silinsin?")) return;
    // The store honours `force` only in the service login's session.
    const Record message = store->delete_supplier(sid, ctx._is_service());
    if (!message.is_null() && !text_of(message).empty())
        ctx.dialogs().warning("Mümkün deyil", text_of(message));
    if (refresh) refresh();
}

void _supplier_delete(AppContext& ctx, const Record& sid, const std::string& name) {
    // The callback runs before this call returns, so holding `ctx` by reference is enough.
    _supplier_delete(ctx, sid, name, [&ctx] { _suppliers_refresh(ctx); });
}

}  // namespace varokan::app
