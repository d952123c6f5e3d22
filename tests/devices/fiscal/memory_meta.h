// The store's settings in memory for the fiscal manager's tests, with reads and writes
// that fail on demand and a note of the threads that reached them.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "devices/fiscal/fiscal_manager.h"

namespace varokan::fiscal::testing {

class MemoryMeta : public MetaStore {
  public:
    std::string get_meta(const std::string& key) override {
        note_thread();
        if (failing_reads.count(key)) throw std::runtime_error("server unavailable");
        auto it = values.find(key);
        return it == values.end() ? "" : it->second;
    }
    void set_meta(const std::string& key, const std::string& value) override {
        note_thread();
        if (failing_writes) throw std::runtime_error("disk full");
        values[key] = value;
        writes.push_back(key);
    }
    std::set<std::thread::id> threads() {
        std::lock_guard<std::mutex> hold(lock_);
        return threads_;
    }

    std::map<std::string, std::string> values;
    std::set<std::string> failing_reads;
    bool failing_writes = false;
    std::vector<std::string> writes;

  private:
    void note_thread() {
        std::lock_guard<std::mutex> hold(lock_);
        threads_.insert(std::this_thread::get_id());
    }
    std::mutex lock_;
    std::set<std::thread::id> threads_;
};

}  // namespace varokan::fiscal::testing
