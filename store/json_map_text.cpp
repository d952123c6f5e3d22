#include "store/json_map_text.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace varokan {

namespace {

// Builds the record as the parser reads; each open map keeps an index of its keys, so that
// a key is found in constant time rather than by a walk over the keys before it.
class OrderedBuilder : public nlohmann::json_sax<Record> {
  public:
    bool null() override { return put(nullptr); }
    bool boolean(bool v) override { return put(v); }
    bool number_integer(number_integer_t v) override { return put(v); }
    bool number_unsigned(number_unsigned_t v) override { return put(v); }
    bool number_float(number_float_t v, const string_t&) override { return put(v); }
    bool string(string_t& v) override { return put(std::move(v)); }
    bool binary(binary_t& v) override { return put(Record::binary(std::move(v))); }
    bool start_object(std::size_t) override { return open(Record::object()); }
    bool key(string_t& k) override {
        key_ = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Record::array()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

    Record root;

  private:
    struct Open {
        Record* at;
        std::unordered_map<std::string, std::size_t> keys;
    };

    // Places `v` in the open container (or as the root) and gives where it now lives.
    Record* place(Record v) {
        if (open_.empty()) {
            root = std::move(v);
            return &root;
        }
        Open& top = open_.back();
        if (top.at->is_array()) {
            top.at->push_back(std::move(v));
            return &top.at->back();
        }
        // The map's own vector: reached by position, grown at its end without a key search.
        auto& entries = static_cast<Record::object_t::Container&>(*top.at->get_ptr<Record::object_t*>());
        const auto [it, fresh] = top.keys.emplace(key_, entries.size());
        if (!fresh) {
            entries[it->second].second = std::move(v);
            return &entries[it->second].second;
        }
        entries.emplace_back(key_, std::move(v));
        return &entries.back().second;
    }
    bool put(Record v) {
        place(std::move(v));
        return true;
    }
    bool open(Record empty) {
        // The new container's place stays put: its parent grows only after it is closed.
        open_.push_back(Open{place(std::move(empty)), {}});
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    std::vector<Open> open_;
    std::string key_;
};

}  // namespace

Record json_map_or(const std::string& text, Record fallback) {
    OrderedBuilder builder;
    if (!Record::sax_parse(text, &builder)) return fallback;
    return std::move(builder.root);
}

}  // namespace varokan
