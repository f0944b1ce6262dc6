#!/usr/bin/env python3
"""Writes platform/cp932_table.cpp: code page 932 as the C library's iconv (glibc) converts it, for
builds whose C library has no CP932 (the browser's). Run it again only to change the table; the
platform tests compare the table's converter with iconv on every code."""
import ctypes
import ctypes.util
import os

libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                       ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]


def converter(to, frm):
    handle = libc.iconv_open(to, frm)
    if handle in (None, ctypes.c_void_p(-1).value):
        raise SystemExit("iconv has no %s -> %s" % (frm.decode(), to.decode()))

    def convert(data):
        libc.iconv(handle, None, None, None, None)
        src = ctypes.create_string_buffer(data, len(data))
        out = ctypes.create_string_buffer(16)
        src_p = ctypes.c_char_p(ctypes.addressof(src))
        out_p = ctypes.c_char_p(ctypes.addressof(out))
        src_left = ctypes.c_size_t(len(data))
        out_left = ctypes.c_size_t(16)
        result = libc.iconv(handle, ctypes.byref(src_p), ctypes.byref(src_left), ctypes.byref(out_p),
                            ctypes.byref(out_left))
        if result == ctypes.c_size_t(-1).value or src_left.value != 0:
            return None
        return out.raw[:16 - out_left.value]
    return convert


decode = converter(b"UTF-16LE", b"CP932")
encode = converter(b"CP932", b"UTF-16LE")


def code_point(data):
    text = decode(data)
    if text is None or len(text) != 2:
        return 0  # unmapped, or more than one UTF-16 unit (never in CP932)
    return int.from_bytes(text, "little")


LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
single = [code_point(bytes([b])) if b not in LEADS else 0 for b in range(256)]
double = [code_point(bytes([lead, trail])) for lead in LEADS for trail in range(0x40, 0x100)]

pairs = []
for unit in range(0x10000):
    if 0xD800 <= unit <= 0xDFFF:
        continue
    data = encode(unit.to_bytes(2, "little"))
    if data is not None and data != b"":
        pairs.append((unit, int.from_bytes(data, "big")))


def rows(values, per_line, width):
    out = []
    for i in range(0, len(values), per_line):
        out.append("    " + ", ".join("0x%0*X" % (width, v) for v in values[i:i + per_line]) + ",")
    return "\n".join(out)


target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "cp932_table.cpp")
with open(target, "w") as f:
    f.write("// Code page 932 as glibc's iconv converts it; written by scripts/make_cp932_table.py.\n")
    f.write("#include \"platform/cp932.h\"\n\nnamespace platform {\n\n")
    f.write("// UTF-16 unit of each single byte; 0 where the byte leads a pair or maps to nothing (0x00 is\n")
    f.write("// U+0000 and handled before the table).\n")
    f.write("const uint16_t kCp932Single[256] = {\n%s\n};\n\n" % rows(single, 12, 4))
    f.write("// UTF-16 unit of each pair, by lead (0x81-0x9F, then 0xE0-0xFC) and trail 0x40-0xFF; 0 unmapped.\n")
    f.write("const uint16_t kCp932Double[kCp932Leads * kCp932Trails] = {\n%s\n};\n\n" % rows(double, 12, 4))
    f.write("// (UTF-16 unit, its code) sorted by unit; codes below 0x100 are single bytes.\n")
    f.write("const uint16_t kCp932Encode[][2] = {\n")
    for i in range(0, len(pairs), 6):
        f.write("    " + " ".join("{0x%04X, 0x%04X}," % p for p in pairs[i:i + 6]) + "\n")
    f.write("};\nconst size_t kCp932EncodeCount = sizeof kCp932Encode / sizeof kCp932Encode[0];\n\n")
    f.write("}  // namespace platform\n")
print("wrote %s: %d pairs decoded, %d code points encoded" % (target, sum(1 for v in double if v), len(pairs)))
