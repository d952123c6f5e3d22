// A file another computer sent as bytes, kept on this computer only while it is read: in a
// folder of its own under the system's temporary folder that only this user may open, under
// a name chosen here with an ending taken from a fixed list. Nothing the sender wrote names
// a place on this computer; the sent file name only picks the ending.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace varokan {

class ReceivedFile {
  public:
    // Writes `bytes` into a new private folder as "received" plus the ending of `filename`
    // that `endings` holds (compared without case; the first that fits wins). Refused with
    // ValidationError: no bytes ("Fayl göndərilməyib"), more than `max_bytes`, or an ending
    // not in the list (`wrong_kind`, the text the user sees). Failures of the file system
    // raise std::filesystem::filesystem_error, with nothing left behind.
    ReceivedFile(const std::string& bytes, const std::string& filename,
                 const std::vector<std::string>& endings, const std::string& wrong_kind,
                 std::size_t max_bytes);
    // Removes the file and its folder.
    ~ReceivedFile();
    ReceivedFile(const ReceivedFile&) = delete;
    ReceivedFile& operator=(const ReceivedFile&) = delete;

    std::string path() const { return file_.string(); }

  private:
    void remove_all() noexcept;

    std::filesystem::path folder_, file_;
};

// The spreadsheet endings the imports read.
inline const std::vector<std::string> SHEET_ENDINGS = {".xlsx", ".xlsm", ".xls"};
inline constexpr const char* NOT_A_SHEET_FILE = "Yalnız Excel faylı (.xlsx və ya .xls) yüklənə bilər";

}  // namespace varokan
