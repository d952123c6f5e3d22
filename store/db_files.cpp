#include "store/db_files.h"

#include <openssl/hmac.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "store/errors.h"
#include "store/file_bytes.h"

namespace fs = std::filesystem;

namespace varokan {

const char SQLITE_MAGIC[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                               'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
const char* const ENCRYPT_CHECK_FAILED = "Şifrələmə yoxlaması alınmadı — baza dəyişdirilmədi";
const char* const DAMAGED_NOT_CONVERTED =
    "Baza faylı zədələnib, şifrələnmədi — fayl dəyişdirilmədi";

namespace {

// The fixed 13-byte label the key is derived over; the same on every installation.
constexpr const char KEY_LABEL[] = "varokan-db-v1";
static_assert(sizeof(KEY_LABEL) - 1 == 13);

bool encrypted_on = true;
std::string key_hex;

std::string key_literal() { return "\"x'" + key_hex + "'\""; }

std::string quote_sql_text(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

std::string hex_to_bytes(const std::string& hex) {
    if (hex.size() % 2 != 0) throw std::invalid_argument("secret must be hexadecimal");
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return out;
}

void remove_if_exists(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

// A name beside `path` that no other process uses at the same moment.
std::string private_temp_name(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".new" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

// The failures of reading that mean the file itself is broken. A busy file, one that cannot
// be opened at all or a lack of memory say nothing about the file's content.
bool is_damage(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_IOERR:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

// Whether the file the connection has just opened begins with the plain header, read
// through the connection's own descriptor: a descriptor opened beside it and closed again
// would drop every lock this process holds on the file.
bool opened_file_is_plain(Database& db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods)
        return false;
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK || size < 16) return false;
    char head[16];
    if (file->pMethods->xRead(file, head, 16, 0) != SQLITE_OK) return false;
    return std::equal(head, head + 16, SQLITE_MAGIC);
}

// Keys a new connection unless its file is an existing plain one.
void set_key_unless_plain(Database& db) {
    if (encrypted_on && !opened_file_is_plain(db)) db.exec("PRAGMA key = " + key_literal());
}

long long schema_entries(Database& db) {
    return db.scalar("SELECT COUNT(*) FROM sqlite_master").get<long long>();
}

}  // namespace

std::string db_key_hex_of_secret(const std::string& secret_hex) {
    std::string secret = hex_to_bytes(secret_hex);
    unsigned char mac[32];
    unsigned int len = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(KEY_LABEL), sizeof(KEY_LABEL) - 1, mac, &len);
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned i = 0; i < len; ++i) {
        hex += digits[mac[i] >> 4];
        hex += digits[mac[i] & 15];
    }
    return hex;
}

std::unique_ptr<Database> db_connect_keyed(const std::string& path,
                                           const std::string& other_key_hex) {
    const bool hex64 = other_key_hex.size() == 64 &&
                       other_key_hex.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (!hex64) throw std::invalid_argument("database key must be 64 hexadecimal digits");
    auto db = std::make_unique<Database>(path);
    db->exec("PRAGMA key = \"x'" + other_key_hex + "'\"");
    return db;
}

namespace detail {

void set_db_key_from_secret(const std::string& secret_hex) { key_hex = db_key_hex_of_secret(secret_hex); }

void set_db_encrypted(bool on) { encrypted_on = on; }

const std::string& db_key_hex() { return key_hex; }

}  // namespace detail

bool db_encrypted() { return encrypted_on; }

bool db_is_plain(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    const std::string head = file_head(path, 16);
    return head.size() == 16 && std::equal(head.begin(), head.end(), SQLITE_MAGIC);
}

std::unique_ptr<Database> db_connect(const std::string& path) {
    auto db = std::make_unique<Database>(path);
    set_key_unless_plain(*db);
    return db;
}

bool db_create_new(const std::string& path) {
    std::error_code ec;
    if (fs::exists(path, ec)) return false;
    const std::string tmp = private_temp_name(path);
    auto remove_tmp = [&] {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) remove_if_exists(tmp + suffix);
    };
    try {
        // The file is born in WAL mode, the form the store keeps it in, so that processes
        // opening it together have no journal mode to switch (a switch waits for no one).
        // Setting a header field writes page 1, with the key's salt when encrypted.
        auto db = db_connect(tmp);
        db->exec("PRAGMA journal_mode = WAL");
        db->exec("PRAGMA user_version = 0");
    } catch (...) {
        remove_tmp();
        throw;
    }
    const int linked = ::link(tmp.c_str(), path.c_str());
    const int err = errno;
    remove_tmp();
    if (linked == 0) return true;
    if (err == EEXIST) return false;
    // A file system without hard links: the connection creates the file as it opens it.
    return !fs::exists(path, ec);
}

std::unique_ptr<Database> db_connect_read_only(const std::string& path,
                                               const std::string& refusal) {
    auto db = std::make_unique<Database>(path, ReadOnly{refusal});
    set_key_unless_plain(*db);
    return db;
}

bool db_quick_check(Database& db) {
    try {
        return text_of(db.scalar("PRAGMA quick_check")) == "ok";
    } catch (const DbError& e) {
        if (!is_damage(e.code())) throw;
        return false;
    }
}

bool db_file_passes_check(const std::string& path) {
    auto db = db_connect_read_only(path);
    return db_quick_check(*db);
}

void db_copy(Database& conn, const std::string& dest_path) {
    if (encrypted_on) {
        remove_if_exists(dest_path);
        remove_if_exists(dest_path + "-journal");
        conn.exec("ATTACH DATABASE " + quote_sql_text(dest_path) + " AS bak KEY " + key_literal());
        try {
            // The export reads table after table: one read transaction, begun by reading
            // the list of tables, makes it a copy of one state of the file while another
            // process writes to it or adds tables.
            conn.exec("BEGIN");
            schema_entries(conn);
            conn.exec("SELECT sqlcipher_export('bak')");
            conn.exec("COMMIT");
        } catch (...) {
            try {
                conn.exec("ROLLBACK");
            } catch (...) {
            }
            try {
                conn.exec("DETACH DATABASE bak");
            } catch (...) {
            }
            throw;
        }
        conn.exec("DETACH DATABASE bak");
        return;
    }
    auto dest = db_connect(dest_path);
    db_backup_into(conn, *dest);
}

void db_backup_into(Database& source, Database& dest) {
    sqlite3_backup* bk = sqlite3_backup_init(dest.handle(), "main", source.handle(), "main");
    if (!bk) throw db_library_error(sqlite3_errcode(dest.handle()), sqlite3_errmsg(dest.handle()));
    int rc = sqlite3_backup_step(bk, -1);
    sqlite3_backup_finish(bk);
    if (rc != SQLITE_DONE) throw db_library_error(rc, sqlite3_errstr(rc));
}

bool db_encrypt_file(const std::string& path) {
    std::error_code ec;
    if (!encrypted_on || !fs::is_regular_file(path, ec) || !db_is_plain(path)) return false;
    if (!db_file_passes_check(path)) throw DbError(SQLITE_CORRUPT, DAMAGED_NOT_CONVERTED);
    {
        Database plain(path);
        plain.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        plain.exec("PRAGMA journal_mode = DELETE");
    }
    const std::string tmp = path + ".enc_tmp";
    remove_if_exists(tmp);
    remove_if_exists(tmp + "-journal");
    long long count_plain = 0;
    {
        Database plain(path);
        plain.exec("ATTACH DATABASE " + quote_sql_text(tmp) + " AS enc KEY " + key_literal());
        plain.exec("SELECT sqlcipher_export('enc')");
        plain.exec("DETACH DATABASE enc");
        count_plain = schema_entries(plain);
    }
    long long count_encrypted = -1;
    {
        auto enc = db_connect(tmp);
        count_encrypted = schema_entries(*enc);
    }
    if (count_encrypted != count_plain) {
        remove_if_exists(tmp);
        throw std::runtime_error(ENCRYPT_CHECK_FAILED);
    }
    fs::rename(tmp, path);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) remove_if_exists(path + suffix);
    return true;
}

}  // namespace varokan
