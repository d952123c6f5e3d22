// The DIGI direct upload: finding the scale's number and the transfer program, the hosts
// line, the F25 data file, and running and judging the transfer program.
#include "devices/digi_scale.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "devices/child_program.h"
#include "devices/digi_f25.h"
#include "devices/user_data_folder.h"
#include "store/file_bytes.h"

namespace varokan::devices {

namespace fs = std::filesystem;

namespace {

// Uploads a product list to a label scale by preparing a work folder and running an external
// transfer program in it. One scale number ties the steps together: it gives the host name that
// must be in the hosts file, the name of the data file and the program's last argument. `upload`
// checks the hosts line and the Windows runner before it touches the work folder, then places the
// program, writes the data, runs it and lets `judged` read the result. `detect_number`,
// `find_tool` and `hosts_fix` are separate steps that `upload` does not call, so a caller runs
// them beforehand. The state that passes between runs is in the files of the work folder.
constexpr int PROBE_THREADS = 50;
constexpr int NUMBER_MAX = 99;
constexpr int TOOL_DEPTH = 3;
constexpr size_t OUTPUT_TAIL = 200;

// Pads to at least two digits, so 7 gives "07"; the host name, the data file name and the program
// argument all use this form and must agree.
std::string two_digits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// The bytes that are ASCII, trimmed at both ends.
std::string ascii_trimmed(const std::string& bytes) {
    // Dropping the non-ASCII bytes first lets a result file that begins with a UTF-8 byte order
    // mark still read as plain "0". It also means the result can be cut at any byte without
    // splitting a character.
    std::string out;
    for (unsigned char c : bytes)
        if (c < 128) out += static_cast<char>(c);
    const size_t first = out.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) return "";
    return out.substr(first, out.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

// Changes A to Z alone, so the result does not depend on the process locale.
std::string lower_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

std::string upper_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// Starts the connection without blocking and waits for it in `poll`, because a blocking connect to
// a silent address could last far longer than `timeout_ms`.
bool connect_within(const addrinfo* ai, int timeout_ms) {
    const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) return false;
    bool open = ::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0;
    if (!open && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        // A failed connection also wakes `poll`, so being ready proves nothing yet; SO_ERROR tells
        // whether the connect succeeded. A time-out (0) or a `poll` error (-1) counts as closed.
        if (::poll(&p, 1, timeout_ms) == 1) {
            int err = 0;
            socklen_t len = sizeof err;
            open = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
    }
    ::close(fd);
    return open;
}

// Looks at all entries of a folder before entering its subfolders, so a copy directly in the
// folder wins over a deeper one. An unreadable folder ends its own loop through `ec` and the
// search goes on elsewhere.
std::optional<std::string> tool_in(const fs::path& folder, int level) {
    std::error_code ec;
    std::vector<fs::path> subfolders;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_directory(kind)) {
            subfolders.push_back(it->path());
        } else if (upper_ascii(it->path().filename().string()) == TOOL) {
            return (folder / it->path().filename()).string();
        }
    }
    // The starting folder is level 0, so files are still examined at level 3 but nothing below it
    // is entered. The limit also ends a walk through directory links that form a loop.
    if (level >= TOOL_DEPTH) return std::nullopt;
    for (const fs::path& sub : subfolders)
        if (auto found = tool_in(sub, level + 1)) return found;
    return std::nullopt;
}

// A missing or unreadable file gives the same "" as an empty one, which `judged` treats as no
// result code.
std::string read_ascii_file(const fs::path& file) {
    try {
        return ascii_trimmed(read_file_bytes(file.string()));
    } catch (const std::exception&) {
        return "";
    }
}

// Copies the found program into the work folder unless it is that copy already.
void place_tool(const std::string& tool, const fs::path& place) {
    // Both paths are resolved through links before they are compared, because the chosen program
    // may already be the work folder's copy, and copying a file onto itself is an error.
    const fs::path from = fs::weakly_canonical(fs::absolute(tool));
    if (fs::exists(place) && from == fs::weakly_canonical(place)) return;
    fs::copy_file(from, place, fs::copy_options::overwrite_existing);
    fs::last_write_time(place, fs::last_write_time(from));
}

// Expects text already in lower case. The connection test comes first, so output that mentions
// both "connect" and "getservbyname" gets the connection hint.
std::string failure_hint(const std::string& lower_output) {
    if (lower_output.find("connect") != std::string::npos)
        return "tərəziyə qoşulmaq alınmadı — IP, kabel və tərəzinin açıq olmasını yoxlayın";
    if (lower_output.find("getservbyname") != std::string::npos) return "şəbəkə xidməti tapılmadı (services faylı)";
    return "tərəzi xəta qaytardı";
}

Answer judged(const ProgramRun& run, const fs::path& work, size_t count, const std::string& address) {
    const std::string output = ascii_trimmed(run.out + run.err);
    const std::string code = read_ascii_file(work / "error");
    const std::string lower = lower_ascii(output);
    // Success needs both signs: the code "0" in the result file and no "error" or "failed" in the
    // output. The program's exit status is not consulted.
    if (code == "0" && lower.find("error") == std::string::npos && lower.find("failed") == std::string::npos)
        return {true, std::to_string(count) + " PLU tərəziyə yazıldı (" + address + ")"};
    std::string text = failure_hint(lower) + ". Kod: " + (code.empty() ? "?" : code);
    // Keeps the end of long output: of 350 characters the first 150 are dropped and the last 200
    // shown.
    if (!output.empty()) text += " • " + output.substr(output.size() > OUTPUT_TAIL ? output.size() - OUTPUT_TAIL : 0);
    return {false, text};
}

}  // namespace

DigiComputer this_computer() {
    DigiComputer pc;
    pc.hosts_fixer = {"pkexec", HOSTS_FIX_HELPER};
    // Without Wine `windows_runner` stays unset and `upload` refuses to start; an empty list would
    // instead mean running the program directly.
    if (const std::string wine = program_on_path("wine"); !wine.empty()) pc.windows_runner = std::vector{wine};
    return pc;
}

std::string host_name(int number) { return "S00" + two_digits(number); }
std::string data_file_name(int number) { return "sm" + two_digits(number) + "f25.dat"; }

int scale_number(const std::string& address) {
    const std::string a = ascii_trimmed(address);
    const std::string last = a.substr(a.find_last_of('.') == std::string::npos ? 0 : a.find_last_of('.') + 1);
    int n = 0;
    // At most nine digits reach `stoi`, so the value fits an int and the conversion cannot throw.
    if (!last.empty() && last.size() <= 9 && std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; }))
        n = std::stoi(last);
    return n >= 10 && n <= NUMBER_MAX ? n : NUMBER_MAX;
}

bool port_open(const std::string& address, int port, double timeout_s) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (address.empty() || ::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    bool open = false;
    // Tries the resolved addresses in turn until one opens. The time-out applies to each address,
    // so a name with several addresses can take a multiple of it.
    for (const addrinfo* ai = found; ai && !open; ai = ai->ai_next)
        open = connect_within(ai, static_cast<int>(timeout_s * 1000));
    ::freeaddrinfo(found);
    return open;
}

std::optional<int> detect_number(const std::string& address) {
    const int guess = scale_number(address);
    if (port_open(address, PORT_BASE + guess)) return guess;
    // One char for each number, not `vector<bool>`: threads may write separate chars at once,
    // while packed bits would share memory and race.
    std::vector<char> answered(NUMBER_MAX + 1, 0);
    std::atomic<int> next{1};
    std::vector<std::thread> pool;
    for (int t = 0; t < PROBE_THREADS; ++t)
        pool.emplace_back([&] {
            // The shared counter hands each number to exactly one thread; a thread stops once it
            // draws a number above 99.
            for (int n = next++; n <= NUMBER_MAX; n = next++) answered[n] = port_open(address, PORT_BASE + n);
        });
    // All threads must be joined before `answered` is read and before the locals they capture by
    // reference go away.
    for (std::thread& t : pool) t.join();
    for (int n = 1; n <= NUMBER_MAX; ++n)
        if (answered[n]) return n;
    return std::nullopt;
}

Answer hosts_fix(const DigiComputer& pc, const std::string& address, const std::string& host) {
    // Only a checked address and scale name reach the helper that runs as administrator.
    if (!is_ipv4(address)) return {false, "hosts faylı yazılmadı: IP ünvanı düzgün deyil (" + address + ")"};
    if (!is_scale_host(host)) return {false, "hosts faylı yazılmadı: tərəzinin adı düzgün deyil (" + host + ")"};
    std::vector<std::string> argv = pc.hosts_fixer;
    argv.push_back(address);
    argv.push_back(host);
    const ProgramRun run = run_program(argv, "", pc.hosts_fix_timeout_s);
    if (!run.started) return {false, "hosts faylı yazılmadı: " + run.error};
    if (run.timed_out) return {false, "hosts faylı yazılmadı: vaxt bitdi"};
    // The file is read again instead of trusting the helper's exit, so a run that changed nothing
    // is reported as a failure.
    if (hosts_ok(pc.hosts_file, address, host)) return {true, ""};
    return {false, "hosts faylı dəyişmədi (icazə verilmədi?)"};
}

std::optional<std::string> find_tool(const std::vector<std::string>& folders) {
    // The order of `folders` is the priority: the first folder that holds the program ends the
    // search. Empty names and paths that are no directory are skipped.
    for (const std::string& folder : folders) {
        std::error_code ec;
        if (folder.empty() || !fs::is_directory(folder, ec)) continue;
        if (auto found = tool_in(folder, 0)) return found;
    }
    return std::nullopt;
}

std::string work_dir() {
    const fs::path dir = fs::path(user_data_folder()) / "digi";
    fs::create_directories(dir);
    // Replaces the mode on every call, so an existing folder with wider access is narrowed too. A
    // failure here throws; `upload` turns it into an answer.
    fs::permissions(dir, fs::perms::owner_all);
    return dir.string();
}

Answer upload(const DigiComputer& pc, const Records& items, const std::string& address, const std::string& tool,
              std::optional<int> number, double timeout_s) {
    if (items.empty()) return {false, "Çəki malı yoxdur"};
    // A missing, zero or negative number falls back to the guess from the address.
    const int nn = number && *number > 0 ? *number : scale_number(address);
    // "HOSTS" is a marker for the caller, not a message to show; it signals that the hosts line is
    // needed before another try.
    if (!hosts_ok(pc.hosts_file, address, host_name(nn))) return {false, "HOSTS"};
    if (!pc.windows_runner)
        return {false, std::string(TOOL) +
                           " Windows proqramıdır: onu bu kompüterdə işə salmaq üçün Wine quraşdırılmalıdır "
                           "(sudo apt install wine)"};
    fs::path work, place;
    try {
        work = pc.work_dir.empty() ? fs::path(work_dir()) : fs::path(pc.work_dir);
        place = work / TOOL;
        place_tool(tool, place);
        const std::string text = build_f25(items);
        write_file_atomic((work / data_file_name(nn)).string(), text);
        // Must come before the run: a "0" left by an earlier upload would otherwise be read as
        // this one's success if the program stopped without writing a result. Removing a file that
        // does not exist is no error.
        fs::remove(work / "error");
    } catch (const std::exception& e) {
        return {false, e.what()};
    }
    std::vector<std::string> argv = *pc.windows_runner;
    argv.insert(argv.end(), {place.string(), "f25", two_digits(nn)});
    // The work folder is the program's current directory, where the data file was just written and
    // where `judged` looks for "error".
    const ProgramRun run = run_program(argv, work.string(), timeout_s);
    if (!run.started) return {false, std::string(TOOL) + " işə düşmədi: " + run.error};
    if (run.timed_out)
        return {false, "Tərəzi cavab vermədi (vaxt bitdi) — tərəzinin açıq və şəbəkədə olduğunu yoxlayın"};
    return judged(run, work, items.size(), address);
}

}  // namespace varokan::devices
