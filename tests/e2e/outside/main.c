/*
 * Runs the scanner once, then prints the count left in digits.
 */
#include <stdio.h>
#include "count-scan.h"
extern int digits;
int main(void)
{
	yylex();
	printf("digits=%d\n", digits);
	return 0;
}
