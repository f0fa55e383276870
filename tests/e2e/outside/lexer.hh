// The tokens of lexer.ll, shared with the program that reads them.  The
// scanner includes this header from beside its specification, so the
// directory of the specification must be on the include path of the
// scanner, which is compiled in the build tree.
#ifndef LEXER_HH
#define LEXER_HH
enum token { TOKEN_END = 0, TOKEN_NUMBER = 1, TOKEN_NAME = 2 };
#endif
