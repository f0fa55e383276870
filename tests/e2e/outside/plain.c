/* The scanner's user code is empty: main and yywrap come from libvorn. */
