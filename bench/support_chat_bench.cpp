// The support chat window opened in the real retail window on a conversation of 300 messages
// (the service's reply given at once, so the figure is the window's own work): built, every
// bubble laid out and every text view measured. Beside its floor in the same run: a plain
// toplevel with 300 plain Tk text widgets holding the same texts, each measured the same way.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <string>

#include "app/support_chat/chat_window_open.h"
#include "retail_bench_window.h"
#include "ui/fonts.h"
#include "ui/scrollable_frame.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int MESSAGES = 300;

std::string chat_bench_text(int i) {
    std::string t = "Mesaj " + std::to_string(i) + ": kassada çek çap olunmur, printer işıqları yanır.";
    if (i % 3 == 0) t += "\nİkinci sətir: kod AZ-" + std::to_string(1000 + i);
    if (i % 7 == 0) t += " Bu mesaj uzundur və bir neçə sətrə bölünür, çünki qırx altı simvoldan çoxdur.";
    return t;
}

Record chat_bench_reply() {
    Record r{{"messages", Record::array()}};
    for (int i = 1; i <= MESSAGES; ++i)
        r["messages"].push_back(Record{{"id", i},
                                       {"dir", i % 2 ? "in" : "out"},
                                       {"text", chat_bench_text(i)},
                                       {"at", "31.12 10:00"},
                                       {"seen", true}});
    return r;
}

struct ChatBench : RetailBenchWindow {
    Record reply = chat_bench_reply();
    ChatBench() : RetailBenchWindow("support_chat_bench", [](DataStore&) {}) { settle(); }
    app::ChatWindowContext context() {
        app::ChatWindowContext c = app::chat_window_context(*window);
        c.chat_token = [] { return std::string(43, 'k'); };
        c.chat_call = [this](const Record&, std::function<void(const Record&)> done) { done(reply); };
        c.clear_unread = [] {};
        c.window_open = [](std::weak_ptr<bool>) {};
        return c;
    }
};

ChatBench* g_chat = nullptr;

void BM_ChatWindow300(benchmark::State& state) {
    app::SupportChatWindow* w = nullptr;
    time_openings(
        state,
        [&] {
            w = g_chat->window->make<app::SupportChatWindow>(g_chat->context());
            w->fit_pending();
            ui::Tk::get().update_idletasks();
        },
        [&] { w->destroy(); });
    state.counters["messages"] = MESSAGES;
}

// The floor: 300 plain text widgets with the same texts, read-only, each measured once.
void BM_PlainTkTexts300(benchmark::State& state) {
    ui::Tk& tk = ui::Tk::get();
    const std::string font = ui::plain_font(11, false, 1.0);
    time_openings(
        state,
        [&] {
            tk.call({"toplevel", ".floor"});
            tk.call({"wm", "geometry", ".floor", "600x680"});
            for (int i = 1; i <= MESSAGES; ++i) {
                const std::string t = ".floor.t" + std::to_string(i);
                tk.call({"text", t, "-wrap", "word", "-width", 46, "-height", 1, "-font", font, "-bd", 0});
                tk.call({t, "insert", "1.0", chat_bench_text(i)});
                tk.call({t, "configure", "-state", "disabled"});
                tk.call({"pack", t, "-anchor", i % 2 ? "e" : "w", "-padx", 12, "-pady", 3});
            }
            tk.update_idletasks();
            for (int i = 1; i <= MESSAGES; ++i) {
                const std::string t = ".floor.t" + std::to_string(i);
                tk.call({t, "configure", "-height", tk.call({t, "count", "-displaylines", "1.0", "end"})});
            }
            tk.update_idletasks();
        },
        [&] { tk.call({"destroy", ".floor"}); });
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<ChatBench>(
        argc, argv, g_chat, [] { return new ChatBench(); },
        {{"support_chat_window_300_messages", BM_ChatWindow300}, {"plain_tk_300_text_widgets", BM_PlainTkTexts300}},
        {{"support_chat_window_300_messages", "plain_tk_300_text_widgets"}});
}
