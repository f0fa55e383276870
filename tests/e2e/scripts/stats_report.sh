#!/usr/bin/env bash
# The -v statistics report on tiny specifications whose counts can be
# followed by hand through the NFA constructors, the subset construction
# and the table compressor.
#
# The single rule abc, 8-bit, -Cem:
#   NFA: INITIAL's two epsilon heads (1, 2); a, b, c (3-5) and the accepting
#   epsilon state 6; the branch joining the rule to INITIAL (7); the default
#   rule's class state and accepting state (8, 9) and its branch (10); the
#   beginning-of-line start branch made by the subset construction (11).
#   So 11 states, 7 of them epsilon, 3 with two transitions (7, 10, 11).
#   Classes: a, b, c alone, everything else (NUL included) class 1: 4.
#   DFA: start states {3,8,10} and {3,8,11}, the end-of-buffer state {},
#   then {9} (default rule), {4,9}, {5}, {6} (rule 1): 7 states holding
#   3+3+0+1+2+1+1 = 11 NFA states.  Each start state has 4 transitions, two
#   computed (classes 1 and 2) and two copied (3 and 4 go where 1 goes);
#   the second start state finds both targets already made (2 DFAs equal);
#   {4,9} and {5} have one transition each: 10 pairs, 6 unique, 4 duplicate.
#   Compression: the first start row becomes template 1 (all to state 4),
#   the second uses it as prototype and is made a prototype too; rows
#   {4,9} and {5} become templates 2 and 3; 4 protos.  Meta-classes split
#   by templates 2 and 3: {1,2} {3} {4}, so 3.  Placement: template 1 takes
#   slots 1-3, five single-entry rows (templates 2 and 3, the end-of-buffer
#   state, both start states) slots 4-8, the jam state slots 9-13.  States
#   1, 2, 5 and 6 default to templates (4 uses); 4 templates with the jam
#   state; 11 base-def entries; 2*11 + 2*13 + 256 + 4 = 308 entries.
#
# The same with -f or -Cf (8-bit, no classes: 256 columns): the start states have
# 256 transitions each, 2 unique and 254 copied; 256+256+1+1 = 514 pairs,
# 6/508; 7 * 256 = 1792 table entries.  A 7-bit scanner (-7) has the same
# tables, since it too must take every byte: only the option line differs.
set -u
vorn=$1
work=$2
fail() { echo "stats_report: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"

printf '%%%%\nabc\n' >abc.l

expect_report() {
	local name=$1
	shift
	"$vorn" "$@" >out.txt 2>err.txt || fail "$name: vorn failed: $(cat err.txt)"
	cmp -s err.txt want.txt || fail "$name: report differs:$(diff want.txt err.txt)"
}

cat >want.txt <<'EOF'
vorn version 2.5.37 usage statistics:
  scanner options: -vI8 -Cem
  11/2000 NFA states
  7/1000 DFA states (11 words)
  1 rules
  Compressed tables always back-up
  1/40 start conditions
  7 epsilon states, 3 double epsilon states
  1/100 character classes needed 0/500 words of storage, 0 reused
  10 state/nextstate pairs created
  6/4 unique/duplicate transitions
  11/1000 base-def entries created
  13/2000 (peak 12) nxt-chk entries created
  12/2500 (peak 16) template nxt-chk entries created
  0 empty table entries
  4 protos created
  4 templates created, 4 uses
  4/256 equivalence classes created
  3/256 meta-equivalence classes created
  0 (0 saved) hash collisions, 2 DFAs equal
  0 sets of reallocations needed
  308 total table entries needed
EOF
expect_report "abc -v" -v abc.l

cat >want.txt <<'EOF'
vorn version 2.5.37 usage statistics:
  scanner options: -vB8 -Cfr
  11/2000 NFA states
  7/1000 DFA states (11 words)
  1 rules
  1 backing-up (non-accepting) states
  1/40 start conditions
  7 epsilon states, 3 double epsilon states
  1/100 character classes needed 0/500 words of storage, 0 reused
  514 state/nextstate pairs created
  6/508 unique/duplicate transitions
  1792 table entries
  0 (0 saved) hash collisions, 2 DFAs equal
  0 sets of reallocations needed
  1792 total table entries needed
EOF
expect_report "abc -v -f" -v -f abc.l
sed -e 's/-vB8 -Cfr$/-vB8 -Cf/' want.txt >want_cf.txt && mv want_cf.txt want.txt
expect_report "abc -v -Cf" -v -Cf abc.l
sed -e 's/-vB8 -Cf$/-vB7 -Cf/' want.txt >want_cf.txt && mv want_cf.txt want.txt
expect_report "abc -v -7 -Cf" -v -7 -Cf abc.l

# With --direct the DFA is that of the default mode (classes, but no
# meta-classes); the scanner's tables are yy_accept and yy_NUL_trans, 8
# entries each (element 0 and the 7 states), and no byte set, since every
# transition is on a single byte.  The state {5} accepts nothing.
cat >want.txt <<'EOF'
vorn version 2.5.37 usage statistics:
  scanner options: -vB8 -Ce --direct
  11/2000 NFA states
  7/1000 DFA states (11 words)
  1 rules
  1 backing-up (non-accepting) states
  1/40 start conditions
  7 epsilon states, 3 double epsilon states
  1/100 character classes needed 0/500 words of storage, 0 reused
  10 state/nextstate pairs created
  6/4 unique/duplicate transitions
  16 table entries
  4/256 equivalence classes created
  0 (0 saved) hash collisions, 2 DFAs equal
  0 sets of reallocations needed
  16 total table entries needed
EOF
expect_report "abc -v --direct" -v --direct abc.l

# Without meta-classes the templates keep all 4 columns: template 1 takes
# slots 1-4, so the single-entry rows end at 9 and the jam state at 14.
"$vorn" -v -b -d -p -p -s -w -L -R --bison-locations -Ce -P foo -o out.c abc.l >out.txt 2>err.txt ||
	fail "-Ce with options failed: $(cat err.txt)"
for line in '  scanner options: -bdpps--reentrant--bison-bridge--bison-locationsvwIL8 -Ce -oout.c -Pfoo' \
	'  14/2000 (peak 12) nxt-chk entries created' \
	'  16/2500 (peak 16) template nxt-chk entries created' \
	'  306 total table entries needed'; do
	grep -qxF -- "$line" err.txt || fail "-Ce: no line '$line' in: $(cat err.txt)"
done
! grep -q 'meta-equivalence' err.txt || fail "-Ce: meta-equivalence line written"
rm -f lex.backup

"$vorn" -v -i -l -T -t -Cra abc.l >out.txt 2>err.txt || fail "-i -l -T -t -Cra failed: $(cat err.txt)"
grep -qxF '  scanner options: -iltvIT8 -Ca' err.txt || fail "-Cra: option line: $(grep 'scanner options' err.txt)"

# One anchored rule, one closure, an end-of-file rule.  NFA: 1, 2 heads;
# ^[ab] is 3 and its accepting state 4, joined to the line-start list by 5;
# [ab]+ is 6 with the closure's epsilon state 7 (which accepts), joined by
# 8; the default rule adds 9, 10, 11; the start branch 12.  Epsilon states:
# 1, 2, 4, 5, 7, 8, 10, 11, 12; two transitions: 5, 8, 11, 12.  Three
# classes: [ab] twice and the default rule's; the last starts at word 4.
printf '%%%%\n^[ab]\t;\n[ab]+\t;\n<<EOF>>\treturn 0;\n' >bol.l
"$vorn" -v bol.l >out.txt 2>err.txt || fail "bol.l failed: $(cat err.txt)"
for line in '  12/2000 NFA states' '  3 rules' '  Beginning-of-line patterns used' \
	'  9 epsilon states, 4 double epsilon states' \
	'  3/100 character classes needed 4/500 words of storage, 0 reused'; do
	grep -qxF -- "$line" err.txt || fail "bol.l: no line '$line' in: $(cat err.txt)"
done
! grep -q 'Beginning-of-line' <("$vorn" -v -t abc.l 2>&1 >/dev/null) || fail "abc.l: beginning-of-line line written"
exit 0
