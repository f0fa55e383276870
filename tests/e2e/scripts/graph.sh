#!/usr/bin/env bash
# --graph=FILE and %option graph="FILE": the DFA as a Graphviz file.  The
# DOT of a small scanner is checked line for line; DOT of scanners with
# start conditions, beginning-of-line rules, REJECT, trailing context,
# every byte value and -7 must be read by `dot` (when graphviz is
# installed); the graph file is an output like the others (no file after a
# failed run, never an input, the same bytes on every run); and the
# picture in the manual is the rendering of the manual's example as it is
# now (the same nodes and edges, whatever graphviz version drew them).
# usage: graph.sh VORN WORKDIR
set -u
vorn=$1 work=$2
here=$(cd "$(dirname "$0")/.." && pwd)
: "${VORN_SOURCE_DIR:=$(cd "$here/../.." && pwd)}"
failures=0
fail() { echo "graph: $*" >&2; failures=$((failures + 1)); }
have_dot=false
command -v dot >/dev/null && have_dot=true

rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2

# graph NAME OPTIONS SPEC: writes the spec NAME.l (a printf format) and
# graphs it; graph_file NAME OPTIONS graphs NAME.l as it is: runs vorn
# --graph=NAME.dot and checks the DOT syntax with dot.
graph() {
	printf -- "$3" >"$1.l"
	graph_file "$1" "$2"
}
graph_file() {
	local name=$1 opts=$2
	# shellcheck disable=SC2086
	"$vorn" $opts --graph="$name.dot" -o "$name.c" "$name.l" 2>"$name.err" ||
		{ fail "$name: vorn failed: $(cat "$name.err")"; return 1; }
	[ -s "$name.dot" ] || { fail "$name: no graph file"; return 1; }
	if $have_dot && ! dot -Tcanon "$name.dot" >/dev/null 2>"$name.dot-err"; then
		fail "$name: dot rejects the file: $(head -3 "$name.dot-err")"
		return 1
	fi
}

# ---- the DOT of a small scanner, line for line -------------------------
graph small '' '%%%%\nab\treturn 1;\n[a-c]+\treturn 2;\n\\n\t;\n'
cat >want.dot <<'EOF'
// The DFA of the scanner vorn made of small.l.
// Double circles accept the rules named in them; the boxes are the
// start conditions; a byte without an edge ends the match.
digraph "small.l" {
	rankdir=LR;
	node [shape=circle];
	"<INITIAL>" [shape=box];
	"<INITIAL>" -> 1;
	1;
	4 [shape=doublecircle, label="4\ndefault rule"];
	5 [shape=doublecircle, label="5\nrule 3, line 4"];
	6 [shape=doublecircle, label="6\nrule 2, line 3"];
	7 [shape=doublecircle, label="7\nrule 2, line 3"];
	8 [shape=doublecircle, label="8\nrule 2, line 3"];
	9 [shape=doublecircle, label="9\nrule 1, line 2"];
	1 -> 4 [label="[^\\na-c]"];
	1 -> 5 [label="\\n"];
	1 -> 6 [label="a"];
	1 -> 7 [label="[bc]"];
	6 -> 8 [label="[ac]"];
	6 -> 9 [label="b"];
	7 -> 8 [label="[a-c]"];
	8 -> 8 [label="[a-c]"];
	9 -> 8 [label="[a-c]"];
}
EOF
cmp -s want.dot small.dot || fail "small: the DOT differs:$(printf '\n'; diff want.dot small.dot)"

# ---- what dot must read --------------------------------------------------
graph conditions '' '%%x STR\n%%%%\n\\"\tBEGIN(STR);\n<STR>[^"\\\\]+\t;\n<STR>\\\\.\t;\n<STR>\\"\tBEGIN(INITIAL);\n^#.*\t;\n.|\\n\t;\n'
grep -q '^	"<STR>^" \[shape=box\];$' conditions.dot || fail "conditions: no start box for <STR> at the beginning of a line"
grep -q '^	"<INITIAL>^" -> 2;$' conditions.dot || fail "conditions: no arrow to the start state at the beginning of a line"
graph reject '' '%%%%\nab\tREJECT;\na\t;\nx+/y*z\t;\n.|\\n\t;\n'
# With REJECT a state accepts every rule it holds, in order.
grep -qF 'label="5\nrule 2, line 3\nrule 4, line 5\ndefault rule"' reject.dot ||
	fail "reject: the accepting rules are not all named: $(grep doublecircle reject.dot)"
graph trailing '' '%%%%\na*/b+c\t;\nx\t;\n'
grep -q 'head of rule 1, line 2' trailing.dot || fail "trailing: the end of the head is not marked"
graph every_byte '-8' '%%%%\n[\\x00-\\x1f"\\\\]\t;\n[\\x80-\\xff]+\t;\n"]"|"-"|"^"\t;\n'
grep -q 'label="\[\\\\x00-\\\\x1f\\"\\\\\\\\\]"' every_byte.dot ||
	fail "every_byte: the class of control characters, quote and backslash: $(grep -- '->' every_byte.dot | head -3)"
grep -q 'label="\[\\\\x80-\\\\xff\]"' every_byte.dot || fail "every_byte: no class of the high bytes"
# Under -7 the patterns hold no byte above 127, but the scanner still
# reads them, and the graph shows where they go.
graph seven_bit '-7' '%%%%\n[^a]\t;\n'
grep -q 'label="\[\\\\x00-`b-\\\\x7f\]"' seven_bit.dot || fail "seven_bit: $(grep -- '->' seven_bit.dot)"
# The same automaton whatever the tables; -CF has no end-of-buffer state,
# so its states are numbered one lower.
for mode in -Cf -CF --direct; do
	name=mode${mode//[^a-zA-Z]/}
	graph "$name" "$mode" '%%%%\nab\treturn 1;\n[a-c]+\treturn 2;\n\\n\t;\n'
	unnumbered() { sed 's/[a-zA-Z]*\.l/spec.l/; s/[0-9]\+/N/g' "$1" | sort; }
	unnumbered "$name.dot" >got.txt
	unnumbered small.dot >want.txt
	cmp -s got.txt want.txt || fail "$mode: another graph than the default mode's"
done

# A line break and a quote in the specification's name stay inside the
# comment and the graph's name.
odd=$(printf 'odd\n"name.l')
cp small.l "$odd"
"$vorn" --graph=odd.dot -o odd.c "$odd" 2>odd.err || fail "odd name: vorn failed: $(cat odd.err)"
[ "$(head -1 odd.dot)" = '// The DFA of the scanner vorn made of odd\n"name.l.' ] ||
	fail "odd name: the comment is $(head -2 odd.dot)"
grep -qxF 'digraph "odd\n\"name.l" {' odd.dot || fail "odd name: $(grep -A1 digraph odd.dot)"
if $have_dot && ! dot -Tcanon odd.dot >/dev/null 2>odd.dot-err; then
	fail "odd name: dot rejects the file: $(head -3 odd.dot-err)"
fi

# ---- %option graph, an output like the others ------------------------------
printf '%%option graph="opt.dot"\n%%%%\na\t;\n' >opt.l
"$vorn" -o opt.c opt.l && [ -s opt.dot ] || fail "%option graph wrote no file"
"$vorn" --graph=small2.dot -o small2.c small.l && cmp -s small.dot small2.dot ||
	fail "two runs gave different graph files"
echo previous >kept.dot
printf '%%%%\n[z-a]\t;\n' >bad.l
"$vorn" --graph=kept.dot -o bad.c bad.l 2>/dev/null && fail "bad.l: the run succeeded"
[ "$(cat kept.dot)" = previous ] || fail "a failed run changed the graph file"
ls -a | grep -q '^\.kept\.dot\.' && fail "a failed run left its temporary graph file"
"$vorn" --graph=small.l -o x.c small.l 2>err.txt && fail "the graph file over the input was accepted"
grep -q 'refusing to overwrite input file small.l' err.txt || fail "graph over input: $(cat err.txt)"
"$vorn" --graph=same.c -o same.c small.l 2>err.txt && fail "the graph file as the output file was accepted"
grep -q 'the output file same.c and the graph file same.c are the same file' err.txt ||
	fail "graph over output: $(cat err.txt)"

# ---- a large automaton stays in order --------------------------------------
{
	printf '%%%%\n'
	for i in $(seq 1 60); do printf 'kw%dx\treturn %d;\n' "$i" "$i"; done
	printf '[a-z0-9]+\treturn 0;\n'
} >large.l
graph_file large ''

grep -E '^	[0-9]+( \[|;)' large.dot | sed 's/^	\([0-9]*\).*/\1/' >nodes.txt
sort -n -c nodes.txt 2>/dev/null || fail "large: nodes out of order"
grep -- ' -> ' large.dot | grep -v '^	"' | sed 's/^	\([0-9]*\) -> \([0-9]*\).*/\1 \2/' >edges.txt
sort -n -k1,1 -k2,2 -c edges.txt 2>/dev/null || fail "large: edges out of order"

# ---- the manual's picture ---------------------------------------------------
awk -v out="$work/manual" -f "$here/lib/manual_extract.awk" "$VORN_SOURCE_DIR"/doc/manual*.md
example=$work/manual/graph
picture=$VORN_SOURCE_DIR/doc/graph-tiny.svg
if [ ! -f "$example/tiny.l" ] || [ ! -f "$picture" ]; then
	fail "the manual has no graph example (graph/tiny.l) or no picture ($picture)"
elif $have_dot; then
	# The recipe of the picture in doc/.
	(cd "$example" && "$vorn" --graph=tiny.dot -o tiny.c tiny.l && dot -Tsvg tiny.dot -o tiny.svg) ||
		fail "the manual's graph recipe failed"
	titles() { grep -o '<title>[^<]*</title>\|<text[^>]*>[^<]*</text>' "$1" | sed 's/<text[^>]*>/<text>/'; }
	titles "$example/tiny.svg" >fresh.txt
	titles "$picture" >committed.txt
	cmp -s fresh.txt committed.txt ||
		fail "doc/graph-tiny.svg is not the picture of the manual's example; remake it with: vorn --graph=tiny.dot -o tiny.c tiny.l && dot -Tsvg tiny.dot -o doc/graph-tiny.svg$(printf '\n'; diff committed.txt fresh.txt | head -5)"
fi
$have_dot || echo "graph: dot not installed: the DOT syntax and the picture not checked"

[ "$failures" -eq 0 ] || exit 1
echo ok
