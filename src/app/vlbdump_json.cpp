#include "app/vlbdump_json.h"

#include "app/escaping.h"
#include "app/vlbdump_fields.h"
#include "app/vlbdump_names.h"
#include "app/vlbdump_text.h"
#include "app/vlbdump_values.h"
#include "text/cp866.h"

namespace dat2vlb {

using detail::ChartRecord;
using detail::kPointCount;

namespace {

std::string JsonValue(const HeadField& field) { return FieldValue(field, JsonString, "null"); }

std::string ProblemKey(VlbProblem problem) {
  switch (problem) {
    case VlbProblem::kUnreadable: return "Unreadable";
    case VlbProblem::kShortHeader: return "ShortHeader";
    case VlbProblem::kWrongSignature: return "WrongSignature";
    case VlbProblem::kPartialRecord: return "PartialRecord";
    case VlbProblem::kOverlongText: return "OverlongString";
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

std::string LibraryJsonOpening(const std::string& path, const VlbReader& library) {
  const VlbHeader header = library.Header();
  std::string out = "{\"File\":" + JsonString(path) + ",\"FileSize\":" + std::to_string(library.FileSize()) +
                    ",\"Signature\":" + JsonString(header.signature) + ",\"Title\":" + JsonString(header.title) +
                    ",\"Passwords\":[";
  for (std::size_t i = 0; i < header.passwords.size(); ++i) out += (i ? "," : "") + JsonString(header.passwords[i]);
  return out + "],\"RecordCount\":" + std::to_string(library.ChartCount()) + ",\"Damage\":[";
}

std::string DamageJson(std::span<const VlbDamage> damage, const VlbReader& library) {
  // The message in English whatever the user's language: a program reading
  // the document gets the same text on every machine.
  const VlbdumpTexts english(Language::kEnglish);
  const VlbDamage& first = damage.front();
  return "{\"Problem\":" + JsonString(ProblemKey(first.problem)) + ",\"Record\":" + std::to_string(first.record) +
         ",\"Bytes\":" + std::to_string(first.bytes) +
         ",\"Message\":" + JsonString(DamageText(damage, library, english)) + "}";
}

}  // namespace dat2vlb
