// The fiscal manager's register jobs: sending and resending documents, the register's
// shift, and the connection test. They run on the fiscal worker and never touch the store.
#include <cxxabi.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "devices/fiscal/fiscal_manager.h"
#include "devices/fiscal/sale_document.h"
#include "store/text_fold.h"

namespace varokan::fiscal {

const char* const Z_UNDER_WAY = "Bu növbənin Z-hesabatı artıq vergi kassasına verilib";

namespace {

const char* const SHIFT_OPENED = "Vergi kassasında növbə açıldı";
const char* const SHIFT_ALREADY_OPEN = "Vergi kassasında növbə artıq açıqdır";
const char* const SHIFT_CLOSED = "Vergi kassasında növbə bağlandı (Z-hesabat)";
const char* const NOT_PENDING = "Bu sənəd artıq göndərilməmiş sənədlər arasında deyil";
const char* const FATE_UNKNOWN =
    "Sənədin vergi kassasına çatıb-çatmadığı bilinmir. Vergi kassasında yoxlayın; sənəd orada "
    "yoxdursa, təkrar göndərməyi təsdiqləyin";
const char* const ALREADY_SENT = "artıq vurulub";
const char* const IN_FLIGHT = "Bu sənəd hazırda vergi kassasına göndərilir";
const char* const UNREADABLE_DOCUMENT =
    "Jurnalda saxlanan sənəd oxunmur — olduğu kimi təkrar göndərilə bilməz";

// Words of a register's answer that says its shift is open already. Only the register's
// own answer is read, and only words that say "already": a text that merely mentions an
// opened or open shift ("Shift not opened", "Смена не открыта") is no such answer.
const std::array<const char*, 4> ALREADY_OPEN_WORDS = {"already", "artıq", "açıqdır", "уже открыт"};

bool says_already_open(const FiscalError& e) {
    if (!e.from_register()) return false;
    const std::string lowered = pylower(e.what());
    for (const char* word : ALREADY_OPEN_WORDS)
        if (lowered.find(word) != std::string::npos) return true;
    return false;
}

// The error's kind and text, as the journal keeps an error that is not the register's.
std::string technical_form(const std::exception& e) {
    int status = 0;
    char* readable = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    const std::string kind = status == 0 && readable ? readable : typeid(e).name();
    std::free(readable);
    return kind + "(" + e.what() + ")";
}

// The fiscal id the user is shown for an accepted document.
std::string shown_id(const std::string& short_id, const std::string& doc_number) {
    if (!short_id.empty()) return short_id;
    if (!doc_number.empty()) return doc_number;
    return "OK";
}

Record ids_record(const FiscalDocIds& ids) {
    return {{"long_id", ids.long_id}, {"short_id", ids.short_id}, {"doc_number", ids.doc_number}};
}

// A job's settings: never an empty map, which would make the manager read the store.
Record job_settings(const Record& cfg) {
    if (cfg.is_object() && !cfg.empty()) return cfg;
    return {{"fiscal_ip", ""}};
}

// The document a journal record keeps: an empty text is an empty document; a text that
// is not JSON stops the resend, since sending anything else would not be the same document.
Record stored_document(const std::string& text) {
    if (trim(text).empty()) return Record::object();
    try {
        return Record::parse(text);
    } catch (const std::exception&) {
        throw FiscalError(UNREADABLE_DOCUMENT);
    }
}

std::optional<Record> unsent_record(const FiscalJournal& journal, const Record& id) {
    for (const Record& rec : journal.pending())
        if (rec["id"] == id) return rec;
    return std::nullopt;
}

}  // namespace

FiscalResult FiscalManager::send(const std::string& sale_id, const std::string& kind,
                                 const Record& params, const Record& cfg, const std::string& parent,
                                 double total) {
    if (auto done = accepted(sale_id, kind)) return *done;
    if (sending(sale_id, kind)) return {false, IN_FLIGHT};
    // A document of the same sale and kind whose fate is unknown waits for the operator:
    // sending another could register the sale twice.
    for (const Record& rec : journal_.pending())
        if (rec["sale_id"] == sale_id && rec["kind"] == kind && rec["status"] == "unknown")
            return {false, FATE_UNKNOWN};
    return deliver(sale_id, kind, params, cfg, parent, total);
}

FiscalResult FiscalManager::send_sale(const Record& sale, const Record& cfg) {
    const std::string sale_id = text_of(member(sale, "id"));
    if (accepted(sale_id, "sale")) return {true, ALREADY_SENT};
    const double vat_pct = is_azs(cfg) ? 0.0 : vat(job_settings(cfg));
    const SaleDocument built = sale_document(sale, cfg, vat_pct);
    return send(sale_id, "sale", built.doc, cfg, "", built.total);
}

bool FiscalManager::sending(const std::string& sale_id, const std::string& kind) {
    std::lock_guard<std::mutex> hold(flight_lock_);
    return in_flight_.count(kind + "|" + sale_id) > 0;
}

FiscalResult FiscalManager::deliver(const std::string& sale_id, const std::string& kind,
                                    const Record& params, const Record& cfg,
                                    const std::string& parent, double total, bool over_unknown) {
    const std::string key = kind + "|" + sale_id;
    {
        std::lock_guard<std::mutex> hold(flight_lock_);
        if (!in_flight_.insert(key).second) return {false, IN_FLIGHT};
    }
    struct Landed {
        FiscalManager& fm;
        const std::string& key;
        ~Landed() {
            std::lock_guard<std::mutex> hold(fm.flight_lock_);
            fm.in_flight_.erase(key);
        }
    } landed{*this, key};
    // Another attempt got there first: its accepted document answers, else its fate waits.
    if (!journal_.claim_send(sale_id, kind, params, parent, total, over_unknown)) {
        if (auto done = accepted(sale_id, kind)) return *done;
        return {false, FATE_UNKNOWN};
    }
    return send_once(sale_id, kind, params, cfg, parent, total);
}

FiscalResult FiscalManager::send_once(const std::string& sale_id, const std::string& kind,
                                      const Record& params, const Record& cfg,
                                      const std::string& parent, double total) {
    auto journaled = [&](const char* status, const std::string& err) {
        journal_.log(sale_id, kind, status, params, nullptr, err, parent, total);
    };
    std::unique_ptr<RegisterClient> reg;
    try {
        reg = client(job_settings(cfg));
    } catch (const FiscalError& e) {
        journaled("fail", e.what());
        return {false, e.what()};
    } catch (const std::exception& e) {
        journaled("fail", technical_form(e));
        return {false, std::string("Xəta: ") + e.what()};
    }
    FiscalDocIds ids;
    try {
        ids = reg->document(params, kind == "refund");
    } catch (const FiscalError& e) {
        // After a lost answer the register may hold the document: it stays "unknown".
        const bool unknown = e.outcome() == FiscalOutcome::Unknown;
        journaled(unknown ? "unknown" : "fail", e.what());
        return {false, e.what()};
    } catch (const std::exception& e) {
        // Broken half way through the exchange: nobody can say what the register did.
        journaled("unknown", technical_form(e));
        return {false, std::string("Xəta: ") + e.what()};
    }
    journal_.log(sale_id, kind, "ok", params, ids_record(ids), "", parent, total);
    return {true, shown_id(ids.short_id, ids.doc_number)};
}

std::optional<FiscalResult> FiscalManager::accepted(const std::string& sale_id,
                                                    const std::string& kind) const {
    const auto done = journal_.doc_of(sale_id, kind);
    if (!done) return std::nullopt;
    return FiscalResult{true,
                        shown_id(text_of((*done)["short_id"]), text_of((*done)["doc_number"]))};
}

FiscalResult FiscalManager::retry(const Record& rec, const Record& cfg, bool confirmed) {
    const std::string sale_id = text_of(member(rec, "sale_id"));
    const std::string kind = text_of(member(rec, "kind"));
    if (auto done = accepted(sale_id, kind)) return *done;
    if (sending(sale_id, kind)) return {false, IN_FLIGHT};
    const auto current = unsent_record(journal_, member(rec, "id"));
    if (!current) return {false, NOT_PENDING};
    if ((*current)["status"] == "unknown" && !confirmed) return {false, FATE_UNKNOWN};
    if (auto waited = send_waiting_refund(*current, cfg)) return *waited;
    const Record params = stored_document(text_of((*current)["params"]));
    return deliver(sale_id, kind, params, cfg, text_of((*current)["parent_sale_id"]),
                   number_of((*current)["total"], 0.0), confirmed);
}

FiscalResult FiscalManager::open_shift(const Record& cfg) {
    try {
        client(job_settings(cfg))->open_shift();
        return {true, SHIFT_OPENED};
    } catch (const FiscalError& e) {
        if (says_already_open(e)) return {true, SHIFT_ALREADY_OPEN};
        return {false, e.what()};
    }
}

FiscalResult FiscalManager::close_shift(const Record& cfg) {
    try {
        client(job_settings(cfg))->close_shift();
        return {true, SHIFT_CLOSED};
    } catch (const FiscalError& e) {
        return {false, e.what()};
    }
}

FiscalResult FiscalManager::close_day(const std::string& shift_id, const Record& figures,
                                      double total, const Record& cfg) {
    if (accepted(shift_id, Z_KIND)) return {true, SHIFT_CLOSED};
    if (!journal_.claim_send(shift_id, Z_KIND, figures, "", total)) return {false, Z_UNDER_WAY};
    FiscalResult r;
    try {
        r = close_shift(cfg);
    } catch (const std::exception& e) {
        journal_.log(shift_id, Z_KIND, "fail", nullptr, nullptr, technical_form(e), "", total);
        throw;
    }
    journal_.log(shift_id, Z_KIND, r.first ? "ok" : "fail", nullptr, nullptr,
                 r.first ? "" : r.second, "", total);
    return r;
}

FiscalResult FiscalManager::test(const Record& cfg) {
    Record settings = job_settings(cfg);
    // The test logs in afresh, whatever token was saved.
    if (!is_azs(settings)) settings["fiscal_token"] = "";
    try {
        return {true, client(settings)->test()};
    } catch (const FiscalError& e) {
        return {false, e.what()};
    }
}

}  // namespace varokan::fiscal
