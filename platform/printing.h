// The print spooler of this computer: its printers, its default printer, and jobs handed
// to it whole, either raw (printer command bytes that go to the device unchanged) or as a
// PDF document that the spooler's drivers print. On Linux the spooler is CUPS.
//
// Every call has a time limit, so a dead print server or printer cannot hold the caller;
// the calls may still take up to that limit, so a window keeps them off its event loop or
// accepts that wait.
//
// Threads: any thread; the system spooler is made once, on first use, and every call opens its
// own connection to the print server.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace varokan::platform {

// A failed spooler call. `stage` tells whether the printer could not be reached at all
// (Open: the job was never made) or the job failed after it was made (Write); `reason` is
// the spooler's own text, what() the full message.
class SpoolerError : public std::runtime_error {
  public:
    enum class Stage { Open, Write };
    SpoolerError(Stage stage, std::string reason);
    Stage stage() const { return stage_; }
    const std::string& reason() const { return reason_; }

  private:
    Stage stage_;
    std::string reason_;
};

// A printer's default paper, in PostScript points (1/72 inch): its size, and the edges on
// the left and the right that the printer cannot print on.
struct PageSize {
    double width = 0;
    double height = 0;
    double left = 0;
    double right = 0;
};

class Spooler {
  public:
    virtual ~Spooler() = default;

    // Whether jobs can be handed to a spooler at all; never throws.
    virtual bool available() = 0;
    // Empty when available(); otherwise why not, in the spooler's words. Never throws.
    virtual std::string problem() = 0;
    // The printers, in the spooler's order. Throws SpoolerError when it cannot be asked.
    virtual std::vector<std::string> printers() = 0;
    // The default printer; empty when there is none or it cannot be asked. Never throws.
    virtual std::string default_printer() = 0;
    // The printer's default paper; nullopt when the spooler does not say. Never throws.
    virtual std::optional<PageSize> page_size(const std::string& printer) = 0;
    // Hands `bytes` to `printer` as one raw job named `title`. Throws SpoolerError.
    virtual void send_raw(const std::string& printer, const std::string& title,
                          const std::string& bytes) = 0;
    // Hands a PDF document to `printer` as one job named `title`. Throws SpoolerError.
    virtual void send_pdf(const std::string& printer, const std::string& title,
                          const std::string& pdf) = 0;
};

// The time limit of every call to the print server, in milliseconds.
inline constexpr int SPOOLER_TIMEOUT_MS = 8000;

// The spooler of this computer: the CUPS server that the environment names (CUPS_SERVER,
// the client configuration) or the local one; or the server `server` when given (a host
// name, or the path of a local socket).
std::unique_ptr<Spooler> make_system_spooler(int timeout_ms = SPOOLER_TIMEOUT_MS,
                                             const std::string& server = "");

// One shared system spooler for the program. Thread-safe to obtain; its calls open their
// own connection each, so they may run on any thread.
Spooler& system_spooler();

}  // namespace varokan::platform
