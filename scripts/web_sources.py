#!/usr/bin/env python3
"""Mirrors the sources the browser build compiles into DEST, with every quoted text of the game's
folders written as Shift-JIS escapes. The native build has GCC turn those texts into Shift-JIS
(-fexec-charset=CP932); emscripten's clang knows no other run-time charset than UTF-8, so the
same bytes are spelled out here, converted by the C library's iconv as GCC converts them.
Only files whose text changes are rewritten, so a rebuild compiles only what was edited.
Usage: web_sources.py SOURCE_ROOT DEST"""
import ctypes
import ctypes.util
import os
import shutil
import sys

GAME_FOLDERS = ["app", "game", "shell", "world", "player", "enemies", "items", "scenes", "savegame"]
PLAIN_FOLDERS = ["platform", "web"]
PLAIN_FILES = ["CMakeLists.txt"]

libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                       ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
to_cp932 = libc.iconv_open(b"CP932", b"UTF-8")
if to_cp932 in (None, ctypes.c_void_p(-1).value):
    sys.exit("web_sources.py: the C library's iconv has no CP932")


def cp932(char):
    data = char.encode("utf-8")
    libc.iconv(to_cp932, None, None, None, None)
    src = ctypes.create_string_buffer(data, len(data))
    out = ctypes.create_string_buffer(8)
    src_p, out_p = ctypes.c_char_p(ctypes.addressof(src)), ctypes.c_char_p(ctypes.addressof(out))
    src_left, out_left = ctypes.c_size_t(len(data)), ctypes.c_size_t(8)
    if libc.iconv(to_cp932, ctypes.byref(src_p), ctypes.byref(src_left), ctypes.byref(out_p),
                  ctypes.byref(out_left)) == ctypes.c_size_t(-1).value:
        raise ValueError("U+%04X has no Shift-JIS code" % ord(char))
    return out.raw[:8 - out_left.value]


def escape_literals(text, path):
    """Rewrites non-ASCII characters inside plain string and character literals as three-digit
    octal escapes (a hex escape would swallow a following hex digit). Comments, raw strings and
    prefixed literals (u8, u, U, L) stay as they are."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(text[i:j]); i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(text[i:j]); i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_') or text[i - 1] in "8uUL"):
            open_paren = text.find("(", i + 2)
            delim = text[i + 2:open_paren]
            j = text.find(")" + delim + '"', open_paren) + len(delim) + 2
            out.append(text[i:j]); i = j
        elif c == "'" and i > 0 and text[i - 1].isalnum():
            out.append(c); i += 1  # a digit separator (1'000), or the end of a prefix word
        elif c in "\"'":
            before = text[max(0, i - 3):i]
            prefixed = any(before.endswith(p) and not before[:len(before) - len(p)][-1:].isalnum()
                           for p in ("u8", "u", "U", "L"))
            j = i + 1
            body = []
            while j < n and text[j] != c and text[j] != "\n":
                if text[j] == "\\":
                    body.append(text[j:j + 2]); j += 2
                    continue
                ch = text[j]
                if ord(ch) > 0x7F and not prefixed:
                    try:
                        body.append("".join("\\%03o" % b for b in cp932(ch)))
                    except ValueError as error:
                        sys.exit("%s: %s" % (path, error))
                else:
                    body.append(ch)
                j += 1
            out.append(c + "".join(body) + (text[j] if j < n else ""))
            i = j + 1
        else:
            out.append(c); i += 1
    return "".join(out)


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    source, dest = sys.argv[1], sys.argv[2]
    wanted = set()
    for folder in GAME_FOLDERS + PLAIN_FOLDERS:
        for base, _, files in os.walk(os.path.join(source, folder)):
            for name in files:
                rel = os.path.relpath(os.path.join(base, name), source)
                with open(os.path.join(source, rel), "rb") as f:
                    data = f.read()
                if folder in GAME_FOLDERS and name.endswith((".cpp", ".h")):
                    data = escape_literals(data.decode("utf-8"), rel).encode("utf-8") \
                        if any(b > 0x7F for b in data) else data
                write_if_changed(os.path.join(dest, rel), data)
                wanted.add(rel)
    for rel in PLAIN_FILES:
        with open(os.path.join(source, rel), "rb") as f:
            write_if_changed(os.path.join(dest, rel), f.read())
        wanted.add(rel)
    for base, _, files in os.walk(dest):  # sources deleted since the last run
        for name in files:
            rel = os.path.relpath(os.path.join(base, name), dest)
            if rel not in wanted:
                os.remove(os.path.join(dest, rel))


main()
