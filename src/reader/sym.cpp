// sym.cpp: the reader's string-keyed tables and the start conditions.
//
// Owns the three 101-bucket tables: ndtbl (name definitions, value in
// str_val), sctbl (start conditions, number in int_val) and ccltab
// (bracket-expression texts, class number in int_val), and the start-
// condition arrays scset, scbol, scxclu, sceof, scname (1..lastsc, capacity
// current_max_scs; one number per distinct name).  Entries are never removed; a new entry goes to the
// head of its bucket chain.  A failed lookup yields one shared empty entry
// (null name and string, 0 number) that callers only read.
#include "vorndef.h"

struct hash_entry *ndtbl[NAME_TABLE_HASH_SIZE];
struct hash_entry *sctbl[START_COND_HASH_SIZE];
struct hash_entry *ccltab[CCL_HASH_SIZE];

int lastsc, current_max_scs;
int *scset, *scbol, *scxclu, *sceof;
char **scname;

static struct hash_entry empty_entry;

constexpr int SC_ARRAY_INCREMENT = 40;

int hashfunct(const char *str, int hash_size)
{
	int hashval = 0;
	for (const unsigned char *p = reinterpret_cast<const unsigned char *>(str);
	     *p; ++p)
		hashval = (hashval * 2 + *p) % hash_size;
	return hashval;
}

int addsym(char *sym, char *str_def, int int_def, hash_table table,
	int table_size)
{
	int bucket = hashfunct(sym, table_size);
	struct hash_entry *head = table[bucket];

	for (struct hash_entry *e = head; e; e = e->next)
		if (strcmp(sym, e->name) == 0)
			return -1;

	auto *entry = static_cast<struct hash_entry *>(malloc(sizeof(struct hash_entry)));
	if (!entry)
		vornfatal(_("symbol table memory allocation failed"));

	entry->prev = nullptr;
	entry->next = head;
	if (head)
		head->prev = entry;
	entry->name = sym;
	entry->str_val = str_def;
	entry->int_val = int_def;
	table[bucket] = entry;
	return 0;
}

struct hash_entry *findsym(const char *sym, hash_table table, int table_size)
{
	for (struct hash_entry *e = table[hashfunct(sym, table_size)]; e;
	     e = e->next)
		if (strcmp(sym, e->name) == 0)
			return e;
	return &empty_entry;
}

void ndinstal(const char *name, const unsigned char *definition)
{
	ndinstal_text(name, reinterpret_cast<const char *>(definition));
}

/* A definition's length is its entry's int_val. */
void ndinstal_text(const char *name, std::string_view definition)
{
	char *name_copy = copy_string(name);
	auto *def_copy = static_cast<char *>(allocate_array(static_cast<int>(definition.size() + 1), 1));
	memcpy(def_copy, definition.data(), definition.size());
	def_copy[definition.size()] = '\0';

	if (addsym(name_copy, def_copy, static_cast<int>(definition.size()), ndtbl,
		   NAME_TABLE_HASH_SIZE)) {
		vorn_free(name_copy);
		vorn_free(def_copy);
		synerr(_("name defined twice"));
	}
}

unsigned char *ndlookup(const char *name)
{
	return reinterpret_cast<unsigned char *>(
		findsym(name, ndtbl, NAME_TABLE_HASH_SIZE)->str_val);
}

std::string_view ndlookup_text(const char *name)
{
	struct hash_entry *e = findsym(name, ndtbl, NAME_TABLE_HASH_SIZE);
	return e->str_val ? std::string_view(e->str_val, static_cast<size_t>(e->int_val))
			  : std::string_view();
}

void scextend()
{
	current_max_scs += SC_ARRAY_INCREMENT;
	++num_reallocs;

	scset = static_cast<int *>(reallocate_array(scset, current_max_scs, sizeof(int)));
	scbol = static_cast<int *>(reallocate_array(scbol, current_max_scs, sizeof(int)));
	scxclu = static_cast<int *>(reallocate_array(scxclu, current_max_scs, sizeof(int)));
	sceof = static_cast<int *>(reallocate_array(sceof, current_max_scs, sizeof(int)));
	scname = static_cast<char **>(
		reallocate_array(scname, current_max_scs, sizeof(char *)));
}

void scinstal(const char *str, int xcluflg)
{
	/* A second declaration is reported and ignored: giving it a number of
	 * its own would define the condition twice in the scanner. */
	if (sclookup(str) != 0) {
		format_warn(_("start condition %s declared twice"), str);
		return;
	}
	/* Its name becomes a C macro; a reference to it still finds it. */
	if (!is_c_identifier(str))
		format_synerr(_("start condition %s is not a C identifier"), str);
	if (++lastsc >= current_max_scs)
		scextend();

	scname[lastsc] = copy_string(str);
	addsym(scname[lastsc], nullptr, lastsc, sctbl, START_COND_HASH_SIZE);

	scset[lastsc] = mkstate(EPSILON_SYMBOL);
	scbol[lastsc] = mkstate(EPSILON_SYMBOL);
	scxclu[lastsc] = xcluflg;
	sceof[lastsc] = 0;
}

int sclookup(const char *str)
{
	return findsym(str, sctbl, START_COND_HASH_SIZE)->int_val;
}

void cclinstal(const unsigned char *ccltxt, int cclnum)
{
	unsigned char *copy = copy_unsigned_string(ccltxt);
	if (addsym(reinterpret_cast<char *>(copy), nullptr, cclnum, ccltab,
		   CCL_HASH_SIZE))
		vorn_free(copy);
}

int ccllookup(const unsigned char *ccltxt)
{
	return findsym(reinterpret_cast<const char *>(ccltxt), ccltab,
		CCL_HASH_SIZE)->int_val;
}
