# The POSIX names, for build systems that look for the command "lex" and
# the library "-ll": lex as a link to vorn (and lex.1 to its manual page),
# and libl.a, the POSIX lex library, built from the same yywrap and main
# as libvorn.  They are installed with everything else when
# VORN_INSTALL_LEX_NAMES is on, and alone by
#   cmake --install <build> --component lex-names
# which `make install-lex-names` runs; vorn and its manual page, which the
# links name, come with them.

option(VORN_INSTALL_LEX_NAMES "also install lex and libl.a" OFF)
set(lex_names_exclude EXCLUDE_FROM_ALL)
if(VORN_INSTALL_LEX_NAMES)
  set(lex_names_exclude)
endif()

add_library(vorn_posix_lib STATIC lib/libmain.c lib/libyywrap.c)
set_target_properties(vorn_posix_lib PROPERTIES OUTPUT_NAME l)
target_compile_options(vorn_posix_lib PRIVATE -Wall -Wextra)
install(TARGETS vorn_posix_lib ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  COMPONENT lex-names ${lex_names_exclude})

# Relative links made here are installed as links.
set(lex_links ${CMAKE_CURRENT_BINARY_DIR}/lex-names)
file(MAKE_DIRECTORY ${lex_links})
file(CREATE_LINK vorn ${lex_links}/lex SYMBOLIC)
file(CREATE_LINK vorn.1 ${lex_links}/lex.1 SYMBOLIC)
install(FILES ${lex_links}/lex DESTINATION ${CMAKE_INSTALL_BINDIR}
  COMPONENT lex-names ${lex_names_exclude})
install(FILES ${lex_links}/lex.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
  COMPONENT lex-names ${lex_names_exclude})
# What the links name comes with them, so that the component alone, into an
# empty prefix, leaves no link to nothing.
install(TARGETS vorn RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  COMPONENT lex-names ${lex_names_exclude})
install(FILES doc/vorn.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
  COMPONENT lex-names ${lex_names_exclude})
