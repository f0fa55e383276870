// Counts the tokens of lexer.ll, whose codes come from lexer.hh.
#include <iostream>
#include <VornLexer.h>
#include "lexer.hh"

int main()
{
	yyVornLexer lexer(&std::cin, &std::cout);
	int numbers = 0, names = 0;
	for (int t; (t = lexer.yylex()) != TOKEN_END;)
		++(t == TOKEN_NUMBER ? numbers : names);
	std::cout << numbers << " numbers, " << names << " names\n";
	return 0;
}
