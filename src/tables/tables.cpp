// tables.cpp: the writer of the serialized tables file.
//
// Owns the global writer tableswr.  The file holds one table set: the
// header written by yytbl_hdr_fwrite, then one record per table written by
// yytbl_data_fwrite, each padded with zero bytes to a multiple of 8 from
// the start of the file.  Integers go out big-endian whatever the host.
//
// Invariant: wr->total_written equals the file position after every
// completed operation.  The header's th_ssize is rewritten in place after
// every record, so at any point between records it holds the size of the
// file so far; the rewrite does not count as written bytes.
//
// Record elements live in td_data at the width named by td_flags (1, 2 or
// 4 bytes, signed); yytbl_data_compress narrows a record to the smallest
// width that holds all of its values.  A broken invariant here is an
// internal error naming this file and line; so is a failed write of the
// header, but a record the system refuses to take (a full disk) is an
// error writing the output file, whenever it shows.
#include "tables.h"

#include <cstdlib>
#include <string_view>

#include "vorndef.h"

struct yytbl_writer tableswr;

namespace {

/* This file's name without its directories (a tail of __FILE__, so still
 * NUL-terminated). */
constexpr const char *source_file_name()
{
	std::string_view path = __FILE__;
	size_t slash = path.find_last_of('/');
	return slash == std::string_view::npos ? path.data() : path.data() + slash + 1;
}

[[noreturn]] void tables_internal_error(int line, const char *msg)
{
	fprintf(stderr, _("%s: fatal internal error at %s:%d %s\n"), program_name,
		source_file_name(), line, msg);
	vorn_jump(2);
}

/* A write the system refused (a full disk) is an error of the output
 * file, not of the writer. */
[[noreturn]] void tables_write_failed(const struct yytbl_writer *wr, int line, const char *msg)
{
	if (ferror(wr->out))
		lerrsf(_("error writing output file %s"), wr->name);
	tables_internal_error(line, msg);
}

/* Width in bytes of the record's elements; a record must carry exactly
 * one of the width bits. */
int record_width(const struct yytbl_data *tbl, int line)
{
	switch (tbl->td_flags & YYTD_WIDTH_BITS) {
	case YYTD_DATA8:
		return 1;
	case YYTD_DATA16:
		return 2;
	case YYTD_DATA32:
		return 4;
	default:
		tables_internal_error(line, _("invalid td_flags detected"));
	}
}

uint16_t width_flag(int width)
{
	return width == 1 ? YYTD_DATA8 : width == 2 ? YYTD_DATA16 : YYTD_DATA32;
}

/* Zero bytes up to the next multiple of 8 of total_written; the byte count,
 * or -1. */
int yytbl_write_pad64(struct yytbl_writer *wr)
{
	int pad = static_cast<int>(yypad64(wr->total_written));
	for (int i = 0; i < pad; ++i)
		if (yytbl_write8(wr, 0) < 0)
			return -1;
	return pad;
}

int write_element(struct yytbl_writer *wr, int width, int32_t v)
{
	auto bits = static_cast<uint32_t>(v);
	switch (width) {
	case 1:
		return yytbl_write8(wr, static_cast<uint8_t>(bits));
	case 2:
		return yytbl_write16(wr, static_cast<uint16_t>(bits));
	default:
		return yytbl_write32(wr, bits);
	}
}

/* Rewrites the header's th_ssize with the bytes written so far and comes
 * back to the end of the file. */
void update_th_ssize(struct yytbl_writer *wr)
{
	fpos_t here;
	bool ok = fgetpos(wr->out, &here) == 0 &&
		fsetpos(wr->out, &wr->th_ssize_pos) == 0 &&
		yytbl_write32(wr, wr->total_written) == 4 &&
		fsetpos(wr->out, &here) == 0;
	if (!ok)
		tables_write_failed(wr, __LINE__, _("get|set|fwrite32 failed"));
	wr->total_written -= 4;
}

}  // namespace

#define TABLES_FATAL(msg) tables_internal_error(__LINE__, (msg))

int yytbl_writer_init(struct yytbl_writer *wr, FILE *out, const char *name)
{
	wr->out = out;
	wr->total_written = 0;
	wr->name = name;
	return 0;
}

int yytbl_writer_close(struct yytbl_writer *wr)
{
	bool failed = fflush(wr->out) != 0 || ferror(wr->out);
	if (fclose(wr->out) != 0)
		failed = true;
	wr->out = nullptr;
	return failed ? -1 : 0;
}

int yytbl_hdr_init(struct yytbl_hdr *th, const char *version_str, const char *name)
{
	memset(th, 0, sizeof *th);
	th->th_magic = YYTBL_MAGIC;
	uint32_t size = 14 + strlen(version_str) + 1 + strlen(name) + 1;
	th->th_hsize = size + yypad64(size);
	th->th_ssize = 0;
	th->th_flags = 0;
	th->th_version = copy_string(version_str);
	th->th_name = copy_string(name);
	return 0;
}

int yytbl_hdr_fwrite(struct yytbl_writer *wr, const struct yytbl_hdr *th)
{
	if (yytbl_write32(wr, th->th_magic) < 0 || yytbl_write32(wr, th->th_hsize) < 0)
		TABLES_FATAL(_("th_magic|th_hsize write32 failed"));
	int bwritten = 8;

	if (fgetpos(wr->out, &wr->th_ssize_pos) != 0)
		TABLES_FATAL(_("fgetpos failed"));

	if (yytbl_write32(wr, th->th_ssize) < 0 || yytbl_write16(wr, th->th_flags) < 0)
		TABLES_FATAL(_("th_ssize|th_flags write failed"));
	bwritten += 6;

	int sz = static_cast<int>(strlen(th->th_version) + 1);
	if (yytbl_writen(wr, th->th_version, sz) != sz)
		TABLES_FATAL(_("th_version writen failed"));
	bwritten += sz;

	sz = static_cast<int>(strlen(th->th_name) + 1);
	if (yytbl_writen(wr, th->th_name, sz) != sz)
		TABLES_FATAL(_("th_name writen failed"));
	bwritten += sz;

	int pad = yytbl_write_pad64(wr);
	if (pad < 0)
		TABLES_FATAL(_("pad64 failed"));
	bwritten += pad;

	if (static_cast<uint32_t>(bwritten) != th->th_hsize)
		TABLES_FATAL(_("pad64 failed"));
	return bwritten;
}

int yytbl_data_init(struct yytbl_data *tbl, enum yytbl_id id)
{
	memset(tbl, 0, sizeof *tbl);
	tbl->td_id = static_cast<uint16_t>(id);
	tbl->td_flags = YYTD_DATA32;
	return 0;
}

int yytbl_data_destroy(struct yytbl_data *td)
{
	vorn_free(td->td_data);
	td->td_data = nullptr;
	vorn_free(td);
	return 0;
}

int32_t yytbl_data_geti(const struct yytbl_data *tbl, int i)
{
	switch (record_width(tbl, __LINE__)) {
	case 1:
		return static_cast<const int8_t *>(tbl->td_data)[i];
	case 2:
		return static_cast<const int16_t *>(tbl->td_data)[i];
	default:
		return static_cast<const int32_t *>(tbl->td_data)[i];
	}
}

void yytbl_data_seti(struct yytbl_data *tbl, int i, int32_t newval)
{
	switch (record_width(tbl, __LINE__)) {
	case 1:
		static_cast<int8_t *>(tbl->td_data)[i] = static_cast<int8_t>(newval);
		break;
	case 2:
		static_cast<int16_t *>(tbl->td_data)[i] = static_cast<int16_t>(newval);
		break;
	default:
		static_cast<int32_t *>(tbl->td_data)[i] = newval;
		break;
	}
}

int min_int_size(const struct yytbl_data *tbl)
{
	int64_t max = 0;
	int n = static_cast<int>(yytbl_calc_total_len(tbl));
	for (int i = 0; i < n; ++i) {
		int64_t v = std::llabs(static_cast<int64_t>(yytbl_data_geti(tbl, i)));
		if (v > max)
			max = v;
	}
	return max <= 127 ? 1 : max <= 32767 ? 2 : 4;
}

void yytbl_data_compress(struct yytbl_data *tbl)
{
	int newsz = min_int_size(tbl);
	int cursz = record_width(tbl, __LINE__);
	if (newsz == cursz)
		return;
	if (newsz > cursz)
		TABLES_FATAL(_("detected negative compression"));

	int total_len = static_cast<int>(yytbl_calc_total_len(tbl));
	struct yytbl_data narrow = *tbl;
	narrow.td_flags = static_cast<uint16_t>((tbl->td_flags & ~YYTD_WIDTH_BITS) | width_flag(newsz));
	narrow.td_data = allocate_array(total_len, static_cast<size_t>(newsz));
	for (int i = 0; i < total_len; ++i)
		yytbl_data_seti(&narrow, i, yytbl_data_geti(tbl, i));

	vorn_free(tbl->td_data);
	*tbl = narrow;
}

int yytbl_data_fwrite(struct yytbl_writer *wr, struct yytbl_data *td)
{
	if (yytbl_write16(wr, td->td_id) < 0 || yytbl_write16(wr, td->td_flags) < 0 ||
	    yytbl_write32(wr, td->td_hilen) < 0 || yytbl_write32(wr, td->td_lolen) < 0)
		return -1;
	int bwritten = 12;

	int total_len = static_cast<int>(yytbl_calc_total_len(td));
	int width = record_width(td, __LINE__);
	for (int i = 0; i < total_len; ++i) {
		if (write_element(wr, width, yytbl_data_geti(td, i)) < 0)
			tables_write_failed(wr, __LINE__, _("error while writing tables"));
		bwritten += width;
	}

	if (bwritten != 12 + total_len * width)
		TABLES_FATAL(_("insanity detected"));

	int pad = yytbl_write_pad64(wr);
	if (pad < 0)
		tables_write_failed(wr, __LINE__, _("pad64 failed"));
	bwritten += pad;

	update_th_ssize(wr);
	return bwritten;
}

int yytbl_write32(struct yytbl_writer *wr, uint32_t v)
{
	unsigned char bytes[4] = {
		static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
		static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
	return yytbl_writen(wr, bytes, 4);
}

int yytbl_write16(struct yytbl_writer *wr, uint16_t v)
{
	unsigned char bytes[2] = {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
	return yytbl_writen(wr, bytes, 2);
}

int yytbl_write8(struct yytbl_writer *wr, uint8_t v)
{
	return yytbl_writen(wr, &v, 1);
}

int yytbl_writen(struct yytbl_writer *wr, const void *v, int len)
{
	if (fwrite(v, 1, static_cast<size_t>(len), wr->out) != static_cast<size_t>(len))
		return -1;
	wr->total_written += static_cast<uint32_t>(len);
	return len;
}
