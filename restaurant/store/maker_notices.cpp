// The maker's update notice in the restaurant: one maker serves several applications, so
// the restaurant keeps only a release that the panel's reply marks as the restaurant's,
// and remembers under meta `update_info_app` whether the stored notice is its own.
#include "restaurant/store/restoran_store.h"
#include "store/meta_table.h"
#include "store/panel_reply.h"

namespace varokan::restaurant {

void RestoranStore::panel_apply_response(const Record& res) {
    const EditionReply taken = reply_for_edition(res, mode());
    // The notice and the mark of whose it is are kept together or not at all.
    conn().transaction([&] {
        DataStore::panel_apply_response(taken.reply);
        write_meta(conn(), "update_info_app", taken.accepted ? mode() : "");
    });
}

Record RestoranStore::update_available() {
    if (text_of(get_meta("update_info_app", "")) != mode()) return nullptr;
    return DataStore::update_available();
}

}  // namespace varokan::restaurant
