// One exchange with the relay, in three stages so that the window never waits for the
// network: `sync_prepare` (window thread, database) reads what the network stage needs;
// `sync_net` (worker, relay only) pushes the summary, delivers the queue, publishes the
// catalogue changes and pulls the network's; `sync_finish` (window thread) works the pull
// into the database. The queue (`br_queue`) holds relay requests owed from earlier: the
// acknowledgements of accepted transfers ("tr_ack") and the transfers whose send was not
// certain ("tr_new").
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan {
class StoreInterface;
class DataStore;
}  // namespace varokan

namespace varokan::filial {

inline constexpr size_t CAT_BATCH = 500;
inline constexpr size_t QUEUE_KEEP = 200;

std::optional<Record> sync_prepare(StoreInterface& st);
Record sync_net(const Record& prep);
Record sync_finish(StoreInterface& st, const Record& prep, const Record& p,
                   const std::string& user = "Filial");
Record sync(StoreInterface& st, const std::string& user = "Filial");

Records read_queue(StoreInterface& st);
void _queue(StoreInterface& st, const std::string& kind, const Record& data);
void _flush_queue(StoreInterface& st, const Record& c);

}  // namespace varokan::filial
