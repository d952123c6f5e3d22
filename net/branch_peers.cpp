/*
 * Reads and changes the list of branch servers in the network settings. Adding and removing go
 * through change_list, which edits a copy of the list inside update_config's callback and puts it
 * back only when nothing was refused; the text returned is empty on success, else the message for
 * the user. Tokens and fingerprints are taken from the pairing book and joined to the entries by
 * host and port.
 */
#include "net/branch_peers.h"

#include "net/client_link.h"
#include "net/network_config.h"
#include "store/text_fold.h"

namespace varokan::net {

namespace {

constexpr const char* PEERS_KEY = "branch_peers";

// The list of `cfg` as it stands, entries without a host included (positions are the
// painted ones).
Record stored_list(const Record& cfg) {
    const Record& list = member(cfg, PEERS_KEY);
    return list.is_array() ? list : Record::array();
}

// One change of the list under the file's lock; "" when written.
std::string change_list(const std::function<std::string(Record& list)>& change) {
    bool read = false;
    std::string refusal;
    try {
        update_config([&](Record& cfg) {
            read = true;
            Record list = stored_list(cfg);
            refusal = change(list);
            if (!refusal.empty()) return false;
            cfg[PEERS_KEY] = list;
            return true;
        });
    } catch (const std::exception& e) {
        return std::string("Yadda saxlanmadı: ") + e.what();
    }
    // `read` is set only inside the callback, so false here means update_config returned without
    // running it, which is reported as a damaged file.
    if (!read) return DAMAGED_NETWORK_FILE;
    return refusal;
}

}  // namespace

bool same_server(const Record& entry, const std::string& host, int port) {
    // The host is compared as written, so a computer's name and its address count as two servers.
    return cfg_text(entry, "host") == host && cfg_port(entry) == port;
}

const char* const DAMAGED_NETWORK_FILE =
    "network.json zədəlidir — şəbəkə ayarları yazılmadı (faylın surəti saxlanılıb, proqramı "
    "yenidən açın və ya ustaya müraciət edin)";

std::string branch_list_full_text() {
    return "Ən çox " + std::to_string(MAX_BRANCH_PEERS) + " filial";
}

bool network_file_readable() {
    bool read = false;
    try {
        update_config([&](Record&) {
            read = true;
            return false;
        });
    } catch (const std::exception&) {
        return false;
    }
    return read;
}

Records branch_peer_entries(const Record& cfg) {
    Records out;
    for (const Record& entry : stored_list(cfg))
        if (entry.is_object() && !cfg_text(entry, "host").empty()) out.push_back(entry);
    return out;
}

Record peers_with_pairings(const Records& peers, const PairingBook& book) {
    Record out = Record::array();
    for (Record peer : peers) {
        if (!peer.is_object()) continue;
        // Whatever the entry itself holds is removed first, so a branch without a pairing leaves
        // with `err` and no stale token.
        peer.erase("token");
        peer.erase("fingerprint");
        // The book is searched by "host:port", so two servers on one computer have pairings of
        // their own.
        const std::string server = cfg_text(peer, "host") + ":" + std::to_string(cfg_port(peer));
        if (const std::optional<Pairing> p = book.find(server)) {
            peer["token"] = p->device_token;
            peer["fingerprint"] = p->fingerprint;
        } else {
            peer["err"] = "bu kompüter filialla birləşdirilməyib — filialı yenidən əlavə edin";
        }
        out.push_back(std::move(peer));
    }
    return out;
}

std::string add_branch_peer(const std::string& name, const std::string& host, int port) {
    return change_list([&](Record& list) -> std::string {
        if (list.size() >= MAX_BRANCH_PEERS) return branch_list_full_text();
        // A store is a server at an address and a port (two shops' servers may share a
        // computer); the same one added again takes the place of its entry.
        Record kept = Record::array();
        for (const Record& entry : list)
            if (!same_server(entry, host, port)) kept.push_back(entry);
        kept.push_back(Record{{"name", cut_chars(name, BRANCH_NAME_MAX)}, {"host", host}, {"port", port}});
        list = std::move(kept);
        return "";
    });
}

std::string remove_branch_peer(size_t index) {
    return change_list([&](Record& list) -> std::string {
        // The index counts in the stored list, not in branch_peer_entries: with A, an entry
        // without a host, and B, B is 2 here but 1 there. An index past the end removes nothing
        // and still gives "".
        if (index < list.size()) list.erase(index);
        return "";
    });
}

}  // namespace varokan::net
