// The error kind of the fiscal register operations, and the identifiers of a registered
// fiscal document.
//
// Threads: any thread; plain error types.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace varokan::fiscal {

// How far a failed register operation got. A caller decides on it whether a document may
// be sent again: only a document whose request never reached the register, or that the
// register answered with a refusal, is safe to resend. After `Unknown` the register may
// have registered the document, so it must not be sent again blindly.
enum class FiscalOutcome {
    NotSent,  // nothing reached the register (no address, refused or unreachable connection)
    Refused,  // the register answered and said no: its own error answer
    Unknown,  // the request went out and no usable answer came back (time-out, broken reply)
};

// A failure of a register operation; `what()` is one Azerbaijani text for the user, which
// callers journal and show.
class FiscalError : public std::runtime_error {
  public:
    explicit FiscalError(const std::string& text, FiscalOutcome outcome = FiscalOutcome::NotSent)
        : std::runtime_error(text), outcome_(outcome) {}
    FiscalOutcome outcome() const { return outcome_; }
    // True only for the register's own error answer, never for a transport failure whose
    // text happens to hold the same words.
    bool from_register() const { return outcome_ == FiscalOutcome::Refused; }

  private:
    FiscalOutcome outcome_;
};

// The failure of a register address that makes no usable link (typed with "http://", for
// one): no request was made, so the document may go again once the address is mended.
inline FiscalError unusable_address(const std::string& address) {
    return FiscalError("Vergi kassasının ünvanı düzgün deyil: «" + address +
                           "». Yalnız IP ünvanını yazın, «http://», «/» və port olmadan "
                           "(məsələn 192.168.1.50)",
                       FiscalOutcome::NotSent);
}

// The register's identifiers of a registered document; at least one of `long_id` and
// `short_id` is non-empty.
struct FiscalDocIds {
    std::string long_id;
    std::string short_id;
    std::string doc_number;
};

}  // namespace varokan::fiscal
