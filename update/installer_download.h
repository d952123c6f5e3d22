// The second half of the self-update: downloading a checked release's package with size and
// SHA-256 checks, and installing it through the platform's administrator prompt.
//
// The package is kept in an update folder of this user alone (mode 0700, refused when it is
// a link or another user's), written through a ".part" file and given its final name only
// after every check. Its digest is checked again just before it is handed to the installer,
// so a file swapped after the download is never installed.
//
// Threads: `download` and `install_package` block; they run on a worker, never on the
// window thread. `progress` and `cancel` are called on that worker.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace varokan::update {

inline constexpr std::size_t DOWNLOAD_BLOCK = 65536;
inline constexpr std::uint64_t SIZE_SLACK = 1024;

inline constexpr const char* DIGEST_MISMATCH =
    "⛔ Faylın yoxlama kodu (SHA-256) uyğun deyil — yeniləmə dayandırıldı";

// This user's update folder under the temporary folder, made with mode 0700 when missing.
// std::filesystem::filesystem_error when it is a link, another user's, open to others and
// cannot be closed to them, or cannot be made.
std::filesystem::path update_folder();

// "Varokan_" app "_" version ".deb"; UpdateError when either part would leave the folder
// (a path separator, "..", an empty text).
std::string package_name(const std::string& app, const std::string& version);

struct DownloadAsk {
    nlohmann::json info;  // the checked release reply: url, sha256, size
    std::string app, version;
    std::function<void(std::uint64_t received, std::uint64_t total)> progress;
    std::function<bool()> cancel;
    int timeout_s = 30;
    std::filesystem::path folder;  // empty: update_folder()
};

// The full path of the checked package; UpdateError with the user's text otherwise. A
// complete package of the same release already there is reused without a request.
std::filesystem::path download(const DownloadAsk& ask);

// How a command is run: its arguments (the program first), waited for; its exit code, or
// -1 when it could not be started at all.
using CommandRunner = std::function<int(const std::vector<std::string>&)>;
// Runs the command as a child process and waits for it.
int run_command(const std::vector<std::string>& argv);

// The program that asks for administrator rights: "pkexec", or VR_PKEXEC when set (tests).
std::string pkexec_program();

// Installs the package at `path` with "pkexec apt-get install -y <path>" after checking once
// more that it is a regular file of `size` bytes with the digest `sha256`; nothing is run
// otherwise. UpdateError "Quraşdırıcı işə düşmədi — administrator icazəsi verilmədi" when
// the administrator prompt was refused (126, 127), "Quraşdırıcı işə düşmədi (kod n)" for
// another failure.
void install_package(const std::filesystem::path& path, const std::string& sha256,
                     std::uint64_t size, const CommandRunner& run = run_command);

}  // namespace varokan::update
