// The development host's kept frame buffers: a buffer shared as a frame comes back once its last copy
// goes, even after the host that shared it has gone, and no more than kKept are kept.

#include "tools/devhost/spare_buffers.h"

#include <gtest/gtest.h>

#include <vector>

namespace varrowick::devhost {
namespace {

using Frame = std::shared_ptr<const livelink::FrameBytes>;

TEST(SpareBuffersTest, ASharedBufferComesBackOnceItsLastCopyGoesAndAtMostKKeptAreKept) {
  auto buffers = SpareBuffers::create();
  Frame frame = buffers->share(buffers->take());
  const auto* const shared = frame.get();
  Frame copy = frame;
  frame.reset();
  EXPECT_EQ(buffers->kept(), 0u) << "a copy still holds it";
  copy.reset();
  ASSERT_EQ(buffers->kept(), 1u);
  EXPECT_EQ(buffers->take().get(), shared);

  std::vector<Frame> frames;
  for (std::size_t i = 0; i < SpareBuffers::kKept + 3; ++i) {
    frames.push_back(buffers->share(buffers->take()));
  }
  frames.clear();
  EXPECT_EQ(buffers->kept(), SpareBuffers::kKept);
}

TEST(SpareBuffersTest, AFrameOutlivesTheHostThatSharedItAndThePoolGoesWithItsLastFrame) {
  auto buffers = SpareBuffers::create();
  const std::weak_ptr<SpareBuffers> pool = buffers;
  Frame frame = buffers->share(std::make_unique<livelink::FrameBytes>(65536, 0x2A));
  buffers.reset();
  ASSERT_FALSE(pool.expired()) << "the frame keeps the pool its buffer goes back to";
  EXPECT_EQ(frame->size(), 65536u);
  frame.reset();
  EXPECT_TRUE(pool.expired());
}

}  // namespace
}  // namespace varrowick::devhost
