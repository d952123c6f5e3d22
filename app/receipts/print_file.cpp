/*
 * Turns a caller's print name into a file path in this user's temporary print folder and writes
 * text there. The name is cleaned before it joins the folder, and the writer takes the folder back
 * out of the path it is given. The text goes into a randomly named part file first, which a rename
 * then puts in place; a step that fails ends in an exception.
 */
#include "app/receipts/print_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "app/a4/a4_page_file.h"
#include "store/digest.h"

namespace varokan::app {

namespace {

constexpr const char* BOM = "\xEF\xBB\xBF";

bool unfit_in_file_name(unsigned char c) {
    return c < 0x20 || c == 0x7f || std::strchr("<>:\"/\\|?*", c) != nullptr;
}

}  // namespace

std::string print_file_name(const std::string& name) {
    std::string safe = name;
    for (size_t i = 0; i < safe.size(); ++i) {
        // Neighbours are read from `name`, not from `safe`, where the first dot is already "_":
        // "a..b" becomes "varokan_a__b.txt", with both dots replaced.
        const bool dot_run = name[i] == '.' && ((i > 0 && name[i - 1] == '.') ||
                                                (i + 1 < name.size() && name[i + 1] == '.'));
        if (dot_run || unfit_in_file_name(static_cast<unsigned char>(name[i]))) safe[i] = '_';
    }
    return "varokan_" + safe + ".txt";
}

std::filesystem::path print_folder() {
    return std::filesystem::temp_directory_path() / ("varokan-print-" + std::to_string(geteuid()));
}

std::filesystem::path print_file_path(const std::string& name) { return print_folder() / print_file_name(name); }

void write_bom_text(const std::filesystem::path& path, const std::string& text) {
    const std::filesystem::path folder = path.parent_path();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("Fayl yazılmadı: " + path.string() + " (" + std::strerror(errno) + ")");
    const std::string part = path.filename().string() + "." + random_hex(6) + ".part";
    // The folder is checked as this user's own real folder and the part is made new in it.
    try {
        create_page_file(folder.string(), part, BOM + text);
    } catch (const std::exception& e) {
        throw std::runtime_error("Fayl yazılmadı: " + path.string() + " (" + e.what() + ")");
    }
    std::error_code failed;
    std::filesystem::rename(folder / part, path, failed);
    if (failed) {
        // The removal has its own error code, so the exception below still carries the rename's
        // failure.
        std::error_code ignored;
        std::filesystem::remove(folder / part, ignored);
        throw std::filesystem::filesystem_error("Fayl yazılmadı", path, failed);
    }
}

}  // namespace varokan::app
