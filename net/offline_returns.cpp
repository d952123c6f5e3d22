#include "net/offline_paths.h"

namespace varokan::net {

void add_offline_return_paths(OfflinePaths&) {}

}  // namespace varokan::net
