// unicode_icu.h: the ICU functions the reader calls, loaded the first time
// a utf8 specification needs them (private to unicode_props.cpp and
// unicode_case.cpp).
//
// vorn does not link ICU: a run without %option utf8 would otherwise pay
// for loading ICU's libraries and the C++ library they need, which vorn
// itself links statically.  icu_library() opens the ICU library vorn was
// built with and finds these functions in it, or ends the run with a
// message naming the library.
#ifndef VORN_UNICODE_ICU_H
#define VORN_UNICODE_ICU_H

#include <unicode/uchar.h>
#include <unicode/uset.h>

struct icu_functions {
	decltype(&::u_foldCase) fold_case;
	decltype(&::u_getIntPropertyMaxValue) int_property_max;
	decltype(&::u_getIntPropertyMinValue) int_property_min;
	decltype(&::u_getPropertyEnum) property_enum;
	decltype(&::u_getPropertyName) property_name;
	decltype(&::u_getPropertyValueName) property_value_name;
	decltype(&::uset_applyPropertyAlias) set_apply_property_alias;
	decltype(&::uset_close) set_close;
	decltype(&::uset_getItem) set_get_item;
	decltype(&::uset_getItemCount) set_get_item_count;
	decltype(&::uset_openEmpty) set_open_empty;
};

const icu_functions &icu_library();

#endif
