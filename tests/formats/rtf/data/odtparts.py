#!/usr/bin/python3
# Prints styles.xml and content.xml of an OpenDocument text, as Python's own
# zipfile reads them: a reader independent of ours.
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1]) as odt:
    sys.stdout.write(odt.read('styles.xml').decode('utf-8'))
    sys.stdout.write('\n--content--\n')
    sys.stdout.write(odt.read('content.xml').decode('utf-8'))
