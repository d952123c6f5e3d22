// Opening, copying and converting the store's database files. Every file that holds
// the store's data is encrypted page by page under one key derived from the
// installation's secret; old plain files are recognised by their header and
// converted in place. Without the encrypting library the same calls work on plain files.
//
// Threads: any thread, on files and connections of the caller's own. The key and the encryption
// switch are plain module values set once by `store_module_init` at start-up, before other
// threads run, and only read after.
#pragma once

#include <memory>
#include <string>

#include "store/database.h"

namespace varokan {

// Header of a plain SQLite file: "SQLite format 3" and one zero byte.
extern const char SQLITE_MAGIC[16];

// Whether files are encrypted (the encrypting library is in use).
bool db_encrypted();

// True when the file's first 16 bytes are the plain header. Read through the library's file
// layer (see file_bytes.h), so a file a connection of this process holds keeps its locks.
// Never throws.
bool db_is_plain(const std::string& path);

// Opens a connection; keys it unless the file is an existing plain file, which the
// connection learns from the header through its own descriptor.
std::unique_ptr<Database> db_connect(const std::string& path);

// Creates the database file at `path` when it is missing, whole in one step: a new
// database in WAL mode (keyed when encryption is on) is written beside it and linked into
// place. A process that opens the same path at the same moment therefore finds either no
// file or a complete first page, whose salt its key needs; a key set on an empty file
// would make up a salt of its own and fail to read the page another process wrote. True
// when this call created the file; false when the file was there or another process
// created it first.
bool db_create_new(const std::string& path);

// Opens an existing file for reading only, keyed as `db_connect` keys it; nothing is ever
// written to the file, and a write is refused with `refusal` (see ReadOnly).
std::unique_ptr<Database> db_connect_read_only(const std::string& path,
                                               const std::string& refusal = "");

// The database key (64 hexadecimal digits) of the installation whose database secret is
// `secret_hex`: this installation's key is the one of its own secret.
std::string db_key_hex_of_secret(const std::string& secret_hex);

// Opens a file under `other_key_hex`, another installation's key (a copy made on another
// computer), not this installation's. The connection may write, so `path` is a working copy
// of the caller's own, never the file the user chose.
std::unique_ptr<Database> db_connect_keyed(const std::string& path, const std::string& other_key_hex);

// The library's quick integrity check of the open database: true when it answers "ok",
// false when it reports damage or reading fails for a broken file (the file is no database,
// its image is malformed, a page cannot be read). Other failures (the file is busy with
// another program) are thrown: they are no sign of damage. Reads only.
bool db_quick_check(Database& db);

// The quick integrity check of the file at `path` through a read-only connection, so that
// the check writes nothing to a file it finds damaged. A file that cannot be opened throws.
bool db_file_passes_check(const std::string& path);

// Writes a full copy of the database open on `conn` to `dest_path`
// (encrypted when encryption is on, whatever the source is).
void db_copy(Database& conn, const std::string& dest_path);

// Copies the whole content of `source` into `dest` with the library's online backup,
// replacing what `dest` held.
void db_backup_into(Database& source, Database& dest);

// Converts a plain file into the encrypted form in place. True when converted; false when
// there was nothing to do. The plain file stays whole until the encrypted copy has been
// verified and renamed over it. A plain file that fails the integrity check is not touched
// at all: DbError (DAMAGED_NOT_CONVERTED).
bool db_encrypt_file(const std::string& path);

// Message of the failed verification.
extern const char* const ENCRYPT_CHECK_FAILED;
// Message of a damaged plain file left as it is.
extern const char* const DAMAGED_NOT_CONVERTED;

namespace detail {
// Sets the key derived from the installation's secret; called once by the module set-up.
void set_db_key_from_secret(const std::string& secret_hex);
// Chooses encrypted or plain files; the set-up decides it once (tests may switch).
void set_db_encrypted(bool on);
// The derived key is needed by tests that compare it; it is never logged or shown.
const std::string& db_key_hex();
}  // namespace detail

}  // namespace varokan
