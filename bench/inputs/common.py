# common.py: what the bench's input generators share.  Each generator is
# run as "python3 bench/inputs/NAME.py BYTES" and writes to standard output
# at least BYTES bytes of input made of whole pieces (so that no token is
# cut off at the end), the same bytes on every run (a fixed seed).
import random
import sys


def main(piece):
    """Writes pieces (piece(rng) returns a str) until the size is reached."""
    size = int(sys.argv[1])
    rng = random.Random(22)
    out = sys.stdout.buffer
    written = 0
    while written < size:
        data = piece(rng).encode("utf-8")
        out.write(data)
        written += len(data)


C_KEYWORDS = ("auto break case char const continue default do double else enum extern "
              "float for goto if inline int long register restrict return short signed "
              "sizeof static struct switch typedef union unsigned void volatile while").split()


def identifier(rng, shortest=1, longest=8):
    first = "abcdefghijklmnopqrstuvwxyz_ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    rest = first + "0123456789"
    n = rng.randint(shortest, longest)
    return rng.choice(first) + "".join(rng.choice(rest) for _ in range(n - 1))


def words(rng, n):
    """n English-looking words, for comments and strings."""
    letters = "abcdefghijklmnopqrstuvwxyz"
    return " ".join("".join(rng.choice(letters) for _ in range(rng.randint(1, 9)))
                    for _ in range(n))
