// varokan-hosts-fix ADDRESS NAME: puts the line "ADDRESS    NAME" into the system hosts
// file in place of every line whose host fields name NAME. The program starts it through
// pkexec, so it runs with administrator rights: it takes nothing but a dotted IPv4 address
// and a scale name S0001..S0099, and writes the file in one step (a temporary file beside it
// renamed over it), so the file is never left half written.
//
// VAROKAN_HOSTS_FILE names another file (pkexec never passes it on, so only a run without
// administrator rights, such as a test, can use it).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "devices/hosts_fix/hosts_lines.h"

namespace {

int fail(const std::string& why) {
    std::fprintf(stderr, "varokan-hosts-fix: %s\n", why.c_str());
    return 1;
}

bool write_whole(const std::string& path, const std::string& text) {
    const std::string temp = path + ".varokan-new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0644) == 0;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: varokan-hosts-fix ADDRESS NAME");
    const std::string address = argv[1], name = argv[2];
    if (!varokan::devices::is_ipv4(address)) return fail("not an IPv4 address: " + address);
    if (!varokan::devices::is_scale_host(name)) return fail("not a scale name: " + name);
    const char* other = std::getenv("VAROKAN_HOSTS_FILE");
    const std::string path = other && *other ? other : "/etc/hosts";
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    if (!write_whole(path, varokan::devices::hosts_with(text.str(), address, name))) return fail("cannot write " + path);
    return 0;
}
