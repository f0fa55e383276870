#!/usr/bin/env bash
# A copy of the finished text into an existing output (one with another
# hard link; a file in a directory that takes no new file) that fails
# part-way, here on a full disk, damages the file: the run then fails, the
# temporary file that holds the whole text is kept, and the message names
# both.  The disk is a small tmpfs in a private mount namespace, so nothing
# outside this test ever sees it; without a way to mount one the test is
# skipped.
# usage: output_copy_failure.sh VORN WORKDIR
set -u
topic=output_copy_failure
if [ -z "${VORN_PRIVATE_MOUNTS:-}" ]; then
	for how in "-m" "-r -m"; do
		# shellcheck disable=SC2086
		if unshare $how true 2>/dev/null; then
			VORN_PRIVATE_MOUNTS=1 exec unshare $how bash "$0" "$@"
		fi
	done
	echo "$topic: no private mount namespace here; skipped"
	exit 0
fi

. "$(dirname "$0")/../lib/output_common.sh"
start_work "$1" "$2"
mkdir tmp && chmod 1777 tmp
export TMPDIR=$PWD/tmp

# a tmpfs at DIR of PAGES pages of 4 KiB
small_disk() {
	mkdir -p "$1" && mount -t tmpfs -o "size=$(($2 * 4))k,mode=755" tmpfs "$1" ||
		fail "cannot mount a tmpfs at $1"
}

# damaged FILE WHOLE KEPT_PATTERN: the run failed with exactly the two
# messages, and the kept file (its name matching KEPT_PATTERN) holds the
# text WHOLE holds
damaged() {
	local file=$1 whole=$2 pattern=$3
	[ "$rc" -eq 1 ] || fail "$file: exit status $rc: $(cat err.txt)"
	[ "$(wc -l <err.txt)" -eq 2 ] || fail "$file: messages: $(cat err.txt)"
	grep -qx "vorn: error writing output file $file: No space left on device" err.txt ||
		fail "$file: first message: $(head -1 err.txt)"
	local kept
	kept=$(sed -n "s|^vorn: $file is damaged; its complete text is kept in \\(.*\\)\$|\\1|p" err.txt)
	[ -n "$kept" ] || fail "$file: second message: $(tail -1 err.txt)"
	case $kept in
	$pattern) ;;
	*) fail "$file: kept in $kept, not in $pattern" ;;
	esac
	cmp -s "$kept" "$whole" || fail "$file: $kept does not hold the whole text"
}

# The whole text, from a run where there is room: what the kept file
# must hold (the #line directives name the output, so the same name).
mkdir -p disk/closed
run_vorn -o disk/out.c spec.l
mv disk/out.c whole.c
run_vorn -o disk/closed/out.c spec.l
mv disk/closed/out.c whole-closed.c
pages=$((($(wc -c <whole.c) + 4095) / 4096))

# A file with a second link, on a disk with room for the temporary file
# beside it but not for a second copy of the text.
small_disk disk $((pages + pages / 2 + 2))
printf 'previous\n' >disk/out.c && ln disk/out.c disk/other.c
./vorn -o disk/out.c spec.l 2>err.txt
rc=$?
damaged disk/out.c whole.c 'disk/.out.c.??????'
[ "$(stat -c %h disk/out.c)" -eq 2 ] || fail "disk/out.c lost its other link"
# Nothing else is left: only the kept file beside the two links.
[ "$(ls -A disk | wc -l)" -eq 3 ] || fail "disk holds: $(ls -A disk | tr '\n' ' ')"
umount disk

# A writable file in a directory that takes no new file: the temporary
# file was made in TMPDIR, and is kept there.  Only another user meets a
# closed directory, so this part runs as nobody, when it can.
if [ "$(id -u)" -eq 0 ] && setpriv --reuid=65534 --regid=65534 --clear-groups ./vorn --version \
	>/dev/null 2>&1; then
	small_disk disk $((pages / 2))
	mkdir disk/closed
	printf 'previous\n' >disk/closed/out.c && chmod 666 disk/closed/out.c
	chmod 755 disk/closed
	setpriv --reuid=65534 --regid=65534 --clear-groups ./vorn -o disk/closed/out.c spec.l 2>err.txt
	rc=$?
	damaged disk/closed/out.c whole-closed.c "$TMPDIR/vorn-out.c.??????"
	[ "$(ls -A disk/closed)" = out.c ] || fail "disk/closed holds: $(ls -A disk/closed | tr '\n' ' ')"
	umount disk
else
	echo "$topic: cannot run as another user; the closed directory is skipped"
fi
exit 0
