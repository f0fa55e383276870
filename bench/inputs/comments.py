# comments.py: C whose bytes are mostly comments and strings, about 41
# bytes a token: block comments of prose (some in the style with a star at
# the start of each line), line comments, and string literals with
# escapes, between short declarations.
from common import identifier, main


def block_comment(rng):
    if rng.random() < 0.9:
        return "/* " + "\n   ".join(words_line(rng) for _ in range(rng.randint(2, 8))) + " */\n"
    lines = "".join(" * " + words_line(rng) + "\n" for _ in range(rng.randint(2, 4)))
    return "/*\n" + lines + " */\n"


def words_line(rng):
    from common import words
    return words(rng, rng.randint(8, 14))


def string_literal(rng):
    from common import words
    escapes = ("\\n", "\\t", "\\\"", "\\\\", "\\x41", "\\033")
    parts = [words(rng, rng.randint(2, 6)) for _ in range(rng.randint(1, 4))]
    return '"' + rng.choice(escapes).join(parts) + '"'


def piece(rng):
    r = rng.random()
    if r < 0.55:
        return block_comment(rng)
    if r < 0.85:
        return "// " + words_line(rng) + "\n"
    name = identifier(rng, 3, 8)
    text = string_literal(rng)
    for _ in range(rng.randint(1, 4)):
        text += "\n\t" + string_literal(rng)
    tail = "\t// " + words_line(rng) if rng.random() < 0.3 else ""
    return "static const char " + name + "[] = " + text + ";" + tail + "\n"


main(piece)
