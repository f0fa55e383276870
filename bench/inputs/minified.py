# minified.py: C with no blank that the tokens do not need, about 2.2 bytes
# a token: short names, small numbers and operators, one function a line.
from common import identifier, main


def operand(rng):
    r = rng.random()
    if r < 0.6:
        return identifier(rng, 2, 8)
    if r < 0.9:
        return str(rng.randint(0, 99))
    return identifier(rng, 1, 2) + "[" + identifier(rng, 1, 1) + "]"


def expression(rng, depth=0):
    ops = ("+", "-", "*", "/", "%", "<", ">", "<=", ">=", "==", "!=", "&&", "||",
           "&", "|", "^", "<<", ">>")
    e = operand(rng)
    for _ in range(rng.randint(0, 3)):
        e += rng.choice(ops) + operand(rng)
    if depth < 2 and rng.random() < 0.3:
        e = "(" + e + ")" + rng.choice(ops) + expression(rng, depth + 1)
    if rng.random() < 0.2:
        e = identifier(rng, 1, 3) + "(" + e + "," + operand(rng) + ")"
    return e


def statement(rng, depth=0):
    r = rng.random()
    if depth < 2 and r < 0.15:
        return "if(" + expression(rng) + "){" + statement(rng, depth + 1) + "}else " + \
            statement(rng, depth + 1)
    if depth < 2 and r < 0.25:
        v = identifier(rng, 1, 1)
        return "for(" + v + "=0;" + v + "<" + operand(rng) + ";" + v + "++){" + \
            statement(rng, depth + 1) + statement(rng, depth + 1) + "}"
    if r < 0.35:
        return "return " + expression(rng) + ";"
    if r < 0.45:
        return "int " + identifier(rng, 1, 2) + "=" + expression(rng) + ";"
    assign = ("=", "+=", "-=", "*=", "|=", "&=", "<<=", ">>=")
    return identifier(rng, 1, 6) + rng.choice(assign) + expression(rng) + ";"


def function(rng):
    body = "".join(statement(rng) for _ in range(rng.randint(2, 8)))
    return "static int " + identifier(rng, 1, 4) + "(int a,int b){" + body + "}\n"


main(function)
