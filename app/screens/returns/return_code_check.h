// The return code or Admin card typed at the till, with the wrong-try lock. On this
// computer's own database, and on a LAN client while its server answers, the store
// decides and counts: every till behind one server shares the count and the lock. A LAN
// client whose server is away checks the code against its own copy of the settings; it
// then counts the wrong tries itself, in a small file of its data folder, and the fifth
// wrong try in a row locks the return on this till for 10 minutes, as the server would.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

class TillReturnCodes {
  public:
    // The till's own count lives in the file `book_path` (kept in memory as well, so that a
    // file that cannot be written still counts for as long as the program runs).
    explicit TillReturnCodes(std::string book_path);
    ~TillReturnCodes();
    TillReturnCodes(const TillReturnCodes&) = delete;
    TillReturnCodes& operator=(const TillReturnCodes&) = delete;

    // (accepted, message): the store's answer to `code`, exactly as typed, and on a client
    // without its server also the till's own lock.
    std::pair<bool, std::string> attempt(StoreInterface& store, const std::string& code);

    // The file in the data folder where a till keeps its count.
    static std::string default_path();

  private:
    class Book;
    std::unique_ptr<Book> book_;
};

}  // namespace varokan::app
