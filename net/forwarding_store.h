// The store interface with every operation of the common list forwarded by name: the
// methods are generated from the list, so an operation added there is forwarded too.
//
// Threads: each forwarded operation runs on the calling thread and waits there for the server
// up to its time limit (remote_store.h).
#pragma once

#include "net/op_forwarding.h"
#include "store/store_interface.h"

namespace varokan::net {

class ForwardingStore : public StoreInterface {
  public:
    VAROKAN_STORE_OPERATIONS(VR_FWD_OP, VR_FWD_SOP)

  protected:
    // Carries operation `name` with its arguments to where it runs; gives the result.
    virtual Record forward(const std::string& name, std::vector<CallArg> args) = 0;
};

}  // namespace varokan::net
