// vlbdump's own texts in English.
#include "app/vlbdump_texts.h"

namespace dat2vlb {
namespace {

using enum VlbdumpTextId;

// Format and Count use an id as the index into this array, so a row out of place would print
// another message. The numbers in braces follow the order in which callers pass their arguments,
// and a translation may move them within its sentence but not renumber them. The sizes 58 and 2023
// are written out in the damage texts and do not follow a change of the format by themselves. They
// can be checked by hand: two whole records need 58 + 2 x 2023 = 4104 bytes, so a file of 4204
// bytes has record 3 cut off after 100.
constexpr VlbdumpTextTable kEnglish{{
    {kHelp,
     "Usage: vlbdump [OPTIONS] FILE[.vlb] [RECORDS]\n"
     "Shows the charts of a VELMAR chart library (.vlb).\n"
     "\n"
     "RECORDS       record numbers counted from 1: 5, 2-7, 10- (to the end) or a\n"
     "              list such as 1,4,9-12; without them every record is shown\n"
     "  -n, --name TEXT\n"
     "              only charts whose name contains TEXT, in any case (Latin or\n"
     "              Cyrillic); may be given more than once; with RECORDS, only\n"
     "              the matching charts among those records\n"
     "  --json      one JSON document: the header, then one object per record on\n"
     "              one line, every field as stored, text in UTF-8\n"
     "  --csv       a header line, then one line per record, every field as stored,\n"
     "              text in UTF-8; a text that a spreadsheet would run as a formula\n"
     "              (beginning with =, +, - or @) gets a leading ', and control\n"
     "              characters are shown as ?; numeric columns stay as they are\n"
     "  --svg OUT.svg\n"
     "              the chart wheel of one record as a self-contained SVG drawing\n"
     "  --svg DIR   one drawing per selected record in the existing directory DIR,\n"
     "              named NAME-N.svg (NAME the library's, N the record's number)\n"
     "  --dat       the selected records as lines of a DAT file (CP866, CR LF) that\n"
     "              dat2vlb converts back into the same charts; a record whose line\n"
     "              would give another chart is left out and named on stderr\n"
     "  --all-points\n"
     "              also list the points the converter leaves unused (0, 47-55)\n"
     "  --aspects   after each chart's points, the grid of the aspects of the ten\n"
     "              planets with their orbs (the text form only)\n"
     "  --no-glyphs zodiac signs as abbreviations (Cap) even on a UTF-8 terminal\n"
     "  --encoding=utf8|cp866\n"
     "              encoding of the text output (default: from the locale)\n"
     "  -h, --help  this text\n"
     "  --version   the version of vlbdump\n"
     "\n"
     "Dates before 15 Oct 1582 are Julian-calendar dates. The zone of a chart is\n"
     "stored without its sign (except for local mean time), so the local clock time\n"
     "is shown for both signs unless only one keeps it on the chart's date.\n"
     "\n"
     "Exit codes: 0 the library was read; 1 the file is damaged (what could be read\n"
     "is shown, the damage is reported on stderr); 2 wrong command line; 3 the file\n"
     "cannot be read; 4 a selected record or name is not in the library; 5 the\n"
     "memory ran out; 6 the output cannot be written (a drawing, or standard output:\n"
     "a full disk, a closed stream, a broken pipe); 7 (--dat) some records were\n"
     "left out: their lines would give other charts.\n"},
    {kTryHelp, "Try 'vlbdump --help'."},

    {kFormsExcludeEachOther, "--json, --csv, --svg and --dat exclude each other"},
    {kSvgNeedsTarget, "--svg needs a file or a directory to write"},
    {kOptionNeedsText, "{1} needs the text to look for"},
    {kUnknownOption, "unknown option {1}"},
    {kNotARecordSelection, "not a record number or range: {1} (use --name to select by name)"},

    {kRecordBeyondLibrary, "record {1}: the library holds {2}"},
    {kRecordsBeyondLibrary, "records {1}-{2}: the library holds {3}"},
    {kNoChartNamed, "no chart has a name containing \"{1}\""},
    {kNoSelectedChartNamed, "no chart of those selected has a name containing \"{1}\""},
    {kSvgNoSuchDirectory, "--svg {1}: no such directory"},
    {kSvgDrawsOneChart, "--svg {1} draws one chart, and {2} are selected: select one, or name a directory"},
    {kDrawingNotWritten, "{1}: the drawing cannot be written"},
    {kRecordDrawn, "Record {1} drawn in {2}"},
    {kDatRecordNotWritten, "record {1} not written: its DAT line would give another chart ({2})"},
    {kDatRecordsNotWritten, "{1} of {2} not written as DAT lines"},
    {kCannotWriteStandardOutput, "cannot write to standard output"},
    {kCannotWriteStandardOutputBecause, "cannot write to standard output: {1}"},
    {kOutOfMemory, "out of memory"},

    {kDamageUnreadable, "cannot be read: {1}"},
    {kDamageRecordUnreadable, "record {1} cannot be read: {2}"},
    {kReasonNoSuchFile, "no such file"},
    {kReasonNotARegularFile, "not a regular file"},
    {kReasonCannotOpen, "it cannot be opened"},
    {kReasonReadFailed, "reading failed"},
    {kDamageShortHeader, "the file is {1} long, shorter than its 58-byte header: it holds no charts"},
    {kDamageWrongSignature,
     "the file does not begin with the signature \"VL15\" (found {1}): it may not be a chart library"},
    {kSignatureNothing, "nothing"},
    {kDamagePartialRecord,
     "the size {1} is not 58 + 2023 x n: record {2} is cut off after {3} of its 2023 bytes and is not shown"},
    {kDamagePartialNamedRecord,
     "the size {1} is not 58 + 2023 x n: record {2} is cut off after {3} of its 2023 bytes (name \"{4}\") and is not "
     "shown"},
    {kDamageInHeader, "header"},
    {kDamageInRecord, "record {1}"},
    {kDamageOverlongText, "{1} claims more than its {2} characters and is cut to them"},
    {kFieldTitle, "Title"},
    {kFieldPassword1, "Password 1"},
    {kFieldPassword2, "Password 2"},
    {kFieldPassword3, "Password 3"},
    {kFieldCaption, "Caption"},
    {kFieldName, "Name"},
    {kFieldPlace, "Place"},

    {kCountCharts, "chart|charts"},
    {kCountOfRecords, "record|records"},
    {kCountBytes, "byte|bytes"},
}};
// Compares the id of each row with its position, so two swapped rows stop the build. A forgotten
// row does too: the rows after it move up, and the array's last element is filled with zeros,
// whose id is that of kHelp and does not match the last position. A row too many does not fit the
// array at all. The wording is not looked at: a wrong place number, or a counted noun without its
// "|", passes this check, so compare the places with the comments in VlbdumpTextId when a text
// changes.
static_assert(InVlbdumpTextIdOrder(kEnglish), "the English table of vlbdump is not in the order of VlbdumpTextId");

}  // namespace

// The table has internal linkage, so other source files reach it through this function. It must go
// on returning a reference to static data: VlbdumpTexts keeps the address of the table for its
// whole life and its copies share it, so a table returned by value would leave them pointing at a
// destroyed object. The table is a compile-time constant, so it is ready even for code that runs
// before main.
const VlbdumpTextTable& EnglishVlbdumpTexts() { return kEnglish; }

}  // namespace dat2vlb
