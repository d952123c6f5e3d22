#include "app/screens/returns/return_code_check.h"

#include <exception>
#include <filesystem>

#include "net/client_store.h"
#include "store/code_lock.h"
#include "store/editions.h"
#include "store/file_bytes.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

const char* const RETURN_KIND = "return";
// What the client store says when it checked a code without its server.
const char* const OFFLINE_MARK = "oflayn yoxlama";

std::pair<bool, std::string> answer_of(const Record& r) {
    if (!r.is_array() || r.size() < 2) return {false, "Qaytarma kodu yoxlanmadı"};
    return {truth_of(r[0]), text_of(r[1])};
}

}  // namespace

// The till's count and lock: a JSON object in a file, its last state also in memory. The
// audit row of a new lock goes to the store, which keeps it with this till's offline work.
class TillReturnCodes::Book final : public LockBook {
  public:
    explicit Book(std::string path) : path_(std::move(path)) { load(); }
    void bind(StoreInterface& store) { store_ = &store; }

    std::string text(const std::string& key) override {
        load();
        return text_of(member(values_, key));
    }
    void set(const std::string& key, const std::string& value) override {
        values_[key] = value;
        try {
            write_file_atomic(path_, values_.dump());
        } catch (const std::exception&) {
            // Kept in memory: the lock holds while the program runs.
        }
    }
    void audit(const std::string& action, const std::string& details) override {
        if (!store_) return;
        try {
            store_->audit(action, details);
        } catch (const std::exception&) {
            // An audit row never stops a check.
        }
    }

  private:
    // The file's state when it reads as an object; otherwise the state in memory stays.
    void load() {
        try {
            Record read = Record::parse(read_file_bytes(path_));
            if (read.is_object()) values_ = std::move(read);
        } catch (const std::exception&) {
        }
    }

    std::string path_;
    Record values_ = Record::object();
    StoreInterface* store_ = nullptr;
};

TillReturnCodes::TillReturnCodes(std::string book_path)
    : book_(std::make_unique<Book>(std::move(book_path))) {}

TillReturnCodes::~TillReturnCodes() = default;

std::string TillReturnCodes::default_path() {
    return (std::filesystem::path(data_dir()) / "oflayn_qaytarma.json").string();
}

std::pair<bool, std::string> TillReturnCodes::attempt(StoreInterface& store, const std::string& code) {
    const net::ClientLink* link = net::client_link(&store);
    if (!link) return answer_of(store.check_return_attempt(code));

    book_->bind(store);
    CodeLock lock(*book_, RETURN_KIND, {RETURN_LOCK_ACTION});
    const bool away_before = link->offline();
    if (away_before) {
        if (const double left = lock.seconds_left(); left > 0)
            return {false, return_locked_message(lock_minutes_shown(left))};
    }
    const auto [ok, message] = answer_of(store.check_return_attempt(code));
    const bool alone = away_before || link->offline() || message.find(OFFLINE_MARK) != std::string::npos;
    if (!alone) return {ok, message};
    // The server went away during the call: the till's own lock holds over the answer.
    if (const double left = lock.seconds_left(); left > 0)
        return {false, return_locked_message(lock_minutes_shown(left))};
    if (ok) {
        lock.reset();
        return {true, ""};
    }
    if (lock.failed() == 0) return {false, return_locked_now_message()};
    return {false, message};
}

}  // namespace varokan::app
