#!/usr/bin/env bash
# The grammar's messages on small specifications (syntax errors with their
# line numbers, warnings, plain messages) and the -T token trace.
set -u
vorn=$1
work=$2
fail() { echo "grammar_messages: $*" >&2; failures=$((failures + 1)); }
failures=0

rm -rf "$work" && mkdir -p "$work" && cd "$work" || { echo "cannot make $work" >&2; exit 1; }

# check NAME STATUS SPEC LINE...: vorn on SPEC (printf format) exits with
# STATUS, and every LINE appears in its stderr as a whole line.
check() {
	local name=$1 want_status=$2 spec=$3
	shift 3
	printf -- "$spec" >spec.l
	"$vorn" -t spec.l >out.c 2>err.txt
	local status=$?
	[ "$status" -eq "$want_status" ] || fail "$name: exit status $status, expected $want_status: $(cat err.txt)"
	local line
	for line in "$@"; do
		grep -qxF -- "$line" err.txt || fail "$name: no line '$line' in: $(cat err.txt)"
	done
}

# ---- syntax errors --------------------------------------------------------
check unrecognized_rule 1 '%%%%\na\tx;\n)b\ty;\n' \
	'spec.l:3: unrecognized rule'
check two_bad_rules 1 '%%%%\n)a\n\nb\n)c\n' \
	'spec.l:2: unrecognized rule' 'spec.l:5: unrecognized rule'
check bad_sc_list_in_prefix 1 '%%x A\n%%%%\n<A,>x\n' \
	'spec.l:3: bad start condition list'
check bad_sc_declaration 1 '%%x\n%%%%\nx\n' \
	'spec.l:2: bad start condition list'
check section_one_error 1 '%%option outfile=lex.c\n%%%%\nx\n' \
	'spec.l:1: unrecognized %option: lex' \
	'spec.l:1: the value of outfile must be quoted: outfile="lex.c"'
check premature_eof 1 '%%s A\n' \
	'spec.l:2: premature EOF'
check trailing_context_twice 1 '%%%%\na/b$\n' \
	'spec.l:2: trailing context used twice'
check iteration_zero 1 '%%%%\na{0}\nb{0,}\n' \
	'spec.l:2: iteration value must be positive' \
	'spec.l:3: iteration value must be positive'
check bad_iteration 1 '%%%%\na{4,2}\nb{0,0}\n' \
	'spec.l:2: bad iteration values' 'spec.l:3: bad iteration values'
check undeclared_sc 1 '%%%%\n<B>x\n' \
	'spec.l:2: undeclared start condition B'
check negative_range 1 '%%%%\n[z-a]\n' \
	'spec.l:2: negative range in character class'

# ---- warnings and messages ------------------------------------------------
check sc_twice 0 '%%s A\n%%%%\n<A,A>x\n' \
	'spec.l:3: warning, <A> specified twice'
check multiple_eof 0 '%%%%\n<<EOF>>\treturn 1;\n<INITIAL><<EOF>>\treturn 2;\n' \
	'spec.l:3: multiple <<EOF>> rules for start condition INITIAL'
check all_have_eof 0 '%%%%\n<<EOF>>\treturn 1;\n<<EOF>>\treturn 2;\n' \
	'spec.l:3: warning, all start conditions already have <<EOF>> rules'
check sc_declared_twice 0 '%%s A B A\n%%%%\n<A>x\n' \
	'spec.l:1: warning, start condition A declared twice'
check continued_action 0 '%%%%\nx\t|\ny/z\tputs("yz");\n' \
	'spec.l:3: warning, trailing context made variable due to preceding '"'|'"' action'
check ambiguous_range 0 '%%option case-insensitive\n%%%%\n[!-_]\n' \
	'spec.l:3: warning, the character range [!-_] is ambiguous in a case-insensitive scanner'
check not_upper 0 '%%option case-insensitive\n%%%%\na|[[:^upper:]]\n' \
	'spec.l:3: warning, [:^upper:] ambiguous in case insensitive scanner'

# ---- -T token trace -------------------------------------------------------
# check_trace NAME SPEC LINE...: like check, with -T, status 0.
check_trace() {
	local name=$1 spec=$2
	shift 2
	printf -- "$spec" >spec.l
	"$vorn" -T -t spec.l >out.c 2>err.txt || fail "$name: vorn -T failed: $(cat err.txt)"
	local line
	for line in "$@"; do
		grep -qxF -- "$line" err.txt || fail "$name: no line '$line' in: $(head -20 err.txt)"
	done
}

tab=$'\t'
check_trace rule_numbers '%%%%\na|b {x}\nc\n' \
	'%%' "1${tab}a|b" "2${tab}c" "3${tab}End Marker"
check_trace escaped_chars '%%%%\n"*"[\\t] ;\n' \
	"1${tab}\"\\*\"[\\011]"
check_trace start_conditions '%%x A B\n%%%%\n<A,B>x ;\n<*>y ;\n' \
	"%x'A''B'%%" "1${tab}<'A','B'>x" "2${tab}<*>y"
check_trace eof_rule '%%%%\n<<EOF>> ;\nx ;\n' \
	"1${tab}<<EOF>>" "1${tab}x"
check_trace repeat_braces '%%%%\na{2,3} ;\n' \
	"1${tab}a*Something Weird* - tok: 301 val: 97" \
	'2,3*Something Weird* - tok: 302 val: 3'
check_trace option_value '%%option outfile="x.c"\n%%%%\nx ;\n' \
	'%option outfile*Something Weird* - tok: 61 val: 0' "'x.c'%%"

[ "$failures" -eq 0 ] || exit 1
exit 0
