/*
 * Runs the relay program as a child process and points this program's relay settings at it. The
 * child reports its port through a file, which the parent waits for before it writes the settings.
 * Stopping leaves the settings in place, so later requests fail to connect until a new start
 * writes the new port.
 */
#include "tests/filial/relay_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "net/filial/relay_client.h"
#include "tests/net/test_web_servers.h"

namespace fs = std::filesystem;

namespace varokan::testing {

// Binding to port 0 lets the kernel choose a free port, getsockname reads it back, and closing the
// socket leaves nobody listening there.
int dead_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

RelayProcess::RelayProcess(bool trusted) : trusted_(trusted) { start(); }

RelayProcess::~RelayProcess() { stop(); }

void RelayProcess::start() {
    const TestCa& ca = test_ca();
    // The process id and the object's address keep the names of relays running side by side apart.
    port_file_ = ca.folder + "/relay_port_" + std::to_string(::getpid()) + "_" +
                 std::to_string(reinterpret_cast<uintptr_t>(this));
    // A file left by an earlier start would end the wait below at once and give the old port.
    fs::remove(port_file_);
    pid_ = ::fork();
    if (pid_ == 0) {
        const std::string& cert = trusted_ ? ca.server_cert : ca.stranger_cert;
        const std::string& key = trusted_ ? ca.server_key : ca.stranger_key;
        ::execl(TEST_RELAY_PATH, TEST_RELAY_PATH, cert.c_str(), key.c_str(),
                port_file_.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Waits at most about 5 s: 500 rounds of 10 ms.
    for (int i = 0; i < 500 && !fs::exists(port_file_); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream(port_file_) >> port_;
    if (port_ <= 0) throw std::runtime_error("the test relay did not start");
    filial::RelaySettings s;
    s.hosts = {{"127.0.0.1", dead_port()}, {"127.0.0.1", port_}};
    s.server_name = "localhost";
    s.ca_file = ca.ca_cert;
    s.connect_timeout_s = 3;
    filial::set_relay_settings(s);
}

void RelayProcess::stop() {
    // Makes a second stop harmless, as when a test stops the relay before the destructor does.
    // kill with -1 would signal every process this user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

Record RelayProcess::control(const Record& fields) const {
    Record q = fields;
    // Set after the copy, so it replaces an "op" given by the caller.
    q["op"] = "test_ctl";
    return filial::request(q, 5);
}

}  // namespace varokan::testing
