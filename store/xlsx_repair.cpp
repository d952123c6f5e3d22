// The repaired copy of an .xlsx package that refers to a part its archive lacks under that
// exact name: the part stored under another letter case, or an empty shared-string table or
// stylesheet, is added as the copy's last entry.
#include "store/sheet_readers_built.h"
#if VAROKAN_XLSX_READER

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "store/errors.h"
#include "store/sheet_reader.h"
#include "store/text_fold.h"
#include "store/zip_archive.h"

namespace varokan {

namespace {

constexpr const char* kEmptySharedStrings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"0\" "
    "uniqueCount=\"0\"/>";
constexpr const char* kEmptyStylesheet =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>";

std::optional<std::string> restoring_bytes(const std::vector<ZipEntry>& entries,
                                           const std::string& want) {
    const std::string key = pylower(want);
    std::optional<std::string> bytes;
    for (const auto& [name, data] : entries)
        if (pylower(name) == key) bytes = data;  // the last of several wins
    if (bytes) return bytes;
    if (key.ends_with("sharedstrings.xml")) return kEmptySharedStrings;
    if (key.ends_with("styles.xml")) return kEmptyStylesheet;
    return std::nullopt;
}

// A new file "vr_xlsx_<random>.xlsx" in the temp folder, created exclusively (never an
// existing one) and readable by its owner alone.
std::string new_copy_file() {
    std::string name = (std::filesystem::temp_directory_path() / "vr_xlsx_XXXXXXXX.xlsx").string();
    int fd = ::mkstemps(name.data(), 5);
    if (fd < 0) throw std::runtime_error("Müvəqqəti fayl yaradılmadı: " + name);
    ::close(fd);
    return name;
}

}  // namespace

std::string _xlsx_repair(const std::string& src, const std::string& missing,
                         const std::string& reuse) {
    std::vector<ZipEntry> entries = read_zip_entries(src);
    const std::string want =
        missing.substr(std::min(missing.find_first_not_of('/'), missing.size()));
    std::optional<std::string> bytes = restoring_bytes(entries, want);
    if (!bytes)
        throw ValidationError(
            "Excel faylında \"" + want +
            "\" hissəsi yoxdur — faylı Excel-də açıb \"Farklı saxla → .xlsx\" edin");
    const std::string copy = new_copy_file();
    entries.emplace_back(want, std::move(*bytes));
    try {
        write_zip(copy, entries);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);  // no half-written copy stays behind
        throw;
    }
    if (!reuse.empty() && reuse != copy) {
        std::error_code ignored;
        std::filesystem::remove(reuse, ignored);
    }
    return copy;
}

}  // namespace varokan

#endif  // VAROKAN_XLSX_READER
