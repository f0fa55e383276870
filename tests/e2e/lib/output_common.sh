# Shared helpers of the output-stage scripts (option checks, output names,
# header, line directives, m4).  Sourced by scripts/*.sh; each script sets
# `topic` and calls start_work with its two arguments first.

fail() { echo "$topic: $*" >&2; exit 1; }

# start_work VORN WORKDIR: a fresh work directory holding a copy of vorn
# (so messages carry the name "vorn"), a small specification and a small
# skeleton whose stop points are bare "%%" lines.
start_work() {
	rm -rf "$2" && mkdir -p "$2" && cd "$2" || fail "cannot make $2"
	cp "$1" ./vorn || fail "cannot copy $1"

	cat >spec.l <<'SPEC'
%option noyywrap
%%
a	{ return 1; }
%%
int user_code_marker;
SPEC

	cat >tiny.skl <<'SKEL'
/* tiny skeleton */
%not-for-header
int not_for_header_marker;
%ok-for-header
int header_ok_marker;



int after_blank_run;
%% first stop point
int second_section_marker;
%%
SKEL
}

# run_vorn ARGS...: vorn must succeed; its stderr is kept in err.txt.
run_vorn() {
	./vorn "$@" 2>err.txt
	local rc=$?
	[ "$rc" -eq 0 ] || fail "vorn $*: exit code $rc: $(cat err.txt)"
}

# check_linedirs FILE NAME: every "#line N "NAME"" directive of FILE names
# the line that follows it; at least one such directive exists.
check_linedirs() {
	local file=$1 name=$2
	awk -v want="\"$name\"" '
		$1 == "#line" && $3 == want {
			++seen
			if ($2 != NR + 1) { printf "line %d: %s\n", NR, $0; bad = 1 }
		}
		END { if (!seen) print "no directive names " want; exit bad || !seen }
	' "$file" >linedir.err || fail "$file: wrong directives: $(cat linedir.err)"
}

# full_device NAME: makes NAME a device on which every write fails.  As
# root, a private copy of /dev/full, so that a faulty run can never damage
# the real one; otherwise a link to /dev/full, which such a user cannot
# remove either.  Fails when neither is possible.
full_device() {
	mknod "$1" c 1 7 2>/dev/null && return 0
	[ -w /dev/full ] && [ ! -w /dev ] && ln -s /dev/full "$1"
}

# expect_message MESSAGE ARGS...: vorn fails with exit code 1 and prints
# exactly the one line "vorn: MESSAGE".
expect_message() {
	local expected=$1
	shift
	./vorn "$@" >out.txt 2>err.txt
	local rc=$?
	[ "$rc" -eq 1 ] || fail "$*: exit code $rc, expected 1"
	printf 'vorn: %s\n' "$expected" >want.txt
	cmp -s err.txt want.txt || fail "$*: stderr was: $(cat err.txt)"
}
