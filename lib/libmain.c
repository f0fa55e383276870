/* The run-time library's main: scans standard input until the scanner
 * returns 0, for specifications that bring no main of their own. */
extern int yylex(void);

int main(int argc, char *argv[])
{
	(void) argc;
	(void) argv;
	while (yylex() != 0)
		;
	return 0;
}
