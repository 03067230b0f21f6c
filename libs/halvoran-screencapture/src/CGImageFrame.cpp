/*
 * Fills a frame's buffer with a picture at a wanted size, and draws part of a picture over a frame
 * that is already filled. The two kinds of frame differ when the size already fits: one adopts the
 * image as it is, the other still draws it into memory of its own.
 */
#include "libs/halvoran-screencapture/src/CGImageFrame.h"

#include "libs/halvoran-screencapture/src/Log.h"
#include "platform/graphics/include/Drawing.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

bool HasSource(const Image& image) {
  if (!image) kLog.Warning("src image null");
  return static_cast<bool>(image);
}

bool HasTarget(Size size) {
  if (size.IsEmpty()) kLog.Warning("dst rect not insert with buffer");
  return !size.IsEmpty();
}

// The constant false lets it end an `||` chain, which then logs the failure and returns it.
bool ReportContextFailure() {
  if (static Throttle throttle; throttle.Admit()) kLog.Error("CGBitmapContextCreate return null");
  return false;
}

}  // namespace

bool CGImageFrame::DrawScaled(const Image& image, Size size) {
  if (size.IsEmpty()) return false;
  m_buffer.CreateBuffer(size);
  if (platform::graphics::DrawScaled(image.Pixels(), m_buffer.Pixels())) return true;
  m_buffer.Adopt({});  // The old pixels are no picture of the new size, and must not be repeated as one.
  return false;
}

bool CGImageFrameVImage::InitWithCGImage(const Image& image, Size size) {
  if (!HasSource(image)) return false;
  if (image.GetSize() == size) {
    GetBitmapBuffer().Adopt(image);
    return true;
  }
  if (DrawScaled(image, size)) return true;
  kLog.Error("vImage scale fail, error code:{}", -1);
  return false;
}

bool CGImageFrameCGContext::InitWithCGImage(const Image& image, Size size) {
  if (!HasSource(image) || !HasTarget(size)) return false;
  return DrawScaled(image, size) || ReportContextFailure();
}

bool CGImageFrameCGContext::DrawCGImageToFrame(const Image& image, const Rect& srcRect, CGImageFrame& frame,
                                               const Rect& dstRect) {
  const PixelView source = image.Pixels().Crop(srcRect);
  const PixelView target = frame.GetBitmapBuffer().Pixels().Crop(dstRect);
  if (!HasSource(image) || !HasTarget(target.size)) return false;
  if (source.IsEmpty()) {
    if (static Throttle throttle; throttle.Admit()) kLog.Error("CGImageCreateWithImageInRect return null");
    return false;
  }
  // Draws on the frame's present pixels, which may belong to an adopted image. Whoever needs them
  // again must call `KeepUnder` first.
  return platform::graphics::DrawOver(source, target) || ReportContextFailure();
}

}  // namespace HALVORAN_SCREENCAPTURE
