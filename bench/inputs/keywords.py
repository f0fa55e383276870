# keywords.py: C keywords and identifiers between blanks, about 3.3 bytes a
# token: the keyword chains and the blank runs of a tokenizer, and little
# else.  A third of the words are identifiers, some of them keywords with
# more letters (the chain goes on and falls back to the identifier rule).
from common import C_KEYWORDS, identifier, main


def word(rng):
    r = rng.random()
    if r < 0.67:
        return rng.choice(C_KEYWORDS)
    if r < 0.80:
        return rng.choice(C_KEYWORDS) + identifier(rng, 1, 3).lower()
    return identifier(rng, 1, 6)


def line(rng):
    blanks = (" ", " ", " ", " ", " ", "  ", "\t")
    return "".join(word(rng) + rng.choice(blanks) for _ in range(rng.randint(6, 14))) + "\n"


main(line)
