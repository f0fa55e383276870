// fixture.cpp: writing a case file.
#include "fixture.h"

#include <cstdio>

#include "model.h"
#include "spec_render.h"

namespace difftest {

namespace {

/* A printf format that prints exactly the input. */
std::string printf_format(const std::string &text)
{
	std::string s;
	for (unsigned char c : text) {
		if (c == '%')
			s += "%%";
		else if (c == '\\')
			s += "\\\\";
		else if (c >= 32 && c < 127)
			s += static_cast<char>(c);
		else {
			char buf[8];
			// Three octal digits are always written, so a digit that follows in the input cannot
			// be read as part of the escape: a newline before "7" becomes \0127.
			snprintf(buf, sizeof buf, "\\%03o", c);
			s += buf;
		}
	}
	return s;
}

} // namespace

std::string fixture_text(const Case &c)
{
	// The variant's options come first, then the mode's, with a blank between them only when both
	// are present.
	std::string options = c.cell.variant->options;
	if (*c.cell.mode->options)
		options += (options.empty() ? "" : " ") + std::string(c.cell.mode->options);
	std::string s;
	if (!options.empty())
		s += "=== options\n" + options + "\n";
	s += "=== modes\ndefault\n";
	s += std::string("=== variants\n") + (c.cell.variant->cxx ? "cxx-compile" : "c") + "\n";
	if (*c.cell.variant->cflags)
		s += std::string("=== cflags\n") + c.cell.variant->cflags + "\n";
	s += "=== driver\nnone\n";
	s += "=== spec\n" + render_spec(c.spec, c.input.config);
	s += "=== input-printf\n" + printf_format(c.input.text) + "\n";
	// The model is run afresh on this case, since shrinking may have changed both specification
	// and input. If it gives up, a note takes the place of the output.
	std::optional<std::string> out =
		Model(c.spec, c.cell.mode->csize, c.cell.variant->cxx_class).run(c.input.text);
	s += "=== output\n" + out.value_or("(the model gives no output)\n");
	return s;
}

} // namespace difftest
