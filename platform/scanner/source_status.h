#pragma once
// SourceStatus: what a scanner page knows of its frames' source.

namespace platform::scanner {

enum class SourceStatus {
  // Scanning has not started yet.
  NotStarted,
  // A source delivers frames (a camera, image files, frames handed over).
  Running,
  // No source was given and the machine has no camera: nothing will be delivered.
  NoCamera,
  // The camera could not be opened or went away.
  Failed,
};

}  // namespace platform::scanner
