#include "library/chart_record.h"

#include <cstring>

#include "library/real6.h"
#include "platform/number_text.h"

namespace dat2vlb {
namespace {

// Field offsets of the stored record.
constexpr std::size_t kDayOffset = 0;
constexpr std::size_t kTimeOffset = 4;
constexpr std::size_t kLongitudeOffset = 8;
constexpr std::size_t kLatitudeOffset = 12;
constexpr std::size_t kDeltaTOffset = 16;
constexpr std::size_t kChartKindOffset = 22;
constexpr std::size_t kCaptionOffset = 23;
constexpr std::size_t kHouseSystemOffset = 39;
constexpr std::size_t kByte40Offset = 40;
constexpr std::size_t kHeliocentricOffset = 41;
constexpr std::size_t kNameOffset = 42;
constexpr std::size_t kByte83Offset = 83;
constexpr std::size_t kPlaceOffset = 84;
constexpr std::size_t kZoneOffset = 100;
constexpr std::size_t kByte106Offset = 106;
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
  void Real(std::size_t offset, double value) {
    const auto packed = Real6::FromDouble(value).bytes();
    std::memcpy(&bytes_[offset], packed.data(), packed.size());
  }
  template <std::size_t Max>
  void String(std::size_t offset, const CountedString<Max>& text) {
    bytes_[offset] = static_cast<std::uint8_t>(text.size());
    std::memcpy(&bytes_[offset + 1], text.str().data(), text.size());
  }

 private:
  void U32(std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  RecordBytes& bytes_;
};

class Reader {
 public:
  Reader(std::span<const std::uint8_t, kRecordSize> bytes, std::vector<std::string>* overlong)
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
  CountedString<Max> String(std::size_t offset, const char* fieldName) const {
    std::size_t length = bytes_[offset];
    if (length > Max) {
      length = Max;
      if (overlong_) overlong_->emplace_back(fieldName);
    }
    return CountedString<Max>(
        std::string_view(reinterpret_cast<const char*>(&bytes_[offset + 1]), length));
  }

 private:
  std::uint32_t U32(std::size_t offset) const {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes_[offset + i];
    return value;
  }
  std::span<const std::uint8_t, kRecordSize> bytes_;
  std::vector<std::string>* overlong_;
};

std::size_t PointOffset(std::size_t index) { return kRecordHeadSize + kPointSize * index; }

}  // namespace

RecordBytes SerializeRecord(const ChartRecord& record) {
  RecordBytes bytes{};
  Writer out(bytes);
  out.I32(kDayOffset, record.Day);
  out.I32(kTimeOffset, record.Time);
  out.Single(kLongitudeOffset, record.Longitude);
  out.Single(kLatitudeOffset, record.Latitude);
  out.Real(kDeltaTOffset, record.DeltaT);
  out.U8(kChartKindOffset, record.ChartKind);
  out.String(kCaptionOffset, record.Caption);
  out.U8(kHouseSystemOffset, record.HouseSystem);
  out.U8(kByte40Offset, record.Byte40);
  out.U8(kHeliocentricOffset, record.Heliocentric);
  out.String(kNameOffset, record.Name);
  out.U8(kByte83Offset, record.Byte83);
  out.String(kPlaceOffset, record.Place);
  out.Real(kZoneOffset, record.Zone);
  out.U8(kByte106Offset, record.Byte106);
  out.I32(kMidpointDay1Offset, record.MidpointDay1);
  out.I32(kMidpointTime1Offset, record.MidpointTime1);
  out.I32(kMidpointDay2Offset, record.MidpointDay2);
  out.I32(kMidpointTime2Offset, record.MidpointTime2);
  for (std::size_t i = 0; i < kPointCount; ++i) {
    const ChartPoint& p = record.Points[i];
    const std::size_t at = PointOffset(i);
    out.Real(at + 0, p.Longitude);
    out.Real(at + 6, p.Latitude);
    out.Real(at + 12, p.HousePosition);
    out.Real(at + 18, p.Speed);
    out.Real(at + 24, p.Distance);
  }
  return bytes;
}

ChartRecord DeserializeRecord(std::span<const std::uint8_t, kRecordSize> bytes,
                              std::vector<std::string>* overlongStrings) {
  const Reader in(bytes, overlongStrings);
  ChartRecord record;
  record.Day = in.I32(kDayOffset);
  record.Time = in.I32(kTimeOffset);
  record.Longitude = in.Single(kLongitudeOffset);
  record.Latitude = in.Single(kLatitudeOffset);
  record.DeltaT = in.Real(kDeltaTOffset);
  record.ChartKind = in.U8(kChartKindOffset);
  record.Caption = in.String<15>(kCaptionOffset, "Caption");
  record.HouseSystem = in.U8(kHouseSystemOffset);
  record.Byte40 = in.U8(kByte40Offset);
  record.Heliocentric = in.U8(kHeliocentricOffset);
  record.Name = in.String<40>(kNameOffset, "Name");
  record.Byte83 = in.U8(kByte83Offset);
  record.Place = in.String<15>(kPlaceOffset, "Place");
  record.Zone = in.Real(kZoneOffset);
  record.Byte106 = in.U8(kByte106Offset);
  record.MidpointDay1 = in.I32(kMidpointDay1Offset);
  record.MidpointTime1 = in.I32(kMidpointTime1Offset);
  record.MidpointDay2 = in.I32(kMidpointDay2Offset);
  record.MidpointTime2 = in.I32(kMidpointTime2Offset);
  for (std::size_t i = 0; i < kPointCount; ++i) {
    ChartPoint& p = record.Points[i];
    const std::size_t at = PointOffset(i);
    p.Longitude = in.Real(at + 0);
    p.Latitude = in.Real(at + 6);
    p.HousePosition = in.Real(at + 12);
    p.Speed = in.Real(at + 18);
    p.Distance = in.Real(at + 24);
  }
  return record;
}

}  // namespace dat2vlb
