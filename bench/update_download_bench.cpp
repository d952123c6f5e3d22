// A 60 MB release package downloaded the way an update takes it (streamed into its ".part"
// file in 64 KiB blocks, hashed while it arrives, size-checked and renamed), beside its floor:
// a bare HTTPS GET of the same file whose bytes are thrown away. Both over TLS from a server
// on 127.0.0.1 under the tests' own authority.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "net/web_get.h"
#include "store/digest.h"
#include "tests/net/test_web_servers.h"
#include "update/installer_download.h"

using namespace varokan;

namespace {

const std::string& package() {
    static const std::string p = [] {
        std::string s(60u << 20, '\0');
        for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((i * 2654435761u) >> 13);
        return s;
    }();
    return p;
}

struct Site {
    testing::TestWebServer server{"tls"};
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "varokan_update_bench";
    std::string sha = sha256_hex(package());
    Site() {
        server.serve("/pkg.deb", package(), "application/octet-stream");
        std::filesystem::create_directories(folder);
    }
    ~Site() { std::filesystem::remove_all(folder); }
};

Site& site() {
    static Site s;
    return s;
}

void BM_ReleaseDownload(benchmark::State& state) {
    Site& s = site();
    update::DownloadAsk ask;
    ask.info = {{"url", s.server.url("/pkg.deb")}, {"sha256", s.sha}, {"size", package().size()}};
    ask.app = "market";
    ask.version = "9.9";
    ask.folder = s.folder;
    for (auto _ : state) {
        std::filesystem::remove(s.folder / update::package_name("market", "9.9"));
        benchmark::DoNotOptimize(update::download(ask));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * package().size()));
}

void BM_BareHttpsGet(benchmark::State& state) {
    Site& s = site();
    const net::WebAddress where = *net::parse_web_address(s.server.url("/pkg.deb"));
    for (auto _ : state) {
        std::unique_ptr<httplib::ClientImpl> client = net::web_client(where);
        size_t got = 0;
        client->Get(where.path, [&](const char*, size_t n) {
            got += n;
            return true;
        });
        if (got != package().size()) state.SkipWithError("short body");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * package().size()));
}

}  // namespace

BENCHMARK(BM_ReleaseDownload)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareHttpsGet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
