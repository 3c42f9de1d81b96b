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
inline std::string note_markup(const std::string& caption, const std::string& more = "") {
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
    static const std::string kOriginal = [] {
      std::ifstream file(std::string(VARROWICK_SOURCE_DIR) + "/tests/livelink/update/pages/note_page.xml");
      std::vector<std::string> names;
      return varrowick::livelink::XmlRewriter::Rewrite(std::string(std::istreambuf_iterator<char>(file), {}),
                                                       names);
    }();
    varrowick::livelink::NavigationHelper::SetMarkupForName("Tests.Update.NotePage", kOriginal);
  }
};

class UpdateTest : public ::testing::Test {
 protected:
  // The note page on top of a stack rooted at a plain page, laid out on the screen.
  void show_note_page() {
    navigation_ = std::make_shared<ui::NavigationPage>(std::make_shared<ui::ContentPage>());
    screen_.show(navigation_);
    loop_.run_until_complete(navigation_->push_async(page_, false));
    screen_.settle();
  }

  bool run_until(const std::function<bool()>& done) { return loop_.run_until(done, 10s); }

  // First: registrations last for the process, so each test's pages start from the note page's own markup.
  NoteMarkupRestored restored_;
  platform::tasks::MainLoop loop_;
  ui::headless::HeadlessScreen screen_;
  std::shared_ptr<NoteApp> app_ = std::make_shared<NoteApp>();
  std::shared_ptr<NoteModel> model_ = std::make_shared<NoteModel>("Counted 7");
  std::shared_ptr<NotePage> page_ = std::make_shared<NotePage>(model_);
  std::shared_ptr<ui::NavigationPage> navigation_;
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
    link_ = varrowick::livelink::PeerLinkService::create(
        "127.0.0.1", {.probe = {.port = host_->ProbePort(), .connect = 5s, .answer = 5s},
                      .link_port = host_->stream_port(),
                      .datagram_port = 0});
    connected_ = loop.run_until([this] { return host_->connection_count() == 1; }, 10s);
  }
  ~LinkedHost() {
    host_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  bool connected() const { return connected_; }
  // Sends the markup as the host does when the developer saves the file.
  void send(const std::string& markup) {
    Write(markup);
    host_->send();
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
