// model_test.cpp: the reference model on hand-written specifications,
// where what lex must do is known without a generated scanner.
#include <gtest/gtest.h>

#include "model.h"

using namespace difftest;

namespace {

Node byte(unsigned char c)
{
	Node n;
	n.kind = NodeKind::Byte;
	n.byte = c;
	return n;
}

Node ref(int def)
{
	Node n;
	n.kind = NodeKind::Ref;
	n.ref = def;
	return n;
}

Node op(NodeKind kind, std::vector<Node> kids)
{
	Node n;
	n.kind = kind;
	n.kids = std::move(kids);
	return n;
}

Rule rule(Node head, std::optional<Node> trail = std::nullopt)
{
	Rule r;
	r.head = std::move(head);
	r.trail = std::move(trail);
	return r;
}

std::string run(const Spec &spec, const std::string &input)
{
	return Model(spec, 256).run(input).value_or("(no end)");
}

/* D1 is x|\xe9; D2 is a{D1}. */
Spec with_defs(std::vector<Rule> rules)
{
	Spec spec;
	spec.defs.push_back({"D1", op(NodeKind::Alt, {byte('x'), byte(0xe9)})});
	spec.defs.push_back({"D2", op(NodeKind::Seq, {byte('a'), ref(0)})});
	spec.rules = std::move(rules);
	return spec;
}

} // namespace

// x/a{D1}: the definition ends the trailing context and is read without
// its group, as x/ax|\xe9.
TEST(ModelDefinitions, EndingTrailingContextSplitsIt)
{
	Spec spec = with_defs({rule(byte('x'), op(NodeKind::Seq, {byte('a'), ref(0)}))});
	EXPECT_EQ(run(spec, "x\xe9"), "<1:x>\\e9[0]\n");
	EXPECT_EQ(run(spec, "xax"), "<1:x>ax[0]\n");
	EXPECT_EQ(run(spec, "xa\xe9"), "xa\\e9[0]\n");
}

// x/{D2}: D2 ends the trailing context, and D1 ends D2.
TEST(ModelDefinitions, NestedAtTheEnd)
{
	Spec spec = with_defs({rule(byte('x'), ref(1))});
	EXPECT_EQ(run(spec, "x\xe9"), "<1:x>\\e9[0]\n");
	EXPECT_EQ(run(spec, "xa\xe9"), "xa\\e9[0]\n");
}

// Anywhere else a definition is one group: x/{D1}b, x/{D1}+, a{D1}.
TEST(ModelDefinitions, GroupElsewhere)
{
	Spec followed = with_defs({rule(byte('x'), op(NodeKind::Seq, {ref(0), byte('b')}))});
	EXPECT_EQ(run(followed, "x\xe9" "b"), "<1:x>\\e9b[0]\n");
	EXPECT_EQ(run(followed, "x\xe9"), "x\\e9[0]\n");

	Spec repeated = with_defs({rule(byte('x'), op(NodeKind::Plus, {ref(0)}))});
	EXPECT_EQ(run(repeated, "xx\xe9"), "<1:x><1:x>\\e9[0]\n");

	Spec head = with_defs({rule(op(NodeKind::Seq, {byte('a'), ref(0)}))});
	EXPECT_EQ(run(head, "\xe9"), "\\e9[0]\n");
	EXPECT_EQ(run(head, "a\xe9"), "<1:a\\e9>[0]\n");
}

// The reader puts back a definition that ends with the character $ as it
// stands, so the renderer never ends one so: D a|\$ would make {D}{2} read
// a|\${2}, not the group the model builds.
TEST(RenderDefinitions, NeverEndWithDollar)
{
	Node dollar = byte('$');
	dollar.spelling = 0; /* \$ */
	Node def = op(NodeKind::Alt, {byte('a'), dollar});
	EXPECT_EQ(render_pattern(def, {}), "a|\\$");
	EXPECT_EQ(render_definition(def, {}), "a|\\x24");
	Node backslash = byte('\\');
	backslash.spelling = 0;
	EXPECT_EQ(render_definition(op(NodeKind::Seq, {backslash, dollar}), {}), "\\\\\\x24");
	EXPECT_EQ(render_definition(op(NodeKind::Seq, {dollar, byte('a')}), {}), "\\$a");
}

// a+ yymore(); bc yyless(1); or b yyless(2): in pointer form yyless counts
// from the start of yytext, the text yymore kept included; a %array yytext
// holds that text apart from the buffer, and n counts from the match after
// it, giving nothing back beyond that match; not in the C++ class.
TEST(ModelArray, YylessAfterYymore)
{
	auto spec_with = [](Node second, int keep, bool array) {
		Spec spec;
		spec.array = array;
		spec.rules = {rule(op(NodeKind::Plus, {byte('a')})), rule(std::move(second))};
		spec.rules[0].action.ops = {{OpKind::More, 0, ""}};
		spec.rules[1].action.ops = {{OpKind::Less, keep, ""}};
		spec.rules[1].action.budget = 1;
		return spec;
	};
	Node bc = op(NodeKind::Seq, {byte('b'), byte('c')});
	EXPECT_EQ(run(spec_with(bc, 1, false), "aabc"), "<1:aa><2:aabc><1:a><2:abc>[0]\n");
	EXPECT_EQ(run(spec_with(bc, 1, true), "aabc"), "<1:aa><2:aabc>c[0]\n");
	EXPECT_EQ(run(spec_with(byte('b'), 2, false), "aab"), "<1:aa><2:aab><2:b>[0]\n");
	EXPECT_EQ(run(spec_with(byte('b'), 2, true), "aab"), "<1:aa><2:aab>[0]\n");
	/* The C++ class keeps yytext a pointer whatever %array says. */
	EXPECT_EQ(Model(spec_with(bc, 1, true), 256, true).run("aabc"), "<1:aa><2:aabc><1:a><2:abc>[0]\n");
}
