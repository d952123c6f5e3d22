// The clothing edition's forms of three common operations: the maker's update notice keeps
// only a release of this edition, and the technician's wipe of products or sales also
// empties the clothing tables that point to them.
#include "clothing/store/geyim_store.h"
#include "store/meta_table.h"
#include "store/panel_reply.h"

namespace varokan::clothing {

namespace {

// The clothing tables of each wipe group, cleared in this order.
const std::vector<std::pair<std::string, Texts>> GY_WIPE_TABLES = {
    {"sales", {"gy_exchanges"}},
    {"products", {"gy_variants", "gy_models", "gy_exchanges"}},
};

}  // namespace

void GeyimStore::panel_apply_response(const Record& res) {
    const EditionReply taken = reply_for_edition(res, mode());
    // The notice and the mark of whose it is are kept together or not at all.
    conn().transaction([&] {
        DataStore::panel_apply_response(taken.reply);
        write_meta(conn(), "update_info_app", taken.accepted ? mode() : "");
    });
}

Record GeyimStore::update_available() {
    if (text_of(get_meta("update_info_app", "")) != mode()) return nullptr;
    return DataStore::update_available();
}

Record GeyimStore::wipe(const Record& target, const Record& restore_stock) {
    Record result;
    // One transaction: a group is cleared with its clothing tables or not at all.
    conn().transaction([&] {
        result = DataStore::wipe(target, restore_stock);
        if (!result.is_null()) return;
        for (const auto& [group, tables] : GY_WIPE_TABLES)
            if (text_of(target) == group)
                for (const std::string& table : tables) conn().run("DELETE FROM " + table);
    });
    return result;
}

}  // namespace varokan::clothing
