#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns a translations file (.ts) into a C++ source: a table of (context, source, translation),
UTF-8, sorted by context and source byte for byte, for the programs that speak Russian without
Qt.

    make-catalogue.py TS OUT.cpp FUNCTION

FUNCTION names the function of namespace catalogue::detail that gives the table.

What lands in the table is what Qt's translators answer for translate(context, source) with
no disambiguation and no count, from the .qm the same file compiles to:
- only finished translations: no type="unfinished", "vanished" or "obsolete", nothing empty;
- no plural forms: a text marked numerus="yes" is asked for with a count, which the engine's
  messages never carry, so those texts stay with Qt's translators;
- a text with a disambiguating comment answers a plain request when no text of its context
  has the same source without a comment (the first such text wins), as in the .qm;
- length variants are joined with U+009C, the separator of the .qm.
"""

import os
import sys
import xml.etree.ElementTree as ET

VARIANT_SEPARATOR = "\u009c"


def text_of(element):
    """The text of a .ts element: its characters, with <byte value="..."/> as the character."""
    if element is None:
        return ""
    parts = [element.text or ""]
    for child in element:
        if child.tag == "byte":
            value = child.get("value", "")
            code = int(value[1:], 16) if value[:1] in ("x", "X") else int(value)
            parts.append(chr(code))
        parts.append(child.tail or "")
    return "".join(parts)


def translation_of(element):
    variants = element.findall("lengthvariant")
    if variants:
        return VARIANT_SEPARATOR.join(text_of(v) for v in variants)
    return text_of(element)


def read_entries(path):
    entries = {}
    commented = []
    for context in ET.parse(path).getroot().iter("context"):
        context_name = text_of(context.find("name"))
        for message in context.iter("message"):
            if message.get("numerus") == "yes":
                continue
            translation = message.find("translation")
            if translation is None or translation.get("type") is not None:
                continue
            text = translation_of(translation)
            if not text:
                continue
            key = (context_name, text_of(message.find("source")))
            if message.find("comment") is not None and text_of(message.find("comment")):
                commented.append((key, text))
            else:
                entries[key] = text
    # A commented text takes the plain slot only where no plain text has it.
    for key, text in commented:
        entries.setdefault(key, text)
    return entries


def literal(text):
    """A C++ string literal of the UTF-8 bytes of `text`: an octal escape has its three digits,
    so that a digit after it stays a digit."""
    out = ['"']
    for byte in text.encode("utf-8"):
        if byte == 0:
            raise ValueError("a text holds a NUL character")
        if byte in (0x22, 0x5C):
            out.append("\\" + chr(byte))
        elif 0x20 <= byte < 0x7F:
            out.append(chr(byte))
        else:
            out.append("\\%03o" % byte)
    out.append('"sv')
    return "".join(out)


def main(argv):
    if len(argv) != 4:
        sys.stderr.write("usage: make-catalogue.py TS OUT.cpp FUNCTION\n")
        return 2
    ts_path, out_path, function = argv[1:]
    entries = read_entries(ts_path)
    ordered = sorted(entries.items(),
                     key=lambda item: (item[0][0].encode("utf-8"), item[0][1].encode("utf-8")))
    lines = [
        "// Generated from %s by make-catalogue.py; do not edit." % ts_path.rsplit("/", 1)[-1],
        '#include "catalogue/Table.h"',
        "",
        "using namespace std::string_view_literals;",
        "",
        "namespace catalogue::detail {",
        "namespace {",
        "",
        "constexpr Entry entries[] = {",
    ]
    for (context, source), translation in ordered:
        lines.append("    {%s, %s, %s}," % (literal(context), literal(source), literal(translation)))
    if not ordered:
        lines.append("    {{}, {}, {}},")
    lines += [
        "};",
        "",
        "} // namespace",
        "",
        "std::span<const Entry> %s() {" % function,
        "    return std::span<const Entry>(entries).first(%d);" % len(ordered),
        "}",
        "",
        "} // namespace catalogue::detail",
        "",
    ]
    with open(out_path + ".part", "w", encoding="ascii") as out:
        out.write("\n".join(lines))
    os.replace(out_path + ".part", out_path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
