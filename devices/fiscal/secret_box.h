// Sealing of the fiscal settings that are secrets (the register's password, its access
// token and the AzSmart merchant id that signs every request), so that they are never kept
// in the clear: not in the shop database, not in a LAN client's network settings file.
//
// The key comes from the installation's own secret, which lives in the installation's
// owner-only file; nothing of it is in the program. AES-256-GCM: a sealed text that was
// changed, or sealed by another installation, does not open.
//
// Threads: any thread; a box never changes after it is made.
#pragma once

#include <array>
#include <string>

namespace varokan::fiscal {

class SecretBox {
  public:
    // `installation_secret`: the installation's secret (its hexadecimal database secret).
    // An empty one is refused with std::invalid_argument: there is no built-in key.
    explicit SecretBox(const std::string& installation_secret);

    // "enc1:" + Base64 of nonce, cipher text and tag; the empty text stays empty.
    std::string seal(const std::string& clear) const;
    // The clear text of a sealed one. A text without the "enc1:" mark is a value kept from
    // before sealing and is given back as it is. A sealed text that does not open raises a
    // FiscalError that asks for the setting to be written again.
    std::string open(const std::string& stored) const;
    static bool is_sealed(const std::string& stored);

  private:
    std::array<unsigned char, 32> key_{};
};

}  // namespace varokan::fiscal
