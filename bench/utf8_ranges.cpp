// utf8_ranges.cpp: the Unicode properties of bench/utf8tok.l as re2c
// definitions, from ICU (the data vorn reads), for its re2c twin
// bench/utf8tok.re, since re2c has no property classes of its own.
// Written into the bench's work directory, never into the tree.
// usage: utf8_ranges NAME=PROPERTY...   e.g. XID_Start=XID_Start
#include <cstdio>
#include <cstring>
#include <string>

#include <unicode/uset.h>

int main(int argc, char **argv)
{
	for (int i = 1; i < argc; ++i) {
		const char *equals = strchr(argv[i], '=');
		if (!equals)
			return 2;
		std::string name(argv[i], static_cast<size_t>(equals - argv[i]));
		std::u16string property;
		for (const char *p = equals + 1; *p; ++p)
			property.push_back(static_cast<char16_t>(*p));
		USet *set = uset_openEmpty();
		UErrorCode status = U_ZERO_ERROR;
		uset_applyPropertyAlias(set, reinterpret_cast<const UChar *>(property.c_str()),
			static_cast<int32_t>(property.size()), nullptr, 0, &status);
		if (U_FAILURE(status))
			return 1;
		printf("%s = [", name.c_str());
		for (int32_t k = 0, n = uset_getItemCount(set); k < n; ++k) {
			UChar32 first, last;
			uset_getItem(set, k, &first, &last, nullptr, 0, &status);
			printf("\\U%08X-\\U%08X", static_cast<unsigned>(first), static_cast<unsigned>(last));
		}
		printf("];\n");
		uset_close(set);
	}
	return 0;
}
