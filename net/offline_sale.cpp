#include "net/offline_paths.h"

namespace varokan::net {

void add_offline_sale_paths(OfflinePaths&) {}

}  // namespace varokan::net
