/*
 * Looks an exact, case-sensitive name up in two fixed lists, one of operations and one of readable
 * values.
 */
#include "net/lan_link.h"

#include <algorithm>

namespace varokan::net {

bool is_server_only(const std::string& name) {
    return std::find(SERVER_ONLY.begin(), SERVER_ONLY.end(), name) != SERVER_ONLY.end();
}

bool is_remote_attr(const std::string& name) {
    return std::find(REMOTE_ATTRS.begin(), REMOTE_ATTRS.end(), name) != REMOTE_ATTRS.end();
}

}  // namespace varokan::net
