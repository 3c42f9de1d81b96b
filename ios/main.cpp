// The varrowick program. Until the application object and its heads exist, it starts the main loop
// headless, runs what is queued at start-up and exits.

#include <iostream>

#include "platform/tasks/main_loop.h"

int main() {
  platform::tasks::MainLoop loop;
  loop.post([] { std::cout << "varrowick: started headless; no page is built yet\n"; });
  loop.run_pending();
  return 0;
}
