// A small client store's side of the offline forms, for tests of those forms: a real offline
// box in a temporary data folder, a product list, the read cache as a map and the user logged
// in. `offline` and `answered` run an operation's offline form and answer hook as the client
// store would.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "net/offline_box.h"
#include "net/offline_paths.h"
#include "store/clock.h"
#include "store/editions.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {

class FakeOfflineSide : public net::OfflineSide {
  public:
    explicit FakeOfflineSide(const std::string& box_file)
        : box_(std::make_unique<net::OfflineBox>(box_file)) {}

    net::OfflineBox& box() override { return *box_; }
    ProductList products() const override { return products_; }
    void replace_products(ProductList list) override { products_ = std::move(list); }
    Record cached_read(const std::string& name, const Record& args, const Record& kwargs) override {
        auto it = reads_.find(key(name, args, kwargs));
        return it == reads_.end() ? Record(nullptr) : it->second;
    }
    std::optional<Record> kept_read(const std::string& name, const Record& args,
                                    const Record& kwargs) override {
        auto it = reads_.find(key(name, args, kwargs));
        if (it == reads_.end()) return std::nullopt;
        return it->second;
    }
    void set_cached_read(const std::string& name, const Record& args, const Record& value) override {
        reads_[key(name, args, Record::object())] = value;
    }
    std::string user_name() const override { return user_; }

    void set_products(Records list) { products_ = std::make_shared<const Records>(std::move(list)); }
    // The product of that id in the list in use; null when none.
    Record product(const std::string& id) const {
        for (const Record& p : *products_)
            if (p["id"] == id) return p;
        return nullptr;
    }
    void remember(const std::string& name, const Record& args, const Record& kwargs,
                  const Record& answer) {
        reads_[key(name, args, kwargs)] = answer;
    }
    void log_in(const std::string& user) { user_ = user; }

    Record offline(const std::string& name, Record args, Record kwargs = Record::object()) {
        return net::offline_paths().offline.at(name)(*this, {name, std::move(args), std::move(kwargs)});
    }
    void answered(const std::string& name, Record args, const Record& result,
                  Record kwargs = Record::object()) {
        net::offline_paths().answered.at(name)(*this, {name, std::move(args), std::move(kwargs)},
                                               result);
    }

  private:
    static std::string key(const std::string& name, const Record& args, const Record& kwargs) {
        return name + "|" + args.dump() + "|" + kwargs.dump();
    }

    std::unique_ptr<net::OfflineBox> box_;
    ProductList products_ = std::make_shared<const Records>();
    std::map<std::string, Record> reads_;
    std::string user_;
};

// A temporary data folder with one fake side in it.
class OfflineSideTest : public ::testing::Test {
  protected:
    void SetUp() override {
        init_store_module();
        set_data_dir(dir.path().string());
        side = std::make_unique<FakeOfflineSide>(dir.file("offline_test.db"));
    }
    void TearDown() override { set_fake_now(std::nullopt); }

    // The queued rows' names, oldest first.
    Texts queued_names() {
        Texts names;
        for (const auto& row : side->box().pending()) names.push_back(row.name);
        return names;
    }

    TempDir dir;
    std::unique_ptr<FakeOfflineSide> side;
};

}  // namespace varokan::testing
