#pragma once

#include "libs/halvoran-screencapture/src/BitmapBuffer.h"

namespace HALVORAN_SCREENCAPTURE {

/// A share's current picture as the capture loop hands it on: a whole picture, or none at all.
class DesktopFrame {
 public:
  virtual ~DesktopFrame() = default;

  /// Null while there is no picture.
  virtual const uint8_t* GetData() const = 0;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
};

/// A frame that is filled from the window server's images. Only its share's capture thread uses it.
class CGImageFrame : public DesktopFrame {
 public:
  const uint8_t* GetData() const override { return m_buffer.Pixels().data; }
  int GetWidth() const override { return m_buffer.Pixels().size.width; }
  int GetHeight() const override { return m_buffer.Pixels().size.height; }

  /// Fills the frame with the whole image, scaled to `size`. A failure leaves the last picture or none.
  virtual bool InitWithCGImage(const Image& image, Size size) = 0;
  bool InitWithCGImage(const Image& image) { return InitWithCGImage(image, image.GetSize()); }

  BitmapBuffer& GetBitmapBuffer() { return m_buffer; }

 protected:
  /// Replaces the picture with a scaled copy of the image.
  bool DrawScaled(const Image& image, Size size);

 private:
  BitmapBuffer m_buffer;
};

/// The frame of a desktop share. It keeps an image that needs no scaling, and draws the cursor into that.
class CGImageFrameVImage final : public CGImageFrame {
 public:
  using CGImageFrame::InitWithCGImage;
  bool InitWithCGImage(const Image& image, Size size) override;
};

/// The frame of a window share. It draws every image into its own store.
class CGImageFrameCGContext final : public CGImageFrame {
 public:
  using CGImageFrame::InitWithCGImage;
  bool InitWithCGImage(const Image& image, Size size) override;

  /// Draws `srcRect` of the image over as much of `dstRect` as lies in the frame, squeezed to fit.
  static bool DrawCGImageToFrame(const Image& image, const Rect& srcRect, CGImageFrame& frame,
                                 const Rect& dstRect);
};

}  // namespace HALVORAN_SCREENCAPTURE
