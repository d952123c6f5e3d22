// The program's sources of a quick search.
#include "app/screens/quick_search/qs_search.h"

#include "app/app_context.h"
#include "app/edition.h"
#include "app/shell/menu_model.h"
#include "store/store_interface.h"

namespace varokan::app {

QsIndex& qs_window_index() {
    static QsIndex index;
    return index;
}

QsSources qs_sources(AppContext& ctx) {
    QsSources src;
    src.may_open = [&ctx](const std::string& view) { return ctx._may_open(view); };
    src.perm = [&ctx](const std::string& right) { return ctx._perm(right); };
    StoreInterface* store = ctx.shop_store();
    src.menu = [&ctx] { return menu_sections(ctx.edition().NAV_SECTIONS, ctx._allowed_views()); };
    if (!store) return src;
    src.by_barcode = [store](const std::string& code) { return store->find_by_barcode(code); };
    src.suppliers = [store] { return store->list_suppliers(false, true); };
    src.customers = [store](const std::string& q, int limit) {
        const Record found = store->find_customers(q, limit);
        return found.is_array() ? Records(found.begin(), found.end()) : Records{};
    };
    src.receipts = [store](const std::string& q, int limit) {
        return store->list_receipts(nullptr, nullptr, q, limit);
    };
    return src;
}

std::vector<QsRow> _qs_search(QsState& st, const std::string& q) {
    return _qs_results(q, st.ctx->shop_store(), qs_sources(*st.ctx), QsCache{qs_window_index(), st.sups});
}

}  // namespace varokan::app
