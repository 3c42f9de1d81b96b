#pragma once
// The page-update tests' screen: the test application on a headless screen with the main loop, the note
// page on top of a navigation stack, and a development host linked to the application over loopback.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "livelink/navigation/navigation_helper.h"
#include "livelink/rewriter/xml_rewriter.h"
#include "livelink/service/peer_link_service.h"
#include "platform/headless/headless_screen.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/pages/navigation_page.h"
#include "tests/livelink/update/pages/note_pages.h"
#include "tools/devhost/dev_host.h"

namespace tests::update {

using namespace std::chrono_literals;

// The note page's markup with another caption (and, when given, further markup in its stack).
inline std::string NoteMarkup(const std::string& caption, const std::string& more = "") {
  return R"(<ContentPage xmlns="urn:varrowick:ui" xmlns:x="urn:varrowick:markup" x:Class="Tests.Update.NotePage"
    x:Name="Root">
  <ContentPage.ToolbarItems><ToolbarItem Text="Save" Clicked="OnSaveClicked" /></ContentPage.ToolbarItems>
  <StackLayout>
    <Label x:Name="Caption" Text=")" +
         caption + R"(" TextColor="{StaticResource AccentColor}" />
    <Label Text="{Binding Note}" />
    <Button Text="Count" Clicked="OnCountClicked" />)" +
         more + R"(
  </StackLayout>
</ContentPage>)";
}

// Registers the note page's own markup again (as the link would, rewritten).
struct NoteMarkupRestored {
  NoteMarkupRestored() {
    static const std::string original = [] {
      std::ifstream file(std::string(VARROWICK_SOURCE_DIR) + "/tests/livelink/update/pages/note_page.xml");
      std::vector<std::string> names;
      return varrowick::livelink::XmlRewriter::Rewrite(std::string(std::istreambuf_iterator<char>(file), {}),
                                                       names);
    }();
    varrowick::livelink::NavigationHelper::SetMarkupForName("Tests.Update.NotePage", original);
  }
};

class UpdateTest : public ::testing::Test {
 protected:
  // The note page on top of a stack rooted at a plain page, laid out on the screen.
  void ShowNotePage() {
    navigation = std::make_shared<ui::NavigationPage>(std::make_shared<ui::ContentPage>());
    screen.show(navigation);
    loop.run_until_complete(navigation->push_async(page, false));
    screen.settle();
  }

  bool RunUntil(const std::function<bool()>& done) { return loop.run_until(done, 10s); }

  // First: registrations last for the process, so each test's pages start from the note page's own markup.
  NoteMarkupRestored restored;
  platform::tasks::MainLoop loop;
  ui::headless::HeadlessScreen screen;
  std::shared_ptr<NoteApp> app = std::make_shared<NoteApp>();
  std::shared_ptr<NoteModel> model = std::make_shared<NoteModel>("Counted 7");
  std::shared_ptr<NotePage> page = std::make_shared<NotePage>(model);
  std::shared_ptr<ui::NavigationPage> navigation;
};

// A development host on free loopback ports serving one markup file, and the application's link to it.
class LinkedHost {
 public:
  explicit LinkedHost(platform::tasks::MainLoop& loop, std::optional<std::string> record_name = std::nullopt,
                      std::string extra_text = "")
      : folder_(std::filesystem::temp_directory_path() /
                ("varrowick-update-" + std::to_string(::getpid()) + "-" + std::to_string(++count_))) {
    std::filesystem::create_directories(folder_);
    file_ = folder_ / "page.xml";
    Write("<ContentPage />");
    host_ = std::make_unique<varrowick::devhost::DevHost>(
        varrowick::devhost::DevHostOptions{.file = file_,
                                           .record_name = std::move(record_name),
                                           .extra_text = std::move(extra_text),
                                           .probe_port = 0,
                                           .stream_port = 0,
                                           .datagram_port = 0,
                                           .watch_interval = 1h});
    link_ = varrowick::livelink::PeerLinkService::Create(
        "127.0.0.1", {.probe = {.port = host_->ProbePort(), .connect = 5s, .answer = 5s},
                      .link_port = host_->StreamPort(),
                      .datagram_port = 0});
    connected_ = loop.run_until([this] { return host_->ConnectionCount() == 1; }, 10s);
  }
  ~LinkedHost() {
    host_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  bool Connected() const { return connected_; }
  // Sends the markup as the host does when the developer saves the file.
  void Send(const std::string& markup) {
    Write(markup);
    host_->Send();
  }

 private:
  void Write(const std::string& markup) {
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << markup;
  }

  static inline int count_ = 0;
  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::unique_ptr<varrowick::devhost::DevHost> host_;
  std::shared_ptr<varrowick::livelink::PeerLinkService> link_;
  bool connected_ = false;
};

}  // namespace tests::update
