/*
 * Converts a chart record between its in-memory form and the 2023 stored bytes. SerializeRecord
 * hands each field to a Writer at a fixed offset, and DeserializeRecord fetches the same fields
 * through a Reader at the same offsets. Both share the offset table and PointOffset, so the two
 * functions must change together or stored files no longer read back. Numbers take one of four
 * shapes: single bytes, 32-bit integers, 32-bit floats and six-byte Real6 values.
 */
#include "library/chart_record.h"

#include <cstring>

#include "dat2vlb/vlb.h"
#include "library/real6.h"
#include "platform/number_text.h"

namespace dat2vlb::detail {

namespace {

// Field offsets of the stored record.
constexpr std::size_t kDayOffset = 0;
constexpr std::size_t kTimeOffset = 4;
constexpr std::size_t kLongitudeOffset = 8;
constexpr std::size_t kLatitudeOffset = 12;
constexpr std::size_t kDeltaTOffset = 16;
constexpr std::size_t kChartKindOffset = 22;
// A counted string takes one length byte plus its maximum: the caption covers 23 to 38 (1 + 15),
// the name 42 to 82 (1 + 40) and the place 84 to 99.
constexpr std::size_t kCaptionOffset = 23;
constexpr std::size_t kHouseSystemOffset = 39;
constexpr std::size_t kByte40Offset = 40;
constexpr std::size_t kHeliocentricOffset = 41;
constexpr std::size_t kNameOffset = 42;
constexpr std::size_t kByte83Offset = 83;
constexpr std::size_t kPlaceOffset = 84;
constexpr std::size_t kZoneOffset = 100;
constexpr std::size_t kByte106Offset = 106;
// Bytes 107 to 160, 169 to 266 and 275 to 342 belong to no field. Reading ignores them, so
// whatever a file holds there is lost when the record is written again.
constexpr std::size_t kMidpointDay1Offset = 161;
constexpr std::size_t kMidpointTime1Offset = 165;
constexpr std::size_t kMidpointDay2Offset = 267;
constexpr std::size_t kMidpointTime2Offset = 271;

class Writer {
 public:
  explicit Writer(RecordBytes& bytes) : bytes_(bytes) {}

  void U8(std::size_t offset, std::uint8_t value) { bytes_[offset] = value; }
  void I32(std::size_t offset, std::int32_t value) { U32(offset, static_cast<std::uint32_t>(value)); }
  void Single(std::size_t offset, float value) { U32(offset, platform::BitCast<std::uint32_t>(value)); }
  // Six bytes cannot hold all of a double's precision, so a value read back may differ slightly
  // from the one written.
  void Real(std::size_t offset, double value) {
    const auto packed = Real6::FromDouble(value).StoredBytes();
    std::memcpy(&bytes_[offset], packed.data(), packed.size());
  }
  template <std::size_t Max>
  void String(std::size_t offset, const CountedString<Max>& text) {
    // Relies on the text being no longer than Max; a longer one would run into the next field.
    bytes_[offset] = static_cast<std::uint8_t>(text.size());
    std::memcpy(&bytes_[offset + 1], text.String().data(), text.size());
  }

 private:
  // Stores the lowest byte first whatever the host's byte order: 51544 (0xC958) becomes 58 C9 00
  // 00, and -1 becomes four FF bytes.
  void U32(std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  RecordBytes& bytes_;
};

// Keeps only a view of the bytes and a pointer to the caller's list, which may be null. Entries
// are added to that list and earlier ones stay.
class Reader {
 public:
  Reader(std::span<const std::uint8_t, kRecordSize> bytes, std::vector<VlbTextField>* overlong)
      : bytes_(bytes), overlong_(overlong) {}

  std::uint8_t U8(std::size_t offset) const { return bytes_[offset]; }
  std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
  float Single(std::size_t offset) const { return platform::BitCast<float>(U32(offset)); }
  double Real(std::size_t offset) const {
    Real6::Bytes packed{};
    std::memcpy(packed.data(), &bytes_[offset], packed.size());
    return Real6::FromBytes(packed).ToDouble();
  }
  template <std::size_t Max>
  CountedString<Max> String(std::size_t offset, VlbTextField field) const {
    std::size_t length = bytes_[offset];
    // A damaged length byte must not pull in the fields that follow: 200 in the name is cut to 40
    // and reported, while exactly 40 passes unreported.
    if (length > Max) {
      length = Max;
      if (overlong_) overlong_->push_back(field);
    }
    return CountedString<Max>(std::string_view(reinterpret_cast<const char*>(&bytes_[offset + 1]), length));
  }

 private:
  std::uint32_t U32(std::size_t offset) const {
    std::uint32_t value = 0;
    // Runs from the highest byte down, so each shift makes room for the next lower one; this
    // undoes Writer::U32.
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes_[offset + i];
    return value;
  }
  std::span<const std::uint8_t, kRecordSize> bytes_;
  std::vector<VlbTextField>* overlong_;
};

// There is no bounds check, so callers keep the index below kPointCount. The last entry, 55,
// starts at 343 + 30 * 55 = 1993 and ends exactly at 2023.
std::size_t PointOffset(std::size_t index) { return kRecordHeadSize + kPointSize * index; }

}  // namespace

RecordBytes SerializeRecord(const ChartRecord& record) {
  // The zero fill matters: Writer touches only the bytes of its fields, so the gaps and the unused
  // ends of strings keep these zeros.
  RecordBytes bytes{};
  Writer out(bytes);
  out.I32(kDayOffset, record.Day);
  out.I32(kTimeOffset, record.time);
  out.Single(kLongitudeOffset, record.longitude);
  out.Single(kLatitudeOffset, record.latitude);
  out.Real(kDeltaTOffset, record.deltaT);
  out.U8(kChartKindOffset, record.chartKind);
  out.String(kCaptionOffset, record.caption);
  out.U8(kHouseSystemOffset, record.houseSystem);
  out.U8(kByte40Offset, record.byte40);
  out.U8(kHeliocentricOffset, record.heliocentric);
  out.String(kNameOffset, record.name);
  out.U8(kByte83Offset, record.byte83);
  out.String(kPlaceOffset, record.place);
  out.Real(kZoneOffset, record.zone);
  out.U8(kByte106Offset, record.byte106);
  out.I32(kMidpointDay1Offset, record.midpointDay1);
  out.I32(kMidpointTime1Offset, record.midpointTime1);
  out.I32(kMidpointDay2Offset, record.midpointDay2);
  out.I32(kMidpointTime2Offset, record.midpointTime2);
  for (std::size_t i = 0; i < kPointCount; ++i) {
    const ChartPoint& p = record.points[i];
    const std::size_t at = PointOffset(i);
    // Five Real6 values in steps of six bytes fill the 30 bytes of an entry; the reading loop
    // below uses the same order.
    out.Real(at + 0, p.longitude);
    out.Real(at + 6, p.latitude);
    out.Real(at + 12, p.housePosition);
    out.Real(at + 18, p.speed);
    out.Real(at + 24, p.distance);
  }
  return bytes;
}

ChartRecord DeserializeRecord(std::span<const std::uint8_t, kRecordSize> bytes,
                              std::vector<VlbTextField>* overlongFields) {
  const Reader in(bytes, overlongFields);
  ChartRecord record;
  record.Day = in.I32(kDayOffset);
  record.time = in.I32(kTimeOffset);
  record.longitude = in.Single(kLongitudeOffset);
  record.latitude = in.Single(kLatitudeOffset);
  record.deltaT = in.Real(kDeltaTOffset);
  record.chartKind = in.U8(kChartKindOffset);
  // The maximum cannot be deduced from a return type, so it is spelled out here and has to match
  // the field's declaration in ChartRecord.
  record.caption = in.String<15>(kCaptionOffset, VlbTextField::kCaption);
  record.houseSystem = in.U8(kHouseSystemOffset);
  record.byte40 = in.U8(kByte40Offset);
  record.heliocentric = in.U8(kHeliocentricOffset);
  record.name = in.String<40>(kNameOffset, VlbTextField::kName);
  record.byte83 = in.U8(kByte83Offset);
  record.place = in.String<15>(kPlaceOffset, VlbTextField::kPlace);
  record.zone = in.Real(kZoneOffset);
  record.byte106 = in.U8(kByte106Offset);
  record.midpointDay1 = in.I32(kMidpointDay1Offset);
  record.midpointTime1 = in.I32(kMidpointTime1Offset);
  record.midpointDay2 = in.I32(kMidpointDay2Offset);
  record.midpointTime2 = in.I32(kMidpointTime2Offset);
  for (std::size_t i = 0; i < kPointCount; ++i) {
    ChartPoint& p = record.points[i];
    const std::size_t at = PointOffset(i);
    p.longitude = in.Real(at + 0);
    p.latitude = in.Real(at + 6);
    p.housePosition = in.Real(at + 12);
    p.speed = in.Real(at + 18);
    p.distance = in.Real(at + 24);
  }
  return record;
}

}  // namespace dat2vlb::detail
