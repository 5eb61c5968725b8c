# Prints the sheet of a workbook as it is stored in the package, for tests
# that compare the sheets of two workbooks byte for byte.
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1]) as package:
    sys.stdout.buffer.write(package.read("xl/worksheets/sheet1.xml"))
