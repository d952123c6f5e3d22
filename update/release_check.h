// The first half of the program's self-update: asking the maker's site for a release and
// accepting it only with a valid Ed25519 signature under the maker's public key built into
// the program. Because only the maker holds the private key, a forged installer is refused
// even when the site is not ours any more: the site can hand out only files the maker signed.
// Versions are compared with `ver_tuple` of store/version_order.h.
//
// The signed message: "VRUPD1|" app "|" version "|" lower-case SHA-256 "|" size in decimal.
//
// Threads: `request_download` blocks for up to its time limit per network step and runs on a
// worker, never on the window thread; the rest is pure and runs anywhere.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace varokan::update {

// The maker's Ed25519 public key, 64 lower-case hexadecimal characters.
extern const char* const UPDATE_PUBLIC_KEY;

// A failure of the update back end; its text is meant for the user as it is.
class UpdateError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The message texts the screens and tests compare with.
inline constexpr const char* BAD_SIGNATURE =
    "⛔ Faylın imzası düz deyil — yeniləmə dayandırıldı (təhlükəsizlik). "
    "Varokan ilə əlaqə saxlayın.";
inline constexpr const char* INCOMPLETE_REPLY =
    "Saytın cavabı natamamdır — yeniləmə hələ hazır deyil";
inline constexpr const char* VERSION_MISMATCH = "Versiya uyğun gəlmir";

// The key releases are checked under: UPDATE_PUBLIC_KEY, or the one a test put in force.
std::string update_public_key();
namespace detail {
// Puts another public key (hexadecimal) in force for tests; empty puts the maker's back.
void set_update_public_key(const std::string& hex);
}  // namespace detail

// A release's size as a whole number: a JSON number or its decimal text; none for anything
// else (a fraction, a sign, letters, a negative number).
std::optional<unsigned long long> release_size(const nlohmann::json& size);

// The signed update message; none when `size` is not a whole number.
std::optional<std::string> sign_message(const std::string& app, const std::string& version,
                                        const std::string& sha256, const nlohmann::json& size);

// True when `sig_hex` (128 hexadecimal characters, either case, blanks between pairs
// allowed) is a valid signature of the release under `public_hex`, or under
// `update_public_key()` when that is empty. Malformed text gives false, never an error.
bool verify(const std::string& app, const std::string& version, const std::string& sha256,
            const nlohmann::json& size, const std::string& sig_hex,
            const std::string& public_hex = "");

struct ReleaseAsk {
    std::string app, version, machine, current;
    nlohmann::json release_id;  // passed through as it came
    std::string url;            // empty: the site's release address
    int timeout_s = 20;
};

// Asks the site for the release and checks it: the reply object whose url, sha256, size and
// sig are present and whose signature is valid. UpdateError with the user's text otherwise.
nlohmann::json request_download(const ReleaseAsk& ask);

// The checks of `request_download` on a reply already read, for tests and for a reply that
// came another way.
nlohmann::json checked_release(const ReleaseAsk& ask, const nlohmann::json& reply);

}  // namespace varokan::update
