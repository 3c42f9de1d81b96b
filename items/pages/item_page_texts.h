#pragma once
// Texts that the item pages show and that other pages must show identically: the alerts after a
// submission (also the scan entry page's; the failure title also titles the sign-in failure alert), the
// alert button of every alert but the sign-in failure alert, the submit caption and the detail captions
// (also the scan entry page's). The markup of the pages writes the same texts.

#include <string_view>

namespace varrowick {

inline constexpr std::string_view kAlertButtonText = "OK";
inline constexpr std::string_view kSuccessAlertTitle = "Done";
inline constexpr std::string_view kSubmitSuccessMessage = "The counted quantity was submitted.";
inline constexpr std::string_view kFailureAlertTitle = "Something went wrong";
inline constexpr std::string_view kSubmitFailureMessage =
    "The counted quantity could not be submitted. Please try again.";

inline constexpr std::string_view kSubmitCaption = "Submit";
inline constexpr std::string_view kTitleCaption = "Title";
inline constexpr std::string_view kDetailsCaption = "Details";

// The item list's context action and its alert.
inline constexpr std::string_view kInfoActionText = "Info";
inline constexpr std::string_view kInfoAlertTitle = "About this list";
inline constexpr std::string_view kInfoAlertMessage =
    "Tap an item to count it. Pull the list down to load it again.";

}  // namespace varrowick
