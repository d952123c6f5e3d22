// Our own branch relay as a process on 127.0.0.1 under a certificate of the test authority,
// with the relay settings of this program pointed at it behind a dead address tried first
// (so every request also proves the fallback to the next host).
#pragma once

#include <sys/types.h>

#include <string>

#include "store/record.h"

namespace varokan::testing {

// A port on 127.0.0.1 where nothing listens.
int dead_port();

class RelayProcess {
  public:
    // `trusted` false: a certificate no authority vouches for.
    explicit RelayProcess(bool trusted = true);
    ~RelayProcess();
    void stop();
    void start();
    int port() const { return port_; }
    // Sends a control request of the tests to the relay.
    Record control(const Record& fields) const;

  private:
    bool trusted_ = true;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string port_file_;
};

}  // namespace varokan::testing
