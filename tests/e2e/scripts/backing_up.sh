#!/usr/bin/env bash
# The lex.backup report for the single rule abc: after "a" the default rule
# still accepts, after "ab" nothing does, so the state after "ab" is the one
# entry, left on c and jamming on everything else: state 6 behind the two
# start states, the end-of-buffer state and the states after "a" and "b";
# state 5 with fast tables, which have no end-of-buffer state.  The closing
# line counts it with full and fast tables; compressed tables always back up.
# A failed run leaves the report of the run before it as it was.
set -u
vorn=$1
work=$2
fail() { echo "backing_up: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"

printf '%%%%\nabc\n' >abc.l

entry() {
	printf '%s\n' "State #$1 is non-accepting -" ' associated rule line numbers:' \
		"$(printf '\t2')" ' out-transitions: [ c ]' ' jam-transitions: EOF [ \000-b  d-\377 ]' ''
}

for mode in -Cf "" -CF; do
	case $mode in
	-Cf) state=6 summary='1 backing up (non-accepting) states.' ;;
	-CF) state=5 summary='1 backing up (non-accepting) states.' ;;
	*) state=6 summary='Compressed tables always back up.' ;;
	esac
	rm -f lex.backup
	"$vorn" -b $mode abc.l >out.txt 2>err.txt || fail "-b $mode: vorn failed: $(cat err.txt)"
	{ entry "$state"; printf '%s\n' "$summary"; } >want.txt
	cmp -s lex.backup want.txt || fail "-b $mode: lex.backup differs:$(diff want.txt lex.backup)"
done

# The rule lines of a state stand eight to a line, ascending.
printf '%%%%\nabc |\nabd |\nabe |\nabf |\nabg |\nabh |\nabi |\nabj |\nabk ;\n' >many.l
rm -f lex.backup
"$vorn" -b many.l >out.txt 2>err.txt || fail "-b many.l: vorn failed: $(cat err.txt)"
printf '%s\n' ' associated rule line numbers:' "$(printf '\t2\t3\t4\t5\t6\t7\t8\t9')" \
	"$(printf '\t10')" >want.txt
sed -n '2,4p' lex.backup >got.txt
cmp -s got.txt want.txt || fail "many.l: rule lines differ:$(diff want.txt got.txt)"

# failed runs: an error in the rules, and a failed m4 stage after the whole
# report was written
cp lex.backup before.txt
printf '%%%%\nabc\t{\n' >bad.l
failed_run() { # WHAT COMMAND...
	local what=$1
	shift
	rm -f lex.yy.c
	"$@" >out.txt 2>err.txt && fail "$what: the run succeeded"
	cmp -s lex.backup before.txt || fail "$what: the failed run changed lex.backup"
	[ -z "$(ls -A | grep -v -x -e abc.l -e many.l -e bad.l -e lex.backup -e before.txt \
		-e out.txt -e err.txt -e want.txt -e got.txt)" ] ||
		fail "$what: the failed run left $(ls -A)"
}
failed_run "a syntax error" "$vorn" -b bad.l
failed_run "a failed m4 stage" env M4=false "$vorn" -b abc.l
exit 0
