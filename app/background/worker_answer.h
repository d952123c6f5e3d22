// A piece of network work on a detached thread whose answer a timer of the event loop picks
// up: the timer is not a window's, so the answer still arrives after the window that asked
// has gone, and its `done` decides to drop it (and to clear what the work left behind).
//
// Threads: `on_worker` and `done` on the window thread; `work` on its own thread, where it
// touches no widget and no store.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "store/text_fold.h"
#include "ui/tcl.h"

namespace varokan::app {

// One worker's answer: its value, or its error text; guarded, one writer and one reader.
template <class T>
struct WorkerAnswer {
    std::mutex m;
    std::optional<T> value;
    std::optional<std::string> err;
    bool ready() {
        std::lock_guard<std::mutex> l(m);
        return value || err;
    }
};

template <class T>
void poll_worker_answer(std::shared_ptr<WorkerAnswer<T>> answer,
                        std::function<void(const std::string&, const T&)> done, int ms) {
    if (!answer->ready()) {
        ui::Tk::get().after(ms, [answer, done, ms] { poll_worker_answer(answer, done, ms); });
        return;
    }
    if (answer->err) return done(*answer->err, T{});
    done("", *answer->value);
}

// Runs `work` on a detached thread and, on the window thread, `done` with its error text
// (its first `err_chars` characters; "" when it succeeded) and its value, looked for every
// `ms`.
template <class T>
void on_worker(std::function<T()> work, std::function<void(const std::string&, const T&)> done,
               int ms, size_t err_chars) {
    auto answer = std::make_shared<WorkerAnswer<T>>();
    std::thread([answer, work = std::move(work), err_chars] {
        try {
            T v = work();
            std::lock_guard<std::mutex> l(answer->m);
            answer->value = std::move(v);
        } catch (const std::exception& e) {
            const std::string why = cut_chars(e.what(), err_chars);
            std::lock_guard<std::mutex> l(answer->m);
            answer->err = why.empty() ? "naməlum xəta" : why;
        }
    }).detach();
    ui::Tk::get().after(ms, [answer, done = std::move(done), ms] {
        poll_worker_answer(answer, done, ms);
    });
}

}  // namespace varokan::app
