// unicode_icu.cpp: ICU, loaded when a utf8 specification first needs it
// (see unicode_icu.h).
//
// ICU's entry points carry its version in their names (uset_openEmpty is
// uset_openEmpty_72 in ICU 72, through the macros of its headers), so the
// names looked up are those of the headers vorn was built with, in the
// library of the same version.
#include <dlfcn.h>

#include "config.h"
#include "unicode_icu.h"
#include "vorndef.h"

namespace {

#define VORN_ICU_NAME_OF(f) #f
#define VORN_ICU_NAME(f) VORN_ICU_NAME_OF(f)

template <typename Function>
void find(void *library, Function &slot, const char *name)
{
	slot = reinterpret_cast<Function>(dlsym(library, name));
	if (!slot)
		lerrsf(_("ICU's library " VORN_ICU_UC_LIBRARY " has no %s"), name);
}

icu_functions load()
{
	void *library = dlopen(VORN_ICU_UC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
	if (!library)
		lerrsf(_("%%option utf8 needs ICU's library: %s"), dlerror());
	icu_functions f;
	find(library, f.fold_case, VORN_ICU_NAME(u_foldCase));
	find(library, f.int_property_max, VORN_ICU_NAME(u_getIntPropertyMaxValue));
	find(library, f.int_property_min, VORN_ICU_NAME(u_getIntPropertyMinValue));
	find(library, f.property_enum, VORN_ICU_NAME(u_getPropertyEnum));
	find(library, f.property_name, VORN_ICU_NAME(u_getPropertyName));
	find(library, f.property_value_name, VORN_ICU_NAME(u_getPropertyValueName));
	find(library, f.set_apply_property_alias, VORN_ICU_NAME(uset_applyPropertyAlias));
	find(library, f.set_close, VORN_ICU_NAME(uset_close));
	find(library, f.set_get_item, VORN_ICU_NAME(uset_getItem));
	find(library, f.set_get_item_count, VORN_ICU_NAME(uset_getItemCount));
	find(library, f.set_open_empty, VORN_ICU_NAME(uset_openEmpty));
	return f;
}

} // namespace

const icu_functions &icu_library()
{
	static const icu_functions functions = load();
	return functions;
}
