/*
 * Sends one JSON record to the relay over TLS and turns the answer, or the failure to get one,
 * into a record the caller can test. A request takes a copy of the settings, pinned or from the
 * environment, and goes through their hosts in order; a try opens a socket, builds a TLS context,
 * sends one line and reads until a newline. Inside, faults travel as exceptions that move the
 * request on to the next host; outside, they appear as error codes. The pinned settings are the
 * one piece of changeable shared state, kept under a mutex.
 */
#include "net/filial/relay_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace varokan::filial {
namespace {

// The maker's relay; its fixed address is given through VR_RELAY_HOSTS where it is known.
constexpr const char* DEFAULT_RELAY_NAME = "filial.varokan.az";

// Guards pinned_settings. It is held just while the settings are copied in or out, not during
// network work.
std::mutex settings_lock;
std::optional<RelaySettings> pinned_settings;

// Splits at commas and takes what follows the last colon as the port, 443 without a colon.
// "a:8443,,b" gives a on 8443 and b on 443, the empty item being skipped. An item with an empty
// host or a port outside 1 to 65535 is left out; so is "a:x", because atoi yields 0.
std::vector<RelayHost> hosts_of(const std::string& text) {
    std::vector<RelayHost> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(start, end - start);
        const size_t colon = item.rfind(':');
        if (!item.empty()) {
            RelayHost h;
            h.host = colon == std::string::npos ? item : item.substr(0, colon);
            if (colon != std::string::npos) h.port = std::atoi(item.c_str() + colon + 1);
            if (!h.host.empty() && h.port > 0 && h.port < 65536) out.push_back(h);
        }
        start = end + 1;
    }
    return out;
}

// A variable that is set but empty counts as unset.
std::string env_or(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

// One failure of one host, told by its text.
struct TransportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Closes the socket however exchange ends, by return or by exception. SSL_set_fd does not take
// ownership of the descriptor, so the close has to happen here.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// The limits hold for a single receive or send on the socket, so a reply arriving in many pieces
// may take longer than `seconds` in total.
void set_io_timeout(int fd, int seconds) {
    timeval tv{};
    tv.tv_sec = seconds;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// A connected socket to `h`, within `timeout_s` seconds.
int connect_to(const RelayHost& h, int timeout_s) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(h.port);
    if (const int rc = ::getaddrinfo(h.host.c_str(), port.c_str(), &hints, &found); rc != 0)
        throw TransportError(std::string("name lookup: ") + ::gai_strerror(rc));
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> list(found, ::freeaddrinfo);
    std::string last = "no address";
    // Addresses are tried in the resolver's order, with the full limit for each: at 12 seconds,
    // two silent addresses take about 24 before the throw.
    for (addrinfo* a = found; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        // A blocking connect would wait for the system's own limit; without blocking, poll can
        // apply ours. The old flags are kept to be put back on success.
        const int flags = ::fcntl(fd, F_GETFL, 0);
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            rc = ::poll(&p, 1, timeout_s * 1000);
            if (rc == 1) {
                // A writable socket means that the attempt has ended, not that it succeeded;
                // SO_ERROR tells which. The result goes into errno so that the common failure path
                // below can name it.
                int err = 0;
                socklen_t len = sizeof err;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                rc = err == 0 ? 0 : -1;
                errno = err;
            } else {
                errno = rc == 0 ? ETIMEDOUT : errno;
                rc = -1;
            }
        }
        // Back to blocking mode, which the socket timeouts and the plain SSL calls in exchange
        // rely on.
        if (rc == 0) {
            ::fcntl(fd, F_SETFL, flags);
            return fd;
        }
        // The text is taken before close, which may change errno.
        last = std::strerror(errno);
        ::close(fd);
    }
    throw TransportError("connect: " + last);
}

// Takes the oldest entry from OpenSSL's error queue, or errno's text when the queue is empty.
std::string ssl_error_text(const char* step) {
    const unsigned long e = ERR_get_error();
    char buf[256] = {0};
    if (e) ERR_error_string_n(e, buf, sizeof buf);
    return std::string(step) + ": " + (e ? buf : std::strerror(errno));
}

using CtxPtr = std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)>;
using SslPtr = std::unique_ptr<SSL, void (*)(SSL*)>;

CtxPtr client_context(const RelaySettings& s) {
    CtxPtr ctx(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    if (!ctx) throw TransportError(ssl_error_text("TLS context"));
    SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION);
    // A relay that closes after its line without a TLS goodbye has still answered.
    SSL_CTX_set_options(ctx.get(), SSL_OP_IGNORE_UNEXPECTED_EOF);
    SSL_CTX_set_default_verify_paths(ctx.get());
    // Extra roots are a help, not a condition: a file that cannot be read is passed over.
    if (!s.ca_file.empty()) SSL_CTX_load_verify_locations(ctx.get(), s.ca_file.c_str(), nullptr);
    // A failed load of the roots leaves entries in the error queue; they would otherwise be
    // reported as the cause of a later handshake or read failure.
    ERR_clear_error();
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, nullptr);
    return ctx;
}

// One request to one host: the reply's text, or a TransportError.
std::string exchange(const RelaySettings& s, const RelayHost& h, const std::string& body,
                     int timeout_s) {
    // Declared before the TLS objects and so destroyed after them: the descriptor is still open
    // while they are freed.
    Fd sock;
    sock.fd = connect_to(h, s.connect_timeout_s);
    set_io_timeout(sock.fd, s.connect_timeout_s);
    CtxPtr ctx = client_context(s);
    SslPtr ssl(SSL_new(ctx.get()), SSL_free);
    if (!ssl) throw TransportError(ssl_error_text("TLS"));
    SSL_set_fd(ssl.get(), sock.fd);
    // The name is sent in the handshake and then set as the one the certificate must match. Both
    // use server_name rather than h.host, so a host given as a bare address can still be checked.
    SSL_set_tlsext_host_name(ssl.get(), s.server_name.c_str());
    SSL_set1_host(ssl.get(), s.server_name.c_str());
    if (SSL_connect(ssl.get()) != 1) throw TransportError(ssl_error_text("TLS handshake"));
    if (SSL_get_verify_result(ssl.get()) != X509_V_OK)
        throw TransportError(std::string("certificate: ") +
                             X509_verify_cert_error_string(SSL_get_verify_result(ssl.get())));
    // The handshake ran under the connect limit; the request and reply get the caller's own.
    set_io_timeout(sock.fd, timeout_s);
    size_t sent = 0;
    while (sent < body.size()) {
        const int n = SSL_write(ssl.get(), body.data() + sent, static_cast<int>(body.size() - sent));
        if (n <= 0) throw TransportError(ssl_error_text("send"));
        sent += static_cast<size_t>(n);
    }
    std::string reply;
    std::string chunk(1 << 20, '\0');
    // A newline ends the reply. A close before it ends the loop too, and what has arrived by then,
    // perhaps nothing, is left for request to judge.
    while (reply.find('\n') == std::string::npos) {
        const int n = SSL_read(ssl.get(), chunk.data(), static_cast<int>(chunk.size()));
        if (n <= 0) {
            const int err = SSL_get_error(ssl.get(), n);
            if (err == SSL_ERROR_ZERO_RETURN || (err == SSL_ERROR_SYSCALL && errno == 0)) break;
            throw TransportError(ssl_error_text("receive"));
        }
        reply.append(chunk.data(), static_cast<size_t>(n));
        // Checked after appending, so the text can pass the limit by up to one chunk before the
        // throw.
        if (reply.size() > RELAY_MAX_REPLY) throw TransportError("reply too large");
    }
    SSL_shutdown(ssl.get());
    return reply;
}

const std::map<std::string, std::string>& error_messages() {
    static const std::map<std::string, std::string> m = {
        {"auth", "Giriş rədd edildi (açar səhvdir və ya bu kompüter şəbəkədən çıxarılıb)"},
        {"code", "Dəvət kodu səhvdir, vaxtı keçib və ya artıq istifadə olunub"},
        {"main_only", "Bunu yalnız mərkəz edə bilər"},
        {"self", "Mərkəz öz cihazını çıxara bilməz"},
        {"net", "VPS serverinə qoşulmaq olmadı (internet?)"},
        {"limit", "Bir şəbəkədə ən çox 20 filial ola bilər"},
        {"branch", "Bu filial şəbəkədə tapılmadı"},
        {"br_off", "Serverdə filiallar xidməti hələ quraşdırılmayıb"},
        {"busy", "Server məşğuldur, bir az sonra"},
        {"data", "Məlumat düzgün deyil"},
        {"notfound", "Tapılmadı"},
        {"size", "Fayl çox böyükdür"},
        {"server", "Server xətası"},
    };
    return m;
}

}  // namespace

// Pinned settings win as a whole and are not mixed with the environment, which is otherwise read
// afresh on each call.
RelaySettings relay_settings() {
    {
        std::lock_guard<std::mutex> hold(settings_lock);
        if (pinned_settings) return *pinned_settings;
    }
    RelaySettings s;
    // This changes the name expected in the certificate, not the host dialled: without
    // VR_RELAY_HOSTS that stays the default name on port 443.
    s.server_name = env_or("VR_RELAY_NAME", DEFAULT_RELAY_NAME);
    s.hosts = hosts_of(env_or("VR_RELAY_HOSTS", std::string(DEFAULT_RELAY_NAME) + ":443"));
    s.ca_file = env_or("VR_RELAY_CA", "");
    return s;
}

void set_relay_settings(const std::optional<RelaySettings>& s) {
    std::lock_guard<std::mutex> hold(settings_lock);
    pinned_settings = s;
}

Record error_reply(const std::string& code) { return Record{{"ok", false}, {"error", code}}; }

Record request(const Record& payload, int timeout_s) {
    const RelaySettings s = relay_settings();
    // The compact dump escapes newlines inside strings, so the one added here is the sole newline
    // and marks the end of the message. Invalid UTF-8 is replaced instead of throwing.
    const std::string body =
        payload.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace) + "\n";
    std::string last = "no relay host";
    for (const RelayHost& h : s.hosts) {
        try {
            std::string text = exchange(s, h, body, timeout_s);
            // A blank answer becomes an empty object and so ends as "server" below, without trying
            // another host.
            if (text.find_first_not_of(" \t\r\n") == std::string::npos) text = "{}";
            // Text that does not parse counts as a failure of this host and the next one is tried.
            // Valid JSON of another shape, such as [] or false, ends the request with "server".
            const Record reply = Record::parse(text);  // invalid UTF-8 or JSON throws
            if (!reply.is_object() || reply.empty()) return error_reply("server");
            return reply;
        } catch (const std::exception& e) {
            // A failure after sending also leads to the next host, so the same payload may reach
            // the relay twice. The last failure is the one reported.
            last = e.what();
        }
    }
    Record r = error_reply("net");
    r["detail"] = last.substr(0, 120);
    return r;
}

// The device pair is used when both halves are given, otherwise the network key. The fields are
// written last, which is what lets them replace envelope entries.
Record _auth(const Record& c, const Record& fields) {
    Record out = Record::object();
    out["gid"] = member(c, "gid");
    if (given(member(c, "did")) && given(member(c, "dkey"))) {
        out["did"] = member(c, "did");
        out["dkey"] = member(c, "dkey");
    } else {
        out["key"] = member(c, "key");
    }
    out["bid"] = member(c, "bid");
    if (fields.is_object())
        for (const auto& item : fields.items()) out[item.key()] = item.value();
    return out;
}

std::string err_text(const Record& reply) {
    const std::string code = field(reply, "error");
    if (code.empty()) return "Xəta";
    const auto& m = error_messages();
    const auto it = m.find(code);
    return it == m.end() ? code : it->second;
}

}  // namespace varokan::filial
