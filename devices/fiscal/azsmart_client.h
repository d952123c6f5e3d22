// The client of an AzSmart fiscal register on the shop's network: signed requests to open
// and close the register's shift, to register a sale or refund document, and to test the
// connection. Made for one operation on one worker thread; never on the window thread, as
// every request blocks for up to `timeout` seconds per network wait.
//
// Every failure is a FiscalError with a text for the user. Its outcome tells the caller
// whether a document may be sent again: NotSent and Refused are safe to resend; after
// Unknown (no answer in time, a broken or empty answer, an answer without a fiscal id) the
// register may hold the document, so it is kept for the operator instead.
#pragma once

#include <memory>
#include <string>

#include "devices/fiscal/fiscal_error.h"
#include "devices/fiscal/http_post.h"
#include "devices/fiscal/omnitech_client.h"
#include "store/record.h"

namespace varokan::fiscal {

inline constexpr int AZS_PORT = 8008;

class AzSmartClient {
  public:
    // Refuses an empty address, then an empty or blank merchant id, with the settings'
    // texts. An empty port means AZS_PORT; a port that is not a whole number from 1 to
    // 65535 raises std::invalid_argument.
    // `http` is the transport (the plain HTTP poster of the shop's network when null).
    AzSmartClient(const std::string& ip, const Record& port = nullptr,
                  const std::string& merchant = "", double timeout = TIMEOUT,
                  std::shared_ptr<HttpPoster> http = nullptr);

    const std::string& base() const { return base_; }

    // The answer record of a request to `path`, or a FiscalError.
    Record _post(const std::string& path, const Record& obj) const;

    Record open_shift(const std::string& cashier = "Kassir") const;
    Record close_shift(const std::string& cashier = "Kassir") const;
    // Registers the document at "/Refund" or "/Sale". When the register refuses it because
    // its shift is closed, opens the shift and sends it once more.
    FiscalDocIds document(const Record& params, bool refund = false, bool retry_shift = true) const;
    // "Qoşuldu — növbə açıldı", or "Qoşuldu — növbə artıq açıqdır" when the register itself
    // answers that its shift is already open.
    std::string test() const;

  private:
    std::string address_;  // the register's address as typed, without surrounding space
    std::string base_;
    std::string merchant_;
    double timeout_;
    std::shared_ptr<HttpPoster> http_;
};

}  // namespace varokan::fiscal
