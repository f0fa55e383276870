// Linking vorn::runtime is enough to find the scanner class header.
#include <VornLexer.h>
int lexer_api_leng(const VornLexer &lexer) { return lexer.YYLeng(); }
