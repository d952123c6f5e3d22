// The cash desk's side of the API v2 protocol of Omnitech (WizarPOS) fiscal registers: JSON
// over plain HTTP on the shop's network. Logs in for an access token, opens and closes the
// register's shift and registers sale and refund documents; recovers once from a rejected
// token and once from a closed shift. Every failure is a FiscalError with a text for the
// user. A client lives for one operation on the fiscal worker thread and holds no lock.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "devices/fiscal/fiscal_error.h"
#include "devices/fiscal/http_post.h"
#include "store/record.h"

namespace varokan::fiscal {

inline constexpr int DEFAULT_PORT = 8989;
inline constexpr double TIMEOUT = 12.0;  // seconds for each network wait of one request
inline constexpr int CT_LOGIN = 40;
inline constexpr int CT_OPEN = 15;
inline constexpr int CT_CLOSE = 13;
inline constexpr int CT_SALE = 1;
inline constexpr int CT_REFUND = 100;

class OmnitechClient {
  public:
    using TokenCallback = std::function<void(const std::string&)>;

    // `ip` empty (after trimming) raises FiscalError; `port` null or empty means
    // DEFAULT_PORT, anything that is not a whole number from 1 to 65535 raises
    // std::invalid_argument; `user` empty means "Api". There is no built-in password: an
    // empty one is sent as it is. `http` defaults to the cpp-httplib poster.
    OmnitechClient(const std::string& ip, const Record& port = nullptr,
                   const std::string& user = "", const std::string& password = "",
                   const std::string& token = "", double timeout = TIMEOUT,
                   TokenCallback on_token = {}, std::shared_ptr<HttpPoster> http = nullptr);

    // Logs in once; the new token becomes the client's and goes to `on_token`.
    std::string login();
    // The register's answer record to opening / closing (Z report) the shift.
    Record open_shift();
    Record close_shift();
    // Registers `params` (a sale, or a refund when `refund`) and returns its identifiers.
    // A refusal for a closed shift opens the shift and sends once more when `retry_shift`.
    // After a failure with outcome Unknown the register may hold the document.
    FiscalDocIds document(const Record& params, bool refund = false, bool retry_shift = true);

    // The error text an answer carries, or nothing.
    static std::optional<std::string> error_of(const Record& answer);
    static bool _token_problem(const std::optional<std::string>& text);
    static bool _shift_problem(const std::optional<std::string>& text);

    const std::string& url() const { return url_; }
    const std::string& user() const { return user_; }
    const std::string& token() const { return token_; }

  private:
    Record _post(const Record& request);
    Record _call(const std::function<Record(const std::string&)>& request_for);
    Record shift_request(int check_type);
    void login_before_request();

    std::string address_;  // the register's address as typed, without surrounding space
    std::string url_;
    std::string user_;
    std::string password_;
    std::string token_;
    double timeout_;
    TokenCallback on_token_;
    std::shared_ptr<HttpPoster> http_;
};

}  // namespace varokan::fiscal
