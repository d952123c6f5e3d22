/*
 * Looks up and records server pairings in two layers: a map of those made in this run, then the
 * network file, where the token lies sealed. A lookup asks the map first and unseals from the file
 * only on a miss. Keeping a pairing fills the map before the file is tried, so a failed write
 * still leaves it usable until the program ends.
 */
#include "net/network_pairings.h"

#include <mutex>

#include "devices/fiscal/secret_box.h"
#include "net/client_secrets.h"
#include "net/network_config.h"
#include "store/editions.h"

namespace varokan::net {

namespace {
constexpr const char* PAIRED_KEY = "paired";
}  // namespace

struct NetworkFilePairings::Impl {
    std::shared_ptr<const fiscal::SecretBox> box = client_secret_box();
    mutable std::mutex mutex;
    std::map<std::string, Pairing> kept;  // pairings made in this run
};

NetworkFilePairings::NetworkFilePairings() : impl_(std::make_unique<Impl>()) {}

NetworkFilePairings::~NetworkFilePairings() = default;

std::optional<Pairing> NetworkFilePairings::find(const std::string& server) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->kept.find(server);
    if (it != impl_->kept.end()) return it->second;
    const Record cfg = load_config();
    const Record& entry = member(member(cfg, PAIRED_KEY), server);
    const std::string fingerprint = text_of(member(entry, "fingerprint"));
    const std::string sealed = text_of(member(entry, "device"));
    // An entry without a fingerprint, or whose token is not in sealed form, counts as not paired,
    // so a plain-text token is not accepted.
    if (fingerprint.empty() || !fiscal::SecretBox::is_sealed(sealed)) return std::nullopt;
    try {
        Pairing p{impl_->box->open(sealed), fingerprint};
        if (p.device_token.empty()) return std::nullopt;
        return p;
    } catch (const std::exception&) {
        // Sealed by another installation or changed: this computer pairs again.
        return std::nullopt;
    }
}

void NetworkFilePairings::keep(const std::string& server, const Pairing& pairing) {
    std::lock_guard lock(impl_->mutex);
    impl_->kept[server] = pairing;
    const Record entry = {{"fingerprint", pairing.fingerprint},
                          {"device", impl_->box->seal(pairing.device_token)}};
    try {
        update_config([&](Record& cfg) {
            if (!member(cfg, PAIRED_KEY).is_object()) cfg[PAIRED_KEY] = Record::object();
            // Replaces this server's entry alone; pairings with other servers in the same object
            // stay.
            cfg[PAIRED_KEY][server] = entry;
            return true;
        });
    } catch (const std::exception&) {
        // Kept in memory for this run; the computer pairs again after a restart.
    }
}

std::shared_ptr<PairingBook> network_file_pairings() {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<PairingBook>> books;
    std::lock_guard lock(mutex);
    // Read at every call, so a changed data folder gets a book of its own instead of pairings
    // remembered for the former one.
    const std::string dir = data_dir();
    auto& book = books[dir];
    if (!book)
        book = std::make_shared<NetworkFilePairings>();
    return book;
}

}  // namespace varokan::net
