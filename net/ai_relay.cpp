// One request to the AI relay: a TCP connection per host, TLS with the relay's name, the
// request line out, the reply read until it ends with a newline or the relay closes.
#include "net/ai_relay.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <stdexcept>

#include "store/text_fold.h"

namespace varokan::net {

// The "ai" entry must stay: ai_error_text falls back on it with at(), which throws when the key is
// missing.
const std::map<std::string, std::string> AI_ERRORS = {
    {"net", "İnternet və ya server əlçatan deyil. Bağlantını yoxlayın."},
    {"ai", "Süni intellekt cavab vermədi. Bir az sonra yenidən yoxlayın."},
    {"empty", "Sualı yazın."},
    {"busy", "Qısa vaxtda çox sual verildi — bir dəqiqə gözləyin."},
    {"limit_ip", "Qısa vaxtda çox sual verildi — bir dəqiqə gözləyin."},
    {"ai_off", "AI xidməti hazırda söndürülüb."},
};

std::string ai_error_text(const std::string& code) {
    const auto it = AI_ERRORS.find(code);
    return it == AI_ERRORS.end() ? AI_ERRORS.at("ai") : it->second;
}

std::string ai_request_line(const Record& payload) {
    Record line = {{"op", "ai"}};
    if (payload.is_object())
        for (const auto& [k, v] : payload.items()) line[k] = v;
    // dump() without an indent stays on one line and escapes newlines inside strings, so the
    // newline added here is the only one and can mark the end of the request.
    return line.dump() + "\n";
}

// The parts of one request, in a namespace of their own: the network sources are compiled
// in batches, where names of unnamed namespaces meet.
namespace ai_relay_parts {

using Clock = std::chrono::steady_clock;

// A failure of one host: the next host is tried.
struct HostFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Takes the oldest entry of this thread's OpenSSL error queue and clears the rest, so that a later
// failure is not explained by an old one. With an empty queue the cause comes from errno, if that
// is set.
std::string tls_error_text(const char* what) {
    const unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (e == 0) return std::string(what) + (errno ? std::string(": ") + std::strerror(errno) : "");
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    return std::string(what) + ": " + buf;
}

// Owns the descriptor and closes it when ask_host leaves, by return or by throw. It is declared
// there before the SSL object and so outlives it.
struct Socket {
    int fd = -1;
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
};

void set_io_timeout(int fd, std::chrono::milliseconds t) {
    // A zero timeout means "wait without end" to setsockopt, so a spent or negative limit becomes
    // 1 ms. 1500 ms is set as 1 s and 500000 µs.
    t = std::max(t, std::chrono::milliseconds(1));
    timeval tv{static_cast<time_t>(t.count() / 1000), static_cast<suseconds_t>((t.count() % 1000) * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// A connected TCP socket to host:port, within `limit`.
void connect_to(Socket& s, const RelayHost& h, std::chrono::milliseconds limit) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(h.port);
    if (const int rc = ::getaddrinfo(h.host.c_str(), port.c_str(), &hints, &found); rc != 0)
        throw HostFailure(h.host + ": " + ::gai_strerror(rc));
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> list(found, ::freeaddrinfo);
    std::string why = "bağlantı qurulmadı";
    // Addresses are tried in the resolver's order. One that is refused leaves its reason in `why`
    // and the next is tried; a timeout gives up the whole host, so that the wait is not repeated
    // for each address.
    for (addrinfo* a = found; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        // Non-blocking for the connect alone, so that poll() can bound the wait. The old flags are
        // put back on success, because the TLS calls in ask_host count on a blocking socket with
        // timeouts.
        const int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            rc = ::poll(&p, 1, static_cast<int>(limit.count()));
            if (rc == 0) {
                ::close(fd);
                throw HostFailure(h.host + ":" + port + ": timed out");
            }
            // poll() also wakes for a connect that failed, so the outcome is read from SO_ERROR.
            // It is put into errno because `why` is made from errno below.
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
            rc = err == 0 ? 0 : -1;
            errno = err;
        }
        if (rc == 0) {
            ::fcntl(fd, F_SETFL, flags);
            s.fd = fd;
            return;
        }
        why = std::strerror(errno);
        ::close(fd);
    }
    throw HostFailure(h.host + ":" + port + ": " + why);
}

std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)> client_context() {
    std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)> ctx(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    if (!ctx) throw HostFailure(tls_error_text("TLS"));
    // Without SSL_VERIFY_PEER a client finishes the handshake even when the certificate does not
    // verify. The name it must carry is set per connection in ask_host.
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_default_verify_paths(ctx.get());
#ifdef SSL_OP_IGNORE_UNEXPECTED_EOF
    // A relay that drops the connection without the TLS closing message then reads as a normal end
    // of the reply; an object cut short still fails the JSON parse in ask_host.
    SSL_CTX_set_options(ctx.get(), SSL_OP_IGNORE_UNEXPECTED_EOF);
#endif
    return ctx;
}

// An address is matched against the certificate's IP entries and is not sent as SNI, which carries
// host names only, so ask_host has to tell the two apart.
bool is_address(const std::string& name) {
    in6_addr six;
    in_addr four;
    return ::inet_pton(AF_INET, name.c_str(), &four) == 1 ||
           ::inet_pton(AF_INET6, name.c_str(), &six) == 1;
}

// Whether a reply value counts as no answer.
bool empty_value(const Record& v) {
    if (v.is_null()) return true;
    if (v.is_boolean()) return !v.get<bool>();
    if (v.is_number()) return v.get<double>() == 0;
    if (v.is_string()) return v.get<std::string>().empty();
    // An object with any field counts as an answer, even {"ok": false}, so an error the relay
    // itself reports reaches the caller unchanged.
    if (v.is_object() || v.is_array()) return v.empty();
    return false;
}

// The reply of one host, or HostFailure.
Record ask_host(const RelayHost& h, const std::string& server_name, const std::string& line,
                double timeout_s, const RelayLimits& limits, Clock::time_point deadline) {
    auto left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    };
    if (left().count() <= 0) throw HostFailure("vaxt bitdi");
    // Bounds the TCP connect and then each socket wait of the handshake. With 12 s allowed per
    // host and 5 s left of the whole request, it is 5 s.
    const auto handshake = std::min<std::chrono::milliseconds>(limits.connect, left());
    Socket s;
    connect_to(s, h, handshake);
    set_io_timeout(s.fd, handshake);
    auto ctx = client_context();
    std::unique_ptr<SSL, void (*)(SSL*)> ssl(SSL_new(ctx.get()), SSL_free);
    if (!ssl) throw HostFailure(tls_error_text("TLS"));
    SSL_set_fd(ssl.get(), s.fd);
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl.get());
    if (is_address(server_name)) {
        X509_VERIFY_PARAM_set1_ip_asc(param, server_name.c_str());
    } else {
        SSL_set_tlsext_host_name(ssl.get(), server_name.c_str());
        X509_VERIFY_PARAM_set1_host(param, server_name.c_str(), 0);
    }
    // The error queue must be empty before a TLS call, or an old entry would be taken for the
    // reason of this one's failure.
    ERR_clear_error();
    if (SSL_connect(ssl.get()) != 1) throw HostFailure(tls_error_text("TLS"));
    const auto io = std::chrono::milliseconds(static_cast<long long>(timeout_s * 1000));
    set_io_timeout(s.fd, std::min(io, left()));
    if (SSL_write(ssl.get(), line.data(), static_cast<int>(line.size())) <= 0)
        throw HostFailure(tls_error_text("göndərmə"));
    std::string buf;
    char piece[65536];
    for (;;) {
        if (left().count() <= 0) throw HostFailure("vaxt bitdi");
        // Set again before each read, as the time left shrinks: with 75 s per read and 20 s left,
        // a wait lasts at most 20 s. A relay that trickles bytes passes this timeout but meets the
        // deadline check above.
        set_io_timeout(s.fd, std::min(io, left()));
        const int n = SSL_read(ssl.get(), piece, sizeof piece);
        if (n > 0) {
            buf.append(piece, static_cast<size_t>(n));
            if (buf.size() > limits.max_reply) throw HostFailure("cavab çox böyükdür");
            if (buf.back() == '\n') break;
            continue;
        }
        const int err = SSL_get_error(ssl.get(), n);
        if (err == SSL_ERROR_ZERO_RETURN) break;
        if (err == SSL_ERROR_SYSCALL && ERR_peek_error() == 0 && errno == 0) break;  // closed
        throw HostFailure(tls_error_text("oxuma"));
    }
    SSL_shutdown(ssl.get());
    // A relay that closes without sending a byte is read as {}, which ai_request turns into the
    // "ai" error. Text that is no JSON fails this host instead, and the next one is tried.
    const Record value = Record::parse(buf.empty() ? "{}" : buf, nullptr, false);
    if (value.is_discarded()) throw HostFailure("cavab JSON deyil");
    return value;
}

}  // namespace ai_relay_parts

Record ai_request(const Record& payload, const std::vector<RelayHost>& hosts, double timeout_s,
                  const RelayLimits& limits) {
    using namespace ai_relay_parts;
    // A relay that closes while the line is sent is a failure of that host, not the end of
    // the program.
    static const bool pipe_ignored = ::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)pipe_ignored;
    const std::string line = ai_request_line(payload);
    const std::string server_name = hosts.empty() ? "" : hosts.front().host;
    // One deadline for all hosts: time spent on the first is missing for the second, and once it
    // has passed ask_host refuses each remaining host at once.
    const Clock::time_point deadline = Clock::now() + limits.total;
    std::string last = "relay host list is empty";
    for (const RelayHost& h : hosts) {
        try {
            // ask_host and tls_error_text both read errno to tell a plain close from an error, so
            // a value left by earlier work must not remain.
            errno = 0;
            const Record value = ask_host(h, server_name, line, timeout_s, limits, deadline);
            if (empty_value(value)) return {{"ok", false}, {"error", "ai"}};
            return value;
        } catch (const HostFailure& e) {
            last = e.what();
        }
    }
    return {{"ok", false}, {"error", "net"}, {"detail", cut_chars(last, 120)}};
}

}  // namespace varokan::net
