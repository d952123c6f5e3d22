#include "app/receipts/print_file.h"

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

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
        const bool dot_run = name[i] == '.' && ((i > 0 && name[i - 1] == '.') ||
                                                (i + 1 < name.size() && name[i + 1] == '.'));
        if (dot_run || unfit_in_file_name(static_cast<unsigned char>(name[i]))) safe[i] = '_';
    }
    return "varokan_" + safe + ".txt";
}

std::filesystem::path print_file_path(const std::string& name) {
    return std::filesystem::temp_directory_path() / print_file_name(name);
}

void write_bom_text(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path part = path;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << BOM << text;
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(part, ignored);
            throw std::runtime_error("Fayl yazılmadı: " + path.string());
        }
    }
    std::filesystem::rename(part, path);
}

}  // namespace varokan::app
