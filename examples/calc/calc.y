/* calc.y: a desk calculator. The parser is pure, with locations, and reads its
 * tokens from a reentrant vorn scanner through the bison bridge. */
%define api.pure full
%define api.value.type {double}
%locations
%code requires { typedef void *yyscan_t; }
%param {yyscan_t scanner}
%code {
#include <stdio.h>
#include "calc-scan.h"
static void yyerror(YYLTYPE *loc, yyscan_t scanner, const char *msg);
}

%token NUM
%left '+' '-'
%left '*' '/'
%precedence NEG

%%
input:	%empty
	| input line
	;
line:	'\n'
	| exp '\n'		{ printf("%g\n", $1); }
	| error '\n'		{ yyerrok; }
	;
exp:	NUM
	| exp '+' exp		{ $$ = $1 + $3; }
	| exp '-' exp		{ $$ = $1 - $3; }
	| exp '*' exp		{ $$ = $1 * $3; }
	| exp '/' exp		{ $$ = $1 / $3; }
	| '-' exp %prec NEG	{ $$ = -$2; }
	| '(' exp ')'		{ $$ = $2; }
	;
%%
static void yyerror(YYLTYPE *loc, yyscan_t scanner, const char *msg)
{
	(void) scanner;
	printf("%d.%d-%d: %s\n", loc->first_line, loc->first_column, loc->last_column, msg);
}

int main(void)
{
	yyscan_t scanner;
	if (yylex_init(&scanner) != 0)
		return 1;
	int status = yyparse(scanner);
	yylex_destroy(scanner);
	return status;
}
