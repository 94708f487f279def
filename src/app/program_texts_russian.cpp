// The programs' own texts in Russian.
#include "app/program_texts.h"

namespace dat2vlb {
namespace {

using enum TextId;

// The texts are UTF-8 and are turned into the console's encoding when they are written, as
// RunRemarks::Report does. Word order may differ from the English row, but the numbers keep their
// meaning: kLinesRemark puts {2} first, so two lines without a readable date give "нечитаемая дата
// (карта не составлена) — 2 строки: 4, 9". The kCount rows need three forms, as Russian says 1
// строка, 2 строки, 5 строк; "байт|байта|байт" repeats its first form because the third place must
// be filled too. The kLibraryAction rows are infinitives, since they follow "не удалось" in
// kCannotUseLibrary.
constexpr TextTable kRussian{{
    {kCannotWriteStandardOutput, "не удалось писать в стандартный вывод: {1}"},
    {kCannotReadConfiguration, "не удалось прочитать файл настроек {1}: {2}"},
    {kCannotOpenInput, "не удалось открыть входной файл {1}: {2}"},
    {kCannotReadInput, "не удалось прочитать входной файл {1}: {2}"},
    {kCannotUseLibrary, "файл библиотеки {2}: не удалось {1}: {3}"},
    {kLibraryActionCreate, "создать"},
    {kLibraryActionWrite, "записать"},
    {kLibraryActionPosition, "перейти к месту записи"},
    {kLibraryActionLock, "заблокировать"},
    {kLibraryActionClose, "закрыть"},
    {kUnknownError, "неизвестная ошибка"},
    {kUsageErrorLine, "{1} (список параметров: {2} --help)"},
    {kInputIsLibrary, "библиотека {1} заменила бы сам входной файл {2}; ничего не записано"},
    {kLibraryBusy, "библиотеку {1} записывает другой запуск конвертора; она оставлена как есть"},
    {kRecordsNotWritten, "не удалось записать {1}: файл библиотеки не найден"},
    {kEphemerisDirectoryCut, "папка эфемерид в {1} длиннее 67 символов и обрезана до \"{2}\""},
    {kLibraryMadeInThisRun,
     "библиотека {1} заменила бы библиотеку, созданную из другого входного файла этого запуска; {2} не "
     "преобразован"},
    {kLibraryWrittenTo, "Библиотека записана: {1}"},
    {kDropAFile,
     "\nФайл .dat, перетащенный на значок этой программы, будет преобразован;\n"
     "библиотека будет записана рядом с ним.\n"},
    {kPressAKeyToClose, "\nНажмите любую клавишу или щёлкните мышью, чтобы закрыть окно."},

    {kReasonInUse, "файл занят другой программой"},
    {kReasonNoSuchFile, "нет такого файла или папки"},
    {kReasonPermissionDenied, "доступ запрещён"},
    {kReasonFileExists, "файл уже существует"},
    {kReasonIsDirectory, "это папка"},
    {kReasonNotDirectory, "это не папка"},
    {kReasonNoSpace, "на диске нет места"},
    {kReasonReadOnly, "файловая система только для чтения"},
    {kReasonNameTooLong, "слишком длинное имя файла"},
    {kReasonTooManyOpenFiles, "слишком много открытых файлов"},
    {kReasonInputOutput, "ошибка ввода-вывода"},
    {kReasonBrokenPipe, "канал закрыт"},

    {kCountLines, "строка|строки|строк"},
    {kCountRecords, "запись|записи|записей"},
    {kCountBytes, "байт|байта|байт"},
    {kCountLineEnds, "конец строки|конца строки|концов строк"},

    {kLinesRemark, "{2} — {1}: {3}"},
    {kLineListAndMore, "{1} и ещё {2}"},
    {kRemarkUnreadableDate, "нечитаемая дата (карта не составлена)"},
    {kRemarkUnreadableTime, "нечитаемое время (карта вычислена на полдень)"},
    {kRemarkUnreadableCoordinate, "нечитаемая координата (карта вычислена без домов)"},
    {kRemarkPolarNoticeNotShown, "не показанное сообщение о полярной широте (равные дома от MC)"},
    {kRemarkUnreadableZone, "нечитаемый часовой пояс (время взято как всемирное, пояс 0)"},
    {kRemarkPackedDecimalCoordinate,
     "координата без буквы полушария, прочитанная как градусы и минуты (37.58 как 37 град. 58 мин., а не "
     "37.58 град.)"},
    {kRemarkCurrentYearTaken,
     "год, читаемый как 0, взят как текущий год {1} (библиотека зависит от дня запуска)"},
    {kRemarkCharactersNotInCp866, "символы, которых нет в CP866, или испорченный UTF-8 (записаны как ?)"},
    {kRemarkNotUtf8ReadAsCp866, "байты, которые не являются UTF-8, в файле UTF-8 (строка прочитана как CP866)"},
    {kRemarkNotUtf8ReadAsCp1251, "байты, которые не являются UTF-8, в файле UTF-8 (строка прочитана как CP1251)"},
    {kRemarkInputReadAsCp1251,
     "входной файл прочитан как CP1251: его русские буквы попадают на байты, которые в CP866 - символы рамок, "
     "а их не бывает в именах (--encoding=cp866 читает его как CP866)"},
    {kRemarkDayNumberMinusOne,
     "дата 16 ноября 1858 г., записанная как день -1, которым отмечается и отсутствие даты (программы, читающие "
     "библиотеку, могут показать карту без даты)"},
    {kRemarkNameCut, "имя длиннее {1} символов, обрезанное до этой длины"},
    {kRemarkPlaceCut, "место длиннее {1} символов, обрезанное до этой длины"},
    {kRemarkTextAfterCtrlZ, "текст кончается символом Ctrl-Z после строки {1}: остаток файла ({2}, {3}) не прочитан"},
    {kRemarkBodiesFromTheory,
     "тела по встроенной теории, так как ни один файл эфемерид не ответил ({1}; искали: {2})"},
    {kRemarkBodyCharts, "{1} в {2}"},
    {kRemarkLookedInCurrentDirectory, "текущая папка"},
    {kRemarkLookedInCurrentDirectoryAndFolder, "текущая папка и \"{1}\""},
    {kRemarkChironOutsideEra, "Хирон не вычислен (до 28 августа 675 г., вне его известной эпохи)"},
    {kLibraryNameCut, "имя {1} длиннее {2} символов: его библиотека названа {3}"},
    {kBodyJupiter, "Юпитер"},
    {kBodySaturn, "Сатурн"},
    {kBodyUranus, "Уран"},
    {kBodyNeptune, "Нептун"},
    {kBodyPluto, "Плутон"},
    {kBodyChiron, "Хирон"},
    {kBodyCeres, "Церера"},
    {kBodyPallas, "Паллада"},
    {kBodyJuno, "Юнона"},
    {kBodyVesta, "Веста"},

    {kUsage,
     "ВЫЗОВ: {1} <ИмяФайла[.dat]> [x]\n"
     "       (второй аргумент x заменяет пробелы в именах на _; {1} --help)\n"},
    {kHelpIntroduction,
     "ВЫЗОВ: {1} [параметры] <ИмяФайла[.dat]> [x]\n\n"
     "Преобразует файл данных рождения DAT ИмяФайла (.dat добавляется, если у\n"
     "имени нет расширения) в библиотеку карт ИмяФайла.vlb в текущей папке.\n"
     "Любой второй аргумент x заменяет пробелы в именах на _.\n"
     "Аргументы, начинающиеся с --, - это параметры; одно -- заканчивает их\n"
     "(для файла, имя которого начинается с --).\n\n"
     "Параметры:\n"},
    {kHelpEncoding,
     "читать входной файл как cp866, utf8 или cp1251; без него\n"
     "                    UTF-16 и UTF-8 распознаются по тексту (строка не в\n"
     "                    UTF-8 называется), а другой текст читается как CP866\n"
     "                    или, если его заглавные буквы попадают на рамки\n"
     "                    CP866, как CP1251"},
    {kHelpHelp, "вывести этот текст (также -h)"},
    {kHelpJobs,
     "вычислять карты в N потоках (от 1 до 1024); без него -\n"
     "                    по потоку на каждое ядро, доступное программе.\n"
     "                    Библиотека одна и та же при любом N"},
    {kHelpVersion, "вывести версию и годы, которые охватывают файлы эфемерид"},
    {kVersion,
     "{1} {2}\n"
     "Файлы эфемерид охватывают годы с {3} по {4} (год 0 - это 1 г. до н. э.),\n"
     "Хирона - с {5}, первого года его известной орбиты (до него Хирон\n"
     "не вычисляется); другие моменты вычисляются по встроенным теориям.\n"},
    {kUnknownOption, "неизвестный параметр {1}"},
    {kOptionTakesNoValue, "параметр {1} не принимает значения"},
    {kOptionNeedsValue, "параметру {1} нужно значение ({1}={2})"},
    {kUnknownEncoding, "неизвестная кодировка \"{1}\" (cp866, utf8 или cp1251)"},
    {kJobsOutOfRange, "--jobs принимает число потоков от 1 до {1}, а не \"{2}\""},
}};
static_assert(InTextIdOrder(kRussian), "one row per TextId, in its order");

}  // namespace

// Gives the same type as EnglishTexts(), so code that formats messages can work with either table
// and need not know the language. The reference is to a constant with static storage: nothing is
// built on the call and the caller has nothing to release.
const TextTable& RussianTexts() { return kRussian; }

}  // namespace dat2vlb
