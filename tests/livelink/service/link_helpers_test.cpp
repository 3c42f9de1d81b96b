// The link's small helpers: the cyclic selector and the error text it reports.

#include <gtest/gtest.h>

#include <stdexcept>

#include "livelink/service/round_robin_selector.h"
#include "livelink/start/exception_text.h"
#include "platform/errors/errors.h"

namespace varrowick::livelink {
namespace {

TEST(RoundRobinSelectorTest, HandsOutTheItemsInTurnAndRefusesAnEmptyList) {
  RoundRobinSelector<int> selector({1, 2, 3});
  std::vector<int> seen;
  // Seven calls on three items pass the end twice, so the fourth and the seventh both give 1
  // again.
  for (int i = 0; i < 7; ++i) {
    seen.push_back(selector.Next());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));

  try {
    // The refusal comes from the constructor, so no call to Next is needed to see it.
    RoundRobinSelector<int> empty({});
    FAIL() << "an empty selector was made";
  } catch (const platform::InvalidOperationError& error) {
    EXPECT_EQ(error.what(), RoundRobinSelector<int>::kEmptyMessage);
  }
}

TEST(ExceptionTextTest, GivesTheMessageOrTheInvokedMembersOwnMessage) {
  EXPECT_EQ(ExceptionText(std::make_exception_ptr(std::runtime_error("plain"))), "plain");

  std::exception_ptr wrapped;
  try {
    // The wrapper is made inside the catch block and takes no argument: it can only pick up the
    // inner exception while that one is still being handled.
    try {
      throw std::invalid_argument("the member's own failure");
    } catch (...) {
      throw platform::TargetInvocationError();
    }
  } catch (...) {
    wrapped = std::current_exception();
  }
  EXPECT_EQ(ExceptionText(wrapped), "the member's own failure");
  // A null pointer holds no exception and gives an empty text.
  EXPECT_EQ(ExceptionText(nullptr), "");
}

}  // namespace
}  // namespace varrowick::livelink
