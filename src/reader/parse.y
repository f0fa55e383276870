/* parse.y: the grammar of a specification.
 *
 * Reads the token stream of yylex and does the semantic work of the
 * reader: start-condition declarations and valued %option keywords in
 * section 1, then one NFA per rule of section 2, joined to the start
 * conditions the rule belongs to, and finally the default rule.  The
 * actions are short; the work is done in parse_rules.cpp and
 * parse_pattern.cpp.  Reductions that need no lookahead happen before
 * the next token is read, which the reader relies on: a rule is finished
 * (its case label written) as soon as the newline token that ends its
 * pattern is shifted, before the scanner copies its action, and the
 * option checks run before any text of the rules section is scanned.
 * The error productions report through parse_errors.cpp, once per bad
 * rule or line.
 *
 * Token codes are shared with the input scanner through parse.hpp and
 * must keep these exact values.
 */
%code requires {
#include "vorndef.h"
}

%code {
/* Only nesting grows the parser's stacks (every list is left-recursive):
 * a level of parentheses takes an entry, and a rule a few more. */
#define YYMAXDEPTH (MAX_PATTERN_NESTING + 100)

/* Grown stacks stay reachable: a fatal error ends the run from inside
 * yyparse, and the block it held must not count as a leak. */
static void *parser_stack_block;
static void *parser_stack_alloc(size_t size)
{
	return parser_stack_block = malloc(size);
}
static void parser_stack_free(void *block)
{
	if (block == parser_stack_block)
		parser_stack_block = nullptr;
	free(block);
}
#define YYMALLOC parser_stack_alloc
#define YYFREE parser_stack_free
}

%define api.value.type {int}

%token TOK_CHAR 258
%token TOK_NUMBER 259
%token TOK_SECTION_END 260
%token TOK_SC_INCLUSIVE 261
%token TOK_SC_EXCLUSIVE 262
%token TOK_NAME 263
%token TOK_EOF_RULE 265
%token TOK_OPTION 266
%token TOK_OPT_OUTFILE 267
%token TOK_OPT_PREFIX 268
%token TOK_OPT_YYCLASS 269
%token TOK_OPT_HEADER 270
%token TOK_OPT_EXTRA_TYPE 271
%token TOK_OPT_TABLES_FILE 272
%token TOK_CLASS_ALNUM 273
%token TOK_CLASS_ALPHA 274
%token TOK_CLASS_BLANK 275
%token TOK_CLASS_CNTRL 276
%token TOK_CLASS_DIGIT 277
%token TOK_CLASS_GRAPH 278
%token TOK_CLASS_LOWER 279
%token TOK_CLASS_PRINT 280
%token TOK_CLASS_PUNCT 281
%token TOK_CLASS_SPACE 282
%token TOK_CLASS_UPPER 283
%token TOK_CLASS_XDIGIT 284
%token TOK_CLASS_NOT_ALNUM 285
%token TOK_CLASS_NOT_ALPHA 286
%token TOK_CLASS_NOT_BLANK 287
%token TOK_CLASS_NOT_CNTRL 288
%token TOK_CLASS_NOT_DIGIT 289
%token TOK_CLASS_NOT_GRAPH 290
%token TOK_CLASS_NOT_LOWER 291
%token TOK_CLASS_NOT_PRINT 292
%token TOK_CLASS_NOT_PUNCT 293
%token TOK_CLASS_NOT_SPACE 294
%token TOK_CLASS_NOT_UPPER 295
%token TOK_CLASS_NOT_XDIGIT 296
%token TOK_CLASS_UNION 297
%token TOK_CLASS_DIFF 298
%token TOK_REPEAT_OPEN_POSIX 299
%token TOK_REPEAT_CLOSE_POSIX 300
%token TOK_REPEAT_OPEN 301
%token TOK_REPEAT_CLOSE 302
%token TOK_PROPERTY 303
%token TOK_OPT_GRAPH 304
%token TOK_OPT_MAX_DFA_STATES 305

%%

spec
	: start_input defs_section defs_end rules_section rule_start
		{ add_default_rule(); }
	;

start_input
	: %empty
		{ scinstal("INITIAL", 0); }
	;

/* ---- definitions section ---- */

defs_section
	: defs_section sc_decl_kind sc_decl_names
	| defs_section option_line
	| %empty
	| error
		{ report_bad_section1(); }
	;

defs_end
	: TOK_SECTION_END
		{ end_definitions(); }
	;

sc_decl_kind
	: TOK_SC_INCLUSIVE	{ xcluflg = 0; }
	| TOK_SC_EXCLUSIVE	{ xcluflg = 1; }
	;

sc_decl_names
	: sc_decl_names TOK_NAME	{ declare_start_condition(nmstr); }
	| TOK_NAME			{ declare_start_condition(nmstr); }
	| error				{ report_bad_start_condition_list(); }
	;

option_line
	: TOK_OPTION option_items
	;

option_items
	: option_items option_item
	| %empty
	;

option_item
	: TOK_OPT_OUTFILE '=' TOK_NAME
		{ set_option_value(&outfilename, nmstr); did_outfilename = 1; }
	| TOK_OPT_EXTRA_TYPE '=' TOK_NAME
		{ set_option_value(&extra_type, nmstr); }
	| TOK_OPT_PREFIX '=' TOK_NAME
		{ set_option_value(&prefix, nmstr); }
	| TOK_OPT_YYCLASS '=' TOK_NAME
		{ set_option_value(&yyclass, nmstr); }
	| TOK_OPT_HEADER '=' TOK_NAME
		{ set_option_value(&headerfilename, nmstr); }
	| TOK_OPT_MAX_DFA_STATES '=' TOK_NAME
		{ set_max_dfa_states(nmstr); }
	| TOK_OPT_TABLES_FILE '=' TOK_NAME
		{ tablesext = 1; set_option_value(&tablesfilename, nmstr); }
	| TOK_OPT_GRAPH '=' TOK_NAME
		{ set_option_value(&graphfilename, nmstr); }
	;

/* ---- rules section ---- */

rules_section
	: rules_section sc_prefix rule_start rule_body '\n'
		{ finish_rule_line($4); scon_stk_ptr = $2; }
	| rules_section sc_prefix '{' rules_section '}'
		{ scon_stk_ptr = $2; }
	| %empty
	;

rule_start
	: %empty
		{ begin_rule(); }
	;

/* A rule is finished by the newline token that ends its pattern: only
 * then is it known whether its own action is "|".  (A pattern ending in
 * "$" is complete before the blank after it is read.) */
rule_body
	: '^' rule_regex
		{ pat = $2; $$ = RULE_LINE_BOL; }
	| rule_regex
		{ pat = $1; $$ = RULE_LINE_PLAIN; }
	| TOK_EOF_RULE
		{ eof_rule(); $$ = RULE_LINE_DONE; }
	| error
		{ report_bad_rule(); $$ = RULE_LINE_DONE; }
	;

sc_mark
	: %empty
		{ $$ = scon_stk_ptr; }
	;

sc_prefix
	: '<' sc_mark sc_ref_names '>'
		{ $$ = $2; }
	| '<' '*' '>'
		{ $$ = scon_stk_ptr; push_all_start_conditions(); }
	| %empty
		{ $$ = scon_stk_ptr; }
	;

sc_ref_names
	: sc_ref_names ',' sc_ref
	| sc_ref
	| error
		{ report_bad_start_condition_list(); }
	;

sc_ref
	: TOK_NAME
		{ push_start_condition(nmstr); }
	;

/* ---- patterns ---- */

rule_regex
	: trail_head alternation
		{ $$ = trailing_context_rule($1, $2); }
	| trail_head alternation '$'
		{ synerr(_("trailing context used twice")); show_grammar_token(); $$ = $1; }
	| alternation '$'
		{ $$ = end_of_line_rule($1); }
	| alternation
		{ $$ = $1; }
	;

trail_head
	: alternation '/'
		{ $$ = begin_trailing_context($1); }
	;

alternation
	: alternation '|' concatenation
		{ varlength = 1; $$ = mkor($1, $3); }
	| concatenation
		{ $$ = $1; }
	;

concatenation
	: concatenation factor
		{ $$ = link_machines($1, $2); }
	| factor
		{ $$ = $1; }
	| concatenation TOK_REPEAT_OPEN_POSIX TOK_NUMBER ',' TOK_NUMBER TOK_REPEAT_CLOSE_POSIX
		{ $$ = repeat_range($1, $3, $5); }
	| concatenation TOK_REPEAT_OPEN_POSIX TOK_NUMBER ',' TOK_REPEAT_CLOSE_POSIX
		{ $$ = repeat_at_least($1, $3); }
	| concatenation TOK_REPEAT_OPEN_POSIX TOK_NUMBER TOK_REPEAT_CLOSE_POSIX
		{ $$ = repeat_exactly($1, $3); }
	;

factor
	: factor '*'
		{ varlength = 1; $$ = mkclos($1); }
	| factor '+'
		{ varlength = 1; $$ = mkposcl($1); }
	| factor '?'
		{ varlength = 1; $$ = mkopt($1); }
	| factor TOK_REPEAT_OPEN TOK_NUMBER ',' TOK_NUMBER TOK_REPEAT_CLOSE
		{ $$ = repeat_range($1, $3, $5); }
	| factor TOK_REPEAT_OPEN TOK_NUMBER ',' TOK_REPEAT_CLOSE
		{ $$ = repeat_at_least($1, $3); }
	| factor TOK_REPEAT_OPEN TOK_NUMBER TOK_REPEAT_CLOSE
		{ $$ = repeat_exactly($1, $3); }
	| '.'
		{ $$ = any_character(); }
	| class_term
		{ $$ = class_machine($1); }
	| '"' quoted_text '"'
		{ $$ = $2; }
	| '(' alternation ')'
		{ $$ = $2; }
	| TOK_CHAR
		{ $$ = character_machine($1); }
	;

quoted_text
	: quoted_text TOK_CHAR
		{ $$ = link_machines($1, character_machine($2)); }
	| %empty
		{ $$ = mkstate(EPSILON_SYMBOL); }
	;

/* ---- bracket expressions ---- */

class_term
	: class_term TOK_CLASS_DIFF bracket_class
		{ $$ = class_difference($1, $3); }
	| class_term TOK_CLASS_UNION bracket_class
		{ $$ = class_union($1, $3); }
	| bracket_class
		{ $$ = $1; }
	;

bracket_class
	: '[' class_items ']'
		{ $$ = $2; }
	| '[' '^' class_items ']'
		{ negate_class($3); $$ = $3; }
	| TOK_PROPERTY
		{ $$ = property_class($1); }
	;

class_items
	: %empty
		{ currccl = $$ = begin_class(); }
	| class_items TOK_CHAR
		{ add_class_character($1, $2); $$ = $1; }
	| class_items TOK_CHAR '-' TOK_CHAR
		{ add_class_range($1, $2, $4); $$ = $1; }
	| class_items TOK_PROPERTY
		{ add_class_property($1, $2); $$ = $1; }
	| class_items class_expr
		{ $$ = $1; }
	;

class_expr
	: TOK_CLASS_ALNUM	{ add_class_expression(TOK_CLASS_ALNUM); }
	| TOK_CLASS_ALPHA	{ add_class_expression(TOK_CLASS_ALPHA); }
	| TOK_CLASS_BLANK	{ add_class_expression(TOK_CLASS_BLANK); }
	| TOK_CLASS_CNTRL	{ add_class_expression(TOK_CLASS_CNTRL); }
	| TOK_CLASS_DIGIT	{ add_class_expression(TOK_CLASS_DIGIT); }
	| TOK_CLASS_GRAPH	{ add_class_expression(TOK_CLASS_GRAPH); }
	| TOK_CLASS_LOWER	{ add_class_expression(TOK_CLASS_LOWER); }
	| TOK_CLASS_PRINT	{ add_class_expression(TOK_CLASS_PRINT); }
	| TOK_CLASS_PUNCT	{ add_class_expression(TOK_CLASS_PUNCT); }
	| TOK_CLASS_SPACE	{ add_class_expression(TOK_CLASS_SPACE); }
	| TOK_CLASS_UPPER	{ add_class_expression(TOK_CLASS_UPPER); }
	| TOK_CLASS_XDIGIT	{ add_class_expression(TOK_CLASS_XDIGIT); }
	| TOK_CLASS_NOT_ALNUM	{ add_class_expression(TOK_CLASS_NOT_ALNUM); }
	| TOK_CLASS_NOT_ALPHA	{ add_class_expression(TOK_CLASS_NOT_ALPHA); }
	| TOK_CLASS_NOT_BLANK	{ add_class_expression(TOK_CLASS_NOT_BLANK); }
	| TOK_CLASS_NOT_CNTRL	{ add_class_expression(TOK_CLASS_NOT_CNTRL); }
	| TOK_CLASS_NOT_DIGIT	{ add_class_expression(TOK_CLASS_NOT_DIGIT); }
	| TOK_CLASS_NOT_GRAPH	{ add_class_expression(TOK_CLASS_NOT_GRAPH); }
	| TOK_CLASS_NOT_LOWER	{ add_class_expression(TOK_CLASS_NOT_LOWER); }
	| TOK_CLASS_NOT_PRINT	{ add_class_expression(TOK_CLASS_NOT_PRINT); }
	| TOK_CLASS_NOT_PUNCT	{ add_class_expression(TOK_CLASS_NOT_PUNCT); }
	| TOK_CLASS_NOT_SPACE	{ add_class_expression(TOK_CLASS_NOT_SPACE); }
	| TOK_CLASS_NOT_UPPER	{ add_class_expression(TOK_CLASS_NOT_UPPER); }
	| TOK_CLASS_NOT_XDIGIT	{ add_class_expression(TOK_CLASS_NOT_XDIGIT); }
	;

%%
