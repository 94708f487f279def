// The stream buffer that takes the text of the C++ streams to the console
// output of the platform.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "support/temp_file.h"
#include "ui/console_text.h"

namespace dat2vlb {
namespace {

std::string ContentsOf(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, got);
  std::fseek(file, 0, SEEK_END);  // writing goes on at the end
  return text;
}

TEST(ConsoleStreamBuffer, PassesEverythingOnInOrderAtAFlush) {
  const dat2vlb::testing::TempFile file;
  ASSERT_NE(file.get(), nullptr);
  ConsoleStreamBuffer buffer(file.get());
  std::ostream out(&buffer);
  out << "Библиотека " << 42 << '\n';
  EXPECT_EQ(ContentsOf(file.get()), "");  // held until a flush
  out.flush();
  EXPECT_EQ(ContentsOf(file.get()), "Библиотека 42\n");
}

TEST(ConsoleStreamBuffer, AFullBufferIsWrittenWithoutSplittingACharacter) {
  const dat2vlb::testing::TempFile file;
  ASSERT_NE(file.get(), nullptr);
  std::string text;
  {
    ConsoleStreamBuffer buffer(file.get());
    std::ostream out(&buffer);
    // Two-byte characters and an odd number of one-byte ones, so that the
    // buffer fills in the middle of a character somewhere.
    for (int i = 0; i < 12000; ++i) {
      const std::string piece = i % 3 == 0 ? "Ж" : (i % 3 == 1 ? "a" : "ЯЯ");
      text += piece;
      out << piece;
    }
    // Some of it went out already, in whole characters.
    const std::string early = ContentsOf(file.get());
    EXPECT_FALSE(early.empty());
    EXPECT_EQ(text.compare(0, early.size(), early), 0);
    EXPECT_NE(static_cast<unsigned char>(text[early.size()]) & 0xC0, 0x80);
  }  // the rest at the end
  EXPECT_EQ(ContentsOf(file.get()), text);
}

}  // namespace
}  // namespace dat2vlb
