// The label print screen's selection: the products ticked for printing with their label
// counts, kept in the order they were ticked. It lives in the window's screen memory.
//
// Window thread only (the selection lives in the window's screen memory).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>


namespace varokan::app {

// Product id → label count (at least 1), in the order products were first ticked. A count
// of 0 or less is never kept: the product leaves the selection instead.
class LabelSelection {
  public:
    std::optional<long long> count(const std::string& id) const;
    bool has(const std::string& id) const { return at_.count(id) > 0; }
    // Stores `n` for `id` (a new id goes to the end); n ≤ 0 removes it.
    void set(const std::string& id, long long n);
    void erase(const std::string& id);
    void clear();
    std::size_t size() const { return at_.size(); }
    long long total() const { return total_; }
    // (id, count) in selection order.
    std::vector<std::pair<std::string, long long>> ordered() const;

  private:
    struct Entry {
        std::uint64_t seq;
        long long n;
    };
    std::unordered_map<std::string, Entry> at_;
    std::map<std::uint64_t, std::string> order_;
    std::uint64_t next_ = 0;
    long long total_ = 0;
};

}  // namespace varokan::app
