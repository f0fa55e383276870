// tables_shared.cpp: facts about table records that both the writer and
// the emitters need: how many integers a record holds, and the names of
// the table identifiers (generated from the same list as the enum, see
// ORDER YYTBL_ID in tables_shared.h).
#include "tables_shared.h"

namespace {

#define YYTBL_ID_NAME(name, value) #name,
constexpr const char *id_names[] = {YYTBL_ID_LIST(YYTBL_ID_NAME)};
#undef YYTBL_ID_NAME

#define YYTBL_ID_VALUE(name, value) value,
constexpr int id_values[] = {YYTBL_ID_LIST(YYTBL_ID_VALUE)};
#undef YYTBL_ID_VALUE

constexpr bool ids_are_consecutive_from_one()
{
	for (int i = 0; i < YYTBL_ID_COUNT; ++i)
		if (id_values[i] != i + 1)
			return false;
	return true;
}

static_assert(sizeof id_names / sizeof id_names[0] == YYTBL_ID_COUNT,
	"every table identifier needs its name");
static_assert(ids_are_consecutive_from_one(),
	"table identifiers run from 1 without gaps, so a name is found by index");

}  // namespace

const char *yytbl_id_name(int id)
{
	if (id < 1 || id > YYTBL_ID_COUNT)
		return nullptr;
	return id_names[id - 1];
}

uint32_t yytbl_calc_total_len(const struct yytbl_data *tbl)
{
	uint32_t n = tbl->td_lolen;
	if (tbl->td_hilen > 0)
		n *= tbl->td_hilen;
	if (tbl->td_id == YYTD_ID_TRANSITION)
		n *= 2;
	return n;
}
