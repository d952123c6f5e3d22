#include "store/damaged_file.h"

#include <filesystem>

#include "store/clock.h"
#include "store/file_bytes.h"

namespace fs = std::filesystem;

namespace varokan {

namespace {

fs::path with_suffix(fs::path p, const char* suffix) {
    p += suffix;
    return p;
}

// A side file counts only with content: an empty log holds nothing of the database.
bool has_content(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && fs::file_size(p, ec) > 0 && !ec;
}

// Compared and copied through the library's file layer: the damaged file may be held by
// a connection of this process (another store on the same file), whose locks a plain
// descriptor closed here would drop.
bool same_bytes(const fs::path& a, const fs::path& b) {
    std::error_code ec_a, ec_b;
    if (fs::file_size(a, ec_a) != fs::file_size(b, ec_b) || ec_a || ec_b) return false;
    return same_file_bytes(a.string(), b.string());
}

// Whether `copy` (and its log) already holds what `file` (and its log) holds.
bool same_state(const fs::path& file, const fs::path& copy) {
    const fs::path log = with_suffix(file, "-wal"), copy_log = with_suffix(copy, "-wal");
    if (!same_bytes(file, copy)) return false;
    if (!has_content(log)) return !has_content(copy_log);
    return same_bytes(log, copy_log);
}

std::optional<fs::path> earlier_copy(const fs::path& file, const std::string& prefix) {
    std::error_code ec;
    fs::directory_iterator it(file.parent_path(), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".db") && same_state(file, it->path()))
            return it->path();
    }
    return std::nullopt;
}

// "zedeli_{mode}_{stamp}.db", with "_2", "_3"... when a copy of that second exists already.
fs::path free_name(const fs::path& folder, const std::string& prefix) {
    const std::string stem = prefix + format_local(now(), "%Y%m%d_%H%M%S");
    fs::path path = folder / (stem + ".db");
    std::error_code ec;
    for (int n = 2; fs::exists(path, ec) || fs::exists(with_suffix(path, "-wal"), ec); ++n)
        path = folder / (stem + "_" + std::to_string(n) + ".db");
    return path;
}

// Copies `src` to `dest` through a temporary file renamed at the end, with `src`'s time.
void copy_exactly(const fs::path& src, const fs::path& dest) {
    const fs::path tmp = with_suffix(dest, ".tmp");
    copy_file_bytes(src.string(), tmp.string());
    fs::rename(tmp, dest);
}

void remove_quietly(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

std::string backup_line(const std::optional<FoundBackup>& newest) {
    if (!newest) return "Sağlam ehtiyat nüsxə tapılmadı. Proqramçı ilə əlaqə saxlayın.";
    return "Ən yeni sağlam ehtiyat nüsxə: " + newest->path + " (" +
           format_local(newest->modified, "%d.%m.%Y %H:%M") +
           ").\nBu nüsxəni bərpa edin və ya proqramçı ilə əlaqə saxlayın.";
}

}  // namespace

std::optional<std::string> set_aside_damaged(const std::string& db_path, const std::string& mode) {
    const fs::path file = fs::absolute(db_path);
    const std::string prefix = "zedeli_" + mode + "_";
    if (std::optional<fs::path> earlier = earlier_copy(file, prefix)) return earlier->string();
    const fs::path copy = free_name(file.parent_path(), prefix);
    const fs::path log = with_suffix(file, "-wal"), copy_log = with_suffix(copy, "-wal");
    try {
        // The log first: the copy's name never stands without the log that belongs to it.
        if (has_content(log)) copy_exactly(log, copy_log);
        copy_exactly(file, copy);
        return copy.string();
    } catch (const fs::filesystem_error&) {
        for (const fs::path& p :
             {copy, copy_log, with_suffix(copy, ".tmp"), with_suffix(copy_log, ".tmp")})
            remove_quietly(p);
        return std::nullopt;
    }
}

std::string damage_message(const DamageReport& report, bool readable) {
    std::string text =
        readable ? "Baza faylı zədələnib: " + report.db_path +
                       "\n\nProqram bu fayla heç nə yazmır: satışlar, dəyişikliklər və ayarlar "
                       "saxlanmır. Fayl olduğu kimi qalıb."
                 : "Baza faylı oxunmadı: " + report.db_path +
                       " — fayl zədələnib və ya başqa quraşdırmanın açarı ilə şifrələnib. Fayl "
                       "dəyişdirilmədi.";
    text += report.aside ? "\n\nFaylın surəti: " + *report.aside : "\n\nFaylın surəti çıxarılmadı.";
    return text + "\n\n" + backup_line(report.newest);
}

std::string damaged_write_refusal(const std::string& db_path) {
    return "Baza faylı zədələndiyi üçün dəyişiklik yazılmadı: " + db_path;
}

}  // namespace varokan
