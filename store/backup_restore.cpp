// Looking inside a backup copy, and putting a chosen copy in place of the edition's
// database after a safety copy of the current one.
#include <filesystem>
#include <set>

#include "store/backups.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/db_files.h"
#include "store/errors.h"
#include "store/file_bytes.h"
#include "store/text_fold.h"

namespace fs = std::filesystem;

namespace varokan {

namespace {

// The longest time restore_backup blocks its caller while another holder has the database file
// lock.
constexpr auto RESTORE_WAIT = std::chrono::seconds(60);

std::set<std::string> copy_table_names(Database& db) {
    std::set<std::string> names;
    for (const Record& n : db.column("SELECT name FROM sqlite_master WHERE type='table'"))
        names.insert(text_of(n));
    return names;
}

// The three tables a file must have to be accepted, both for the summary and for the restore.
// "customers" is not among them, so backup_summary checks for it separately.
bool holds_program_tables(const std::set<std::string>& names) {
    return names.count("products") && names.count("sales") && names.count("meta");
}

// The table name is joined into the SQL unquoted, so callers must pass fixed names.
int64_t copy_row_count(Database& db, const std::string& table) {
    const Record n = db.scalar("SELECT COUNT(*) FROM " + table);
    return n.is_number() ? n.get<int64_t>() : 0;
}

// The same file, also when one of the two is written through a link or another route.
bool same_database_file(const std::string& a, const std::string& b) {
    std::error_code ec1, ec2;
    const fs::path ca = fs::weakly_canonical(fs::absolute(a), ec1);
    const fs::path cb = fs::weakly_canonical(fs::absolute(b), ec2);
    // When either path cannot be resolved, links are no longer followed and only the cleaned-up
    // spelling of the two paths is compared.
    if (ec1 || ec2) return fs::absolute(a).lexically_normal() == fs::absolute(b).lexically_normal();
    return ca == cb;
}

// The system's words for a file error, without the library's decoration.
std::string restore_os_text(const std::exception& e) {
    // what() of a filesystem_error also carries the call and the paths; the error code's message
    // is only the reason.
    if (auto* fe = dynamic_cast<const fs::filesystem_error*>(&e)) return fe->code().message();
    return e.what();
}

void remove_restore_file(const fs::path& p) {
    // The error is dropped on purpose: a file that is not there is fine, and a failed clean-up
    // must not hide the message being returned.
    std::error_code ec;
    fs::remove(p, ec);
}

}  // namespace

// Null stands for every failure, from a missing file to an unreadable database, so callers have
// one case to handle. The copy is opened read-only because looking at it must not change it.
Record backup_summary(const std::string& path) {
    try {
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) return nullptr;
        auto db = db_connect_read_only(path);
        const std::set<std::string> names = copy_table_names(*db);
        if (!holds_program_tables(names)) return nullptr;
        const Record business = db->scalar("SELECT value FROM meta WHERE key = 'business_name'");
        const Record last_sale = db->scalar("SELECT MAX(created_at) FROM sales");
        Record summary = Record::object();
        summary["business"] = business.is_null() ? "" : text_of(business);
        summary["products"] = copy_row_count(*db, "products");
        summary["sales"] = copy_row_count(*db, "sales");
        summary["last_sale"] = last_sale.is_null() ? "" : text_of(last_sale);
        summary["customers"] = names.count("customers") ? copy_row_count(*db, "customers") : 0;
        return summary;
    } catch (...) {
        return nullptr;
    }
}

Record DataStore::backup_info(const std::string& path) { return backup_summary(path); }

std::optional<std::string> DataStore::restore_backup(const std::string& path) {
    // The checks up to the table test come before any change, so a file refused there leaves no
    // journal row and no safety copy.
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return "Fayl tapılmadı";
    if (same_database_file(path, db_path_)) return "Bu, elə indiki bazanın özüdür";
    std::set<std::string> names;
    try {
        names = copy_table_names(*db_connect_read_only(path));
    } catch (const DbError&) {
        return "Bu fayl Varokan bazası deyil (oxunmadı)";
    }
    if (!holds_program_tables(names)) return "Bu fayl Varokan bazası deyil";

    // Written before the safety copy so that the copy contains this row; the current database,
    // journal included, is about to be replaced.
    audit("Nüsxədən bərpa", fs::path(path).filename().string());
    fs::create_directories(backup_dir_);
    const fs::path safety = fs::path(backup_dir_) / ("berpadan_evvel_" + mode_ + "_" +
                                                     format_local(now(), "%Y%m%d_%H%M%S") + ".db");
    // Made through the open connection, so it must come before close().
    copy_database(conn(), safety.string());

    // Held until the function returns, so it covers the copying, the closing and the swap.
    std::unique_lock<std::timed_mutex> file_lock(database_file_lock(), std::defer_lock);
    if (!file_lock.try_lock_for(RESTORE_WAIT))
        return "Əlavə nüsxə hələ yazılır — bir azdan yenidən cəhd edin";
    // The chosen copy is written whole beside the database first: a copy that fails half-way
    // leaves the database as it was, still open.
    const fs::path tmp = db_path_ + ".berpa_tmp";
    const std::string kept = "\nİndiki baza burada saxlanıb: " + safety.string();
    try {
        copy_file_bytes(path, tmp.string());
    } catch (const std::exception& e) {
        remove_restore_file(tmp);
        return "Köçürmə alınmadı: " + restore_os_text(e) + kept;
    }
    // The connection must be closed before its file is replaced, and it is not reopened here. The
    // -wal and -shm files belong to the old database; left behind, SQLite could apply them to the
    // restored one.
    close();
    for (const char* side : {"-wal", "-shm"}) remove_restore_file(db_path_ + side);
    // The temporary file lies in the database's own folder, so the rename swaps it in without
    // copying again.
    fs::rename(tmp, db_path_, ec);
    if (ec) {
        remove_restore_file(tmp);
        return "Köçürmə alınmadı: " + ec.message() + kept;
    }
    // No value means the restore succeeded; the refusals above return a text for the user.
    return std::nullopt;
}

}  // namespace varokan
