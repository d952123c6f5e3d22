#include "net/network_config.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "net/net_log.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/file_bytes.h"

namespace varokan::net {

std::string config_path() { return (std::filesystem::path(data_dir()) / "network.json").string(); }

namespace {

std::mutex damage_mutex;
std::optional<std::string> damage_notice;

// Keeps the bytes of a damaged network file beside it, once for the same bytes, so that
// the server address and shops in it are not lost when the file is written anew.
void keep_damaged_aside(const std::string& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    const fs::path original(path);
    std::error_code ec;
    std::string aside;
    for (const auto& entry : fs::directory_iterator(original.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(original.filename().string() + ".zedeli_", 0) != 0) continue;
        try {
            if (read_file_bytes(entry.path().string()) == bytes) aside = entry.path().string();
        } catch (const std::exception&) {
        }
    }
    if (aside.empty()) {
        aside = path + ".zedeli_" + format_local(now(), "%Y%m%d_%H%M%S");
        try {
            write_file_atomic(aside, bytes);
            fs::permissions(aside, fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::replace, ec);
            net_log("Şəbəkə faylı xarab idi — surəti saxlanıldı: " + fs::path(aside).filename().string());
        } catch (const std::exception&) {
            aside.clear();
        }
    }
    std::lock_guard lock(damage_mutex);
    damage_notice = "Bu kompüterin şəbəkə faylı (" + original.filename().string() +
                    ") xarab idi və oxunmadı" +
                    (aside.empty() ? std::string(".")
                                   : ": surəti saxlanıldı — " + fs::path(aside).filename().string() + ".") +
                    " Şəbəkə ayarlarını yoxlayıb yenidən yadda saxlayın.";
}

// One writer of the network file at a time in this process.
std::mutex file_mutex;

// Held from a writer's read to its write: the process's mutex, then an exclusive advisory
// lock on a lock file beside the network file, which a writer in another process takes too.
// The lock sits on a file of its own because each write replaces the settings file, and a
// lock on the replaced file would guard nothing. Closing the descriptor releases it.
class FileLock {
  public:
    FileLock() : guard_(file_mutex) {
        const std::string path = config_path() + ".lock";
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) throw std::system_error(errno, std::generic_category(), path);
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd_);
            throw std::system_error(error, std::generic_category(), path);
        }
    }
    ~FileLock() { ::close(fd_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    std::lock_guard<std::mutex> guard_;
    int fd_ = -1;
};

// Writes the record whole, owner-only: the file holds this computer's sealed device tokens
// and join codes. The caller holds the lock.
void write_config(const Record& cfg) {
    const std::string path = config_path();
    write_file_atomic(path, cfg.dump(2) + "\n");
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
}

// The settings the file holds now: an empty record when it is missing or blank, nothing
// when it holds no settings (its bytes kept aside first when asked to start afresh).
std::optional<Record> current_config(DamagedFile damaged) {
    const std::string path = config_path();
    if (!std::filesystem::exists(path)) return Record::object();
    const std::string text = read_file_bytes(path);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return Record::object();
    Record cfg = Record::parse(text, nullptr, false);
    if (cfg.is_object()) return cfg;
    if (damaged == DamagedFile::refuse) return std::nullopt;
    keep_damaged_aside(path, text);
    return Record::object();
}

}  // namespace

Record load_config() {
    const std::string path = config_path();
    std::string text;
    try {
        text = read_file_bytes(path);
    } catch (const std::exception&) {
        return Record::object();  // no file yet, or one that cannot be read
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return Record::object();
    Record cfg = Record::parse(text, nullptr, false);
    if (cfg.is_object()) return cfg;
    keep_damaged_aside(path, text);
    return Record::object();
}

std::optional<std::string> network_file_damage() {
    std::lock_guard lock(damage_mutex);
    return damage_notice;
}

void save_config(const Record& cfg) {
    const FileLock lock;
    write_config(cfg);
}

bool update_config(const std::function<bool(Record&)>& change, DamagedFile damaged) {
    const FileLock lock;
    std::optional<Record> cfg = current_config(damaged);
    if (!cfg || !change(*cfg)) return false;
    write_config(*cfg);
    return true;
}

bool set_config_value(const std::string& key, const Record& value) {
    try {
        return update_config([&](Record& cfg) {
            cfg[key] = value;
            return true;
        });
    } catch (const std::exception&) {
        return false;
    }
}

std::string cfg_text(const Record& rec, const char* key) {
    return rec.is_object() && rec.contains(key) ? text_of(rec[key]) : "";
}

int cfg_port(const Record& rec) {
    const Record& v = member(rec, "port");
    double n = 0;
    if (v.is_number()) {
        n = v.get<double>();
    } else if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        size_t used = 0;
        try {
            n = std::stod(s, &used);
        } catch (const std::exception&) {
            return DEFAULT_PORT;
        }
        if (used != s.size()) return DEFAULT_PORT;
    }
    if (n != std::floor(n) || n < 1 || n > 65535) return DEFAULT_PORT;
    return static_cast<int>(n);
}

}  // namespace varokan::net
