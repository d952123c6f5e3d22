// The period reports: the summary of a period, its days and hours, its goods, categories
// and suppliers, the returns and the quantities received and returned, the cashiers and
// sellers, and the customers' bonus. Each takes the period's start (included) and end
// (excluded) as local date-times in the store's text form, or days alone; each only reads.
// Their sums are made in report_periods.h, which no LAN client reaches.
// The workbook of a period (report_workbook.cpp) is built on the computer that holds the
// database and comes back as the file's bytes, which the caller saves where it chooses.
// Each entry is written as operations.h explains; the list is joined there.
//
// Threads: the store runs these on the window thread, which owns its connection; LAN request
// threads hand them to it through the main-thread invoker.
#pragma once

#define VR_PERIOD (R, const Record&, start), (R, const Record&, end)

#define VAROKAN_PERIOD_REPORT_OPERATIONS(OP, SOP)                                                  \
    /* money of the period net of later refunds: its summary and its days */                      \
    OP(Record, report_summary, ACC_SECTION("reports"), VR_PERIOD)                                  \
    OP(Records, report_daily, ACC_SECTION("reports"), VR_PERIOD)                                   \
    /* sales still completed: hours, goods, categories and suppliers */                            \
    OP(Records, report_hourly, ACC_SECTION("reports"), VR_PERIOD)                                  \
    OP(Records, report_products, ACC_SECTION("reports"), VR_PERIOD)                                \
    OP(Records, report_categories, ACC_SECTION("reports"), VR_PERIOD)                              \
    OP(Records, report_suppliers, ACC_SECTION("reports"), VR_PERIOD)                               \
    OP(Records, report_supplier_products, ACC_SECTION("reports"), VR_PERIOD,                       \
       (R, const Record&, supplier))                                                               \
    /* returns by refund time; goods received and returned per product */                          \
    OP(Record, returns_summary, ACC_SECTION("reports", "dashboard"), VR_PERIOD)                    \
    OP(Record, received_qty, ACC_SECTION("reports"), VR_PERIOD)                                    \
    OP(Record, returned_qty, ACC_SECTION("reports"), VR_PERIOD)                                    \
    /* the people who sold and the customers who bought */                                         \
    OP(Records, report_cashiers, ACC_SECTION("reports"), VR_PERIOD)                                \
    OP(Records, report_seller_sales, ACC_SECTION("reports"), VR_PERIOD)                            \
    OP(Records, report_sellers, ACC_SECTION("reports"), VR_PERIOD)                                 \
    OP(Records, report_customer_bonus, ACC_SECTION("reports"), VR_PERIOD)                          \
    /* the sales report workbook of a period, as the bytes of its .xlsx file */                   \
    OP(Bytes, export_report_xlsx, ACC_SECTION("reports"), VR_PERIOD,                               \
       (D, const Record&, period_label, ""))
