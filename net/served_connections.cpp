/*
 * Finds connections by walking the process's open descriptors and asking the kernel for each one's
 * own and peer address, so no list of connections has to be kept. The matching sockets are shut
 * down but not closed: the descriptor still belongs to the HTTP layer, which closes it when its
 * request thread lets go.
 */
#include "net/served_connections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace varokan::net {

namespace {

// The descriptors open in this process.
std::vector<int> open_descriptors() {
    std::vector<int> fds;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        try {
            fds.push_back(std::stoi(entry.path().filename().string()));
        } catch (const std::exception&) {
        }
    }
    return fds;
}

// Descriptors that are no sockets, such as plain files, fail getsockname and drop out here;
// sockets of another family than IPv4 are passed over too.
bool accepted_on(int fd, int port) {
    sockaddr_storage own{}, peer{};
    socklen_t own_len = sizeof own, peer_len = sizeof peer;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &own_len) != 0) return false;
    if (own.ss_family != AF_INET) return false;
    if (ntohs(reinterpret_cast<sockaddr_in*>(&own)->sin_port) != port) return false;
    // The listening socket has no peer.
    return ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_len) == 0;
}

// True for the socket accepted on `port` whose peer is `peer_ip`:`peer_port`.
bool accepted_from(int fd, int port, const std::string& peer_ip, int peer_port) {
    if (!accepted_on(fd, port)) return false;
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0) return false;
    char ip[INET_ADDRSTRLEN] = {};
    if (!::inet_ntop(AF_INET, &peer.sin_addr, ip, sizeof ip)) return false;
    // The address is compared as text, so peer_ip must be in the dotted form inet_ntop writes.
    return ntohs(peer.sin_port) == peer_port && peer_ip == ip;
}

}  // namespace

void end_served_connection(int port, const std::string& peer_ip, int peer_port) {
    if (port <= 0 || peer_port <= 0) return;
    for (int fd : open_descriptors())
        if (accepted_from(fd, port, peer_ip, peer_port)) ::shutdown(fd, SHUT_RDWR);
}

void end_served_connections(int port) {
    if (port <= 0) return;
    // Only reading ends, so a reply still being written can go out.
    for (int fd : open_descriptors())
        if (accepted_on(fd, port)) ::shutdown(fd, SHUT_RD);
}

}  // namespace varokan::net
