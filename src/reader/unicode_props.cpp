// unicode_props.cpp: the code points of \p{...}, from ICU.
//
// ICU resolves the name: a bare name is tried as a binary property, a
// general category and a script (\p{XID_Start}, \p{Lu}, \p{Greek}), and
// NAME=VALUE names an enumerated property's value (\p{Script=Cyrillic},
// \p{gc=Nd}); names match loosely, ignoring case, blanks, '_' and '-'.
// When ICU does not know a name, the nearest of the names it does know is
// offered: for NAME=VALUE the nearest property name, or, when the
// property is known, the nearest of its values.  Properties whose members
// include strings of several code points (the emoji sequences) cannot be a
// class and are refused.
#include <string>

#include "unicode.h"
#include "unicode_icu.h"
#include "vorndef.h"

namespace {

/* ICU takes UTF-16; property names are ASCII. */
bool to_utf16(std::string_view text, std::u16string &out)
{
	out.clear();
	for (char c : text) {
		if (static_cast<unsigned char>(c) >= 0x80)
			return false;
		out.push_back(static_cast<char16_t>(c));
	}
	return true;
}

std::string_view trimmed(std::string_view s)
{
	while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
		s.remove_prefix(1);
	while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
		s.remove_suffix(1);
	return s;
}

/* The code point ranges of an ICU set; false if it holds strings. */
bool copy_ranges(const USet *set, cp_set &out)
{
	out.clear();
	UErrorCode status = U_ZERO_ERROR;
	for (int32_t i = 0, n = icu_library().set_get_item_count(set); i < n; ++i) {
		UChar32 first, last;
		UChar none[1];
		int32_t string_length = icu_library().set_get_item(set, i, &first, &last, none, 0, &status);
		status = U_ZERO_ERROR;  /* a string item overflows the empty buffer */
		if (string_length != 0)
			return false;
		cp_set_add(out, first, last);
	}
	out = cp_set_scalar_values(out);
	return true;
}

/* Offers the long and the short name of every value of a property. */
void offer_values(name_suggestion *s, UProperty property)
{
	int32_t lo = icu_library().int_property_min(property);
	int32_t hi = icu_library().int_property_max(property);
	for (UPropertyNameChoice choice : {U_LONG_PROPERTY_NAME, U_SHORT_PROPERTY_NAME})
		for (int32_t v = lo; v <= hi; ++v)
			if (const char *name = icu_library().property_value_name(property, v, choice))
				suggestion_offer(s, name);
}

/* The general categories that group others (L, LC, M, N, P, S, Z, C). */
void offer_category_groups(name_suggestion *s)
{
	constexpr uint32_t groups[] = {U_GC_L_MASK, U_GC_LC_MASK, U_GC_M_MASK, U_GC_N_MASK,
		U_GC_P_MASK, U_GC_S_MASK, U_GC_Z_MASK, U_GC_C_MASK};
	for (UPropertyNameChoice choice : {U_LONG_PROPERTY_NAME, U_SHORT_PROPERTY_NAME})
		for (uint32_t mask : groups)
			if (const char *name = icu_library().property_value_name(UCHAR_GENERAL_CATEGORY_MASK,
					static_cast<int32_t>(mask), choice))
				suggestion_offer(s, name);
}

/* Every property that has a name, with the ranges ICU numbers them in. */
void offer_property_names(name_suggestion *s)
{
	const std::pair<int, int> ranges[] = {
		{UCHAR_BINARY_START, UCHAR_BINARY_LIMIT},
		{UCHAR_INT_START, UCHAR_INT_LIMIT},
		{UCHAR_MASK_START, UCHAR_MASK_LIMIT},
		{UCHAR_DOUBLE_START, UCHAR_DOUBLE_LIMIT},
		{UCHAR_STRING_START, UCHAR_STRING_LIMIT},
		{UCHAR_OTHER_PROPERTY_START, UCHAR_OTHER_PROPERTY_LIMIT},
	};
	for (UPropertyNameChoice choice : {U_LONG_PROPERTY_NAME, U_SHORT_PROPERTY_NAME})
		for (auto [first, limit] : ranges)
			for (int p = first; p < limit; ++p)
				if (const char *name = icu_library().property_name(static_cast<UProperty>(p), choice))
					suggestion_offer(s, name);
}

/* Names a bare \p{NAME} may take: binary properties, categories, scripts. */
void offer_bare_names(name_suggestion *s)
{
	for (UPropertyNameChoice choice : {U_LONG_PROPERTY_NAME, U_SHORT_PROPERTY_NAME})
		for (int p = UCHAR_BINARY_START; p < UCHAR_BINARY_LIMIT; ++p)
			if (const char *name = icu_library().property_name(static_cast<UProperty>(p), choice))
				suggestion_offer(s, name);
	offer_values(s, UCHAR_GENERAL_CATEGORY);
	offer_category_groups(s);
	offer_values(s, UCHAR_SCRIPT);
	for (const char *name : {"Any", "ASCII", "Assigned"})
		suggestion_offer(s, name);
}

std::string suggestion_text;  /* what unicode_property_suggestion returns */

} // namespace

property_lookup unicode_property_set(std::string_view name, cp_set &out)
{
	size_t equals = name.find('=');
	std::string_view property = trimmed(name.substr(0, equals));
	std::string_view value = equals == std::string_view::npos
		? std::string_view() : trimmed(name.substr(equals + 1));
	std::u16string property16, value16;
	if (property.empty() || !to_utf16(property, property16) || !to_utf16(value, value16))
		return PROPERTY_UNKNOWN;

	USet *set = icu_library().set_open_empty();
	UErrorCode status = U_ZERO_ERROR;
	icu_library().set_apply_property_alias(set, reinterpret_cast<const UChar *>(property16.c_str()),
		static_cast<int32_t>(property16.size()),
		reinterpret_cast<const UChar *>(value16.c_str()),
		static_cast<int32_t>(value16.size()), &status);
	property_lookup result = PROPERTY_UNKNOWN;
	if (U_SUCCESS(status))
		result = copy_ranges(set, out) ? PROPERTY_FOUND : PROPERTY_OF_STRINGS;
	icu_library().set_close(set);
	return result;
}

const char *unicode_property_suggestion(std::string_view name)
{
	size_t equals = name.find('=');
	std::string property(trimmed(name.substr(0, equals)));
	name_suggestion s;
	if (equals == std::string_view::npos) {
		suggestion_init(&s, property.c_str());
		offer_bare_names(&s);
		suggestion_text = s.best ? s.best : "";
		return s.best ? suggestion_text.c_str() : nullptr;
	}

	std::string value(trimmed(name.substr(equals + 1)));
	UProperty known = icu_library().property_enum(property.c_str());
	if (known == UCHAR_INVALID_CODE) {
		suggestion_init(&s, property.c_str());
		offer_property_names(&s);
		if (!s.best)
			return nullptr;
		suggestion_text = std::string(s.best) + "=" + value;
	} else {
		suggestion_init(&s, value.c_str());
		offer_values(&s, known == UCHAR_GENERAL_CATEGORY_MASK ? UCHAR_GENERAL_CATEGORY : known);
		if (known == UCHAR_GENERAL_CATEGORY_MASK || known == UCHAR_GENERAL_CATEGORY)
			offer_category_groups(&s);
		if (!s.best)
			return nullptr;
		suggestion_text = property + "=" + s.best;
	}
	return suggestion_text.c_str();
}
