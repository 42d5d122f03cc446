#!/usr/bin/env python3
"""Writes a small address-card table file, independently of the C++ test
writer, straight from the file layout: header block, dictionary stream,
index header, one data block, one index leaf.

Usage: make_table.py <output file>
Records: 1 "Herr"/"Meier"/null Feld3, marks TRUE/FALSE; 2 deleted;
3 "Frau"/"Schulz", Markierung10 TRUE. Block size 8192."""
import struct
import sys

BS = 8192
SHIFT = 13
NONE = 0xFFFFFFFF


def fint(v):
    if -128 <= v <= 127:
        return b'\x02' + struct.pack('<b', v)
    if -32768 <= v <= 32767:
        return b'\x03' + struct.pack('<h', v)
    return b'\x04' + struct.pack('<i', v)


def fstr(s):
    b = s.encode('cp1252')
    return b'\x06' + bytes([len(b)]) + b


def fbool(v):
    return b'\x09' if v else b'\x08'


fields = [('Feld%d' % i, 47, 50, 51) for i in range(1, 11)] + [('Markierung%d' % i, 0, 0, 1) for i in range(1, 11)]
data_len = sum(f[3] for f in fields)
rec_len = max(data_len, 8) + (len(fields) + 7) // 8
slot = rec_len + 1
per_block = (BS - 32) // slot

d = fbool(False) + fint(1) + fstr('Data/DataDict File') + fstr('FF2') + fint(BS) + fint(0)
d += fint(len(fields))
off = 0
for name, typ, units, length in fields:
    d += fstr(name) + fstr('') + fint(units) + fint(0) + fint(off) + fint(length) + fint(typ)
    d += fbool(False) + fbool(False)
    off += length
d += fint(data_len) + fint(1)

blocks = [bytearray(BS) for _ in range(5)]  # 0 header, 1 dict, 2 index header, 3 data, 4 index leaf


def common(b, sig, n):
    b[0:4] = sig
    struct.pack_into('<III', b, 4, NONE, n, 0)


common(blocks[1], b'FFSH', 1)
struct.pack_into('<I4sII', blocks[1], 16, NONE, b'DICT', len(d), 1)
blocks[1][32:32 + len(d)] = d

common(blocks[2], b'FFIH', 2)
struct.pack_into('<H', blocks[2], 36, 8)
blocks[2][548] = 2
for i in range(256):
    struct.pack_into('<I', blocks[2], 1828 + 4 * i, NONE)
struct.pack_into('<I', blocks[2], 1828, 4)
struct.pack_into('<I', blocks[2], 2852, 1)


def record(texts, marks):
    r = bytearray(rec_len)
    nulls = 0
    for i in range(20):
        f = fields[i]
        o = sum(x[3] for x in fields[:i])
        v = texts[i] if i < 10 else marks[i - 10]
        if v is None:
            nulls |= 1 << i
        elif i < 10:
            b = v.encode('cp1252')
            r[o] = len(b)
            r[o + 1:o + 1 + len(b)] = b
        else:
            r[o] = 1 if v else 0
    for k in range(3):
        r[data_len + k] = (nulls >> (8 * k)) & 0xFF
    return r


def pad(lst, n):
    return lst + [None] * (n - len(lst))


recs = [record(pad(['Herr', 'Meier', None, 'Stra\u00dfe & Co'], 10), pad([True, False], 10)),
        None,
        record(pad(['Frau', 'Schulz'], 10), pad([], 9) + [True])]
common(blocks[3], b'FFDH', 3)
struct.pack_into('<IIII', blocks[3], 16, per_block, rec_len, NONE, NONE)
refs = []
free = []
for s in range(per_block):
    o = 32 + s * slot
    ref = (3 << SHIFT) + o
    if s < len(recs) and recs[s] is not None:
        blocks[3][o] = 0
        blocks[3][o + 1:o + 1 + rec_len] = recs[s]
        refs.append(ref)
    else:
        free.append(ref)
for k, ref in enumerate(free):
    o = (ref & (BS - 1))
    blocks[3][o] = 255
    struct.pack_into('<Q', blocks[3], o + 1, free[k + 1] if k + 1 < len(free) else 0xFFFFFFFFFFFFFFFF)

m = (BS - 36) // 8
m = m if m % 2 else m - 1
common(blocks[4], b'FFIH', 4)
blocks[4][16:20] = bytes([1, 1, 1, 1])
struct.pack_into('<HHIII', blocks[4], 20, 0, 8, len(refs), m, NONE)
for i, ref in enumerate(refs):
    struct.pack_into('<Q', blocks[4], 36 + 8 * i, ref)

h = blocks[0]
h[0:4] = b'FF\x02H'
struct.pack_into('<IIIIIIIIIIII', h, 4, NONE, 0, 0, BS, 0, SHIFT, 5, 0, NONE, len(refs), len(free), free[0] & 0xFFFFFFFF)
struct.pack_into('<I', h, 52, free[0] >> 32)
struct.pack_into('<IIIIII', h, 56, rec_len, slot, per_block, 3, 3, 0)
struct.pack_into('<QQ', h, 80, 0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF)
struct.pack_into('<IIIIIII', h, 96, 0, 1, 1, 2, len(fields), 1, 21300)

with open(sys.argv[1], 'wb') as out:
    for b in blocks:
        out.write(b)
