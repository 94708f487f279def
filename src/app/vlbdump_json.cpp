#include "app/vlbdump_json.h"

#include "app/escaping.h"
#include "app/vlbdump_fields.h"
#include "app/vlbdump_names.h"
#include "app/vlbdump_text.h"
#include "app/vlbdump_values.h"
#include "text/cp866.h"

namespace dat2vlb {

using detail::Utf8FromCp866;

namespace {

std::string JsonValue(const HeadField& field) { return FieldValue(field, JsonString, "null"); }

std::string ProblemKey(LibraryProblem problem) {
  switch (problem) {
    case LibraryProblem::kUnreadable: return "Unreadable";
    case LibraryProblem::kShortHeader: return "ShortHeader";
    case LibraryProblem::kWrongSignature: return "WrongSignature";
    case LibraryProblem::kPartialRecord: return "PartialRecord";
    case LibraryProblem::kOverlongString: return "OverlongString";
  }
  return "";
}

}  // namespace

std::string RecordJson(const ChartRecord& record, std::size_t number, const std::vector<std::string>& damage) {
  std::string out = "{";
  for (const HeadField& field : HeadFields(record, number)) {
    out += JsonString(field.Key) + ":" + JsonValue(field) + ",";
  }
  for (const HeadField& field : DecimalHeadFields(record)) {
    out += JsonString(field.Key) + ":" + JsonValue(field) + ",";
  }
  out += "\"OverlongStrings\":[";
  for (std::size_t i = 0; i < damage.size(); ++i) out += (i ? "," : "") + JsonString(damage[i]);
  out += "],\"Points\":[";
  for (std::size_t i = 0; i < kPointCount; ++i) {
    if (i) out += ",";
    out += "{\"Index\":" + std::to_string(i) + ",\"Point\":" + JsonString(PointKey(static_cast<int>(i)));
    const auto values = PointValues(record.points[i]);
    for (std::size_t f = 0; f < values.size(); ++f) {
      out += ",\"" + std::string(kPointFieldKeys[f]) + "\":" + ExactNumber(values[f]);
    }
    for (const HeadField& field : ComputedPointFields(record.points[i])) {
      out += "," + JsonString(field.Key) + ":" + JsonValue(field);
    }
    out += "}";
  }
  return out + "]}";
}

std::string LibraryJsonOpening(const std::string& path, const LibrarySummary& summary, std::size_t recordCount) {
  std::string out = "{\"File\":" + JsonString(path) + ",\"FileSize\":" + std::to_string(summary.fileSize) +
                    ",\"Signature\":" + JsonString(Utf8FromCp866(summary.header.signature)) +
                    ",\"Title\":" + JsonString(Utf8FromCp866(summary.header.title.View())) + ",\"Passwords\":[";
  for (std::size_t i = 0; i < summary.header.passwords.size(); ++i) {
    out += (i ? "," : "") + JsonString(Utf8FromCp866(summary.header.passwords[i].View()));
  }
  return out + "],\"RecordCount\":" + std::to_string(recordCount) + ",\"Damage\":[";
}

std::string DamageJson(const LibraryDamage& damage, const LibrarySummary& summary) {
  return "{\"Problem\":" + JsonString(ProblemKey(damage.problem)) + ",\"Record\":" + std::to_string(damage.record) +
         ",\"Bytes\":" + std::to_string(damage.bytes) + ",\"Message\":" + JsonString(DamageText(damage, summary)) + "}";
}

}  // namespace dat2vlb
