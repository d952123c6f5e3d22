// The support chat window on the main window with a scripted chat service: the message list
// (empty label, new ids only, out-of-order ids, errors, the refresh timer), sending, the
// screenshot, the bubbles' copying and wheel, the hooks' buttons, closing and reopening.
#include "app/support_chat/chat_window.h"

#include <gtest/gtest.h>

#include "app/look/colors.h"
#include "app/screens/remote_help/remote_help.h"
#include "app/screens/remote_help/remote_help_window.h"
#include "app/support_chat/chat_window_open.h"
#include "platform/screen_capture.h"
#include "store/digest.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_net.h"
#include "tests/app/views_window.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/textbox.h"

namespace varokan::app {
namespace {

using Base = varokan::testing::ShellFixture<varokan::testing::ViewsWindow>;
using varokan::testing::texts_under;
using varokan::testing::widgets_under;

// The chat service as the test answers it: every request kept with its callback.
struct ScriptedChat {
    struct Call {
        Record request;
        std::function<void(const Record&)> done;
    };
    std::vector<Call> calls;
    std::vector<Record> requests_of(const std::string& op) const {
        std::vector<Record> out;
        for (const Call& c : calls)
            if (c.request.value("op", "") == op) out.push_back(c.request);
        return out;
    }
    // Answers the oldest unanswered call.
    void answer(const Record& reply) {
        for (Call& c : calls)
            if (c.done) {
                auto fn = std::move(c.done);
                c.done = nullptr;
                fn(reply);
                return;
            }
        ADD_FAILURE() << "no call waits";
    }
    int waiting() const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const Call& c) { return bool(c.done); }));
    }
};

Record msg(const Record& id, const std::string& dir, const std::string& text) {
    Record m{{"dir", dir}, {"text", text}, {"at", "31.12 10:0" + id.dump().substr(0, 1)}};
    if (!id.is_null()) m["id"] = id;
    return m;
}

Record list_of(std::initializer_list<Record> messages) {
    Record r{{"messages", Record::array()}};
    for (const Record& m : messages) r["messages"].push_back(m);
    return r;
}

class SupportChatWindowTest : public Base {
  protected:
    SupportChatWindowTest() : Base("1100x760") {}
    void SetUp() override {
        Base::SetUp();
        varokan::testing::install_fake_net(*window);
        open_own_store();
        loop::settle();
    }
    ChatWindowContext context() {
        ChatWindowContext c = chat_window_context(*window);
        c.chat_call = [this](const Record& r, std::function<void(const Record&)> done) {
            chat.calls.push_back({r, std::move(done)});
        };
        c.chat_token = [this] { return token; };
        c.clear_unread = [this] {
            ++cleared;
            if (clear_fails) throw std::runtime_error("disk dolub");
        };
        c.dash_paint = [this] { ++paints; };
        c.chat_poll = [this] { ++polls; };
        c.window_open = [this](std::weak_ptr<bool> alive) { window_alive = std::move(alive); };
        // The download and remote help of the program's window are set by the tests that
        // want them.
        c.download = nullptr;
        c.remote_help = nullptr;
        return c;
    }
    SupportChatWindow* open(ChatWindowContext c) {
        auto* w = window->make<SupportChatWindow>(std::move(c));
        loop::settle();
        return w;
    }
    SupportChatWindow* open() { return open(context()); }
    static std::vector<std::string> list_texts(SupportChatWindow* w) { return texts_under(w->message_list()); }
    static std::vector<ChatTextView*> views(SupportChatWindow* w) {
        return widgets_under<ChatTextView>(w->message_list());
    }
    static std::string status_text(SupportChatWindow* w) { return text_of(w->status_line()->cget("text")); }
    static std::string status_color(SupportChatWindow* w) { return text_of(w->status_line()->cget("text_color")); }

    ScriptedChat chat;
    std::string token = std::string(43, 't');
    int cleared = 0, paints = 0, polls = 0;
    bool clear_fails = false;
    std::weak_ptr<bool> window_alive;
    bool window_open() const {
        const auto alive = window_alive.lock();
        return alive && *alive;
    }
};

TEST_F(SupportChatWindowTest, TheListDrawsEachIdOnceAndAsksForWhatIsNewerThanTheHighest) {
    SupportChatWindow* w = open();
    EXPECT_EQ(status_text(w), "Yüklənir…");
    ASSERT_EQ(chat.requests_of("list").size(), 1u);
    EXPECT_EQ(chat.calls[0].request, (Record{{"op", "list"}, {"since", 0}, {"files", 1}}));
    chat.answer(list_of({}));
    loop::settle();
    EXPECT_EQ(list_texts(w), (std::vector<std::string>{"Hələ yazışma yoxdur.\nAşağıda sualınızı yazıb «Göndər» basın."}));
    EXPECT_TRUE(w->list_state().empty);
    EXPECT_EQ(status_text(w), "Cavablar özü yenilənir.");
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(paints, 1);
    EXPECT_FALSE(w->list_state().job.empty()) << "the next refresh is armed";

    w->load();
    ASSERT_EQ(chat.calls.size(), 2u);
    EXPECT_EQ(chat.calls[1].request["since"], 0);
    // Out of order, one without an id and one id given as text.
    chat.answer(list_of({msg(7, "out", "Salam, buyurun"), msg(3, "in", "Kassa açılmır"), msg(nullptr, "out", "id-siz"),
                         msg("9", "in", "mətn id")}));
    loop::settle();
    EXPECT_FALSE(w->list_state().empty);
    EXPECT_EQ(views(w).size(), 4u) << "the empty label went and four bubbles came";
    EXPECT_EQ(texts_under(w->message_list()).size(), 4u) << "footers only, no empty label";
    EXPECT_EQ(w->list_state().last, 9);

    w->load();
    EXPECT_EQ(chat.calls.back().request["since"], 9);
    chat.answer(list_of({msg(7, "out", "Salam, buyurun"), msg(nullptr, "out", "yenə id-siz"), msg(9, "out", "9 rəqəm")}));
    loop::settle();
    EXPECT_EQ(views(w).size(), 5u) << "a number 9 is not the text \"9\"; a second message without id counts as drawn";
    EXPECT_EQ(cleared, 3);
    EXPECT_EQ(paints, 3);

    w->load();
    chat.answer(list_of({msg(7, "out", "Salam, buyurun")}));
    loop::settle();
    EXPECT_EQ(views(w).size(), 5u) << "a repeat adds nothing";
    EXPECT_EQ(status_text(w), "Cavablar özü yenilənir.");
    EXPECT_EQ(cleared, 4) << "yet the count is cleared";
    EXPECT_EQ(paints, 4) << "and the dashboard repainted";
}

TEST_F(SupportChatWindowTest, WithoutATokenNothingIsAskedAndAFailedReplyKeepsTheList) {
    token.clear();
    SupportChatWindow* w = open();
    EXPECT_TRUE(chat.calls.empty());
    EXPECT_TRUE(varokan::testing::shows_text(w->message_list(),
                                             "Hələ yazışma yoxdur.\nAşağıda sualınızı yazıb «Göndər» basın."));
    EXPECT_FALSE(w->list_state().job.empty());

    token = std::string(43, 'x');
    w->load();
    chat.answer(list_of({msg(1, "out", "Cavab")}));
    loop::settle();
    ASSERT_EQ(views(w).size(), 1u);
    const std::string job = w->list_state().job;
    clear_fails = true;
    w->load();
    chat.answer(Record{{"error", "İnternet yoxdur"}});
    loop::settle();
    EXPECT_EQ(status_text(w), "✗ İnternet yoxdur");
    EXPECT_EQ(status_color(w), COLOR_RED);
    EXPECT_EQ(views(w).size(), 1u);
    EXPECT_NE(w->list_state().job, job) << "the refresh keeps its rhythm";
    w->load();
    chat.answer(list_of({}));
    loop::settle();
    EXPECT_EQ(status_text(w), "Cavablar özü yenilənir.") << "a failed store of the count is ignored";
    EXPECT_EQ(views(w).size(), 1u);
}

TEST_F(SupportChatWindowTest, SendingWarnsOnNothingKeepsTheInputOnAnErrorAndReloadsOnSuccess) {
    SupportChatWindow* w = open();
    chat.answer(list_of({msg(4, "out", "Salam")}));
    loop::settle();
    w->message_box()->insert("1.0", "   \n\t ");
    w->send();
    EXPECT_EQ(status_text(w), "Mesaj yazın və ya ekran şəkli əlavə edin.");
    EXPECT_EQ(status_color(w), COLOR_AMBER);
    EXPECT_TRUE(chat.requests_of("send").empty());

    w->message_box()->erase("1.0", "end");
    w->message_box()->insert("1.0", "  Kassa [açılmır] $x  \n");
    w->send();
    EXPECT_EQ(status_text(w), "Göndərilir…");
    EXPECT_EQ(text_of(w->send_button()->cget("state")), "disabled");
    w->send();
    ASSERT_EQ(chat.requests_of("send").size(), 1u) << "one message at a time";
    EXPECT_EQ(chat.requests_of("send")[0],
              (Record{{"op", "send"}, {"text", "Kassa [açılmır] $x"}, {"author", "Aysel Quliyeva"}}));
    chat.answer(Record{{"error", "Xəta 500"}});
    loop::settle();
    EXPECT_EQ(status_text(w), "✗ Xəta 500");
    EXPECT_EQ(text_of(w->send_button()->cget("state")), "normal");
    EXPECT_EQ(w->message_box()->get("1.0", "end-1c"), "  Kassa [açılmır] $x  \n");
    EXPECT_EQ(polls, 0);

    const std::string job = w->list_state().job;
    const size_t lists = chat.requests_of("list").size();
    w->send();
    w->message_box()->insert("end", "yazılan");
    chat.answer(Record::object());
    loop::settle();
    EXPECT_EQ(status_text(w), "✓ Göndərildi — Varokan tezliklə cavab verəcək.");
    EXPECT_EQ(status_color(w), COLOR_EMERALD);
    EXPECT_EQ(w->message_box()->get("1.0", "end-1c"), "") << "what was typed meanwhile goes too";
    EXPECT_EQ(polls, 1);
    ASSERT_EQ(chat.requests_of("list").size(), lists + 1) << "reloaded at once";
    EXPECT_EQ(chat.requests_of("list").back()["since"], 4);
    EXPECT_TRUE(w->list_state().job.empty()) << "the pending refresh was cancelled";
    EXPECT_EQ(ui::Tk::get().call({"after", "info"}).find(job), std::string::npos);
    chat.answer(list_of({msg(5, "in", "Kassa [açılmır] $x")}));
    loop::settle();
    EXPECT_EQ(status_text(w), "Cavablar özü yenilənir.");
    EXPECT_EQ(views(w).size(), 2u);
}

TEST_F(SupportChatWindowTest, CtrlEnterSendsWithoutALineBreak) {
    SupportChatWindow* w = open();
    chat.answer(list_of({}));
    ASSERT_TRUE(loop::give_focus(w->message_box()->text_path()));
    w->message_box()->insert("1.0", "Salam");
    ui::Tk::get().call({"event", "generate", w->message_box()->text_path(), "<Control-Return>"});
    loop::settle();
    ASSERT_EQ(chat.requests_of("send").size(), 1u);
    EXPECT_EQ(chat.requests_of("send")[0]["text"], "Salam");
    EXPECT_EQ(w->message_box()->get("1.0", "end-1c"), "Salam");
}

TEST_F(SupportChatWindowTest, AUserWithoutAFullNameSendsAsTheUserName) {
    window->set_signed_in_user(Record{{"username", "admin2"}, {"role", "Admin"}, {"full_name", ""}});
    SupportChatWindow* w = open();
    w->message_box()->insert("1.0", "x");
    w->send();
    ASSERT_EQ(chat.requests_of("send").size(), 1u);
    EXPECT_EQ(chat.requests_of("send")[0]["author"], "admin2");
}

// The capture as the test gives it: a picture of the asked size, or a failure.
struct FakeCapture {
    int calls = 0;
    bool fails = false;
    bool chat_shown_while_capturing = true;
    int x = -1, y = -1, w = 0, h = 0;
    std::function<bool()> chat_shown;
    platform::RgbImage operator()(int ax, int ay, int aw, int ah) {
        ++calls;
        x = ax, y = ay, w = aw, h = ah;
        chat_shown_while_capturing = chat_shown && chat_shown();
        if (fails) throw std::runtime_error("Ekran oxunmadı");
        platform::RgbImage img(1920, 1080);
        for (size_t i = 0; i < img.rgb.size(); ++i) img.rgb[i] = static_cast<uint8_t>(i * 7);
        return img;
    }
};

TEST_F(SupportChatWindowTest, TheScreenshotIsTakenWithTheChatHiddenAndGoesWithTheNextMessage) {
    auto capture = std::make_shared<FakeCapture>();
    ChatWindowContext c = context();
    c.capture = [capture](int x, int y, int w, int h) { return (*capture)(x, y, w, h); };
    SupportChatWindow* w = open(c);
    capture->chat_shown = [w] { return w->state() != "withdrawn"; };
    chat.answer(list_of({}));
    w->shot();
    EXPECT_EQ(w->state(), "withdrawn");
    EXPECT_EQ(capture->calls, 0) << "the capture waits 350 ms";
    ASSERT_TRUE(run_until([&] { return capture->calls == 1 && w->state() != "withdrawn"; }, 3000));
    EXPECT_FALSE(capture->chat_shown_while_capturing);
    EXPECT_EQ(capture->x, window->root_x());
    EXPECT_EQ(capture->w, window->width());
    EXPECT_EQ(capture->h, window->height());
    ASSERT_TRUE(w->compose().img.has_value());
    const std::string first = *w->compose().img;
    EXPECT_EQ(ui::declared_picture_size(first), std::make_pair(1600LL, 900LL));
    EXPECT_EQ(w->attachment_bar()->manager(), "pack");
    EXPECT_EQ(text_of(w->attachment_label()->cget("text")),
              "📷 Ekran şəkli əlavə olundu (" + std::to_string(first.size() / 1024) + " KB)");
    EXPECT_EQ(tk({"focus", "-lastfor", w->path()}), w->message_box()->text_path());
    w->message_box()->insert("1.0", "Ekrandakı xətaya baxın");
    loop::wait(50);
    loop::screenshot("support_chat_picture_attached", w->path());
    w->message_box()->erase("1.0", "end");

    capture->fails = true;
    w->shot();
    ASSERT_TRUE(run_until([&] { return capture->calls == 2 && w->state() != "withdrawn"; }, 3000));
    EXPECT_EQ(status_text(w), "✗ Ekran şəkli alınmadı: Ekran oxunmadı");
    EXPECT_EQ(*w->compose().img, first) << "the earlier picture stays";
    EXPECT_EQ(w->attachment_bar()->manager(), "pack");

    w->send();  // the picture alone
    ASSERT_EQ(chat.requests_of("send").size(), 1u);
    const Record sent = chat.requests_of("send")[0];
    EXPECT_EQ(sent["text"], "");
    EXPECT_EQ(base64_decode(sent["img"].get<std::string>()), first);
    chat.answer(Record::object());
    loop::settle();
    EXPECT_FALSE(w->compose().img.has_value());
    EXPECT_EQ(w->attachment_bar()->manager(), "");
}

TEST_F(SupportChatWindowTest, TheRemoveButtonDropsThePictureAndNoCaptureNeverHidesTheWindow) {
    ChatWindowContext c = context();
    c.capture = nullptr;
    SupportChatWindow* w = open(c);
    w->shot();
    EXPECT_NE(w->state(), "withdrawn");
    EXPECT_EQ(status_text(w).rfind("✗ Ekran şəkli alınmadı", 0), 0u) << status_text(w);
    EXPECT_EQ(status_color(w), COLOR_RED);

    auto capture = std::make_shared<FakeCapture>();
    ChatWindowContext c2 = context();
    c2.capture = [capture](int x, int y, int w, int h) { return (*capture)(x, y, w, h); };
    w->destroy();
    w = open(c2);
    w->shot();
    ASSERT_TRUE(run_until([&] { return w->compose().img.has_value() && w->state() != "withdrawn"; }, 3000));
    ui::Button* remove = nullptr;
    for (auto* b : widgets_under<ui::Button>(w->attachment_bar())) remove = b;
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(text_of(remove->cget("text")), "✕ götür");
    remove->invoke();
    EXPECT_FALSE(w->compose().img.has_value());
    EXPECT_EQ(w->attachment_bar()->manager(), "");
}

TEST_F(SupportChatWindowTest, BubblesSitByDirectionSizeTheirTextAndShowNotesFilesAndFooters) {
    std::vector<Record> downloads;
    ChatWindowContext c = context();
    c.download = [&](const Record& m, SupportChatWindow& parent, ChatWindowContext::Status status) {
        downloads.push_back(m);
        EXPECT_TRUE(status("Yüklənir: a.pdf…", "#777777"));
        EXPECT_EQ(&parent, open_chat_window(*window));
    };
    SupportChatWindow* w = open(c);
    const std::string long_line = "Bu cavab uzundur və bir neçə sətrə bölünməlidir, çünki qırx altı simvoldan çoxdur.";
    chat.answer(list_of({
        Record{{"id", 1}, {"dir", "in"}, {"text", "a"}, {"at", ""}, {"seen", true}},
        Record{{"id", 2}, {"text", "bir\niki\nüç"}, {"at", "10:02"}},
        Record{{"id", 3}, {"dir", "out"}, {"text", long_line}, {"file", {{"name", "hesab.pdf"}, {"size", 1572864}}}},
        Record{{"id", 4}, {"dir", "in"}, {"img", 1}, {"at", "10:04"}},
        Record{{"id", 5}, {"dir", "out"}, {"file", "adsız"}},
    }));
    loop::wait(ChatTextView::FIT_MS + 60);
    const std::vector<ChatTextView*> v = views(w);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0]->columns(), 4);
    EXPECT_EQ(v[0]->call("cget", {"-height"}), "1");
    EXPECT_EQ(v[0]->call("cget", {"-state"}), "disabled");
    EXPECT_EQ(v[1]->call("cget", {"-height"}), "3");
    EXPECT_EQ(v[2]->columns(), 46);
    EXPECT_GE(ui::to_int(v[2]->call("cget", {"-height"})), 2) << "the long line wraps";
    // Own messages on the right in the accent colour, support's on the left.
    auto box_of = [](ChatTextView* t) { return t->parent(); };
    EXPECT_EQ(box_of(v[0])->cget("fg_color"), COLOR_EMERALD);
    EXPECT_EQ(v[0]->call("cget", {"-fg"}), "white");
    EXPECT_NE(ui::Tk::get().call({"pack", "info", box_of(v[0])->outer()}).find("-side right"), std::string::npos);
    EXPECT_NE(ui::Tk::get().call({"pack", "info", box_of(v[1])->outer()}).find("-side left"), std::string::npos);

    const std::vector<std::string> texts = texts_under(w->message_list());
    const std::vector<std::string> want{"  ✓✓",
                                        "Varokan  •  10:02",
                                        "📎  hesab.pdf   (1.5 MB)   ⬇ Yüklə",
                                        "Varokan  •  ",
                                        "📷 ekran şəkli",
                                        "10:04  ✓",
                                        "Varokan  •  "};
    EXPECT_EQ(texts, want) << "a file that is no record gets no button, only its footer";
    loop::screenshot("support_chat_bubbles", w->path());
    for (auto* b : widgets_under<ui::Button>(w->message_list())) b->invoke();
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0]["id"], 3);
    EXPECT_EQ(status_text(w), "Yüklənir: a.pdf…");

    // Without the hook a file has no button.
    w->destroy();
    w = open();
    chat.answer(list_of({Record{{"id", 3}, {"text", "x"}, {"file", {{"name", "hesab.pdf"}}}}}));
    loop::settle();
    EXPECT_TRUE(widgets_under<ui::Button>(w->message_list()).empty());
}

TEST_F(SupportChatWindowTest, CopyingTakesTheSelectionOrTheWholeMessage) {
    SupportChatWindow* w = open();
    chat.answer(list_of({Record{{"id", 1}, {"text", "Kod: AZ-4471 hazırdır"}}}));
    loop::wait(ChatTextView::FIT_MS + 30);
    ChatTextView* t = views(w).at(0);

    t->copy();
    EXPECT_EQ(ui::clipboard_get(), "Kod: AZ-4471 hazırdır") << "no selection: the whole message";
    EXPECT_EQ(status_text(w), "✓ Kopyalandı");
    EXPECT_EQ(status_color(w), COLOR_EMERALD);

    t->menu(window->root_x() + 10, window->root_y() + 10);
    ui::TkWidget* m = t->last_menu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->call("entrycget", {"0", "-label"}), "📋  Seçiləni kopyala    Ctrl+C");
    EXPECT_EQ(m->call("entrycget", {"0", "-state"}), "disabled");
    EXPECT_EQ(m->call("entrycget", {"1", "-label"}), "📄  Bütün mesajı kopyala");
    m->call("unpost");

    t->call("tag", {"add", "sel", "1.5", "1.12"});
    w->status("", "#000000");
    ASSERT_TRUE(loop::give_focus(t->path()));
    ui::Tk::get().call({"event", "generate", t->path(), "<Control-c>"});
    loop::settle();
    EXPECT_EQ(ui::clipboard_get(), "AZ-4471");
    EXPECT_EQ(status_text(w), "✓ Kopyalandı");
    t->menu(window->root_x() + 10, window->root_y() + 10);
    EXPECT_EQ(t->last_menu()->call("entrycget", {"0", "-state"}), "normal");
    t->last_menu()->call("invoke", {"1"});
    EXPECT_EQ(ui::clipboard_get(), "Kod: AZ-4471 hazırdır");
    t->last_menu()->call("unpost");

    // A double click selects the word under the pointer, and the word is copied.
    t->call("tag", {"remove", "sel", "1.0", "end"});
    const auto box = ui::split_list(t->call("bbox", {"1.10"}));
    ASSERT_EQ(box.size(), 4u);
    ui::Tk& tk = ui::Tk::get();
    w->status("", "#000000");
    for (int click = 0; click < 2; ++click)
        for (const char* ev : {"<ButtonPress-1>", "<ButtonRelease-1>"})
            tk.call({"event", "generate", t->path(), ev, "-x", box[0], "-y", box[1]});
    loop::wait(20);
    EXPECT_EQ(ui::clipboard_get(), "4471") << "only the word";
    EXPECT_EQ(status_text(w), "✓ Kopyalandı");
}

TEST_F(SupportChatWindowTest, TheWheelOverATextMovesTheListAndNotTheText) {
    SupportChatWindow* w = open();
    Record reply = list_of({});
    for (int i = 1; i <= 30; ++i) reply["messages"].push_back(Record{{"id", i}, {"text", "Mesaj " + std::to_string(i)}});
    chat.answer(reply);
    loop::wait(SupportChatWindow::SCROLL_MS + 60);
    EXPECT_NEAR(w->message_list()->view().second, 1.0, 1e-6) << "the list is at its end";
    ChatTextView* t = views(w).back();
    ui::Tk::get().call({"event", "generate", t->path(), "<MouseWheel>", "-delta", 240});
    loop::settle();
    const double up = w->message_list()->view().second;
    EXPECT_LT(up, 1.0);
    ui::Tk::get().call({"event", "generate", t->path(), "<MouseWheel>", "-delta", 60});
    loop::settle();
    EXPECT_DOUBLE_EQ(w->message_list()->view().second, up) << "less than a notch moves nothing";
    EXPECT_EQ(t->call("yview"), "0.0 1.0");
}

TEST_F(SupportChatWindowTest, OnlyAnAdministratorOpensOneWindowThatEscapeCloses) {
    window->set_signed_in_user(Record{{"username", "kassa1"}, {"role", "Kassir"}, {"full_name", "Nigar"}});
    window->_vr_chat();
    loop::settle();
    EXPECT_EQ(open_chat_window(*window), nullptr);

    window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel"}});
    window->_vr_chat();
    loop::settle();
    SupportChatWindow* w = open_chat_window(*window);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), "Varokan ilə yazışma");
    EXPECT_EQ(varokan::testing::widgets_under<ui::Button>(w).size(), 4u)
        << "screenshot, remove, remote help and send: the program's window has the remote-help button";
    w->message_box()->insert("1.0", "yarımçıq");
    w->withdraw();
    loop::settle();
    window->_vr_chat();
    loop::settle();
    EXPECT_EQ(open_chat_window(*window), w) << "the same window comes forward";
    EXPECT_EQ(w->state(), "normal");
    EXPECT_EQ(w->message_box()->get("1.0", "end-1c"), "yarımçıq") << "and nothing in it changes";

    ui::Tk::get().call({"event", "generate", w->path(), "<Escape>"});
    loop::settle();
    EXPECT_EQ(open_chat_window(*window), nullptr);
    window->_vr_chat();
    loop::settle();
    ASSERT_NE(open_chat_window(*window), nullptr);
    EXPECT_EQ(open_chat_window(*window)->message_box()->get("1.0", "end-1c"), "") << "a fresh window";

    // Its remote-help button opens the remote-help window of the main window.
    for (auto* b : varokan::testing::widgets_under<ui::Button>(open_chat_window(*window)))
        if (text_of(b->cget("text")) == "🖥  Uzaqdan kömək") b->invoke();
    loop::settle();
    ASSERT_NE(window->remote_help().window(), nullptr);
    EXPECT_TRUE(window->remote_help().window()->exists());
}

TEST_F(SupportChatWindowTest, ARemoteHelpHookGetsItsButtonAndTheChatWindow) {
    ChatWindowContext c = context();
    SupportChatWindow* asked = nullptr;
    c.remote_help = [&](SupportChatWindow& parent) { asked = &parent; };
    SupportChatWindow* w = open(c);
    ui::Button* help = nullptr;
    for (auto* b : widgets_under<ui::Button>(w))
        if (text_of(b->cget("text")) == "🖥  Uzaqdan kömək") help = b;
    ASSERT_NE(help, nullptr);
    help->invoke();
    EXPECT_EQ(asked, w);
}

TEST_F(SupportChatWindowTest, AReplyAfterClosingDrawsNothingAndTheServiceIsToldOfBoth) {
    SupportChatWindow* w = open();
    EXPECT_TRUE(window_open());
    // Destroying a child (the list being cleared) is no closing.
    chat.answer(list_of({msg(1, "out", "x")}));
    loop::settle();
    w->load(true);
    chat.answer(list_of({msg(1, "out", "x")}));
    loop::settle();
    EXPECT_TRUE(window_open());
    w->message_box()->insert("1.0", "salam");
    w->send();
    w->load();
    w->destroy();
    EXPECT_FALSE(window_open());
    const int paints_before = paints;
    chat.answer(Record::object());
    chat.answer(list_of({msg(2, "out", "gec")}));
    loop::settle();
    EXPECT_EQ(paints, paints_before);
    EXPECT_EQ(polls, 0);
    EXPECT_EQ(chat.waiting(), 0);
    EXPECT_EQ(chat.calls.size(), 4u) << "no reload, no refresh";
}

TEST_F(SupportChatWindowTest, TheCaptureReadsTheDesktopAndLeavesWhatLiesOutsideItBlack) {
    ui::Tk& tk = ui::Tk::get();
    tk.call({"toplevel", ".red", "-bg", "#ff0000", "-width", 200, "-height", 200});
    tk.call({"wm", "overrideredirect", ".red", 1});
    tk.call({"wm", "geometry", ".red", "200x200+0+0"});
    tk.call({"raise", ".red"});
    ASSERT_TRUE(run_until([&] { return tk.call({"winfo", "ismapped", ".red"}) == "1"; }, 3000, 5));
    loop::wait(100);
    const std::string screen = tk.call({"winfo", "screen", "."});
    const platform::RgbImage half = platform::capture_area(-50, -50, 100, 100, screen);
    ASSERT_EQ(half.width, 100);
    ASSERT_EQ(half.height, 100);
    const uint8_t* outside = half.at(10, 10);
    const uint8_t* inside = half.at(80, 80);
    EXPECT_EQ(std::vector<int>(outside, outside + 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(std::vector<int>(inside, inside + 3), (std::vector<int>{255, 0, 0}));
    const int sw = ui::to_int(tk.call({"winfo", "screenwidth", "."}));
    const platform::RgbImage beyond = platform::capture_area(sw + 10, 0, 20, 20, screen);
    EXPECT_EQ(beyond.rgb, std::vector<uint8_t>(20 * 20 * 3, 0));
    EXPECT_THROW(platform::capture_area(0, 0, 0, 10, screen), std::runtime_error);
    tk.call({"destroy", ".red"});
}

}  // namespace
}  // namespace varokan::app
