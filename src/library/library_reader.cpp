/*
 * Reads a chart library back from memory or from a file, noting damage instead of giving up on it.
 * A LibrarySource supplies bytes by offset, so the reader works the same over either origin.
 * Construction reads the header, derives the number of whole records from the size and examines
 * any incomplete record at the end. Records themselves are fetched and decoded one by one when
 * ReadRecord asks for them, in whatever order the caller likes.
 */
#include "library/library_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <string_view>

#include "library/library_file.h"
#include "platform/files.h"

namespace dat2vlb::detail {

namespace {

// Header layout: signature, title, three passwords.
constexpr std::size_t kHeaderSize = kLibraryHeaderSize;
constexpr std::string_view kSignature = kLibrarySignature;
constexpr std::size_t kSignatureSize = kSignature.size();
constexpr std::size_t kTitleOffset = 4;
// Each string takes its maximum plus a length byte: 4 + 21 = 25, then steps of 11 to 36 and 47,
// ending at 58, the header size.
constexpr std::array<std::size_t, 3> kPasswordOffsets = {25, 36, 47};

// A counted string of the header, read from the bytes that are present; a
// length byte beyond the field's maximum is cut to it and the field named.
template <std::size_t Max>
CountedString<Max> HeaderString(std::span<const std::uint8_t> bytes, std::size_t offset, VlbTextField field,
                                std::vector<VlbTextField>& overlong) {
  // In a header cut off before this length byte the string comes out empty and is not reported as
  // overlong.
  if (offset >= bytes.size()) return {};
  std::size_t length = bytes[offset];
  if (length > Max) {
    length = Max;
    overlong.push_back(field);
  }
  // This second cut is for a short header and names no field. With 30 bytes present, a first
  // password of length 10 keeps 30 - 25 - 1 = 4 characters.
  length = std::min(length, bytes.size() - offset - 1);
  return CountedString<Max>(std::string_view(reinterpret_cast<const char*>(&bytes[offset + 1]), length));
}

// Decodes whatever is present even after finding damage, so several entries can result: an empty
// input yields both a short header and a wrong signature. Header damage carries record number 0,
// since records count from 1.
LibraryHeaderContents ReadHeader(std::span<const std::uint8_t> bytes, std::vector<LibraryDamage>& damage) {
  LibraryHeaderContents header;
  const auto present = bytes.first(std::min(bytes.size(), kHeaderSize));
  header.signature.assign(reinterpret_cast<const char*>(present.data()), std::min(present.size(), kSignatureSize));

  if (present.size() < kHeaderSize) {
    damage.push_back({LibraryProblem::kShortHeader, 0, {}, present.size()});
  }
  if (header.signature != kSignature) {
    damage.push_back({LibraryProblem::kWrongSignature, 0, {}, 0});
  }
  // Gathers the overlong strings so that they share one damage entry.
  std::vector<VlbTextField> overlong;
  header.title = HeaderString<20>(present, kTitleOffset, VlbTextField::kTitle, overlong);
  const VlbTextField passwords[] = {VlbTextField::kPassword1, VlbTextField::kPassword2, VlbTextField::kPassword3};
  for (std::size_t i = 0; i < kPasswordOffsets.size(); ++i) {
    header.passwords[i] = HeaderString<10>(present, kPasswordOffsets[i], passwords[i], overlong);
  }
  if (!overlong.empty()) damage.push_back({LibraryProblem::kOverlongString, 0, overlong, 0});
  return header;
}

// The name of a record of which only the first `present` bytes exist, when
// those bytes hold all of it. The record is decoded twice, once padded with
// zero bytes and once with 0xFF bytes: a name that comes out the same both
// times depends on the present bytes only.
std::optional<CountedString<40>> NameOfPartialRecord(std::span<const std::uint8_t> present) {
  // Needs at most kRecordSize bytes. The length byte sits at 42, so a name of 5 characters needs
  // 48 bytes; with 47 the last character differs between the two decodings and there is no result.
  // With 43 bytes and length 0 the result is an empty name, not none.
  RecordBytes padded{};
  std::copy(present.begin(), present.end(), padded.begin());
  const CountedString<40> withZeros = DeserializeRecord(padded).name;
  std::fill(padded.begin() + static_cast<std::ptrdiff_t>(present.size()), padded.end(), std::uint8_t{0xFF});
  const CountedString<40> withOnes = DeserializeRecord(padded).name;
  if (withZeros != withOnes) return std::nullopt;
  return withZeros;
}

// The bytes of a library in memory.
class MemorySource final : public LibrarySource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uintmax_t Size() const override { return bytes_.size(); }
  bool Read(std::uintmax_t offset, std::span<std::uint8_t> buffer) override {
    // The offset is tested first so that the subtraction cannot wrap, and the requested size is
    // never added to the offset, where a sum could overflow.
    if (offset > bytes_.size() || buffer.size() > bytes_.size() - offset) return false;
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(), buffer.begin());
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// The bytes of a library file, read where they are asked for.
class FileSource final : public LibrarySource {
 public:
  // Takes over the open file. The size is the one found at opening, so records appended later are
  // not counted.
  FileSource(platform::File file, std::uintmax_t size) : file_(std::move(file)), size_(size) {}
  std::uintmax_t Size() const override { return size_; }
  bool Read(std::uintmax_t offset, std::span<std::uint8_t> buffer) override {
    return file_.ReadAt(offset, buffer.data(), buffer.size());
  }

 private:
  platform::File file_;
  std::uintmax_t size_;
};

// A reader of nothing: the file could not be opened.
class NoSource final : public LibrarySource {
 public:
  std::uintmax_t Size() const override { return 0; }
  // Fails even for an empty buffer, which is what makes the LibraryReader constructor stop at its
  // first read.
  bool Read(std::uintmax_t, std::span<std::uint8_t>) override { return false; }
};

}  // namespace

std::size_t RecordCountOfSize(std::uintmax_t fileSize) {
  // Without this test the unsigned subtraction would wrap for a file shorter than the header. A
  // size of 4204 gives (4204 - 58) / 2023 = 2 records, with 100 bytes left over.
  if (fileSize <= kHeaderSize) return 0;
  return static_cast<std::size_t>((fileSize - kHeaderSize) / kRecordSize);
}

LibraryReader::LibraryReader(std::unique_ptr<LibrarySource> source) : source_(std::move(source)) {
  const std::uintmax_t size = source_->Size();
  summary_.readable = true;
  summary_.fileSize = size;
  std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kHeaderSize)));
  if (!source_->Read(0, head)) {
    summary_.readable = false;
    headDamage_.push_back({LibraryProblem::kUnreadable, 0, {}, 0, VlbUnreadable::kReadFailed});
    return;
  }
  summary_.header = ReadHeader(head, headDamage_);
  recordCount_ = RecordCountOfSize(size);
  if (size <= kHeaderSize) return;

  const auto rest = static_cast<std::size_t>((size - kHeaderSize) % kRecordSize);
  if (rest == 0) return;
  std::vector<std::uint8_t> partial(rest);
  summary_.partialRecordBytes = rest;
  // A failed read here only leaves the name unset; the partial record is still reported below,
  // under the number it would have had. ReadRecord refuses that number.
  if (source_->Read(size - rest, partial)) summary_.partialRecordName = NameOfPartialRecord(partial);
  partialDamage_ = LibraryDamage{LibraryProblem::kPartialRecord, recordCount_ + 1, {}, rest};
}

// The bytes are not copied, so they must outlive the reader.
LibraryReader LibraryReader::OverBytes(std::span<const std::uint8_t> bytes) {
  return LibraryReader(std::make_unique<MemorySource>(bytes));
}

LibraryReader LibraryReader::OpenFile(const std::string& path) {
  // The kind is checked before opening, so a directory or device is turned away without being
  // opened and gets its own reason.
  const platform::PathKind kind = platform::KindOfPath(path);
  if (kind == platform::PathKind::kMissing) return Unreadable(VlbUnreadable::kNoSuchFile);
  if (kind != platform::PathKind::kRegularFile) return Unreadable(VlbUnreadable::kNotARegularFile);
  platform::File file;
  if (!file.Open(path, platform::OpenMode::kRead)) return Unreadable(VlbUnreadable::kCannotOpen);
  const std::optional<std::uint64_t> size = file.Size();
  if (!size) return Unreadable(VlbUnreadable::kCannotOpen);
  return LibraryReader(std::make_unique<FileSource>(std::move(file), *size));
}

// Numbers start at 1: record 3 begins at 58 + 2 * 2023 = 4104. A number out of range and a failed
// read both give no result. Widening before the multiplication keeps large offsets from wrapping
// where std::size_t is 32 bits.
std::optional<LibraryReader::StoredRecord> LibraryReader::ReadRecord(std::size_t number) {
  if (number == 0 || number > recordCount_) return std::nullopt;
  RecordBytes stored{};
  if (!source_->Read(kHeaderSize + static_cast<std::uintmax_t>(number - 1) * kRecordSize, stored)) {
    return std::nullopt;
  }
  StoredRecord record;
  record.record = DeserializeRecord(stored, &record.overlongFields);
  return record;
}

LibraryReader LibraryReader::Unreadable(VlbUnreadable reason) {
  LibraryReader reader(std::make_unique<NoSource>());
  // The constructor has already noted a failed read; assigning replaces that entry with the real
  // reason instead of adding a second one.
  reader.headDamage_ = {{LibraryProblem::kUnreadable, 0, {}, 0, reason}};
  return reader;
}

}  // namespace dat2vlb::detail
