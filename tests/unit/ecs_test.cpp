// ecs_test.cpp: the partition lists against a plain set model.
//
// The model keeps, for every element, the 256-bit signature of the sets
// that contain it; two elements are equivalent exactly when their
// signatures agree.  Splitting the lists by a sequence of sets must give
// the same classes, with every list ascending and its links consistent.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <initializer_list>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "vorndef.h"

namespace {

constexpr int kElements = 256;

struct partition {
	int fwd[kElements + 1];
	int bck[kElements + 1];
};

void one_class(partition &p, int n)
{
	p.bck[1] = 0;
	for (int i = 2; i <= n; ++i) {
		p.bck[i] = i - 1;
		p.fwd[i - 1] = i;
	}
	p.fwd[n] = 0;
}

/* Member list as the grammar hands it over: ascending, 0 (standing for
 * element n) last. */
std::vector<unsigned char> member_list(const std::vector<int> &elements, int n)
{
	std::vector<unsigned char> list;
	bool has_nul = false;
	for (int e : elements) {
		if (e == n)
			has_nul = true;
		else
			list.push_back(static_cast<unsigned char>(e));
	}
	std::sort(list.begin(), list.end());
	if (has_nul)
		list.push_back(0);
	return list;
}

/* Classes read off the lists, checking order and links on the way. */
std::vector<std::vector<int>> classes_of(const partition &p, int n)
{
	std::vector<std::vector<int>> classes;
	for (int head = 1; head <= n; ++head) {
		if (p.bck[head] != 0)
			continue;
		std::vector<int> members{head};
		for (int x = p.fwd[head]; x != 0; x = p.fwd[x]) {
			EXPECT_GT(x, members.back()) << "list out of order";
			EXPECT_EQ(p.bck[x], members.back()) << "broken back link";
			members.push_back(x);
		}
		classes.push_back(members);
	}
	return classes;
}

std::vector<std::vector<int>> model_classes(
	const std::vector<std::bitset<64>> &signature, int n)
{
	std::map<std::string, std::vector<int>> by_signature;
	std::vector<std::string> order;
	for (int e = 1; e <= n; ++e) {
		std::string key = signature[e].to_string();
		if (!by_signature.count(key))
			order.push_back(key);
		by_signature[key].push_back(e);
	}
	std::vector<std::vector<int>> classes;
	for (const auto &key : order)
		classes.push_back(by_signature[key]);
	return classes;
}

/* A small deterministic generator, so failures reproduce. */
unsigned next_random(unsigned &seed)
{
	seed = seed * 1103515245u + 12345u;
	return (seed >> 16) & 0x7fff;
}

} // namespace

// ---- against the set model ----------------------------------------------

TEST(EcsTest, SplitsMatchTheSetModel)
{
	const int sizes[] = {256, 128, 7};
	for (int n : sizes) {
		unsigned seed = static_cast<unsigned>(n);
		for (int round = 0; round < 20; ++round) {
			SCOPED_TRACE(testing::Message() << "n " << n << " round " << round);
			partition p;
			one_class(p, n);
			std::vector<std::bitset<64>> signature(n + 1);

			for (int set_no = 0; set_no < 12; ++set_no) {
				std::vector<int> elements;
				int kind = next_random(seed) % 3;
				if (kind == 0) {
					/* A run, as a range in a bracket expression gives. */
					int lo = 1 + next_random(seed) % n;
					int hi = std::min(n, lo + static_cast<int>(next_random(seed) % 40));
					for (int e = lo; e <= hi; ++e)
						elements.push_back(e);
				} else {
					int count = 1 + next_random(seed) % 12;
					for (int k = 0; k < count; ++k)
						elements.push_back(1 + next_random(seed) % n);
					std::sort(elements.begin(), elements.end());
					elements.erase(std::unique(elements.begin(), elements.end()),
						elements.end());
				}
				if (kind == 2 && elements.size() > 0) {
					mkechar(elements[0], p.fwd, p.bck);
					signature[elements[0]].set(63 - set_no);
				} else {
					auto list = member_list(elements, n);
					mkeccl(list.data(), static_cast<int>(list.size()), p.fwd, p.bck,
						n, n);
					for (int e : elements)
						signature[e].set(set_no);
				}
				ASSERT_EQ(classes_of(p, n), model_classes(signature, n));
			}
		}
	}
}

// ---- edge cases ------------------------------------------------------------

TEST(EcsTest, WholeClassSetChangesNothingAndLeavesNoFlag)
{
	partition p;
	one_class(p, 10);
	std::vector<int> all;
	for (int e = 1; e <= 10; ++e)
		all.push_back(e);
	auto list = member_list(all, 10);
	mkeccl(list.data(), static_cast<int>(list.size()), p.fwd, p.bck, 10, 10);
	EXPECT_EQ(classes_of(p, 10), (std::vector<std::vector<int>>{all}));

	/* A flag left behind would make this split skip element 3. */
	unsigned char three[] = {3};
	mkeccl(three, 1, p.fwd, p.bck, 10, 10);
	EXPECT_EQ(classes_of(p, 10), (std::vector<std::vector<int>>{
		{1, 2, 4, 5, 6, 7, 8, 9, 10}, {3}}));
}

TEST(EcsTest, FirstMemberWithoutSecondBecomesItsOwnHead)
{
	partition p;
	one_class(p, 6);
	unsigned char set[] = {1, 2};
	mkeccl(set, 2, p.fwd, p.bck, 6, 0);
	unsigned char first_only[] = {3};
	mkeccl(first_only, 1, p.fwd, p.bck, 6, 0);
	EXPECT_EQ(classes_of(p, 6), (std::vector<std::vector<int>>{
		{1, 2}, {3}, {4, 5, 6}}));
}

TEST(EcsTest, Cre8ecsNumbersByTheSmallestMember)
{
	partition p;
	one_class(p, 6);
	unsigned char set[] = {2, 5};
	mkeccl(set, 2, p.fwd, p.bck, 6, 0);
	EXPECT_EQ(cre8ecs(p.fwd, p.bck, 6), 2);
	const int expected[] = {0, 1, 2, -1, -1, -2, -1};
	for (int e = 1; e <= 6; ++e) {
		SCOPED_TRACE(e);
		EXPECT_EQ(p.bck[e], expected[e]);
	}
}

// ---- the character classes of a run ---------------------------------------

namespace {

void start_character_classes(int size)
{
	csize = size;
	useecs = 1;
	ecgroup[1] = 0;
	for (int i = 2; i <= csize; ++i) {
		ecgroup[i] = i - 1;
		nextecm[i - 1] = i;
	}
	nextecm[csize] = 0;
}

void number_character_classes()
{
	numecs = cre8ecs(nextecm, ecgroup, csize);
	ecgroup[0] = ecgroup[csize];
	NUL_ec = std::abs(ecgroup[0]);
}

/* Class 1 of the class store holds the given members. */
void store_one_class(const std::vector<unsigned char> &members)
{
	current_maxccls = 100;
	current_max_ccl_tbl_size = 500;
	for (int **array : {&cclmap, &ccllen, &cclng, &ccl_has_nl}) {
		vorn_free(*array);
		*array = static_cast<int *>(allocate_array(current_maxccls, sizeof(int)));
	}
	vorn_free(ccltbl);
	ccltbl = static_cast<unsigned char *>(allocate_array(current_max_ccl_tbl_size, 1));
	lastccl = 1;
	cclmap[1] = 0;
	ccllen[1] = static_cast<int>(members.size());
	cclng[1] = 0;
	std::copy(members.begin(), members.end(), ccltbl);
}

} // namespace

TEST(EcsTest, OneCharacterRule)
{
	start_character_classes(256);
	mkechar('a', nextecm, ecgroup);
	number_character_classes();
	EXPECT_EQ(numecs, 2);
	EXPECT_EQ(NUL_ec, 1);
	EXPECT_EQ(ecgroup[0], -1);
	EXPECT_EQ(ecgroup[int{'a'}], 2);
	EXPECT_EQ(ecgroup[1], 1);
}

TEST(EcsTest, NulAloneIsTheLastClass)
{
	start_character_classes(128);
	mkechar(csize, nextecm, ecgroup);
	mkechar('x', nextecm, ecgroup);
	number_character_classes();
	EXPECT_EQ(numecs, 3);
	EXPECT_EQ(NUL_ec, numecs);
	EXPECT_EQ(ecgroup[0], 3);
}

TEST(EcsTest, ClassBecomesOneEquivalenceClass)
{
	start_character_classes(256);
	std::vector<unsigned char> abc{'a', 'b', 'c'};
	store_one_class(abc);
	mkeccl(abc.data(), 3, nextecm, ecgroup, csize, csize);
	number_character_classes();
	ccl2ecl();
	EXPECT_EQ(numecs, 2);
	EXPECT_EQ(std::abs(ecgroup[int{'b'}]), 2);
	EXPECT_EQ(std::abs(ecgroup[int{'d'}]), 1);
	ASSERT_EQ(ccllen[1], 1);
	EXPECT_EQ(ccltbl[0], 2);
}
