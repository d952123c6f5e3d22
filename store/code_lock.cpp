/*
 * Counts wrong tries and times locks as text values in a LockBook, so a CodeLock object holds no
 * changing state of its own. failed() raises the count and, at the limit, trades it for an end
 * time, which seconds_left() reads back; reset() touches the count alone. failed() does not look
 * for a running lock, so a caller must ask seconds_left() before it tries a code.
 */
#include "store/code_lock.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/guarded_meta.h"

namespace varokan {

namespace {

// The store's meta as a lock's book.
class MetaBook final : public LockBook {
  public:
    explicit MetaBook(DataStore& store) : store_(store) {}
    std::string text(const std::string& key) override { return text_of(store_.get_meta(key, "")); }
    void set(const std::string& key, const std::string& value) override {
        store_.set_meta(key, value);
    }
    void audit(const std::string& action, const std::string& details) override {
        store_.audit(action, details);
    }

  private:
    DataStore& store_;
};

int stored_count(const std::string& text) {
    // Text that is empty, too long or not all digits counts as no tries. Nine digits, at most
    // 999999999, fit an int, so stoi cannot throw.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(text);
}

}  // namespace

// meta_book_ is declared before book_ in the class and so is built first; with the order swapped,
// get() would read an unbuilt pointer.
CodeLock::CodeLock(DataStore& store, std::string kind, AuditText audit, int max_tries, int minutes)
    : meta_book_(std::make_unique<MetaBook>(store)),
      book_(meta_book_.get()),
      kind_(std::move(kind)),
      audit_(std::move(audit)),
      max_tries_(max_tries),
      minutes_(minutes) {}

CodeLock::CodeLock(LockBook& book, std::string kind, AuditText audit, int max_tries, int minutes)
    : book_(&book),
      kind_(std::move(kind)),
      audit_(std::move(audit)),
      max_tries_(max_tries),
      minutes_(minutes) {}

std::string CodeLock::count_key() const { return code_fail_count_key(kind_); }
std::string CodeLock::until_key() const { return code_lock_until_key(kind_); }

double CodeLock::seconds_left() const { return lock_seconds_left(book_->text(until_key())); }

void CodeLock::reset() {
    if (book_->text(count_key()) != "0") book_->set(count_key(), "0");
}

int CodeLock::failed() {
    int n = stored_count(book_->text(count_key())) + 1;
    // With max_tries_ 3, a stored "1" gives n = 2 and one try left; the next wrong try gives n = 3
    // and locks.
    if (n < max_tries_) {
        book_->set(count_key(), std::to_string(n));
        return max_tries_ - n;
    }
    book_->set(count_key(), "0");
    book_->set(until_key(), iso_micro(now() + std::chrono::minutes(minutes_)));
    book_->audit(audit_.action, audit_.prefix + std::to_string(max_tries_) + " səhv " +
                                    audit_.what + " cəhdi — " + std::to_string(minutes_) +
                                    " dəqiqə");
    return 0;
}

std::string return_locked_message(int minutes) {
    return "Çox səhv cəhd — qaytarma " + std::to_string(minutes) + " dəqiqəlik bloklanıb";
}

std::string return_locked_now_message() {
    return std::to_string(MAX_WRONG_TRIES) + " səhv cəhd — qaytarma " +
           std::to_string(CODE_LOCK_MINUTES) + " dəqiqəlik bloklandı";
}

}  // namespace varokan
