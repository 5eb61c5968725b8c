#!/usr/bin/python3
# Prints the cells of an .xlsx workbook as JSON, as a spreadsheet program
# reads them: sheet names, column widths, and per cell its type, value,
# number format and font.
import json
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
cells = []
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is None:
            continue
        value = cell.value
        if hasattr(value, "isoformat"):
            value = value.isoformat()
        cells.append({"row": cell.row, "column": cell.column, "type": cell.data_type,
                      "value": value, "format": cell.number_format, "bold": bool(cell.font.b),
                      "font": cell.font.name, "size": cell.font.sz,
                      "align": cell.alignment.horizontal or ""})
widths = {key: dim.width for key, dim in sheet.column_dimensions.items()}
print(json.dumps({"sheets": book.sheetnames, "rows": sheet.max_row, "widths": widths, "cells": cells}))
