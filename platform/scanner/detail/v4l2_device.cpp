/*
 * Drives a Video4Linux2 camera through memory-mapped buffers. Opening goes in a fixed order: check
 * the device, agree on a format, map the buffers, queue them all and start streaming. After that,
 * each buffer circulates: the driver fills it, next_frame takes it out, converts it if it is the
 * newest, and queues it again. Failures of the device surface as CameraError with its path, while
 * a damaged frame just counts as no frame.
 */
#include "platform/scanner/detail/v4l2_device.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/scanner/camera_source.h"
#include "platform/scanner/detail/frame_conversion.h"
#include "platform/scanner/image_file.h"

namespace platform::scanner::detail {
namespace {

constexpr std::uint32_t kBufferCount = 4;
// Bounds the listing, which otherwise ends only when the driver reports an error.
constexpr std::uint32_t kMaxFormatsListed = 64;

// ioctl, tried again when a signal interrupted it.
template <class Argument>
int control(int fd, unsigned long request, Argument* argument) {
  int result = 0;
  do {
    result = ::ioctl(fd, request, argument);
  } while (result < 0 && errno == EINTR);
  return result;
}

// Reads errno, so it has to be called before anything else can change it.
std::string reason() {
  return std::strerror(errno);
}

// Opened without blocking, so that a device that answers slowly cannot hang the scanner.
FileDescriptor open_device(const std::filesystem::path& path) {
  // O_NONBLOCK also shapes next_frame: taking a buffer when none is ready fails with EAGAIN
  // instead of blocking, which ends its loop.
  FileDescriptor fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) {
    throw CameraError(path.string() + ": cannot open (" + reason() + ")");
  }
  struct stat status {};
  // Video devices are character devices, so an ordinary file named like one is refused here.
  if (::fstat(fd.get(), &status) != 0 || !S_ISCHR(status.st_mode)) {
    throw CameraError(path.string() + ": not a device");
  }
  return fd;
}

// The device's capabilities as a capture device that streams; none when it is not one.
std::optional<v4l2_capability> capture_capabilities(int fd) {
  v4l2_capability capability{};
  if (control(fd, VIDIOC_QUERYCAP, &capability) != 0) {
    return std::nullopt;
  }
  // One camera may have several device nodes. When device_caps is filled in, it describes this
  // node, while capabilities covers the whole device.
  std::uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) != 0 ? capability.device_caps
                                                                             : capability.capabilities;
  if ((caps & V4L2_CAP_VIDEO_CAPTURE) == 0 || (caps & V4L2_CAP_STREAMING) == 0) {
    return std::nullopt;
  }
  return capability;
}

// YUYV when offered (no decoding needed), else MJPEG; none when the device offers neither.
std::optional<V4l2Device::PixelFormat> usable_format(int fd) {
  bool mjpeg = false;
  for (std::uint32_t index = 0; index < kMaxFormatsListed; ++index) {
    v4l2_fmtdesc description{};
    description.index = index;
    description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (control(fd, VIDIOC_ENUM_FMT, &description) != 0) {
      break;
    }
    if (description.pixelformat == V4L2_PIX_FMT_YUYV) {
      return V4l2Device::PixelFormat::Yuyv;
    }
    // Only remembered, since YUYV may still follow: a device listing MJPEG first and YUYV second
    // gives YUYV.
    mjpeg = mjpeg || description.pixelformat == V4L2_PIX_FMT_MJPEG;
  }
  if (mjpeg) {
    return V4l2Device::PixelFormat::Mjpeg;
  }
  return std::nullopt;
}

// A capture buffer of memory-mapped frames, as the buffer calls take it.
v4l2_buffer capture_buffer(std::uint32_t index = 0) {
  v4l2_buffer buffer{};
  buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  buffer.memory = V4L2_MEMORY_MMAP;
  buffer.index = index;
  return buffer;
}

std::string card_name(const v4l2_capability& capability) {
  const auto* card = reinterpret_cast<const char*>(capability.card);
  // The name sits in an array of fixed size, so the length is bounded in case no terminating zero
  // is found.
  return std::string(card, strnlen(card, sizeof(capability.card)));
}

}  // namespace

std::optional<std::string> V4l2Device::probe(const std::filesystem::path& path) {
  // Sets no format and asks for no buffers, so a camera in use elsewhere can still be listed;
  // open() may then find it busy.
  FileDescriptor fd;
  try {
    fd = open_device(path);
  } catch (const CameraError&) {
    return std::nullopt;
  }
  auto capability = capture_capabilities(fd.get());
  if (!capability || !usable_format(fd.get())) {
    return std::nullopt;
  }
  return card_name(*capability);
}

V4l2Device::V4l2Device(FileDescriptor fd, std::filesystem::path path)
    : fd_(std::move(fd)), path_(std::move(path)) {}

std::unique_ptr<V4l2Device> V4l2Device::open(const std::filesystem::path& path, std::int32_t width,
                                             std::int32_t height) {
  auto fd = open_device(path);
  if (!capture_capabilities(fd.get())) {
    throw CameraError(path.string() + ": not a Video4Linux2 capture device that streams");
  }
  // The object exists before the steps that may throw, so its destructor unmaps whatever buffers
  // were mapped by then.
  std::unique_ptr<V4l2Device> device(new V4l2Device(std::move(fd), path));
  device->configure(width, height);
  device->map_buffers();
  device->start_streaming();
  return device;
}

V4l2Device::~V4l2Device() {
  // Streaming stops before the memory is unmapped, so the driver is no longer filling buffers that
  // are going away.
  if (streaming_) {
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    control(fd_.get(), VIDIOC_STREAMOFF, &type);
  }
  for (const auto& buffer : buffers_) {
    ::munmap(buffer.address, buffer.length);
  }
}

// Does not return; callers rely on that, as configure() does when it reads the format right after
// its check.
void V4l2Device::fail(const std::string& what) const {
  throw CameraError(path_.string() + ": " + what);
}

void V4l2Device::configure(std::int32_t width, std::int32_t height) {
  auto format = usable_format(fd_.get());
  if (!format) {
    fail("offers neither YUYV nor MJPEG frames");
  }
  format_ = *format;
  v4l2_format request{};
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.fmt.pix.width = static_cast<std::uint32_t>(width);
  request.fmt.pix.height = static_cast<std::uint32_t>(height);
  request.fmt.pix.pixelformat = format_ == PixelFormat::Yuyv ? V4L2_PIX_FMT_YUYV : V4L2_PIX_FMT_MJPEG;
  request.fmt.pix.field = V4L2_FIELD_ANY;
  if (control(fd_.get(), VIDIOC_S_FMT, &request) != 0) {
    fail("cannot set the frame format (" + reason() + ")");
  }
  // The driver answers with what it gives, which may differ from what was asked.
  std::uint32_t given = request.fmt.pix.pixelformat;
  if (given != V4L2_PIX_FMT_YUYV && given != V4L2_PIX_FMT_MJPEG) {
    fail("gives frames in a format the scanner cannot read");
  }
  // The answer replaces the choice made above, because convert() must read what the driver really
  // sends.
  format_ = given == V4L2_PIX_FMT_YUYV ? PixelFormat::Yuyv : PixelFormat::Mjpeg;
  if (!frame_size_allowed(request.fmt.pix.width, request.fmt.pix.height)) {
    fail("gives frames larger than the scanner takes");
  }
  width_ = static_cast<std::int32_t>(request.fmt.pix.width);
  height_ = static_cast<std::int32_t>(request.fmt.pix.height);
  bytes_per_line_ = static_cast<std::int32_t>(request.fmt.pix.bytesperline);
  // A line cannot be shorter than its pixels: for a width of 640, a reported 0 becomes 1280.
  // Without this, yuyv_to_grey would refuse the frames.
  if (format_ == PixelFormat::Yuyv && bytes_per_line_ < 2 * width_) {
    bytes_per_line_ = 2 * width_;
  }
}

void V4l2Device::map_buffers() {
  v4l2_requestbuffers request{};
  request.count = kBufferCount;
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  if (control(fd_.get(), VIDIOC_REQBUFS, &request) != 0) {
    fail(errno == EBUSY ? "is in use by another program" : "cannot get frame buffers (" + reason() + ")");
  }
  // The driver may change the count; 2 to 16 are accepted. With a single buffer, it would have
  // none to fill while a frame is being read.
  if (request.count < 2 || request.count > kBufferCount * 4) {
    fail("gives an unusable number of frame buffers");
  }
  for (std::uint32_t index = 0; index < request.count; ++index) {
    auto buffer = capture_buffer(index);
    if (control(fd_.get(), VIDIOC_QUERYBUF, &buffer) != 0) {
      fail("cannot query a frame buffer (" + reason() + ")");
    }
    // The offset is the driver's token for this buffer, to be passed on as it is.
    void* address = ::mmap(nullptr, buffer.length, PROT_READ, MAP_SHARED, fd_.get(), buffer.m.offset);
    if (address == MAP_FAILED) {
      fail("cannot map a frame buffer (" + reason() + ")");
    }
    // Recorded at once, so a failure on a later buffer still leaves this one to the destructor.
    buffers_.push_back(Mapping{address, buffer.length});
  }
}

void V4l2Device::queue(std::uint32_t index) {
  auto buffer = capture_buffer(index);
  if (control(fd_.get(), VIDIOC_QBUF, &buffer) != 0) {
    fail("cannot hand a frame buffer back (" + reason() + ")");
  }
}

void V4l2Device::start_streaming() {
  // Queued before streaming starts, so the driver has somewhere to put the first frames.
  for (std::uint32_t index = 0; index < buffers_.size(); ++index) {
    queue(index);
  }
  v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (control(fd_.get(), VIDIOC_STREAMON, &type) != 0) {
    fail("cannot start streaming (" + reason() + ")");
  }
  streaming_ = true;
}

std::optional<GreyFrame> V4l2Device::next_frame(std::chrono::milliseconds wait) {
  pollfd watch{fd_.get(), POLLIN, 0};
  int ready = ::poll(&watch, 1, static_cast<int>(wait.count()));
  if (ready < 0) {
    if (errno == EINTR) {
      // A signal cut the wait short; this counts as no frame yet, and the caller asks again.
      return std::nullopt;
    }
    fail("cannot wait for a frame (" + reason() + ")");
  }
  if (ready == 0) {
    return std::nullopt;
  }
  // An error together with POLLIN still lets the waiting frames be taken; only an error without
  // them ends the camera here.
  if ((watch.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 && (watch.revents & POLLIN) == 0) {
    fail("the camera went away");
  }
  // Take every frame that is ready and keep the newest: a scanner wants what the camera sees now.
  std::optional<v4l2_buffer> newest;
  while (true) {
    auto buffer = capture_buffer();
    if (control(fd_.get(), VIDIOC_DQBUF, &buffer) != 0) {
      if (errno == EAGAIN) {
        break;
      }
      fail(errno == ENODEV ? "the camera went away" : "cannot take a frame (" + reason() + ")");
    }
    // convert() indexes the mappings without a check of its own, so the index is checked here.
    if (buffer.index >= buffers_.size()) {
      fail("gave an unknown frame buffer");
    }
    // The older buffer goes back as soon as a newer one is out. With 0, 1 and 2 ready, 0 and 1 are
    // queued again and 2 is converted.
    if (newest) {
      queue(newest->index);
    }
    newest = buffer;
  }
  if (!newest) {
    return std::nullopt;
  }
  std::optional<GreyFrame> frame;
  if ((newest->flags & V4L2_BUF_FLAG_ERROR) == 0) {
    frame = convert(newest->index, newest->bytesused);
  }
  // Comes after the conversion, as the driver may overwrite a queued buffer. The grey frame has
  // its own pixels, and a buffer flagged as faulty goes back too.
  queue(newest->index);
  return frame;
}

std::optional<GreyFrame> V4l2Device::convert(std::uint32_t index, std::uint32_t bytes_used) const {
  const auto& mapping = buffers_[index];
  // The driver's byte count is capped at the mapped length, so reading stays inside the mapping.
  std::size_t size = std::min<std::size_t>(bytes_used, mapping.length);
  std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(mapping.address), size);
  if (format_ == PixelFormat::Yuyv) {
    return yuyv_to_grey(bytes, width_, height_, bytes_per_line_);
  }
  try {
    return mjpeg_to_grey(bytes);
  } catch (const ImageFileError&) {
    // Caught here so that next_frame still reaches the call that queues the buffer again;
    // otherwise each damaged frame would cost one buffer.
    return std::nullopt;  // a damaged frame: the next one will do
  }
}

bool V4l2Device::set_torch(bool on) {
  v4l2_control flash{};
  flash.id = V4L2_CID_FLASH_LED_MODE;
  flash.value = on ? V4L2_FLASH_LED_MODE_TORCH : V4L2_FLASH_LED_MODE_NONE;
  // A camera without this control makes the call fail, which comes back as false and not as a
  // CameraError.
  return control(fd_.get(), VIDIOC_S_CTRL, &flash) == 0;
}

}  // namespace platform::scanner::detail
