// tables_shared.h: the serialized-tables format as the generator sees it.
//
// A tables file holds one table set: a header (yytbl_hdr) followed by one
// record (yytbl_data) per table.  Every integer in the file is big-endian,
// the header and every record end padded with zero bytes to a multiple of
// 8 counted from the start of the set.  The generated scanner's loader
// declares the same identifiers, flags and records in its own text; both
// sides must agree on every value below (tag: ORDER YYTBL_ID).
#ifndef TABLES_SHARED_H
#define TABLES_SHARED_H

#include <cstdint>

/* The first four bytes of a table set. */
constexpr uint32_t YYTBL_MAGIC = 0x5A3D91C7;

/* Bytes (0 to 7) that pad n to the next multiple of 8. */
constexpr uint32_t yypad64(uint32_t n)
{
	return (8 - n % 8) % 8;
}

/* ORDER YYTBL_ID: the tables a set can hold, with the numbers the loader
 * expects in td_id. */
#define YYTBL_ID_LIST(X)                 \
	X(YYTD_ID_ACCEPT, 1)             \
	X(YYTD_ID_BASE, 2)               \
	X(YYTD_ID_CHK, 3)                \
	X(YYTD_ID_DEF, 4)                \
	X(YYTD_ID_EC, 5)                 \
	X(YYTD_ID_META, 6)               \
	X(YYTD_ID_NUL_TRANS, 7)          \
	X(YYTD_ID_NXT, 8)                \
	X(YYTD_ID_RULE_CAN_MATCH_EOL, 9) \
	X(YYTD_ID_START_STATE_LIST, 10)  \
	X(YYTD_ID_TRANSITION, 11)        \
	X(YYTD_ID_ACCLIST, 12)

enum yytbl_id {
#define YYTBL_ID_ENUM(name, value) name = value,
	YYTBL_ID_LIST(YYTBL_ID_ENUM)
#undef YYTBL_ID_ENUM
};

constexpr int YYTBL_ID_COUNT = 12;

/* "YYTD_ID_ACCEPT" for YYTD_ID_ACCEPT and so on; null for a value that
 * names no table. */
const char *yytbl_id_name(int id);

/* td_flags: exactly one width bit, optionally PTRANS or STRUCT. */
enum yytbl_flags {
	YYTD_DATA8 = 0x01,   /* 8-bit elements */
	YYTD_DATA16 = 0x02,  /* 16-bit elements */
	YYTD_DATA32 = 0x04,  /* 32-bit elements */
	YYTD_PTRANS = 0x08,  /* indices into the transition table */
	YYTD_STRUCT = 0x10,  /* (verify, next) pairs of the transition table */
};

constexpr uint16_t YYTD_WIDTH_BITS = YYTD_DATA8 | YYTD_DATA16 | YYTD_DATA32;
static_assert((YYTD_WIDTH_BITS & (YYTD_PTRANS | YYTD_STRUCT)) == 0,
	"the width bits and the kind bits of td_flags must not overlap");

/* Element width in bytes given by td_flags: 1, 2, else 4. */
constexpr int YYTDFLAGS2BYTES(uint16_t flags)
{
	return (flags & YYTD_DATA8) ? 1 : (flags & YYTD_DATA16) ? 2 : 4;
}

/* The header of a table set. */
struct yytbl_hdr {
	uint32_t th_magic;   /* YYTBL_MAGIC */
	uint32_t th_hsize;   /* header bytes, padding included */
	uint32_t th_ssize;   /* bytes of the whole set, header included */
	uint16_t th_flags;   /* 0 */
	char *th_version;    /* the program's version string */
	char *th_name;       /* the set's name, "<prefix>tables" */
};

/* One table.  td_data holds yytbl_calc_total_len integers of the width
 * given by td_flags, in index order (row by row when td_hilen > 0). */
struct yytbl_data {
	uint16_t td_id;      /* a yytbl_id */
	uint16_t td_flags;   /* yytbl_flags */
	uint32_t td_hilen;   /* rows of a two-dimensional table, else 0 */
	uint32_t td_lolen;   /* elements (of a row) */
	void *td_data;       /* the elements; heap, owned by the record */
};

/* Number of integers of a table: td_lolen times td_hilen (when above 0),
 * twice that for the transition table's pairs. */
uint32_t yytbl_calc_total_len(const struct yytbl_data *tbl);

#endif
