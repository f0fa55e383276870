// ecs.cpp: equivalence classes, and the partition mechanism behind them.
//
// A partition of the elements 1..n is held in two link arrays: fwd[x] is
// the next member of x's class and bck[x] the previous one, 0 at either
// end.  Every class list runs in ascending element order, so its head is
// its smallest member; every operation here keeps that order.  Once
// cre8ecs() has numbered the classes, bck means something else: +k for the
// head of class k, -k for its other members.
//
// The same mechanism serves three partitions: the characters (nextecm and
// ecgroup, owned here, NUL held as element csize), the classes with equal
// transitions out of one DFA state (sympartition) and the meta-equivalence
// classes of the compressor.
//
// Owns: nextecm, ecgroup, numecs, NUL_ec.  After numbering, ecgroup[0] is a
// copy of NUL's entry so that ecgroup can be indexed by any raw character.
#include "vorndef.h"

int nextecm[257], ecgroup[257];
int numecs, NUL_ec;

void mkechar(int tch, int fwd[], int bck[])
{
	if (fwd[tch] != 0)
		bck[fwd[tch]] = bck[tch];
	if (bck[tch] != 0)
		fwd[bck[tch]] = fwd[tch];
	fwd[tch] = 0;
	bck[tch] = 0;
}

/* Splits every class that the member set ccls[0..lenccl-1] (ascending, NUL
 * last) cuts into the members inside the set and the others.  A 0 in the
 * list stands for NUL_mapping when that is not 0.  Each pass takes the
 * first unhandled member c and splits c's class; members of the set met
 * in that pass are flagged so that later passes skip them. */
void mkeccl(unsigned char ccls[], int lenccl, int fwd[], int bck[], int llsiz,
	int NUL_mapping)
{
	static unsigned char cclflags[256];  /* all clear between calls */
	auto member = [&](int pos) {
		int value = ccls[pos];
		return NUL_mapping && value == 0 ? NUL_mapping : value;
	};

	int cclp = 0;
	while (cclp < lenccl) {
		int cclm = member(cclp);
		int oldec = bck[cclm];  /* tail of the members left behind */
		int newec = cclm;       /* tail of the class that cclm now heads */

		int j = cclp + 1;
		for (int i = fwd[cclm]; i != 0 && i <= llsiz; i = fwd[i]) {
			bool in_set = false;
			for (; j < lenccl; ++j) {
				int ccl_char = member(j);
				if (ccl_char > i)
					break;
				if (ccl_char == i && !cclflags[j]) {
					in_set = true;
					break;
				}
			}
			if (in_set) {
				bck[i] = newec;
				fwd[newec] = i;
				newec = i;
				cclflags[j] = 1;
			} else {
				bck[i] = oldec;
				if (oldec != 0)
					fwd[oldec] = i;
				oldec = i;
			}
		}

		if (bck[cclm] != 0 || oldec != bck[cclm]) {
			bck[cclm] = 0;
			fwd[oldec] = 0;
		}
		fwd[newec] = 0;

		for (++cclp; cclp < lenccl && cclflags[cclp]; ++cclp)
			cclflags[cclp] = 0;
	}
}

int cre8ecs(int fwd[], int bck[], int num)
{
	int numcl = 0;
	for (int i = 1; i <= num; ++i) {
		if (bck[i] != 0)
			continue;
		bck[i] = ++numcl;
		for (int j = fwd[i]; j != 0; j = fwd[j])
			bck[j] = -numcl;
	}
	return numcl;
}

/* Rewrites each class's members as the numbers of the equivalence classes
 * it covers: only a class's head carries a positive number, so each class
 * is named once.  A number of 256 (only NUL's class can have it) wraps to
 * 0 in the byte store, which readers map back to NUL_ec. */
void ccl2ecl()
{
	for (int i = 1; i <= lastccl; ++i) {
		int newlen = 0;
		int cclp = cclmap[i];
		for (int ccls = 0; ccls < ccllen[i]; ++ccls) {
			int cclmec = ecgroup[ccltbl[cclp + ccls]];
			if (cclmec > 0)
				ccltbl[cclp + newlen++] = static_cast<unsigned char>(cclmec);
		}
		ccllen[i] = newlen;
	}
}
