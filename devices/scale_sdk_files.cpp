#include "devices/scale_sdk_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "devices/user_data_folder.h"
#include "store/file_bytes.h"
#include "store/text_fold.h"
#include "store/zip_archive.h"

namespace varokan::devices {

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 3> SDK_NAMES = {"PBUSDRV.dll", "LFZK.DAT", "SYSTEM.CFG"};
constexpr int MAX_DEPTH = 4;

// The first file named `name` (any letter case) in `dir`, then below it, depth first.
std::string find_file(const fs::path& dir, const std::string& name, int depth = 0) {
    std::error_code ec;
    std::vector<fs::path> subdirs;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        if (e.is_regular_file(ec) && pyupper(e.path().filename().string()) == pyupper(name)) return e.path().string();
        if (e.is_directory(ec) && !e.is_symlink(ec)) subdirs.push_back(e.path());
    }
    if (depth >= MAX_DEPTH) return "";
    std::sort(subdirs.begin(), subdirs.end());
    for (const fs::path& sub : subdirs)
        if (std::string hit = find_file(sub, name, depth + 1); !hit.empty()) return hit;
    return "";
}

// A folder that only this user may enter: made 0700 when missing; refused when it is a
// link or belongs to someone else.
bool private_dir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    return !ec;
}

// Unpacks the SDK files of the first archive in `dir` that holds the library into `to`;
// whether one did.
bool unpack_sdk(const fs::path& dir, const fs::path& to) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file(ec) || pyupper(e.path().extension().string()) != ".ZIP") continue;
        try {
            bool has_library = false;
            std::vector<ZipEntry> wanted;
            for (const ZipEntry& z : read_zip_entries(e.path().string())) {
                const std::string base = fs::path(z.first).filename().string();
                for (const char* n : SDK_NAMES)
                    if (pyupper(base) == pyupper(n)) {
                        wanted.emplace_back(n, z.second);
                        has_library = has_library || n == SDK_NAMES[0];
                    }
            }
            if (!has_library || !private_dir(to)) continue;
            for (const ZipEntry& z : wanted) write_file_atomic((to / z.first).string(), z.second);
            return true;
        } catch (const std::exception&) {
            // Not a readable archive: try the next one.
        }
    }
    return false;
}

}  // namespace

std::variant<SdkFiles, std::string> scale_sdk_files(const std::string& sdk_dir, const std::string& unpack_root) {
    const std::string folder = trim(sdk_dir);
    std::error_code ec;
    if (folder.empty()) return std::string("Tərəzi SDK qovluğu tapılmadı: (seçilməyib)");
    if (!fs::is_directory(folder, ec)) return "Tərəzi SDK qovluğu tapılmadı: " + folder;
    fs::path root = folder;
    std::string library = find_file(root, SDK_NAMES[0]);
    if (library.empty()) {
        const fs::path to = fs::path(unpack_root.empty() ? user_data_folder() : unpack_root) / "terezi_sdk_unpacked";
        if (unpack_sdk(root, to)) {
            root = to;
            library = find_file(root, SDK_NAMES[0]);
        }
    }
    SdkFiles f{library, find_file(root, SDK_NAMES[1]), find_file(root, SDK_NAMES[2])};
    std::string missing;
    const std::array<const std::string*, 3> got = {&f.library, &f.data, &f.config};
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i]->empty()) missing += (missing.empty() ? "" : ", ") + std::string(SDK_NAMES[i]);
    if (!missing.empty()) return "SDK qovluğunda tapılmadı: " + missing;
    // The library reads its data files from its own folder: copy them there when they lie elsewhere.
    const fs::path lib_dir = fs::path(f.library).parent_path();
    for (std::string* p : {&f.data, &f.config}) {
        const fs::path beside = lib_dir / fs::path(*p).filename();
        if (fs::path(*p).parent_path() == lib_dir) continue;
        fs::copy_file(*p, beside, fs::copy_options::skip_existing, ec);
        if (!ec) *p = beside.string();
    }
    return f;
}

}  // namespace varokan::devices
