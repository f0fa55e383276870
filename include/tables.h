// tables.h: the writer of the serialized tables file (--tables-file).
//
// The option checks open the file, initialise the global writer tableswr
// and write the header; each table emitter then builds a yytbl_data record
// (yytbl_data_init, 32-bit elements, heap td_data), narrows it with
// yytbl_data_compress, writes it with yytbl_data_fwrite and frees it with
// yytbl_data_destroy.  After every record the header's th_ssize holds the
// size of the file so far.  The driver closes the file with
// yytbl_writer_close once the run has succeeded.
#ifndef TABLES_H
#define TABLES_H

#include <cstdint>
#include <cstdio>

#include "tables_shared.h"

struct yytbl_writer {
	FILE *out;               /* the open tables file */
	uint32_t total_written;  /* bytes from the start of the file so far */
	fpos_t th_ssize_pos;     /* where the header's th_ssize field lies */
	const char *name;        /* the file's name, for messages */
};

extern struct yytbl_writer tableswr;

int yytbl_writer_init(struct yytbl_writer *wr, FILE *out, const char *name);
/* Flushes and closes the file; 0, or -1 when any write to it failed. */
int yytbl_writer_close(struct yytbl_writer *wr);
int yytbl_hdr_init(struct yytbl_hdr *th, const char *version_str, const char *name);
int yytbl_hdr_fwrite(struct yytbl_writer *wr, const struct yytbl_hdr *th);

/* Records: td_data must come from the allocation routines (it is freed
 * with them), and the record itself too when it is destroyed. */
int yytbl_data_init(struct yytbl_data *tbl, enum yytbl_id id);
int yytbl_data_destroy(struct yytbl_data *td);
void yytbl_data_compress(struct yytbl_data *tbl);
/* Bytes written, or -1 when the record's own header could not be written. */
int yytbl_data_fwrite(struct yytbl_writer *wr, struct yytbl_data *td);

/* Element i at the record's width; geti sign-extends. */
int32_t yytbl_data_geti(const struct yytbl_data *tbl, int i);
void yytbl_data_seti(struct yytbl_data *tbl, int i, int32_t newval);
/* Smallest width in bytes (1, 2 or 4) that holds every element. */
int min_int_size(const struct yytbl_data *tbl);

/* Big-endian low bytes of the value; the byte count, or -1. */
int yytbl_write32(struct yytbl_writer *wr, uint32_t v);
int yytbl_write16(struct yytbl_writer *wr, uint16_t v);
int yytbl_write8(struct yytbl_writer *wr, uint8_t v);
int yytbl_writen(struct yytbl_writer *wr, const void *v, int len);

#endif
