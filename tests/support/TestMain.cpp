// The main of every test program: GoogleTest's own, with the process-wide registrations
// reset between the cases.
#include <gtest/gtest.h>

#include "RegistrationsReset.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new daifugo::testing::RegistrationsReset);
  return RUN_ALL_TESTS();
}
