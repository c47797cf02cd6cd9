#!/usr/bin/env python3
"""Writes the seeds of the binary fuzz targets (answers, walk) into their
seeds/ folders. Each seed is named after what it holds; the input formats are
described at the top of each target's source."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))

# ASN.1 tags as net-snmp hands them over
INTEGER, OCTETS, NULL, OID, IPADDR, COUNTER, GAUGE, TICKS, OPAQUE, COUNTER64 = \
    0x02, 0x04, 0x05, 0x06, 0x40, 0x41, 0x42, 0x43, 0x44, 0x46
NOSUCHOBJECT, NOSUCHINSTANCE, ENDOFMIBVIEW = 0x80, 0x81, 0x82


def varbind(tag, value=b"", name=(1, 3, 6, 1, 4, 1, 171, 11, 37, 4, 1, 1, 0), null_pointer=False):
    assert len(value) < 128
    return bytes([tag, len(name)]) + bytes(name) + bytes([len(value) | (0x80 if null_pointer else 0)]) + value


def long_(n):
    return struct.pack("<q", n)


def oid_value(*parts):
    return b"".join(struct.pack("<Q", p) for p in parts)


answers = {
    "integer": varbind(INTEGER, long_(-5)),
    "integer-short": varbind(INTEGER, b"\x01\x02\x03"),
    "counters": varbind(COUNTER, long_(4294967295)) + varbind(GAUGE, long_(7)) + varbind(TICKS, long_(8640001)),
    "counter64": varbind(COUNTER64, struct.pack("<QQ", 0xffffffff, 0xfffffffe)),
    "octets-text": varbind(OCTETS, b"QAP-5100a\x00tail"),
    "octets-mac": varbind(OCTETS, bytes.fromhex("00904b000001")),
    "octets-datetime": varbind(OCTETS, bytes.fromhex("07e8021d173b3b002b0100")),
    "octets-double": varbind(OCTETS, struct.pack("<d", 45351.75)),
    # a date serial far beyond any date once converted to whole days
    "octets-huge-serial": varbind(OCTETS, struct.pack("<d", 5.39e67)),
    "octets-empty": varbind(OCTETS, b""),
    "ipaddress": varbind(IPADDR, bytes([192, 168, 0, 50])),
    "ipaddress-long": varbind(IPADDR, bytes([10, 0, 0, 1, 9])),
    "ipaddress-short": varbind(IPADDR, bytes([10, 0])),
    "objectid": varbind(OID, oid_value(1, 3, 6, 1, 4294967295)),
    "objectid-ragged": varbind(OID, oid_value(1, 3)[:11]),
    "opaque": varbind(OPAQUE, b"\x9f\x78\x04\x3f\x80\x00\x00"),
    "exceptions": varbind(NULL) + varbind(NOSUCHOBJECT) + varbind(NOSUCHINSTANCE) + varbind(ENDOFMIBVIEW),
    "unknown-type": varbind(0x47, b"\x01\x02"),
    "null-pointer": varbind(OCTETS, b"abcd", null_pointer=True) + varbind(INTEGER, long_(1), null_pointer=True),
    "no-name": varbind(INTEGER, long_(1), name=()),
}

# walk target: shape, (syntax index, flags) per column, then records
SYN = {"integer": 0, "displaystr": 1, "octetstr": 2, "ipaddress": 3, "macaddress": 4, "objectid": 10}


def shape(columns, keys, v1=False, asynchronous=False, listview=False):
    return bytes([(columns - 1) | keys << 2 | (0x20 if v1 else 0) | (0x40 if asynchronous else 0)
                  | (0x80 if listview else 0)])


def column(syntax, flags=0):
    return bytes([SYN[syntax], flags])


def obj(col, instance, type_=0, value=b"\x01"):
    return bytes([0, col, len(instance)]) + bytes(instance) + bytes([type_, len(value)]) + value


def odd(which, mode, other=0):
    return bytes([1, which, mode, other])


def error(which, status, index):
    return bytes([2, which, status, index])


def drop_last(which):
    return bytes([3, which])


def table(col_count, rows, type_=0):
    out = b""
    for c in range(col_count):
        for r in rows:
            out += obj(c, r, type_, bytes([r[-1]]))
    return out


two_cols = shape(2, 1) + column("integer") + column("displaystr")
walk = {
    "plain-table": two_cols + table(2, [(1,), (2,), (3,)]),
    "plain-table-v1": shape(2, 1, v1=True) + column("integer") + column("displaystr") + table(2, [(1,), (2,), (3,)]),
    "async-listview": shape(2, 1, asynchronous=True, listview=True) + column("integer") + column("displaystr")
                      + table(2, [(1,), (2,)]),
    "no-keys": shape(1, 0) + column("octetstr") + table(1, [(1,), (2,)]),
    "ip-and-string-keys": shape(3, 2) + column("ipaddress") + column("displaystr") + column("integer")
                          + table(3, [(10, 0, 0, 1, 2, 65, 66), (10, 0, 0, 2, 1, 67)]),
    "implied-key": shape(2, 1) + column("displaystr", 2) + column("integer") + table(2, [(65, 66), (67,)]),
    "sparse-columns": shape(3, 1) + column("integer") + column("integer") + column("integer")
                      + obj(0, (1,)) + obj(0, (2,)) + obj(0, (3,)) + obj(1, (2,)) + obj(2, (1,)) + obj(2, (3,)),
    # a key column that ends before the others: it must not start the table again
    "key-column-ends-first": shape(3, 2) + column("integer") + column("integer") + column("integer")
                             + obj(0, (0, 0)) + obj(0, (35, 36)) + obj(2, (63, 0)),
    "repeated-oid": two_cols + table(2, [(1,), (2,)]) + odd(0, 0),
    "shrinking-oid": two_cols + table(2, [(1, 1), (1, 2)]) + odd(1, 1),
    "backward-oid": two_cols + table(2, [(1,), (2,), (3,)]) + odd(2, 2),
    "next-column": two_cols + table(2, [(1,), (2,)]) + odd(0, 3),
    "column-without-instance": two_cols + table(2, [(1,)]) + odd(0, 5),
    "fixed-answer": two_cols + table(2, [(1,), (2,)]) + odd(1, 4, 0),
    "error-status": two_cols + table(2, [(1,), (2,)]) + error(1, 5, 1),
    "nosuchname-v1": shape(2, 1, v1=True) + column("integer") + column("integer") + table(2, [(1,)]) + error(0, 2, 2),
    "fewer-varbinds": two_cols + table(2, [(1,), (2,)]) + drop_last(0),
    "derived-column": shape(3, 1) + column("integer") + column("integer") + column("integer", 4 | 1 << 3)
                      + table(2, [(1,), (2,)]),
    "huge-instance": two_cols + obj(0, (255, 255, 255)) + obj(1, (255,)) + obj(1, (254,) * 20),
    "after-table": two_cols + table(2, [(1,)]) + obj(3, (1,)) + obj(2, (1,)),
}

for target, seeds in (("answers", answers), ("walk", walk)):
    folder = os.path.join(here, target, "seeds")
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
