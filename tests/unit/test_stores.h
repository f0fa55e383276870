// test_stores.h: fresh, empty NFA store, rule arrays and class store for unit tests
// that build machines or rules.  The arrays are global and outlive every
// test, so each test that uses them starts from these.
#ifndef VORN_TEST_STORES_H
#define VORN_TEST_STORES_H

#include <initializer_list>

#include "vorndef.h"

inline void reset_int_array(int **array, int size)
{
	vorn_free(*array);
	*array = static_cast<int *>(allocate_array(size, sizeof(int)));
}

inline void reset_nfa_store()
{
	maximum_mns = MAXIMUM_MNS;
	current_mns = INITIAL_MNS;
	for (int **array : {&firstst, &lastst, &finalst, &transchar, &trans1,
			&trans2, &accptnum, &assoc_rule, &state_type})
		reset_int_array(array, current_mns);
	lastnfa = 0;
	current_state_type = STATE_KIND_NORMAL;
}

inline void reset_rule_arrays(int capacity)
{
	current_max_rules = capacity;
	for (int **array : {&rule_type, &rule_linenum, &rule_useful, &rule_has_nl})
		reset_int_array(array, current_max_rules);
}

/* An empty class store with its initial capacities. */
inline void reset_class_store()
{
	current_maxccls = 100;
	for (int **array : {&cclmap, &ccllen, &cclng, &ccl_has_nl})
		reset_int_array(array, current_maxccls);
	current_max_ccl_tbl_size = 500;
	vorn_free(ccltbl);
	ccltbl = static_cast<unsigned char *>(allocate_array(current_max_ccl_tbl_size, 1));
	lastccl = 0;
}

#endif
