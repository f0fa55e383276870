# vorn.m4: the autoconf macro that finds vorn.                -*- Autoconf -*-
#
# VORN_PROG_LEX([ACTION-IF-NOT-FOUND])
# ------------------------------------
# Finds the scanner generator vorn on the PATH (a LEX set by the user is
# kept) and sets the output variables that automake's rules for .l and .ll
# files use:
#   LEX              the program: vorn
#   LEXLIB           the library with yywrap and main: -lvorn, when a
#                    program calling yywrap links with it (a LEXLIB set by
#                    the user is kept)
#   LEX_OUTPUT_ROOT  lex.yy, the name that ylwrap collects
# and defines YYTEXT_POINTER, since vorn's yytext is a char * unless a
# specification says %array.  Without vorn, LEX is ":" and
# ACTION-IF-NOT-FOUND runs; by default a warning (the scanners a release
# tarball carries still build without it).
#
# Unlike AC_PROG_LEX it needs no LEX=vorn on the configure line, so the
# configure that `make distcheck` runs afresh finds vorn as well.
AC_DEFUN([VORN_PROG_LEX],
[AC_REQUIRE([AC_PROG_CC])dnl
AC_ARG_VAR([LEX], [the scanner generator (default: vorn)])dnl
AC_ARG_VAR([LEXLIB], [the library with yywrap and main (default: -lvorn)])dnl
AC_CHECK_PROGS([LEX], [vorn], [:])
AS_IF([test "x$LEX" = "x:"],
  [m4_default([$1],
    [AC_MSG_WARN([vorn not found: the scanners cannot be generated])])],
  [AS_IF([test "${LEXLIB+set}" != set],
    [AC_CACHE_CHECK([for the library of vorn], [vorn_cv_lib],
      [vorn_cv_lib=no
       vorn_save_LIBS=$LIBS
       LIBS="-lvorn $LIBS"
       AC_LANG_PUSH([C])
       AC_LINK_IFELSE([AC_LANG_PROGRAM([[int yywrap(void);]], [[return yywrap();]])],
         [vorn_cv_lib=-lvorn])
       AC_LANG_POP([C])
       LIBS=$vorn_save_LIBS])
     AS_IF([test "x$vorn_cv_lib" = xno],
       [LEXLIB=
        AC_MSG_WARN([libvorn not found: scanners without their own yywrap and main will not link])],
       [LEXLIB=$vorn_cv_lib])])
   AC_DEFINE([YYTEXT_POINTER], [1],
     [Define to 1 if the lex program declares yytext as a char * by default.])])
AC_SUBST([LEXLIB])
AC_SUBST([LEX_OUTPUT_ROOT], [lex.yy])
])
