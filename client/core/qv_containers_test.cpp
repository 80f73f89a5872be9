/*
 * Pins down the edge behaviour of the stack, the data list and the list helpers: bad indexes,
 * empty or absent lists, early stops and limits. Return values matter most here, because the same
 * call can answer with an index, a count or -1 depending on how it ended. The tests share no
 * state, and each builds its own lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/hx_list_utils.h"
#include "client/core/qv_data_list.h"
#include "client/core/qv_stack.h"

namespace {

using HXFramework::ListUtils;

// ---- QVStack ----

TEST(QVStack, PopsInReverseOrderAndRefusesWhenEmpty) {
  QVStack<std::string> stack;
  stack.Push("A");
  stack.Push("B");
  // GetTop only looks: the size is still 2 afterwards.
  EXPECT_EQ(stack.GetTop(), "B");
  EXPECT_EQ(stack.GetStackSize(), 2);
  EXPECT_EQ(stack.Pop(), "B");
  EXPECT_EQ(stack.Pop(), "A");
  EXPECT_TRUE(stack.IsEmpty());
  try {
    stack.Pop();
    // Reached only when Pop returns normally; FAIL then leaves the test.
    FAIL() << "Pop on an empty stack must throw";
  } catch (const QVStackEmptyError& e) {
    EXPECT_STREQ(e.what(), "the stack is empty");
  }
  EXPECT_THROW(stack.GetTop(), QVStackEmptyError);
  // The refused Pop must not have pushed the count below zero.
  EXPECT_EQ(stack.GetStackSize(), 0);
  EXPECT_TRUE(stack.GetDataList().empty());
}

TEST(QVStack, RemoveAndSwapIgnoreBadArgumentsAndKeepTheCount) {
  int a = 0, b = 0, c = 0, stranger = 0;
  // With pointer elements, an int argument means a position and an int* means the element itself.
  QVStack<int*> stack;
  for (int* p : {&a, &b, &c}) stack.Push(p);

  // -1 and 3 lie just outside the valid positions 0 to 2, and `stranger` was never pushed.
  stack.Remove(-1);
  stack.Remove(3);
  stack.Remove(&stranger);
  EXPECT_EQ(stack.GetStackSize(), 3);
  // Swapping a position with itself is refused too, though both indexes are valid.
  EXPECT_FALSE(stack.Swap(1, 1));
  EXPECT_FALSE(stack.Swap(0, 3));
  EXPECT_FALSE(stack.Swap(-1, 0));
  EXPECT_EQ(stack.GetDataList(), (std::vector<int*>{&a, &b, &c}));

  EXPECT_TRUE(stack.Swap(0, 2));
  EXPECT_EQ(stack.GetDataList(), (std::vector<int*>{&c, &b, &a}));
  stack.Remove(&b);  // by identity
  // The literal 0 picks the index form, an exact match for int, over conversion to a null pointer.
  // The stack goes from [c, a] to [a].
  stack.Remove(0);   // by index: the bottom
  EXPECT_EQ(stack.GetDataList(), (std::vector<int*>{&a}));
  EXPECT_EQ(stack.GetStackSize(), 1);
  EXPECT_EQ(stack.Pop(), &a);
  stack.Push(&b);
  stack.Clear();
  EXPECT_TRUE(stack.IsEmpty());
}

// ---- QVDataList ----

// A derived list, as the task list is: Replace(data, filter) must reach the
// override of Add through Replace(data, index).
class CountingList : public QVDataList<std::string> {
 public:
  // Counts the calls that arrive through virtual dispatch, then leaves the storing to the base.
  int32_t Add(std::string data) override {
    ++adds;
    return QVDataList::Add(std::move(data));
  }
  int adds = 0;
};

TEST(QVDataList, ReplaceByIndexAndByFilter) {
  CountingList list;
  for (const char* s : {"a", "b", "c"}) list.Add(s);
  list.adds = 0;

  // Index 5 is past the end of three elements, so "x" lands at position 3 and the result is 4.
  EXPECT_EQ(list.Replace("x", 5), 4);  // appended: the new count, not a position
  EXPECT_EQ(list.adds, 1);
  EXPECT_EQ(list[3], "x");
  // Within range the result is the replaced position, so a caller can't tell it from an append by
  // the number alone.
  EXPECT_EQ(list.Replace("B", 1), 1);
  // Only an index past the end appends; a negative one throws.
  EXPECT_THROW(list.Replace("bad", -1), std::out_of_range);
  EXPECT_THROW(list.Item(4), std::out_of_range);
  EXPECT_THROW(list[-1], std::out_of_range);

  // Without a match the filter form appends nothing and answers -1.
  EXPECT_EQ(list.Replace("none", [](const std::string& s) { return s == "zz"; }), -1);
  list.Add("x");  // [a, B, c, x, x]
  // Only the first match changes, at position 3, leaving [a, B, c, y, x].
  EXPECT_EQ(list.Replace("y", [](const std::string& s) { return s == "x"; }), 3);
  EXPECT_EQ(list.FindAll([](const std::string& s) { return s == "x" || s == "y"; }),
            (std::vector<std::string>{"y", "x"}));
  // "B", "c", "y" and "x" all pass the filter; the earliest in the list wins.
  EXPECT_EQ(list.FindOne([](const std::string& s) { return s.size() == 1 && s != "a"; }), "B");
  EXPECT_EQ(list.FindOne([](const std::string& s) { return s == "q"; }), std::nullopt);
  EXPECT_TRUE(list.Remove("y"));
  EXPECT_FALSE(list.Remove("y"));
  EXPECT_EQ(list.count(), 4);
}

TEST(QVDataList, ActionStopsAtFalseFromEitherEnd) {
  QVDataList<std::string> list;
  EXPECT_EQ(list.Action([](const std::string&, int32_t) { return true; }), 0);
  EXPECT_EQ(list.ActionD([](const std::string&, int32_t) { return true; }), 0);
  for (const char* s : {"a", "b", "c"}) list.Add(s);

  std::string seen;
  auto stopAtB = [&](const std::string& s, int32_t) {
    seen += s;
    return s != "b";
  };
  // The refusing element has been shown to the callback before the walk ends, and its index, 1, is
  // the result.
  EXPECT_EQ(list.Action(stopAtB), 1);
  EXPECT_EQ(seen, "ab");
  seen.clear();
  // From the back the result isn't the stopping index: "b" stands at 1, yet the answer is 2.
  EXPECT_EQ(list.ActionD(stopAtB), 2);
  EXPECT_EQ(seen, "cb");
  EXPECT_EQ(list.Action([](const std::string&, int32_t) { return true; }), 3);
}

// ---- ListUtils ----

TEST(ListUtils, FindAllTellsNoListFromNoMatchAndHonoursMaxCount) {
  const std::vector<int> empty;
  const std::vector<int> five{1, 2, 3, 4, 5};
  auto any = [](const int&, int32_t) { return true; };
  auto none = [](const int&, int32_t) { return false; };

  // The type is spelled out because nullptr gives the compiler nothing to deduce it from. An
  // absent list and an empty one both give nullopt, while a filled list without a match gives an
  // empty vector.
  EXPECT_EQ(ListUtils::FindAll<int>(nullptr, any, 0), std::nullopt);
  EXPECT_EQ(ListUtils::FindAll(&empty, any, 0), std::nullopt);
  EXPECT_EQ(ListUtils::FindAll(&five, none, 0), std::vector<int>{});
  EXPECT_EQ(ListUtils::FindAll(&five, any, 2), (std::vector<int>{1, 2}));
  // A maxCount of 0 means no limit.
  EXPECT_EQ(ListUtils::FindAll(&five, any, 0), five);
  EXPECT_EQ(ListUtils::FindOne(&five, [](const int& v, int32_t) { return v > 3; }), 4);
  EXPECT_EQ(ListUtils::FindOne(&five, none), std::nullopt);
  EXPECT_EQ(ListUtils::FindOne(&empty, any), std::nullopt);
}

TEST(ListUtils, AbsentElementsAreNeverShownToCallbacks) {
  auto a = std::make_shared<int>(1), b = std::make_shared<int>(2);
  const std::vector<std::shared_ptr<int>> list{nullptr, a, nullptr, b};
  std::vector<int32_t> indexes;
  auto record = [&](const std::shared_ptr<int>& p, int32_t i) {
    EXPECT_NE(p, nullptr);
    indexes.push_back(i);
    return true;
  };
  EXPECT_EQ(ListUtils::FindAll(&list, record, 0)->size(), 2u);
  // Going forward, a full walk answers with the list's size, 4, skipped nulls included; ActionD
  // below answers 2 for the same list.
  EXPECT_EQ(ListUtils::Action(&list, record, 0), 4);
  EXPECT_EQ(ListUtils::ActionD(&list, record, 0), 2);
  // Skipped nulls don't shift the indexes: the callback gets real positions, 1 and 3. The pairs
  // come from FindAll, Action and ActionD in turn, the last one reversed.
  EXPECT_EQ(indexes, (std::vector<int32_t>{1, 3, 1, 3, 3, 1}));
}

// Covers the overloads that take a filter object instead of a lambda.
class IsX : public ListUtils::IFilter<std::string> {
 public:
  bool check(const std::string& s, int32_t) override { return s == "x"; }
};

TEST(ListUtils, RemoveAllThroughAnInterface) {
  IsX isX;
  struct Case {
    int32_t maxCount;
    std::vector<std::string> left;
  };
  // 0 removes every match, 1 stops after one "x", and 5 exceeds the two matches without harm.
  for (const Case& c : {Case{0, {"y"}}, Case{1, {"x", "y"}}, Case{5, {"y"}}}) {
    std::vector<std::string> list{"x", "x", "y"};
    ListUtils::RemoveAll(&list, isX, c.maxCount);
    EXPECT_EQ(list, c.left) << "maxCount " << c.maxCount;
  }
  ListUtils::RemoveAll<std::string>(nullptr, isX, 0);  // an absent list is fine
  const std::vector<std::string> list{"a", "x"};
  EXPECT_EQ(ListUtils::FindOne(&list, isX), "x");
}

TEST(ListUtils, ActionAndActionDStopRules) {
  const std::vector<int> four{10, 20, 30, 40};
  std::vector<int32_t> calls;
  auto always = [&](const int&, int32_t i) {
    calls.push_back(i);
    return true;
  };
  // maxCount 1 ends after the element at index 1.
  EXPECT_EQ(ListUtils::Action(&four, always, 1), 1);
  EXPECT_EQ(calls, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(ListUtils::Action(&four, always, 0), 4);
  // Stops at 30, whose index is 2.
  EXPECT_EQ(ListUtils::Action(
                &four, [](const int& v, int32_t) { return v < 30; }, 0),
            2);
  EXPECT_EQ(ListUtils::Action<int>(nullptr, always, 0), 0);

  calls.clear();
  // maxCount 2 from the back: calls at 3 and 2, returning the index handled last.
  EXPECT_EQ(ListUtils::ActionD(&four, always, 2), 2);
  // The limit works differently by direction: 1 going forward let two calls through, and 2 going
  // backward also gives two.
  EXPECT_EQ(calls, (std::vector<int32_t>{3, 2}));
  EXPECT_EQ(ListUtils::ActionD(&four, always, 0), 4);
  // The refusal comes at 20, index 1 and the third call from the back; the result is 3.
  EXPECT_EQ(ListUtils::ActionD(
                &four, [](const int& v, int32_t) { return v > 20; }, 0),
            3);
}

TEST(ListUtils, Compare) {
  EXPECT_EQ(ListUtils::compare(2, 3), -1);
  EXPECT_EQ(ListUtils::compare(3, 3), 0);
  EXPECT_EQ(ListUtils::compare(4, 3), 1);
  EXPECT_EQ(ListUtils::compare(3.5f, 2.0f), 1);
  EXPECT_EQ(ListUtils::compare(2.0f, 2.0f), 0);
  // Comparisons with NaN are false, and the answer is -1 whichever side it is on. Such values
  // therefore have no consistent order, and sorting by this result can't be relied on for them.
  EXPECT_EQ(ListUtils::compare(NAN, 1.0f), -1);
  EXPECT_EQ(ListUtils::compare(1.0f, NAN), -1);
}

}  // namespace
