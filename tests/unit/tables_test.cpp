// Tests of the tables-file writer: a small table set is written to a
// temporary file and read back with a reader written here from the file
// layout alone (big-endian integers, header, records at multiples of 8,
// th_ssize patched after every record), independent of the writer's code.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tables.h"
#include "vorndef.h"

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// ----------------------------------------------------------------------
// An independent reader
// ----------------------------------------------------------------------

std::vector<uint8_t> file_bytes(FILE *f)
{
	// pread goes to the descriptor and does not see what is still in the stdio buffer, hence the
	// flush. It also leaves the file position alone, so the writer can go on appending after a
	// check in the middle of a test.
	fflush(f);
	std::vector<uint8_t> bytes;
	uint8_t chunk[4096];
	off_t at = 0;
	// Ends at the end of the file, where pread returns 0, and also on an error, where it returns
	// -1.
	for (ssize_t n; (n = pread(fileno(f), chunk, sizeof chunk, at)) > 0; at += n)
		bytes.insert(bytes.end(), chunk, chunk + n);
	return bytes;
}

// Reads a big-endian integer of 1 to 4 bytes; the bytes 01 2C with width 2 give 300. The at()
// access throws when a record claims more bytes than the file has.
uint32_t be(const std::vector<uint8_t> &b, size_t at, int width)
{
	uint32_t v = 0;
	for (int i = 0; i < width; ++i)
		v = v << 8 | b.at(at + i);
	return v;
}

// Sign-extends from the stored width: the single byte FD is 253 unsigned and becomes -3.
int32_t be_signed(const std::vector<uint8_t> &b, size_t at, int width)
{
	uint32_t v = be(b, at, width);
	if (width == 1)
		return static_cast<int8_t>(v);
	if (width == 2)
		return static_cast<int16_t>(v);
	return static_cast<int32_t>(v);
}

// One record as read back. The values are widened to 32 bits whatever their stored width, so they
// compare directly with the input of make_record.
struct ReadRecord {
	int id, flags;
	uint32_t hilen, lolen;
	std::vector<int32_t> values;
	size_t offset;  /* from the start of the file */
};

/* Reads the record at offset at; returns the offset just after its
 * padding, checking that the padding is zero bytes. */
size_t read_record(const std::vector<uint8_t> &b, size_t at, ReadRecord *rec)
{
	rec->offset = at;
	rec->id = static_cast<int>(be(b, at, 2));
	rec->flags = static_cast<int>(be(b, at + 2, 2));
	rec->hilen = be(b, at + 4, 4);
	rec->lolen = be(b, at + 8, 4);
	// A record with neither the 8-bit nor the 16-bit flag is read as 32 bits wide.
	int width = (rec->flags & YYTD_DATA8) ? 1 : (rec->flags & YYTD_DATA16) ? 2 : 4;
	// A td_hilen of 0 marks a one-dimensional table and counts as one row. Transition records
	// count pairs, so a length of 3 means 6 integers.
	size_t count = rec->lolen * (rec->hilen ? rec->hilen : 1) * (rec->id == YYTD_ID_TRANSITION ? 2 : 1);
	// The record header takes 12 bytes: two 16-bit fields and two 32-bit lengths.
	size_t p = at + 12;
	rec->values.clear();
	for (size_t i = 0; i < count; ++i, p += width)
		rec->values.push_back(be_signed(b, p, width));
	// Padding is measured from the start of the file. A record at 32 with five 1-byte values ends
	// at 49 and is padded to 56.
	while (p % 8 != 0) {
		EXPECT_EQ(b.at(p), 0) << "padding byte at " << p;
		++p;
	}
	return p;
}

// ----------------------------------------------------------------------
// Building records as the emitters do
// ----------------------------------------------------------------------

struct yytbl_data *make_record(enum yytbl_id id, const std::vector<int32_t> &values,
	uint16_t kind = 0, uint32_t hilen = 0)
{
	auto *td = static_cast<struct yytbl_data *>(vorn_alloc(sizeof(struct yytbl_data)));
	yytbl_data_init(td, id);
	// Added to the flags that yytbl_data_init set, not assigned, so that the data width is kept.
	td->td_flags |= kind;
	td->td_hilen = hilen;
	uint32_t integers = static_cast<uint32_t>(values.size());
	// td_lolen counts transition pairs, so six integers give 3.
	if (id == YYTD_ID_TRANSITION)
		integers /= 2;
	// For two dimensions it is the row length: 12 integers in 3 rows give 4.
	td->td_lolen = hilen ? integers / hilen : integers;
	// Room for 32-bit values, the width a record has before yytbl_data_compress narrows it.
	td->td_data = allocate_array(static_cast<int>(values.size()), sizeof(int32_t));
	for (size_t i = 0; i < values.size(); ++i)
		yytbl_data_seti(td, static_cast<int>(i), values[i]);
	return td;
}

/* The header owns copies of its two strings. */
void free_header(struct yytbl_hdr *th)
{
	vorn_free(th->th_version);
	vorn_free(th->th_name);
}

/* Runs f, which must end the run, and returns the jump value. */
template <typename F>
int jump_value(F f)
{
	try {
		f();
	} catch (const vorn_exit_jump &jump) {
		return jump.value;
	}
	// Reached only when f returned normally; the callers expect 2, so a missing fatal error fails
	// their comparison.
	return 0;
}

// Gives each test an empty temporary file of its own with a writer on it. The C library deletes
// the file when TearDown closes it.
class TablesFile : public testing::Test {
protected:
	void SetUp() override
	{
		program_name = "vorn";
		out = tmpfile();
		ASSERT_NE(out, nullptr);
		yytbl_writer_init(&wr, out, "t.tables");
	}
	void TearDown() override { fclose(out); }

	FILE *out = nullptr;
	struct yytbl_writer wr;
};

// ----------------------------------------------------------------------
// Header
// ----------------------------------------------------------------------

TEST(TablesHeader, SizeIsPaddedToEight)
{
	// The fixed fields take 14 bytes (three 32-bit and one 16-bit), and both strings are stored
	// with their terminator. For "x" that makes 14 + 7 + 2 = 23, rounded up to 24.
	struct Case {
		const char *name;
		uint32_t hsize;
	} cases[] = {
		{"yytables", 32},   /* 14 + 7 + 9 = 30 */
		{"footables", 32},  /* 31 */
		{"x", 24},          /* 23 */
		{"ab", 24},         /* exactly 24: no padding */
		{"abc", 32},        /* 25 */
	};
	for (const Case &tc : cases) {
		SCOPED_TRACE(tc.name);
		struct yytbl_hdr th;
		yytbl_hdr_init(&th, "2.5.37", tc.name);
		EXPECT_EQ(th.th_magic, 0x5A3D91C7u);
		EXPECT_EQ(th.th_hsize, tc.hsize);
		EXPECT_EQ(th.th_ssize, 0u);
		EXPECT_EQ(th.th_flags, 0);
		EXPECT_STREQ(th.th_name, tc.name);
		EXPECT_STREQ(th.th_version, "2.5.37");
		free_header(&th);
	}
}

TEST_F(TablesFile, HeaderLayout)
{
	struct yytbl_hdr th;
	yytbl_hdr_init(&th, "2.5.37", "yytables");
	// The returned count includes the two padding bytes, and total_written moves on by the same
	// amount.
	EXPECT_EQ(yytbl_hdr_fwrite(&wr, &th), 32);
	EXPECT_EQ(wr.total_written, 32u);

	std::vector<uint8_t> b = file_bytes(out);
	ASSERT_EQ(b.size(), 32u);
	EXPECT_EQ(be(b, 0, 4), 0x5A3D91C7u);
	EXPECT_EQ(be(b, 4, 4), 32u);
	// th_ssize is still 0 when only the header has been written; the first record fills it in.
	EXPECT_EQ(be(b, 8, 4), 0u);
	EXPECT_EQ(be(b, 12, 2), 0u);
	EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[14])), "2.5.37");
	// The name begins right behind the terminator of the version: 14 + 7 = 21.
	EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[21])), "yytables");
	EXPECT_EQ(b[30], 0);
	EXPECT_EQ(b[31], 0);
	free_header(&th);
}

TEST_F(TablesFile, OverlongNameIsStillWritten)
{
	// The name has 1026 characters, so the header takes 14 + 7 + 1027 = 1048 bytes, already a
	// multiple of 8.
	std::string name(1020, 'p');
	name += "tables";
	struct yytbl_hdr th;
	yytbl_hdr_init(&th, "2.5.37", name.c_str());
	EXPECT_GT(th.th_hsize, 1024u);
	EXPECT_EQ(yytbl_hdr_fwrite(&wr, &th), static_cast<int>(th.th_hsize));
	EXPECT_EQ(file_bytes(out).size(), th.th_hsize);
	free_header(&th);
}

// ----------------------------------------------------------------------
// A whole table set
// ----------------------------------------------------------------------

TEST_F(TablesFile, RecordsAreAlignedAndSizeIsPatched)
{
	// The width follows from the largest magnitude in the record: up to 127 takes 8 bits, up to
	// 32767 takes 16, anything above takes 32. That is why -128 moves to 16 bits. Compression
	// replaces the width flag and keeps the kind flags such as YYTD_STRUCT.
	struct Case {
		const char *what;
		enum yytbl_id id;
		std::vector<int32_t> values;
		uint16_t kind;
		uint32_t hilen;
		int flags_after;  /* flags once compressed */
	} cases[] = {
		{"8-bit range", YYTD_ID_ACCEPT, {0, 1, 127, -127, 5}, 0, 0, YYTD_DATA8},
		{"128 needs 16 bits", YYTD_ID_BASE, {0, 128, 3}, 0, 0, YYTD_DATA16},
		{"-128 needs 16 bits", YYTD_ID_DEF, {0, -128}, 0, 0, YYTD_DATA16},
		{"32767 fits 16 bits", YYTD_ID_CHK, {0, 32767, -32767}, 0, 0, YYTD_DATA16},
		{"40000 needs 32 bits", YYTD_ID_NXT, {0, 40000, -2}, 0, 0, YYTD_DATA32},
		{"no padding needed", YYTD_ID_EC, {0, 1, 2, 3}, 0, 0, YYTD_DATA8},
		{"transition pairs", YYTD_ID_TRANSITION, {0, 0, 1, 5, 2, -3}, YYTD_STRUCT, 0,
			YYTD_DATA8 | YYTD_STRUCT},
		{"start-state list", YYTD_ID_START_STATE_LIST, {1, 300, 7}, YYTD_PTRANS, 0,
			YYTD_DATA16 | YYTD_PTRANS},
		{"two-dimensional nxt", YYTD_ID_NXT, {0, 0, 0, 0, 3, -1, 2, 4, -2, 9, 9, 9}, 0, 3,
			YYTD_DATA8},
	};

	struct yytbl_hdr th;
	yytbl_hdr_init(&th, "2.5.37", "yytables");
	// The header has to be in the file first, because each record goes behind it and then patches
	// th_ssize at offset 8.
	yytbl_hdr_fwrite(&wr, &th);
	free_header(&th);

	for (const Case &tc : cases) {
		SCOPED_TRACE(tc.what);
		struct yytbl_data *td = make_record(tc.id, tc.values, tc.kind, tc.hilen);
		yytbl_data_compress(td);
		EXPECT_EQ(td->td_flags, tc.flags_after);
		uint32_t before = wr.total_written;
		int n = yytbl_data_fwrite(&wr, td);
		yytbl_data_destroy(td);

		std::vector<uint8_t> b = file_bytes(out);
		// The return value covers the padding too, not just the record header and data.
		EXPECT_EQ(static_cast<uint32_t>(n), wr.total_written - before);
		EXPECT_EQ(wr.total_written, b.size());
		// Checked after each record, since the patch must leave the file position at the end;
		// otherwise the next record would overwrite the header.
		EXPECT_EQ(be(b, 8, 4), b.size()) << "th_ssize after the record";
		EXPECT_EQ(b.size() % 8, 0u);
	}

	/* Read the whole set back. */
	std::vector<uint8_t> b = file_bytes(out);
	ASSERT_EQ(be(b, 0, 4), YYTBL_MAGIC);
	// th_hsize tells the reader where the first record begins.
	size_t at = be(b, 4, 4);
	EXPECT_EQ(at, 32u);
	for (const Case &tc : cases) {
		SCOPED_TRACE(tc.what);
		ReadRecord rec;
		at = read_record(b, at, &rec);
		EXPECT_EQ(rec.offset % 8, 0u);
		EXPECT_EQ(rec.id, tc.id);
		EXPECT_EQ(rec.flags, tc.flags_after);
		EXPECT_EQ(rec.hilen, tc.hilen);
		// Equality with the original values shows that narrowing lost neither a sign nor a high
		// byte.
		EXPECT_EQ(rec.values, tc.values);
	}
	// The last record ends exactly at the end of the file, with no stray bytes behind it.
	EXPECT_EQ(at, b.size());
	EXPECT_EQ(be(b, 8, 4), b.size());
}

TEST_F(TablesFile, EightBitRecordsStayEightBit)
{
	struct yytbl_data *td = make_record(YYTD_ID_RULE_CAN_MATCH_EOL, {0, 1, 0, 1});
	yytbl_data_compress(td);
	EXPECT_EQ(td->td_flags, YYTD_DATA8);
	// Remembered to show that a second compression does not allocate a new array.
	void *narrowed = td->td_data;
	yytbl_data_compress(td);
	EXPECT_EQ(td->td_data, narrowed);  /* already at its width: untouched */
	EXPECT_EQ(yytbl_data_geti(td, 3), 1);
	yytbl_data_destroy(td);
}

TEST(TablesRecords, TotalLength)
{
	struct Case {
		enum yytbl_id id;
		uint32_t hilen, lolen, total;
	} cases[] = {
		{YYTD_ID_ACCEPT, 0, 9, 9},
		{YYTD_ID_NXT, 4, 5, 20},
		{YYTD_ID_TRANSITION, 0, 6, 12},
	};
	for (const Case &tc : cases) {
		SCOPED_TRACE(tc.id);
		// No data array is attached, as only the id and the two lengths enter into the result.
		struct yytbl_data td;
		yytbl_data_init(&td, tc.id);
		td.td_hilen = tc.hilen;
		td.td_lolen = tc.lolen;
		EXPECT_EQ(yytbl_calc_total_len(&td), tc.total);
	}
}

TEST(TablesRecords, IdNames)
{
	EXPECT_STREQ(yytbl_id_name(YYTD_ID_ACCEPT), "YYTD_ID_ACCEPT");
	EXPECT_STREQ(yytbl_id_name(YYTD_ID_NUL_TRANS), "YYTD_ID_NUL_TRANS");
	EXPECT_STREQ(yytbl_id_name(YYTD_ID_ACCLIST), "YYTD_ID_ACCLIST");
	// The ids run from 1 to 12; the values on either side have no name and give null.
	EXPECT_EQ(yytbl_id_name(0), nullptr);
	EXPECT_EQ(yytbl_id_name(13), nullptr);
	EXPECT_EQ(YYTD_ID_ACCLIST, 12);
}

// ----------------------------------------------------------------------
// Failures
// ----------------------------------------------------------------------

TEST_F(TablesFile, InternalErrorsNameTheWriterAndEndTheRun)
{
	struct Case {
		const char *message;
		std::vector<int32_t> values;
		uint16_t flags;
		bool compress;  /* else write */
	} cases[] = {
		/* -128 fits a byte, but its magnitude asks for two */
		{"detected negative compression", {-128}, YYTD_DATA8, true},
		{"invalid td_flags detected", {1, 2}, 0, false},
	};
	for (const Case &tc : cases) {
		SCOPED_TRACE(tc.message);
		// Starts from a valid record, whose data, length and flags are then replaced by those of
		// the case.
		struct yytbl_data *td = make_record(YYTD_ID_ACCEPT, {0, 0});
		vorn_free(td->td_data);
		td->td_data = allocate_array(static_cast<int>(tc.values.size()), 4);
		td->td_lolen = static_cast<uint32_t>(tc.values.size());
		for (size_t i = 0; i < tc.values.size(); ++i)
			yytbl_data_seti(td, static_cast<int>(i), tc.values[i]);
		// Set only after the values are stored, so that yytbl_data_seti still works with the flags
		// make_record left.
		td->td_flags = tc.flags;

		CaptureStderr();
		int value = jump_value([&] {
			if (tc.compress)
				yytbl_data_compress(td);
			else
				yytbl_data_fwrite(&wr, td);
		});
		std::string err = GetCapturedStderr();
		EXPECT_EQ(value, 2);
		// Searching backwards from position 0 can match only at the start, so this tests the
		// prefix of the message. The source line number behind the colon is left open.
		EXPECT_EQ(err.rfind("vorn: fatal internal error at tables.cpp:", 0), 0u) << err;
		EXPECT_NE(err.find(std::string(" ") + tc.message + "\n"), std::string::npos) << err;
		// The jump leaves the record with its owner, so it is released here on the failing path as
		// well.
		yytbl_data_destroy(td);
	}
}

TEST(TablesWriteFailure, RecordHeaderFailureIsReturned)
{
	program_name = "vorn";
	// A stream opened for reading only, so that writes through it fail.
	FILE *ro = fopen("/dev/null", "r");
	ASSERT_NE(ro, nullptr);
	struct yytbl_writer wr;
	yytbl_writer_init(&wr, ro, "ro.tables");
	struct yytbl_data *td = make_record(YYTD_ID_EC, {0, 1});
	// A record failure is handed back as -1 for the caller to deal with, and total_written does
	// not move.
	EXPECT_EQ(yytbl_data_fwrite(&wr, td), -1);
	EXPECT_EQ(wr.total_written, 0u);

	struct yytbl_hdr th;
	yytbl_hdr_init(&th, "2.5.37", "yytables");
	CaptureStderr();
	// A failed header, by contrast, ends the run with value 2 instead of returning.
	EXPECT_EQ(jump_value([&] { yytbl_hdr_fwrite(&wr, &th); }), 2);
	EXPECT_NE(GetCapturedStderr().find("th_magic|th_hsize write32 failed"), std::string::npos);
	yytbl_data_destroy(td);
	free_header(&th);
	fclose(ro);
}

}  // namespace
