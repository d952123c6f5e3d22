// A sound device of the test's own: it notes every WAV image it is asked to play (from
// whichever thread), answers `ok`, and while `hold` is set keeps each play running until
// the test lets it go, so that a test can see plays that overlap.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace varokan::app::pos_test {

class FakeSound final : public platform::Sound {
  public:
    bool play_wav(const std::string& wav) override {
        std::unique_lock<std::mutex> lock(m_);
        played_.push_back(wav);
        ++playing_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !hold_; });
        --playing_;
        changed_.notify_all();
        return ok_;
    }
    std::vector<std::string> played() {
        std::lock_guard<std::mutex> lock(m_);
        return played_;
    }
    int playing() {
        std::lock_guard<std::mutex> lock(m_);
        return playing_;
    }
    // Waits (at most a second) until `n` plays are running at once; whether they are.
    bool wait_playing(int n) {
        std::unique_lock<std::mutex> lock(m_);
        return changed_.wait_for(lock, std::chrono::seconds(1), [&] { return playing_ == n; });
    }
    void hold(bool on) {
        std::lock_guard<std::mutex> lock(m_);
        hold_ = on;
        changed_.notify_all();
    }
    void answer(bool ok) {
        std::lock_guard<std::mutex> lock(m_);
        ok_ = ok;
    }
    // Back to playing everything at once and well, nothing noted.
    void reset() {
        std::lock_guard<std::mutex> lock(m_);
        played_.clear();
        hold_ = false;
        ok_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex m_;
    std::condition_variable changed_;
    std::vector<std::string> played_;
    int playing_ = 0;
    bool hold_ = false;
    bool ok_ = true;
};

// One device for the whole test program: a play thread that ends after its test still
// finds it.
inline FakeSound& fake_sound() {
    static FakeSound* sound = new FakeSound;
    return *sound;
}

}  // namespace varokan::app::pos_test
