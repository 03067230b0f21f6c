/*
 * Declares the adapter that joins card detection, which the poll's thread uses, with a capture
 * through the client's handler. The handler and both profiles are kept here between captures and
 * given to each new `MagewellCaptureMac`.
 */
#pragma once

#include <memory>

#include "libs/halvoran-capturecard/src/ICaptureCardAdapter.h"
#include "libs/halvoran-capturecard/src/MagewellCaptureMac.h"
#include "libs/halvoran-capturecard/src/MagewellDeviceMac.h"

namespace HALVORAN_CAPTURECARD {

/// Magewell's USB cards. The profiles outlast a capture; destroying the adapter ends one.
class MagewellAdapter final : public ICaptureCardAdapter {
 public:
  ~MagewellAdapter() override;

  StatusCode Start() override;
  StatusCode GetDevices(std::vector<CaptureCardDeviceInfo>& devices) override;
  bool HasDeviceSignal(const std::string& cardId) override;
  StatusCode Stop() override;

  // Does not touch a running capture, which holds a reference to the handler it was created with.
  // That handler must outlive the capture.
  void SetHandler(ICaptureCardHandler* handler) override { m_handler = handler; }
  StatusCode StartCapture(const std::string& cardId, const VideoCallback& onVideo,
                          const AudioCallback& onAudio, bool withAudio) override;
  StatusCode StopCapture() override;
  StatusCode SetVideoProfile(unsigned width, unsigned height, unsigned fps) override;
  StatusCode SetAudioProfile(unsigned sampleRate, unsigned bitsPerSample, unsigned channels) override;

 private:
  std::unique_ptr<MagewellCaptureMac> m_capture;  ///< Set while capturing.
  MagewellDeviceMac m_device;
  ICaptureCardHandler* m_handler = nullptr;
  // All zeros until a profile is set, and a start passes even those on to the handler.
  struct {
    unsigned width, height, fps;
  } m_videoProfile{};
  struct {
    unsigned sampleRate, bitsPerSample, channels;
  } m_audioProfile{};
};

}  // namespace HALVORAN_CAPTURECARD
