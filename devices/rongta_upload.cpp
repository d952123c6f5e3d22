// The Rongta direct upload: the data file, the helper's run and the reading of its lines.
#include "devices/rongta_upload.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>

#include "devices/child_program.h"
#include "devices/scale_sdk_files.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/file_bytes.h"
#include "store/money.h"
#include "store/private_folder.h"
#include "store/text_fold.h"

namespace varokan::devices {

namespace fs = std::filesystem;

namespace {

constexpr const char* HELPER_EXE = "varokan-rongta-upload.exe";
constexpr const char* HELPER_FOLDER = "/usr/libexec/varokan";
// Applied to the name after its non-ASCII characters are dropped, so 36 characters are also 36
// bytes in the data file.
constexpr size_t NAME_CHARS = 36;
// Counted in code points from the end of the error output, which is used only when standard output
// is blank.
constexpr size_t ERROR_TAIL = 300;
// Barcode type, weight unit, shelf days and tolerance the scale's labels are made with.
constexpr const char* BARCODE_TYPE = "7";
constexpr const char* WEIGHT_UNIT = "4";
constexpr const char* SHELF_DAYS = "15";
constexpr const char* TOLERANCE = "5";
constexpr const char* DEFAULT_DEPARTMENT = "22";

constexpr const char* NO_WINE =
    "Rongta SDK Windows proqramıdır: bu kompüterdə Wine qurulmayıb (apt-get install wine wine32). Hələlik «Plu.csv "
    "yarat» ilə faylı hazırlayıb Rongta proqramından göndərin.";
constexpr const char* NO_HELPER =
    "Rongta SDK ilə birbaşa yükləmə bu kompüterdə qurulmayıb (yükləmə köməkçisi tapılmadı). «Plu.csv yarat» ilə "
    "faylı hazırlayıb Rongta proqramından göndərin.";

// The helper's Windows build beside the running program, else where the set-up puts it.
std::string helper_exe() {
    // The folder of the running program wins over the set-up's folder. An empty folder name is
    // passed over, since joining it with the file name would give a path relative to the current
    // folder.
    for (const std::string& dir : {executable_dir(), std::string(HELPER_FOLDER)}) {
        // With an error code, a folder that cannot be read counts as "not found" instead of
        // throwing.
        std::error_code ec;
        const fs::path p = fs::path(dir) / HELPER_EXE;
        if (!dir.empty() && fs::is_regular_file(p, ec)) return p.string();
    }
    return "";
}

// A text shorter than `head` simply compares unequal, so no length check is needed before the
// call.
bool starts(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }

// ASCII characters only, each other code point one "?"; tabs and line breaks dropped.
std::string scale_ascii(const std::string& text, bool drop_others) {
    // `next_code_point` moves `at` forward, so the loop has no step of its own. Tabs and line
    // breaks must go because the data file separates its fields and records with them.
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const char32_t cp = next_code_point(text, at);
        if (cp == '\t' || cp == '\r' || cp == '\n') continue;
        if (cp < 128)
            out += static_cast<char>(cp);
        else if (!drop_others)
            out += '?';
    }
    return out;
}

// Gives -1 for text that is not a plain row of digits, which `field_number` then refuses. A
// fractional number loses its fraction, so 12.9 becomes 12. The limit of 18 digits keeps
// `std::stoll` from overflowing, as eighteen nines still fit a `long long`.
long long plain_whole(const Record& v) {
    if (v.is_number_integer()) return v.get<long long>();
    if (v.is_number()) return static_cast<long long>(v.get<double>());
    const std::string t = trim(text_of(v));
    return all_digits(t) && !t.empty() && t.size() <= 18 ? std::stoll(t) : -1;
}

// A value of a 32-bit field of the scale's record, or a ValidationError about the product.
std::string field_number(const Record& item, const char* key, const std::string& what) {
    const long long v = plain_whole(member(item, key));
    // The -1 of `plain_whole` is caught here too, so text that is no number and a value above
    // 2147483647 end in the same error.
    if (v < 0 || v > INT32_MAX)
        throw ValidationError("«" + text_of(member(item, "name")) + "» (PLU " + text_of(member(item, "plu")) + "): " +
                              what);
    return std::to_string(v);
}

std::string department_of(const Record& item) {
    const std::string flag = trim(text_of(member(item, "flag")));
    // Unlike a PLU or a price, an unusable flag does not stop the upload: it falls back to the
    // default department. The trip through a number drops leading zeros, so "022" is written as
    // "22".
    return all_digits(flag) && !flag.empty() && flag.size() <= 9 ? std::to_string(std::stoll(flag)) : DEFAULT_DEPARTMENT;
}

// Standard output or error as UTF-8, every ill-formed sequence one U+FFFD.
std::string utf8_repaired(const std::string& bytes) {
    std::string out;
    for (size_t at = 0; at < bytes.size();) {
        const size_t from = at;
        const char32_t cp = next_code_point(bytes, at);
        // All the bytes the decoder took for one bad sequence, from `from` to `at`, shrink to a
        // single replacement character; anything else is copied byte for byte.
        if (cp == 0xFFFD && bytes.compare(from, 3, "\xEF\xBF\xBD") != 0)
            out += "\xEF\xBF\xBD";
        else
            out.append(bytes, from, at - from);
    }
    return out;
}

// CR, LF and CRLF each end one line. Empty text gives no lines at all, which `rongta_outcome`
// takes as its cue to look at the error output.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(cur);
            cur.clear();
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += text[i];
        }
    }
    // Text that ends in a break gets an empty last line: "a\r\n" gives "a" and "". The caller
    // trims first, so that `lines.back()` is the last line really printed.
    if (!text.empty()) lines.push_back(cur);
    return lines;
}

std::vector<std::string> blank_words(const std::string& s) {
    std::vector<std::string> words;
    std::string cur;
    // The added blank closes the last word, and the check for an empty `cur` keeps runs of blanks
    // from producing empty words.
    for (char c : s + " ")
        if (c == ' ') {
            if (!cur.empty()) words.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    return words;
}

// The largest count of a "STEP sent N" line, 0 when there is none.
long long sent_count(const std::vector<std::string>& lines) {
    long long best = 0;
    for (const std::string& l : lines) {
        if (!starts(l, "STEP sent ")) continue;
        const std::vector<std::string> w = blank_words(l);
        // In "STEP sent 25" the words are numbered from 0, so the count is word 2. A count that is
        // not all digits or is too long for `std::stoll` is skipped, and the maximum makes the
        // order of the lines irrelevant.
        if (w.size() >= 3 && all_digits(w[2]) && w[2].size() <= 18) best = std::max(best, std::stoll(w[2]));
    }
    return best;
}

// Where the library stopped, from the last stage it announced.
std::string stopped_at(const std::string& stage) {
    // Expects the line without its leading "STEP ". The first word is compared whole, which keeps
    // "load" and "loaded" apart; a stage not listed here is shown to the user as it stands.
    const std::vector<std::string> w = blank_words(stage);
    const std::string first = w.empty() ? "" : w[0];
    if (first == "load") return "DLL yüklənərkən";
    if (first == "loaded") return "qoşulmadan əvvəl";
    if (first == "connect") return "tərəziyə qoşularkən";
    return starts(stage, "transfer") ? "PLU göndərilərkən" : stage;
}

std::string last_chars(const std::string& text, size_t n) {
    const size_t count = char_count(text);
    if (count <= n) return text;
    // Walks over whole code points from the front, so the cut cannot fall inside a multi-byte
    // character. With 1000 characters and `n` at 300 it skips 700.
    size_t at = 0;
    for (size_t skipped = 0; skipped < count - n; ++skipped) next_code_point(text, at);
    return text.substr(at);
}

// A path as the helper under Wine reads it: drive Z: is the root of this computer.
std::string helper_path(const RongtaComputer& pc, const std::string& path) {
    if (!pc.windows_paths) return path;
    // The path is made absolute so that it does not depend on the helper's working folder:
    // "/tmp/x/plu.txt" becomes "Z:\tmp\x\plu.txt".
    std::string p = "Z:" + fs::absolute(path).lexically_normal().string();
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

}  // namespace

// Exactly one of `helper` and `missing` is filled. Wine is tested first, so when both are absent
// the user is told about Wine. `scale_direct_upload` adds its arguments after the two words of the
// command.
RongtaComputer rongta_computer() {
    RongtaComputer pc;
    pc.windows_paths = true;
    const std::string wine = program_on_path("wine");
    const std::string exe = helper_exe();
    if (wine.empty())
        pc.missing = NO_WINE;
    else if (exe.empty())
        pc.missing = NO_HELPER;
    else
        pc.helper = std::vector<std::string>{wine, exe};
    return pc;
}

// All or nothing: the first product with a PLU or price out of range throws, and no partial text
// is returned. With PLU 12, a price of 450 and no usable flag, a line reads 12, code, name, 450,
// 7, 4, 22, 15, 5.
std::string rongta_data_text(const Records& items) {
    std::string out;
    for (const Record& item : items) {
        const std::string plu = field_number(item, "plu", "PLU tərəzinin sahəsinə sığmır");
        // The price is in hundredths, so the limit quoted in the message is 2147483647 / 100 =
        // 21474836.47.
        const std::string price = field_number(
                item, "price_qepik",
                "qiymət tərəzinin sahəsinə sığmır (ən çoxu " + fmt_money(static_cast<double>(INT32_MAX) / 100.0) + ")");
        // Dropping comes before cutting, so characters that would vanish do not use up the 36. The
        // code gets "?" instead, which keeps its other characters in their positions.
        const std::string name = cut_chars(scale_ascii(text_of(member(item, "name")), true), NAME_CHARS);
        out += plu + "\t" + scale_ascii(text_of(member(item, "code")), false) + "\t" + name + "\t" + price + "\t" +
               BARCODE_TYPE + "\t" + WEIGHT_UNIT + "\t" + department_of(item) + "\t" + SHELF_DAYS + "\t" + TOLERANCE +
               "\r\n";
    }
    return out;
}

// The order of the tests matters: the number of goods sent is weighed before the wording of the
// last line. `count` must be above 0, because with no goods a sent count of 0 would pass as
// complete; `scale_direct_upload` turns an empty list away earlier.
Answer rongta_outcome(const std::string& out, const std::string& err, size_t count, const std::string& dll,
                      const std::string& cfg) {
    const std::vector<std::string> lines = lines_of(trim(utf8_repaired(out)));
    // The last printed line decides the result; the error output stands in for it only when
    // standard output is blank.
    const std::string last = lines.empty() ? last_chars(trim(utf8_repaired(err)), ERROR_TAIL) : lines.back();
    const std::string suffix = "\nDLL: " + dll + "\nCFG: " + cfg;
    const long long sent = sent_count(lines);
    const long long n = static_cast<long long>(count);
    const bool ok_line = starts(last, "OK");
    // Every item was reported as sent and only the closing "OK" is absent, so this counts as
    // success with a remark.
    if (sent >= n && !ok_line)
        return {true, std::to_string(sent) + " mal tərəziyə yükləndi (ayrılma zamanı xəbərdarlıq oldu, zərərsizdir)."};
    // Comes before the STEP and ERR tests because part of the goods is already on the scale. With
    // 25 of 40 sent and "ERR transfer" last, the user sees 25 / 40.
    if (sent > 0 && !ok_line)
        return {false, "Yükləmə yarımçıq: " + std::to_string(sent) + " / " + std::to_string(n) + " mal göndərildi. " +
                               last + suffix};
    // A stage as the last line means the helper ended without announcing a result. The `min`
    // guards a bare "STEP" of 4 characters, where `substr(5)` would throw.
    if (starts(last, "STEP"))
        return {false, "Tərəzi DLL-i " + stopped_at(last.substr(std::min<size_t>(5, last.size()))) +
                               " dayandı (Delphi xətası)." + suffix};
    if (ok_line) {
        const std::vector<std::string> w = blank_words(last);
        // "OK 40" shows the 40 as the helper printed it; a bare "OK" falls back to the number of
        // goods handed over.
        return {true, (w.size() >= 2 ? w[1] : std::to_string(n)) + " mal tərəziyə yükləndi."};
    }
    if (starts(last, "ERR connect"))
        return {false, "Tərəziyə qoşulmaq alınmadı (" + last + "). IP ünvanını yoxlayın, tərəzi açıq olsun." + suffix};
    if (starts(last, "ERR transfer")) return {false, "Yükləmə yarımçıq qaldı (" + last + ")."};
    if (starts(last, "ERR load")) return {false, "PBUSDRV.dll yüklənmədi (32-bit DLL-dir, SDK faylları tam olmalıdır)."};
    // Reached by any other last line, and by a run that printed nothing on either stream.
    return {false, "Naməlum nəticə: " + (last.empty() ? std::string("cavab yoxdur") : last)};
}

Answer scale_direct_upload(const RongtaComputer& pc, const Records& items, const std::string& ip,
                           const std::string& sdk_dir, double timeout_s, const std::string& unpack_root) {
    // The checks run from the SDK folder to the address, the goods and the helper, and the first
    // to fail gives the answer. The helper is not started until all have passed.
    const auto found = scale_sdk_files(sdk_dir, unpack_root);
    if (const auto* message = std::get_if<std::string>(&found)) return {false, *message};
    const SdkFiles& sdk = std::get<SdkFiles>(found);
    if (ip.empty()) return {false, "Tərəzinin IP ünvanını yazın."};
    if (items.empty()) return {false, "Çəki malı yoxdur"};
    if (!pc.helper) return {false, pc.missing};
    std::string data;
    try {
        data = rongta_data_text(items);
    } catch (const ValidationError& e) {
        return {false, e.what()};
    }
    // The goods wait in a folder only this user may enter, so nobody swaps them meanwhile.
    const PrivateFolder work("varokan_scale_");
    // The file lies in the folder of `work`, which stays in scope until the helper's run is over.
    const fs::path data_file = work.path() / "plu.txt";
    write_file_atomic(data_file.string(), data);
    // A copy, so the caller's command stays as it was for the next upload.
    std::vector<std::string> argv = *pc.helper;
    // Only the paths go through `helper_path`; the address is passed as it was given.
    argv.insert(argv.end(), {"-Dll", helper_path(pc, sdk.library), "-Lfzk", helper_path(pc, sdk.data), "-Cfg",
                             helper_path(pc, sdk.config), "-Ip", ip, "-Data", helper_path(pc, data_file.string())});
    const ProgramRun run = run_program(argv, "", timeout_s);
    if (!run.started) return {false, "Yükləmə başlamadı: " + run.error};
    // Tested before the output is read, so a run that hits the time limit gets this answer even if
    // some "STEP sent" lines had arrived.
    if (run.timed_out) return {false, "Tərəzi cavab vermədi (vaxt bitdi). IP ünvanını və kabeli yoxlayın."};
    // The paths go in as this computer writes them, not in their drive Z: form, since they are
    // shown to the user.
    return rongta_outcome(run.out, run.err, items.size(), sdk.library, sdk.config);
}

}  // namespace varokan::devices
