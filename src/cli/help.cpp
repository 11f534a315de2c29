#include "cli/help.h"

namespace mirevo::cli {

namespace {

constexpr std::string_view kHelp = R"(Usage:
  mirevo-page --set TITLE --design DESIGN --answers FILE --output NAME
              [--q-mat DIR] [--encoding shift_jis|utf-8]
              [--edition classic|modern] [--noindex]
  mirevo-page --from PAGE --output NAME [--design DESIGN]
              [--encoding shift_jis|utf-8] [--edition classic|modern]
              [--noindex] [--force]
  mirevo-page --format text|markdown (--set TITLE --answers FILE | --from PAGE)
              [--output NAME] [--q-mat DIR] [--force]
  mirevo-page --read PAGE [--force]
  mirevo-page --import FILE --set TITLE [--force]
  mirevo-page --list
  mirevo-page --previews DIR
  mirevo-page --help | --version

Writes a Mirevo self-introduction page, as the wizard does at its end, or
makes a question set from a question list.

  --set TITLE      the question set, by its title as the catalogue lists it
                   (for example 大学生に100の質問). Its file TITLE.txt is read
                   from the first set folder that holds it: q_mat in the
                   current folder, then $XDG_DATA_HOME/mirevo/q_mat, then
                   mirevo/q_mat in each folder of $XDG_DATA_DIRS, then
                   the sample sets installed with this program.
  --q-mat DIR      read the set file from DIR only.
  --design DESIGN  one of the twelve designs, written as listed (for example
                   テンプレ2(緑版)).
  --answers FILE   UTF-8 text of at most 1 MiB; line i is the answer to question
                   i. Missing lines are empty answers, lines after the 100th are
                   ignored, and "-" reads standard input. Characters that
                   Shift-JIS cannot hold become character references; an answer
                   longer than 999 bytes in Shift-JIS is cut at a character
                   boundary, and one with a NUL byte is cut there, with a warning.
  --output NAME    the page is written as NAME.html, relative to the current
                   folder. An earlier file of that name is replaced only once
                   the new page is complete.
  --encoding ENC   shift_jis (the default): the page as the wizard writes it,
                   Shift-JIS without a character-set declaration. utf-8: the
                   same page in UTF-8 with <META charset="UTF-8"> in its head,
                   for a host that serves every page as UTF-8 (where the
                   Shift-JIS page shows as mojibake).
  --edition ED     classic (the default): the page as the wizard has always
                   written it. modern: the same answers and design for today's
                   web: UTF-8, readable on a phone, a dark version, answers
                   kept to harmless tags, and the answers embedded so that the
                   page can be read again. --encoding goes with classic only
                   (utf-8 is accepted: the modern page is UTF-8).
  --noindex        with --edition modern: asks search engines to leave the
                   page out (<meta name="robots" content="noindex, nofollow,
                   noarchive">).
  --read PAGE      prints the answers of a page this program wrote, in the
                   --answers format (line breaks as <br>), and on standard
                   error the set, design and edition it found. A page is read
                   only when writing its answers again gives back the page
                   itself, so nothing is guessed. "-" reads standard input.
  --from PAGE      writes a page this program wrote again, in place of --set
                   and --answers: in its own design, edition and encoding, or
                   in those given (a modern page turned classic is Shift-JIS
                   unless --encoding says otherwise). The questions are the
                   page's own, so its set need not be installed.
  --format FMT     instead of a page, the answers as text to paste into a post,
                   in UTF-8: text (the title, then "Q001. question" and
                   "A. answer" for each, tags dropped to their text) or
                   markdown (the title as a level-two heading, each question
                   a level-three heading, bold, italics and links kept,
                   anything else Markdown reads as markup escaped). Written
                   to standard output, or with --output NAME to NAME.txt or
                   NAME.md. --design is not needed.
  --force          with --read or --from: reads a page that was changed by
                   hand after it was written (otherwise refused, naming the
                   first line that differs); the change is not kept.
  --import FILE    makes the set TITLE (--set) from a question list in FILE
                   ("-": standard input), UTF-8 or Shift-JIS text: line 1 the
                   provider's name, line 2 the address, then the 100 questions.
                   A question without its lead gets 001. to 100.; <br> or \r\n
                   in a question is a line break. The set file TITLE.txt goes
                   into $XDG_DATA_HOME/mirevo/q_mat (~/.local/share/mirevo/q_mat),
                   where the wizard finds it, and its path is printed. A list
                   the set reader would cut or misread is refused, naming the
                   line, and nothing is written.
  --force          with --import: replaces the set file if it exists.
  --list           lists the genres with their set titles, each with the folder
                   its file comes from, then the designs.
  --previews DIR   writes the twelve preview pages 1-1.htm to 4-3.htm into DIR.

On success the path of the written page or set file is printed. Exit status:
0 written, 1 the file could not be created or written (an earlier file stays
as it was) or its path could not be printed, 2 a bad option, an unknown title,
design, encoding or edition, an input that cannot be read or is too large, a refused
question list, a set file that exists without --force, or a page that is not
one this program wrote or was changed by hand without --force (nothing is written),
3 out of memory.
)";

}  // namespace

std::string_view help_text() {
    return kHelp;
}

}  // namespace mirevo::cli
