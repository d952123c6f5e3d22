// A print server of the test's own: a private cupsd with its configuration, socket and
// spool in a temporary folder, and printers whose device writes each job into a file
// there: the last job as the device's file, and every job also as that file with ".job" and
// the job's number added. The machine's own print server is not touched. The server runs its
// device as root.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/printing.h"

namespace varokan::testing {

using platform::Spooler;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline std::string find_program(const std::string& name) {
    for (const char* dir : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
        const fs::path path = fs::path(dir) / name;
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

inline void write_file(const fs::path& path, const std::string& text, fs::perms perms) {
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, perms);
}

inline std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs a program with its output going to `log`; returns its pid.
inline pid_t spawn(const std::vector<std::string>& argv, const fs::path& log) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) dup2(fd, 1), dup2(fd, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

inline int run(const std::vector<std::string>& argv, const fs::path& log) {
    const pid_t pid = spawn(argv, log);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The private print server; stopped and its folder removed when the object goes, also
// when a test fails half way.
class PrivateCups {
  public:
    PrivateCups() {
        std::string pattern = (fs::temp_directory_path() / "varokan-cups-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        dir_ = pattern;
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        for (const char* sub : {"cache", "state", "spool", "tmp", "log", "root", "bin/backend"})
            fs::create_directories(dir_ / sub);
        fs::permissions(dir_ / "tmp", fs::perms::all | fs::perms::sticky_bit);
        // The server runs its helpers from its program folder: the system's, with a
        // backend of the test's own that writes each job to the file the device names.
        fs::create_directory_symlink("/usr/lib/cups/daemon", dir_ / "bin/daemon");
        write_file(
            dir_ / "bin/backend/capture",
            "#!/bin/sh\n"
            "[ $# -eq 0 ] && exit 0\n"
            "out=\"${DEVICE_URI#capture:}\"\n"
            "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
            "cp \"$out.part\" \"$out.$1.part\"\n"
            "mv \"$out.$1.part\" \"$out.job$1\"\n"
            "mv \"$out.part\" \"$out\"\n",
            fs::perms::owner_all);
        write_file(
            dir_ / "cupsd.conf",
            "Listen " + socket() +
                "\n"
                "LogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n",
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
        const std::string d = dir_.string();
        write_file(dir_ / "cups-files.conf",
                   "ServerRoot " + d + "/root\nServerBin " + d + "/bin\nCacheDir " + d +
                       "/cache\nStateDir " + d + "/state\nRequestRoot " + d + "/spool\nTempDir " +
                       d + "/tmp\nErrorLog " + d + "/log/error_log\nAccessLog " + d +
                       "/log/access_log\nPageLog " + d +
                       "/log/page_log\n"
                       "SystemGroup root\nUser lp\nGroup lp\nFileDevice Yes\n",
                   fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
        pid_ = spawn(
            {find_program("cupsd"), "-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"},
            dir_ / "log/cupsd_output");
    }

    ~PrivateCups() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(50ms);
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string socket() const { return (dir_ / "cups.sock").string(); }
    fs::path file(const std::string& name) const { return dir_ / name; }
    std::string log() const {
        return read_file(dir_ / "log/error_log") + read_file(dir_ / "log/cupsd_output");
    }

    // Waits until the server answers.
    bool wait_ready(Spooler& spooler) const {
        for (int i = 0; i < 100; ++i) {
            if (fs::exists(socket()) && spooler.available()) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    int lpadmin(const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {find_program("lpadmin"), "-h", socket()};
        argv.insert(argv.end(), args.begin(), args.end());
        return run(argv, dir_ / "log/lpadmin_output");
    }

    // Adds the printer `name` with a driver that takes PDF as it is, on A4 paper, whose
    // device writes each job to `device`; lpadmin's exit code.
    int add_pdf_printer(const std::string& name, const fs::path& device) const {
        write_file(file("a4.ppd"),
                   "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                   "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"VAROKAN.PPD\"\n"
                   "*Manufacturer: \"Varokan\"\n*Product: \"(Varokan A4)\"\n*ModelName: \"Varokan A4\"\n"
                   "*NickName: \"Varokan A4\"\n*ShortNickName: \"Varokan A4\"\n"
                   "*cupsFilter2: \"application/pdf application/pdf 0 -\"\n"
                   "*OpenUI *PageSize/Page Size: PickOne\n*DefaultPageSize: A4\n"
                   "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
                   "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"18 18 577 824\"\n"
                   "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n",
                   fs::perms::owner_read | fs::perms::others_read);
        return lpadmin({"-p", name, "-v", "capture:" + device.string(), "-P", file("a4.ppd").string(), "-E"});
    }

  private:
    fs::path dir_;
    pid_t pid_ = -1;
};

inline std::string wait_for_file(const fs::path& path) {
    for (int i = 0; i < 100 && !fs::exists(path); ++i) std::this_thread::sleep_for(50ms);
    return read_file(path);
}

}  // namespace varokan::testing
