# The table modes and variants an end-to-end case runs in (format in
# ../README.md).  Sourced by run_case.sh and scripts/warnings.sh.

default_modes="default -Cf -CF -C -Ce -Cm -Cfe -CFe -Ca -Cr -I -B -7 --direct"
default_variants="c cxx-compile clang reentrant prefix header array lineno cxx debug nodefault"

# split_case CASE: writes one file per section into the current directory,
# the specification as spec.l.
split_case() {
	awk '/^=== /{ name=$2; printf "" > name; next } name { print >> name }' "$1"
	if [ -f spec ]; then mv spec spec.l; fi
}

# case_modes, case_variants: the lists for the case split into the current
# directory.  A variants section either lists the variants or, with words
# like +name and -name only, adds to and removes from the default list.
case_modes() {
	cat modes 2>/dev/null || echo "$default_modes"
}

case_variants() {
	local listed w list=" $default_variants "
	[ -f variants ] || { echo "$default_variants"; return; }
	listed=$(cat variants)
	case " $listed" in
	*" "[!+-]*) echo "$listed"; return ;;
	esac
	for w in $listed; do
		case $w in
		+*) list="$list${w#+} " ;;
		-*) list=${list/ ${w#-} / } ;;
		esac
	done
	echo $list
}
