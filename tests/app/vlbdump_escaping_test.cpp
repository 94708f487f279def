/*
 * Checks the JSON, CSV and XML escapers on one table of texts, so that their differences stand
 * side by side.
 */
#include "app/escaping.h"

#include <gtest/gtest.h>

namespace dat2vlb {
namespace {

TEST(Escaping, EachFormQuotesWhatItsReadersWouldMisread) {
  struct Case {
    std::string text, json, csv, xml;
  };
  const Case cases[] = {
      {"plain", "\"plain\"", "\"plain\"", "plain"},
      {"", "\"\"", "\"\"", ""},
      {"Smith, \"Jo\"", "\"Smith, \\\"Jo\\\"\"", "\"Smith, \"\"Jo\"\"\"", "Smith, &quot;Jo&quot;"},
      {"a\\b", "\"a\\\\b\"", "\"a\\b\"", "a\\b"},
      {"tab\tbell\x07", "\"tab\\u0009bell\\u0007\"", "\"tab\tbell\x07\"", "tab\tbell?"},
      {"<a & 'b'>", "\"<a & 'b'>\"", "\"<a & 'b'>\"", "&lt;a &amp; &apos;b&apos;&gt;"},
      {"Вера ♑", "\"Вера ♑\"", "\"Вера ♑\"", "Вера ♑"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonString(c.text), c.json) << c.text;
    EXPECT_EQ(CsvField(c.text), c.csv) << c.text;
    EXPECT_EQ(XmlText(c.text), c.xml) << c.text;
  }
}

}  // namespace
}  // namespace dat2vlb
