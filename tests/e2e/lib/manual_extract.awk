# Extracts the examples of the user manual.  A fenced block whose info
# string names a file in an example directory,
#     ```LANG DIR/FILE [requires=TOOL]
# is appended to OUT/DIR/FILE; the blocks of one file may be spread over
# the text.  requires= names a program without which DIR is skipped; it
# is written to OUT/DIR/.requires.  Run with -v out=OUT.
BEGIN { target = "" }
target == "" && /^```[A-Za-z0-9+_-]* +[A-Za-z0-9_.-]+\/[A-Za-z0-9_.\/+-]+/ {
	split($0, word, / +/)
	target = out "/" word[2]
	dir = target; sub(/\/[^\/]*$/, "", dir)
	system("mkdir -p '" dir "'")
	for (i = 3; i in word; i++)
		if (word[i] ~ /^requires=/) {
			tool = word[i]; sub(/^requires=/, "", tool)
			print tool >> (dir "/.requires"); close(dir "/.requires")
		}
	next
}
target != "" && /^```$/ { close(target); target = ""; next }
target != "" { print >> target }
