#include "bodies/ephemeris_files_lookup.h"

#include <algorithm>

namespace dat2vlb::detail {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool IsRegularFile(const std::string& path) { return platform::KindOfPath(path) == platform::PathKind::kRegularFile; }

// The same directory, changed last at the same moment.
bool SameMoment(const platform::DirectoryStamp& a, const platform::DirectoryStamp& b) {
  return a.identity == b.identity && a.changedSeconds == b.changedSeconds &&
         a.changedNanoseconds == b.changedNanoseconds;
}

// The names in `directory` ("" for the current one), read again only when
// the directory has changed since they were last read. Within one file
// search (`search`, 0 for none) a directory is checked for changes once.
const std::vector<std::string>* NamesIn(std::vector<DirectoryListing>& listings, const std::string& directory,
                                        unsigned long long search) {
  const std::string_view path = directory.empty() ? std::string_view(".") : std::string_view(directory);
  DirectoryListing* listing = nullptr;
  for (DirectoryListing& known : listings) {
    if (known.path == path) listing = &known;
  }
  if (listing != nullptr && search != 0 && listing->checkedInSearch == search) {
    return listing->stamp ? &listing->names : nullptr;
  }
  if (listing == nullptr) {
    listing = &listings.emplace_back();
    listing->path = path;
  }
  listing->checkedInSearch = search;
  const std::optional<platform::DirectoryStamp> stamp = platform::StampOfDirectory(listing->path);
  listing->vouched = stamp && listing->stamp && listing->stamp->reliable && *stamp == *listing->stamp;
  if (listing->vouched) return &listing->names;
  int error = 0;
  std::vector<std::string> names;
  if (!stamp || !platform::ListDirectory(listing->path, names, error)) {
    if (listing->stamp) ++listing->readings;
    listing->stamp.reset();
    listing->names.clear();
    return nullptr;
  }
  // Read again because its stamp cannot vouch for it (changed moments ago):
  // the same names under the same stamp are no change.
  const bool unchanged = listing->stamp && SameMoment(*listing->stamp, *stamp) && names == listing->names;
  if (!unchanged) ++listing->readings;
  listing->stamp = stamp;
  listing->names = std::move(names);
  return &listing->names;
}

// The directory part of `path` ("" or "dir/").
std::string HeadOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The listing of `head`, checked for changes in this search.
const DirectoryListing* CheckedListing(std::vector<DirectoryListing>& listings, const std::string& head,
                                       unsigned long long search) {
  NamesIn(listings, head, search);
  const std::string_view path = head.empty() ? std::string_view(".") : std::string_view(head);
  for (const DirectoryListing& listing : listings) {
    if (listing.path == path) return &listing;
  }
  return nullptr;
}

// Is `found` still the answer: has none of its directories been read again?
// `vouched` tells whether all their stamps vouched for their names.
bool StillFound(FileLookupCache& cache, const FoundFile& found, unsigned long long search, bool& vouched) {
  vouched = true;
  for (const auto& [head, readings] : found.readings) {
    const DirectoryListing* listing = CheckedListing(cache.listings, head, search);
    if (listing == nullptr || listing->readings != readings) return false;
    vouched = vouched && listing->vouched;
  }
  return true;
}

// The path of the regular file that `path` names, with the file name as it
// is spelt in its directory.
std::optional<std::string> MatchExistingFile(const std::string& path, std::vector<DirectoryListing>& listings,
                                             unsigned long long search) {
  const std::size_t slash = path.rfind('/');
  const std::string head = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
  if (fileName.empty()) return std::nullopt;
  if (platform::FileNamesIgnoreCase()) {
    // The system matches the name itself and tells how it is spelt.
    if (!IsRegularFile(path)) return std::nullopt;
    return head + platform::StoredName(path).value_or(fileName);
  }
  const std::vector<std::string>* names = NamesIn(listings, head, search);
  if (names == nullptr) return std::nullopt;
  std::optional<std::string> best;
  for (const std::string& entryName : *names) {
    if (!EqualIgnoringCase(entryName, fileName)) continue;
    if (entryName == fileName && IsRegularFile(path)) return path;
    if (best && std::string_view(entryName) >= std::string_view(*best).substr(head.size())) continue;
    std::string candidate = head + entryName;
    if (IsRegularFile(candidate)) best = std::move(candidate);
  }
  return best;
}

}  // namespace

std::optional<std::string> FirstExistingFile(FileLookupCache& cache, std::span<const std::string> candidates,
                                             bool newSearch) {
  const unsigned long long search = newSearch || cache.searches == 0 ? ++cache.searches : cache.searches;
  cache.lastAnswerVouched = false;
  if (platform::FileNamesIgnoreCase()) {
    // The system finds the files itself: nothing is kept.
    for (const std::string& candidate : candidates) {
      if (auto found = MatchExistingFile(candidate, cache.listings, search)) return found;
    }
    return std::nullopt;
  }
  FoundFile* known = nullptr;
  for (FoundFile& found : cache.found) {
    if (std::equal(found.candidates.begin(), found.candidates.end(), candidates.begin(), candidates.end())) {
      known = &found;
    }
  }
  bool vouched = false;
  if (known != nullptr && StillFound(cache, *known, search, vouched)) {
    cache.lastAnswerVouched = vouched;
    return known->file;
  }
  if (known == nullptr) {
    known = &cache.found.emplace_back();
    known->candidates.assign(candidates.begin(), candidates.end());
  }
  // Looked for afresh; the directories looked in are those of the candidates
  // up to the one found.
  known->file.reset();
  known->readings.clear();
  for (const std::string& candidate : candidates) {
    known->file = MatchExistingFile(candidate, cache.listings, search);
    const std::string head = HeadOf(candidate);
    const bool listed = std::any_of(known->readings.begin(), known->readings.end(),
                                    [&](const auto& reading) { return reading.first == head; });
    const DirectoryListing* listing = CheckedListing(cache.listings, head, search);
    if (!listed) known->readings.emplace_back(head, listing != nullptr ? listing->readings : 0);
    if (known->file) break;
  }
  return known->file;
}

bool FileExists(const std::string& path) {
  std::vector<DirectoryListing> listing;  // read afresh: nothing is kept
  return MatchExistingFile(path, listing, 0).has_value();
}

std::string DirectoryPrefix(std::string_view directory) {
  if (directory.size() < 2) return {};
  std::string prefix(directory);
  for (char& c : prefix) {
    if (c == '\\') c = '/';
  }
  if (prefix.back() != '/') prefix.push_back('/');
  return prefix;
}

}  // namespace dat2vlb::detail
