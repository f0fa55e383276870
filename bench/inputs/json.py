# json.py: JSON records, pretty-printed, whose strings hold escapes
# (\n, \", \\, \/, \uXXXX with surrogate pairs) and UTF-8 text in two-,
# three- and four-byte characters; numbers of every form, true, false, null.
from common import main, words

UTF8_WORDS = ("café", "naïve", "Zürich", "señor", "Ελλάδα", "Москва", "日本語",
              "中文", "한국어", "עברית", "🙂", "🚀", "∑x²", "€100")
ESCAPES = ("\\n", "\\\"", "\\\\", "\\/", "\\t", "\\u00e9", "\\u2028", "\\ud83d\\ude00")


def string(rng):
    parts = []
    for _ in range(rng.randint(1, 5)):
        r = rng.random()
        if r < 0.5:
            parts.append(words(rng, rng.randint(1, 3)))
        elif r < 0.8:
            parts.append(rng.choice(UTF8_WORDS))
        else:
            parts.append(rng.choice(ESCAPES))
    return '"' + " ".join(parts) + '"'


def number(rng):
    r = rng.random()
    if r < 0.4:
        return str(rng.randint(-1000, 100000))
    if r < 0.8:
        return "%.*f" % (rng.randint(1, 6), rng.uniform(-1000, 1000))
    return "%de%s%d" % (rng.randint(1, 9), rng.choice(("", "+", "-")), rng.randint(1, 30))


def value(rng, depth, indent):
    r = rng.random()
    if depth < 3 and r < 0.15:
        return obj(rng, depth + 1, indent)
    if depth < 3 and r < 0.25:
        inner = indent + "  "
        items = ",\n".join(inner + value(rng, depth + 1, inner)
                           for _ in range(rng.randint(1, 4)))
        return "[\n" + items + "\n" + indent + "]"
    if r < 0.60:
        return string(rng)
    if r < 0.85:
        return number(rng)
    return rng.choice(("true", "false", "null"))


def obj(rng, depth, indent):
    inner = indent + "  "
    members = ",\n".join(inner + '"' + words(rng, 1) + '": ' + value(rng, depth, inner)
                         for _ in range(rng.randint(2, 6)))
    return "{\n" + members + "\n" + indent + "}"


main(lambda rng: obj(rng, 0, "") + "\n")
