#pragma once
// Turns a frame from the development host into stored payloads and, for a frame of one record, into an
// update of the live pages: the markup is registered with the markup providers, the element tree is
// walked from the application for the elements of the named type (or a type derived from it, or a
// resource dictionary of it), whose markup owner is rebuilt from the new markup, and the main page fades
// in. Everything runs on the main thread, one frame at a time; the maps are touched only there.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "livelink/frames/peer_frame_record.h"
#include "livelink/navigation/change_log.h"
#include "livelink/reflection/lazy_sequence.h"
#include "livelink/update/decoded_payload.h"
#include "livelink/update/page_update_request.h"
#include "livelink/update/result_value.h"
#include "platform/rtti/rtti.h"

namespace varrowick::livelink {

class PayloadService {
 public:
  using Value = platform::rtti::Value;
  using Type = platform::rtti::Type;
  using PayloadMap = std::map<std::string, std::shared_ptr<DecodedPayload>, std::less<>>;
  using TextMap = std::map<std::string, std::string, std::less<>>;

  // How long the main page takes to fade in after an update.
  static constexpr std::chrono::milliseconds kFadeLength{350};

  PayloadService() = delete;

  // The latest payload per lower-cased record name, and the latest extra text per request name.
  static const PayloadMap& Payloads();
  static const TextMap& ExtraTexts();

  // --- Frame application ---

  // Stores every record's payload; a frame of one record also updates the pages and fades the main page
  // in. Catches nothing: an error ends it where it happens (earlier payloads stay, no fade).
  static void ApplyFrame(PeerFrameRecords& records);
  // The page-tree update for one request.
  static void Apply(PageUpdateRequest& request);

  // The bytes as UTF-8 text, rewritten as markup; when the rewrite fails (reported to the link's log), the
  // plain text.
  static std::shared_ptr<DecodedPayload> Decode(std::span<const std::uint8_t> bytes);
  static std::shared_ptr<DecodedPayload> TryGetPayload(std::string_view name);
  static std::optional<std::string> GetExtraText(std::string_view name);
  // Replaces the main page by a new page of its own type; failures are reported and the page stays.
  static void ReloadMainPage();
  static Value FindRoot(const Value& element);
  // Nearest first, the element itself left out.
  static std::vector<Value> GetAncestors(const Value& element);
  // Each logical child, then its own descendants (depth first, pre-order), computed while walked.
  static LazySequence<Value> Descendants(const Value& element);
  // Each element of the items replaced by its nearest ancestor among the other items, when it has one;
  // each object once.
  static std::vector<Value> NearestListedAncestors(const std::vector<Value>& items);

  // --- The tree walk ---

  static ResultValue UpdateTree(PageUpdateRequest& request, const Value& element, int depth,
                                const Value& candidate);
  static void WalkExtraRoots(PageUpdateRequest& request);
  static void WalkAttachedCollections(PageUpdateRequest& request, const Value& object);
  static void ReapplyToPage(const Value& page, PageUpdateRequest& request);
  static void ApplyToElement(PageUpdateRequest& request, const Value& element, bool inherited);
  static bool IsRootCandidate(const Value& element);
  // The nearest element, from this one up, whose type declares the compiled construction method.
  static Value FindMarkupOwner(const Value& element);
  static std::vector<Value> GetChildrenList(const Value& element);

  // --- Clearing what the old markup built (each change recorded in `changes`, when given) ---

  static void PrepareForReload(const Value& element, const std::string& name,
                               const std::optional<std::string>& extra_text, ChangeLog* changes = nullptr);
  static void ClearContent(const Value& element, ChangeLog* changes = nullptr);
  static void ResetProperties(const Value& element, const std::string& name, const std::string& extra_text,
                              ChangeLog* changes = nullptr);
  static void ResetProperty(const Value& element, const Type& type, std::string_view name,
                            ChangeLog* changes = nullptr);
  static const platform::rtti::FieldInfo* FindPropertyField(const Type& type, std::string_view name);

 private:
  static PayloadMap& mutable_payloads();
  static TextMap& mutable_extra_texts();
};

}  // namespace varrowick::livelink
