#include "app/screens/labelprint/label_selection.h"


namespace varokan::app {

std::optional<long long> LabelSelection::count(const std::string& id) const {
    const auto it = at_.find(id);
    if (it == at_.end()) return std::nullopt;
    return it->second.n;
}

void LabelSelection::set(const std::string& id, long long n) {
    if (n <= 0) return erase(id);
    const auto it = at_.find(id);
    if (it != at_.end()) {
        total_ += n - it->second.n;
        it->second.n = n;
        return;
    }
    at_[id] = Entry{next_, n};
    order_[next_++] = id;
    total_ += n;
}

void LabelSelection::erase(const std::string& id) {
    const auto it = at_.find(id);
    if (it == at_.end()) return;
    total_ -= it->second.n;
    order_.erase(it->second.seq);
    at_.erase(it);
}

void LabelSelection::clear() {
    at_.clear();
    order_.clear();
    total_ = 0;
}

std::vector<std::pair<std::string, long long>> LabelSelection::ordered() const {
    std::vector<std::pair<std::string, long long>> out;
    out.reserve(order_.size());
    for (const auto& [seq, id] : order_) out.emplace_back(id, at_.at(id).n);
    return out;
}

}  // namespace varokan::app
