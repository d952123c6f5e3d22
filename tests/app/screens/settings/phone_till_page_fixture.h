// The phone till page on the retail window with its own store: fake network services
// that count the starts and stops and name the phones online, this computer's addresses
// set by the test, and helpers that find the page's labels, switch and buttons.
#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/net_services.h"
#include "app/screens/settings/mobile/phone_till_page.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_client.h"
#include "tests/app/screens/settings/own_store_page_test.h"
#include "tests/app/widget_walk.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/switch.h"
#include "ui/tcl.h"

namespace varokan::app {

// A LAN client's store: the shop's settings are the server's, this computer runs nothing.
class LanClientStore : public testing::FakeClient {
  public:
    using FakeClient::FakeClient;
    bool is_local() const override { return false; }
};

// The services the page switches, counting what it asks.
class FakePhoneServices : public NullNetServices {
  public:
    std::string _start_mobile_now(StoreInterface&) override {
        ++starts;
        running = fail.empty();
        return fail;
    }
    void _stop_mobile() override {
        ++stops;
        running = false;
    }
    bool _mobile_running() const override { return running; }
    void _lan_join_code(const std::string& code) override { lan_code = code; }
    std::set<std::string> _mobile_online() const override { return online; }
    std::set<std::string> online;
    int starts = 0, stops = 0;
    bool running = false;
    std::string fail, lan_code;
};

class PhoneTillPageTest : public testing_pages::OwnStorePageTest {
  protected:
    void SetUp() override {
        OwnStorePageTest::SetUp();
        phone_till_page_links().local_ips = [this] { return ips; };
        phone_till_page_links().services = [this]() -> NetServices* { return &services; };
    }
    void TearDown() override {
        OwnStorePageTest::TearDown();
        phone_till_page_links() = {};
    }
    DataStore& db() { return *dynamic_cast<DataStore*>(window->shop_store()); }
    PhoneTillPage& open_page() { return open_on<PhoneTillPage>(*window, "mobile"); }
    // The texts of every label on the page, in the order they were made.
    std::vector<std::string> label_texts() {
        std::vector<std::string> out;
        for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(body)) out.push_back(text_of(l->cget("text")));
        return out;
    }
    bool shows(const std::string& text) {
        for (const std::string& t : label_texts())
            if (t == text) return true;
        return false;
    }
    // The last widget of type T on the page whose text is `text`, or null.
    template <class T>
    T* with_text(const std::string& text) {
        T* found = nullptr;
        for (T* w : varokan::testing::widgets_under<T>(body))
            if (text_of(w->cget("text")) == text) found = w;
        return found;
    }
    ui::Label* label_with(const std::string& text) { return with_text<ui::Label>(text); }
    ui::Button* button(const std::string& text) { return with_text<ui::Button>(text); }
    ui::Widget* the_switch() { return first_under<ui::Switch>(body); }
    // The settings row titled `title` (its title label sits in the row's left frame), or null.
    ui::Widget* row_of(const std::string& title) {
        ui::Label* l = label_with(title);
        return l ? l->parent()->parent() : nullptr;
    }
    // The first widget of type T in `w`, or null.
    template <class T>
    static T* first_under(ui::Widget* w) {
        const std::vector<T*> all = varokan::testing::widgets_under<T>(w);
        return all.empty() ? nullptr : all.front();
    }
    void click(ui::Widget* w) {
        ASSERT_TRUE(w);
        for (const char* e : {"<Enter>", "<ButtonPress-1>", "<ButtonRelease-1>"})
            ui::Tk::get().call({"event", "generate", w->path(), e, "-x", 5, "-y", 5});
        loop::settle();
    }

    // What zbarimg reads from the QR codes of the picture `shot`, one text a line.
    static std::string qr_texts(const std::string& shot) {
        std::array<char, 512> buf{};
        std::string read;
        FILE* p = ::popen(("zbarimg -q --raw '" + shot + "' 2>/dev/null").c_str(), "r");
        if (!p) return read;
        while (fgets(buf.data(), buf.size(), p)) read += buf.data();
        ::pclose(p);
        return read;
    }

    std::vector<std::string> ips{"192.168.1.20", "10.0.0.4"};
    FakePhoneServices services;
};

}  // namespace varokan::app
