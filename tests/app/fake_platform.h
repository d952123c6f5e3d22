// Operating-system facilities that touch nothing outside the test: each records what it was
// asked and answers from the test's settings. `bundle()` gives the system's own bundle
// with the fakes in place; a test hands it to the window with set_os.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "platform/autostart.h"
#include "platform/browser.h"
#include "platform/monitors.h"
#include "platform/platform.h"
#include "platform/title_bar.h"
#include "platform/window_paint.h"

namespace varokan::testing {

class FakeTitleBar final : public platform::TitleBar {
  public:
    void _windows_set_titlebar_color(const platform::NativeWindow&,
                                     const std::string& color_mode) override {
        modes.push_back(color_mode);
    }
    std::vector<std::string> modes;
};

// Notes the id of every window handed to the window system; `refuse` makes it fail.
class FakeWindowPaint final : public platform::WindowPaint {
  public:
    void flush(const platform::NativeWindow& window) override {
        flushed.push_back(window.id());
        if (refuse) throw std::runtime_error("çəkilmədi");
    }
    std::vector<std::uint64_t> flushed;
    bool refuse = false;
};

class FakeMonitors final : public platform::Monitors {
  public:
    platform::ScreenSize screen_size(const platform::NativeWindow&) override { return size; }
    std::vector<platform::MonitorArea> monitor_list(const platform::NativeWindow&) override {
        ++listed;
        return heads;
    }
    platform::ScreenSize size{1600, 1000};
    std::vector<platform::MonitorArea> heads;  // the desktop's monitors; none: not listed
    int listed = 0;                            // how often the monitors were asked for
};

class FakeBrowser final : public platform::Browser {
  public:
    // Notes the address; `refuse_urls` makes the opening fail (no browser could start).
    bool open_url(const std::string& url) override {
        opened.push_back(url);
        return !refuse_urls;
    }
    // Notes the page; `refuse_pages` makes the opening fail.
    bool open_local_page(const std::string& path) override {
        pages.push_back(path);
        return !refuse_pages;
    }
    // With `opening` set, a watched page gets it: the test says later how the opener ended.
    std::shared_ptr<platform::PageOpening> open_local_page_watched(const std::string& path) override {
        if (!opening) return Browser::open_local_page_watched(path);
        pages.push_back(path);
        return opening;
    }
    // Notes an application's link; it opens only while `app_registered` is set.
    bool open_app_link(const std::string& url) override {
        app_links.push_back(url);
        return app_registered;
    }
    std::vector<std::string> opened;
    std::vector<std::string> pages;
    std::vector<std::string> app_links;
    bool app_registered = false;
    bool refuse_pages = false;
    bool refuse_urls = false;
    std::shared_ptr<platform::PageOpening> opening;
};

// Entries kept in memory under their names; `broken` makes every change fail.
class FakeAutostart final : public platform::Autostart {
  public:
    std::string running_program() const override { return program; }
    std::string command(const std::vector<std::string>& argv) const override {
        std::string line;
        for (const auto& word : argv) line += (line.empty() ? "" : " ") + word;
        return line;
    }
    bool enabled(const std::string& name) const override { return entries.count(name) > 0; }
    void enable(const std::string& name, const std::vector<std::string>& argv) override {
        if (broken) throw std::runtime_error("yazılmadı");
        entries[name] = command(argv);
    }
    void disable(const std::string& name) override {
        if (broken) throw std::runtime_error("silinmədi");
        entries.erase(name);
    }
    std::string program = "/opt/varokan/market";
    std::map<std::string, std::string> entries;
    bool broken = false;
};

class FakePlatform {
  public:
    platform::Platform bundle() {
        platform::Platform os = platform::system_platform();
        os.autostart = &autostart;
        os.browser = &browser;
        os.monitors = &monitors;
        os.title_bar = &title_bar;
        os.paint = &paint;
        return os;
    }
    FakeAutostart autostart;
    FakeBrowser browser;
    FakeMonitors monitors;
    FakeTitleBar title_bar;
    FakeWindowPaint paint;
};

}  // namespace varokan::testing
