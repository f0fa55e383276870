#!/usr/bin/env bash
# The specification reader on good and bad input: every message comes with
# its kind (syntax error, warning, plain message), the "file:line:" prefix
# and the exit code; -w drops warnings only; the -T token trace is exact;
# large and deeply nested specifications are read; broken and binary input
# ends with messages and exit code 1, never with a crash.
set -u
vorn=$1
work=$2
failures=0
fail() { echo "reader_errors: $*" >&2; failures=$((failures + 1)); }

rm -rf "$work" && mkdir -p "$work" && cd "$work" || { echo "cannot make $work" >&2; exit 1; }
# a copy, so that driver messages carry the name "vorn"
cp "$vorn" ./vorn || { echo "cannot copy $vorn" >&2; exit 1; }

# run_vorn STATUS ARGS...: runs vorn on spec.l with -o out.c; the exit code
# must be STATUS, and out.c must exist exactly when the run succeeded.
run_vorn() {
	local want_status=$1
	shift
	rm -f out.c
	./vorn "$@" -o out.c spec.l >stdout.txt 2>err.txt
	status=$?
	[ "$status" -eq "$want_status" ] || { fail "$name: exit code $status, expected $want_status: $(head -c 600 err.txt)"; return 1; }
	if [ "$status" -eq 0 ]; then
		[ -s out.c ] || fail "$name: no output file"
	else
		[ ! -e out.c ] || fail "$name: output file left after a failed run"
	fi
}

# check NAME STATUS OPTIONS SPEC MESSAGES: SPEC and MESSAGES are printf
# formats; standard error must be exactly MESSAGES.
check() {
	name=$1
	local opts=$3
	printf -- "$4" >spec.l
	printf -- "$5" >want.txt
	run_vorn "$2" $opts || return
	cmp -s want.txt err.txt || fail "$name: stderr differs: $(diff want.txt err.txt | head -8)"
}

N2046=$(printf '%2046s' '' | tr ' ' n)
N2047=${N2046}n
N2048=${N2047}n

# ---- section 1 --------------------------------------------------------
check bad_character 1 '' '@\n%%%%\nx\n' 'spec.l:1: bad character: @\n    1 | @\n      | ^\n'
check nul_in_section_1 1 '' '\0\n%%%%\nx\n' 'spec.l:1: bad character: \n    1 |  \n      | ^\n'
# NUL bytes in code that goes to the scanner, and in option values: m4
# cannot carry them, so each is an error with its line, never dropped
nul_msg="NUL character in code: the scanner's text cannot carry it"
check nul_in_action 1 '' '%%%%\nx { /*<a\0b>*/ ECHO; }\n' \
	"spec.l:2: $nul_msg\n    2 | x { /*<a b>*/ ECHO; }\n      |         ^\n"
check nul_in_code_block 1 '' '%%{\n/*<a\0b>*/\n%%}\n%%%%\nx\n' "spec.l:2: $nul_msg\n    2 | /*<a b>*/\n      |     ^\n"
check nul_in_top 1 '' '%%top{\n/*<a\0b>*/\n}\n%%%%\nx\n' "spec.l:2: $nul_msg\n    2 | /*<a b>*/\n      |     ^\n"
check nul_in_indented_code 1 '' ' int a;\0\n%%%%\n x\0;\nx\n' \
	"spec.l:1: $nul_msg\n    1 |  int a; \n      |        ^\nspec.l:3: $nul_msg\n    3 |  x ;\n      |   ^\n"
check nul_in_user_code 1 '' '%%%%\nx\n%%%%\nint a;\nint b\0;\n' "spec.l:5: $nul_msg\n    5 | int b ;\n      |      ^\n"
check nul_in_option_value 1 '' '%%option outfile="o\0.c"\n%%%%\nx\n' \
	'spec.l:1: NUL character in an option value\n    1 | %%option outfile="o .c"\n      |                   ^\n'
check malformed_top 1 '' '%%topx\n%%%%\nx\n' "spec.l:1: malformed '%%top' directive\n    1 | %%topx\n      | ^~~~~\n"
check unknown_directive 1 '' '%%q\n%%%%\nx\n' "spec.l:1: unrecognized '%%' directive\n    1 | %%q\n      | ^~\n"
check lone_percent_counts 1 '' '%%\nDIGIT\n%%\n\n@\n%%%%\nx\n' \
	"spec.l:1: unrecognized '%%' directive\n    1 | %%\n      | ^\nspec.l:2: incomplete name definition\n    2 | DIGIT\n      |      ^\nspec.l:3: unrecognized '%%' directive\n    3 | %%\n      | ^\nspec.l:5: bad character: @\n    5 | @\n      | ^\n"
check incomplete_definition 1 '' 'D [0-9]\nDIGIT\n%%%%\nx\n' 'spec.l:2: incomplete name definition\n    2 | DIGIT\n      |      ^\n'
check name_defined_twice 1 '' 'A x\nA y\n%%%%\n{A}\n' 'spec.l:2: name defined twice\n    2 | A y\n      | ^\nspec.l:1: the first definition is here\n    1 | A x\n      |   ^\n'
check sc_declared_twice 0 '' '%%s A B A\n%%%%\n<A>x\n' 'spec.l:1: warning, start condition A declared twice\n    1 | %%s A B A\n      |        ^\n'
check sc_declared_twice_nowarn 0 -w '%%s A B A\n%%%%\n<A>x\n' ''
check line_directive 1 '' '#line 30 "in.l"\nfoo\n%%%%\nx\n' 'in.l:30: incomplete name definition\n   30 | foo\n      |    ^\n'
check premature_eof 1 '' '%%s A\n' "spec.l:2: premature EOF\nspec.l:2: no '%%%%' line ends the definitions section\n"
check unterminated_code_block 1 '' '%%{\nint x;\n' 'spec.l:3: premature EOF\nspec.l:1: the code block began here\n    1 | %%{\n      | ^~\n'
check unterminated_comment_1 1 '' '/* x\n' 'spec.l:2: EOF encountered inside an action\nspec.l:1: the comment began here\n    1 | /* x\n      | ^~\n'
check unterminated_top 1 '' '\n%%top{\n{\n}\n' "spec.l:2: Unmatched '{'\n    2 | %%top{\n      | ^~~~\n"
check unrecognized_option 1 '' '%%option yywrapx noyywrap\n%%%%\nx\n' 'spec.l:1: unrecognized %%option: yywrapx\n    1 | %%option yywrapx noyywrap\n      |         ^~~~~~~\nspec.l:1: did you mean yywrap?\n'
check option_without_value 1 '' '%%option header\n%%%%\nx\n' 'spec.l:2: unknown error processing section 1\nspec.l:1: header needs a quoted value, as in header="..."\n    1 | %%option header\n      |         ^~~~~~\n'
check bad_sc_declaration 1 '' '%%x\n%%%%\nx\n' 'spec.l:2: bad start condition list\nspec.l:1: no start-condition names follow here\n    1 | %%x\n      | ^~\n'
check sc_not_identifier 1 '' '%%s a-b\n%%%%\n<a-b>x\n' 'spec.l:1: start condition a-b is not a C identifier\n'

# ---- limits: 2047 characters fit, 2048 do not ---------------------------
check name_2047 0 '' "$N2047 x\n%%%%\nx\n" ''
check name_2048 1 '' "$N2048 x\n%%%%\nx\n" 'spec.l:1: Definition name too long\n\n'
check sc_name_2047 0 '' "%%s $N2047\n%%%%\n<$N2047>x\n" ''
check sc_name_2048 1 '' "%%s $N2048\n%%%%\nx\n" 'spec.l:1: Input line too long\n\n'
check sc_ref_2048 1 '' "%%s A\n%%%%\n<$N2048>x\n" 'spec.l:3: Input line too long\n\n'
check value_2047 0 '' "D $N2047\n%%%%\n{D}\n" ''
check value_2048 1 '' "D $N2048\n%%%%\nx\n" 'spec.l:1: Definition value for {D} too long\n\n'
check class_2047 0 '' "%%%%\n[$N2046]\n" ''
check class_2048 1 '' "%%%%\n[$N2047]\n" 'spec.l:2: Input line too long\n\n'
check reference_2048 1 '' "%%%%\n{$N2048}\n" 'spec.l:2: Input line too long\n\n'
check option_value_2046 0 '' "%%option prefix=\"$N2046\"\n%%%%\nx\n" ''
check option_value_2047 1 '' "%%option prefix=\"$N2047\"\n%%%%\nx\n" 'spec.l:1: Option line too long\n\n'

# ---- patterns -------------------------------------------------------------
check undefined_definition 1 '' '%%%%\n{nope}\tx;\n' 'spec.l:2: undefined definition {nope}\n    2 | {nope}\tx;\n      | ^~~~~~~\n'
check bad_sc_character 1 '' '%%s A\n%%%%\n<A.B>x\n' \
	'spec.l:3: bad <start condition>: .\n    3 | <A.B>x\n      |   ^\n'
check bad_repeat_character 1 '' '%%%%\na{2x}\n' \
	"spec.l:2: bad character inside {}'s\n    2 | a{2x}\n      |    ^\n"
check missing_brace 1 '' '%%%%\na{2\nb\n' \
	'spec.l:2: missing }\n    2 | a{2\n      |  ^\n'
check missing_quote 1 '' '%%%%\n"ab\nb\n' 'spec.l:2: missing quote\n    2 | "ab\n      | ^\n'
check bad_class_expression 1 '' '%%%%\n[[:foo:]]\n' 'spec.l:2: bad character class expression: [:foo:]\n    2 | [[:foo:]]\n      |  ^~~~~~~\n'
check unterminated_class 1 '' '%%%%\n[a-z\nb\n' 'spec.l:2: bad character class\n    2 | [a-z\n      | ^\n'
check unterminated_group_flags 1 '' '%%%%\n(?i' \
	"spec.l:2: missing ':' after the mode letters of '(?'\n    2 | (?i\n      |    ^\n"
check unterminated_group_comment 1 '' '%%%%\n(?#abc\n' 'spec.l:3: EOF encountered inside pattern\nspec.l:2: the comment began here\n    2 | (?#abc\n      | ^~~\n'
check unterminated_pattern_comment 1 '' '%%%%\n(?x: a /* b' \
	'spec.l:3: EOF encountered inside an action\nspec.l:2: the comment began here\n    2 | (?x: a /* b\n      |        ^~\n'

# ---- actions --------------------------------------------------------------
check unterminated_action 1 '' '%%%%\na\t{ x;\n' 'spec.l:3: EOF encountered inside an action\nspec.l:2: the action began here\n    2 | a\t{ x;\n      |  \t^\n'
check unterminated_action_comment 1 '' '%%%%\na\t{ /* x\n' 'spec.l:3: EOF encountered inside an action\nspec.l:2: the comment began here\n    2 | a\t{ /* x\n      |  \t  ^~\n'
check unterminated_action_string 1 '' '%%%%\nx\tputs("a' 'spec.l:3: EOF encountered inside an action\nspec.l:2: the action began here\n    2 | x\tputs("a\n      |  \t^\nspec.l:2: this string is not closed on its line\n    2 | x\tputs("a\n      |  \t     ^\n'

# ---- grammar --------------------------------------------------------------
# (error recovery reports once per token it discards)
check unrecognized_rule 1 '' '%%%%\na\tx;\n)b\ty;\n' \
	"spec.l:3: unrecognized rule\nspec.l:3: unbalanced parenthesis: this ')' has no '('\n    3 | )b\ty;\n      | ^\n"
check undeclared_sc 1 '' '%%%%\n<B>x\n' 'spec.l:2: undeclared start condition B\n    2 | <B>x\n      |  ^\n'
check sc_twice 0 '' '%%s A\n%%%%\n<A,A>x\n' 'spec.l:3: warning, <A> specified twice\n    3 | <A,A>x\n      |    ^\n'
check multiple_eof 0 '' '%%%%\n<<EOF>>\tx;\n<INITIAL><<EOF>>\ty;\n' \
	'spec.l:3: multiple <<EOF>> rules for start condition INITIAL\n'
check trailing_twice 1 '' '%%%%\na/b$\n' 'spec.l:2: trailing context used twice\n    2 | a/b$\n      |    ^\n'
check made_variable 0 '' '%%%%\na\t|\nb/c\tx;\n' \
	"spec.l:3: warning, trailing context made variable due to preceding '|' action\n"
check case_range 1 '-i' '%%%%\n[a-Z]\n' \
	'spec.l:2: warning, the character range [a-Z] is ambiguous in a case-insensitive scanner\n    2 | [a-Z]\n      |  ^~~\nspec.l:2: negative range in character class\n    2 | [a-Z]\n      |  ^~~\n'
check not_lower 0 '-i' '%%%%\na|[[:^lower:]]\n' \
	'spec.l:2: warning, [:^lower:] is ambiguous in case insensitive scanner\n'
# a plain message, for the first anchored rule only, kept under -w
check caret_performance 0 '-p -p -w' '%%%%\n^a\tx;\n^b\ty;\n' \
	"spec.l:2: '^' operator results in sub-optimal performance\n-I (interactive) entails a minor performance penalty\n"
check unmatchable_rule 0 '' '%%%%\na\tx;\na\ty;\n' 'spec.l:3: warning, rule cannot be matched\nspec.l:2: the earlier rule here matches its text first\n    2 | a\tx;\n      | ^\n'
# The earlier rule is the one that takes the shortest text first: its whole
# pattern is shown, and a pattern of a {name} at the name in its line.
check unmatchable_keywords 0 '' 'W\t[a-z]+\n%%%%\n"i"\tx;\n<*>{W}|x\tx;\n"if"|"in"\ty;\n' 'spec.l:5: warning, rule cannot be matched\nspec.l:4: the earlier rule here matches its text first\n    4 | <*>{W}|x\tx;\n      |    ^~~~~\n'
check unmatchable_nowarn 0 -w '%%%%\na\tx;\na\ty;\n' ''
# Several earlier rules that each take some of its text: each is named, in
# rule order; past three, the rest are counted.
check unmatchable_shared 0 '' '%%%%\na\tx;\nb\tx;\n[ab]\ty;\n' \
	'spec.l:4: warning, rule cannot be matched\nspec.l:2: the earlier rule here matches some of its text first\n    2 | a\tx;\n      | ^\nspec.l:3: the earlier rule here matches some of its text first\n    3 | b\tx;\n      | ^\n'
check unmatchable_shared_three 0 '' '%%%%\nc\tx;\n"b"|"d"\tx;\na\tx;\n[a-d]\ty;\n' \
	'spec.l:5: warning, rule cannot be matched\nspec.l:2: the earlier rule here matches some of its text first\n    2 | c\tx;\n      | ^\nspec.l:3: the earlier rule here matches some of its text first\n    3 | "b"|"d"\tx;\n      | ^~~~~~~\nspec.l:4: the earlier rule here matches some of its text first\n    4 | a\tx;\n      | ^\n'
check unmatchable_shared_more 0 '' '%%%%\na\tx;\nb\tx;\nc\tx;\nd\tx;\n[a-d]\ty;\n' \
	'spec.l:6: warning, rule cannot be matched\nspec.l:2: the earlier rule here matches some of its text first\n    2 | a\tx;\n      | ^\nspec.l:3: the earlier rule here matches some of its text first\n    3 | b\tx;\n      | ^\nspec.l:4: the earlier rule here matches some of its text first\n    4 | c\tx;\n      | ^\nspec.l:6: 1 more earlier rule matches some of its text first\n'
check unmatchable_shared_many 0 '' '%%%%\na\tx;\nb\tx;\nc\tx;\nd\tx;\ne\tx;\n[a-e]\ty;\n' \
	'spec.l:7: warning, rule cannot be matched\nspec.l:2: the earlier rule here matches some of its text first\n    2 | a\tx;\n      | ^\nspec.l:3: the earlier rule here matches some of its text first\n    3 | b\tx;\n      | ^\nspec.l:4: the earlier rule here matches some of its text first\n    4 | c\tx;\n      | ^\nspec.l:7: 2 more earlier rules match some of its text first\n'
check unmatchable_shared_nowarn 0 -w '%%%%\na\tx;\nb\tx;\n[ab]\ty;\n' ''
# A pattern that matches nothing has no earlier rule to blame.
check unmatchable_empty_class 0 '' '%%%%\na\tx;\n[^\\x00-\\xff]\ty;\n' 'spec.l:3: warning, rule cannot be matched\n'

# Several errors in one file: all reported, each with its own line.
check many_errors 1 '' '@\n%%top\nDIGIT\n%%q\n%%\n%%%%\n[z-a]\na{0}\nb{4,2}\n<A>c\n"q\n' \
	"spec.l:1: bad character: @\n    1 | @\n      | ^\nspec.l:2: malformed '%%top' directive\n    2 | %%top\n      | ^~~~\nspec.l:3: incomplete name definition\n    3 | DIGIT\n      |      ^\nspec.l:4: unrecognized '%%' directive\n    4 | %%q\n      | ^~\nspec.l:5: unrecognized '%%' directive\n    5 | %%\n      | ^\nspec.l:7: negative range in character class\n    7 | [z-a]\n      |  ^~~\nspec.l:8: iteration value must be positive\n    8 | a{0}\n      |  ^~~\nspec.l:9: bad iteration values\n    9 | b{4,2}\n      |  ^~~~~\nspec.l:10: undeclared start condition A\n   10 | <A>c\n      |  ^\nspec.l:11: missing quote\n   11 | \"q\n      | ^\n"

# -w: warnings go, errors and plain messages stay.
mixed='%%s A\n%%%%\n<A,A>x\t|\ny/z\t;\n<B>q\n[z-a]\n'
check mixed_warn 1 '' "$mixed" \
	"spec.l:3: warning, <A> specified twice\n    3 | <A,A>x\t|\n      |    ^\nspec.l:4: warning, trailing context made variable due to preceding '|' action\nspec.l:5: undeclared start condition B\n    5 | <B>q\n      |  ^\nspec.l:6: negative range in character class\n    6 | [z-a]\n      |  ^~~\n"
check mixed_nowarn 1 '-w' "$mixed" \
	'spec.l:5: undeclared start condition B\n    5 | <B>q\n      |  ^\nspec.l:6: negative range in character class\n    6 | [z-a]\n      |  ^~~\n'
# a message about a definition's text read after an expansion inside it
check definition_after_inner_expansions 1 '' 'B x\nD y\nE z\nA {B}{D}{E}{C}\n%%%%\n{A} ;\n' \
	'spec.l:6: undefined definition {C}\n    6 | {A} ;\n      | ^~~~\nspec.l:4: in the definition of {A}\n    4 | A {B}{D}{E}{C}\n      |            ^~~\n'
check warnings_only_nowarn 0 '-w' '%%%%\na\tx;\na\ty;\n' ''
check option_nowarn 0 '' '%%option nowarn\n%%%%\na\tx;\na\ty;\n' ''

# Driver errors for input files.
name=missing_file
rm -f out.c
./vorn -o out.c no-such.l >stdout.txt 2>err.txt
[ "$?" -eq 1 ] || fail "$name: exit code not 1"
[ "$(cat err.txt)" = "vorn: can't open no-such.l: No such file or directory" ] || fail "$name: $(cat err.txt)"
[ ! -e out.c ] || fail "$name: created out.c"

# A directory opens, but cannot be read: as the first input, as a later
# one (after the output is open), and as standard input.
mkdir -p adir
printf '%%%%\na ;\n' >good.l
while IFS='|' read -r args shown; do
	name="directory '$args'"
	rm -f out.c
	eval "./vorn -o out.c $args" >stdout.txt 2>err.txt
	[ "$?" -eq 1 ] || fail "$name: exit code not 1"
	[ "$(cat err.txt)" = "vorn: can't read $shown: Is a directory" ] || fail "$name: $(cat err.txt)"
	[ ! -e out.c ] || fail "$name: created out.c"
done <<'EOF'
adir|adir
good.l adir|adir
- <adir|<stdin>
EOF

# Standard input is named <stdin>, read with or without "-".
printf '%%%%\n[z-a]\n' >spec.l
for arg in "" -; do
	./vorn -t $arg <spec.l >stdout.txt 2>err.txt
	[ "$?" -eq 1 ] || fail "stdin '$arg': exit code not 1"
	[ "$(head -1 err.txt)" = "<stdin>:2: negative range in character class" ] ||
		fail "stdin '$arg': $(cat err.txt)"
done

# ---- -T token trace: everything up to the end marker, exactly -----------
tab=$'\t'
trace() {
	name=$1
	printf -- "$3" >spec.l
	printf -- "$4" >want.txt
	run_vorn "$2" -T || return
	sed -n '1,/End Marker$/p' err.txt >got.txt
	cmp -s want.txt got.txt || fail "$name: trace differs: $(diff want.txt got.txt | head -8)"
}
trace trace_premature_eof 1 '%%s A\n' \
	"%%s'A'spec.l:2: premature EOF\nspec.l:2: no '%%%%' line ends the definitions section\n%%%%\n1${tab}End Marker\n"
trace trace_rule_numbers 0 '%%%%\na|b {x}\nc\n' "%%%%\n1${tab}a|b\n2${tab}c\n3${tab}End Marker\n"
trace trace_escapes 0 '%%%%\n"*"[\t] ;\n' "%%%%\n1${tab}\"\\\\*\"[\\\\011]\n2${tab}End Marker\n"
trace trace_option_value 0 '%%option outfile="out.c"\n%%%%\nx ;\n' \
	"%%option outfile*Something Weird* - tok: 61 val: 0\n'out.c'%%%%\n1${tab}x\n2${tab}End Marker\n"
# a NUL in a name definition is part of its value
trace trace_nul_in_definition 0 'N a\0b\n%%%%\n{N}+ ;\n' "%%%%\n1${tab}(a\\\\000b)+\n2${tab}End Marker\n"
trace trace_repeat 0 '%%%%\na{2,3} ;\n' \
	"%%%%\n1${tab}a*Something Weird* - tok: 301 val: 97\n2,3*Something Weird* - tok: 302 val: 3\n\n2${tab}End Marker\n"

# ---- large and deep specifications ----------------------------------------
# A keyword-heavy C tokenizer: 300 keywords, the C keywords and operators.
{
	echo '%{'
	echo '#include <stdio.h>'
	echo '%}'
	echo '%option noyywrap'
	echo 'D	[0-9]'
	echo 'L	[a-zA-Z_]'
	echo '%%'
	for i in $(seq 1 300); do printf 'kw%d\tprintf("k%d ");\n' "$i" "$i"; done
	for k in auto break case char const continue default do double else enum extern \
		float for goto if inline int long register return short signed sizeof \
		static struct switch typedef union unsigned void volatile while; do
		printf '"%s"\tprintf("%s ");\n' "$k" "$k"
	done
	for o in '->' '++' '--' '<<=' '>>=' '<=' '>=' '==' '!=' '&&' '||' '+=' '-=' '*=' '/='; do
		printf '"%s"\tprintf("op ");\n' "$o"
	done
	printf '{L}({L}|{D})*\tprintf("id ");\n'
	printf '{D}+\tprintf("num ");\n'
	printf '[ \\t\\n]+\t;\n'
	printf '.\tprintf("ch ");\n'
	printf '%%%%\nint main(void) { return yylex(); }\n'
} >spec.l
name=large_spec
if run_vorn 0; then
	[ ! -s err.txt ] || fail "$name: messages: $(head -5 err.txt)"
	if gcc -o large out.c 2>cc.err; then
		got=$(printf 'kw1 kw300 kw3000 while x1 <<= 42 @\n' | ./large)
		[ "$got" = "k1 k300 id while id op num ch " ] || fail "$name: scanner printed '$got'"
	else
		fail "$name: gcc: $(head -5 cc.err)"
	fi
fi

# 100 definitions, each naming the one before: 100 nested groups.
{
	echo '%{'
	echo '#include <stdio.h>'
	echo '%}'
	echo '%option noyywrap'
	echo 'D0	x'
	for i in $(seq 1 100); do printf 'D%d\t{D%d}\n' "$i" $((i - 1)); done
	echo '%%'
	printf '{D100}+\tprintf("<%%s>", yytext);\n'
	printf '.|\\n\tECHO;\n'
	printf '%%%%\nint main(void) { return yylex(); }\n'
} >spec.l
name=deep_definitions
if run_vorn 0; then
	[ ! -s err.txt ] || fail "$name: messages: $(head -5 err.txt)"
	if gcc -o deep out.c 2>cc.err; then
		got=$(printf 'axxxb\n' | ./deep)
		[ "$got" = "a<xxx>b" ] || fail "$name: scanner printed '$got'"
	else
		fail "$name: gcc: $(head -5 cc.err)"
	fi
fi

# 10,000 parentheses, and 10,000 definitions each naming the one before,
# are read; 101,000 of either are "nested too deeply", with the line
deep_parens() { awk -v n="$1" 'BEGIN { printf "%%%%\n"; for (i = 0; i < n; ++i) printf "(";
	printf "a"; for (i = 0; i < n; ++i) printf ")"; printf " ;\n" }' >spec.l; }
deep_chain() { awk -v n="$1" 'BEGIN { print "D0 a"; for (i = 1; i < n; ++i) printf "D%d {D%d}\n", i, i - 1;
	printf "%%%%\n{D%d} ;\n", n - 1 }' >spec.l; }
for shape in parens chain; do
	name="deep_$shape"
	deep_$shape 10000
	run_vorn 0 && [ ! -s err.txt ] || fail "$name: 10,000 levels: $(head -c 300 err.txt)"
	deep_$shape 101000
	run_vorn 1 || continue
	line=2; [ $shape = chain ] && line=101002
	[ "$(head -1 err.txt)" = "spec.l:$line: pattern nested too deeply" ] || fail "$name: $(head -c 300 err.txt)"
done

# ---- binary junk ----------------------------------------------------------
# Fixed pseudo-random bytes, NULs included, as the whole file, as
# the rules section and as the user code.  The run must end through the
# exit path: code 0 or 1, every message framed with the file and a line
# (or a line of the specification shown under one).
junk() {
	local seed=$1 i esc out=''
	for ((i = 0; i < 1500; ++i)); do
		seed=$(((seed * 1103515245 + 12345) % 2147483648))
		printf -v esc '\\%03o' $(((seed >> 16) % 256))
		out+=$esc
	done
	printf "$out"
}
check_junk() {
	name=$1
	rm -f out.c
	./vorn -o out.c spec.l >stdout.txt 2>err.txt
	status=$?
	[ "$status" -eq "$2" ] || fail "$name: exit code $status, expected $2"
	local framed='^spec\.l:[0-9]*: ' shown='^ *[0-9]* | '
	LC_ALL=C grep -av -e "$framed" -e "$shown" err.txt | LC_ALL=C grep -aqv '^$' &&
		fail "$name: unframed message: $(LC_ALL=C grep -av -e "$framed" -e "$shown" err.txt | head -3)"
	[ "$status" -eq 0 ] || [ ! -e out.c ] || fail "$name: output file left"
}
for seed in 1 2 3; do
	junk $seed >spec.l
	check_junk "junk_file_$seed" 1
	{ printf '%%%%\n'; junk $seed; } >spec.l
	check_junk "junk_rules_$seed" 1
done
# user code is copied whatever its bytes, but for NULs, which are errors
{ printf '%%%%\nx\n%%%%\n'; junk 4 | tr -d '\0'; } >spec.l
check_junk junk_user_code 0
{ printf '%%%%\nx\n%%%%\n'; junk 4; } >spec.l
check_junk junk_user_code_with_nuls 1

[ "$failures" -eq 0 ] || exit 1
exit 0
