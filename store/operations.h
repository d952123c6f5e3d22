// The store's public operations: the one list from which the store interface, the audit
// wrappers, the LAN dispatch table and the forwarding client are made. An operation added
// here exists in all of them. Each area keeps its part of the list in its own header
// (catalogue_operations.h ...); this one joins them.
//
// OP(result, name, access, parameters...) is an operation of a store object;
// SOP(result, name, access, parameters...) needs no store object (computed anywhere).
// A parameter is (R, type, name) or (D, type, name, default).
//
// Access says who may call the operation from another computer:
//   ACC_PUBLIC         anyone who reaches the server, before logging in (the login itself)
//   ACC_ANY            any logged-in user
//   ACC_SELF_OR_ADMIN  the user named by the first argument, or an administrator
//   ACC_ADMIN          administrators only
//   ACC_STOCK_DOCS     a logged-in user whose screens include the stock documents
//   ACC_WH_MOVES       a logged-in user whose screens include the warehouse moves
//   ACC_RETURN         a logged-in user with the return right: an administrator, anyone
//                      while the shop lets cashiers return freely, or a user whose return
//                      code the store has just accepted (refund_rights.h)
//   ACC_SERVER_ONLY    nobody: it runs only on the computer that holds the database
//   ACC_BACK_OFFICE    a logged-in user whose base role works in the back office: an
//                      administrator or an operator, not a cashier (roles.h)
//   ACC_RIGHT("key")   a logged-in user granted that extra right (roles.h USER_PERMS); an
//                      administrator holds them all
//   ACC_SECTION("id", ...)  a logged-in user whose screens include one of the sections named
//                      (screen_sections.h), as the window's navigation decides it for that user
//                      and edition; an administrator opens them all. ACC_CATALOGUE,
//                      ACC_RS_CATALOGUE and ACC_FRONT_OFFICE name the sets several operations
//                      share (dispatch_table.h)
// An operation takes the narrowest kind that lets every screen that calls it work: reads a till
// needs stay ACC_ANY; a write is for the right, section or role of the screens that make it.
//
// Threads: an OP runs on the thread that owns the store object (for the database store the
// window thread; LAN request threads reach it through the main-thread invoker); an SOP may run
// on any thread.
#pragma once

#include "store/catalogue_operations.h"
#include "store/customer_operations.h"
#include "store/dashboard_operations.h"
#include "store/payment_methods.h"
#include "store/period_report_operations.h"
#include "store/receipt_operations.h"
#include "store/sales_operations.h"
#include "store/service_operations.h"
#include "store/settings_operations.h"
#include "store/shift_cash_operations.h"
#include "store/stock_doc_operations.h"
#include "store/supplier_operations.h"
#include "store/user_operations.h"
#include "store/mobile_operations.h"

#define VAROKAN_STORE_OPERATIONS(OP, SOP)  \
    VAROKAN_SETTINGS_OPERATIONS(OP, SOP)   \
    VAROKAN_CATALOGUE_OPERATIONS(OP, SOP)  \
    VAROKAN_SALES_OPERATIONS(OP, SOP)      \
    VAROKAN_SHIFT_CASH_OPERATIONS(OP, SOP) \
    VAROKAN_CUSTOMER_OPERATIONS(OP, SOP)   \
    VAROKAN_SUPPLIER_OPERATIONS(OP, SOP)   \
    VAROKAN_RECEIPT_OPERATIONS(OP, SOP)    \
    VAROKAN_STOCK_DOC_OPERATIONS(OP, SOP)  \
    VAROKAN_PERIOD_REPORT_OPERATIONS(OP, SOP) \
    VAROKAN_USER_OPERATIONS(OP, SOP)       \
    VAROKAN_SERVICE_OPERATIONS(OP, SOP)    \
    VAROKAN_DASHBOARD_OPERATIONS(OP, SOP) \
    VAROKAN_MOBILE_OPERATIONS(OP, SOP)
