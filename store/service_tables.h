// Tables of the service tools and the documents journal that the screens show: the data
// groups the technician can empty and the document kinds the journal filters by.
//
// Threads: any thread; fixed tables.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan {

// The data groups `wipe` empties, key and title, in the order the technician's page
// shows them.
extern const std::vector<std::pair<std::string, std::string>> WIPE_TARGETS;

// The title of a data group of WIPE_TARGETS, or `key` itself when there is no such group.
std::string wipe_target_title(const std::string& key);

// The features the technician can switch off for the whole shop, title and key, in the
// order the technician's switches card lists them. A feature is available while its key is
// not among the switched-off features of `service_toggles`.
extern const std::vector<std::pair<std::string, std::string>> FEATURE_ROWS;

// The document kinds the documents journal offers as filters, in the order it offers them.
extern const Texts DOC_TYPES;

}  // namespace varokan
