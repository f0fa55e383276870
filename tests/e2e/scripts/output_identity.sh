#!/usr/bin/env bash
# A successful run replaces an existing output without changing what the
# file is: by a rename where the new file is the same to everyone, and
# otherwise by copying the finished text into the file after the whole
# run: a file with another hard link, with the setuid, setgid or sticky
# bit, someone else's writable file, and a writable file in a directory
# that takes no new file.  A failed run leaves each as it was and leaves
# no temporary file anywhere.  The cases of other users run as "nobody"
# when the tests run as root (a user cannot make a file someone else owns).
set -u
topic=output_identity
. "$(dirname "$0")/../lib/output_common.sh"
start_work "$1" "$2"
printf '%%%%\na\t{\n' >bad.l
mkdir tmp && chmod 1777 tmp
export TMPDIR=$PWD/tmp

inode() { stat -c %i "$1"; }

# replaced_in_place FILE INODE MODE OWNER: FILE holds a new scanner and is
# still the file it was
replaced_in_place() {
	grep -q '^int user_code_marker;$' "$1" || fail "$1: not replaced"
	[ "$(inode "$1")" = "$2" ] || fail "$1: now another file (inode $(inode "$1"), was $2)"
	[ "$(stat -c %a "$1")" = "$3" ] || fail "$1: mode $(stat -c %a "$1"), was $3"
	[ "$(stat -c %U "$1")" = "$4" ] || fail "$1: owner $(stat -c %U "$1"), was $4"
	[ -z "$(ls -A tmp)" ] || fail "$1: left $(ls -A tmp) in TMPDIR"
}

# kept FILE: a failed run left FILE as it was
kept() {
	[ "$(cat "$1")" = previous ] || fail "$1: changed by a failed run"
	[ -z "$(ls -A tmp)" ] || fail "$1: a failed run left $(ls -A tmp) in TMPDIR"
	[ -z "$(ls -A "$(dirname "$1")" | grep '^\.')" ] || fail "$1: a failed run left a temporary file"
}

# a file with a second hard link
printf 'previous\n' >linked.c
ln linked.c other-name.c
was=$(inode linked.c)
./vorn -o linked.c bad.l 2>/dev/null && fail "bad.l succeeded"
kept linked.c
run_vorn -S tiny.skl -o linked.c spec.l
replaced_in_place linked.c "$was" 644 "$(id -un)"
cmp -s linked.c other-name.c || fail "the other link no longer shows the scanner"

# setuid, setgid and sticky bits
for mode in 4755 2755 1644; do
	printf 'previous\n' >bits.c && chmod "$mode" bits.c
	was=$(inode bits.c)
	./vorn -o bits.c bad.l 2>/dev/null && fail "bad.l succeeded"
	kept bits.c
	run_vorn -S tiny.skl -o bits.c spec.l
	replaced_in_place bits.c "$was" "$mode" "$(id -un)"
	rm -f bits.c
done

# as another user: the same command as nobody when root, else as we are
if [ "$(id -u)" -eq 0 ]; then
	as_other() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
	as_other ./vorn --version >/dev/null 2>&1 || as_other() { return 2; }
else
	as_other() { "$@"; }
fi

# a writable file in a directory that takes no new file
mkdir closed && printf 'previous\n' >closed/out.c && chmod 666 closed/out.c
owner=$(stat -c %U closed/out.c)
chmod 555 closed
was=$(inode closed/out.c)
as_other ./vorn -o closed/out.c bad.l 2>/dev/null
[ $? -eq 2 ] && { echo "$topic: cannot run as another user; the rest is skipped"; exit 0; }
kept closed/out.c
as_other ./vorn -S tiny.skl -o closed/out.c spec.l 2>err.txt || fail "closed/out.c: $(cat err.txt)"
replaced_in_place closed/out.c "$was" 666 "$owner"
chmod 755 closed

# someone else's writable file, in a directory everyone may write
if [ "$(id -u)" -eq 0 ]; then
	mkdir open && chmod 777 open
	printf 'previous\n' >open/out.c && chmod 666 open/out.c
	was=$(inode open/out.c)
	as_other ./vorn -o open/out.c bad.l 2>/dev/null && fail "bad.l succeeded"
	kept open/out.c
	as_other ./vorn -S tiny.skl -o open/out.c spec.l 2>err.txt || fail "open/out.c: $(cat err.txt)"
	replaced_in_place open/out.c "$was" 666 root
	# root replacing nobody's file by a rename keeps its owner
	chown nobody open/out.c
	run_vorn -S tiny.skl -o open/out.c spec.l
	[ "$(stat -c %U open/out.c)" = nobody ] || fail "root took nobody's file: $(stat -c %U open/out.c)"
fi
exit 0
