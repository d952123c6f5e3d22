// The support chat window of the program against a fake chat site over TLS: a text and a
// screenshot of the real screen sent, support's replies drawn as they come with the 15 s
// refresh, the unread count cleared, and the chat service told while the window is open.
#include <gtest/gtest.h>

#include <chrono>

#include "app/lifecycle/lan_server_start.h"
#include "app/support_chat/chat_service.h"
#include "app/support_chat/chat_window_open.h"
#include "store/digest.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/support_chat/fake_chat_site.h"
#include "tests/app/views_window.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "ui/images.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/textbox.h"

namespace varokan::app {
namespace {

using Base = varokan::testing::ShellFixture<varokan::testing::ViewsWindow>;

class SupportChatSite : public Base {
  protected:
    SupportChatSite() : Base("1100x760") {}
    void SetUp() override {
        Base::SetUp();
        site.use();
        // The store must be open before the meta values below are written to it.
        open_own_store();
        window->set_net_services(std::make_unique<LanServerServices>(*window));
        store().set_meta("chat_token", std::string(43, 'k'));
        // Not zero at the start, so the test can see the count being cleared.
        store().set_meta("chat_unread", "3");
        store().set_meta("business_name", "Ləman Market");
        loop::settle();
    }
    StoreInterface& store() { return *window->shop_store(); }
    // The cast is to a reference, so it throws std::bad_cast if the window holds other services
    // than those SetUp installed.
    ChatService& service() { return dynamic_cast<LanServerServices&>(window->net_services()).chat(); }
    bool shows(SupportChatWindow* w, const std::string& text) {
        // Compares the whole text of each bubble. "end-1c" leaves out the newline that a Tk text
        // widget keeps at its end; with it no text would match.
        for (ChatTextView* t : varokan::testing::widgets_under<ChatTextView>(w->message_list()))
            if (t->call("get", {"1.0", "end-1c"}) == text) return true;
        return false;
    }
    std::string status(SupportChatWindow* w) { return text_of(w->status_line()->cget("text")); }

    varokan::testing_chat::FakeChatSite site;
};

TEST_F(SupportChatSite, ATextAndAScreenshotGoOutAndRepliesComeWithTheRefresh) {
    site.support_says("Salam! Sizə necə kömək edək?");
    window->_vr_chat();
    SupportChatWindow* w = open_chat_window(*window);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(service().window_open());
    // Waits for the first list to be drawn, as clearing the count depends on support's messages
    // having arrived.
    ASSERT_TRUE(run_until([&] { return shows(w, "Salam! Sizə necə kömək edək?"); }, 20000, 5));
    EXPECT_EQ(text_of(store().get_meta("chat_unread", "")), "0");
    EXPECT_EQ(status(w), "Cavablar özü yenilənir.");

    w->message_box()->insert("1.0", "Çek printeri kağızı kəsmir");
    w->send();
    ASSERT_TRUE(run_until([&] { return shows(w, "Çek printeri kağızı kəsmir"); }, 20000, 5));
    const auto sends = site.hits_of("send");
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].request["text"], "Çek printeri kağızı kəsmir");
    EXPECT_EQ(sends[0].request["author"], "Aysel Quliyeva");
    EXPECT_EQ(sends[0].request["shop"], "Ləman Market");
    // A text without a picture goes out without the img key, not with an empty one.
    EXPECT_FALSE(sends[0].request.contains("img"));
    EXPECT_TRUE(service().polling()) << "the unread check runs once this computer wrote";

    // The screenshot of the real screen inside the main window.
    w->shot();
    // The chat window is withdrawn while the screen is taken, so the wait is for the picture and
    // for the window being back, before send() is called on it.
    ASSERT_TRUE(run_until([&] { return w->compose().img.has_value() && w->state() != "withdrawn"; }, 5000, 5))
        << status(w);
    w->send();
    // The site notes the request before the window handles the reply; the emptied picture shows
    // that the window is done too.
    ASSERT_TRUE(run_until([&] { return site.hits_of("send").size() == 2 && !w->compose().img; }, 20000, 5));
    const Record shot = site.hits_of("send")[1].request;
    EXPECT_EQ(shot["text"], "");
    const std::optional<std::string> jpeg = base64_decode(shot["img"].get<std::string>());
    ASSERT_TRUE(jpeg.has_value());
    // The picture covers the main window only. At a width of 1100 it is under the 1600 limit, so
    // its size must match the window's exactly.
    EXPECT_EQ(ui::declared_picture_size(*jpeg),
              std::make_pair(static_cast<long long>(window->width()), static_cast<long long>(window->height())));
    ASSERT_TRUE(run_until(
        [&] {
            for (const std::string& t : varokan::testing::texts_under(w->message_list()))
                if (t == "📷 ekran şəkli") return true;
            return false;
        },
        20000, 5));

    // A reply of support shows with the next refresh, 15 s after the last list.
    run_until([] { return false; }, 500, 5);
    const auto asked = std::chrono::steady_clock::now();
    const size_t lists = site.hits_of("list").size();
    site.support_says("Printerin parametrlərini yoxlayaq", "qeyd.txt", "bir iki");
    ASSERT_TRUE(run_until([&] { return shows(w, "Printerin parametrlərini yoxlayaq"); }, 20000, 5));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    // The refresh comes 15 s after the last list, and part of that had passed when the clock
    // started, hence a lower bound under 15 and some room above for a slow run.
    EXPECT_GT(waited, 13.0);
    EXPECT_LT(waited, 17.5);
    // Exactly one list more: the reply came with the regular refresh and not through extra
    // requests.
    EXPECT_EQ(site.hits_of("list").size(), lists + 1);
    // last already counts the new message. The request was sent before it arrived, so it asked
    // from the number one lower and got only what was new.
    EXPECT_EQ(site.hits_of("list").back().request["since"], w->list_state().last - 1);
    EXPECT_EQ(text_of(store().get_meta("chat_unread", "")), "0");
    loop::wait(100);
    const std::string png = loop::screenshot("support_chat_window", w->path());
    EXPECT_TRUE(std::filesystem::exists(png));

    // Closing the window must also tell the service; while it counts as open, the unread check
    // asks nothing.
    w->destroy();
    EXPECT_FALSE(service().window_open());
}

TEST_F(SupportChatSite, TheProgramEndingWithTheChatOpenEndsQuietly) {
    window->_vr_chat();
    SupportChatWindow* w = open_chat_window(*window);
    ASSERT_NE(w, nullptr);
    // Waits until the first list is done, so the program ends with the chat idle between two
    // refreshes.
    ASSERT_TRUE(run_until([&] { return status(w) == "Cavablar özü yenilənir."; }, 20000, 5));
    EXPECT_TRUE(service().window_open());
    // Destroys the main window while the chat is still open, so w must not be used after this. The
    // test passes if that ends without a crash or an exception.
    window.reset();  // the chat window ends with the main window, after its services
    SUCCEED();
}

}  // namespace
}  // namespace varokan::app
