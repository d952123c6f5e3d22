// A stand-in for the mesh VPN's command-line program: a shell script named "tailscale" in a
// folder of the test's own, put first on PATH for as long as this lives. It notes each call's
// arguments in "log" and answers from files the test writes beside it: "serve_out" and
// "serve_rc" (output and exit code of "serve"), "status_out" (the status JSON), "sleep"
// (every "serve" hangs for 30 s).
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "store/file_bytes.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {

class FakeTailscale {
  public:
    // `installed` false: the folder on PATH holds no such program.
    explicit FakeTailscale(bool installed = true) : old_path_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        if (installed) {
            write("tailscale",
                  "#!/bin/sh\n"
                  "d=$(dirname \"$0\")\n"
                  "echo \"$*\" >> \"$d/log\"\n"
                  "case \"$1\" in\n"
                  "  serve) [ -f \"$d/sleep\" ] && sleep 30\n"
                  "         [ -f \"$d/serve_out\" ] && cat \"$d/serve_out\"\n"
                  "         exit $(cat \"$d/serve_rc\" 2>/dev/null || echo 0) ;;\n"
                  "  status) [ -f \"$d/status_out\" ] && cat \"$d/status_out\"; exit 0 ;;\n"
                  "esac\n");
            ::chmod(dir_.file("tailscale").c_str(), 0700);
        }
        ::setenv("PATH", (dir_.path().string() + ":" + old_path_).c_str(), 1);
    }
    ~FakeTailscale() { ::setenv("PATH", old_path_.c_str(), 1); }
    FakeTailscale(const FakeTailscale&) = delete;
    FakeTailscale& operator=(const FakeTailscale&) = delete;

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_.file(name), std::ios::binary) << text;
    }
    // The calls so far, one line each.
    std::string log() const {
        try {
            return read_file_bytes(dir_.file("log"));
        } catch (const std::exception&) {
            return "";
        }
    }

  private:
    TempDir dir_;
    std::string old_path_;
};

}  // namespace varokan::testing
