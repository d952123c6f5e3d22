// Whether the text in the scan entry came from a barcode scanner. A scanner works as a
// keyboard that types a whole code as one burst of keys, each well within 60 ms of the one
// before, and then presses Enter; a person's keys are further apart. The entry notes the
// time of every printable key released in it and asks at Enter whether the text then
// standing there is one such burst.
#pragma once

#include <chrono>
#include <deque>
#include <string>

namespace varokan::app {

class ScanBurst {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds GAP{60};     // the longest pause inside a burst
    static constexpr std::chrono::milliseconds SPAN{1000};  // first key of the burst to Enter
    static constexpr size_t MIN_LEN = 6;                    // the shortest scanned code
    static constexpr size_t KEEP = 64;                      // the newest keys kept

    // A key released in the entry; `ch` is its character, empty for keys that type none
    // (those neither count nor break a burst).
    void key(const std::string& ch, Clock::time_point at);
    // Whether `text`, with blanks around it taken off, is the burst that ends now: at least
    // MIN_LEN characters typed each within GAP of the one before, the first within SPAN
    // of `at`. Forgets the keys either way.
    bool scanned(const std::string& text, Clock::time_point at);

  private:
    struct Key {
        std::string ch;
        Clock::time_point at;
    };
    std::deque<Key> keys_;
};

}  // namespace varokan::app
