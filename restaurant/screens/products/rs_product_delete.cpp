/*
 * Asks before removing a product, lets the store decide between deleting and archiving, and then
 * updates the catalogue screen. The name is looked up first, a refusal ends the run before the
 * selection or the screen changes, and the selection is cleared before the screen's callback runs.
 */
#include "restaurant/screens/products/rs_product_delete.h"

#include <optional>

#include "app/dialogs/dialogs_service.h"
#include "restaurant/store/restoran_interface.h"
#include "store/errors.h"
#include "store/store_interface.h"

namespace varokan::restaurant {

namespace {

const char* const QUESTION_TITLE = "Məhsulu sil";
const char* const NOTICE_TITLE = "Məhsul";
const char* const ARCHIVE_RULE =
    "Satışı və ya sənədi olan məhsul silinmir, arxivə köçürülür (tarixçədə adı qalır).";

// The name of the listed product `pid`; none when the list no longer holds it.
std::optional<std::string> listed_name(StoreInterface& store, const std::string& pid) {
    const ProductList list = store.products();
    if (!list) return std::nullopt;
    for (const Record& p : *list)
        if (text_of(member(p, "id")) == pid) return text_of(member(p, "name"));
    return std::nullopt;
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// The store's answer, or none when it refused (the refusal has been shown).
std::optional<std::string> removal(const RspDeleteContext& ctx, const std::string& pid) {
    try {
        return ctx.rs.rs_remove_product(pid);
    } catch (const ValidationError& e) {
        ctx.dialogs.warning(NOTICE_TITLE, e.what());
    } catch (const PermissionError& e) {
        ctx.dialogs.warning(NOTICE_TITLE, e.what());
    }
    return std::nullopt;
}

}  // namespace

void _rsp_delete(const RspDeleteContext& ctx, const std::string& pid,
                 const std::function<void()>& after) {
    // A copy of the name, taken before the removal, since the list may no longer hold the product
    // when the closing notice needs it.
    const std::optional<std::string> name = listed_name(ctx.store, pid);
    if (!name) return;
    if (!ctx.dialogs.ask_yes_no(QUESTION_TITLE,
                                quoted(*name) + " silinsin?\n\n" + ARCHIVE_RULE))
        return;
    const std::optional<std::string> outcome = removal(ctx, pid);
    if (!outcome) return;
    // Cleared before after(), so the refill finds no product selected. If pid refers to this same
    // string it is empty from here on, so nothing below may read it.
    ctx.selected.clear();
    if (after) after();
    if (*outcome == "archived")
        ctx.dialogs.info(NOTICE_TITLE, quoted(*name) + " arxivə köçürüldü.");
}

}  // namespace varokan::restaurant
