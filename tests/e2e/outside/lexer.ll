%{
#include "lexer.hh"
%}
%option c++ noyywrap
%%
[0-9]+	return TOKEN_NUMBER;
[a-z]+	return TOKEN_NAME;
.|\n	;
