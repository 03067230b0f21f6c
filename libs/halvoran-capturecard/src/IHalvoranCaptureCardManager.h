#pragma once

#include <cstdint>

#include "platform/base/include/Export.h"

// The public face of libhalvoran-capturecard.

namespace HALVORAN_CAPTURECARD {

/// The capacity of every array of cards that a client provides.
inline constexpr unsigned kMaxDeviceNumber = 8;

/// A card's id is its USB vendor and product id as "%04x%04x", this text, and its serial number.
inline constexpr char kCardIdSeparator[] = "#@#";

enum class StatusCode : int32_t { FAILED = -1, SUCCESS = 0 };

/// Both texts are NUL-terminated. The id is the only key of a card.
struct CaptureCardDevice {
  char id[256];
  char name[256];
};

/// Frames pass through the library unchanged, on the handler's threads. The results are ignored, and
/// neither observer may call the manager.
class IVideoFrameObserver {
 public:
  virtual ~IVideoFrameObserver() = default;
  virtual bool OnVideoFrame(const void* data, int width, int height, unsigned long long timestamp) = 0;
};

class IAudioFrameObserver {
 public:
  virtual ~IAudioFrameObserver() = default;
  virtual bool OnAudioFrame(const void* data, unsigned sampleRate, unsigned bitsPerSample,
                            unsigned channels) = 0;
};

/// The client's capture back end: it finds the camera and the sound input of a card and captures them.
class ICaptureCardHandler {
 public:
  virtual ~ICaptureCardHandler() = default;
  virtual StatusCode SetVideoProfile(unsigned width, unsigned height, unsigned fps) = 0;
  virtual StatusCode SetAudioProfile(unsigned sampleRate, unsigned bitsPerSample, unsigned channels) = 0;
  /// After a failed start no `StopCapture` follows, and the observers are gone.
  virtual StatusCode StartCapture(const char* cardId, IVideoFrameObserver* video, IAudioFrameObserver* audio,
                                  bool withAudio) = 0;
  /// The observers are gone once this has returned.
  virtual StatusCode StopCapture() = 0;
};

/// Called on the poll's thread. `previous` and `current` are whole lists: of all cards for the first
/// two operations, of those with a signal for the others. The arrays are valid only during the call.
class IHalvoranCaptureCardListener {
 public:
  virtual ~IHalvoranCaptureCardListener() = default;
  virtual void OnDevicesAdded(const CaptureCardDevice* changed, int changedCount,
                              const CaptureCardDevice* previous, int previousCount,
                              const CaptureCardDevice* current, int currentCount) = 0;
  virtual void OnDevicesRemoved(const CaptureCardDevice* changed, int changedCount,
                                const CaptureCardDevice* previous, int previousCount,
                                const CaptureCardDevice* current, int currentCount) = 0;
  virtual void OnDevicesSignalAdded(const CaptureCardDevice* changed, int changedCount,
                                    const CaptureCardDevice* previous, int previousCount,
                                    const CaptureCardDevice* current, int currentCount) = 0;
  virtual void OnDevicesSignalRemoved(const CaptureCardDevice* changed, int changedCount,
                                      const CaptureCardDevice* previous, int previousCount,
                                      const CaptureCardDevice* current, int currentCount) = 0;
};

/// The one capture-card manager of the process, shared by all its clients. Any thread may call it.
/// Handlers, listeners and observers are not owned; when a Remove operation returns, its argument is
/// not in a call and gets no further one.
class IHalvoranCaptureCardManager {
 public:
  virtual ~IHalvoranCaptureCardManager() = default;

  /// Creates the adapters if there are none. `handler` serves the captures that start from now on.
  virtual StatusCode Init(ICaptureCardHandler* handler) = 0;
  /// Destroys the adapters, which ends a running capture.
  virtual StatusCode Uninit() = 0;

  /// Adds a listener and starts the poll, unless it runs. Cards are polled every 1200 ms, first 1200 ms
  /// from now; those that the very first poll finds are not reported as added.
  virtual StatusCode Start(IHalvoranCaptureCardListener* listener) = 0;
  /// Stops the poll and drops every listener. Not to be called by a listener.
  virtual StatusCode Stop() = 0;

  /// The cards of the latest poll. `devices` has room for `kMaxDeviceNumber` records.
  virtual StatusCode GetDevices(CaptureCardDevice* devices, unsigned& count) = 0;
  /// Likewise, only the cards whose input carries a signal.
  virtual StatusCode GetSignalDevices(CaptureCardDevice* devices, unsigned& count) = 0;

  /// Profiles reach the handler before each start, and at once while a capture runs.
  virtual StatusCode SetVideoCaptureProfile(unsigned width, unsigned height, unsigned fps) = 0;
  virtual StatusCode SetAudioCaptureProfile(unsigned sampleRate, unsigned bitsPerSample,
                                            unsigned channels) = 0;

  /// Captures with sound if `audio` is given. A start while a capture runs only replaces the observers.
  /// A start that fails leaves nothing behind.
  virtual StatusCode StartCapture(const char* cardId, IVideoFrameObserver* video,
                                  IAudioFrameObserver* audio) = 0;
  virtual StatusCode StopCapture() = 0;

  /// Also ends a capture that runs through this handler.
  virtual void RemoveHandler(ICaptureCardHandler* handler) = 0;
  virtual void RemoveListener(IHalvoranCaptureCardListener* listener) = 0;
  /// Also ends a capture that delivers to either of them.
  virtual void RemoveFrameObservers(IVideoFrameObserver* video, IAudioFrameObserver* audio) = 0;
};

}  // namespace HALVORAN_CAPTURECARD

extern "C" {

/// Answers the same manager every time. With a `logDir` it first creates the logger "CAPTURECARD" there.
HALVORAN_EXPORT HALVORAN_CAPTURECARD::IHalvoranCaptureCardManager* CreateCaptureCardManager(
    const char* logDir, int logType);

/// Does nothing: the manager lives until the process ends.
HALVORAN_EXPORT void DestroyCaptureCardManager();
}
