// This computer's pairings with shop servers, kept in its network file under "paired": per
// server ("host:port") the pinned certificate fingerprint and the device token, the token
// sealed with the installation's key and the file readable by its owner only.
//
// Threads: any thread; each book is guarded by its mutex and the books by another (how its
// writes to the network file meet other writers: network_config.h).
#pragma once

#include <memory>

#include "net/client_link.h"

namespace varokan::net {

class NetworkFilePairings : public PairingBook {
  public:
    NetworkFilePairings();
    ~NetworkFilePairings() override;
    std::optional<Pairing> find(const std::string& server) const override;
    // Keeps the pairing for this run, and in the file when the file can be written (a
    // damaged file is left as it is).
    void keep(const std::string& server, const Pairing& pairing) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The pairings of the data folder, shared by every client store this program opens.
std::shared_ptr<PairingBook> network_file_pairings();

}  // namespace varokan::net
