// A small JSON reader for the tests of vlbdump's --json output: objects,
// arrays, strings (with \" \\ \/ \b \f \n \r \t and \u00XX escapes), numbers,
// true, false and null. Numbers keep their text, so that a test can read them
// back as exactly the float or double they were written from.
#pragma once

#include <charconv>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dat2vlb::testing {

// Reads a JSON text by recursive descent into a tree of Json values that tests query by key or
// index. JsonParser moves one position through the text: Value looks at the next character and
// hands over to the reader for that kind, and Array and Object call Value again for their
// contents. Any failure returns false up the whole chain, and Parse then gives nothing rather than
// a partial tree. The tree owns its strings, so it may outlive the text it was read from.
struct Json {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  std::string text;  // a string's characters, or a number's text
  std::vector<Json> items;
  std::map<std::string, Json> members;
  // Keys as they were written, since the map above sorts them.
  std::vector<std::string> memberOrder;

  // A missing key gives a shared null value, so chained lookups need no checks. Use Has to tell a
  // missing member from one that is null.
  const Json& operator[](const std::string& key) const {
    static const Json kMissing;
    const auto it = members.find(key);
    return it == members.end() ? kMissing : it->second;
  }
  // Throws std::out_of_range past the end, unlike the lookup by key.
  const Json& operator[](std::size_t i) const { return items.at(i); }
  bool Has(const std::string& key) const { return members.count(key) != 0; }

  double Number() const { return As<double>(); }
  float Single() const { return As<float>(); }
  long long Integer() const { return As<long long>(); }

  // Converts the text straight to T, so a float is not rounded through double first. Text that
  // does not start with a number gives 0, and Integer stops at a point: "1.5" gives 1.
  template <typename T>
  T As() const {
    T value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }
};

class JsonParser {
 public:
  // Keeps only a view, so the text must live until Parse returns. The position is not reset, so a
  // parser serves for one Parse.
  explicit JsonParser(std::string_view text) : text_(text) {}

  // The value of the whole text; nothing when it is not one JSON value.
  std::optional<Json> Parse() {
    Json value;
    if (!Value(value)) return std::nullopt;
    SkipSpace();
    if (pos_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void SkipSpace() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t')) {
      ++pos_;
    }
  }
  bool Take(char c) {
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Moves on only when the word matches, so the caller can try the next one. What follows is not
  // checked here: "truex" is refused when the caller meets the x.
  bool Word(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  bool Value(Json& out) {
    SkipSpace();
    if (pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    if (c == '{') return Object(out);
    if (c == '[') return Array(out);
    if (c == '"') {
      out.kind = Json::Kind::kString;
      return String(out.text);
    }
    // Nothing to set, because a new Json is already null.
    if (Word("null")) return true;
    for (const bool truth : {true, false}) {
      if (Word(truth ? "true" : "false")) {
        out.kind = Json::Kind::kBool;
        out.boolean = truth;
        return true;
      }
    }
    return Number(out);
  }

  bool Number(Json& out) {
    const std::size_t start = pos_;
    // Takes the longest run of number characters without checking their order; from_chars must
    // then use up all of it. "1-2" is taken whole, but from_chars stops after the 1 and the value
    // is refused.
    while (pos_ < text_.size() && std::string_view("+-0123456789.eE").find(text_[pos_]) != std::string_view::npos) {
      ++pos_;
    }
    // Also ends the search for any character that starts no JSON value.
    if (pos_ == start) return false;
    out.kind = Json::Kind::kNumber;
    out.text = std::string(text_.substr(start, pos_ - start));
    double check = 0;
    const auto result = std::from_chars(out.text.data(), out.text.data() + out.text.size(), check);
    return result.ec == std::errc{} && result.ptr == out.text.data() + out.text.size();
  }

  bool String(std::string& out) {
    ++pos_;  // the opening quote
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      // The cast keeps bytes from 0x80 up from counting as negative where char is signed, so UTF-8
      // text passes through.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return false;
      const char e = text_[pos_++];
      switch (e) {
        case '"':
        case '\\':
        case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          if (pos_ + 4 > text_.size()) return false;
          unsigned code = 0;
          const auto hex = text_.substr(pos_, 4);
          const auto result = std::from_chars(hex.data(), hex.data() + 4, code, 16);
          if (result.ptr != hex.data() + 4 || code >= 0x80) return false;  // vlbdump escapes controls only
          out += static_cast<char>(code);
          pos_ += 4;
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  bool Array(Json& out) {
    out.kind = Json::Kind::kArray;
    ++pos_;
    // The empty array is settled here, because after this point a value must follow. That refuses
    // "[1,]": after the comma Value meets the bracket and fails.
    if (Take(']')) return true;
    do {
      Json item;
      if (!Value(item)) return false;
      out.items.push_back(std::move(item));
    } while (Take(','));
    return Take(']');
  }

  bool Object(Json& out) {
    out.kind = Json::Kind::kObject;
    ++pos_;
    if (Take('}')) return true;
    do {
      SkipSpace();
      // String skips its first character unseen, so the quote must be checked before the call.
      if (pos_ >= text_.size() || text_[pos_] != '"') return false;
      std::string key;
      if (!String(key) || !Take(':')) return false;
      Json value;
      if (!Value(value)) return false;
      if (out.members.count(key)) return false;  // a key twice is a fault of the writer
      out.memberOrder.push_back(key);
      out.members.emplace(key, std::move(value));
    } while (Take(','));
    // Reached when no comma follows a member; anything but the closing brace fails.
    return Take('}');
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace dat2vlb::testing
