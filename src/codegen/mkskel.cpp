// Build-time tool: turns the skeleton text file into the C++ source of the
// `skel` array, one string per line, without line terminators, ended by a
// null entry.  Usage: mkskel SKELETON OUTPUT
#include <fstream>
#include <iostream>
#include <string>

namespace {

void write_escaped(std::ostream &out, const std::string &line)
{
	out << '"';
	for (unsigned char c : line) {
		switch (c) {
		case '\\': out << "\\\\"; break;
		case '"': out << "\\\""; break;
		case '\t': out << "\\t"; break;
		case '?': out << "\\?"; break;  // keeps trigraph-like text literal
		default:
			if (c < 0x20 || c >= 0x7f) {
				out << "\\" << char('0' + (c >> 6)) << char('0' + ((c >> 3) & 7))
				    << char('0' + (c & 7));
			} else {
				out << c;
			}
		}
	}
	out << '"';
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 3) {
		std::cerr << "usage: mkskel SKELETON OUTPUT\n";
		return 2;
	}
	std::ifstream in(argv[1], std::ios::binary);
	if (!in) {
		std::cerr << "mkskel: cannot read " << argv[1] << "\n";
		return 1;
	}
	std::ofstream out(argv[2], std::ios::binary);
	out << "// Generated from the skeleton text file; do not edit.\n"
	    << "#include \"vorndef.h\"\n\nconst char *skel[] = {\n";
	std::string line;
	while (std::getline(in, line)) {
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		out << "\t";
		write_escaped(out, line);
		out << ",\n";
	}
	out << "\tnullptr\n};\n";
	return out ? 0 : 1;
}
