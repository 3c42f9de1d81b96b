#pragma once
// ResourceRefreshHold: holds back the resource refreshes of the elements of a tree being built, so that
// adding a resource or a child to them walks nothing below; finish() then does the refreshes they asked
// for, each element once, each tree from the highest element that asked. A tree of E elements costs E
// look-ups, however many resources and children were added to it in whatever order. The held elements
// must outlive the hold.

#include <functional>
#include <vector>

namespace platform::ui {

class Element;

class ResourceRefreshHold {
 public:
  ResourceRefreshHold() = default;
  // Lets go of every held element without refreshing it (a build that failed drops them).
  ~ResourceRefreshHold();
  ResourceRefreshHold(const ResourceRefreshHold&) = delete;
  ResourceRefreshHold& operator=(const ResourceRefreshHold&) = delete;

  // From now until finish() or release(), the element's refresh_resources() only notes that it was
  // asked for. An element held already (by an enclosing build) stays with that hold.
  void hold(Element& element);

  // What finish() calls, inside the handler of a failure, with the element whose refresh failed; it may
  // throw a failure of its own in place of the one handled.
  using FailureHandler = std::function<void(const Element&)>;
  // Lets go of every held element, then refreshes, in the order they were held, each element that asked
  // for a refresh and was not reached by an earlier one, with its logical descendants. A failure ends
  // the refreshes; every element is let go of all the same.
  void finish(const FailureHandler& failed_at = {});
  // Lets go of every held element without refreshing it.
  void release() noexcept;

 private:
  static void refresh_below(Element& element, const FailureHandler& failed_at);

  std::vector<Element*> held_;
};

}  // namespace platform::ui
