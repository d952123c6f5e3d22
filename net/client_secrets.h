// The sealing of the secrets a LAN client keeps in its network file (device tokens, fiscal
// passwords and tokens, the support chat's token), with the key of this installation.
//
// Threads: any thread; the boxes made so far are kept under a mutex.
#pragma once

#include <memory>

namespace varokan::fiscal {
class SecretBox;
}

namespace varokan::net {

// The box of the data folder's installation, made once per data folder.
std::shared_ptr<const fiscal::SecretBox> client_secret_box();

}  // namespace varokan::net
