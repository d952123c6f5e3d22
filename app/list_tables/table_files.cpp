// Files written from the tables: CSV and spreadsheet exports and plain texts, each
// through a temporary file in the target folder renamed into place, so that a failed
// write never leaves half a file where the user expects one.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>

#include "app/list_tables/table_kit.h"
#include "store/xlsx_writer.h"

namespace varokan::app {

namespace fs = std::filesystem;

namespace {

// A temporary name beside `target` that no other writer uses.
fs::path temp_beside(const fs::path& target) {
    // The process id keeps two running programs apart and the counter keeps two writes of one
    // program apart: the first export of "list.csv" by process 4120 goes to
    // ".list.csv.4120.1.tmp". Staying in the target's folder keeps both names on one file system,
    // which the later rename needs to swap the file in one step.
    static int counter = 0;
    return target.parent_path() /
           ("." + target.filename().string() + "." + std::to_string(getpid()) + "." +
            std::to_string(++counter) + ".tmp");
}

[[noreturn]] void throw_errno(int err, const std::string& what) {
    throw std::system_error(err, std::generic_category(), what);
}

// An existing target that this user may not write is refused, as it would be by the
// system where files are opened in place.
void check_target(const fs::path& target) {
    // A rename needs write permission on the folder only, so without this test a read-only file
    // would be replaced silently. A target that does not exist yet passes, and errno still holds
    // the reason from the second access call when the error is thrown.
    if (access(target.c_str(), F_OK) == 0 && access(target.c_str(), W_OK) != 0)
        throw_errno(errno, target.string());
}

// Creates the temporary file (so that a refused folder is reported with its own error).
int create_temp(const fs::path& temp) {
    // O_EXCL makes the call fail on a name that already exists instead of writing into someone
    // else's file.
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) throw_errno(errno, temp.parent_path().string());
    return fd;
}

// Last step of both writers: the temporary file must be complete and closed by now. A failed
// rename removes it and reports the error against the target, the name the user knows.
void rename_into_place(const fs::path& temp, const fs::path& target) {
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp);
        throw std::system_error(ec, target.string());
    }
}

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so "ə", two bytes long,
// counts once and letters outside ASCII do not widen a column.
size_t char_count(const std::string& text) {
    size_t n = 0;
    for (unsigned char b : text)
        if ((b & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::string export_word(const std::string& view) {
    static const std::map<std::string, std::string> words = {
        {"documents", "senedler"},        {"receipts", "mal_qebulu"},
        {"stockdocs", "anbar_senedleri"}, {"history", "satis_tarixcesi"},
        {"expenses", "xercler"},          {"suppliers", "firmalar"},
        {"customers", "musteriler"},      {"whmove", "yerdeyisme"}};
    auto it = words.find(view);
    return it == words.end() ? "cedvel" : it->second;
}

// Each mark is searched for again after every erase, so repeated and combined marks all go: "Ad ▲
// ✕" becomes "Ad".
std::string plain_heading(std::string text) {
    for (const std::string mark : {" ▼", " ▲", " ✕"}) {
        for (size_t at; (at = text.find(mark)) != std::string::npos;) text.erase(at, mark.size());
    }
    return text;
}

Record export_cell(const std::string& text) {
    // -?(0|[1-9][0-9]{0,10})(\.[0-9]+)?
    size_t i = text.starts_with('-') ? 1 : 0;
    const size_t whole = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    const size_t digits = i - whole;
    // Leading zeros and long digit runs belong to codes, which a number would damage: "007" would
    // lose its zeros, and a 13-digit barcode could be shown in exponent form. "0" and "0.5" pass,
    // since a single zero is a valid whole part.
    if (digits == 0 || digits > 11 || (digits > 1 && text[whole] == '0')) return text;
    if (i < text.size()) {
        // A dot needs digits on both sides: "5." stays text, as do "1.2.3" and "12 kg", while
        // "1.50" becomes 1.5.
        if (text[i] != '.' || i + 1 == text.size()) return text;
        for (size_t j = i + 1; j < text.size(); ++j)
            if (!is_digit(text[j])) return text;
        return std::stod(text);
    }
    return std::stoll(text);
}

// A 4-character header gives 12, a 20-character one 26, and from 34 characters on the width stays
// at 40.
int xlsx_column_width(const std::string& header) {
    return std::max(12, std::min(40, static_cast<int>(char_count(header)) + 6));
}

std::string guard_formula(const std::string& text) {
    if (text.empty() || std::string_view("=+-@").find(text[0]) == std::string_view::npos)
        return text;
    // [+-]digits, optionally with one "." or "," and more digits: a number, not a formula.
    size_t i = 1;
    // Moves i past a run of digits and tells whether there was one; the second call below
    // continues where the first stopped.
    auto digits = [&] {
        const size_t from = i;
        while (i < text.size() && is_digit(text[i])) ++i;
        return i > from;
    };
    bool number = (text[0] == '+' || text[0] == '-') && digits();
    // The comma operator steps over the separator before the digits are read. "-1,5" ends exactly
    // at the end of the text and stays a number; "-5+3" stops at the second sign and "-" has no
    // digits, so both get the apostrophe.
    if (number && i < text.size())
        number = (text[i] == '.' || text[i] == ',') && (++i, digits()) && i == text.size();
    return number ? text : "'" + text;
}

std::string csv_field(const Record& cell) {
    // Only texts are guarded, as a numeric cell cannot be a formula. Guarding comes before quoting
    // so that the apostrophe lands inside the quotes: =A1;B2 is written as "'=A1;B2".
    std::string text = cell.is_string() ? guard_formula(cell.get<std::string>()) : text_of(cell);
    if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char ch : text) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return quoted + "\"";
}

std::string csv_text(const Texts& headers, const std::vector<Cells>& rows) {
    // The byte-order mark lets spreadsheet programs recognise the file as UTF-8; without it they
    // may read letters such as "ə" in a local code page.
    std::string out = "\xEF\xBB\xBF";
    auto line = [&out](const Cells& cells) {
        // An empty single field would otherwise leave a blank line, which many CSV readers skip,
        // losing the row.
        if (cells.size() == 1 && csv_field(cells[0]).empty()) {
            out += "\"\"\r\n";
            return;
        }
        for (size_t i = 0; i < cells.size(); ++i) out += (i ? ";" : "") + csv_field(cells[i]);
        out += "\r\n";
    };
    line(Cells(headers.begin(), headers.end()));
    for (const auto& row : rows) line(row);
    return out;
}

std::string crlf_text(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // Dropping the \r of a pair leaves its \n to produce the break, so "a\r\nb" keeps one
        // break and is not doubled. A lone \r or \n becomes a full pair.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;  // the \n follows
        if (text[i] == '\n' || text[i] == '\r')
            out += "\r\n";
        else
            out += text[i];
    }
    return out;
}

void write_file_replacing(const std::string& path, const std::string& bytes) {
    const fs::path target(path);
    check_target(target);
    const fs::path temp = temp_beside(target);
    const int fd = create_temp(temp);
    size_t done = 0;
    int err = 0;
    while (done < bytes.size()) {
        // write may accept only part of the bytes, so the loop goes on from what was taken; a call
        // interrupted by a signal is simply repeated.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The data is forced to disk before the rename, so that a crash cannot leave the target's name
    // on a file whose contents were never stored.
    if (!err && fsync(fd) != 0) err = errno;
    // close runs even after a failure so that the descriptor is not leaked, and its own error
    // counts only when no earlier one is held.
    if (close(fd) != 0 && !err) err = errno;
    if (err) {
        std::error_code ec;
        fs::remove(temp, ec);
        throw_errno(err, path);
    }
    rename_into_place(temp, target);
}

void write_xlsx(const std::string& path, const Texts& headers, const std::vector<Cells>& rows) {
    write_through_temp(path, [&](const std::string& temp) {
        XlsxBook book(temp);
        XlsxSheet sheet = book.add_sheet();
        CellLook bold;
        bold.bold = true;
        for (size_t c = 0; c < headers.size(); ++c) {
            const int col = static_cast<int>(c) + 1;
            sheet.write(1, col, headers[c], bold);
            sheet.set_column_width(col, xlsx_column_width(headers[c]));
        }
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) {
                // Sheet rows and columns count from 1 and the header fills row 1, so rows[0] lands
                // in row 2.
                const Record& v = rows[r][c];
                // Texts are always text cells: a name beginning with "=" never becomes a formula.
                sheet.write(static_cast<int>(r) + 2, static_cast<int>(c) + 1, v.is_number() ? v : Record(text_of(v)));
            }
        // The book is closed inside the callback, because write_through_temp renames the file as
        // soon as the callback returns.
        book.close();
    });
}

}  // namespace varokan::app

namespace varokan::app {

void write_through_temp(const std::string& path, const std::function<void(const std::string&)>& write) {
    const fs::path target(path);
    check_target(target);
    const fs::path temp = temp_beside(target);
    // Creating the empty file claims the name and brings out a refused folder before any work is
    // done; the callback then opens it again by its path.
    close(create_temp(temp));
    try {
        write(temp.string());
    } catch (...) {
        // The error code form of remove does not throw, so the callback's own exception is the one
        // that reaches the caller.
        std::error_code ec;
        fs::remove(temp, ec);
        throw;
    }
    rename_into_place(temp, target);
}

}  // namespace varokan::app
