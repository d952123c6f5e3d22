// Daily and forced copies of the edition database, their retention, the copies of the
// product pictures beside them, the one-time encryption of old copies and the recovery
// note that lets a later start find a lost database's copies.
#include "store/backups.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/db_files.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/file_bytes.h"
#include "store/json_text.h"
#include "store/meta_table.h"
#include "store/store_opening.h"
#include "store/text_fold.h"

namespace fs = std::filesystem;

namespace varokan {

const char* const SAFETY_PREFIXES[3] = {"berpadan_evvel_", "yenilemeden_evvel_", "idxaldan_evvel_"};

namespace {

// ---- file helpers ----

// The regular files directly in `folder` whose names end in ".db", in name order;
// nothing when the folder is missing or cannot be listed.
std::vector<fs::path> db_files(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        if (it->is_regular_file(type_ec) && it->path().filename().string().ends_with(".db"))
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

void remove_quietly(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

fs::path with_suffix(fs::path p, const char* suffix) {
    p += suffix;
    return p;
}

// Puts the finished copy `tmp` under `path` unless a file stands there already; false then,
// and `tmp` is gone either way. A file system without hard links gets the plain rename.
bool publish_unless_there(const fs::path& tmp, const fs::path& path) {
    const bool linked = ::link(tmp.c_str(), path.c_str()) == 0;
    const bool taken = !linked && errno == EEXIST;
    if (!linked && !taken) {
        fs::rename(tmp, path);
        return true;
    }
    remove_quietly(tmp);
    return linked;
}

}  // namespace

namespace {

// A temporary name no other copy uses: two tills opening a shared file in the same minute
// both make the day's copy, and the background extra copy may run beside the "copy now"
// button; none may write into or rename another's file.
fs::path copy_temp_path(const std::string& path) {
    static std::atomic<unsigned long> copies{0};
    return path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++copies);
}

}  // namespace

std::timed_mutex& database_file_lock() {
    static std::timed_mutex lock;
    return lock;
}

bool copy_database(Database& conn, const std::string& path, bool keep_existing) {
    const fs::path tmp = copy_temp_path(path);
    try {
        db_copy(conn, tmp.string());
        if (keep_existing) return publish_unless_there(tmp, path);
        fs::rename(tmp, path);
        return true;
    } catch (...) {
        remove_quietly(tmp);
        remove_quietly(with_suffix(tmp, "-journal"));
        throw;
    }
}

namespace {

// ---- names ----

std::string edition_label(const std::string& mode) {
    auto it = BACKUP_LABEL.find(mode);
    return it == BACKUP_LABEL.end() ? "" : it->second;
}

// Digits `n` long at `pos` of an ISO date-time text, after checking the separator
// before them; throws when the text is not of the form "YYYY-MM-DDTHH:MM:SS".
std::string iso_field(const std::string& iso, size_t pos, size_t n, const std::string& seps) {
    std::string part = iso.size() >= pos + n ? iso.substr(pos, n) : "";
    bool sep_ok = pos == 0 || seps.find(iso[pos - 1]) != std::string::npos;
    if (!sep_ok || part.size() != n || !all_digits(part))
        throw std::invalid_argument("not a local date and time: " + iso);
    return part;
}

// "16.12.2026" of "2026-12-16T…".
std::string dotted_date(const std::string& iso) {
    return iso_field(iso, 8, 2, "-") + "." + iso_field(iso, 5, 2, "-") + "." +
           iso_field(iso, 0, 4, "");
}

// "17-20-35" of "…T17:20:35".
std::string hyphened_time(const std::string& iso) {
    return iso_field(iso, 11, 2, "T ") + "-" + iso_field(iso, 14, 2, ":") + "-" +
           iso_field(iso, 17, 2, ":");
}

// ---- retention ----

// What tells this edition's dated copies from the rest of a shared folder.
struct PruneRules {
    std::string own_prefix;    // "Baza" + label + " "
    Texts other_prefixes;      // the prefixes of the editions that have a label
    std::string older_prefix;  // "varokan_{mode}_"
};

PruneRules prune_rules(const std::string& mode) {
    PruneRules rules{"Baza" + edition_label(mode) + " ", {}, "varokan_" + mode + "_"};
    // Market's prefix "Baza " begins every edition's prefix, so it never stands here.
    for (const auto& [other_mode, label] : BACKUP_LABEL)
        if (other_mode != mode && !label.empty())
            rules.other_prefixes.push_back("Baza" + label + " ");
    return rules;
}

std::optional<long> civil_day(int y, int m, int d) {
    if (!valid_date(y, m, d)) return std::nullopt;  // no calendar date: never pruned
    return days_from_civil(y, m, d);
}

long today_day() { return day_number(local_today()); }

// The date of a daily or forced copy of this edition, or of an older-form copy
// "varokan_{mode}_YYYYMMDD…"; nothing for any other name.
std::optional<long> copy_day(const std::string& name, const PruneRules& rules) {
    static const std::regex dated(R"((\d{2})\.(\d{2})\.(\d{4})(?: [\d-]+)?\.db$)");
    std::smatch m;
    const bool other_edition =
        std::any_of(rules.other_prefixes.begin(), rules.other_prefixes.end(),
                    [&](const std::string& p) { return name.starts_with(p); });
    if (name.starts_with(rules.own_prefix) && !other_edition && std::regex_search(name, m, dated))
        return civil_day(std::stoi(m[3]), std::stoi(m[2]), std::stoi(m[1]));
    if (name.starts_with(rules.older_prefix)) {
        const std::string digits = name.substr(rules.older_prefix.size(), 8);
        if (digits.size() == 8 && all_digits(digits))
            return civil_day(std::stoi(digits.substr(0, 4)), std::stoi(digits.substr(4, 2)),
                             std::stoi(digits.substr(6, 2)));
    }
    return std::nullopt;
}

bool is_safety_copy(const std::string& name) {
    return std::any_of(std::begin(SAFETY_PREFIXES), std::end(SAFETY_PREFIXES),
                       [&](const char* p) { return name.starts_with(p); });
}

// Deletes all but the `keep` newest files by modification time.
void keep_newest(const std::vector<fs::path>& files, size_t keep) {
    std::vector<std::pair<fs::file_time_type, fs::path>> dated;
    for (const fs::path& f : files) {
        std::error_code ec;
        fs::file_time_type t = fs::last_write_time(f, ec);
        dated.emplace_back(ec ? fs::file_time_type::min() : t, f);
    }
    std::stable_sort(dated.begin(), dated.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i + keep < dated.size(); ++i) remove_quietly(dated[i].second);
}

// ---- pictures ----

bool is_picture(const fs::directory_entry& e) {
    std::error_code ec;
    return e.is_regular_file(ec) && e.path().filename().string().ends_with(".jpg");
}

// Copies a picture unless its copy is there and at most one second older.
void refresh_copy(const fs::path& src, const fs::path& copy) {
    const fs::file_time_type src_time = fs::last_write_time(src);
    if (fs::exists(copy) && src_time - fs::last_write_time(copy) <= std::chrono::seconds(1)) return;
    fs::copy_file(src, copy, fs::copy_options::overwrite_existing);
    fs::last_write_time(copy, src_time);
}

// ---- recovery note ----

Record read_note(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Record::object();
    std::stringstream text;
    text << in.rdbuf();
    Record note = json_or(text.str(), Record::object());
    return note.is_object() ? note : Record::object();
}

// Writes through a temporary file of this process, so that a broken-off write leaves the
// old note whole and two processes writing at once never mix their texts.
void write_note(const fs::path& file, const Record& note) {
    try {
        write_file_atomic(file.string(), json_line(note));
    } catch (const std::exception&) {
        // The note is a help for recovery; failing to write it is no error.
    }
}

// ---- editions of the shared folder ----

const char* const KNOWN_PREFIXES[] = {"berpadan_evvel_", "yenilemeden_evvel_",
                                      "idxaldan_evvel_", "setupdan_evvel_",
                                      "zedeli_",         "varokan_"};

bool has_known_prefix(const std::string& name) {
    return std::any_of(std::begin(KNOWN_PREFIXES), std::end(KNOWN_PREFIXES),
                       [&](const char* p) { return name.starts_with(p); });
}

// The copies of `mode` directly in `folder`, with their modification times; never a copy of
// a damaged database.
void add_edition_copies(const fs::path& folder, const std::string& mode,
                        std::vector<FoundBackup>& found) {
    for (const fs::path& file : db_files(folder)) {
        const std::string name = file.filename().string();
        if (name.starts_with("zedeli_") || !_backup_belongs(name, mode)) continue;
        std::error_code ec;
        const fs::file_time_type t = fs::last_write_time(file, ec);
        if (ec) continue;
        found.push_back({file.string(), std::chrono::file_clock::to_sys(t)});
    }
}

}  // namespace

// ---- free functions ----

bool _backup_belongs(const std::string& name, const std::string& mode) {
    for (const auto& [label_mode, label] : BACKUP_LABEL)
        if (!label.empty() && name.starts_with("Baza" + label + " ")) return label_mode == mode;
    if (name.starts_with("Baza ")) return mode == "market";
    if (!has_known_prefix(name) || name.starts_with("setupdan_evvel_")) return true;
    return name.find("_" + mode + "_") != std::string::npos ||
           name.find("varokan_" + mode) != std::string::npos;
}

std::optional<FoundBackup> newest_sound_backup(const std::vector<std::string>& folders,
                                               const std::string& mode) {
    std::vector<FoundBackup> found;
    for (const std::string& folder : folders)
        if (!folder.empty()) add_edition_copies(folder, mode, found);
    std::stable_sort(found.begin(), found.end(), [](const FoundBackup& a, const FoundBackup& b) {
        return a.modified > b.modified;
    });
    for (const FoundBackup& copy : found) {
        try {
            if (db_file_passes_check(copy.path)) return copy;
        } catch (const DbError&) {
            // A copy that cannot be opened now is no copy to offer.
        }
    }
    return std::nullopt;
}

std::string backup_shop_word(const std::string& business_name) {
    static const std::string forbidden = "\\/:*?\"<>|";
    std::string kept;
    for (char c : trim(business_name)) {
        if (static_cast<unsigned char>(c) < 0x20 || forbidden.find(c) != std::string::npos)
            continue;
        kept += c;
    }
    kept = trim(kept);
    return kept.empty() ? "Varokan" : kept;
}

void sync_images(const std::string& src, const std::string& dst) {
    std::error_code ec;
    if (!fs::is_directory(src, ec)) return;
    try {
        fs::create_directories(dst);
        std::set<std::string> pictures;
        for (const fs::directory_entry& e : fs::directory_iterator(src)) {
            if (!is_picture(e)) continue;
            const std::string name = e.path().filename().string();
            pictures.insert(name);
            refresh_copy(e.path(), fs::path(dst) / name);
        }
        std::vector<fs::path> stale;
        for (const fs::directory_entry& e : fs::directory_iterator(dst))
            if (is_picture(e) && !pictures.count(e.path().filename().string()))
                stale.push_back(e.path());
        for (const fs::path& p : stale) fs::remove(p);
    } catch (const fs::filesystem_error&) {
        // The next backup tries again.
    }
}

Record recovery_note(const std::string& mode, const std::optional<std::string>& folder,
                     const Record& values) {
    const fs::path dir = folder && !folder->empty() ? fs::path(*folder) : fs::path(data_dir());
    const fs::path file = dir / ("vr_berpa_" + mode + ".json");
    Record note = read_note(file);
    if (!values.is_object() || values.empty()) return note;
    for (const auto& [key, value] : values.items()) note[key] = value;
    write_note(file, note);
    return note;
}

// ---- store operations ----

std::string DataStore::extra_backup_dir() {
    return trim(text_of(get_meta("backup_extra_dir", "")));
}

std::string backup_file_name(const std::string& mode, const std::string& business_name,
                             const std::string& when_iso, bool force) {
    const std::string shop = backup_shop_word(business_name);
    std::string name = "Baza" + edition_label(mode) + " " + shop + " " + dotted_date(when_iso);
    if (force) name += " " + hyphened_time(when_iso);
    return name + ".db";
}

std::string DataStore::_backup_name(const std::string& when_iso, bool force) {
    return backup_file_name(mode_, text_of(get_meta("business_name", "")), when_iso, force);
}

std::string DataStore::backup(bool force) {
    // A copy of a damaged file would stand among the sound ones under a daily name.
    refuse_if_damaged();
    fs::create_directories(backup_dir_);
    const fs::path path = fs::path(backup_dir_) / _backup_name(iso_seconds(now()), force);
    std::error_code ec;
    if (!force && fs::exists(path, ec)) return path.string();
    // Two programs opening the file at once both get here: the day's first copy stays, and
    // the one that finds it made leaves the folder to it.
    if (!copy_database(conn(), path, !force)) return path.string();
    _prune_backups(backup_dir_);
    sync_images((fs::path(base_dir_) / "images").string(),
                (fs::path(backup_dir_) / "images").string());
    return path.string();
}

void DataStore::_prune_backups(const std::string& folder, int days) {
    prune_backups(folder, mode_, days);
}

void prune_backups(const std::string& folder, const std::string& mode, int days) {
    const PruneRules rules = prune_rules(mode);
    const long cutoff = today_day() - days;
    std::vector<fs::path> safety;
    for (const fs::path& file : db_files(folder)) {
        const std::string name = file.filename().string();
        if (std::optional<long> day = copy_day(name, rules)) {
            if (*day < cutoff) remove_quietly(file);
        } else if (is_safety_copy(name)) {
            safety.push_back(file);
        }
    }
    keep_newest(safety, SAFETY_KEEP);
}

namespace {

// The names this program writes into a backup folder (daily, forced and safety copies,
// replaced databases, older forms): what the encryption pass may take in the extra folder,
// which the user chose and which may hold other programs' databases.
bool is_backup_file_name(const std::string& name) {
    return name.ends_with(".db") && (name.starts_with("Baza ") || has_known_prefix(name));
}

// The plain copies the pass has to encrypt in `folder`; `all` false keeps to this program's
// names.
std::vector<fs::path> plain_copies(const fs::path& folder, bool all) {
    std::vector<fs::path> plain;
    for (const fs::path& file : db_files(folder))
        if ((all || is_backup_file_name(file.filename().string())) && db_is_plain(file.string()))
            plain.push_back(file);
    return plain;
}

// Whether the extra folder can be looked at now: a stick that is not plugged in, or a
// folder not made yet, hides copies that may still be plain.
bool folder_reachable(const std::string& folder) {
    std::error_code ec;
    return fs::is_directory(folder, ec) && !extra_folder_missing(folder);
}

}  // namespace

void StoreOpening::encrypt_old_backups() {
    Database& db = store_.conn();
    if (!db_encrypted() || text_of(read_meta(db, "backups_encrypted", "")) == "1") return;
    std::vector<std::pair<std::string, bool>> folders{{store_.backup_dir(), true}};
    bool every_folder_seen = true;
    try {
        std::string extra = store_.extra_backup_dir();
        if (!extra.empty()) {
            if (folder_reachable(extra))
                folders.emplace_back(extra, false);
            else
                every_folder_seen = false;
        }
    } catch (...) {
        // Without the extra folder the store's own copies are still converted.
        every_folder_seen = false;
    }
    bool plain_left = false;
    for (const auto& [folder, all] : folders) {
        for (const fs::path& file : plain_copies(folder, all)) {
            try {
                db_encrypt_file(file.string());
            } catch (const std::exception&) {
                // This file stays as it is; the others are still converted.
            }
        }
        plain_left = plain_left || !plain_copies(folder, all).empty();
    }
    // The pass counts as done only once no plain copy is left anywhere it looks: a copy
    // that failed, or one on a stick that was out, is tried again at the next opening.
    if (every_folder_seen && !plain_left) write_meta(db, "backups_encrypted", "1");
}

}  // namespace varokan
