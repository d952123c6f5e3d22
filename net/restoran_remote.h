// The restaurant's LAN client store: the common operations and the restaurant's own list,
// both forwarded to the shop server, generated from the lists.
#pragma once

#include "net/remote_store.h"
#include "restaurant/store/restoran_interface.h"

namespace varokan::net {

class ForwardingRestoran : public restaurant::RestoranInterface {
  public:
    VAROKAN_RESTAURANT_OPERATIONS(VR_FWD_OP, VR_FWD_SOP)

  protected:
    virtual Record forward(const std::string& name, std::vector<CallArg> args) = 0;
};

class RestoranRemote final : public RemoteStore, public ForwardingRestoran {
  public:
    using RemoteStore::RemoteStore;

  protected:
    Record forward(const std::string& name, std::vector<CallArg> args) override {
        return RemoteStore::forward(name, std::move(args));
    }
};

}  // namespace varokan::net
