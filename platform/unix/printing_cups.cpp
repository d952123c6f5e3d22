// The print spooler on Linux: the CUPS server. Each call opens its own connection with a
// time limit on connecting and on every read and write after it, asks or sends what it
// needs and closes the connection again.
#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <string_view>

#include "platform/printing.h"
#include "platform/unix/unix_facilities.h"

namespace varokan::platform {

namespace {

// The raw document format: CUPS passes such a job to the device without any filter.
constexpr const char* RAW_FORMAT = "application/vnd.cups-raw";
constexpr const char* PDF_FORMAT = "application/pdf";
constexpr size_t WRITE_CHUNK = 64 * 1024;

// One connection to the print server, closed when it goes out of scope. All of its waits
// together end at one deadline: an operation that makes several requests to a server that
// has stopped answering still gives up once its time is over.
class Connection {
  public:
    Connection(const std::string& server, int timeout_ms)
        : deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms)) {
        int cancel = 0;
        http_ = httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             timeout_ms, &cancel);
        // A wait on the server is looked at every WAIT_SLICE and ends after the deadline.
        if (http_) httpSetTimeout(http_, WAIT_SLICE, &Connection::keep_waiting, this);
    }
    ~Connection() {
        if (http_) httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* get() const { return http_; }
    explicit operator bool() const { return http_ != nullptr; }
    // Whether a wait on the server was given up because the time was over.
    bool timed_out() const { return timed_out_; }

    // The reason of the last failed request on this connection.
    std::string failure(const char* fallback) const {
        if (timed_out_) return "Çap serveri vaxtında cavab vermədi";
        const char* text = cupsLastErrorString();
        return text && *text ? text : fallback;
    }

  private:
    static constexpr double WAIT_SLICE = 0.1;

    static int keep_waiting(http_t*, void* self) {
        auto* connection = static_cast<Connection*>(self);
        connection->timed_out_ = std::chrono::steady_clock::now() >= connection->deadline_;
        return !connection->timed_out_;
    }

    std::chrono::steady_clock::time_point deadline_;
    http_t* http_ = nullptr;
    bool timed_out_ = false;
};

// A CUPS queue name: printable characters other than the space, "/", "#" and "?", at most
// 127 bytes. The name becomes part of the printer's address on the server, so a name with
// any other character could address some other resource there.
bool valid_queue_name(const std::string& name) {
    if (name.empty() || name.size() > 127) return false;
    for (unsigned char c : name)
        if (c <= 0x20 || c == 0x7f || c == '/' || c == '#' || c == '?' || c == '\\') return false;
    return true;
}

std::string unreachable_reason(const std::string& server) {
    return "Çap serveri (CUPS) cavab vermir: " + server;
}

class CupsSpooler final : public Spooler {
  public:
    CupsSpooler(int timeout_ms, std::string server)
        : timeout_ms_(timeout_ms), server_(std::move(server)) {}

    bool available() override { return problem().empty(); }

    std::string problem() override {
        Connection http(server(), timeout_ms_);
        return http ? std::string() : unreachable_reason(server());
    }

    std::vector<std::string> printers() override {
        Connection http(server(), timeout_ms_);
        require(http);
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(http.get(), &dests);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            if (!dests[i].instance) names.emplace_back(dests[i].name);
        cupsFreeDests(count, dests);
        if (http.timed_out() || (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
                                 cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND))
            throw SpoolerError(SpoolerError::Stage::Open, http.failure("CUPS xətası"));
        return names;
    }

    std::string default_printer() override {
        Connection http(server(), timeout_ms_);
        if (!http) return {};
        const char* name = cupsGetDefault2(http.get());
        return name ? name : "";
    }

    std::optional<PageSize> page_size(const std::string& printer) override {
        if (!valid_queue_name(printer)) return std::nullopt;
        Connection http(server(), timeout_ms_);
        if (!http) return std::nullopt;
        cups_dest_t* dest = cupsGetNamedDest(http.get(), printer.c_str(), nullptr);
        if (!dest) return std::nullopt;
        std::optional<PageSize> page;
        if (cups_dinfo_t* info = cupsCopyDestInfo(http.get(), dest)) {
            cups_size_t size{};
            if (cupsGetDestMediaDefault(http.get(), dest, info, 0, &size) && size.width > 0 &&
                size.length > 0) {
                // CUPS gives hundredths of a millimetre.
                constexpr double POINTS_PER_HMM = 72.0 / 2540.0;
                page = PageSize{size.width * POINTS_PER_HMM, size.length * POINTS_PER_HMM,
                                size.left * POINTS_PER_HMM, size.right * POINTS_PER_HMM};
            }
            cupsFreeDestInfo(info);
        }
        cupsFreeDests(1, dest);
        return page;
    }

    void send_raw(const std::string& printer, const std::string& title,
                  const std::string& bytes) override {
        send(printer, title, bytes, RAW_FORMAT);
    }

    void send_pdf(const std::string& printer, const std::string& title,
                  const std::string& pdf) override {
        send(printer, title, pdf, PDF_FORMAT);
    }

  private:
    // The server named at construction, else the one the CUPS configuration names.
    std::string server() const { return server_.empty() ? cupsServer() : server_; }

    void require(const Connection& http) const {
        if (!http) throw SpoolerError(SpoolerError::Stage::Open, unreachable_reason(server()));
    }

    void send(const std::string& printer, const std::string& title, const std::string& bytes,
              const char* format) {
        if (!valid_queue_name(printer))
            throw SpoolerError(SpoolerError::Stage::Open, "Printerin adı düzgün deyil");
        Connection http(server(), timeout_ms_);
        require(http);
        check_queue(http.get(), printer, std::string_view(format) == PDF_FORMAT);
        const int job = cupsCreateJob(http.get(), printer.c_str(), title.c_str(), 0, nullptr);
        if (job <= 0)
            throw SpoolerError(SpoolerError::Stage::Open, http.failure("Printer tapılmadı"));
        if (!write_document(http.get(), printer, job, title, bytes, format)) {
            const std::string reason = http.failure("Çap işi göndərilmədi");
            cupsCancelJob2(http.get(), printer.c_str(), job, 0);
            throw SpoolerError(SpoolerError::Stage::Write, reason);
        }
    }

    // Refuses a job the queue would not print now. A stopped queue (its printer failed
    // and the server stopped it, or someone paused it) or one that rejects jobs would take
    // the job and only hold it, and the caller would report a receipt as printed that
    // never came out. A PDF needs a queue with a driver (see takes_pdf). A queue the
    // server does not know passes: the job then fails with the server's own reason.
    static void check_queue(http_t* http, const std::string& printer, bool pdf) {
        const std::string stopped = stopped_reason(http, printer);
        if (!stopped.empty()) throw SpoolerError(SpoolerError::Stage::Open, stopped);
        if (pdf && !takes_pdf(http, printer))
            throw SpoolerError(SpoolerError::Stage::Open,
                               "Bu printer sənədi şriftlə çap edə bilmir: onun CUPS sürücüsü "
                               "yoxdur (növbə xam çap üçündür)");
    }

    // Why the queue holds its jobs instead of printing them, with the server's message
    // (the reason its printer stopped); empty when it prints or the server does not say.
    static std::string stopped_reason(http_t* http, const std::string& printer) {
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                         ippPort(), "/printers/%s", printer.c_str());
        ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        static const char* const WANTED[] = {"printer-state", "printer-state-message",
                                             "printer-is-accepting-jobs"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3,
                      nullptr, WANTED);
        ipp_t* response = cupsDoRequest(http, request, "/");
        if (!response) return {};
        std::string reason;
        if (ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
            ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
            ipp_attribute_t* accepting =
                ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
            ipp_attribute_t* message =
                ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT);
            if (state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED)
                reason = "Printer dayandırılıb (CUPS növbəsi işləmir)";
            else if (accepting && !ippGetBoolean(accepting, 0))
                reason = "Printer çap işlərini qəbul etmir";
            const char* text = message ? ippGetString(message, 0, nullptr) : nullptr;
            if (!reason.empty() && text && *text) reason += std::string(": ") + text;
        }
        ippDelete(response);
        return reason;
    }

    // Whether the queue turns a PDF into what its printer understands. A raw queue (one
    // without a driver, which the server shows as "Local Raw Printer" or with no model)
    // would pass the PDF's bytes to a receipt printer, which prints them as rows of
    // garbage. A queue the server does not know counts as taking it.
    static bool takes_pdf(http_t* http, const std::string& printer) {
        cups_dest_t* dest = cupsGetNamedDest(http, printer.c_str(), nullptr);
        if (!dest) return true;
        const char* model =
            cupsGetOption("printer-make-and-model", dest->num_options, dest->options);
        const std::string_view make = model ? model : "";
        bool takes = !make.empty() && make != "Local Raw Printer";
        if (cups_dinfo_t* info = takes ? cupsCopyDestInfo(http, dest) : nullptr) {
            takes = cupsCheckDestSupported(http, dest, info, "document-format", PDF_FORMAT);
            cupsFreeDestInfo(info);
        }
        cupsFreeDests(1, dest);
        return takes;
    }

    static bool write_document(http_t* http, const std::string& printer, int job,
                               const std::string& title, const std::string& bytes,
                               const char* format) {
        if (cupsStartDocument(http, printer.c_str(), job, title.c_str(), format, 1) !=
            HTTP_STATUS_CONTINUE)
            return false;
        for (size_t at = 0; at < bytes.size(); at += WRITE_CHUNK) {
            const size_t n = std::min(WRITE_CHUNK, bytes.size() - at);
            if (cupsWriteRequestData(http, bytes.data() + at, n) != HTTP_STATUS_CONTINUE) {
                cupsFinishDocument(http, printer.c_str());
                return false;
            }
        }
        return cupsFinishDocument(http, printer.c_str()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    }

    int timeout_ms_;
    std::string server_;
};

}  // namespace

std::unique_ptr<Spooler> make_system_spooler(int timeout_ms, const std::string& server) {
    return std::make_unique<CupsSpooler>(timeout_ms, server);
}

Spooler& system_spooler() {
    static std::unique_ptr<Spooler> spooler = make_system_spooler();
    return *spooler;
}

Spooler& unix_os::spooler() { return system_spooler(); }

}  // namespace varokan::platform
