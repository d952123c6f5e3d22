// Operations of the terminal store that still only forward to the server, as every
// restaurant operation did before the terminal had its own; each moves to a file of its own
// as it gets its terminal behaviour.
#include "net/terminal/restoran_remote.h"

#include "store/errors.h"

namespace varokan::net {

}  // namespace varokan::net
