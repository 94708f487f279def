#include "library/library_reader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "library/library_file.h"

namespace dat2vlb {
namespace {

// Header layout: signature, title, three passwords.
constexpr std::size_t kHeaderSize = kLibraryHeaderSize;
constexpr std::string_view kSignature = kLibrarySignature;
constexpr std::size_t kSignatureSize = kSignature.size();
constexpr std::size_t kTitleOffset = 4;
constexpr std::array<std::size_t, 3> kPasswordOffsets = {25, 36, 47};

// A counted string of the header, read from the bytes that are present; a
// length byte beyond the field's maximum is cut to it and the field named.
template <std::size_t Max>
CountedString<Max> HeaderString(std::span<const std::uint8_t> bytes, std::size_t offset,
                                const char* fieldName, std::vector<std::string>& overlong) {
  if (offset >= bytes.size()) return {};
  std::size_t length = bytes[offset];
  if (length > Max) {
    length = Max;
    overlong.emplace_back(fieldName);
  }
  length = std::min(length, bytes.size() - offset - 1);
  return CountedString<Max>(std::string_view(reinterpret_cast<const char*>(&bytes[offset + 1]), length));
}

LibraryHeaderContents ReadHeader(std::span<const std::uint8_t> bytes, std::vector<LibraryDamage>& damage) {
  LibraryHeaderContents header;
  const auto present = bytes.first(std::min(bytes.size(), kHeaderSize));
  header.Signature.assign(reinterpret_cast<const char*>(present.data()), std::min(present.size(), kSignatureSize));

  if (present.size() < kHeaderSize) {
    damage.push_back({LibraryProblem::kShortHeader, 0, {}, present.size()});
  }
  if (header.Signature != kSignature) {
    damage.push_back({LibraryProblem::kWrongSignature, 0, {}, 0});
  }
  std::vector<std::string> overlong;
  header.Title = HeaderString<20>(present, kTitleOffset, "Title", overlong);
  const char* const passwordNames[] = {"Password 1", "Password 2", "Password 3"};
  for (std::size_t i = 0; i < kPasswordOffsets.size(); ++i) {
    header.Passwords[i] = HeaderString<10>(present, kPasswordOffsets[i], passwordNames[i], overlong);
  }
  if (!overlong.empty()) damage.push_back({LibraryProblem::kOverlongString, 0, overlong, 0});
  return header;
}

// The name of a record of which only the first `present` bytes exist, when
// those bytes hold all of it. The record is decoded twice, once padded with
// zero bytes and once with 0xFF bytes: a name that comes out the same both
// times depends on the present bytes only.
std::optional<CountedString<40>> NameOfPartialRecord(std::span<const std::uint8_t> present) {
  RecordBytes padded{};
  std::copy(present.begin(), present.end(), padded.begin());
  const CountedString<40> withZeros = DeserializeRecord(padded).Name;
  std::fill(padded.begin() + static_cast<std::ptrdiff_t>(present.size()), padded.end(), std::uint8_t{0xFF});
  const CountedString<40> withOnes = DeserializeRecord(padded).Name;
  if (withZeros != withOnes) return std::nullopt;
  return withZeros;
}

}  // namespace

std::size_t RecordCountOfSize(std::uintmax_t fileSize) {
  if (fileSize <= kHeaderSize) return 0;
  return static_cast<std::size_t>((fileSize - kHeaderSize) / kRecordSize);
}

LibraryContents ReadLibraryBytes(std::span<const std::uint8_t> bytes) {
  LibraryContents contents;
  contents.Readable = true;
  contents.FileSize = bytes.size();
  contents.Header = ReadHeader(bytes, contents.Damage);
  if (bytes.size() <= kHeaderSize) return contents;

  const std::size_t count = RecordCountOfSize(bytes.size());
  contents.Records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::span<const std::uint8_t, kRecordSize> stored(bytes.data() + kHeaderSize + i * kRecordSize,
                                                             kRecordSize);
    std::vector<std::string> overlong;
    contents.Records.push_back(DeserializeRecord(stored, &overlong));
    if (!overlong.empty()) {
      contents.Damage.push_back({LibraryProblem::kOverlongString, i + 1, std::move(overlong), 0});
    }
  }

  const std::size_t rest = (bytes.size() - kHeaderSize) % kRecordSize;
  if (rest != 0) {
    contents.PartialRecordBytes = rest;
    contents.PartialRecordName = NameOfPartialRecord(bytes.last(rest));
    contents.Damage.push_back({LibraryProblem::kPartialRecord, count + 1, {}, rest});
  }
  return contents;
}

LibraryContents ReadLibrary(const std::string& path) {
  LibraryContents unreadable;
  auto fail = [&unreadable](std::string reason) {
    unreadable.Damage.push_back({LibraryProblem::kUnreadable, 0, {std::move(reason)}, 0});
    return unreadable;
  };

  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) return fail("no such file");
  if (!std::filesystem::is_regular_file(status)) return fail("not a regular file");

  std::ifstream file(path, std::ios::binary);
  if (!file) return fail("it cannot be opened");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return fail("reading failed");
  return ReadLibraryBytes(bytes);
}

}  // namespace dat2vlb
