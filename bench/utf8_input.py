#!/usr/bin/env python3
"""utf8_input.py: the input of the UTF-8 benchmark (bench/utf8tok.l).

Writes MEGABYTES MiB of text in the language of utf8tok.l to standard
output: declarations and statements whose identifiers are Greek, Cyrillic,
CJK, accented Latin and ASCII words, with numbers, strings and comments
holding text of every script, and about a fifth of the identifiers and
comments in ASCII.  The text is the same on every run (a fixed seed).
usage: utf8_input.py MEGABYTES
"""
import random
import sys

# Letters every identifier may use: XID_Start and XID_Continue in any
# Unicode version.
ALPHABETS = {
    "greek": [chr(c) for c in range(0x03B1, 0x03CA)] + [chr(c) for c in range(0x0391, 0x03A2)],
    "cyrillic": [chr(c) for c in range(0x0430, 0x0450)] + [chr(c) for c in range(0x0410, 0x0430)],
    "cjk": [chr(c) for c in range(0x4E00, 0x4E00 + 2000)],
    "latin": list("abcdefghijklmnopqrstuvwxyzéèêàçñöüøåß"),
    "ascii": list("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
}
SCRIPTS = ["greek", "cyrillic", "cjk", "latin", "ascii"]
KEYWORDS = ["if", "else", "while", "for", "return", "func", "var", "const", "let",
            "type", "struct", "enum", "match", "case", "break", "continue", "true",
            "false", "nil", "import"]
OPERATORS = ["==", "!=", "<=", ">=", "&&", "||", "->", "=>", "::", "+=", "-=", "<<",
             "++", "...", "+", "-", "*", "/", "%", "<", ">", "=", "!", "&", "|", "^",
             "~", "?", ":", ";", ",", "."]


def word(rng, script, lo=1, hi=9):
    letters = ALPHABETS[script]
    return "".join(rng.choice(letters) for _ in range(rng.randint(lo, hi)))


def identifier(rng):
    script = rng.choice(SCRIPTS)
    name = word(rng, script)
    if rng.random() < 0.3:
        name += "_" + str(rng.randint(0, 99))
    return name


def text(rng, words):
    return " ".join(word(rng, rng.choice(SCRIPTS), 1, 7) for _ in range(words))


def number(rng):
    kind = rng.random()
    if kind < 0.2:
        return "0x%X" % rng.randint(0, 1 << 32)
    if kind < 0.5:
        return "%d.%d" % (rng.randint(0, 9999), rng.randint(0, 999))
    return str(rng.randint(0, 100000))


def statement(rng):
    kind = rng.random()
    if kind < 0.1:
        return "// " + text(rng, rng.randint(3, 12))
    if kind < 0.15:
        return "/* " + text(rng, rng.randint(5, 20)) + " */"
    if kind < 0.3:
        return 'let %s = "%s";' % (identifier(rng), text(rng, rng.randint(1, 6)))
    if kind < 0.4:
        return "%s %s(%s, %s) {" % (rng.choice(KEYWORDS), identifier(rng), identifier(rng),
                                    number(rng))
    if kind < 0.45:
        return "}"
    parts = []
    for _ in range(rng.randint(2, 8)):
        parts.append(rng.choice([identifier(rng), identifier(rng), number(rng),
                                 rng.choice(KEYWORDS), "'%s'" % rng.choice(ALPHABETS[rng.choice(SCRIPTS)])]))
        parts.append(rng.choice(OPERATORS))
    return " ".join(parts) + ";"


def main():
    size = int(float(sys.argv[1]) * 1024 * 1024)
    rng = random.Random(21)
    out = sys.stdout.buffer
    written = 0
    indent = 0
    while written < size:
        line = statement(rng)
        if line == "}":
            indent = max(0, indent - 1)
        data = ("\t" * indent + line + "\n").encode("utf-8")
        if line.endswith("{"):
            indent = min(indent + 1, 6)
        out.write(data)
        written += len(data)


main()
