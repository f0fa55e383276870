/* The run-time library's yywrap: there is never a next input file. */
int yywrap(void);

int yywrap(void)
{
	return 1;
}
