// Frame application: payloads decoded, rewritten and stored; one-record frames update the pages and fade
// the main page in. And the small tree helpers the class offers.

#include "livelink/update/payload_service.h"

#include <algorithm>
#include <cctype>

#include "livelink/frames/utf8_text.h"
#include "livelink/navigation/navigation_helper.h"
#include "livelink/rewriter/xml_rewriter.h"
#include "livelink/start/link_log.h"
#include "livelink/update/detail/tree_access.h"
#include "livelink/update/update_names.h"
#include "platform/errors/errors.h"
#include "platform/tasks/detached.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/pages/page.h"

namespace varrowick::livelink {

namespace ui = platform::ui;
using platform::rtti::Value;

namespace {

// Culture-invariant: record names are type names and resource paths.
std::string lowered(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because tolower accepts only that range or EOF; a UTF-8 byte of
  // 0x80 or above, passed as a negative char, would be undefined behaviour.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Expects a name that has already been through lowered(): the suffix comparison is case-sensitive,
// so "Notes.TXT" matches only as "notes.txt".
bool is_non_markup(std::string_view lowered_name) {
  return lowered_name.ends_with(update_names::kNonMarkupSuffix);
}

}  // namespace

// The map is a function-local static, so it is built on the first call and does not depend on the
// order in which source files initialise their globals. Writers go through here; callers outside
// the class get the const view from Payloads().
PayloadService::PayloadMap& PayloadService::mutable_payloads() {
  static PayloadMap payloads;
  return payloads;
}

PayloadService::TextMap& PayloadService::mutable_extra_texts() {
  static TextMap texts;
  return texts;
}

const PayloadService::PayloadMap& PayloadService::Payloads() {
  return mutable_payloads();
}

const PayloadService::TextMap& PayloadService::ExtraTexts() {
  return mutable_extra_texts();
}

void PayloadService::ApplyFrame(PeerFrameRecords& records) {
  NavigationHelper::InstallMarkupProviders();
  LinkLog::Write("applying a frame of " + std::to_string(records.size()) + " records");
  for (PeerFrameRecord& record : records) {
    LinkLog::Write(record.Name + ": " + std::to_string(record.Data.size()) + " bytes");
    // The name is kept as received before it is lowered: the payload map is keyed by the lowered
    // name, while the page update and the markup registration below use the original case.
    record.ReceivedName = record.Name;
    record.Name = lowered(record.Name);
    auto payload = std::make_shared<DecodedPayload>();
    std::string text = decode_utf8(record.Data);
    if (!is_non_markup(record.Name)) {
      // There is no catch here, unlike in Decode: an error from the rewrite ends the frame before
      // this record is stored, with the records before it already in the map.
      text = XmlRewriter::Rewrite(text, payload->RecordedValues);
    }
    payload->Text = std::move(text);
    // A later record with the same lowered name replaces the earlier entry. The map and the record
    // share one payload object.
    mutable_payloads()[record.Name] = payload;
    record.Payload = payload;
  }
  // An empty frame stops here too, so records.front() below is reached only with exactly one
  // record.
  if (records.size() != 1) {
    return;
  }
  const PeerFrameRecord& record = records.front();
  PageUpdateRequest request(*record.ReceivedName, record.Payload, record.ExtraText);
  // A rebuild that fails takes this frame's registrations back (and so does an error out of the update).
  MarkupRegistrationScope registrations;
  // Must come before Apply, which rebuilds the matching elements from the markup registered under
  // this name, and after the scope above is opened, so that the scope covers this registration.
  NavigationHelper::SetMarkupForName(*record.ReceivedName, record.Payload->Text);
  Apply(request);
  auto* application = ui::Application::current();
  auto main_page = application != nullptr ? application->main_page() : nullptr;
  if (!main_page) {
    throw platform::InvalidOperationError("there is no main page to show the update on");
  }
  // The page is made fully transparent first so that the fade has something to run from. The fade
  // is detached: this method returns without waiting for it to end.
  main_page->set_opacity(0.0);
  platform::tasks::start_detached(main_page->fade_to(1.0, kFadeLength), "fading the updated page in");
}

std::shared_ptr<DecodedPayload> PayloadService::Decode(std::span<const std::uint8_t> bytes) {
  auto payload = std::make_shared<DecodedPayload>();
  payload->Text = decode_utf8(bytes);
  try {
    // The rewrite records into a local list, and Text is assigned only once Rewrite has returned.
    // If it throws halfway, the payload keeps the plain text and an empty list, never a partly
    // filled one.
    std::vector<std::string> recorded;
    payload->Text = XmlRewriter::Rewrite(payload->Text, recorded);
    payload->RecordedValues = std::move(recorded);
  } catch (...) {
    LinkLog::Report(std::current_exception(), LinkLogLevel::Warning);
  }
  return payload;
}

std::shared_ptr<DecodedPayload> PayloadService::TryGetPayload(std::string_view name) {
  // Lowered because ApplyFrame stores under lowered names; the caller may pass any case.
  auto found = Payloads().find(lowered(name));
  return found != Payloads().end() ? found->second : nullptr;
}

std::optional<std::string> PayloadService::GetExtraText(std::string_view name) {
  // Looked up exactly as given, with no lowering: ResetProperties stores these texts under the
  // name it was passed.
  auto found = ExtraTexts().find(name);
  return found != ExtraTexts().end() ? std::optional<std::string>(found->second) : std::nullopt;
}

void PayloadService::ReloadMainPage() {
  try {
    auto* application = ui::Application::current();
    auto main_page = application != nullptr ? application->main_page() : nullptr;
    if (!main_page) {
      throw platform::InvalidOperationError("there is no main page to reload");
    }
    // The runtime type is the page's most derived class, so the replacement is built as the same
    // concrete page and not as a plain Page.
    const auto* constructor = main_page->runtime_type().parameterless_constructor();
    if (constructor == nullptr) {
      throw platform::MissingMemberError("'" + main_page->runtime_type().full_name() +
                                         "' has no parameterless constructor");
    }
    auto page = constructor->invoke({}).as<std::shared_ptr<ui::Page>>();
    if (!page) {
      throw platform::InvalidCastError("the new main page is no page");
    }
    // Reached only after the new page has been built and checked, so each failure above leaves the
    // current page in place.
    application->set_main_page(std::move(page));
  } catch (...) {
    LinkLog::Report(std::current_exception(), LinkLogLevel::Error);
  }
}

// Climbs until a parent comes back empty. An element without a parent is its own root.
Value PayloadService::FindRoot(const Value& element) {
  Value root = element;
  for (Value parent = detail::parent_of(root); parent; parent = detail::parent_of(root)) {
    root = parent;
  }
  return root;
}

std::vector<Value> PayloadService::GetAncestors(const Value& element) {
  std::vector<Value> ancestors;
  for (Value parent = detail::parent_of(element); parent; parent = detail::parent_of(parent)) {
    ancestors.push_back(parent);
  }
  return ancestors;
}

LazySequence<Value> PayloadService::Descendants(const Value& element) {
  // The outer lambda builds the walk's starting state, so the tree is not read until the sequence
  // calls it. The element is captured by value and does not depend on the caller's reference.
  return LazySequence<Value>([element] {
    // Each level's children still to visit, the next one last.
    std::vector<std::vector<Value>> pending{detail::logical_children(element)};
    // Reversed so that the next child can be taken off the back cheaply. With children A (holding
    // A1 and A2) and B, the stack starts as [B, A]; taking A pushes [A2, A1], and the walk gives
    // A, A1, A2, B.
    for (auto& level : pending) {
      std::reverse(level.begin(), level.end());
    }
    return [pending = std::move(pending)]() mutable -> std::optional<Value> {
      while (!pending.empty()) {
        if (pending.back().empty()) {
          pending.pop_back();
          continue;
        }
        Value next = std::move(pending.back().back());
        pending.back().pop_back();
        // The children are read before the element is handed out, so a caller that then clears the
        // element's content still gets the children it had. Their own children are read only when
        // their turn comes.
        auto children = detail::logical_children(next);
        std::reverse(children.begin(), children.end());
        pending.push_back(std::move(children));
        return next;
      }
      return std::nullopt;
    };
  });
}

// Looks one listed step up, not to the topmost listed element. If A contains B and B contains C,
// the items [A, B, C] give A for A, A again for B (dropped as a duplicate) and B for C, so the
// result is [A, B].
std::vector<Value> PayloadService::NearestListedAncestors(const std::vector<Value>& items) {
  std::vector<Value> out;
  auto add = [&out](const Value& item) {
    if (std::find(out.begin(), out.end(), item) == out.end()) {
      out.push_back(item);
    }
  };
  for (const Value& item : items) {
    // Values that are not elements have no ancestors to search, so they pass through unchanged
    // apart from the duplicate check.
    if (!detail::is_element(item)) {
      add(item);
      continue;
    }
    Value chosen = item;
    for (const Value& ancestor : GetAncestors(item)) {
      if (std::find(items.begin(), items.end(), ancestor) != items.end()) {
        chosen = ancestor;
        break;
      }
    }
    add(chosen);
  }
  return out;
}

}  // namespace varrowick::livelink
