#include "net/offline_paths.h"

namespace varokan::net {

void add_offline_shift_paths(OfflinePaths&) {}

}  // namespace varokan::net
