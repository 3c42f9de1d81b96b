/*
 * Checks how bindings carry values between a view model and the views. A test binds text
 * properties by path, sets a model as the context, directly or on an ancestor, then changes one
 * side to see whether the other follows. Bindings read through the context, so giving, replacing
 * or clearing it evaluates them again. The last test covers commands, which a clicked button runs
 * only when they allow it.
 */
#include <gtest/gtest.h>

#include "platform/ui/binding/binding.h"
#include "platform/ui/binding/command.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/views/text_views.h"
#include "tests/platform/ui/test_view_models.h"

namespace platform::ui {
namespace {

using testing::Person;

// Makes a new model on each call, so a test that needs to change it later must keep the pointer.
std::shared_ptr<Person> person(std::string name, double count = 0) {
  auto p = std::make_shared<Person>();
  p->set_name(std::move(name));
  p->set_count(count);
  return p;
}

TEST(BindingTest, TheContextFlowsDownToChildrenAddedBeforeAndAfter) {
  auto page = std::make_shared<ContentPage>();
  auto stack = std::make_shared<StackLayout>();
  auto early = std::make_shared<Label>();
  // Bound and added while no context exists yet; the text arrives once the page is given one.
  early->set_binding(Label::TextProperty, Binding::create("Name"));
  stack->children().add(early);
  page->set_content(stack);
  page->set_binding_context(person("Ann"));
  EXPECT_EQ(early->text(), "Ann");
  auto late = std::make_shared<Label>();
  late->set_binding(Label::TextProperty, Binding::create("Name"));
  stack->children().add(late);
  EXPECT_EQ(late->text(), "Ann");
  // A child with a context of its own keeps it.
  auto own = std::make_shared<Label>();
  own->set_binding_context(person("Bob"));
  own->set_binding(Label::TextProperty, Binding::create("Name"));
  stack->children().add(own);
  // Reaches early through the stack but stops at own, whose context was set on itself.
  page->set_binding_context(person("Cid"));
  EXPECT_EQ(early->text(), "Cid");
  EXPECT_EQ(own->text(), "Bob");
  // Removed from the tree, a child no longer inherits.
  stack->children().remove(early);
  EXPECT_FALSE(early->binding_context());
}

TEST(BindingTest, ModesMoveValuesTheirWay) {
  auto model = person("Ann", 2);
  struct Case {
    BindingMode mode;
    std::string after_source_change;
    std::string source_after_typing;
  };
  // Each row gives the mode, the entry's text after the model goes from Ann to Bea, and the
  // model's name after typing. OneTime reads once and sends nothing back, so the entry stays at
  // Ann and the model at Bea.
  const Case cases[] = {
      {BindingMode::Default, "Bea", "typed"},  // an entry's text is two-way by default
      {BindingMode::TwoWay, "Bea", "typed"},
      {BindingMode::OneWay, "Bea", "Bea"},
      {BindingMode::OneTime, "Ann", "Bea"},
  };
  for (const auto& c : cases) {
    // The cases share one model, and the one before left another name in it.
    model->set_name("Ann");
    auto entry = std::make_shared<Entry>();
    entry->set_binding(Entry::TextProperty, Binding::create("Name", c.mode));
    entry->set_binding_context(model);
    EXPECT_EQ(entry->text(), "Ann");
    model->set_name("Bea");
    EXPECT_EQ(entry->text(), c.after_source_change) << static_cast<int>(c.mode);
    entry->input_text("typed");
    EXPECT_EQ(model->name(), c.source_after_typing) << static_cast<int>(c.mode);
  }
  // One-way to source: only the target's value travels.
  auto entry = std::make_shared<Entry>();
  entry->set_text("from view");
  entry->set_binding(Entry::TextProperty, Binding::create("Name", BindingMode::OneWayToSource));
  // Attaching the model sends the entry's text to it at once, replacing the Bea left by the last
  // case.
  entry->set_binding_context(model);
  EXPECT_EQ(model->name(), "from view");
}

TEST(BindingTest, SettingALocalValueEndsAOneWayBindingButNotATwoWayOne) {
  auto model = person("Ann");
  auto label = std::make_shared<Label>();
  label->set_binding(Label::TextProperty, Binding::create("Name"));
  label->set_binding_context(model);
  // A label's text is bound one way by default, so a value set by hand removes the binding and
  // later changes of the model no longer arrive.
  label->set_text("manual");
  model->set_name("Bea");
  EXPECT_EQ(label->text(), "manual");
  EXPECT_EQ(label->get_binding(*Label::TextProperty), nullptr);
  auto entry = std::make_shared<Entry>();
  entry->set_binding(Entry::TextProperty, Binding::create("Name"));
  entry->set_binding_context(model);
  // An entry's text is bound both ways, so the same kind of call passes the value on to the model
  // and keeps the binding.
  entry->set_text("code");
  EXPECT_EQ(model->name(), "code");
}

TEST(BindingTest, PathsFormatsAndConversions) {
  auto ann = person("Ann", 3);
  ann->set_partner(person("Bob", 1.5));
  auto label = std::make_shared<Label>();
  label->set_binding(Label::TextProperty, Binding::create("Partner.Name", BindingMode::Default, "Hi {0}!"));
  auto count = std::make_shared<Label>();
  count->set_binding(Label::TextProperty, Binding::create("Partner.Count"));
  auto whole = std::make_shared<Label>();
  // One value formatted twice: 3 becomes 3.00 with F2 and 003 with D3.
  whole->set_binding(Label::TextProperty, Binding::create("Count", BindingMode::Default, "{0:F2} ({0:D3})"));
  auto self = std::make_shared<Label>();
  self->set_binding(Label::TextProperty, Binding::create(""));
  for (auto* l : {label.get(), count.get(), whole.get(), self.get()}) {
    l->set_binding_context(ann);
  }
  EXPECT_EQ(label->text(), "Hi Bob!");
  // A number bound to text is converted without a format, so 1.5 shows as it is.
  EXPECT_EQ(count->text(), "1.5");
  EXPECT_EQ(whole->text(), "3.00 (003)");
  EXPECT_EQ(self->text(), "Tests.Ui.Person");
  // A change anywhere on the path is followed; the old partner is no longer watched.
  auto old_partner = ann->partner();
  ann->set_partner(person("Cy"));
  EXPECT_EQ(label->text(), "Hi Cy!");
  EXPECT_FALSE(old_partner->has_subscribers());
  ann->partner()->set_name("Dee");
  EXPECT_EQ(label->text(), "Hi Dee!");
  // A missing step shows the default.
  ann->set_partner(nullptr);
  EXPECT_EQ(label->text(), "");
  auto missing = std::make_shared<Label>();
  // An unknown name on the path does not throw; the target shows its default.
  missing->set_binding(Label::TextProperty, Binding::create("NoSuchProperty"));
  missing->set_binding_context(ann);
  EXPECT_EQ(missing->text(), "");
}

TEST(BindingTest, ResettingTheContextToNoneAndBackEvaluatesEveryBindingAgain) {
  auto model = person("Ann");
  auto page = std::make_shared<ContentPage>();
  auto label = std::make_shared<Label>();
  label->set_binding(Label::TextProperty, Binding::create("Name"));
  page->set_content(label);
  page->set_binding_context(model);
  page->set_binding_context(rtti::Value());
  EXPECT_EQ(label->text(), "");
  // A cleared context must also end the subscription, or the model would go on notifying bindings
  // that no longer show it.
  EXPECT_FALSE(model->has_subscribers());
  page->set_binding_context(model);
  EXPECT_EQ(label->text(), "Ann");
}

TEST(BindingTest, CommandsRunWhenTheyCan) {
  int runs = 0;
  bool allowed = false;
  // Both lambdas capture by reference, so flipping the flag later changes what the command
  // answers.
  auto command = std::make_shared<Command>([&] { ++runs; }, [&] { return allowed; });
  auto button = std::make_shared<Button>();
  button->set_command(command);
  button->send_clicked();
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(button->can_click());
  allowed = true;
  int notified = 0;
  command->can_execute_changed().subscribe([&](rtti::Object&, const EventArgs&) { ++notified; });
  // Flipping the flag tells nobody by itself. This call raises the event once, which is the single
  // notice counted below.
  command->change_can_execute();
  button->send_clicked();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(notified, 1);
  rtti::Value seen;
  // Given no condition, this command can run, and its parameter arrives as a run-time value.
  Command with_parameter([&](const rtti::Value& parameter) { seen = parameter; });
  with_parameter.execute(std::string("p"));
  EXPECT_EQ(seen.as<std::string>(), "p");
}

}  // namespace
}  // namespace platform::ui
