/*
 * Turns stored settings into register clients and holds new access tokens until they can be saved.
 * `cfg` reads the settings into one map with the secrets opened, and `settings` hands such a map
 * on, so methods that are given it need no store access. `client` puts either register type behind
 * RegisterClient; the Omnitech one reports tokens to `add_token`, possibly from a worker thread,
 * and `flush_token` later seals and stores the newest. `token_lock_` guards only the token list,
 * not the store.
 */
#include "devices/fiscal/fiscal_manager.h"

#include <algorithm>
#include <cmath>

#include "devices/fiscal/azsmart_client.h"
#include "devices/fiscal/fiscal_amounts.h"
#include "devices/fiscal/omnitech_client.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::fiscal {

// Both the list that `cfg` reads and the one that `save_cfg` accepts: a key missing here is
// neither loaded nor saved.
const std::vector<std::string> META_KEYS = {"fiscal_on",          "fiscal_ip",    "fiscal_port",
                                            "fiscal_user",        "fiscal_pass",  "fiscal_vat",
                                            "fiscal_own_receipt", "fiscal_token", "fiscal_type",
                                            "fiscal_merchant",    "fiscal_tax"};
// Sealed on the way into the store and opened on the way out. A key has to be in META_KEYS as well
// to have any effect here.
const std::vector<std::string> SECRET_KEYS = {"fiscal_pass", "fiscal_token", "fiscal_merchant"};

namespace {

constexpr size_t DEPT_LEN = 60;
constexpr double DEFAULT_VAT = 18.0;

bool listed(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string setting(const Record& cfg, const char* key) { return text_of(member(cfg, key)); }

class StoreMeta : public MetaStore {
  public:
    // Keeps only a reference, so the store must outlive this object and whoever shares it.
    explicit StoreMeta(StoreInterface& store) : store_(store) {}
    std::string get_meta(const std::string& key) override {
        return text_of(store_.get_meta(key, ""));
    }
    void set_meta(const std::string& key, const std::string& value) override {
        store_.set_meta(key, value);
    }

  private:
    StoreInterface& store_;
};

class AzSmartRegister : public RegisterClient {
  public:
    AzSmartRegister(const Record& cfg, double timeout)
        : client_(setting(cfg, "fiscal_ip"), setting(cfg, "fiscal_port"),
                  setting(cfg, "fiscal_merchant"), timeout) {}
    Record open_shift() override { return client_.open_shift(); }
    Record close_shift() override { return client_.close_shift(); }
    FiscalDocIds document(const Record& params, bool refund) override {
        return client_.document(params, refund);
    }
    std::string test() override { return client_.test(); }
    std::string kind() const override { return "azsmart"; }

  private:
    AzSmartClient client_;
};

class OmnitechRegister : public RegisterClient {
  public:
    OmnitechRegister(const Record& cfg, double timeout, OmnitechClient::TokenCallback on_token)
        : client_(setting(cfg, "fiscal_ip"), setting(cfg, "fiscal_port"),
                  setting(cfg, "fiscal_user"), setting(cfg, "fiscal_pass"),
                  setting(cfg, "fiscal_token"), timeout, std::move(on_token)) {}
    Record open_shift() override { return client_.open_shift(); }
    Record close_shift() override { return client_.close_shift(); }
    FiscalDocIds document(const Record& params, bool refund) override {
        return client_.document(params, refund);
    }
    std::string test() override {
        client_.login();
        return "Qoşuldu — vergi kassasına giriş alındı";
    }
    std::string kind() const override { return "omnitech"; }

  private:
    OmnitechClient client_;
};

}  // namespace

std::shared_ptr<MetaStore> store_meta(StoreInterface& store) {
    return std::make_shared<StoreMeta>(store);
}

// The journal is opened here, so a `fiscal.db` that cannot be opened makes the construction itself
// fail.
FiscalManager::FiscalManager(std::shared_ptr<MetaStore> store, const std::string& data_dir,
                             const std::string& installation_secret)
    : store_(std::move(store)), journal_(data_dir), box_(installation_secret), timeout_(TIMEOUT) {}

Record FiscalManager::cfg() {
    Record out = Record::object();
    for (const std::string& key : META_KEYS) {
        std::string value = store_->get_meta(key);
        if (listed(SECRET_KEYS, key) && !value.empty()) {
            // A secret found in plain text is written back sealed, so reading the settings can
            // also write to the store.
            if (!SecretBox::is_sealed(value)) store_->set_meta(key, box_.seal(value));
            value = box_.open(value);
        }
        out[key] = value;
    }
    std::string dept;
    try {
        dept = cut_chars(store_->get_meta("business_name"), DEPT_LEN);
    } catch (const std::exception&) {
        dept.clear();  // an offline LAN client without the shop's name still sends
    }
    // Not one of META_KEYS, so `save_cfg` drops it when a map made here is saved back.
    out["_dept"] = dept;
    return out;
}

void FiscalManager::save_cfg(const Record& vals) {
    if (!vals.is_object()) return;
    // Settings that `vals` does not mention keep their stored value.
    for (auto& [key, value] : vals.items()) {
        if (!listed(META_KEYS, key)) continue;
        const std::string text = text_of(value);
        store_->set_meta(key, listed(SECRET_KEYS, key) ? box_.seal(text) : text);
    }
}

Record FiscalManager::settings(const Record& cfg) {
    // A null, empty or non-object map means "read the store now", which a worker thread must avoid
    // by passing a filled one.
    if (cfg.is_object() && !cfg.empty()) return cfg;
    return this->cfg();
}

bool FiscalManager::enabled(const Record& cfg) { return is_enabled(settings(cfg)); }

bool FiscalManager::is_enabled(const Record& cfg) {
    // Reads the map exactly as given. A blank address counts as switched off even when `fiscal_on`
    // is "1".
    return setting(cfg, "fiscal_on") == "1" && !trim(setting(cfg, "fiscal_ip")).empty();
}

bool FiscalManager::own_receipt(const Record& cfg) {
    return setting(settings(cfg), "fiscal_own_receipt") == "1";
}

double FiscalManager::vat(const Record& cfg) {
    // An empty text and "abc" both give 18. "18,5" is tested as "18.5", found to be a number, and
    // then goes to `vat_percent_of` as it was typed.
    const std::string text = trim(setting(settings(cfg), "fiscal_vat"));
    if (text.empty()) return DEFAULT_VAT;
    std::string point = text;
    std::replace(point.begin(), point.end(), ',', '.');
    // Words are not a percent at all: the default applies. A number out of range is a
    // setting to correct, so it stops the document rather than going to the register.
    if (std::isnan(number_of(Record(point), NAN))) return DEFAULT_VAT;
    return vat_percent_of(text);
}

// Looks only at the given map, so `client` resolves the settings first. Any value other than
// "azsmart", an empty one included, leads to the Omnitech client.
bool FiscalManager::is_azs(const Record& cfg) { return setting(cfg, "fiscal_type") == "azsmart"; }

std::unique_ptr<RegisterClient> FiscalManager::client(const Record& cfg) {
    const Record s = settings(cfg);
    if (is_azs(s)) return std::make_unique<AzSmartRegister>(s, timeout_);
    // The callback keeps `this`, so the client must not outlive the manager.
    return std::make_unique<OmnitechRegister>(s, timeout_,
                                              [this](const std::string& t) { add_token(t); });
}

void FiscalManager::add_token(const std::string& token) {
    std::lock_guard<std::mutex> hold(token_lock_);
    token_out_.push_back(token);
}

// Saves only the newest token but clears every one it saw: with A and B listed, B is stored and
// two entries go, while a C added during the store write remains. If that write throws, nothing is
// erased and the next call tries again. Calls must not overlap, because `taken` relies on nobody
// else shortening the list.
void FiscalManager::flush_token() {
    std::string newest;
    size_t taken = 0;
    {
        std::lock_guard<std::mutex> hold(token_lock_);
        if (token_out_.empty()) return;
        newest = token_out_.back();
        taken = token_out_.size();
    }
    // The store write runs without the list's lock, so a worker is never held up by it; a
    // token that arrives meanwhile stays for the next call.
    store_->set_meta("fiscal_token", box_.seal(newest));
    std::lock_guard<std::mutex> hold(token_lock_);
    token_out_.erase(token_out_.begin(), token_out_.begin() + static_cast<long>(taken));
}

}  // namespace varokan::fiscal
