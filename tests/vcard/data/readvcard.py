#!/usr/bin/python3
# Prints the cards of a .vcf file as python3-vobject (Debian) reads them, as
# JSON: a reader independent of ours. vobject reads every card as 3.0, whose
# text behaviour would cut the data URI of a 4.0 PHOTO at its comma, so that
# one value comes from vobject's own unfolding and line parser.
import io
import json
import sys

import vobject
from vobject.base import getLogicalLines, parseLine

with open(sys.argv[1], encoding='utf-8', newline='') as f:
    data = f.read()

def text(value):
    # vobject decodes base64 (ENCODING=b) values to bytes: ours are UTF-8.
    return value.decode('utf-8') if isinstance(value, bytes) else value

def first(card, name):
    lines = card.contents.get(name, [])
    return lines[0] if lines else None

cards = []
photos = {}   # by the card's index
index = -1
for line, n in getLogicalLines(io.StringIO(data)):
    name, params, value, group = parseLine(line, n)
    if name.upper() == 'BEGIN':
        index += 1
    elif name.upper() == 'PHOTO':
        photos.setdefault(index, value)
for index, card in enumerate(vobject.readComponents(data)):
    entry = {}
    n = first(card, 'n')
    if n:
        entry['n'] = [n.value.family, n.value.given, n.value.additional, n.value.prefix, n.value.suffix]
    adr = first(card, 'adr')
    if adr:
        a = adr.value
        entry['adr'] = [a.box, a.extended, a.street, a.city, a.region, a.code, a.country]
    org = first(card, 'org')
    if org:
        entry['org'] = org.value
    for name in ('fn', 'title', 'email', 'url', 'bday', 'note', 'lang', 'uid', 'version'):
        line = first(card, name)
        if line:
            entry[name] = line.value
    entry['tel'] = [{'value': line.value, 'params': {k: v for k, v in line.params.items()}}
                    for line in card.contents.get('tel', [])]
    if index in photos:
        entry['photo'] = photos[index]
    entry['categories'] = [value for line in card.contents.get('categories', []) for value in line.value]
    entry['x'] = {line.params['FIELD'][0]: text(line.value) for line in card.contents.get('x-velmora', [])}
    cards.append(entry)
sys.stdout.reconfigure(encoding='utf-8')
json.dump(cards, sys.stdout, ensure_ascii=False)
