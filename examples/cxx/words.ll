/* words.ll: a C++ scanner class that reports words and numbers with line numbers. */
%{
#include <iostream>
%}
%option c++ noyywrap yylineno
%%
[A-Za-z]+	{ std::cout << lineno() << ": word " << YYText() << "\n"; }
[0-9]+		{ std::cout << lineno() << ": number " << YYText() << "\n"; }
.|\n		;
%%
int main()
{
	yyVornLexer lexer(&std::cin, &std::cout);
	while (lexer.yylex() != 0)
		;
	return 0;
}
