// The settings a LAN client keeps for itself and never sends to the server: the meta keys
// of its devices and screens, and its receipt printer and cash drawer fields of the shop
// settings ("setting:" and the field), in the "local" record of its network file. The
// secret ones (fiscal password and token, the support chat's token) are kept sealed there.
//
// Threads: any thread; the record is guarded by a mutex (how its writes to the network file
// meet other writers: network_config.h).
#pragma once

#include <mutex>
#include <string>

#include "store/record.h"

namespace varokan::net {

class ClientLocalSettings {
  public:
    // Reads the "local" record of the network file once.
    ClientLocalSettings();

    static bool is_local_meta(const std::string& key);
    // The value kept under `key`, or `fallback` when there is none.
    Record get(const std::string& key, const Record& fallback) const;
    // Keeps `value` under `key` and writes the record into the network file; the value is
    // in use even when writing fails (the error reaches the caller).
    void set(const std::string& key, const Record& value);

    // `settings` with this computer's own receipt printer and drawer fields ("" when it has
    // none), whatever the server's are.
    Record overlay(const Record& settings) const;
    // Takes this computer's own fields out of `data` and keeps them; the rest is for the
    // server.
    Record take_local_fields(const Record& data);

  private:
    void save_locked();
    mutable std::mutex mutex_;
    Record local_ = Record::object();
};

}  // namespace varokan::net
