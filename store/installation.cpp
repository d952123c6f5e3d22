/*
 * Loads or makes the installation's settings file and puts its values in force for the process. A
 * caller gets an Installation from load_or_create_installation and hands it to store_module_init,
 * which sets the database key and copies the rest into the module's variables; the getters return
 * references to these, and the setters change memory only. A missing file is filled with random
 * values and put in place by a hard link, so a process that finds another's file there reads that
 * one instead. The desk relay settings come from the same file but are read on their own and are
 * not part of Installation.
 */
#include "store/installation.h"
#include "store/desk_relay_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "store/audit_rules.h"
#include "store/db_files.h"
#include "store/digest.h"
#include "store/record.h"
#include "store/text_fold.h"
#include "store/users_audit.h"

namespace fs = std::filesystem;

namespace varokan {

const char* const INSTALLATION_FILE = "varokan_install.json";

namespace {

// The values in force, plain variables without a lock. The getters hand out references to them, so
// a later store_module_init or setter also changes what a reference taken earlier shows.
std::vector<StartingUser> starting_users;
ServiceSecret service_secret;
ServiceSecret fiscal_lock;
std::string demo_password = "123";
std::string cloud_secret;
std::string maker_site = MAKER_SITE_DEFAULT;
MakerContact maker_contact;
std::string recorder_path;
bool module_ready = false;

// A three-digit starting password.
std::string random_code() { return std::to_string(random_below(900) + 100); }

bool is_hex(const std::string& s, size_t size, bool lower_only) {
    if (s.size() != size) return false;
    for (char c : s) {
        // The cast is needed because the character tests are undefined for a negative char, which
        // a byte above 127 can be.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        if (lower_only && std::isupper(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool is_hex64(const std::string& s) { return is_hex(s, 64, false); }

// Exactly 36 printable ASCII characters, blanks excluded; only the form is checked here.
bool is_operator_key(const std::string& s) {
    return s.size() == 36 && std::all_of(s.begin(), s.end(), [](char c) { return c > ' ' && c < 127; });
}

// Only the first administrator is made by the first run (and only while the users table is
// empty): the file holds no starting password of a user who never exists.
std::vector<StartingUser> new_starting_users() {
    return {{"admin1", random_code(), "Admin", "Administrator"}};
}

// A stored pair that is missing or malformed counts as no service login.
ServiceSecret service_from_record(const Record& r) {
    ServiceSecret s{text_of(member(r, "salt")), text_of(member(r, "hash"))};
    // Upper-case digits are refused as well. The fiscal lock passes through the same check, so a
    // damaged one becomes empty and fiscal_lock_ok then matches nothing.
    if (!is_hex(s.salt_hex, 32, true) || !is_hex(s.hash_hex, 64, true)) return {};
    return s;
}

// The environment variable wins over `dir`; set but empty, it counts as not set.
fs::path installation_path(const std::string& dir) {
    if (const char* env = std::getenv("VAROKAN_INSTALL_FILE"); env && *env) return env;
    return fs::path(dir) / INSTALLATION_FILE;
}

// Empty optional values are left out of the file rather than written as empty text. The clear
// service and fiscal codes are not written, and neither is `encryption`, so an installation read
// back has its default, true.
Record to_record(const Installation& inst) {
    Record users = Record::array();
    for (const auto& u : inst.starting_users)
        users.push_back({{"username", u.username},
                         {"password", u.password},
                         {"role", u.role},
                         {"full_name", u.full_name}});
    Record out = {{"db_secret", inst.db_secret_hex},
                  {"starting_users", users},
                  {"demo_password", inst.demo_password}};
    if (!inst.service.empty())
        out["service_login"] = {{"salt", inst.service.salt_hex}, {"hash", inst.service.hash_hex}};
    if (!inst.fiscal_lock.empty())
        out["fiscal_lock"] = {{"salt", inst.fiscal_lock.salt_hex}, {"hash", inst.fiscal_lock.hash_hex}};
    if (!inst.cloud_secret_hex.empty()) out["cloud_secret"] = inst.cloud_secret_hex;
    if (!inst.maker_site.empty()) out["maker_site"] = inst.maker_site;
    if (!inst.vendor_phone.empty()) out["vendor_phone"] = inst.vendor_phone;
    if (!inst.vendor_email.empty()) out["vendor_email"] = inst.vendor_email;
    if (!inst.recorder_path.empty()) out["recorder_path"] = inst.recorder_path;
    return out;
}

// Only a bad database secret stops the reading, since the data cannot be opened without the right
// key. The other values fall back to a default or to empty.
Installation from_record(const Record& r) {
    Installation inst;
    inst.db_secret_hex = text_of(member(r, "db_secret"));
    if (!is_hex64(inst.db_secret_hex))
        throw std::runtime_error("Quraşdırma faylında bazanın açarı düzgün deyil");
    for (const auto& u : member(r, "starting_users")) {
        inst.starting_users.push_back({text_of(member(u, "username")),
                                       text_of(member(u, "password")), text_of(member(u, "role")),
                                       text_of(member(u, "full_name"))});
    }
    if (inst.starting_users.empty()) inst.starting_users = new_starting_users();
    inst.service = service_from_record(member(r, "service_login"));
    inst.fiscal_lock = service_from_record(member(r, "fiscal_lock"));
    if (const std::string demo = text_of(member(r, "demo_password")); !demo.empty())
        inst.demo_password = demo;
    // A malformed key counts as none: nothing is signed with a key the site cannot hold.
    if (const std::string key = text_of(member(r, "cloud_secret")); is_hex64(key))
        inst.cloud_secret_hex = key;
    inst.maker_site = text_of(member(r, "maker_site"));
    inst.vendor_phone = trim(text_of(member(r, "vendor_phone")));
    inst.vendor_email = trim(text_of(member(r, "vendor_email")));
    inst.recorder_path = trim(text_of(member(r, "recorder_path")));
    return inst;
}

// A text of slashes alone, such as "//", ends up empty and so gives the default site, as an empty
// one does.
std::string site_without_slash(std::string site) {
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site.empty() ? std::string(MAKER_SITE_DEFAULT) : site;
}

// Puts a new installation file in place unless another process made one first; true when
// the file in place is this call's. The text is written owner-only to a temporary file of
// this process and linked into place, so a reader finds no file or a whole one, and two
// programs starting at once on a new machine end up with one secret, not one each.
bool create_private(const fs::path& path, const std::string& text) {
    // The temporary file lies in the same folder as the target, because neither a hard link nor a
    // rename can cross file systems. The process number keeps two programs from writing to the
    // same one.
    fs::path tmp = path;
    tmp += ".tmp" + std::to_string(::getpid());
    std::error_code ec;
    const std::string failed = "Quraşdırma faylı yazıla bilmədi: " + path.string();
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error(failed);
        ::chmod(tmp.c_str(), S_IRUSR | S_IWUSR);
        // The order matters: access is narrowed while the file is still empty, and only then do
        // the secrets go in.
        out << text;
        // The stream buffers its output, so a full disk may show only at the flush. Without this
        // test a cut-off file could be linked into place.
        if (!out.flush()) {
            fs::remove(tmp, ec);
            throw std::runtime_error(failed);
        }
    }
    // link refuses an existing target in the same step that would create it, so no other process
    // can slip in between a check and the creation. EEXIST therefore means that another file was
    // there first.
    const int linked = ::link(tmp.c_str(), path.c_str());
    // Saved at once, before a later call can overwrite errno.
    const int err = errno;
    if (linked != 0 && err != EEXIST) {
        // A file system without hard links: the file is renamed into place instead.
        fs::rename(tmp, path, ec);
        if (ec) {
            fs::remove(tmp, ec);
            throw std::runtime_error(failed);
        }
        return true;
    }
    // Only the temporary name goes. After a successful link the contents live on under `path`;
    // after EEXIST this call's text is dropped.
    fs::remove(tmp, ec);
    return linked == 0;
}

// The file's JSON object; a discarded record when it cannot be read as one.
Record installation_record(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions switched off, bad JSON gives a discarded record. A file that cannot be
    // opened leaves an empty text, which ends the same way, and so does valid JSON that is not an
    // object.
    Record r = Record::parse(ss.str(), nullptr, false);
    return r.is_object() ? r : Record(Record::value_t::discarded);
}

// Here an unreadable file is an error, while read_desk_relay_settings takes the same result as
// nothing configured.
Installation read_installation(const fs::path& path) {
    Record r = installation_record(path);
    if (r.is_discarded())
        throw std::runtime_error("Quraşdırma faylı oxunmadı: " + path.string());
    return from_record(r);
}

}  // namespace

Installation read_installation_file(const std::string& path) { return read_installation(path); }

Installation new_installation() {
    Installation inst;
    // 32 random bytes, written as the 64 hexadecimal digits that from_record and store_module_init
    // require.
    inst.db_secret_hex = random_hex(32);
    inst.starting_users = new_starting_users();
    // The length has to agree with what make_service_secret accepts, or it would throw here. The
    // clear code stays in this object for the caller to show.
    inst.new_service_code = random_digits(8);
    inst.service = make_service_secret(inst.new_service_code);
    inst.demo_password = random_code();
    inst.new_fiscal_code = random_digits(8);
    inst.fiscal_lock = make_fiscal_lock(inst.new_fiscal_code);
    return inst;
}

ServiceSecret make_fiscal_lock(const std::string& password) {
    const std::string typed = trim(password);
    if (typed.empty()) throw std::invalid_argument("Vergi kassası parolu boş ola bilməz");
    // The prefix and the trimming must stay the same here and in fiscal_lock_ok; if one side
    // changed alone, locks already stored would no longer match.
    auto [salt, hash] = hash_password(std::string(FISCAL_PASS_PREFIX) + typed);
    return {salt, hash};
}

bool fiscal_lock_ok(const std::string& typed, const ServiceSecret& lock) {
    if (lock.empty()) return false;
    try {
        // An invalid_argument from the check counts as a wrong password, so the caller gets a
        // plain no instead of an exception.
        return verify_password(std::string(FISCAL_PASS_PREFIX) + trim(typed), lock.salt_hex,
                               lock.hash_hex);
    } catch (const std::invalid_argument&) {
        return false;
    }
}

// Only the digits are hashed, so "1234-5678" and "12 34 56 78" stand for the same code. Another
// character or another number of digits throws.
ServiceSecret make_service_secret(const std::string& code) {
    std::string digits;
    for (char c : code) {
        if (c == '-' || std::isspace(static_cast<unsigned char>(c))) continue;
        if (!std::isdigit(static_cast<unsigned char>(c)))
            throw std::invalid_argument("Servis kodu yalnız rəqəmlərdən ibarət olmalıdır");
        digits += c;
    }
    if (digits.size() != SERVICE_CODE_DIGITS)
        throw std::invalid_argument("Servis kodu 8 rəqəm olmalıdır");
    auto [salt, hash] = hash_password(digits);
    return {salt, hash};
}

Installation load_or_create_installation(const std::string& dir, bool* created) {
    fs::path path = installation_path(dir);
    // Set before anything can throw, so the caller's flag is definite on each way out.
    if (created) *created = false;
    std::error_code ec;
    if (fs::exists(path, ec)) return read_installation(path);
    Installation inst = new_installation();
    // When another process was first, this call's installation is dropped with its codes and the
    // file in place is read. `created` stays false, so no code is shown that was not stored.
    if (!create_private(path, to_record(inst).dump(2) + "\n")) return read_installation(path);
    if (created) *created = true;
    return inst;
}

// Neither makes the file nor throws when it is missing or unreadable: the settings then keep their
// defaults. Blank endpoints are dropped, and an operator key of the wrong form is ignored.
DeskRelaySettings read_desk_relay_settings(const std::string& dir) {
    DeskRelaySettings s;
    Record r = installation_record(installation_path(dir));
    if (r.is_discarded()) return s;
    for (const auto& endpoint : member(r, "desk_relay"))
        if (const std::string e = trim(text_of(endpoint)); !e.empty()) s.endpoints.push_back(e);
    s.server_name = trim(text_of(member(r, "desk_relay_name")));
    if (const std::string key = text_of(member(r, "desk_operator_key")); is_operator_key(key))
        s.operator_key = key;
    return s;
}

void store_module_init(const Installation& inst) {
    // Checked before any value changes, because an Installation need not have come through
    // from_record.
    if (!is_hex64(inst.db_secret_hex))
        throw std::runtime_error("Quraşdırma faylında bazanın açarı düzgün deyil");
    detail::set_db_encrypted(inst.encryption);
    detail::set_db_key_from_secret(inst.db_secret_hex);
    starting_users = inst.starting_users;
    service_secret = inst.service;
    fiscal_lock = inst.fiscal_lock;
    demo_password = inst.demo_password;
    // Held as raw bytes, 64 digits becoming 32. A key that cannot be converted becomes empty,
    // which means there is none.
    cloud_secret = bytes_of_hex(inst.cloud_secret_hex).value_or("");
    maker_site = site_without_slash(inst.maker_site);
    maker_contact = {inst.vendor_phone, inst.vendor_email};
    recorder_path = inst.recorder_path;
    // A repeated call replaces the values above but does not install the audit a second time.
    if (!module_ready) _install_audit();
    module_ready = true;
}

bool store_module_ready() { return module_ready; }

const std::vector<StartingUser>& DEFAULT_USERS() { return starting_users; }

const ServiceSecret& SERVICE_SECRET() { return service_secret; }

const ServiceSecret& FISCAL_LOCK() { return fiscal_lock; }

void set_fiscal_lock(const ServiceSecret& lock) { fiscal_lock = lock; }

const std::string& DEMO_PASSWORD() { return demo_password; }

const std::string& CLOUD_SECRET() { return cloud_secret; }

const std::string& MAKER_SITE() { return maker_site; }

const MakerContact& MAKER_CONTACT() { return maker_contact; }

void set_maker_contact(const MakerContact& contact) { maker_contact = contact; }

const std::string& RECORDER_PATH() { return recorder_path; }

void set_recorder_path(const std::string& path) { recorder_path = path; }

// The key is given as raw bytes, not as the hexadecimal text that Installation holds; it is stored
// without conversion or a length check.
void set_maker_site(const std::string& site, const std::string& secret_bytes) {
    maker_site = site_without_slash(site);
    cloud_secret = secret_bytes;
}

}  // namespace varokan
