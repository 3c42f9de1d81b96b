/*
 * Opens an SDL window and runs the loop that connects it to a WindowScreen. Each turn of `run`
 * does the pending main-loop work, passes the time to the screen, draws a frame if one is wanted,
 * then waits briefly for events and hands them to `handle`. Work done, events and resizes set
 * `dirty_`, which asks for the next frame. Window coordinates and screen units differ by
 * `extra_scale_`: input and window sizes are divided by it on the way in, and drawing is
 * multiplied by it on the way out.
 */
#include "platform/uikit/window/window_head.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/uikit/ui_application.h"

namespace platform::uikit::window {
namespace {

// How long the loop sleeps waiting for an event while nothing moves on screen, and between frames of an
// animation.
constexpr int kIdleWaitMs = 10;
constexpr double kBaseDpi = 96.0;

// The display's scale where the system does not scale windows itself: its dots per inch over 96,
// in quarter steps, only for clearly dense displays.
double display_scale(SDL_Window* window) {
  // At 163 dpi, 163 / 96 * 4 is about 6.8, which rounds to 7 and gives 1.75. Displays below 144
  // dpi, or whose dpi SDL cannot tell, stay at 1, so the smallest step above 1 is 1.5.
  float dpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) != 0 ||
      dpi < 1.5 * kBaseDpi) {
    return 1.0;
  }
  return std::clamp(std::round(dpi / kBaseDpi * 4) / 4, 1.0, 3.0);
}

}  // namespace

bool WindowHead::display_available() {
  // Without a display server SDL falls back to drivers that show nothing to anyone.
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
    return false;
  }
  // SDL counts the starts of a subsystem, so this probe and its matching quit leave video running
  // for a window that is already open.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return false;
  }
  const std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return driver == "x11" || driver == "wayland";
}

WindowHead::WindowHead(head::ToolkitScreen& screen, ui::Size size, std::optional<double> scale,
                       WindowScreen::Options options)
    : screen_(std::make_unique<WindowScreen>(screen, std::move(options))) {
  // From here on each way out must balance this start: the destructor does it for a finished
  // object, the failure branch below for one that never gets that far.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("no display for a window: ") + SDL_GetError());
  }
  window_.reset(SDL_CreateWindow("Varrowick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 static_cast<int>(size.width), static_cast<int>(size.height),
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) {
    // The message is copied before the quit, which can change SDL's stored error. The destructor
    // does not run when a constructor throws, so video is stopped here by hand.
    const std::string error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a window: " + error);
  }
  int width = 0;
  int pixels = 0;
  SDL_GetWindowSize(window_.get(), &width, nullptr);
  SDL_GetWindowSizeInPixels(window_.get(), &pixels, nullptr);
  // Where the system scales windows itself, its pixels already are the display's; elsewhere the window
  // grows by the display's scale and is drawn at it.
  extra_scale_ = scale.value_or(pixels > width ? 1.0 : display_scale(window_.get()));
  // A requested scale is the total one, so what the system already applies is divided out: 3 asked
  // for on a display with 2 pixels per window unit leaves 1.5.
  if (pixels > width && scale) {
    extra_scale_ = *scale / (static_cast<double>(pixels) / width);
  }
  // An 800 unit wide screen at 1.5 needs a window 1200 wide; `fit_to_window` divides again and
  // gives the screen its 800 units back.
  if (extra_scale_ != 1.0) {
    SDL_SetWindowSize(window_.get(), static_cast<int>(std::lround(size.width * extra_scale_)),
                      static_cast<int>(std::lround(size.height * extra_scale_)));
  }
  fit_to_window();
  SDL_StartTextInput();
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
}

WindowHead::~WindowHead() {
  SDL_StopTextInput();
  // The window must go before video stops. Left to the member's own destructor, it would be
  // destroyed only after the quit below.
  window_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowHead::fit_to_window() {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  screen_->resize({width / extra_scale_, height / extra_scale_});
  dirty_ = true;
}

Point WindowHead::to_units(double x, double y) const {
  // SDL reports the pointer in window coordinates, not pixels, so only the extra scale is taken
  // out: 300 at 1.5 is unit 200.
  return {x / extra_scale_, y / extra_scale_};
}

void WindowHead::run(tasks::MainLoop& loop) {
  const auto start = std::chrono::steady_clock::now();
  auto terminating = [] {
    return UIApplication::shared() != nullptr && UIApplication::shared()->is_terminating();
  };
  while (!closed_ && !terminating()) {
    // Any task that ran may have changed what is shown, so it costs a frame even when no input
    // came.
    if (loop.run_pending() > 0) {
      dirty_ = true;
    }
    // The screen's clock counts seconds from the start of this call. It is steady, so changes of
    // the system time do not disturb long presses or animations.
    screen_->tick(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (dirty_ || screen_->animating()) {
      present();
      dirty_ = false;
    }
    SDL_Event event;
    // The short timeout lets new main-loop work start soon even without input. Once an event comes
    // the whole queue is emptied, so a burst of pointer moves leads to one frame and not one each.
    if (SDL_WaitEventTimeout(&event, kIdleWaitMs) != 0) {
      do {
        handle(event);
      } while (SDL_PollEvent(&event) != 0);
      dirty_ = true;
    }
  }
}

void WindowHead::present() {
  // The surface is asked for anew on each frame because SDL invalidates it when the window is
  // resized.
  SDL_Surface* target = SDL_GetWindowSurface(window_.get());
  if (target == nullptr) {
    return;
  }
  int width = 0;
  SDL_GetWindowSize(window_.get(), &width, nullptr);
  // Both parts of the scale meet here: an 800 wide window with a 1600 pixel surface and an extra
  // scale of 1 is drawn at 2.
  const double scale = extra_scale_ * (width > 0 ? static_cast<double>(target->w) / width : 1.0);
  detail::SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, target->w, target->h));
  detail::ContextPtr context(cairo_create(image.get()));
  screen_->draw(context.get(), scale);
  // Cairo may hold back drawing; the flush makes the pixels complete before SDL reads them
  // directly.
  cairo_surface_flush(image.get());
  // Cairo's ARGB32 is SDL's ARGB8888; the blit converts to whatever the window uses.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      cairo_image_surface_get_data(image.get()), target->w, target->h, 32,
      cairo_image_surface_get_stride(image.get()), SDL_PIXELFORMAT_ARGB8888);
  // `source` only borrows the pixels of `image`, so it is freed while `image` still lives.
  if (source != nullptr) {
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
  }
  SDL_UpdateWindowSurface(window_.get());
}

void WindowHead::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        fit_to_window();
      } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        closed_ = true;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT) {
        screen_->pointer_down(to_units(event.button.x, event.button.y), event.button.button == SDL_BUTTON_LEFT
                                                                            ? PointerButton::Primary
                                                                            : PointerButton::Secondary);
      }
      break;
    case SDL_MOUSEMOTION:
      // Only moves with the left button held matter, as they can become drags; hovering is
      // ignored.
      if ((event.motion.state & SDL_BUTTON_LMASK) != 0) {
        screen_->pointer_move(to_units(event.motion.x, event.motion.y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        screen_->pointer_up(to_units(event.button.x, event.button.y));
      }
      break;
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports the opposite sign; negating it keeps positive steps meaning up, as
      // the screen expects.
      const double steps =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
      screen_->wheel(to_units(event.wheel.mouseX, event.wheel.mouseY), steps);
      break;
    }
    case SDL_KEYDOWN: {
      const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
      // Only editing and navigation keys are handled here. Typed characters arrive as text input
      // events, which respect the keyboard layout and input method.
      switch (event.key.keysym.sym) {
        case SDLK_TAB:
          screen_->key(Key::Tab, shift);
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          screen_->key(Key::Enter);
          break;
        case SDLK_ESCAPE:
          screen_->key(Key::Escape);
          break;
        case SDLK_BACKSPACE:
          screen_->key(Key::Backspace);
          break;
        case SDLK_v:
          if ((event.key.keysym.mod & KMOD_CTRL) != 0 && SDL_HasClipboardText() == SDL_TRUE) {
            char* pasted = SDL_GetClipboardText();
            // One line: an entry has no line breaks.
            std::string text = pasted;
            SDL_free(pasted);
            // "12\r\n34" pastes "12"; without a line break the search gives npos and the whole
            // text is kept.
            screen_->text_input(text.substr(0, text.find_first_of("\r\n")));
          }
          break;
        default:
          break;
      }
      break;
    }
    case SDL_TEXTINPUT:
      screen_->text_input(event.text.text);
      break;
    case SDL_TEXTEDITING:
      screen_->text_editing(event.edit.text);
      break;
    case SDL_DROPFILE:
      if (event.drop.file != nullptr) {
        // SDL hands ownership of the dropped path to the receiver, so it is released here even if
        // the scan throws.
        std::unique_ptr<char, decltype(&SDL_free)> file(event.drop.file, &SDL_free);
        screen_->drop_file(file.get());
      }
      break;
    default:
      break;
  }
}

}  // namespace platform::uikit::window
