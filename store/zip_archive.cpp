/*
 * Reads and writes ZIP archives through libzip, built only where VAROKAN_XLSX_READER is non-zero.
 * A ZipReader holds one read-only handle from its constructor to its destructor and addresses
 * entries by index, which `find` supplies for a name. `read_zip_entries` uses it to load a whole
 * archive into memory, and `write_zip` takes a list of the same shape, queues its entries and
 * leaves the actual writing to zip_close. libzip's error codes become exceptions in two helpers,
 * one for reading and one for writing.
 */
#include "store/sheet_readers_built.h"
#if VAROKAN_XLSX_READER

#include <zip.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "store/zip_archive.h"

namespace varokan {

namespace {

// The copy is read once and deleted: the fastest deflate level writes it several times
// sooner than the default for a slightly larger file.
constexpr zip_uint32_t kFastDeflate = 1;

// Whether the file begins as a compound document does: a legacy .xls workbook, or an .xlsx
// package that Excel encrypted with a password.
bool compound_document(const std::string& path) {
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    char head[8] = {};
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened or is shorter than eight bytes fails the read and counts as no
    // match.
    return in.read(head, sizeof head) && std::memcmp(head, signature, sizeof head) == 0;
}

std::runtime_error open_error(const std::string& path, int code) {
    if (code == ZIP_ER_NOENT) return std::runtime_error("Fayl tapılmadı: " + path);
    // Tested before the general case below, so that the user is told how to convert the file
    // instead of that it is damaged.
    if (code == ZIP_ER_NOZIP && compound_document(path))
        return std::runtime_error("Fayl .xlsx faylı deyil: " + file_label(path) +
                                  " — parolla qorunan və ya köhnə .xls faylıdır; faylı Excel-də "
                                  "açıb parolsuz \"Farklı saxla → .xlsx\" edin");
    if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS)
        return std::runtime_error("Fayl Excel (.xlsx) faylı deyil və ya zədəlidir: " +
                                  file_label(path));
    return std::runtime_error("Faylı oxumaq olmur: " + path);
}

std::runtime_error write_error(const std::string& path) {
    return std::runtime_error("Faylın surəti yazılmadı: " + path);
}

}  // namespace

ZipReader::ZipReader(const std::string& path) : path_(path) {
    int code = 0;
    archive_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
    // The destructor does not run after a throw here, and with a null handle there is nothing to
    // release.
    if (!archive_) throw open_error(path, code);
}

ZipReader::~ZipReader() {
    if (archive_) zip_discard(archive_);
}

int64_t ZipReader::size() const { return zip_get_num_entries(archive_, 0); }

std::string ZipReader::name(int64_t index) const {
    // The raw flag returns the stored bytes without converting their encoding. An index out of
    // range, including the -1 of a failed `find`, gives null and so an empty name.
    const char* n = zip_get_name(archive_, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
    return n ? std::string(n) : std::string();
}

int64_t ZipReader::find(const std::string& name) const {
    return zip_name_locate(archive_, name.c_str(), ZIP_FL_ENC_RAW);
}

std::string ZipReader::read(int64_t index) const {
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    // A failure to open the entry is reported with the code for an inconsistent archive, which
    // gives the message about a damaged file. An index of -1 ends here too.
    if (!file) throw open_error(path_, ZIP_ER_INCONS);
    std::string bytes;
    char buf[64 * 1024];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, buf, sizeof buf)) > 0)
        bytes.append(buf, static_cast<size_t>(got));
    // Closed before the result is checked, so that the throw below does not leave the entry open.
    zip_fclose(file);
    // A damaged deflate stream or a wrong checksum ends the read with -1.
    if (got < 0) throw open_error(path_, ZIP_ER_INCONS);
    return bytes;
}

std::vector<ZipEntry> read_zip_entries(const std::string& path) {
    ZipReader zip(path);
    std::vector<ZipEntry> entries;
    for (int64_t i = 0; i < zip.size(); ++i) entries.emplace_back(zip.name(i), zip.read(i));
    return entries;
}

void write_zip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int code = 0;
    // Truncating only ignores the old content; the file is replaced in zip_close, so a failure
    // before that leaves an existing file as it was.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) throw write_error(path);
    const time_t now = std::time(nullptr);
    for (const auto& [name, bytes] : entries) {
        // The source points into `entries`, which outlives zip_close below.
        zip_source_t* src = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        // With the overwrite flag a repeated name replaces the earlier entry instead of failing,
        // so the archive keeps one entry with the later bytes.
        zip_int64_t index =
            src ? zip_file_add(archive, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS)
                : -1;
        if (index < 0) {
            // The archive takes over the source only when the add succeeds; after a failure it is
            // still ours to free.
            if (src) zip_source_free(src);
            zip_discard(archive);
            throw write_error(path);
        }
        auto at = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, kFastDeflate) != 0 ||
            zip_file_set_mtime(archive, at, now, 0) != 0) {
            zip_discard(archive);
            throw write_error(path);
        }
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the handle open, so it has to be discarded here.
        zip_discard(archive);
        throw write_error(path);
    }
}

}  // namespace varokan

#endif  // VAROKAN_XLSX_READER
