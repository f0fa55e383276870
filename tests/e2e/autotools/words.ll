%{
#include <iostream>
%}
%option c++ noyywrap
%%
[a-z]+		std::cout << "word " << YYText() << "\n";
.|\n		;
%%
int main()
{
	yyVornLexer lexer(&std::cin, &std::cout);
	while (lexer.yylex() != 0)
		;
	return 0;
}
