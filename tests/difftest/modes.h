// modes.h: the table modes and variants every case runs in.
#ifndef DIFFTEST_MODES_H
#define DIFFTEST_MODES_H

#include <string>
#include <vector>

namespace difftest {

struct Mode {
	const char *name;    /* as printed; "default" for no option */
	const char *options; /* vorn options, blank separated */
	bool reads_ahead;    /* full tables and direct code: refuse REJECT,
	                        trailing context found at run time and
	                        interactive scanners */
	int csize;           /* 128 for a 7-bit scanner */
};

/* What a specification uses that some modes refuse. */
struct SpecTraits {
	bool reject = false;      /* REJECT or trailing context found at run time */
	bool eight_bit = false;   /* a pattern names a byte above 127 */
	bool interactive = false; /* %option always-interactive */
	bool utf8 = false;        /* %option utf8 */
};

struct Variant {
	const char *name;
	const char *options;
	bool cxx;            /* compiled as C++ */
	bool cxx_class;      /* the C++ class: reads streams only */
	bool refuses_fast;   /* refuses -CF */
	const char *cflags;  /* for the compiler, blank separated */
	bool tables_file;    /* the tables come from a file: no direct code */
};

/* Every mode, one row each. */
const std::vector<Mode> &all_modes();
const std::vector<Variant> &all_variants();

const Mode *find_mode(const std::string &name);
const Variant *find_variant(const std::string &name);

/* Why vorn must refuse this combination, or null when it must accept it. */
const char *expected_refusal(const Mode &m, const Variant &v, const SpecTraits &t);

} // namespace difftest

#endif
