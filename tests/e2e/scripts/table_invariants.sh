#!/usr/bin/env bash
# Finished tables against the uncompressed automaton.  Each fixture is run
# through vorn in every table mode with -T; the DFA dump gives every state's
# uncompressed row (target per equivalence class).  A small C checker
# compiled against the generated scanner then follows, for every state and
# every class, the lookup the scanner itself performs: base/def/nxt/chk with
# meta-classes for templates, yy_nxt[][] rows for full tables, the
# yy_transition offsets for fast tables, and yy_NUL_trans for NUL when that
# table exists.  Every lookup must give the row's target, or a jam.
set -u
vorn=$1
work=$2
fail() { echo "table_invariants: $*" >&2; exit 1; }
CC=${CC:-gcc}

rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"

# ---- fixtures ------------------------------------------------------------------
cat >keywords.l <<'EOF'
%option noyywrap
%%
if|else|while|for|do|return|int|char|long|short|struct|union	return 1;
static|extern|switch|case|default|break|continue|goto|sizeof	return 2;
[a-zA-Z_][a-zA-Z0-9_]*	return 3;
[0-9]+|0x[0-9a-fA-F]+	return 4;
"=="|"!="|"<="|">="|"<<"|">>"|"->"|"++"|"--"	return 5;
[ \t\n]+	;
EOF

{
	printf '%%option noyywrap\n%%%%\n'
	for ((i = 0; i < 300; i++)); do
		printf 'w%dq%d\treturn %d;\n' $((i * 7919 % 1000)) $((i % 17)) $((i + 1))
	done
	printf '[a-z0-9]+\treturn 0;\n'
} >manywords.l

cat >overlap.l <<'EOF'
%option noyywrap
%%
[a-m]+	return 1;
[h-z]+	return 2;
[^aeiou \n]+x	return 3;
[[:digit:][:upper:]]{2,4}	return 4;
[A-Fa-f0-9]{3}-[^-\n]*	return 5;
.	return 6;
\n	return 7;
EOF

cat >startcond.l <<'EOF'
%option noyywrap
%s S1
%x X1
%%
<INITIAL>^begin	BEGIN(S1);
<S1>end	BEGIN(INITIAL);
<S1,X1>[0-9]+	return 1;
<X1>"*/"	BEGIN(INITIAL);
<X1>.|\n	;
"/*"	BEGIN(X1);
^#.*	return 2;
<*>zz	return 3;
[a-z]+	return 4;
EOF

cat >trailing.l <<'EOF'
%option noyywrap
%%
ab/cd	return 1;
x+/y	return 2;
q/r+	return 3;
foo$	return 4;
[a-z]	return 5;
EOF

# variable trailing context: compressed tables only
cat >vtrail.l <<'EOF'
%option noyywrap
%%
a*/b*c	return 1;
(ab|x)+/(ab|y)+	return 2;
[a-c]	return 3;
EOF

cat >nul.l <<'EOF'
%option noyywrap
%%
\0	return 1;
a\0b	return 2;
[\0-\37]+	return 3;
[^\0]	return 4;
EOF

# NUL alone in the last class, four classes: full tables with -Cfe use the
# NUL table because the class count is a power of two.
cat >nulpow.l <<'EOF'
%option noyywrap
%%
a\0	return 1;
b+	return 2;
EOF

# ---- the checker -----------------------------------------------------------------
cat >checker.c <<'EOF'
#include "scan.c"

#define COUNT(a) ((int) (sizeof(a) / sizeof((a)[0])))

static int lastdfa, numecs, nul_ec, failures;
static int *want;	/* want[d * (numecs + 1) + k]: target, 0 = none */

static void bad(int d, int k, const char *what, int got, int expected)
{
	if (++failures <= 20)
		fprintf(stderr, "state %d class %d: %s: got %d, want %d\n", d, k, what, got, expected);
}

#ifdef HAVE_NUL_TABLE
static void check_nul_table(void)
{
	int d, k = nul_ec;
	if (k != numecs)
		bad(0, k, "NUL table but NUL not in the last class", k, numecs);
	if (COUNT(yy_NUL_trans) != lastdfa + 1)
		bad(0, k, "yy_NUL_trans size", COUNT(yy_NUL_trans), lastdfa + 1);
	for (d = 1; d <= lastdfa; ++d)
		if (yy_NUL_trans[d] != want[d * (numecs + 1) + k])
			bad(d, k, "yy_NUL_trans", yy_NUL_trans[d], want[d * (numecs + 1) + k]);
}
#define SKIP_CLASS(k) ((k) == nul_ec)
#else
#define SKIP_CLASS(k) 0
#endif

#if defined(TABLES_COMPRESSED)
static int next_state(int d, int c)
{
	int s = d, steps = 0;
	while (1) {
		if (s < 0 || s >= COUNT(yy_base) || yy_base[s] + c < 0 || yy_base[s] + c >= COUNT(yy_chk))
			return -1;
		if (yy_chk[yy_base[s] + c] == s)
			return yy_nxt[yy_base[s] + c];
		if (++steps > COUNT(yy_def))
			return -2;
		s = yy_def[s];
#ifdef HAVE_META
		if (s >= lastdfa + 2)
			c = yy_meta[c];
#endif
	}
}

static void check_tables(void)
{
	int d, k, jam = lastdfa + 1;
	if (COUNT(yy_def) != COUNT(yy_base))
		bad(0, 0, "yy_def and yy_base sizes differ", COUNT(yy_def), COUNT(yy_base));
#ifdef HAVE_META
	if (COUNT(yy_meta) != numecs + 1)
		bad(0, 0, "yy_meta size", COUNT(yy_meta), numecs + 1);
#endif
	for (d = 1; d <= jam; ++d)
		for (k = 1; k <= numecs; ++k) {
			int target = d == jam ? 0 : want[d * (numecs + 1) + k];
			if (!SKIP_CLASS(k) || d == jam)
				if (next_state(d, k) != (target ? target : jam))
					bad(d, k, "base/def/nxt/chk", next_state(d, k), target ? target : jam);
		}
}
#elif defined(TABLES_FULL)
static void check_tables(void)
{
	int d, k, cols = COUNT(yy_nxt[0]);
#ifdef HAVE_NUL_TABLE
	int want_cols = numecs;
#else
	int want_cols = numecs + 1;
#endif
	if (cols != want_cols)
		bad(0, 0, "yy_nxt columns", cols, want_cols);
	if (COUNT(yy_nxt) != lastdfa + 1)
		bad(0, 0, "yy_nxt rows", COUNT(yy_nxt), lastdfa + 1);
	for (d = 1; d <= lastdfa && d < COUNT(yy_nxt); ++d)
		for (k = 1; k < cols; ++k) {
			int target = want[d * (numecs + 1) + k];
			if (yy_nxt[d][k] != (target ? target : -d))
				bad(d, k, "yy_nxt", yy_nxt[d][k], target ? target : -d);
		}
}
#elif defined(TABLES_FAST)
static void check_tables(void)
{
	int d, k, n = COUNT(yy_transition);
	int *pos = calloc(lastdfa + 1, sizeof(int));
	for (d = 1; d < COUNT(yy_start_state_list) && d <= lastdfa; ++d)
		pos[d] = (int) (yy_start_state_list[d] - yy_transition);
	for (d = 1; d <= lastdfa; ++d) {
		if (pos[d] <= 0) {
			bad(d, 0, "state not reached from a lower state", pos[d], 1);
			continue;
		}
		for (k = 1; k <= numecs; ++k) {
			int target = want[d * (numecs + 1) + k], slot = pos[d] + k;
			int hit = slot < n && yy_transition[slot].yy_verify == k;
			if (hit != (target != 0)) {
				bad(d, k, "verify hit", hit, target != 0);
				continue;
			}
			if (!target)
				continue;
			slot = pos[d] + yy_transition[slot].yy_nxt;
			if (!pos[target])
				pos[target] = slot;
			else if (pos[target] != slot)
				bad(d, k, "target position", slot, pos[target]);
		}
		for (k = 1; k < d; ++k)
			if (pos[k] == pos[d])
				bad(d, 0, "shares its position with state", k, d);
	}
	free(pos);
}
#endif

int main(int argc, char **argv)
{
	int d, k, t;
	lastdfa = atoi(argv[1]);
	numecs = atoi(argv[2]);
	nul_ec = atoi(argv[3]);
	(void) argc;
	want = calloc((size_t) (lastdfa + 2) * (numecs + 1), sizeof(int));
	while (scanf("%d %d %d", &d, &k, &t) == 3) {
		if (d < 1 || d > lastdfa || k < 1 || k > numecs || t < 1 || t > lastdfa) {
			fprintf(stderr, "bad dump line %d %d %d\n", d, k, t);
			return 1;
		}
		want[d * (numecs + 1) + k] = t;
	}
	check_tables();
#ifdef HAVE_NUL_TABLE
	check_nul_table();
#endif
	if (failures)
		fprintf(stderr, "%d failures\n", failures);
	return failures != 0;
}
EOF

# ---- one fixture in one mode ---------------------------------------------------------
check_mode() {
	local spec=$1 mode=$2
	local tag="$spec ${mode:-default}"
	rm -f scan.c
	"$vorn" -T -v $mode -o scan.c "$spec" >out.txt 2>dump.txt || fail "$tag: vorn failed: $(tail -5 dump.txt)"
	local lastdfa numecs csize nul_ec kind defs=""
	lastdfa=$(sed -n 's|^  \([0-9]*\)/[0-9]* DFA states.*|\1|p' dump.txt)
	csize=$(sed -n 's|^  scanner options: -[^ ]*\([78]\) -C.*|\1|p' dump.txt)
	[ "$csize" = 7 ] && csize=128 || csize=256
	numecs=$(sed -n 's|^  \([0-9]*\)/[0-9]* equivalence classes created$|\1|p' dump.txt)
	# NUL's class: from the -T listing of the classes, else the last one
	nul_ec=$(sed -n 's|^ *\\000 = \([0-9]*\) .*|\1|p' dump.txt)
	if [ -n "$numecs" ]; then defs="-DHAVE_EC"; else numecs=$csize; fi
	[ -n "$nul_ec" ] || nul_ec=$csize
	grep -q '^  [0-9]*/[0-9]* meta-equivalence classes created$' dump.txt && defs="$defs -DHAVE_META"
	grep -q 'yy_NUL_trans\[' scan.c && defs="$defs -DHAVE_NUL_TABLE"
	case $mode in
	-Cf* | -f) kind=FULL ;;
	-CF* | -F) kind=FAST ;;
	*) kind=COMPRESSED ;;
	esac
	[ -n "$lastdfa" ] || fail "$tag: no DFA state count in the report"
	awk '/^DFA Dump:$/ { on = 1; next }
	     on && /^state # [0-9]+:$/ { d = $3 + 0; next }
	     on && /^\t[0-9]+\t[0-9]+$/ { print d, $1, $2 }' dump.txt >rows.txt
	[ -s rows.txt ] || fail "$tag: empty DFA dump"
	$CC -std=c99 -w -DTABLES_$kind $defs checker.c -o checker 2>cc.err ||
		fail "$tag: checker does not compile: $(head -20 cc.err)"
	./checker "$lastdfa" "$numecs" "$nul_ec" <rows.txt 2>check.err ||
		fail "$tag ($defs): $(cat check.err)"
}

modes=("" -C -Ce -Cm -Ca -Cf -Cfe -CF -CFe)
for spec in keywords.l manywords.l overlap.l startcond.l trailing.l nul.l nulpow.l; do
	for mode in "${modes[@]}"; do
		check_mode "$spec" "$mode"
	done
done
for mode in "" -C -Ce -Cm -Ca; do
	check_mode vtrail.l "$mode"
done

# the fixtures reach the interesting paths: the NUL table in both forms
# that allow it, template defaults over several meta-classes, and many
# single-entry rows and prototypes
check_mode nul.l -C
grep -q 'yy_NUL_trans\[' scan.c || fail "nul.l -C: no NUL table"
check_mode nulpow.l -Cfe
grep -q 'yy_NUL_trans\[' scan.c || fail "nulpow.l -Cfe: no NUL table"
check_mode overlap.l ""
uses=$(sed -n 's|^  [0-9]* templates created, \([0-9]*\) uses$|\1|p' dump.txt)
mecs=$(sed -n 's|^  \([0-9]*\)/[0-9]* meta-equivalence classes created$|\1|p' dump.txt)
[ "${uses:-0}" -gt 0 ] && [ "${mecs:-0}" -gt 2 ] ||
	fail "overlap.l: ${uses:-0} template uses, ${mecs:-0} meta-classes"
check_mode manywords.l ""
protos=$(sed -n 's|^  \([0-9]*\) protos created$|\1|p' dump.txt)
[ "${protos:-0}" -gt 50 ] || fail "manywords.l: only ${protos:-0} protos"
exit 0
