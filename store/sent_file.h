// The bytes of a file a LAN client sent with an import, held on this computer only while
// the import reads them: in a folder of this computer's temporary folder made for them
// alone (mode 0700, a random name), under a name chosen here with an ending from the
// import's own list. The client's file name only tells which ending; it never names a file
// here. The folder and the file go when the object goes.
//
// Threads: any thread; each object has a folder of its own and belongs to the thread that made
// it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace varokan {

// The largest file a LAN client may send with an import call.
inline constexpr std::size_t IMPORT_FILE_MAX_BYTES = 20u * 1024 * 1024;

class SentFile {
  public:
    // Refuses with ValidationError, before anything is written: no bytes ("Fayl
    // göndərilməyib"), more than IMPORT_FILE_MAX_BYTES, or a client file name that ends
    // in none of `endings` (lower case, each with its dot; the longest match is taken).
    // `refusal` is the text for the last case. A failed write raises
    // std::filesystem::filesystem_error and leaves nothing behind.
    SentFile(const std::string& bytes, const std::string& client_name,
             const std::vector<std::string>& endings, const std::string& refusal,
             std::size_t max_bytes = IMPORT_FILE_MAX_BYTES);
    ~SentFile();
    SentFile(const SentFile&) = delete;
    SentFile& operator=(const SentFile&) = delete;

    std::string path() const { return path_.string(); }

  private:
    void remove() noexcept;
    std::filesystem::path dir_, path_;
};

// The spreadsheet endings the imports read, and the refusal of any other file.
inline const std::vector<std::string> SHEET_ENDINGS = {".xlsx", ".xlsm", ".xls"};
inline constexpr const char* NOT_A_SHEET_FILE = "Yalnız Excel faylı (.xlsx və ya .xls) yüklənə bilər";

// The ending of `name` out of `endings` ("" when none fits), in lower case.
std::string allowed_ending(const std::string& name, const std::vector<std::string>& endings);

}  // namespace varokan
