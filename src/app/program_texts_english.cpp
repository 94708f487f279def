// The programs' own texts in English.
#include "app/program_texts.h"

namespace dat2vlb {
namespace {

using enum TextId;

// Each row pairs an id with a pattern whose {1}, {2} and so on mark arguments by number, so a
// language may put them in another order, and a pattern may repeat one, as kOptionNeedsValue does
// with {1}. A number must mean the same argument in every language's table and at the caller. The
// kLibraryAction rows are fragments that must read well as {1} of kCannotUseLibrary: "cannot
// position in library file a.vlb: ...". The kCount rows hold word forms parted by "|", here
// singular and plural. Remarks end without a line feed because RunRemarks::Report adds it; kUsage,
// kHelpIntroduction and kVersion carry their own.
constexpr TextTable kEnglish{{
    {kCannotWriteStandardOutput, "cannot write to standard output: {1}"},
    {kCannotReadConfiguration, "cannot read configuration file {1}: {2}"},
    {kCannotOpenInput, "cannot open input file {1}: {2}"},
    {kCannotReadInput, "cannot read input file {1}: {2}"},
    {kCannotUseLibrary, "cannot {1} library file {2}: {3}"},
    {kLibraryActionCreate, "create"},
    {kLibraryActionWrite, "write"},
    {kLibraryActionPosition, "position in"},
    {kLibraryActionLock, "lock"},
    {kLibraryActionClose, "close"},
    {kUnknownError, "unknown error"},
    {kUsageErrorLine, "{1} ({2} --help lists the options)"},
    {kInputIsLibrary, "the library {1} would replace the input file {2} itself; nothing was written"},
    {kLibraryBusy, "the library {1} is being written by another run of the converter; it was left as it is"},
    {kRecordsNotWritten, "{1} could not be written: the library file was not found"},
    {kEphemerisDirectoryCut, "the ephemeris directory in {1} is longer than 67 characters and was cut to \"{2}\""},
    {kEphemerisFolderMissing,
     "the ephemeris folder {1} that {2} names does not exist: the bodies of the ephemeris files come from the "
     "built-in theories"},
    {kLibraryLinkNotALibrary,
     "the library {1} is a symbolic link to {2}, which is not a chart library; it was left as it is and nothing "
     "was written"},
    {kLibraryLinkDangling, "the library {1} is a dangling symbolic link ({2} does not exist); nothing was written"},
    {kLibraryLinkTargetUnknown, "the file it leads to"},
    {kLibraryMadeInThisRun,
     "the library {1} would replace the library made from another input file of this run; {2} was not converted"},
    {kLibraryWrittenTo, "Library written: {1}"},
    {kDropAFile,
     "\nA .dat file dropped on the icon of this program is converted; its library\n"
     "is written beside it.\n"},
    {kPressAKeyToClose, "\nPress any key or click to close this window."},

    {kReasonInUse, "the file is in use by another program"},
    {kReasonNoSuchFile, "No such file or directory"},
    {kReasonPermissionDenied, "Permission denied"},
    {kReasonFileExists, "File exists"},
    {kReasonIsDirectory, "Is a directory"},
    {kReasonNotDirectory, "Not a directory"},
    {kReasonNoSpace, "No space left on device"},
    {kReasonReadOnly, "Read-only file system"},
    {kReasonNameTooLong, "File name too long"},
    {kReasonTooManyOpenFiles, "Too many open files"},
    {kReasonInputOutput, "Input/output error"},
    {kReasonBrokenPipe, "Broken pipe"},

    {kCountLines, "line|lines"},
    {kCountRecords, "record|records"},
    {kCountBytes, "byte|bytes"},
    {kCountLineEnds, "line end|line ends"},

    {kLinesRemark, "{1} with {2}: {3}"},
    {kLineListAndMore, "{1} and {2} more"},
    {kRemarkUnreadableDate, "an unreadable date (no chart)"},
    {kRemarkUnreadableTime, "an unreadable time (computed as an unknown time: for noon, without houses)"},
    {kRemarkUnreadableCoordinate, "an unreadable coordinate (computed without houses)"},
    {kRemarkUnknownPlaceWithCoordinates,
     "an unknown place (empty or \"Adelaide\") but coordinates or a zone (computed at Greenwich in Universal Time "
     "without houses; the coordinates and the zone are not used)"},
    {kRemarkPolarNoticeNotShown, "a polar-latitude notice that was not shown (equal houses from the MC)"},
    {kRemarkUnreadableZone, "an unreadable zone (the clock time taken as Universal Time, zone 0)"},
    {kRemarkZoneFarFromLongitude,
     "a zone more than 3.5 hours from the mean time of its longitude (its sign may be reversed: \"-\" is east of "
     "Greenwich, Moscow -03:00; \"+\" west, New York +05:00)"},
    {kRemarkUnsignedZone, "a zone without a sign, read as east of Greenwich (\"-\" is east, \"+\" west)"},
    {kRemarkLmtOffsetDisagrees,
     "LMT whose offset is more than a minute from the mean time of its longitude (the time computed from the "
     "offset, the zone stored from the longitude)"},
    {kRemarkLmtNotInCapitals, "a zone kind lmt not in capitals, read as a standard zone (only LMT is local mean time)"},
    {kRemarkPackedDecimalCoordinate,
     "a coordinate without a hemisphere letter, read as degrees and minutes (37.58 as 37 deg 58 min, not 37.58 deg)"},
    {kRemarkCurrentYearTaken,
     "a year that reads as 0, taken as the current year {1} (the library depends on the day of the run)"},
    {kRemarkCharactersNotInCp866, "characters that CP866 cannot hold or malformed UTF-8 (written as ?)"},
    {kRemarkNotUtf8ReadAsCp866, "bytes that are not UTF-8 in a UTF-8 file (the line read as CP866)"},
    {kRemarkNotUtf8ReadAsCp1251, "bytes that are not UTF-8 in a UTF-8 file (the line read as CP1251)"},
    {kRemarkInputReadAsCp1251,
     "the input was read as CP1251: its Cyrillic letters fall on bytes that are box-drawing characters in CP866, "
     "which no name holds (--encoding=cp866 reads it as CP866)"},
    {kRemarkDayNumberMinusOne,
     "the date 16 November 1858, stored as day -1, which also marks a missing date (readers of the library may "
     "show the chart without a date)"},
    {kRemarkDateOutsideBothCalendars,
     "a date from 5 to 14 October 1582, days that neither calendar has (read in the Gregorian calendar: 25 "
     "September to 4 October in the Julian)"},
    {kRemarkNameCut, "a name longer than {1} characters, cut to that length"},
    {kRemarkPlaceCut, "a place longer than {1} characters, cut to that length"},
    {kRemarkTextAfterCtrlZ, "the text ends at the Ctrl-Z after line {1}: the rest of the file ({2}, {3}) was not read"},
    {kRemarkBodiesFromTheory, "bodies from a built-in theory, as no ephemeris file answered ({1}; looked for in {2})"},
    {kRemarkBodyCharts, "{1} in {2}"},
    {kRemarkLookedInCurrentDirectory, "the current directory"},
    {kRemarkLookedInCurrentDirectoryAndFolder, "the current directory and in \"{1}\""},
    {kRemarkChironOutsideEra, "Chiron not computed (before 28 August 675, outside its known era)"},
    {kLibraryNameCut, "the name of {1} is longer than {2} characters: its library is named {3}"},
    {kBodyJupiter, "Jupiter"},
    {kBodySaturn, "Saturn"},
    {kBodyUranus, "Uranus"},
    {kBodyNeptune, "Neptune"},
    {kBodyPluto, "Pluto"},
    {kBodyChiron, "Chiron"},
    {kBodyCeres, "Ceres"},
    {kBodyPallas, "Pallas"},
    {kBodyJuno, "Juno"},
    {kBodyVesta, "Vesta"},

    {kUsage,
     "USAGE: {1} <FileName[.dat]> [x]\n"
     "       (any second argument x turns spaces in names into _; {1} --help)\n"},
    {kHelpIntroduction,
     "USAGE: {1} [options] <FileName[.dat]> [x]\n\n"
     "Converts the DAT file of birth data FileName (.dat is added when the name\n"
     "has no extension) into the chart library FileName.vlb in the current\n"
     "directory. A second argument x turns the spaces in names into _; one\n"
     "that names a file is refused (one file is converted at a time).\n"
     "Arguments that begin with -- are options; -- alone ends them (for a file\n"
     "whose name begins with --).\n\n"
     "Options:\n"},
    {kHelpEncoding,
     "read the input as cp866, utf8 or cp1251; without it, UTF-16\n"
     "                    and UTF-8 are found from the text (a line that is not\n"
     "                    UTF-8 is named), and other text is read as CP866 or,\n"
     "                    where its capitals fall on CP866's box drawing, CP1251"},
    {kHelpHelp, "print this text (-h also)"},
    {kHelpJobs,
     "compute the charts on N threads (1 to 1024); without it,\n"
     "                    one thread for every core the program may use. The\n"
     "                    library is the same whatever N"},
    {kHelpVersion, "print the version and the years the ephemeris files cover"},
    {kVersion,
     "{1} {2}\n"
     "The ephemeris files cover the years {3} to {4} (year 0 is 1 BC), Chiron's\n"
     "from {5}, the first year of its known orbit (before it Chiron is not computed);\n"
     "other moments are computed from the built-in theories.\n"},
    {kUnknownOption, "unknown option {1}"},
    {kOptionTakesNoValue, "option {1} takes no value"},
    {kOptionNeedsValue, "option {1} needs a value ({1}={2})"},
    {kUnknownEncoding, "unknown encoding \"{1}\" (cp866, utf8 or cp1251)"},
    {kJobsOutOfRange, "--jobs takes a number of threads from 1 to {1}, not \"{2}\""},
    {kSecondInputFile,
     "\"{1}\" is a file: one file is converted at a time (a second argument that names no file, such as x, turns "
     "the spaces in names into _)"},
}};
// Evaluated while compiling, so a row out of its turn stops the build instead of showing one
// message in place of another at run time. A new text therefore needs its row at the same place as
// its id in TextId, not at the end of the table. Placeholder numbers are not what the message
// speaks of: compare them by hand with the caller's arguments and with the Russian row.
static_assert(InTextIdOrder(kEnglish), "one row per TextId, in its order");

}  // namespace

// The table itself is local to this file, and this reference is the way to it. As a constexpr
// object at namespace scope it is initialized before any code runs and lives until the program
// ends, so a caller may keep the reference and may ask for it even from the constructor of another
// static object.
const TextTable& EnglishTexts() { return kEnglish; }

}  // namespace dat2vlb
