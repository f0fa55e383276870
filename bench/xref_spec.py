# xref_spec.py: writes xref.l, the bench's stand-in for a large real-world
# scanner: the tokenizer of a cross-referencer that reads several
# languages, each in a start condition of its own with its keywords and
# well-known library names, comments, strings and numbers, and a few
# exclusive start conditions for the bodies of comments, strings and
# preprocessor lines.  What makes such a scanner large is the same here:
# many start conditions, each with hundreds of words that share prefixes
# with the identifier rule.  About 5,000 DFA states.
#
# usage: python3 bench/xref_spec.py >xref.l
import random

C_WORDS = """auto break case char const continue default do double else enum extern
float for goto if inline int long register restrict return short signed sizeof
static struct switch typedef union unsigned void volatile while _Bool _Complex
_Atomic _Alignas _Alignof _Generic _Noreturn _Static_assert _Thread_local
printf fprintf sprintf snprintf vprintf vfprintf scanf sscanf fscanf malloc calloc
realloc free memcpy memmove memset memcmp strlen strcpy strncpy strcat strncat
strcmp strncmp strchr strrchr strstr strtok strtol strtoul strtod atoi atol atof
fopen fclose fread fwrite fgets fputs fgetc fputc getc putc getchar putchar puts
fseek ftell rewind fflush feof ferror perror remove rename tmpfile qsort bsearch
abs labs div exit abort atexit getenv system time clock difftime mktime strftime
localtime gmtime isalpha isdigit isspace isupper islower toupper tolower size_t
FILE NULL EOF errno stdin stdout stderr assert setjmp longjmp signal raise""".split()

CXX_WORDS = """alignas alignof and and_eq asm bitand bitor bool catch char8_t char16_t
char32_t class compl concept consteval constexpr constinit const_cast co_await
co_return co_yield decltype delete dynamic_cast explicit export false friend
mutable namespace new noexcept not not_eq nullptr operator or or_eq private
protected public reinterpret_cast requires static_assert static_cast template
this thread_local throw true try typeid typename using virtual wchar_t xor
xor_eq override final std string vector map unordered_map set unordered_set
list deque array tuple pair optional variant any shared_ptr unique_ptr weak_ptr
make_shared make_unique move forward swap begin end cbegin cend size empty
push_back emplace_back insert erase find count sort transform accumulate
iostream cout cerr endl ifstream ofstream stringstream getline""".split()

JAVA_WORDS = """abstract assert boolean break byte case catch char class const continue
default do double else enum extends final finally float for goto if implements
import instanceof int interface long native new package private protected
public return short static strictfp super switch synchronized this throw throws
transient try void volatile while var record sealed permits yield String Object
Integer Long Double Boolean Character System List ArrayList LinkedList Map
HashMap TreeMap Set HashSet TreeSet Iterator Iterable Collection Collections
Arrays Optional Stream Collectors Thread Runnable Exception RuntimeException
IllegalArgumentException IllegalStateException NullPointerException
StringBuilder Math println printf format valueOf toString equals hashCode
getClass compareTo length charAt substring indexOf""".split()

PY_WORDS = """False None True and as assert async await break class continue def del
elif else except finally for from global if import in is lambda nonlocal not or
pass raise return try while with yield print len range enumerate zip map filter
sorted reversed sum min max abs all any isinstance issubclass hasattr getattr
setattr delattr open input int float str bool list dict set tuple frozenset
bytes bytearray object type super property staticmethod classmethod iter next
self cls __init__ __repr__ __str__ __eq__ __hash__ __len__ __iter__ __next__
__enter__ __exit__ __name__ __main__ append extend pop remove keys values items
get update join split strip format""".split()

SH_WORDS = """if then else elif fi case esac for select while until do done in function
time coproc break continue return exit export readonly local declare typeset
unset shift source alias unalias echo printf read cd pwd pushd popd dirs test
true false trap wait kill jobs fg bg eval exec set shopt getopts command builtin
hash type ulimit umask cat grep sed awk cut sort uniq head tail find xargs tr wc
mkdir rmdir rm cp mv ln chmod chown touch basename dirname mktemp""".split()

ASM_WORDS = """mov movzx movsx lea add sub imul idiv mul div inc dec neg not and or xor
shl shr sar rol ror cmp test jmp je jne jz jnz jg jge jl jle ja jae jb jbe call
ret push pop nop int syscall leave enter cmove cmovne sete setne bt bts btr cdq
cqo rax rbx rcx rdx rsi rdi rbp rsp r8 r9 r10 r11 r12 r13 r14 r15 eax ebx ecx
edx esi edi ebp esp section global extern db dw dd dq resb resw resd resq equ
times align byte word dword qword ptr""".split()

PREPROC_WORDS = """define undef include include_next if ifdef ifndef elif elifdef elifndef
else endif error warning line pragma import ident sccs assert unassert""".split()

LANGUAGES = [("C", C_WORDS), ("CXX", C_WORDS + CXX_WORDS), ("JAVA", JAVA_WORDS),
             ("PY", PY_WORDS), ("SH", SH_WORDS), ("ASM", ASM_WORDS)]

# The words of a cross-referencer's symbol table that a project adds:
# names with common prefixes, as generated code has them.
random.seed(5)
PROJECT_WORDS = sorted({random.choice(("xr_", "sym_", "tab_", "file_", "ref_")) +
                        "".join(random.choice("abcdefghijklmnopqrstuvwxyz")
                                for _ in range(random.randint(3, 8)))
                        for _ in range(50)})


def rules(sc, words):
    out = []
    for w in sorted(set(words)):
        out.append('<%s>"%s"\t{ KW(%s); }' % (sc, w, sc))
    out.append('<%s>[A-Za-z_][A-Za-z0-9_]*\t{ IDENT(); }' % sc)
    out.append('<%s>[0-9]+("."[0-9]*)?([eE][-+]?[0-9]+)?[uUlLfF]*\t{ NUMBER(); }' % sc)
    out.append('<%s>0[xX][0-9a-fA-F]+[uUlL]*\t{ NUMBER(); }' % sc)
    out.append('<%s>\\"\t{ yy_push_state(STR); }' % sc)
    out.append("<%s>'(\\\\.|[^\\\\'\\n])*'\t{ CHARLIT(); }" % sc)
    return out


def main():
    print("""/* xref.l: written by bench/xref_spec.py, which says what it is. */
%{
static long counts[6];
enum { KEYWORD, IDENT, NUMBER, STRING, COMMENT, OTHER };
#define KW(lang) counts[KEYWORD]++
#define IDENT() counts[IDENT]++
#define NUMBER() counts[NUMBER]++
#define CHARLIT() counts[STRING]++
%}
%option noyywrap stack
%s """ + " ".join(sc for sc, _ in LANGUAGES) + """
%x CMT LINECMT STR PP
%%""")
    for sc, words in LANGUAGES:
        for rule in rules(sc, words + PROJECT_WORDS):
            print(rule)
    print('<C,CXX,JAVA>"/*"\t{ yy_push_state(CMT); }')
    print('<C,CXX,JAVA>"//"\t{ yy_push_state(LINECMT); }')
    print('<PY,SH,ASM>"#"|<ASM>";"\t{ yy_push_state(LINECMT); }')
    print('<C,CXX>^[ \\t]*"#"[ \\t]*\t{ yy_push_state(PP); }')
    print('<PP>(' + "|".join(PREPROC_WORDS) + ')\t{ counts[KEYWORD]++; }')
    print('<PP>\\\\\\n|[^\\n\\\\]+|\\\\\t;')
    print('<PP>\\n\t{ yy_pop_state(); }')
    print('<CMT>"*/"\t{ counts[COMMENT]++; yy_pop_state(); }')
    print('<CMT>[^*]+|"*"\t;')
    print('<LINECMT>.*\\n?\t{ counts[COMMENT]++; yy_pop_state(); }')
    print('<STR>([^"\\\\\\n]|\\\\.)*\\"\t{ counts[STRING]++; yy_pop_state(); }')
    print('<STR>\\n\t{ yy_pop_state(); }')
    print('"@lang "[A-Z]+\\n\t{ counts[OTHER]++; }')
    print('[ \\t\\n]+\t;')
    print('.\t{ counts[OTHER]++; }')
    print("%%")


main()
