// Requests to the maker's web site: its addresses, and the signed multipart POST that the
// cloud backup, the owner's cabinet and the bonus page take, with the reading of their JSON
// replies.
//
// A signed request carries its fields in the query and an HMAC-SHA256 signature (key
// CLOUD_SECRET of the installation, never sent or logged) over the operation, computer,
// edition, day, part, part count, file digest, time stamp and body digest, both as the form
// part "sig" and as the header X-Sig. HTTPS only, the certificate checked against the
// system's trusted authorities; `timeout` bounds connecting and each wait for data.
//
// Threads: worker threads only (never the window thread); no state between calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "store/record.h"

namespace varokan::net {

// Paths of the maker's services on MAKER_SITE (store/installation.h).
inline constexpr const char* CLOUD_BACKUP_PATH = "/admin/backup.php";
inline constexpr const char* CABINET_PATH = "/kabinet/api.php";
inline constexpr const char* BONUS_PATH = "/bonus/api.php";
inline constexpr const char* PANEL_PING_PATH = "/admin/ping.php";
inline constexpr const char* CHAT_PATH = "/admin/chat.php";
inline constexpr const char* UPDATE_PATH = "/admin/update.php";
inline constexpr const char* BRIDGE_PATH = "/mobil/api.php";

inline constexpr int PANEL_PING_HOURS = 6;
inline constexpr std::size_t CLOUD_CHUNK = 700000;
inline constexpr int CLOUD_KEEP_DAYS = 3;

// The full addresses of the services on this installation's site.
std::string CLOUD_BACKUP_URL();
std::string CABINET_URL();
std::string BONUS_URL();
std::string PANEL_PING_URL();
std::string CHAT_URL();
std::string UPDATE_URL();
// The phone bridge: VR_BRIDGE_URL when set, else the site's address.
std::string BRIDGE_URL();

// The site could not be reached or did not answer in time (name look-up, refused or reset
// connection, TLS or certificate failure, time limit): the one failure a backup part is
// tried again on. `kind()` names it for messages ("ConnectionError", "SSLError", "Timeout").
class MakerNetworkError : public std::runtime_error {
  public:
    MakerNetworkError(std::string kind, const std::string& what)
        : std::runtime_error(what), kind_(std::move(kind)) {}
    const std::string& kind() const { return kind_; }

  private:
    std::string kind_;
};

// The name of an error's kind in the messages of the maker services: the network kind, or
// "RuntimeError" for any other failure.
std::string error_kind(const std::exception& e);

// The fields of one signed request. Empty `part`/`total`/`size` are sent as empty values.
struct CloudRequest {
    std::string op, machine, app;
    std::string day;
    std::string body;  // bytes of the file part
    std::optional<int64_t> part, total;
    std::string sha;
    std::optional<int64_t> size;
    std::string shop;
    int timeout_s = 60;
    std::string url;  // empty: CLOUD_BACKUP_URL()
    // The most bytes of reply read; a longer reply fails as a network error.
    std::size_t max_reply = 64u << 20;
};

struct CloudReply {
    int status = 0;
    std::string body;
    std::string content_type;
};

// The parts of a request that do not depend on the network, for `cloud_request` and tests.
// `ts` is the time stamp in seconds since 1970 UTC.
std::string cloud_signed_text(const CloudRequest& r, int64_t ts);
std::string cloud_signature(const CloudRequest& r, int64_t ts);
std::string cloud_query(const CloudRequest& r, int64_t ts);
std::string cloud_body(const std::string& boundary, const std::string& signature,
                       const std::string& body);
// "----Varokan" and 32 fresh random hexadecimal digits of a version-4 UUID.
std::string cloud_boundary();
// HTML form encoding of one value (UTF-8, upper-case percent escapes, blank as "+").
std::string form_encode(const std::string& value);

// Sends one signed request and returns its status, reply and content type, whatever the
// status. Throws MakerNetworkError when there is no reply, std::runtime_error when this
// installation has no signing key or the address is not HTTPS (plain HTTP only on this
// computer, for tests).
CloudReply cloud_request(const CloudRequest& r);

// `cloud_request`, or the transport a test put in force: what the maker services call.
CloudReply cloud_send(const CloudRequest& r);

namespace detail {
// Puts another transport in force (a test's, to fail the network on chosen tries); an empty
// function puts `cloud_request` back.
void set_cloud_transport(std::function<CloudReply(const CloudRequest&)> transport);
}  // namespace detail

// The JSON object of a reply of a signed service; std::runtime_error with the site's
// `error`, "HTTP " and the status, or "Server cavabı oxunmadı (HTTP n)" and the reply's start.
Record cloud_json(const CloudReply& reply);

}  // namespace varokan::net
