/*
 * Hands out one shared sealing box per data folder, built from the installation's key at the first
 * request and reused afterwards.
 */
#include "net/client_secrets.h"

#include <map>
#include <mutex>
#include <string>

#include "devices/fiscal/secret_box.h"
#include "store/editions.h"
#include "store/installation.h"

namespace varokan::net {

std::shared_ptr<const fiscal::SecretBox> client_secret_box() {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const fiscal::SecretBox>> boxes;
    std::lock_guard lock(mutex);
    const std::string dir = data_dir();
    auto& box = boxes[dir];
    // A load that throws leaves the entry empty, so the next call tries again.
    if (!box)
        box = std::make_shared<fiscal::SecretBox>(load_or_create_installation(dir).db_secret_hex);
    return box;
}

}  // namespace varokan::net
