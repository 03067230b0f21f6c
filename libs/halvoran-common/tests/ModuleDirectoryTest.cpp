#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "libs/halvoran-common/src/CalcDiff.h"
#include "libs/halvoran-common/src/ModuleDirectory.h"

namespace HALVORAN_COMMON {
namespace {

TEST(ModuleDirectory, IsTheFolderOfTheProgramThatHoldsTheCode) {
  EXPECT_EQ(GetCurrentModuleDirectoryPath(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

TEST(CalcDiff, KeepsWhatTheOtherListLacksInItsOwnOrder) {
  const auto sameTens = [](int a, int b) { return a / 10 == b / 10; };
  const std::vector<int> previous{31, 10, 22, 11};
  EXPECT_EQ(CalcDiff(previous, {12, 40}, sameTens), (std::vector{31, 22}));
  EXPECT_EQ(CalcDiff(previous, {}, sameTens), previous);
  EXPECT_EQ(CalcDiff({}, previous, sameTens), std::vector<int>{});
}

}  // namespace
}  // namespace HALVORAN_COMMON
