/*
 * Checks a plain singleton that is built on first access and then gets one OnCreate call. The
 * instance is already reachable while OnCreate runs, and it stays in place even if OnCreate
 * throws. Instances and counters last for the whole process, so each test has a type of its own.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/storage/Singleton.h"

namespace daifugo {
namespace {

struct Counted : Singleton<Counted> {
  static inline int created = 0;
  static inline int onCreateCalls = 0;
  static inline Counted* seenInsideOnCreate = nullptr;
  Counted() { ++created; }
  void OnCreate() override {
    ++onCreateCalls;
    // If the instance were published only after OnCreate, this call would start a second creation
    // from within the first.
    seenInsideOnCreate = &instance();  // re-entrant access must not make a second one
  }
};

TEST(Singleton, MadeOnceOnFirstAccessAndVisibleInsideOnCreate) {
  EXPECT_FALSE(Counted::HasInstance());
  Counted& first = Counted::instance();
  Counted& second = Counted::instance();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(Counted::created, 1);
  EXPECT_EQ(Counted::onCreateCalls, 1);
  EXPECT_EQ(Counted::seenInsideOnCreate, &first);
}

struct Failing : Singleton<Failing> {
  static inline int onCreateCalls = 0;
  void OnCreate() override {
    ++onCreateCalls;
    throw std::runtime_error("broken");
  }
};

TEST(Singleton, OnCreateErrorReachesFirstCallerAndIsNotRetried) {
  EXPECT_THROW(Failing::instance(), std::runtime_error);
  // The first call threw, yet this one returns the object without running OnCreate again, so later
  // callers get an instance whose set-up was cut short.
  Failing& kept = Failing::instance();
  EXPECT_EQ(&kept, &Failing::instance());
  EXPECT_EQ(Failing::onCreateCalls, 1);
}

}  // namespace
}  // namespace daifugo
