// Users and audit: logging in, passwords, roles and rights, terminals, the till codes and
// the audit journal.
// Each entry is written as operations.h explains; the list is joined there.
//
// Threads: the store runs these on the window thread, which owns its connection; LAN request
// threads hand them to it through the main-thread invoker.
#pragma once

#define VAROKAN_USER_OPERATIONS(OP, SOP)                                                           \
    /* the actor and the audit journal; the actor is set where the user logs in, never by a */    \
    /* LAN client's word: the server acts for the user of the call's session */                   \
    OP(void, set_actor, ACC_SERVER_ONLY, (D, const std::string&, username, ""),                    \
       (D, const std::string&, full_name, ""))                                                     \
    OP(void, audit, ACC_ANY, (R, const std::string&, action), (D, const Record&, details, ""))     \
    OP(Record, list_audit, ACC_ADMIN, (D, const Record&, start, nullptr),                          \
       (D, const Record&, end, nullptr), (D, const Record&, q, nullptr),                           \
       (D, const Record&, action, nullptr), (D, const Record&, username, nullptr),                 \
       (D, const Record&, limit, 1000))                                                            \
    OP(Record, audit_actions, ACC_ADMIN)                                                           \
    /* logging in and passwords */                                                                 \
    OP(Record, authenticate, ACC_PUBLIC, (R, const Record&, username),                             \
       (R, const Record&, password))                                                               \
    OP(Record, verify_user_password, ACC_SELF_OR_ADMIN, (R, const Record&, username),              \
       (R, const Record&, password))                                                               \
    OP(Record, change_password, ACC_SELF_OR_ADMIN, (R, const Record&, username),                   \
       (R, const Record&, new_password), (D, const Record&, must_change, false))                   \
    SOP(Record, validate_password, ACC_ANY, (R, const Record&, pw))                                \
    /* roles */                                                                                    \
    OP(Record, roles_config, ACC_ANY)                                                              \
    OP(Record, all_roles, ACC_ANY)                                                                 \
    OP(Record, role_base, ACC_ANY, (R, const Record&, role))                                       \
    OP(Record, role_views, ACC_ANY, (R, const Record&, role))                                      \
    OP(Record, save_role, ACC_ADMIN, (R, const Record&, name), (R, const Record&, base),           \
       (R, const Record&, views), (D, const Record&, old_name, nullptr))                           \
    OP(Record, reset_role, ACC_ADMIN, (R, const Record&, name))                                    \
    OP(Record, delete_role, ACC_ADMIN, (R, const Record&, name))                                   \
    /* users and their rights */                                                                   \
    OP(Record, rename_user, ACC_ADMIN, (R, const Record&, old), (R, const Record&, new_))          \
    OP(Record, list_users, ACC_ANY)                                                                \
    OP(Record, get_user, ACC_ANY, (R, const Record&, username))                                    \
    OP(Record, add_user, ACC_ADMIN, (R, const Record&, username), (R, const Record&, password),    \
       (R, const Record&, role), (R, const Record&, full_name))                                    \
    OP(Record, update_user, ACC_ADMIN, (R, const Record&, username),                               \
       (R, const Record&, full_name), (R, const Record&, role))                                    \
    OP(Record, set_active, ACC_ADMIN, (R, const Record&, username), (R, const Record&, active))    \
    OP(Record, user_perms, ACC_ANY, (R, const Record&, username))                                  \
    OP(Record, set_user_perms, ACC_ADMIN, (R, const Record&, username), (R, const Record&, perms)) \
    OP(Record, user_terminal, ACC_ANY, (R, const Record&, username))                               \
    OP(Record, set_user_terminal, ACC_ADMIN, (R, const Record&, username),                         \
       (R, const Record&, terminal))                                                               \
    /* till codes and the administrator's card */                                                  \
    OP(Record, set_return_code, ACC_ADMIN, (R, const Record&, code))                               \
    OP(Record, check_return_code, ACC_ANY, (R, const Record&, code))                               \
    OP(Record, check_return_attempt, ACC_ANY, (R, const Record&, code))                            \
    OP(Record, set_pos_code, ACC_ADMIN, (R, const Record&, kind), (R, const Record&, code))        \
    OP(Record, pos_code_set, ACC_ANY, (R, const Record&, kind))                                    \
    OP(Record, check_pos_code, ACC_ANY, (R, const Record&, kind), (R, const Record&, code))        \
    OP(Record, new_admin_card, ACC_ADMIN)                                                          \
    /* the user form's one save: login, name, role, till and rights together or nothing */         \
    OP(Record, edit_user, ACC_ADMIN, (R, const Record&, username),                                 \
       (R, const Record&, new_username), (R, const Record&, full_name), (R, const Record&, role),   \
       (D, const Record&, terminal, nullptr), (D, const Record&, perms, nullptr))                  \
    /* the digest of an Admin card that a printer has taken; the number is never kept */           \
    OP(Record, set_admin_card, ACC_ADMIN, (R, const std::string&, card))
