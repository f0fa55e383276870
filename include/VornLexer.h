// VornLexer.h -- the C++ scanner classes of vorn.
//
// A scanner generated with -+ is the class yyVornLexer, derived from the
// abstract class VornLexer declared here.  The generated file includes this
// header with yyVornLexer defined to its own class name (prefix followed by
// "VornLexer"); the base class is declared once, the derived class once per
// name.  A program that uses two scanners with the prefixes aa and bb
// includes the header once per scanner:
//
//	#define yyVornLexer aaVornLexer
//	#include <VornLexer.h>
//	#undef yyVornLexer
//	#define yyVornLexer bbVornLexer
//	#include <VornLexer.h>
//
// Without a definition of yyVornLexer the header declares the class
// yyVornLexer, once.
//
// With %option yyclass=X the user derives X from yyVornLexer and declares
// X::yylex; the generated scanning function then belongs to X and reaches
// the scanner's state and helpers, which are therefore protected.

#ifndef VORN_LEXER_BASE_H
#define VORN_LEXER_BASE_H

#include <cstddef>
#include <cstdio>
#include <iostream>

// The null pointer of the generated scanners, here for the default arguments.
#ifndef YY_NULLPTR
#if __cplusplus >= 201103L
#define YY_NULLPTR nullptr
#else
#define YY_NULLPTR 0
#endif
#endif

extern "C++" {

struct yy_buffer_state;
struct yytbl_hdr;
struct yytbl_reader;
struct yytbl_dmap;
typedef int yy_state_type;

class VornLexer {
public:
	virtual ~VornLexer() { }

	// The text of the last match and its length.
	const char* YYText() const { return yytext; }
	int YYLeng() const { return yyleng; }

	// Buffers: a buffer reads one stream; the current buffer is the top
	// of a stack of them.
	virtual void yy_switch_to_buffer( yy_buffer_state* new_buffer ) = 0;
	virtual yy_buffer_state* yy_create_buffer( std::istream* s, int size ) = 0;
	virtual void yy_delete_buffer( yy_buffer_state* b ) = 0;
	virtual void yyrestart( std::istream* s ) = 0;

	// Scans and runs actions until an action returns; 0 at the end of
	// the input.
	virtual int yylex() = 0;

	// Scans new_in (and writes new_out) from now on, then as yylex().
	int yylex( std::istream* new_in, std::ostream* new_out = YY_NULLPTR )
		{
		switch_streams( new_in, new_out );
		return yylex();
		}

	// A non-null new_in replaces the current buffer by one on it; a
	// non-null new_out becomes the output.
	virtual void switch_streams( std::istream* new_in = YY_NULLPTR,
				     std::ostream* new_out = YY_NULLPTR ) = 0;

	int lineno() const { return yylineno; }

	int debug() const { return yy_vorn_debug; }
	void set_debug( int flag ) { yy_vorn_debug = flag; }

protected:
	char* yytext;
	int yyleng;
	int yylineno;		// counted only with %option yylineno
	int yy_vorn_debug;	// whether the -d trace is written
};

}

#endif // VORN_LEXER_BASE_H

#if defined(yyVornLexer) || ! defined(yyVornLexerOnce)
// Either a new class name was given, or this is the first inclusion.

#ifndef yyVornLexer
#define yyVornLexerOnce
#endif

extern "C++" {

class yyVornLexer : public VornLexer {
public:
	// A null stream stands for std::cin or std::cout.
	yyVornLexer( std::istream* arg_yyin = YY_NULLPTR, std::ostream* arg_yyout = YY_NULLPTR );

	virtual ~yyVornLexer();

	void yy_switch_to_buffer( yy_buffer_state* new_buffer );
	yy_buffer_state* yy_create_buffer( std::istream* s, int size );
	void yy_delete_buffer( yy_buffer_state* b );
	void yy_flush_buffer( yy_buffer_state* b );
	void yyrestart( std::istream* s );
	void yypush_buffer_state( yy_buffer_state* new_buffer );
	void yypop_buffer_state();

	using VornLexer::yylex;
	virtual int yylex();
	virtual void switch_streams( std::istream* new_in, std::ostream* new_out = YY_NULLPTR );

	// Supplied by the user, or returning 1 under %option noyywrap:
	// nonzero means that there is no more input.
	virtual int yywrap();

	// A scanner generated with --tables-file loads its tables from fp
	// before it scans: 0 on success, -1 on failure.  The tables belong to
	// the scanner's source file, so one load serves every object of the
	// class, and they stay loaded, whatever objects come and go, until
	// yytables_destroy frees them (through any object, or as
	// yyVornLexer::yytables_destroy() when none is left).  An object that
	// scans with no tables loaded stops with a fatal error.
	int yytables_fload( std::FILE* fp );
	static int yytables_destroy();

protected:
	// The input and output of the scanner; override to read or write
	// anything else.
	virtual int LexerInput( char* buf, int max_size );
	virtual void LexerOutput( const char* buf, int size );
	virtual void LexerError( const char* msg );

	void yyunput( int c, char* buf_ptr );
	int yyinput();

	void yy_load_buffer_state();
	void yy_init_buffer( yy_buffer_state* b, std::istream* s );
	void yyensure_buffer_stack();

	// The start-condition stack (%option stack).
	void yy_push_state( int new_state );
	void yy_pop_state();
	int yy_top_state();

	// The tables loader (--tables-file).
	int yytbl_hdr_read( yytbl_hdr* th, yytbl_reader* rd );
	int yytbl_data_load( yytbl_dmap* dmap, yytbl_reader* rd, unsigned int ssize );
	int yytbl_fload( std::FILE* fp, const char* key );

	yy_state_type yy_get_previous_state();
	yy_state_type yy_try_NUL_trans( yy_state_type current_state );
	int yy_get_next_buffer();
	int yy_fit_state_buf( std::size_t buf_size );

	std::istream* yyin;	// the input stream
	std::ostream* yyout;	// the output stream

	char yy_hold_char;	// the character hidden by the NUL ending yytext
	std::size_t yy_n_chars;	// characters read into the current buffer
	char* yy_c_buf_p;	// the scan position
	int yy_init;		// whether initialisation has been done
	int yy_start;		// the start state

	// Set when yywrap has switched buffers itself.
	int yy_did_buffer_switch_on_eof;

	std::size_t yy_buffer_stack_top;	// index of the current buffer
	std::size_t yy_buffer_stack_max;	// capacity of the stack
	yy_buffer_state** yy_buffer_stack;
	// The buffer yy_load_buffer_state loaded last: the current one
	// whenever there is a scan position.
	yy_buffer_state* yy_loaded_buffer;

	int yy_start_stack_ptr;
	int yy_start_stack_depth;
	int* yy_start_stack;

	// The last accepting state and position, for backing up.
	yy_state_type yy_last_accepting_state;
	char* yy_last_accepting_cpos;

	// The match in progress as far as the last refill matched it.
	std::size_t yy_resume_len;
	yy_state_type yy_resume_state;

	// REJECT and variable trailing context.
	yy_state_type* yy_state_buf;
	yy_state_type* yy_state_ptr;
	std::size_t yy_state_buf_max;	// the states yy_state_buf holds
	char* yy_full_match;
	int* yy_full_state;
	int yy_full_lp;
	int yy_lp;
	int yy_looking_for_trail_begin;

	// yymore().
	int yy_more_flag;
	int yy_more_len;
	int yy_more_offset;
	int yy_prev_more_offset;
};

}

#endif // yyVornLexer || ! yyVornLexerOnce
