// The clock the window times with (error dialogs, the warehouse answer's age, navigation
// and cover times): seconds that never go back. The window holds the steady clock of the
// system unless another was put in place (tests set theirs).
#pragma once

#include <chrono>

namespace varokan::app {

class MonotonicClock {
  public:
    virtual ~MonotonicClock() = default;
    virtual double seconds() const = 0;
};

class SteadyClock final : public MonotonicClock {
  public:
    double seconds() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

}  // namespace varokan::app
