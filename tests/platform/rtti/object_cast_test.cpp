#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/rtti/rtti.h"

namespace platform::rtti {
namespace {

class Named {
 public:
  virtual ~Named() = default;
  virtual int code() const = 0;

 private:
  [[maybe_unused]] int padding_ = 0;  // keeps the interface away from offset zero in the classes below
};

class Counted {
 public:
  virtual ~Counted() = default;
  long count = 7;
};

// The interfaces sit at other offsets in each class, so a remembered offset of one class would be wrong
// for the other.
class Shelf : public Object, public Named {
 public:
  int code() const override { return 1; }
};

class Crate : public Counted, public Object, public Named {
 public:
  int code() const override { return 2; }
};

class BigCrate final : public Crate {
 public:
  int code() const override { return 3; }
};

class Plain : public Object {};

// One of many classes, each with the interface at an offset of its own (the padding differs).
template <int N>
class Stacked : public Object, public Counted, public Named {
 public:
  int code() const override { return N; }

 private:
  [[maybe_unused]] char padding_[static_cast<std::size_t>(N) + 1] = {};
};

template <int... N>
std::vector<std::shared_ptr<Object>> stacked(std::integer_sequence<int, N...>) {
  return {std::make_shared<Stacked<N>>()...};
}

// More dynamic types than a target keeps slots for: the rest are remembered elsewhere, every answer
// stays right, also read by several threads at once while they are being learnt.
TEST(ObjectCastTest, ATargetMetByManyDynamicTypesStillAnswersRight) {
  const auto objects = stacked(std::make_integer_sequence<int, 48>());
  auto check_all = [&objects] {
    bool right = true;
    for (int round = 0; round < 3; ++round) {
      for (const auto& object : objects) {
        Object* base = object.get();
        right = right && object_cast<Named>(base) == dynamic_cast<Named*>(base) &&
                object_cast<Counted>(base) == dynamic_cast<Counted*>(base) &&
                object_cast<Crate>(base) == nullptr;
      }
    }
    return right;
  };
  std::vector<std::thread> threads;
  std::vector<char> results(4, 0);
  for (auto& result : results) {
    threads.emplace_back([&result, &check_all] { result = check_all() ? 1 : 0; });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(results, std::vector<char>(4, 1));
  EXPECT_TRUE(check_all());
  EXPECT_EQ(object_cast<Named>(objects[40].get())->code(), 40);
}

// Each object cast twice (the second answer comes from what the first learnt), against dynamic_cast.
TEST(ObjectCastTest, AnswersAsDynamicCastDoesForEveryDynamicTypeAndTarget) {
  std::vector<std::shared_ptr<Object>> objects{std::make_shared<Shelf>(), std::make_shared<Crate>(),
                                               std::make_shared<BigCrate>(), std::make_shared<Plain>()};
  for (int round = 0; round < 2; ++round) {
    for (const auto& object : objects) {
      Object* base = object.get();
      EXPECT_EQ(object_cast<Named>(base), dynamic_cast<Named*>(base));
      EXPECT_EQ(object_cast<Counted>(base), dynamic_cast<Counted*>(base));
      EXPECT_EQ(object_cast<Crate>(base), dynamic_cast<Crate*>(base));
      EXPECT_EQ(object_cast<BigCrate>(base), dynamic_cast<BigCrate*>(base));
      const Object* constant = base;
      EXPECT_EQ(object_cast<const Named>(constant), dynamic_cast<const Named*>(constant));
    }
  }
  EXPECT_EQ(object_cast<Named>(objects[2].get())->code(), 3);
  EXPECT_EQ(object_cast<Counted>(objects[1].get())->count, 7);
}

TEST(ObjectCastTest, NoneStaysNone) {
  Object* none = nullptr;
  EXPECT_EQ(object_cast<Named>(none), nullptr);
  EXPECT_EQ(object_pointer_cast<Named>(std::shared_ptr<Object>()), nullptr);
}

TEST(ObjectCastTest, TheSharedFormSharesOwnership) {
  std::shared_ptr<Object> object = std::make_shared<Crate>();
  auto named = object_pointer_cast<Named>(object);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named.get(), dynamic_cast<Named*>(object.get()));
  EXPECT_EQ(object.use_count(), 2);
  EXPECT_EQ(object_pointer_cast<Crate>(std::shared_ptr<Object>(std::make_shared<Plain>())), nullptr);
}

// Each thread learns on its own; answers agree across threads.
TEST(ObjectCastTest, OtherThreadsGetTheSameAnswers) {
  auto crate = std::make_shared<BigCrate>();
  Object* base = crate.get();
  Named* here = object_cast<Named>(base);
  Named* there = nullptr;
  Counted* counted = nullptr;
  std::thread([&] {
    there = object_cast<Named>(base);
    counted = object_cast<Counted>(base);
  }).join();
  EXPECT_EQ(here, there);
  EXPECT_EQ(counted, dynamic_cast<Counted*>(base));
}

// Typed reads of values go through the same casts.
TEST(ObjectCastTest, ValuesReadAsInterfacesAndFailForOtherKinds) {
  Value value(std::shared_ptr<Object>(std::make_shared<Shelf>()));
  auto named = value.as<std::shared_ptr<Named>>();
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->code(), 1);
  EXPECT_THROW((void)value.as<std::shared_ptr<Crate>>(), InvalidCastError);
  EXPECT_THROW((void)Value(std::string("text")).as<std::shared_ptr<Named>>(), InvalidCastError);
}

}  // namespace
}  // namespace platform::rtti
