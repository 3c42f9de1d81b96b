// The varrowick program. It opens the application in a window when there is a display; without one it
// says so, starts the application headless, runs what start-up queues until nothing is left and prints
// what it left on screen. `--snapshot FILE.png` draws that first screen into a file instead.

#include <malloc.h>

#include <exception>
#include <iostream>
#include <memory>

#include "core/resources/shared_module.h"
#include "ios/app/app_delegate.h"
#include "ios/app/entry_point.h"
#include "platform/uikit/ui_application.h"
#include "platform/uikit/window/head_options.h"
#include "platform/uikit/window/snapshot.h"
#include "platform/uikit/window/window_head.h"

namespace {

namespace uikit = platform::uikit;
namespace window = platform::uikit::window;

window::WindowScreen::Options screen_options() {
  return {{std::string(varrowick::kSharedModuleName)}};
}

}  // namespace

int main(int argc, char** argv) {
  using varrowick::ios::AppDelegate;

  // One malloc arena for the whole program. Item lists are read on worker threads and let go on the main
  // thread; with an arena per thread each refresh of a large list leaves its pages in another worker's
  // arena, so five fetches of 100 000 items in a row peaked at 176 to 200 MiB against 83 MiB with one arena
  // (bench/data_fetch_bench), and each fetch took about twice as long. The program's threads seldom
  // allocate at the same time, and each thread's cache of small blocks bypasses the arena's lock.
  ::mallopt(M_ARENA_MAX, 1);

  window::HeadOptions options;
  try {
    options = window::parse_head_options(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::cerr << "varrowick: " << e.what() << "\nusage: varrowick " << window::kHeadUsage << "\n";
    return 2;
  }

  // Keeps the launched delegate (and so its application and screen) past the end of the loop.
  std::shared_ptr<AppDelegate> launched;
  uikit::NativeClassRegistry::instance().register_class(varrowick::ios::kAppDelegateClassName, [&launched] {
    launched = std::make_shared<AppDelegate>();
    return launched;
  });

  const bool windowed = !options.snapshot && window::WindowHead::display_available();
  if (windowed) {
    int failed = 0;
    uikit::set_loop_runner([&](platform::tasks::MainLoop& loop) {
      if (!launched || launched->screen() == nullptr) {
        return;
      }
      try {
        window::WindowHead head(*launched->screen(), options.size, options.scale, screen_options());
        head.run(loop);
      } catch (const std::exception& e) {
        std::cerr << "varrowick: " << e.what() << "\n";
        failed = 1;
      }
    });
    const int result = varrowick::ios::EntryPoint::Main(argc, argv);
    return result != 0 ? result : failed;
  }

  if (!options.snapshot) {
    std::cout << "No display found: the application runs headless." << std::endl;
  }
  uikit::set_run_policy(uikit::RunPolicy::UntilIdle);
  const int result = varrowick::ios::EntryPoint::Main(argc, argv);
  if (!launched || launched->screen() == nullptr) {
    return result != 0 ? result : 1;
  }
  if (options.snapshot) {
    window::WindowScreen screen(*launched->screen(), screen_options());
    screen.resize(options.size);
    if (auto error = window::write_snapshot(screen, *options.snapshot, options.scale.value_or(1.0));
        !error.empty()) {
      std::cerr << "varrowick: " << error << "\n";
      return 1;
    }
    return result;
  }
  std::cout << launched->screen()->headless().dump();
  return result;
}
