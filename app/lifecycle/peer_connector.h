// A connection to another shop's server, to be opened later on any thread: the function
// holds what it needs by value, so the window that made it may be gone by then. It raises
// std::invalid_argument with the message for the user when the shop cannot be reached.
#pragma once

#include <functional>
#include <memory>

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

using PeerConnector = std::function<std::unique_ptr<StoreInterface>()>;

}  // namespace varokan::app
