// Settings and meta: the database itself, the shop's settings and meta keys, the
// logo, the service switches and the scale barcode format.
// Each entry is written as operations.h explains; the list is joined there.
//
// Threads: the store runs these on the window thread, which owns its connection; LAN request
// threads hand them to it through the main-thread invoker.
#pragma once

#define VAROKAN_SETTINGS_OPERATIONS(OP, SOP)                                                     \
    /* the database and its meta keys */                                                         \
    OP(void, close, ACC_SERVER_ONLY)                                                             \
    OP(bool, external_change, ACC_ANY)                                                           \
    OP(void, set_meta, ACC_ANY, (R, const std::string&, key), (R, const Record&, value))         \
    OP(Record, get_meta, ACC_ANY, (R, const std::string&, key),                                  \
       (D, const Record&, default_, nullptr))                                                    \
    /* the shop's settings and receipt templates */                                              \
    OP(Record, get_settings, ACC_ANY)                                                            \
    OP(Texts, receipt_templates, ACC_ANY)                                                        \
    OP(std::string, receipt_template, ACC_ANY)                                                   \
    OP(std::optional<std::string>, save_settings, ACC_ADMIN, (R, const Record&, data))           \
    OP(bool, is_configured, ACC_ANY)                                                             \
    /* the maker's announcement of a newer version; the login panel shows it before any login */ \
    OP(Record, update_available, ACC_PUBLIC)                                                     \
    /* the maker panel's reply: outside input, so no client but an administrator's hands it in */ \
    OP(void, panel_apply_response, ACC_ADMIN, (R, const Record&, res))                           \
    /* the logo */                                                                               \
    OP(int64_t, set_logo, ACC_ADMIN, (D, const std::optional<std::string>&, path, std::nullopt), \
       (D, const Bytes&, data, Bytes{}))                                                         \
    OP(Bytes, logo_png, ACC_ANY)                                                                 \
    OP(Record, logo_cfg, ACC_ANY)                                                                \
    OP(void, clear_logo, ACC_ADMIN)                                                              \
    /* service switches of views and features */                                                 \
    OP(bool, feature, ACC_ANY, (R, const std::string&, name))                                    \
    OP(Record, service_toggles, ACC_ANY)                                                         \
    OP(Record, set_service_toggles, ACC_SERVICE, (R, const Record&, views),                        \
       (R, const Record&, features))                                                             \
    /* barcodes of weighing scales */                                                            \
    OP(Record, scale_format, ACC_ANY)                                                            \
    OP(Record, apply_scale_format, ACC_ADMIN)                                                    \
    OP(std::string, scale_mode, ACC_ANY)
