/*
 * Posts over real loopback sockets to a small HTTP server that notes what it received, so both
 * ends of each exchange can be compared. Answers with a status come back as values, even 500,
 * while transport failures arrive as HttpFailure and unusable addresses as std::invalid_argument.
 * The last test needs no server: it checks how utf8_repaired replaces malformed bytes.
 */
#include "devices/fiscal/http_post.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

namespace varokan::fiscal {
namespace {

// A server on 127.0.0.1 that answers every POST with `status` and `body` after `delay_s`.
class EchoServer {
  public:
    EchoServer(int status, std::string body, double delay_s = 0.0) {
        // The handler runs on the server's thread and fills the seen_ fields before it sleeps or
        // answers, so a test may read them once post() has returned.
        server_.Post(".*", [=, this](const httplib::Request& req, httplib::Response& res) {
            seen_path = req.path;
            seen_body = req.body;
            seen_type = req.get_header_value("Content-Type");
            seen_extra = req.get_header_value("X-Kassa");
            if (delay_s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(delay_s));
            res.status = status;
            res.set_content(body, "application/json");
        });
        // Binding comes before the thread starts, so port_ is known to url() and the wait below
        // ends only when the server is running.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~EchoServer() {
        // stop() makes listen_after_bind() return; without it join() would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v2"; }
    std::string seen_path, seen_body, seen_type, seen_extra;

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

TEST(FiscalHttpPost, SendsBodyAndHeadersAndReturnsAnyStatusWithItsBody) {
    const struct {
        int status;
        std::string body;
    } cases[] = {{200, "{\"ok\": 1}"}, {500, "{\"code\": 9}"}, {401, ""}, {404, "yox"}};
    for (const auto& c : cases) {
        EchoServer server(c.status, c.body);
        const HttpAnswer a = make_http_poster()->post(
            server.url(), "{\"ad\":\"Çay\"}",
            {{"Content-Type", "application/json; charset=utf-8"}, {"X-Kassa", "1"}}, 2.0);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.body, c.body);
        EXPECT_EQ(server.seen_path, "/v2");
        EXPECT_EQ(server.seen_body, "{\"ad\":\"Çay\"}");
        EXPECT_EQ(server.seen_type, "application/json; charset=utf-8");
        EXPECT_EQ(server.seen_extra, "1");
    }
}

TEST(FiscalHttpPost, FailuresCarryTheSystemErrorNumberAndWhetherTheRequestWentOut) {
    // The temporary server is destroyed at the end of its statement, which leaves a port that was
    // just in use and now refuses connections.
    std::string closed_url;
    { closed_url = EchoServer(200, "").url(); }
    try {
        make_http_poster()->post(closed_url, "{}", {}, 2.0);
        ADD_FAILURE() << "a closed port answered";
    } catch (const HttpFailure& f) {
        // These are Linux error numbers: 111 for a refused connection here, 110 for the time limit
        // below.
        EXPECT_EQ(f.error_number, 111);
        EXPECT_FALSE(f.request_sent);
    }
    EchoServer slow(200, "{}", 1.2);
    const auto started = std::chrono::steady_clock::now();
    try {
        make_http_poster()->post(slow.url(), "{}", {}, 0.3);
        ADD_FAILURE() << "a late answer was waited for";
    } catch (const HttpFailure& f) {
        EXPECT_EQ(f.error_number, 110);
        EXPECT_TRUE(f.request_sent);
    }
    // The limit is 0.3 s and the answer takes 1.2 s, so staying under 1.0 s shows that post() gave
    // up by itself.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
              1.0);
    EXPECT_THROW(make_http_poster()->post("https://127.0.0.1/v2", "{}", {}, 1.0),
                 std::invalid_argument);
    // 99999 is above 65535, the highest TCP port.
    EXPECT_THROW(make_http_poster()->post("http://127.0.0.1:99999/v2", "{}", {}, 1.0),
                 std::invalid_argument);
}

TEST(FiscalHttpPost, BrokenBytesBecomeReplacementCharacters) {
    // UTF-8 form of U+FFFD. Each malformed byte in the table yields one of these, so the
    // three-byte surrogate gives three.
    const std::string R = "\xEF\xBF\xBD";
    const struct {
        std::string in, want;
    } cases[] = {
        {"abc", "abc"},
        {"növbə", "növbə"},
        {"N\xF6vb\xE9", "N" + R + "vb" + R},
        {"\xC3", R},                          // cut short
        {"\xC0\xAF", R + R},                  // overlong
        {"\xED\xA0\x80", R + R + R},          // surrogate
        {"\xF4\x90\x80\x80", R + R + R + R},  // above U+10FFFF
        {"😀", "😀"},
        {"\xFF"
         "a",
         R + "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8_repaired(c.in), c.want) << c.in;
}

}  // namespace
}  // namespace varokan::fiscal
