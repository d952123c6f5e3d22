// A till opened without its server starts from the product list saved at its last online
// load, which knows nothing of what the till did offline since. The box's queue does: every
// sale still queued lowers the list, every refund and return still queued raises it, as they
// did when they were made, so a till started again after a crash shows its own stock.
#include "net/offline_call.h"
#include "net/offline_paths.h"

namespace varokan::net {
namespace {

// The lines a queued return takes back: a refund's whole sale, a partial return's asked
// quantities of the journalled sale's lines.
Record returned_lines(OfflineBox& box, const QueuedCall& row) {
    const Record& args = member(row.payload, "args");
    if (!args.is_array() || args.empty()) return Record::array();
    const Record sale = box.j_get(text_of(args[0]));
    const Record& items = member(sale, "items");
    if (!items.is_array()) return Record::array();
    if (row.name == "refund_sale") return items;
    Record lines = Record::array();
    const Record& asked = args.size() > 1 ? args[1] : Record();
    if (!asked.is_object()) return lines;
    for (auto it = asked.begin(); it != asked.end(); ++it) {
        const size_t index = static_cast<size_t>(std::atol(it.key().c_str()));
        if (index >= items.size()) continue;
        Record line = items[index];
        line["quantity"] = number_of(it.value());
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

void apply_queued_stock(OfflineSide& side) {
    for (const QueuedCall& row : side.box().pending()) {
        // A row the server refused never changed its stock; the next online load shows it.
        if (!row.error.empty()) continue;
        if (row.name == "add_sale") {
            const Record& args = member(row.payload, "args");
            if (args.is_array() && !args.empty()) move_stock(side, args[0], -1);
        } else if (row.name == "refund_sale" || row.name == "partial_return") {
            move_stock(side, returned_lines(side.box(), row), +1);
        }
    }
}

}  // namespace varokan::net
