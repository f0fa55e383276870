// tblcmp_protos.cpp: choosing the default state of each compressed row.
//
// A compressed row is stored as its differences from a default state (see
// note [comb vector] in tblcmp.cpp), so the closer the default, the fewer
// slots the row takes.  Candidates come from two places:
//   - prototypes: earlier rows kept in a most-recently-used queue (slots
//     1..49 of prottbl/protcomst/protnext/protprev, rows in protsave),
//     bounded so that all saved rows fit in PROT_SAVE_SIZE ints;
//   - templates: artificial rows made for a row most of whose transitions
//     go to one common state; template t sends every class that row used
//     to that state (tnxt[numecs*t + c]) and becomes a prototype too, with
//     the state number -t.  Templates are placed by cmptmps after the last
//     row, as states lastdfa+2 onwards, always defaulting to the jam state.
// With meta-equivalence classes (-Cm) the classes are grouped by tecfwd/
// tecbck into meta-classes that no template tells apart, and template
// rows are stored by meta-class.
//
// Owns the prototype queue (firstprot, lastprot, numprots, protprev,
// protnext, prottbl, protcomst, protsave), the templates (tnxt,
// current_max_template_xpairs, numtemps), the meta-classes (tecfwd,
// tecbck, nummecs) and the statistics peakpairs and tmpuses (the latter
// counted by the emitter).
#include "vorndef.h"

int firstprot, lastprot, numprots;
int protprev[MAX_PROTOS], protnext[MAX_PROTOS];
int prottbl[MAX_PROTOS], protcomst[MAX_PROTOS];
int protsave[PROT_SAVE_SIZE];

int *tnxt;
int current_max_template_xpairs;
int numtemps, nummecs, tmpuses, peakpairs;
int tecfwd[257], tecbck[257];

namespace {

/* Percentages of a row's transition count (see bldtbl). */
constexpr int MIN_TRANS_PERCENTAGE = 15;       /* fewer: placed whole */
constexpr int CHECK_COM_PERCENTAGE = 50;       /* common state worth a look */
constexpr int FIRST_MATCH_DIFF_PERCENTAGE = 10;  /* close enough, stop looking */
constexpr int ACCEPTABLE_DIFF_PERCENTAGE = 50; /* usable prototype */
constexpr int TEMPLATE_SAME_PERCENTAGE = 60;   /* worth a template */
constexpr int NEW_PROTO_DIFF_PERCENTAGE = 20;  /* differs enough to keep */

constexpr int CLASS_ROW_SIZE = 257;  /* rows indexed by class 1..256 */

}  // namespace

void bldtbl(int state[], int statenum, int totaltrans, int comstate, int comfreq)
{
	if (totaltrans * 100 < numecs * MIN_TRANS_PERCENTAGE) {
		mkentry(state, numecs, statenum, JAM_MARKER, totaltrans);
		return;
	}

	/* Two difference rows: the best so far (extrct[extptr]) and scratch. */
	int extrct[2][CLASS_ROW_SIZE];
	int extptr = 0;
	bool checkcom = comfreq * 100 > totaltrans * CHECK_COM_PERCENTAGE;

	int minprot = firstprot;
	int mindiff = totaltrans;

	if (checkcom) {
		for (int i = firstprot; i != 0; i = protnext[i])
			if (protcomst[i] == comstate) {
				minprot = i;
				mindiff = tbldiff(state, minprot, extrct[extptr]);
				break;
			}
	} else {
		/* Never a template candidate, so it is saved without a common
		 * state should it become a prototype. */
		comstate = 0;
		if (firstprot != 0) {
			minprot = firstprot;
			mindiff = tbldiff(state, minprot, extrct[extptr]);
		}
	}

	if (mindiff * 100 > totaltrans * FIRST_MATCH_DIFF_PERCENTAGE) {
		for (int i = minprot; i > 0; i = protnext[i]) {
			int d = tbldiff(state, i, extrct[1 - extptr]);
			if (d < mindiff) {
				extptr = 1 - extptr;
				mindiff = d;
				minprot = i;
			}
		}
	}

	if (mindiff * 100 > totaltrans * ACCEPTABLE_DIFF_PERCENTAGE) {
		if (comfreq * 100 >= totaltrans * TEMPLATE_SAME_PERCENTAGE) {
			mktemplate(state, statenum, comstate);
		} else {
			mkprot(state, statenum, comstate);
			mkentry(state, numecs, statenum, JAM_MARKER, totaltrans);
		}
		return;
	}

	mkentry(extrct[extptr], numecs, statenum, prottbl[minprot], mindiff);
	if (mindiff * 100 >= totaltrans * NEW_PROTO_DIFF_PERCENTAGE)
		mkprot(state, statenum, comstate);
	mv2front(minprot);
}

int tbldiff(int state[], int pr, int ext[])
{
	const int *saved = protsave + numecs * (pr - 1);
	int numdiff = 0;
	for (int i = 1; i <= numecs; ++i) {
		if (saved[i] == state[i]) {
			ext[i] = SAME_AS_DEFAULT;
		} else {
			ext[i] = state[i];
			++numdiff;
		}
	}
	return numdiff;
}

void mkprot(int state[], int statenum, int comstate)
{
	int slot;
	if (++numprots >= MAX_PROTOS || numecs * numprots >= PROT_SAVE_SIZE) {
		/* The queue is full: the least recently used prototype goes. */
		slot = lastprot;
		lastprot = protprev[lastprot];
		protnext[lastprot] = 0;
	} else {
		slot = numprots;
	}

	protnext[slot] = firstprot;
	protprev[slot] = 0;
	if (firstprot != 0)
		protprev[firstprot] = slot;
	else
		lastprot = slot;  /* the first prototype is also the back */
	firstprot = slot;

	prottbl[slot] = statenum;
	protcomst[slot] = comstate;
	int *saved = protsave + numecs * (slot - 1);
	for (int i = 1; i <= numecs; ++i)
		saved[i] = state[i];
}

void mv2front(int qelm)
{
	if (firstprot == qelm)
		return;

	if (lastprot == qelm)
		lastprot = protprev[qelm];

	protnext[protprev[qelm]] = protnext[qelm];
	if (protnext[qelm] != 0)
		protprev[protnext[qelm]] = protprev[qelm];

	protprev[qelm] = 0;
	protnext[qelm] = firstprot;
	protprev[firstprot] = qelm;
	firstprot = qelm;
}

void mktemplate(int state[], int statenum, int comstate)
{
	++numtemps;
	int tblbase = numecs * numtemps;
	while (tblbase + numecs >= current_max_template_xpairs) {
		current_max_template_xpairs += MAX_TEMPLATE_XPAIRS_INCREMENT;
		++num_reallocs;
		tnxt = static_cast<int *>(
			reallocate_array(tnxt, current_max_template_xpairs, sizeof(int)));
	}

	/* The classes the row uses, ascending, as bytes for mkeccl.  Class 256
	 * (only with 256 classes) does not fit a byte: it is listed as 0, which
	 * the NUL mapping of numecs turns back into 256; below 256 classes no 0
	 * is listed and the mapping has no effect. */
	unsigned char transset[CLASS_ROW_SIZE];
	int tsptr = 0;
	for (int i = 1; i <= numecs; ++i) {
		if (state[i] == 0) {
			tnxt[tblbase + i] = 0;
		} else {
			tnxt[tblbase + i] = comstate;
			transset[tsptr++] = static_cast<unsigned char>(i);
		}
	}

	if (usemecs)
		mkeccl(transset, tsptr, tecfwd, tecbck, numecs, numecs);

	mkprot(tnxt + tblbase, -numtemps, comstate);

	int tmp[CLASS_ROW_SIZE];
	int numdiff = tbldiff(state, firstprot, tmp);
	mkentry(tmp, numecs, statenum, -numtemps, numdiff);
}

void cmptmps()
{
	peakpairs = numtemps * numecs + tblend;

	if (usemecs)
		nummecs = cre8ecs(tecfwd, tecbck, numecs);
	else
		nummecs = numecs;

	while (lastdfa + numtemps + 1 >= current_max_dfas)
		increase_max_dfas();

	/* Each template as a row by meta-class (or by class without -Cm); with
	 * meta-classes the head of each one speaks for all of its members. */
	for (int t = 1; t <= numtemps; ++t) {
		int tmp[CLASS_ROW_SIZE];
		int totaltrans = 0;
		for (int c = 1; c <= numecs; ++c) {
			int target = tnxt[numecs * t + c];
			int column = c;
			if (usemecs) {
				if (tecbck[c] <= 0)
					continue;
				column = tecbck[c];
			}
			tmp[column] = target;
			if (target != 0)
				++totaltrans;
		}
		mkentry(tmp, nummecs, lastdfa + t + 1, JAM_MARKER, totaltrans);
	}
}
