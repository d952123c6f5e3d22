// A flag held up while a piece of work runs, so that a second tap meanwhile can see it and
// do nothing; it drops when the scope ends, however it ends.
#pragma once

namespace varokan::restaurant::fo {

struct Busy {
    explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
    ~Busy() { flag_ = false; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    bool& flag_;
};

}  // namespace varokan::restaurant::fo
