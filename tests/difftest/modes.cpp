// modes.cpp: the table modes and variants.
#include "modes.h"

#include <cstring>

namespace difftest {

// The table is built on the first call and lives until the program ends, so pointers from
// find_mode stay valid. Names must be unique, since the lookup returns the first match.
const std::vector<Mode> &all_modes()
{
	static const std::vector<Mode> modes = {
		{"default", "", false, 256},
		{"-Cf", "-Cf", true, 256},
		{"-CF", "-CF", true, 256},
		{"-C", "-C", false, 256},
		{"-Ce", "-Ce", false, 256},
		{"-Cm", "-Cm", false, 256},
		{"-Cfe", "-Cfe", true, 256},
		{"-CFe", "-CFe", true, 256},
		{"-Ca", "-Ca", false, 256},
		{"-Cr", "-Cr", false, 256},
		{"-B", "-B", false, 256},
		{"-I", "-I", false, 256},
		{"-7", "-7", false, 128},
		{"--direct", "--direct", true, 256},
	};
	return modes;
}

const std::vector<Variant> &all_variants()
{
	static const std::vector<Variant> variants = {
		{"c", "", false, false, false, "", false},
		{"reentrant", "-R", false, false, false, "", false},
		{"cxx", "-+", true, true, true, "", false},
		/* A reentrant scanner compiled as C++ with yyscan_t declared as
		 * a pointer to the scanner's state, as some projects do. */
		{"typed", "-R", true, false, false, "-DDT_TYPED_SCANNER", false},
		/* The tables read at run time from the file vorn writes beside
		 * the scanner. */
		{"tables", "--tables-file=scan.tables", false, false, false, "-DDT_TABLES_FILE", true},
	};
	return variants;
}

// Compares the printed name, not the options: the plain mode is found as "default". An unknown
// name gives null.
const Mode *find_mode(const std::string &name)
{
	for (const Mode &m : all_modes())
		if (name == m.name)
			return &m;
	return nullptr;
}

const Variant *find_variant(const std::string &name)
{
	for (const Variant &v : all_variants())
		if (name == v.name)
			return &v;
	return nullptr;
}

const char *expected_refusal(const Mode &m, const Variant &v, const SpecTraits &t)
{
	if (m.reads_ahead && t.reject)
		return "REJECT or variable trailing context where the scanner reads ahead";
	if (m.reads_ahead && t.interactive)
		return "an interactive scanner where the scanner reads ahead";
	if (v.refuses_fast && std::strstr(m.options, "-CF"))
		return "-CF with -+";
	if (v.tables_file && std::strstr(m.options, "--direct"))
		return "a tables file with direct code";
	if (m.csize == 128 && t.utf8)
		return "utf8 in a 7-bit scanner";
	if (m.csize == 128 && t.eight_bit)
		return "an 8-bit character in a 7-bit scanner";
	return nullptr;
}

} // namespace difftest
