// The restaurant staff's PIN sessions opened through the LAN server. A PIN login from a
// paired computer counts its wrong PINs for that computer, whatever terminal name the
// request gives, and the session it opens belongs to that computer: a bill operation that
// carries the staff member's session from another computer is refused before it runs.
// The store itself then checks the session at every use and acts for its staff member.
// The staff's PIN salts and hashes never leave the server.
//
// Threads: window thread only (the dispatcher calls it around each store call it runs there);
// it holds no lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::net {

class StaffSessions {
  public:
    static constexpr size_t MAX_KEPT = 5000;
    // With a file, the owners are kept there (owner-only, digests only), so that a session
    // opened before the server's program started again still acts from its own computer:
    // a terminal's writes queued meanwhile reach the bills. Without one they last for this
    // run only. The oldest go once there are more than MAX_KEPT.
    explicit StaffSessions(std::string path = "");

    // Readies the call `name` from the computer whose device token has the digest `device`:
    // refuses an operation that would hand out the staff's PIN data, sets the terminal of
    // a PIN login to the computer's own, and refuses a staff session opened elsewhere.
    // Window thread only.
    void before_call(StoreInterface& store, const std::string& name, Record& args, Record& kwargs,
                     const std::string& device) const;
    // Notes the session a PIN login opened and forgets the one a logout ended.
    void after_call(const std::string& name, const Record& args, const Record& kwargs,
                    const Record& result, const std::string& device);

    // The terminal a computer's PIN logins count their wrong PINs under.
    static std::string terminal_of(const std::string& device);

  private:
    struct Owner {
        std::string device;   // digest of the device token
        uint64_t opened = 0;  // order of opening
    };
    void load();
    void save() const;
    std::string path_;
    std::map<std::string, Owner> owner_;  // digest of the staff token -> its computer
    uint64_t opened_ = 0;
};

}  // namespace varokan::net
