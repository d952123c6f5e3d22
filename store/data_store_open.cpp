// Constructing a store: the edition's file is found, converted when plain, opened and
// checked, then brought up to date by the opening sequence.
#include <filesystem>
#include <iostream>

#include "store/audited.h"
#include "store/backups.h"
#include "store/clock.h"
#include "store/damaged_file.h"
#include "store/data_store.h"
#include "store/db_files.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/installation.h"
#include "store/schema.h"
#include "store/store_opening.h"
#include "store/text_fold.h"

namespace fs = std::filesystem;

namespace varokan {

namespace {
constexpr int SQLITE_NOTADB_CODE = 26;
constexpr int SQLITE_READONLY_CODE = 8;
}  // namespace

DataStore::DataStore(const std::string& mode, const std::optional<std::string>& db_path)
    : DataStore(mode, db_path, true) {}

DataStore::DataStore(const std::string& mode, const std::optional<std::string>& db_path,
                     bool daily_backup)
    : daily_backup_(daily_backup) {
    if (!store_module_ready())
        throw std::logic_error("the store module must be set up before a store is opened");
    if (!is_app_mode(mode)) throw ValidationError("Naməlum rejim: " + mode);
    mode_ = mode;
    product_type_ = PRODUCT_TYPE.at(mode);
    db_path_ = db_path && !db_path->empty() ? *db_path : db_main_path(mode);
    base_dir_ = fs::absolute(db_path_).parent_path().string();
    backup_dir_ = (fs::path(base_dir_) / "backups").string();

    std::error_code ec;
    // Two tills may open a new shared file at the same moment: only the one whose call
    // created the file takes over or seeds anything.
    const bool fresh = db_create_new(db_path_);
    // An existing file is checked before anything may write to it: a damaged file is kept
    // exactly as it is.
    if (!fresh && !db_file_passes_check(db_path_)) {
        open_damaged();
        return;
    }
    const fs::path common_db = fs::path(base_dir_) / "varokan.db";
    try {
        encrypted_now_ = db_encrypt_file(db_path_);
    } catch (...) {
        encrypted_now_ = false;
    }
    open_connection();
    const bool take_over =
        fresh && fs::exists(common_db, ec) && (mode_ == "market" || mode_ == "restoran");
    if (take_over) take_over_common_db(common_db.string());

    set_pragmas();
    // The new file of a first opening is checked here, after it received what it holds.
    db_ok_ = !fresh || db_quick_check(conn());
    if (!db_ok_) {
        conn_.reset();
        open_damaged();
        return;
    }
    opening_sequence(fresh, take_over);
}

DataStore::~DataStore() = default;

void DataStore::open_connection() {
    conn_ = db_connect(db_path_);
    conn_->register_pylower();
}

void DataStore::open_damaged() {
    db_ok_ = false;
    Texts folders{backup_dir_};
    const Record note = recovery_note(mode_, base_dir_);
    if (note.contains("extra_dir")) folders.push_back(trim(text_of(note["extra_dir"])));
    const DamageReport report{db_path_, set_aside_damaged(db_path_, mode_),
                              newest_sound_backup(folders, mode_)};
    conn_ = db_connect_read_only(db_path_, damaged_write_refusal(db_path_));
    try {
        conn().scalar("SELECT COUNT(*) FROM sqlite_master");
    } catch (const DbError& e) {
        // Not even the list of tables can be read: no store stands on this file.
        conn_.reset();
        throw DamagedFileError(e.code(), damage_message(report, false), e.sqlite_text());
    }
    damage_notice_ = damage_message(report, true);
    conn().register_pylower();
    try {
        apply_scale_format();
    } catch (...) {
    }
    import_report_ = nullptr;
    try {
        reload_products();
    } catch (const DbError&) {
        // The catalogue lies on damaged pages: the list stays empty.
    }
}

void DataStore::refuse_if_damaged() const {
    if (!db_ok_) throw DbError(SQLITE_READONLY_CODE, damaged_write_refusal(db_path_));
}

void DataStore::set_pragmas() {
    try {
        conn().exec("PRAGMA foreign_keys = ON");
        conn().exec_waiting("PRAGMA journal_mode = WAL");
        conn().exec("PRAGMA synchronous = NORMAL");
        // Keep the catalogue's pages decrypted in memory: every product write reloads it.
        conn().exec("PRAGMA cache_size = -32768");
    } catch (const DbError& e) {
        // A foreign file, or one encrypted under another key: say so plainly and leave
        // the file exactly as it is.
        if (e.code() == SQLITE_NOTADB_CODE)
            throw DbError(e.code(),
                          "Baza faylı oxunmadı: " + db_path_ +
                              " — fayl zədələnib və ya başqa quraşdırmanın açarı ilə "
                              "şifrələnib. Fayl dəyişdirilmədi.",
                          e.sqlite_text());
        throw;
    }
}

void DataStore::take_over_common_db(const std::string& common_path) {
    try {
        db_encrypt_file(common_path);
    } catch (...) {
    }
    if (db_encrypted()) {
        conn_.reset();
        fs::copy_file(common_path, db_path_, fs::copy_options::overwrite_existing);
        open_connection();
        return;
    }
    auto source = db_connect(common_path);
    db_backup_into(*source, conn());
}

void DataStore::safety_copy_before_upgrade() {
    try {
        Record v = conn().scalar("SELECT value FROM meta WHERE key = 'schema_version'");
        if (v.is_null()) return;
        std::string stored = text_of(v);
        size_t used = 0;
        long version = std::stol(stored, &used);
        if (used != stored.size() || version >= SCHEMA_VERSION) return;
        fs::create_directories(backup_dir_);
        std::string name = "yenilemeden_evvel_" + mode_ + "_v" + stored + "_" +
                           format_local(now(), "%Y%m%d_%H%M%S") + ".db";
        copy_database(conn(), (fs::path(backup_dir_) / name).string());
    } catch (...) {
        // No copy; the opening goes on.
    }
}

void DataStore::write_recovery_note() {
    try {
        std::string shop = text_of(get_meta("business_name", ""));
        Record values = {
            {"opened", iso_seconds(now())}, {"shop", shop}, {"extra_dir", extra_backup_dir()}};
        recovery_note(mode_, base_dir_, values);
    } catch (...) {
    }
}

void DataStore::check_stored_version() {
    const Record has_meta =
        conn().scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'meta'");
    if (has_meta == 0) return;
    stored_schema_version(conn());
}

void DataStore::opening_sequence(bool fresh, bool taken_over) {
    check_stored_version();
    safety_copy_before_upgrade();
    // One transaction: a till opening the same file meanwhile sees the whole schema or none.
    conn().transaction([&] { conn().exec(SCHEMA); });
    StoreOpening opening(*this);
    opening.migrate();
    try {
        apply_scale_format();
    } catch (...) {
    }
    opening.encrypt_old_backups();
    opening.purge_audit();
    write_recovery_note();
    import_report_ = nullptr;
    if (fresh) {
        const fs::path legacy_json = fs::path(base_dir_) / "data.json";
        std::error_code ec;
        if (taken_over) {
            import_report_ = opening.split_legacy_db();
        } else if (fs::exists(legacy_json, ec) && (mode_ == "market" || mode_ == "restoran")) {
            import_report_ = opening.import_json(legacy_json.string());
        } else {
            opening.seed();
        }
    }
    opening.ensure_users();
    // The database's change count is taken before the list is read, so that a change another
    // program makes from now on is found by the next look for changes, however soon it comes.
    external_change();
    reload_products();
    try {
        if (daily_backup_) backup(false);
    } catch (const std::exception& e) {
        std::cout << "Backup error: " << e.what() << std::endl;
    }
}

void DataStore::close() {
    try {
        if (conn_) conn_->close();
    } catch (...) {
    }
}

bool DataStore::external_change() {
    try {
        Record v = conn().scalar("PRAGMA data_version");
        std::optional<int64_t> previous = data_ver_;
        data_ver_ = v.get<int64_t>();
        return previous && *previous != *data_ver_;
    } catch (...) {
        return false;
    }
}

void DataStore::reload_if_changed() {
    if (external_change()) reload_products();
}

namespace {

std::map<std::string, StoreOpener>& store_openers() {
    static std::map<std::string, StoreOpener> openers;
    return openers;
}

}  // namespace

void set_store_opener(const std::string& mode, StoreOpener opener) {
    store_openers()[mode] = std::move(opener);
}

std::unique_ptr<DataStore> open_store(const std::string& mode,
                                      const std::optional<std::string>& db_path) {
    if (auto it = store_openers().find(mode); it != store_openers().end() && it->second)
        return it->second(mode, db_path);
    return std::make_unique<Audited<DataStore>>(mode, db_path);
}

}  // namespace varokan
