/*
 * Holds the JSON, CSV and XML quoting functions to one table: a row pairs an input text with the
 * exact output each function must give for it. The rows run from plain and empty text through
 * quotes, control characters and direction marks to text that looks like a formula, and a single
 * loop puts each row through all three functions.
 */
#include "app/escaping.h"

#include <gtest/gtest.h>

namespace dat2vlb {
namespace {

TEST(Escaping, EachFormQuotesWhatItsReadersWouldMisread) {
  struct Case {
    // The json and csv texts include the surrounding quotes and xml has none, so an empty input
    // gives two quote characters twice and then nothing.
    std::string text, json, csv, xml;
  };
  const Case cases[] = {
      {"plain", "\"plain\"", "\"plain\"", "plain"},
      {"", "\"\"", "\"\"", ""},
      {"Smith, \"Jo\"", "\"Smith, \\\"Jo\\\"\"", "\"Smith, \"\"Jo\"\"\"", "Smith, &quot;Jo&quot;"},
      {"a\\b", "\"a\\\\b\"", "\"a\\b\"", "a\\b"},
      {"tab\tbell\x07", "\"tab\\u0009bell\\u0007\"", "\"tab?bell?\"", "tab\tbell?"},
      {"\x1b]0;x\x07\x7f", "\"\\u001b]0;x\\u0007\\u007f\"", "\"?]0;x??\"", "?]0;x?\x7f"},
      {"a\u0085b\u009b", "\"a\\u0085b\\u009b\"", "\"a?b?\"", "a\u0085b\u009b"},
      {"\u202Eevil\u2066\u061C\u200F", "\"\\u202eevil\\u2066\\u061c\\u200f\"", "\"?evil???\"",
       "\u202Eevil\u2066\u061C\u200F"},
      {"<a & 'b'>", "\"<a & 'b'>\"", "\"<a & 'b'>\"", "&lt;a &amp; &apos;b&apos;&gt;"},
      {"Вера ♑", "\"Вера ♑\"", "\"Вера ♑\"", "Вера ♑"},
      // A spreadsheet takes these for formulas: CSV shows them as text.
      {"=HYPERLINK(\"x\")", "\"=HYPERLINK(\\\"x\\\")\"", "\"'=HYPERLINK(\"\"x\"\")\"", "=HYPERLINK(&quot;x&quot;)"},
      {"+1", "\"+1\"", "\"'+1\"", "+1"},
      {"-2+3", "\"-2+3\"", "\"'-2+3\"", "-2+3"},
      {"@SUM(A1)", "\"@SUM(A1)\"", "\"'@SUM(A1)\"", "@SUM(A1)"},
      {"a=b", "\"a=b\"", "\"a=b\"", "a=b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonString(c.text), c.json) << c.text;
    EXPECT_EQ(CsvField(c.text), c.csv) << c.text;
    EXPECT_EQ(XmlText(c.text), c.xml) << c.text;
  }
}

}  // namespace
}  // namespace dat2vlb
