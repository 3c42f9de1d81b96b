// The painter's overlays: the context menu of a list row, the alert in front and the loading indicator.

#include <algorithm>

#include "platform/dialogs/dialog_service.h"
#include "platform/ui/services/alerts.h"
#include "platform/uikit/window/painter.h"

namespace platform::uikit::window {
namespace {

// The largest width of the card: a window 300 wide leaves 300 - 2 * 16 = 268, so there the card is
// 268 wide instead.
constexpr double kAlertWidth = 270.0;
constexpr double kAlertPadding = 16.0;
constexpr double kAlertRadius = 13.0;
constexpr double kMenuWidth = 220.0;
constexpr double kMenuRadius = 10.0;
constexpr double kIndicatorSide = 100.0;
constexpr double kIndicatorRadius = 10.0;

// Pango measures in units of 1/PANGO_SCALE, so the logical rectangle is divided back into the
// painter's units. The logical size includes the line's full height, not just its ink, which keeps
// spacing the same whatever letters a text has.
ui::Size extent(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return {static_cast<double>(logical.width) / PANGO_SCALE,
          static_cast<double>(logical.height) / PANGO_SCALE};
}

}  // namespace

// Reads interaction_->context_menu without a test, so paint calls it only when one is set. The
// list is held weakly: when it is gone, or the row has no cell, the method returns before it opens
// a layer or draws.
void Painter::context_menu(ui::Size size) {
  const auto& open = *interaction_->context_menu;
  auto list = std::dynamic_pointer_cast<ui::ListView>(open.list.lock());
  auto cell = list && open.row >= 0 ? list->cell_for_row(static_cast<std::size_t>(open.row)) : nullptr;
  if (!cell) {
    return;
  }
  auto actions = cell->context_actions().to_vector();
  hits_->begin_layer();
  hit({0, 0, size.width, size.height}, HitKind::Block);
  const double height = look::kRowHeight * static_cast<double>(actions.size());
  // Keeps the card 8 from the window's edges. In a window 400 wide, a touch at x = 390 gives 400 -
  // 220 - 8 = 172 as the card's left. The inner max keeps the upper bound from falling below 8 in
  // a small window, which std::clamp does not allow.
  const ui::Rect card{std::clamp(open.at.x, 8.0, std::max(8.0, size.width - kMenuWidth - 8)),
                      std::clamp(open.at.y, 8.0, std::max(8.0, size.height - height - 8)), kMenuWidth,
                      height};
  canvas_->shadow(card, kMenuRadius);
  canvas_->fill_rounded(card, kMenuRadius, look::kWhite);
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const ui::Rect row{card.x, card.y + look::kRowHeight * static_cast<double>(i), card.width,
                       look::kRowHeight};
    const auto color = actions[i]->is_destructive() ? look::kDestructive : look::kText;
    line_of_text(actions[i]->text(), {row.x + 16, row.y, row.width - 32, row.height}, 17,
                 ui::FontAttributes::None, color, PANGO_ALIGN_LEFT);
    if (i + 1 < actions.size()) {
      canvas_->hairline(row.x, row.y + row.height - 0.5, row.width, 0.5, look::kSeparator);
    }
    // The index is the action's position in the cell's context actions, and the target is the
    // list, not the cell.
    hit(row, HitKind::ContextAction, list, static_cast<int>(i));
  }
}

void Painter::alert(ui::Size size) {
  auto front = ui::AlertService::instance().front();
  if (!front) {
    return;
  }
  hits_->begin_layer();
  const ui::Rect whole{0, 0, size.width, size.height};
  canvas_->fill(whole, look::kDim);
  hit(whole, HitKind::Block);
  // inner is the width for both texts, and must be the same for measuring and for drawing:
  // otherwise lines could break elsewhere and no longer fit the height worked out below.
  const double width = std::min(kAlertWidth, size.width - 2 * kAlertPadding);
  const double inner = width - 2 * kAlertPadding;
  PangoLayout* title = text_.layout(ui::TextRun{front->title, 17, ui::FontAttributes::Bold, true}, inner,
                                    PANGO_ELLIPSIZE_NONE, PANGO_ALIGN_CENTER);
  // An empty Pango layout still has the height of one line, so an empty title is counted as 0
  // explicitly. The message below is treated alike.
  const double title_height = front->title.empty() ? 0 : extent(title).height;
  PangoLayout* message = text_.layout(ui::TextRun{front->message, 13, ui::FontAttributes::None, true}, inner,
                                      PANGO_ELLIPSIZE_NONE, PANGO_ALIGN_CENTER);
  const double message_height = front->message.empty() ? 0 : extent(message).height;
  const double body =
      kAlertPadding + title_height + (message_height > 0 ? 4 + message_height : 0) + kAlertPadding;
  // The card is the text body with one button row under it, centred as a whole. A title 20 high
  // and a message 32 high give a body of 16 + 20 + 4 + 32 + 16 = 88.
  const ui::Rect card{(size.width - width) / 2, (size.height - body - look::kRowHeight) / 2, width,
                      body + look::kRowHeight};
  // Opaque: text beneath the card would show through its own.
  canvas_->fill_rounded(card, kAlertRadius, ui::Color::from_rgb(0xF8, 0xF8, 0xF8));
  double y = card.y + kAlertPadding;
  if (title_height > 0) {
    canvas_->text(text_.layout(ui::TextRun{front->title, 17, ui::FontAttributes::Bold, true}, inner,
                               PANGO_ELLIPSIZE_NONE, PANGO_ALIGN_CENTER),
                  card.x + kAlertPadding, y, look::kText);
    y += title_height + 4;
  }
  if (message_height > 0) {
    canvas_->text(text_.layout(ui::TextRun{front->message, 13, ui::FontAttributes::None, true}, inner,
                               PANGO_ELLIPSIZE_NONE, PANGO_ALIGN_CENTER),
                  card.x + kAlertPadding, y, look::kText);
  }
  const ui::Rect button{card.x, card.y + body, card.width, look::kRowHeight};
  canvas_->hairline(button.x, button.y, button.width, 0.5, look::kSeparator);
  line_of_text(front->cancel, {button.x + 8, button.y, button.width - 16, button.height}, 17,
               ui::FontAttributes::Bold, look::kTint, PANGO_ALIGN_CENTER);
  hit(button, HitKind::AlertButton);
}

// Drawn last by paint, so it covers even an alert. It sets animated_, which paint cleared at the
// start of the frame, because the spinner turns with interaction_->time.
void Painter::loading(ui::Size size) {
  auto shown = dialogs::DialogService::instance().loading();
  if (!shown.shown) {
    return;
  }
  hits_->begin_layer();
  animated_ = true;
  const ui::Rect whole{0, 0, size.width, size.height};
  hit(whole, HitKind::Block);
  // Without a mask nothing is dimmed, but the Block area above still spans the whole window.
  const auto mask = shown.mask.value_or(dialogs::MaskType::None);
  if (mask == dialogs::MaskType::Black) {
    canvas_->fill(whole, ui::Color(0, 0, 0, 0.5));
  } else if (mask == dialogs::MaskType::Gradient) {
    auto* context = canvas_->context();
    // The darkness grows from 0.1 at the centre to 0.6 at the radius. In a window of 400 by 800
    // the radius is about 533 and a corner lies about 447 away, so the corners reach roughly 0.52.
    cairo_pattern_t* gradient =
        cairo_pattern_create_radial(size.width / 2, size.height / 2, 0, size.width / 2, size.height / 2,
                                    std::max(size.width, size.height) / 1.5);
    cairo_pattern_add_color_stop_rgba(gradient, 0, 0, 0, 0, 0.1);
    cairo_pattern_add_color_stop_rgba(gradient, 1, 0, 0, 0, 0.6);
    cairo_set_source(context, gradient);
    cairo_paint(context);
    // The context holds its own reference to its source, so this gives up only the one from the
    // creation.
    cairo_pattern_destroy(gradient);
  }
  const std::string title = shown.title.value_or("");
  double height = kIndicatorSide;
  double width = kIndicatorSide;
  double title_height = 0;
  if (!title.empty()) {
    // Measured within size.width - 64 because the box may be at most size.width - 32 wide and
    // keeps 16 free on each side of the title.
    auto title_size = extent(text_.layout(ui::TextRun{title, 15}, size.width - 64));
    title_height = title_size.height;
    // A title 150 wide gives a box of 182, while one 40 wide gives 72 and is raised to 100.
    width = std::clamp(title_size.width + 32, kIndicatorSide, size.width - 32);
    height += title_height;
  }
  const ui::Rect box{(size.width - width) / 2, (size.height - height) / 2, width, height};
  canvas_->fill_rounded(box, kIndicatorRadius, ui::Color(0, 0, 0, 0.75));
  canvas_->spinner(box.x + box.width / 2, box.y + kIndicatorSide / 2, 18, interaction_->time, look::kWhite);
  if (!title.empty()) {
    // The title starts 16 above the bottom of the spinner's square. As the box grew by the title's
    // height, 16 remain free below it too.
    line_of_text(title, {box.x + 16, box.y + kIndicatorSide - 16, box.width - 32, title_height}, 15,
                 ui::FontAttributes::None, look::kWhite, PANGO_ALIGN_CENTER);
  }
}

}  // namespace platform::uikit::window
