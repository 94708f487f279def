/*
 * Checks the fixed 2023-byte image of a chart record from both sides. Every test turns one sample
 * record into bytes, then picks fields out by literal offset, or reads the bytes back, whole or
 * damaged. Because the offsets are written out here, a moved field is noticed even if writing and
 * reading still agree with each other.
 */
#include "library/chart_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dat2vlb/vlb.h"
#include "library/real6.h"

namespace dat2vlb {

using detail::ChartPoint;
using detail::ChartRecord;
using detail::DeserializeRecord;
using detail::kPointCount;
using detail::Real6;
using detail::RecordBytes;
using detail::SerializeRecord;

namespace {

double RealAt(const RecordBytes& bytes, std::size_t offset) {
  Real6::Bytes packed{};
  std::memcpy(packed.data(), &bytes[offset], 6);
  return Real6::FromBytes(packed).ToDouble();
}

// Builds the value from the highest byte down, so the field is read as little-endian whatever the
// host's byte order: A1 8A 00 00 gives 0x8AA1, or 35489. The final cast turns FF FF FF FF into -1.
std::int32_t Int32At(const RecordBytes& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[offset + i];
  return static_cast<std::int32_t>(value);
}

ChartRecord SampleRecord() {
  ChartRecord r;
  r.Day = 35489;
  r.time = 27000;
  r.longitude = 37.35f;
  r.latitude = 55.45f;
  r.deltaT = 31.5;
  r.chartKind = 1;
  r.caption = "NATAL";
  r.houseSystem = 1;
  r.heliocentric = 0;
  r.name = "Anna";
  r.place = "Moscow";
  r.zone = 3.0;
  r.midpointDay1 = -1;
  r.midpointTime1 = 0;
  r.midpointDay2 = -1;
  r.midpointTime2 = 0;
  for (std::size_t i = 0; i < kPointCount; ++i) {
    // Quarters, halves and eighths have short binary fractions, so a 6-byte real holds them
    // exactly and the tests can compare with plain equality.
    r.points[i] = ChartPoint{i + 0.25, -(i + 0.5), 1.0 + i / 8.0, 0.125 * i, 2.5 + i};
  }
  return r;
}

TEST(ChartRecord, FieldsSitAtTheirOffsets) {
  const RecordBytes bytes = SerializeRecord(SampleRecord());
  EXPECT_EQ(bytes.size(), 2023u);
  EXPECT_EQ(Int32At(bytes, 0), 35489);
  EXPECT_EQ(Int32At(bytes, 4), 27000);
  float longitude = 0, latitude = 0;
  std::memcpy(&longitude, &bytes[8], 4);
  std::memcpy(&latitude, &bytes[12], 4);
  EXPECT_EQ(longitude, 37.35f);
  EXPECT_EQ(latitude, 55.45f);
  EXPECT_EQ(RealAt(bytes, 16), 31.5);
  EXPECT_EQ(bytes[22], 1);
  EXPECT_EQ(bytes[23], 5);
  EXPECT_EQ(std::memcmp(&bytes[24], "NATAL", 5), 0);
  EXPECT_EQ(bytes[39], 1);
  EXPECT_EQ(bytes[42], 4);
  EXPECT_EQ(std::memcmp(&bytes[43], "Anna", 4), 0);
  EXPECT_EQ(bytes[84], 6);
  EXPECT_EQ(std::memcmp(&bytes[85], "Moscow", 6), 0);
  EXPECT_EQ(RealAt(bytes, 100), 3.0);
  EXPECT_EQ(Int32At(bytes, 161), -1);
  EXPECT_EQ(Int32At(bytes, 267), -1);
  // The first point entry starts at byte 343, the last ends at byte 2022.
  EXPECT_EQ(RealAt(bytes, 343), 0.25);
  // Entries take 30 bytes and the fifth real lies 24 bytes into one; entry 55 was given 2.5 + 55 =
  // 57.5.
  EXPECT_EQ(RealAt(bytes, 343 + 30 * 55 + 24), 57.5);
}

TEST(ChartRecord, UncoveredBytesAreZero) {
  const RecordBytes bytes = SerializeRecord(SampleRecord());
  // Half-open ranges: the caption's five characters end at 24 + 5 = 29 and its field at 39, so
  // leftover characters would show between them.
  const std::pair<std::size_t, std::size_t> gaps[] = {{29, 39},   {47, 83},   {91, 100},
                                                      {107, 161}, {169, 267}, {275, 343}};
  for (const auto& [from, to] : gaps) {
    for (std::size_t i = from; i < to; ++i) EXPECT_EQ(bytes[i], 0) << "byte " << i;
  }
}

TEST(ChartRecord, SerialisingAndReadingBackGivesTheSameBytes) {
  const RecordBytes bytes = SerializeRecord(SampleRecord());
  const ChartRecord back = DeserializeRecord(bytes);
  EXPECT_EQ(SerializeRecord(back), bytes);
  EXPECT_EQ(back, SampleRecord());  // every sample value is a 6-byte real
}

TEST(ChartRecord, OverlongStringLengthsAreCutAndReported) {
  RecordBytes bytes = SerializeRecord(SampleRecord());
  bytes[42] = 200;  // Name claims 200 characters in a field of 40
  bytes[84] = 16;   // Place claims 16 of 15
  std::vector<VlbTextField> overlong;
  const ChartRecord back = DeserializeRecord(bytes, &overlong);
  EXPECT_EQ(back.name.size(), 40u);
  EXPECT_EQ(back.place.size(), 15u);
  // The caption's length is untouched, so just the two damaged fields may be listed, in record
  // order.
  EXPECT_EQ(overlong, (std::vector<VlbTextField>{VlbTextField::kName, VlbTextField::kPlace}));
}

}  // namespace
}  // namespace dat2vlb
