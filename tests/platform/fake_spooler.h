// A print spooler for tests: it keeps every job it is given, and can be told to be missing,
// to refuse a printer, or to fail a job once it was made.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/printing.h"

namespace varokan::testing {

class FakeSpooler : public platform::Spooler {
  public:
    struct Job {
        std::string printer;
        std::string title;
        std::string format;  // "raw" or "pdf"
        std::string bytes;
    };

    std::vector<std::string> names = {"Xprinter", "Zebra"};
    std::string default_name = "Xprinter";
    std::string missing_reason;  // not empty: no spooler, for this reason
    std::string refused_reason;  // not empty: no printer can be opened
    std::string failed_reason;   // not empty: every job fails after it was made
    std::optional<platform::PageSize> page;
    std::vector<Job> jobs;

    bool available() override { return missing_reason.empty(); }
    std::string problem() override { return missing_reason; }
    std::vector<std::string> printers() override {
        if (!missing_reason.empty())
            throw platform::SpoolerError(platform::SpoolerError::Stage::Open, missing_reason);
        return names;
    }
    std::string default_printer() override { return missing_reason.empty() ? default_name : ""; }
    std::optional<platform::PageSize> page_size(const std::string&) override { return page; }
    void send_raw(const std::string& printer, const std::string& title,
                  const std::string& bytes) override {
        send(printer, title, "raw", bytes);
    }
    void send_pdf(const std::string& printer, const std::string& title,
                  const std::string& pdf) override {
        send(printer, title, "pdf", pdf);
    }

  private:
    void send(const std::string& printer, const std::string& title, const std::string& format,
              const std::string& bytes) {
        using Stage = platform::SpoolerError::Stage;
        if (!missing_reason.empty()) throw platform::SpoolerError(Stage::Open, missing_reason);
        if (!refused_reason.empty()) throw platform::SpoolerError(Stage::Open, refused_reason);
        if (!failed_reason.empty()) throw platform::SpoolerError(Stage::Write, failed_reason);
        jobs.push_back({printer, title, format, bytes});
    }
};

}  // namespace varokan::testing
