/*
 * Reads a workbook file into sheets and turns cell values into text. _read_sheets picks the reader
 * by the file's ending: .xls goes to read_xls_sheets, and everything else to read_package, which
 * checks the name, opens the package and collects the rows of its sheets. When an entry is missing
 * from the package, read_package works on a repaired copy that lives only as long as the read. Two
 * build switches decide which readers exist; a reader left out is replaced by a stub that throws
 * ComponentMissing with a message for the user.
 */
#include "store/sheet_reader.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>

#include "store/errors.h"
#include "store/sheet_readers_built.h"
#include "store/text_fold.h"
#include "store/xls_reader.h"
#include "store/zip_archive.h"
#if VAROKAN_XLSX_READER
#include "store/xlsx_package.h"
#endif

namespace varokan {

namespace {

constexpr const char* kNoXlsxReader =
    "Excel (.xlsx) fayllarını oxumaq üçün proqramın cədvəl oxuyucusu lazımdır, bu quraşdırmada "
    "isə o yoxdur — proqramı tam quraşdırın";
constexpr const char* kNoXlsReader =
    "Köhnə Excel (.xls) fayllarını oxumaq üçün .xls oxuyucusu lazımdır, bu quraşdırmada isə o "
    "yoxdur — faylı Excel-də açıb \"Farklı saxla → .xlsx\" edin və .xlsx faylını seçin";

#if VAROKAN_XLSX_READER
// Each failed opening names one missing entry and leads to one repair, so a package with up to
// five such entries can still open on the last attempt.
constexpr int kOpenAttempts = 6;
constexpr const char* kDamagedPackage =
    "Excel faylı zədəlidir — Excel-də açıb \"Farklı saxla → .xlsx\" edin";

// Looks at the name alone, in lower case, and throws before the file is opened.
void check_package_name(const std::string& path) {
    const std::string lower = pylower(file_label(path));
    for (const char* ending : {".xlsx", ".xlsm", ".xltx", ".xltm"})
        if (lower.ends_with(ending)) return;
    throw std::runtime_error("Bu növ fayl oxunmur: " + file_label(path) +
                             " — .xlsx, .xlsm, .xltx və ya .xltm faylı seçin");
}

// The read's repaired copy, if one was made; deleted when the read ends, however it ends.
struct RepairCopy {
    std::string path;
    ~RepairCopy() {
        // The error_code overload keeps a failed delete from throwing out of the destructor, which
        // would end the program.
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove(path, ignored);
    }
};

std::vector<Sheet> read_package(const std::string& path) {
    check_package_name(path);
    RepairCopy copy;
    std::optional<XlsxPackage> package;  // closed before the copy is deleted
    for (int attempt = 0; attempt < kOpenAttempts && !package; ++attempt) {
        // Later attempts open the copy, so repairs add up instead of starting again from the
        // user's file.
        const std::string source = copy.path.empty() ? path : copy.path;
        try {
            package.emplace(source);
        } catch (const XlsxEntryMissing& missing) {
            // Only a missing entry leads to a repair; any other exception leaves the read at once,
            // and the copy is still deleted. The failed emplace leaves `package` empty, which
            // keeps the loop going.
            copy.path = _xlsx_repair(source, missing.entry(), copy.path);
        }
    }
    if (!package) throw ValidationError(kDamagedPackage);
    std::vector<Sheet> sheets;
    // A part for which rows() gives nothing is skipped, so the result can hold fewer sheets than
    // the package lists, or none.
    for (const auto& part : package->sheets())
        if (auto rows = package->rows(part)) sheets.push_back({part.title, std::move(*rows)});
    return sheets;
}

#else
std::vector<Sheet> read_package(const std::string&) { throw ComponentMissing(kNoXlsxReader); }
#endif  // VAROKAN_XLSX_READER

// Shortest digits that read back as `x`, in positional form without trailing zeros: the
// shortest scientific form "d.ddde±x" with its decimal point moved into place.
std::string plain_number(double x) {
    // Also catches negative zero, which would otherwise keep its sign.
    if (x == 0) return "0";
    char buf[64];
    // Without a precision, to_chars writes the fewest digits that read back exactly: 1234.5 gives
    // "1.2345e+03", so digits "12345", exponent 3 and point 4.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    if (ec != std::errc()) return "";
    const std::string_view sci(buf, static_cast<size_t>(end - buf));
    const size_t e_at = sci.find('e');
    const bool negative = sci[0] == '-';
    std::string digits;
    for (char c : sci.substr(negative, e_at - negative))
        if (c != '.') digits += c;
    int exponent = 0;
    const char* exp_begin = sci.data() + e_at + 1;
    // from_chars takes a minus sign but not a plus, so the plus is stepped over.
    if (*exp_begin == '+') ++exp_begin;
    std::from_chars(exp_begin, sci.data() + sci.size(), exponent);
    const int point = exponent + 1;  // digits before the decimal point
    const int count = static_cast<int>(digits.size());
    std::string out = negative ? "-" : "";
    // Three cases by where the point falls. 0.00125 has digits "125" and point -2, giving "0."
    // with two zeros before them; 1500000 has "15" and point 7, so five zeros follow; 1234.5 is
    // split after its fourth digit.
    if (point <= 0)
        out += "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    else if (point >= count)
        out += digits + std::string(static_cast<size_t>(point - count), '0');
    else
        out += digits.substr(0, static_cast<size_t>(point)) + "." +
               digits.substr(static_cast<size_t>(point));
    return out;
}

// Hours are not wrapped at 24: 1.5 days gives "36:00:00". The sign is written apart from the
// magnitude, so -0.25 gives "-6:00:00" and the minutes and seconds never carry a minus.
std::string elapsed_text(double days) {
    const int64_t total = std::llround(std::fabs(days) * 86400);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%lld:%02d:%02d", days < 0 ? "-" : "",
                  static_cast<long long>(total / 3600), static_cast<int>(total / 60 % 60),
                  static_cast<int>(total % 60));
    return buf;
}

}  // namespace

// Which field is read depends on the kind: `integer` for whole numbers and truth values, `number`
// for decimals and durations, and `text` for the rest, where dates and times already hold their
// finished form.
std::string CellValue::as_text() const {
    switch (kind) {
        case Kind::Empty:
            return "";
        case Kind::Integer:
            return std::to_string(integer);
        case Kind::Decimal:
            return plain_number(number);
        case Kind::Truth:
            return integer ? "True" : "False";
        case Kind::Duration:
            return elapsed_text(number);
        case Kind::Text:
        case Kind::DateTime:
        case Kind::Time:
            return text;
    }
    return text;
}

std::vector<Sheet> _read_sheets(const std::string& path) {
    // Compared in lower case, so "A.XLS" matches too; ".xlsx" does not end in ".xls" and goes on
    // to read_package, which refuses endings it does not know.
    if (pylower(path).ends_with(".xls")) return read_xls_sheets(path);
    return read_package(path);
}

#if !VAROKAN_XLS_READER
// Defined only when the .xls reader is left out of the build, so _read_sheets links unchanged
// either way; with the reader built in, a second definition would clash.
std::vector<Sheet> read_xls_sheets(const std::string&) { throw ComponentMissing(kNoXlsReader); }
#endif
#if !VAROKAN_XLSX_READER
// Stands in for callers of the repair in a build without the .xlsx reader, where it fails with the
// same message as read_package.
std::string _xlsx_repair(const std::string&, const std::string&, const std::string&) {
    throw ComponentMissing(kNoXlsxReader);
}
#endif

}  // namespace varokan
