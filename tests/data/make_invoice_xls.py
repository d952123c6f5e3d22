#!/usr/bin/python3
"""Writes the legacy .xls invoice the invoice reader's tests read: an invoice as the
accounting program exports it, with a company line and a title over the table, Russian
column titles, an expiry date cell, a total line and the labelled facts under the table.

Usage: make_invoice_xls.py OUT.xls   (needs python3-xlwt)
"""
import datetime
import sys

import xlwt

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("TDSheet")
day = xlwt.easyxf(num_format_str="DD.MM.YYYY")
rows = [
    ["ООО Гамма Трейд"],
    ["Расходная накладная № ГТ-0042 от 05.03.2026"],
    [],
    ["№", "Наименование", "Штрихкод", "Кол-во", "Цена", "Сумма", "Срок годности"],
    [1, "Молоко 1 л", "4760000000011", 12, 1.15, 13.8, datetime.date(2026, 4, 1)],
    [2, "Кефир 0,5 л", "4760000000028", 6, 0.9, 5.4, None],
    ["", "Итого", "", 18, "", 19.2],
    [],
    ["Поставщик:", "", "ООО Гамма Трейд"],
    ["Предыдущий долг", "", "1 250,50"],
    ["К оплате", "", 1269.7],
]
for r, row in enumerate(rows):
    for c, value in enumerate(row):
        if value is None:
            continue
        if isinstance(value, datetime.date):
            sheet.write(r, c, value, day)
        else:
            sheet.write(r, c, value)
book.save(sys.argv[1])
