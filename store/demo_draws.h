// The one pseudo-random generator of a demo build: a whole-number seed fixes every draw, and
// each kind of draw below is one draw however it is made, so two builds with one seed draw
// the same values in the same order.
//
// Threads: a generator belongs to the build, and so to the thread, that made it.
#pragma once

#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace varokan {

class DemoDraws {
  public:
    explicit DemoDraws(uint64_t seed) : gen_(seed) {}

    // A real in [0, 1), from the generator's top 53 bits.
    double unit() { return static_cast<double>(gen_() >> 11) * 0x1.0p-53; }
    // A real in [a, b].
    double real(double a, double b) { return a + (b - a) * unit(); }
    // A whole number from a to b, both included.
    int whole(int a, int b) {
        const int v = a + static_cast<int>(std::floor(unit() * (static_cast<double>(b) - a + 1)));
        return v > b ? b : v;
    }
    // A position of a list of `n` entries, each equally likely.
    size_t index(size_t n) { return static_cast<size_t>(whole(0, static_cast<int>(n) - 1)); }
    template <class T>
    const T& pick(const std::vector<T>& list) {
        return list[index(list.size())];
    }
    // A position chosen with probability proportional to its weight: the first whose
    // running sum exceeds one real's share of the total.
    template <class W>
    size_t weighted(const std::vector<W>& weights) {
        const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
        const double target = unit() * total;
        double running = 0;
        for (size_t i = 0; i < weights.size(); ++i) {
            running += static_cast<double>(weights[i]);
            if (running > target) return i;
        }
        return weights.size() - 1;
    }
    // `k` different positions of `n`, without replacement, in the order drawn.
    std::vector<size_t> sample(size_t n, size_t k) {
        std::vector<size_t> pos(n);
        std::iota(pos.begin(), pos.end(), size_t{0});
        std::vector<size_t> out;
        for (size_t i = 0; i < k && i < n; ++i) {
            const size_t j = i + index(n - i);
            std::swap(pos[i], pos[j]);
            out.push_back(pos[i]);
        }
        return out;
    }

  private:
    std::mt19937_64 gen_;
};

}  // namespace varokan
