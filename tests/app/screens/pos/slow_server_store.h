// A LAN client's store for the sale screen tests: no database of this computer, and a
// server whose reply to the name read is slow and carries a newer product list.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "store/data_store.h"
#include "store/errors.h"

namespace varokan::app::pos_test {

// The store as far as the till sees it: no database of this computer, and a
// server whose reply to the name read is slow and carries a newer product list, which the
// store puts in place whole under its own lock before the read returns.
class SlowServerStore : public DataStore {
  public:
    using DataStore::DataStore;
    bool is_local() const override { return false; }
    void reload_if_changed() override {}
    ProductList products() const override {
        std::lock_guard<std::mutex> hold(m_);
        readers_.push_back(std::this_thread::get_id());
        return list_ ? list_ : DataStore::products();
    }
    int64_t products_ver() const override {
        std::lock_guard<std::mutex> hold(m_);
        return list_ ? ver_ : DataStore::products_ver();
    }
    Record get_meta(const std::string& key, const Record& default_ = nullptr) override {
        if (key != "business_name" || std::this_thread::get_id() == window_thread_)
            return DataStore::get_meta(key, default_);
        std::unique_lock<std::mutex> hold(m_);
        asked_off_window_ = true;
        answered_.wait_for(hold, std::chrono::seconds(5), [this] { return open_; });
        if (fail_) throw CallError("Oflayn rejim: bu məlumat bu kompüterdə yoxdur");
        list_ = std::make_shared<const Records>(next_);
        ver_ = next_ver_;
        return "Bərəkət Market";
    }
    // The server answers now, with `next` as the product list of version `ver`.
    void answer(Records next, int64_t ver, bool fail = false) {
        {
            std::lock_guard<std::mutex> hold(m_);
            next_ = std::move(next);
            next_ver_ = ver;
            fail_ = fail;
            open_ = true;
        }
        answered_.notify_all();
    }
    bool asked_off_window() const {
        std::lock_guard<std::mutex> hold(m_);
        return asked_off_window_;
    }
    // Whether every read of the product list came from the window thread.
    bool read_on_window_only() const {
        std::lock_guard<std::mutex> hold(m_);
        for (const auto& id : readers_)
            if (id != window_thread_) return false;
        return true;
    }

  private:
    mutable std::mutex m_;
    std::condition_variable answered_;
    const std::thread::id window_thread_ = std::this_thread::get_id();
    mutable std::vector<std::thread::id> readers_;
    ProductList list_;
    Records next_;
    int64_t ver_ = 0, next_ver_ = 0;
    bool open_ = false, fail_ = false, asked_off_window_ = false;
};

}  // namespace varokan::app::pos_test
