// A real market store, the fake maker site on 127.0.0.1 over TLS as the program's site, and
// the window's timer as a queue the test runs: the background uploads' tests start a send,
// `settle` runs the polls until the worker's outcome is recorded.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store/clock.h"
#include "tests/app/queued_timer.h"
#include "store/installation.h"
#include "tests/maker_site/fake_maker_site.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {

inline std::string repeat_text(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

inline void site_json(httplib::Response& res, const std::string& body, int status = 200) {
    res.status = status;
    res.set_content(body, "application/json");
}

class SiteUploadTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        site.use();  // the store module's start set the installation's own site
        open("market");
        set_fake_now(local_time(2025, 3, 15, 14, 20, 5));
        store->set_meta("business_name", "  Günəş Market ");
        shop = store.get();
    }
    void TearDown() override {
        set_fake_now(std::nullopt);
        StoreTest::TearDown();
    }
    // The window's timer: what is scheduled waits here until `settle`.
    std::function<void(int, std::function<void()>)> schedule() { return timer.schedule(); }
    std::function<StoreInterface*()> store_now() {
        return [this] { return shop; };
    }
    void settle() { timer.settle(); }
    // A callback of a run by hand, noting "ok|text" or "fail|text".
    std::function<void(bool, const std::string&)> note() {
        return [this](bool ok, const std::string& text) {
            outcomes.push_back((ok ? "ok|" : "fail|") + text);
        };
    }
    std::string meta(const char* key) { return text_of(store->get_meta(key, "")); }
    size_t requests() { return site.received().size(); }

    net::testing_site::FakeMakerSite site;
    StoreInterface* shop = nullptr;
    QueuedTimer timer;
    std::vector<int>& delays = timer.delays;
    std::vector<std::string> outcomes;
};

}  // namespace varokan::testing
