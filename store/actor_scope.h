// Puts the store's acting user (the login and full name that audit rows and new records
// keep) to someone for one piece of store work, and the one before back after it, also when
// the work fails: the LAN server acts so for a session's user, the phone till for a phone
// session's user.
//
// Threads: where the store runs (window thread for the database store).
#pragma once

#include <string>

#include "store/data_store.h"

namespace varokan {

class ActorScope {
  public:
    ActorScope(StoreInterface& store, const std::string& username, const std::string& full_name)
        : store_(store) {
        if (auto* own = dynamic_cast<DataStore*>(&store)) {
            username_ = own->actor_username();
            full_name_ = own->actor_full_name();
        }
        store_.set_actor(username, full_name);
    }
    ~ActorScope() {
        try {
            store_.set_actor(username_, full_name_);
        } catch (...) {
        }
    }
    ActorScope(const ActorScope&) = delete;
    ActorScope& operator=(const ActorScope&) = delete;

  private:
    StoreInterface& store_;
    std::string username_, full_name_;
};

}  // namespace varokan
